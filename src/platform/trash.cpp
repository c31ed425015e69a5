// SPDX-License-Identifier: LGPL-2.1-or-later
#include "platform/trash.h"

#include "foundation/filepath_p.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace wyl::platform {

namespace {

bool entryExists(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// The trash file of an item moved to TRASH/files/NAME is TRASH/info/NAME.trashinfo; it is
// removed with a put-back item so that the desktop shows no entry for a file that is not there.
void removeTrashInfo(const QString& pathInTrash)
{
    const QFileInfo item(pathInTrash);
    const QString info = item.dir().filePath(
        QStringLiteral("../info/") + item.fileName() + QStringLiteral(".trashinfo"));
    QFile::remove(QDir::cleanPath(info));
}

QByteArray joined(const QByteArray& folder, const QByteArray& name)
{
    return folder.endsWith('/') ? folder + name : folder + '/' + name;
}

QByteArray parentOf(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    return slash <= 0 ? QByteArray("/") : path.left(slash);
}

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// A folder of the trash: made for its owner alone, or, when it is there, a real folder (not a
// link) of the running user, so that nobody else can read or swap what the user trashed.
bool privateFolder(const QByteArray& path)
{
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat status
    {
    };
    return ::lstat(path.constData(), &status) == 0 && S_ISDIR(status.st_mode)
        && status.st_uid == ::getuid();
}

// A trash folder, holding "files" and "info"; entries of a trash at the top of a volume name
// their items relative to that top folder, so that they stay valid wherever it is mounted.
struct TrashFolder
{
    QByteArray folder;
    QByteArray topFolder;
};

bool prepare(TrashFolder* trash)
{
    return privateFolder(trash->folder) && privateFolder(joined(trash->folder, "files"))
        && privateFolder(joined(trash->folder, "info"));
}

bool homeTrash(TrashFolder* trash)
{
    // Without a data home Qt would name a folder below the current working folder.
    const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (dataHome.isEmpty() || !QDir().mkpath(dataHome))
        return false;
    trash->folder = joined(QFile::encodeName(QDir::cleanPath(dataHome)), "Trash");
    trash->topFolder.clear();
    return prepare(trash);
}

// The highest folder above @p folder on the same mount.
QByteArray topOfMount(const QByteArray& folder)
{
    const detail::MountPlace place = detail::mountPlace(folder);
    QByteArray top = folder;
    while (top != "/") {
        const QByteArray up = parentOf(top);
        if (!detail::sameMount(place, detail::mountPlace(up)))
            break;
        top = up;
    }
    return top;
}

bool volumeTrash(const QByteArray& topFolder, TrashFolder* trash)
{
    const QByteArray uid = QByteArray::number(::getuid());
    trash->topFolder = topFolder;
    // An administrator's shared ".Trash" counts only as a real folder with the sticky bit, where
    // no user can remove another one's folder.
    const QByteArray shared = joined(topFolder, ".Trash");
    struct stat status
    {
    };
    if (::lstat(shared.constData(), &status) == 0 && S_ISDIR(status.st_mode)
        && (status.st_mode & S_ISVTX)) {
        trash->folder = joined(shared, uid);
        if (prepare(trash))
            return true;
    }
    trash->folder = joined(topFolder, ".Trash-" + uid);
    return prepare(trash);
}

// GLib's scheme, so that the names look alike whoever trashed them: "report.2.pdf". A name too
// long for its ".trashinfo" is cut at a character boundary; the entry keeps the full name.
QByteArray trashedName(const QByteArray& name, int number)
{
    const QByteArray counter = number > 1 ? '.' + QByteArray::number(number) : QByteArray();
    const int room = NAME_MAX - int(qstrlen(".trashinfo"));
    if (name.size() + counter.size() > room) {
        qsizetype cut = room - counter.size();
        while (cut > 0 && (uchar(name.at(cut)) & 0xC0) == 0x80)
            --cut;
        return name.left(cut) + counter;
    }
    const qsizetype dot = name.indexOf('.', 1);
    if (dot < 0)
        return name + counter;
    return name.left(dot) + counter + name.mid(dot);
}

QByteArray deletionDate()
{
    ::tzset();
    const std::time_t now = std::time(nullptr);
    struct tm local
    {
    };
    char text[32] = {};
    if (!::localtime_r(&now, &local)
        || std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local) == 0)
        return QByteArray();
    return QByteArray(text);
}

// Written through the descriptor and flushed to the disk: a trash entry whose information file
// is empty or cut off cannot be put back by the desktop.
bool writeWhole(int descriptor, const QByteArray& content, int* error)
{
    const char* data = content.constData();
    qsizetype left = content.size();
    while (left > 0) {
        const ssize_t written = ::write(descriptor, data, size_t(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            *error = written < 0 ? errno : ENOSPC;
            return false;
        }
        data += written;
        left -= written;
    }
    if (::fsync(descriptor) != 0 && errno != EINVAL) {
        *error = errno;
        return false;
    }
    return true;
}

// Moves without replacing: an entry left in "files" without its information must not be lost.
bool moveFreshly(const QByteArray& source, const QByteArray& target)
{
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE)
        == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // A file system that cannot promise it; the window is small and the same as GLib's.
    struct stat status
    {
    };
    if (::lstat(target.constData(), &status) == 0) {
        errno = EEXIST;
        return false;
    }
    return ::rename(source.constData(), target.constData()) == 0;
}

bool moveInto(const TrashFolder& trash, const QByteArray& source, const QString& path)
{
    const QByteArray name = source.mid(source.lastIndexOf('/') + 1);
    const QByteArray original = trash.topFolder.isEmpty()
        ? source
        : source.mid(trash.topFolder.size() + (trash.topFolder.endsWith('/') ? 0 : 1));
    const QByteArray content = "[Trash Info]\nPath=" + original.toPercentEncoding("/")
        + "\nDeletionDate=" + deletionDate() + '\n';
    const QByteArray files = joined(trash.folder, "files");
    const QByteArray info = joined(trash.folder, "info");

    for (int number = 1; number < INT_MAX; ++number) {
        const QByteArray trashed = trashedName(name, number);
        // Made exclusively: the name is ours once the information file is, whoever trashes at
        // the same time.
        const QByteArray infoPath = joined(info, trashed + ".trashinfo");
        const int descriptor = ::open(
            infoPath.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (descriptor < 0 && errno == EEXIST)
            continue;
        int error = errno;
        if (descriptor < 0) {
            qWarning("wyl: cannot move \"%s\" to the trash: cannot create \"%s\": %s",
                qPrintable(path), qPrintable(QFile::decodeName(infoPath)),
                qPrintable(systemError(error)));
            return false;
        }
        bool written = writeWhole(descriptor, content, &error);
        if (::close(descriptor) != 0 && written) {
            error = errno;
            written = false;
        }
        if (!written) {
            ::unlink(infoPath.constData());
            qWarning("wyl: cannot move \"%s\" to the trash: cannot write \"%s\": %s",
                qPrintable(path), qPrintable(QFile::decodeName(infoPath)),
                qPrintable(systemError(error)));
            return false;
        }
        if (moveFreshly(source, joined(files, trashed)))
            return true;
        error = errno;
        ::unlink(infoPath.constData());
        if (error == EEXIST || error == ENOTEMPTY)
            continue;
        qWarning("wyl: cannot move \"%s\" to the trash \"%s\": %s", qPrintable(path),
            qPrintable(QFile::decodeName(trash.folder)), qPrintable(systemError(error)));
        return false;
    }
    return false;
}

bool trashItem(const QString& source, const QString& path)
{
    const QByteArray item = QFile::encodeName(source);
    const QByteArray folder = parentOf(item);
    const detail::MountPlace itemPlace = detail::mountPlace(item);
    const detail::MountPlace folderPlace = detail::mountPlace(folder);
    // A mount point cannot be moved, and a trash inside it would go with the mounted volume.
    if (item == "/" || !detail::sameMount(itemPlace, folderPlace)) {
        qWarning("wyl: cannot move \"%s\" to the trash: it is a mount point", qPrintable(path));
        return false;
    }
    if (isInTrash(source)) {
        qWarning("wyl: not moving \"%s\" to the trash: it is in the trash", qPrintable(path));
        return false;
    }

    TrashFolder trash;
    if (!homeTrash(&trash)) {
        qWarning("wyl: cannot move \"%s\" to the trash: there is no trash in the data folder "
                 "\"%s\"",
            qPrintable(path),
            qPrintable(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)));
        return false;
    }
    if (detail::sameMount(detail::mountPlace(trash.folder), folderPlace))
        return moveInto(trash, item, path);
    const QByteArray top = topOfMount(folder);
    if (volumeTrash(top, &trash))
        return moveInto(trash, item, path);
    qWarning("wyl: cannot move \"%s\" to the trash: there is no trash on its volume \"%s\"",
        qPrintable(path), qPrintable(QFile::decodeName(top)));
    return false;
}

} // namespace

bool isInTrash(const QString& path)
{
    if (path.isEmpty() || QDir::isRelativePath(path))
        return false;
    const QString clean = QDir::cleanPath(path);
    QStringList parts = clean.split(QLatin1Char('/'));
    // "", ..., TRASH, "files", NAME
    if (parts.size() < 4 || parts.last().isEmpty()
        || parts.at(parts.size() - 2) != QLatin1String("files"))
        return false;
    const QString trash = QDir::cleanPath(clean + QStringLiteral("/../.."));
    const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (!dataHome.isEmpty() && trash == QDir::cleanPath(dataHome + QStringLiteral("/Trash")))
        return true;
    const QString uid = QString::number(::getuid());
    const QString euid = QString::number(::geteuid());
    const QString trashName = parts.at(parts.size() - 3);
    if (trashName == QStringLiteral(".Trash-") + uid
        || trashName == QStringLiteral(".Trash-") + euid)
        return true;
    return parts.size() >= 5 && (trashName == uid || trashName == euid)
        && parts.at(parts.size() - 4) == QLatin1String(".Trash");
}

bool moveToTrash(const QString& path, const TrashMover& mover)
{
    if (path.isEmpty()) {
        qWarning("wyl: cannot move an empty path to the trash");
        return false;
    }
    const QString source = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    if (!entryExists(source)) {
        qWarning("wyl: cannot move \"%s\" to the trash: it does not exist", qPrintable(path));
        return false;
    }
    if (!mover)
        return trashItem(source, path);

    const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (dataHome.isEmpty() || !QDir().mkpath(dataHome)) {
        qWarning("wyl: cannot move \"%s\" to the trash: there is no data folder \"%s\"",
            qPrintable(path), qPrintable(dataHome));
        return false;
    }

    QString pathInTrash;
    if (!mover(source, &pathInTrash))
        return false;
    if (isInTrash(pathInTrash))
        return true;

    qWarning("wyl: \"%s\" went to \"%s\", which is not a trash; putting it back", qPrintable(path),
        qPrintable(pathInTrash));
    const QString landed = QFileInfo(pathInTrash).absoluteFilePath();
    if (!pathInTrash.isEmpty() && entryExists(landed) && !entryExists(source)) {
        if (QDir().rename(landed, source))
            removeTrashInfo(landed);
        else
            qWarning(
                "wyl: cannot put \"%s\" back from \"%s\"", qPrintable(path), qPrintable(landed));
    }
    return false;
}

} // namespace wyl::platform
