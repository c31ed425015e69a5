// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

class QObject;
class QWidget;

namespace wyl {
class AboutDialog;
class EulaDialog;
} // namespace wyl

/// Photo Tool's About window and licence agreement, from the files in the bundle's resources.
namespace AboutDemo {

/// The About window with Photo Tool's picture, credits and acknowledgements.
wyl::AboutDialog* createAboutDialog(QWidget* parent);
/// The licence agreement in English and German, the interface language's text shown first.
wyl::EulaDialog* createEulaDialog(QWidget* parent);

/// Shows the About window whenever the help manager asks for it.
void showAboutOnRequest(QObject* context);
/// Asks for the licence agreement once, at the first start; false when the user disagrees.
bool agreeAtFirstStart(QWidget* parent);
/// Lets the headless run render both dialogs.
void addScreenshots();

} // namespace AboutDemo
