// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <QString>

namespace wyl::detail {

/// The path of the entry @p name in @p folder. Unlike QDir::filePath() it keeps a name that
/// starts with ":" inside the folder; Qt would take it for a resource path. A name starting
/// with "/" stays an absolute path, as with QDir::filePath().
inline QString childPath(const QString& folder, const QString& name)
{
    if (name.isEmpty())
        return folder;
    if (name.startsWith(QLatin1Char('/')))
        return name;
    if (folder.isEmpty())
        return name.startsWith(QLatin1Char(':')) ? QLatin1String("./") + name : name;
    if (folder.endsWith(QLatin1Char('/')))
        return folder + name;
    return folder + QLatin1Char('/') + name;
}

} // namespace wyl::detail
