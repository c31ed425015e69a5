// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <wyl/wyl_export.h>

#include <QObject>
#include <QString>

#include <memory>

class QMenu;

namespace wyl {

/// The menu of recently used files. The list itself lives in the settings
/// (Settings::recentFiles()), shared by every window and by later runs of the application.
///
/// Use one handler per File menu: it fills an "Open Recent" submenu, tells which entry the
/// user chose and puts each file opened or saved first in the list.
/// @snippet menu/recentfiles.cpp recent files
/// A handler brings its menu up to date with the stored list when it fills the menu, when a
/// file is prepended through it and when its "Clear Menu" is chosen; the menus of other
/// handlers show the change the next time one of these happens to them.
///
/// Ownership: the handler's actions are children of the handler's parent (the handler deletes
/// them itself when it has none); the menu stays its owner's, and the handler never deletes
/// it. Use it from the GUI thread only.
///
/// @see Settings::recentFiles(), MenuBar
class WYL_EXPORT RecentFileHandler : public QObject
{
    Q_OBJECT
public:
    /// The most entries kept in the list and shown in the menu.
    static constexpr int MaximumFiles = 10;

    /// Creates the menu's actions with @p parent as their parent; reads nothing yet. Without a
    /// parent, the handler deletes its actions when it is destroyed.
    explicit RecentFileHandler(QObject* parent);
    ~RecentFileHandler() override;

    /// Fills @p menu with the file entries, a separator and "Clear Menu", and brings them up to
    /// date with the stored list. Meant for one menu, once.
    void populateRecentFilesMenu(QMenu* menu);

Q_SIGNALS:
    /// The user chose the entry of @p fileName (a full path, which may no longer exist).
    void notifyOpenRecentFile(QString fileName);

public Q_SLOTS:
    /// Puts @p fileName first in the stored list (once) and drops entries beyond the maximum.
    /// An empty name is not a file and is ignored with a warning.
    void prependRecentFile(QString fileName);

private Q_SLOTS:
    void validateActions();
    void clearRecentFileList();
    void openRecentFile();

private:
    class Private;
    std::unique_ptr<Private> const d;
};

} // namespace wyl
