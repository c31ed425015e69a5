// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <wyl/preferencespage.h>
#include <wyl/wyl_export.h>

#include <QWidget>

#include <memory>

namespace wyl {

/// The preferences page on which the user switches automatic update checks on or off, chooses
/// how often they run (monthly, weekly, daily) and starts a check at once with "Check now...".
/// It keeps nothing itself: init() reads and apply() stores through UpdateService::instance().
/// In a PreferencesDialog, a change of the user enables Apply, and Restore Defaults offers the
/// service's own defaults.
///
/// Add it to the application's preferences window once UpdateService::instance() has its
/// settings (UpdateService::init()), so that the choices are stored and kept for later runs:
/// @snippet net/preferencepages.cpp pages
///
/// The PreferencesDialog that the page is added to owns it; the progress dialog and messages
/// of "Check now..." belong to the update service, shown over the page. Use it from the GUI
/// thread only.
///
/// @see UpdateService, PreferencesDialog, NetworkPreferencePage
class WYL_EXPORT UpdatePreferencePage : public QWidget, public PreferencesPage
{
    Q_OBJECT
public:
    /// Builds the page; its text names the application as QCoreApplication::applicationName()
    /// does at this moment. Its minimum size is 380 x 150 pixels, or what its texts need in
    /// the current font and language when that is more; it follows a language switched while
    /// it is shown.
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
    /// Ticks the box and selects "Monthly", as a new UpdateService has them; apply() stores
    /// them.
    void restoreDefaults() override;
    /// True: the page has defaults to restore.
    bool hasDefaults() const override;

protected:
    /// On a language change, shows the new translations with the values the page holds.
    void changeEvent(QEvent* event) override;

private Q_SLOTS:
    /// Runs a visible check with this page as the parent of its progress dialog and messages.
    void checkForUpdates();

private:
    class Private;
    std::unique_ptr<Private> const d;
};

} // namespace wyl
