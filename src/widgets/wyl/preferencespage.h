// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <wyl/wyl_export.h>

#include <QIcon>
#include <QString>

class QListWidgetItem;

namespace wyl {

/// The interface of one page of an application's preferences window.
///
/// A page class derives from QWidget first and from PreferencesPage second. The preferences
/// window lists its pages through listItem(), shows one page's widget at a time, calls init()
/// before showing a page and apply() when the user confirms the window. PreferencesDialog is
/// such a window; an application may also write its own.
///
/// Derive a page from it for every group of the application's own preferences:
///
/// @snippet widgets/preferences.cpp page
///
/// The library's own pages are UpdatePreferencePage and NetworkPreferencePage (pictures on
/// their pages); the picture of PreferencesDialog shows a page of the demo application.
///
/// A page is a widget, so it lives on the main thread. Once added to a PreferencesDialog the
/// window owns it; listItem() hands its entry to the caller.
///
/// @see PreferencesDialog, UpdatePreferencePage, NetworkPreferencePage
class WYL_EXPORT PreferencesPage
{
public:
    PreferencesPage();
    virtual ~PreferencesPage();

    /// The page's title, shown in the list of pages; empty unless the page overrides it.
    virtual QString name() const;
    /// A longer description, shown as the tool tip of the page's list entry; empty by default.
    virtual QString tooltip() const;
    /// The picture of the page's list entry; a null icon by default.
    virtual QIcon icon() const;

    /// A new list entry for the page: selectable and enabled (nothing else), showing name()
    /// with tooltip() as its tool tip and, when @p withIcon is true, icon() above or beside the
    /// horizontally centred text. The caller owns the entry, normally by inserting it into its
    /// QListWidget.
    virtual QListWidgetItem* listItem(bool withIcon);

    /// Loads the current values into the page's controls; called before the page is shown.
    /// Does nothing by default.
    virtual void init();
    /// Stores the values of the page's controls; called when the user confirms the window.
    /// False means that the page refused to store them. Returns true by default.
    virtual bool apply();

    /// Puts the page's controls back to the values the application starts with; they are
    /// stored by the next apply(), like any other change. Does nothing by default.
    virtual void restoreDefaults();
    /// True when restoreDefaults() does something, so that the window offers it for this page;
    /// false by default.
    virtual bool hasDefaults() const;

protected:
    /// Tells the window that shows the page that the user changed a value on it, so that it
    /// can offer to apply the change. Call it from the controls' change signals; it does
    /// nothing while the page is not in a PreferencesDialog, or while init() runs there.
    void notifyChanged();

private:
    Q_DISABLE_COPY_MOVE(PreferencesPage)
};

} // namespace wyl
