// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <QString>

#include <functional>

namespace wyl::platform {

/// Moves the item at a path into a trash and tells where it went; stands in for the library's own
/// move in tests.
using TrashMover = std::function<bool(const QString& path, QString* pathInTrash)>;

/// Moves the file or folder at @p path to the user's trash (freedesktop.org trash): the home
/// trash, or for an item on another volume the trash at the top of that volume. True only when
/// the item is in the "files" folder of a trash with a complete entry beside it in "info";
/// otherwise it stays or is put back where it was and the result is false.
bool moveToTrash(const QString& path, const TrashMover& mover = {});

/// True when @p path is an absolute path directly inside the "files" folder of a trash: the
/// home trash ("Trash" in the data home) or a volume's ".Trash-UID" or ".Trash/UID".
bool isInTrash(const QString& path);

} // namespace wyl::platform
