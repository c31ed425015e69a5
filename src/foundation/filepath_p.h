// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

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

/// True when the raw file name @p raw comes back as the same bytes after a trip through
/// QString. A name that does not (such as the byte 0xFF, which becomes U+FFFD) has a QString
/// path that names another entry, or none.
inline bool survivesQString(const QByteArray& raw)
{
    return QFile::encodeName(QFile::decodeName(raw)) == raw;
}

/// The file system and mount an entry lives on. The mount tells a bind mount of the same file
/// system apart, which the device alone does not.
struct MountPlace
{
    bool known = false;
    dev_t device = 0;
    bool hasMountId = false;
    quint64 mountId = 0;
};

/// Where the entry @p path itself lives; a link is not followed.
inline MountPlace mountPlace(const QByteArray& path)
{
    MountPlace place;
    struct statx info
    {
    };
    if (::statx(AT_FDCWD, path.constData(), AT_SYMLINK_NOFOLLOW, STATX_TYPE | STATX_MNT_ID, &info)
        == 0) {
        place.known = true;
        place.device = makedev(info.stx_dev_major, info.stx_dev_minor);
        place.hasMountId = (info.stx_mask & STATX_MNT_ID) != 0;
        place.mountId = info.stx_mnt_id;
        return place;
    }
    // Kernels before 5.8 know no mount id, older ones no statx at all.
    struct stat status
    {
    };
    if (::lstat(path.constData(), &status) == 0) {
        place.known = true;
        place.device = status.st_dev;
    }
    return place;
}

/// True when both entries are known to live on the same mount.
inline bool sameMount(const MountPlace& one, const MountPlace& other)
{
    return one.known && other.known && one.device == other.device
        && (!one.hasMountId || !other.hasMountId || one.mountId == other.mountId);
}

} // namespace wyl::detail
