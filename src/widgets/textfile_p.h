// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <QByteArray>
#include <QString>

class QFile;

namespace wyl::detail {

/// @p path as a path in the file system: a name starting with ":" names a file in the current
/// folder, never one of Qt's resources. Relative paths become absolute.
QString fileSystemPath(const QString& path);

/// The text of @p file, which this opens read-only and closes again, decoded as UTF-8 (a byte
/// order mark at the start is dropped, a broken sequence becomes U+FFFD wherever it is); with
/// @p stopAtNul only the text before the first NUL byte. False in @p ok, an empty text and the
/// system's reason in @p reason (when given), with a warning, when the file cannot be read.
QString readUtf8(QFile& file, bool stopAtNul, bool* ok, QString* reason = nullptr);

} // namespace wyl::detail
