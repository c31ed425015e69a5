// SPDX-License-Identifier: LGPL-2.1-or-later
#include "platform/xdgfolders.h"

#include <QDir>
#include <QFile>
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
        return userDirectory(QStandardPaths::DesktopLocation);
    case Directory::Documents:
        return userDirectory(QStandardPaths::DocumentsLocation);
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

// The name of @p location in user-dirs.dirs, and the folder Qt takes when the file names none.
struct UserDirectoryKind
{
    const char* name;
    const char* fallback;
};

UserDirectoryKind userDirectoryKind(QStandardPaths::StandardLocation location)
{
    switch (location) {
    case QStandardPaths::DesktopLocation:
        return { "DESKTOP", "Desktop" };
    case QStandardPaths::DocumentsLocation:
        return { "DOCUMENTS", "Documents" };
    case QStandardPaths::MusicLocation:
        return { "MUSIC", "Music" };
    case QStandardPaths::MoviesLocation:
        return { "VIDEOS", "Videos" };
    case QStandardPaths::PicturesLocation:
        return { "PICTURES", "Pictures" };
    case QStandardPaths::DownloadLocation:
        return { "DOWNLOAD", "Downloads" };
    case QStandardPaths::TemplatesLocation:
        return { "TEMPLATES", "Templates" };
    case QStandardPaths::PublicShareLocation:
        return { "PUBLICSHARE", "Public" };
    default:
        return { nullptr, nullptr };
    }
}

// Far more than any real file, which has a line per folder.
const qint64 kUserDirsLimit = 1024 * 1024;

} // namespace

QString searchPath(Directory directory, Domain domain)
{
    return domain == Domain::User ? userLocation(directory) : systemLocation(directory);
}

// Qt reads this file too, but keeps the backslashes of escaped characters, so a folder named
// with a quote, a backslash or a dollar sign would point at one that does not exist.
QString userDirectory(QStandardPaths::StandardLocation location)
{
    const UserDirectoryKind kind = userDirectoryKind(location);
    if (!kind.name)
        return QStandardPaths::writableLocation(location);
    const QString home = QDir::homePath();
    QFile file(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QLatin1String("/user-dirs.dirs"));
    if (file.open(QIODevice::ReadOnly)) {
        const QString named = userDirectoryIn(file.read(kUserDirsLimit), kind.name, home);
        if (!named.isEmpty())
            return named;
    }
    return home + QLatin1Char('/') + QLatin1String(kind.fallback);
}

// As xdg-user-dirs' own reader (xdg-user-dir-lookup.c) does it, byte by byte, except that a
// line may be of any length.
QString userDirectoryIn(const QByteArray& content, const QByteArray& name, const QString& home)
{
    QByteArray found;
    bool named = false;
    const QList<QByteArray> lines = content.split('\n');
    for (QByteArray line : lines) {
        // Read as a C string: nothing after a NUL byte counts.
        const qsizetype nul = line.indexOf('\0');
        if (nul >= 0)
            line.truncate(nul);
        const qsizetype end = line.size();
        qsizetype at = 0;
        const auto skipBlanks = [&] {
            while (at < end && (line.at(at) == ' ' || line.at(at) == '\t'))
                ++at;
        };
        const auto take = [&](const QByteArray& word) {
            if (QByteArrayView(line).sliced(at).startsWith(word)) {
                at += word.size();
                return true;
            }
            return false;
        };
        skipBlanks();
        if (!take("XDG_") || !take(name) || !take("_DIR"))
            continue;
        skipBlanks();
        if (!take("="))
            continue;
        skipBlanks();
        if (!take("\""))
            continue;
        QByteArray folder;
        if (take("$HOME/"))
            folder = QFile::encodeName(home) + '/';
        else if (at >= end || line.at(at) != '/')
            continue;
        for (; at < end && line.at(at) != '"'; ++at) {
            if (line.at(at) == '\\' && at + 1 < end)
                ++at;
            folder += line.at(at);
        }
        found = folder;
        named = true;
    }
    if (!named)
        return QString();
    // "$HOME/" names the home folder itself.
    while (found.size() > 1 && found.endsWith('/'))
        found.chop(1);
    return QFile::decodeName(found);
}

} // namespace wyl::platform
