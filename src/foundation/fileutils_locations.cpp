// SPDX-License-Identifier: LGPL-2.1-or-later
#include <wyl/fileutils.h>

namespace wyl {

QString FileUtils::storageLocation(Location location)
{
    // Interim: the standard folders only, until the bundle-aware locations are in.
    if (location.code() < 0 || location.code() > 10)
        return QString();
    return QStandardPaths::writableLocation(
        static_cast<QStandardPaths::StandardLocation>(location.code()));
}

QString FileUtils::documentsRoot()
{
    static QString cache;
    if (cache.isEmpty())
        cache = storageLocation(QStandardPaths::DocumentsLocation);
    return cache;
}

} // namespace wyl
