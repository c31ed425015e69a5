// SPDX-License-Identifier: LGPL-2.1-or-later
#include "platform/xdgfolders.h"

#include <QDir>
#include <QStandardPaths>
#include <QStringList>

namespace wyl::platform {

namespace {

// The first entry of the search list that is not the user's own folder: on Linux the shared
// folders follow the writable one (for example /usr/local/share, then /usr/share).
QString firstSystemLocation(QStandardPaths::StandardLocation location)
{
    const QString user = QDir::cleanPath(QStandardPaths::writableLocation(location));
    const QStringList all = QStandardPaths::standardLocations(location);
    for (const QString& entry : all) {
        if (!entry.isEmpty() && QDir::cleanPath(entry) != user)
            return entry;
    }
    return QString();
}

QString userLocation(Directory directory)
{
    switch (directory) {
    case Directory::Desktop:
        return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    case Directory::Documents:
        return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    case Directory::Library:
    case Directory::ApplicationSupport:
        return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    case Directory::Applications:
        return QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation);
    case Directory::Caches:
        return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    }
    return QString();
}

QString systemLocation(Directory directory)
{
    switch (directory) {
    case Directory::Applications: {
        // The distribution's own folder comes last, after the local administrator's.
        const QStringList all
            = QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation);
        return all.isEmpty() ? QString() : all.last();
    }
    case Directory::Library:
    case Directory::ApplicationSupport:
        return firstSystemLocation(QStandardPaths::GenericDataLocation);
    case Directory::Desktop:
    case Directory::Documents:
    case Directory::Caches:
        break;
    }
    return QString();
}

} // namespace

QString searchPath(Directory directory, Domain domain)
{
    return domain == Domain::User ? userLocation(directory) : systemLocation(directory);
}

} // namespace wyl::platform
