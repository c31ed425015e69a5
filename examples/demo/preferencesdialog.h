// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <wyl/preferencesdialog.h>

/// Photo Tool's preferences window: the library's window with Photo Tool's own pages and the
/// library's update and network pages.
class PreferencesDialog : public wyl::PreferencesDialog
{
    Q_OBJECT
public:
    explicit PreferencesDialog(QWidget* parent = nullptr);

    /// Lets the headless run render the window once for each of its pages.
    static void addScreenshots();
};
