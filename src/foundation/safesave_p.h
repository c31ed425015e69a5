// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <QByteArray>
#include <QString>

namespace wyl::detail {

/// Replaces the file at @p path with @p bytes, whole or not at all: on any failure (a full
/// disk, a missing folder, no permission) the file that was there stays as it was and no
/// partial file is left behind. False, with the system's reason in @p reason, on failure.
bool saveWhole(const QString& path, const QByteArray& bytes, QString* reason);

} // namespace wyl::detail
