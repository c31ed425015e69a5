// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <QDBusConnection>
#include <QString>

#include <functional>

namespace wyl::platform {

/// Asks the file manager registered on @p bus as org.freedesktop.FileManager1 to show the item
/// at the absolute @p path selected. @p answered is called once, from the event loop, with true
/// when a file manager took the request and false when none answered.
void showItemInFileManager(
    const QDBusConnection& bus, const QString& path, const std::function<void(bool)>& answered);

/// Opens a folder in the user's file manager; false when that could not be started.
using FolderOpener = std::function<bool(const QString& folder)>;

/// Shows the item at @p path selected in the file manager on @p bus; when none takes the
/// request, hands the folder that holds the item to @p openFolder. False, with a warning, when
/// @p path names nothing.
bool revealItem(const QString& path, const QDBusConnection& bus, const FolderOpener& openFolder);

/// revealItem() on the session bus, with the default program for folders as the fallback.
bool revealItem(const QString& path);

} // namespace wyl::platform
