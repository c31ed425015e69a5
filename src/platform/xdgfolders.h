// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <QByteArray>
#include <QStandardPaths>
#include <QString>

namespace wyl::platform {

/// Kinds of standard folder the library asks the system for.
enum class Directory
{
    Desktop,
    Documents,
    Library, ///< the user's data folder that holds fonts and application data
    Applications,
    ApplicationSupport,
    Caches,
};

/// Whose folder: the user's own or the one shared by every user of the machine.
enum class Domain
{
    User,
    System,
};

/// The first folder the system names for @p directory in @p domain, following the XDG base
/// directory rules; empty when it names none.
QString searchPath(Directory directory, Domain domain);

/// The user's own folder of @p location as ~/.config/user-dirs.dirs names it (desktop,
/// documents, music, videos, pictures, downloads, templates, public share), else Qt's default
/// folder of that kind in the home folder; for other kinds Qt's writable location.
QString userDirectory(QStandardPaths::StandardLocation location);

/// The folder that the user-dirs.dirs text @p content names for @p name ("DESKTOP",
/// "DOCUMENTS", ...), read as xdg-user-dirs reads it: the last line XDG_<name>_DIR="..." wins,
/// the value starts with "$HOME/" (relative to @p home) or "/", and a backslash takes the next
/// character as it is. Empty when no line names one.
QString userDirectoryIn(const QByteArray& content, const QByteArray& name, const QString& home);

} // namespace wyl::platform
