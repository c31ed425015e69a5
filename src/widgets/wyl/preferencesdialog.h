// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <wyl/wyl_export.h>

#include <QDialog>

#include <memory>

namespace wyl {

class PreferencesPage;

/// An application's preferences window: the list of its pages (their listItem() entries with
/// icons) beside the selected page, with OK, Cancel, Apply and Restore Defaults.
///
/// Each time the window is shown it calls init() on every page. Apply is enabled once a page
/// said it changed (PreferencesPage::notifyChanged()); OK and Apply call apply() on every page,
/// and a page whose apply() returns false is shown and keeps the window open. Restore Defaults
/// calls the shown page's restoreDefaults() and is enabled for pages with hasDefaults(). The
/// last shown page and the window's geometry are kept in the application's settings under a
/// key of @p settingsKey (the default serves one preferences window per application).
///
/// Use it for the Preferences command: an application adds its own pages and the library's
/// (UpdatePreferencePage, NetworkPreferencePage), one line each, and keeps the window for the
/// rest of the run, modal or not:
///
/// @snippet widgets/preferences.cpp dialog
///
/// @picture{dialog-preferences.png,The demo application's preferences on its first page}
///
/// Make and use it on the main thread. It owns the pages added to it and deletes them with
/// itself; its parent (or the caller) owns the window.
///
/// @see PreferencesPage, UpdatePreferencePage, NetworkPreferencePage, Settings
class WYL_EXPORT PreferencesDialog : public QDialog
{
    Q_OBJECT
public:
    /// An empty window; add the pages with addPage().
    explicit PreferencesDialog(
        QWidget* parent = nullptr, const QString& settingsKey = QStringLiteral("/preferences"));
    ~PreferencesDialog() override;

    /// Adds @p page, which must be a QWidget, after the others; the window takes ownership.
    /// Returns false, and takes nothing, for a null page, a page that is no widget or one
    /// that was added already.
    bool addPage(PreferencesPage* page);
    /// How many pages the window has.
    int count() const;
    /// The page at @p index, or null outside 0..count()-1.
    PreferencesPage* page(int index) const;

    /// The page shown now, or -1 while the window has no page.
    int currentIndex() const;
    /// Shows the page at @p index; out-of-range indexes are ignored. Called before the window
    /// first opens, it chooses the page the window opens on instead of the last one shown.
    void setCurrentIndex(int index);

    /// True when a page changed since the window was shown or last applied.
    bool isModified() const;

public Q_SLOTS:
    /// Calls apply() on every page. False when a page refused; that page is then shown.
    bool apply();
    /// Puts the shown page back to its defaults (PreferencesPage::restoreDefaults()).
    void restoreDefaults();
    /// Applies every page and closes the window, unless a page refused.
    void accept() override;

Q_SIGNALS:
    /// Every page took its values (after Apply or OK).
    void applied();
    /// Another page is shown, chosen by the user or by setCurrentIndex().
    void currentIndexChanged(int index);

protected:
    /// Fills every page; at the first show also restores the stored geometry and page.
    void showEvent(QShowEvent* event) override;
    /// Stores the window's geometry as it closes.
    void done(int result) override;
    /// On a language change, shows the pages' names and the window's texts in the new language.
    void changeEvent(QEvent* event) override;

private:
    friend class PreferencesPage;
    void pageChanged(PreferencesPage* page);

    class Private;
    std::unique_ptr<Private> const d;
};

} // namespace wyl
