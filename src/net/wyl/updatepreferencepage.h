// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <wyl/preferencespage.h>
#include <wyl/wyl_export.h>

#include <QWidget>

#include <memory>

namespace wyl {

namespace Ui {
class UpdatePreferencePage;
}

/// The preferences page on which the user switches automatic update checks on or off, chooses
/// how often they run (monthly, weekly, daily) and starts a check at once with "Check now...".
/// It keeps nothing itself: init() reads and apply() stores through UpdateService::instance().
class WYL_EXPORT UpdatePreferencePage : public QWidget, public PreferencesPage
{
    Q_OBJECT
public:
    /// Builds the page; its text names the application as QCoreApplication::applicationName()
    /// does at this moment. Its minimum size is 380 x 150 pixels, or what its texts need in
    /// the current font and language when that is more.
    explicit UpdatePreferencePage(QWidget* parent = nullptr);
    ~UpdatePreferencePage() override;

    /// "Updates".
    QString name() const override;
    /// "Software Update".
    QString tooltip() const override;
    /// The update picture of the library's resources.
    QIcon icon() const override;
    /// Shows whether automatic checks are on and selects the service's interval; an interval
    /// other than a day, a week or a month selects no entry.
    void init() override;
    /// Hands the box's state and the selected interval (0 when none is selected) to
    /// UpdateService::serviceSettingsDidChange(), which computes the next check date; returns
    /// true.
    bool apply() override;

private Q_SLOTS:
    /// Runs a visible check with this page as the parent of its progress dialog and messages.
    void checkForUpdates();

private:
    std::unique_ptr<Ui::UpdatePreferencePage> const ui;
};

} // namespace wyl
