// SPDX-License-Identifier: LGPL-2.1-or-later
#include <wyl/fileutils.h>

#include "filepath_p.h"
#include "platform/filemanager.h"
#include "platform/trash.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QObject>

#include <climits>
#include <unistd.h>

namespace wyl {

namespace {

// A dangling symbolic link is an entry too: a file created under its name would be created at
// the link's target instead.
bool entryExists(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// The text the link stores, not the path it resolves to, so that a relative link copied beside
// the original points where the original points.
bool copySymLink(const QString& source, const QString& target)
{
    const QByteArray link = QFile::encodeName(source);
    QByteArray text(PATH_MAX + 1, Qt::Uninitialized);
    const ssize_t length = ::readlink(link.constData(), text.data(), text.size());
    if (length < 0 || length > PATH_MAX)
        return false;
    text.truncate(length);
    return ::symlink(text.constData(), QFile::encodeName(target).constData()) == 0;
}

// The permission bits of the item itself. QFileInfo adds the "User" flags for what the running
// user may do, which QFile::setPermissions writes back as owner bits: for root every copy would
// turn writable.
QFileDevice::Permissions modeOf(const QFileInfo& info)
{
    return info.permissions()
        & ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser);
}

// Copies @p source to the free path @p target; @p created tells whether anything was made at
// @p target, so that only our own partial copy is removed after a failure.
bool copyItem(const QString& source, const QString& target, bool* created)
{
    const QFileInfo info(source);
    if (info.isSymLink()) {
        *created = copySymLink(source, target);
        return *created;
    }
    if (info.isFile()) {
        *created = QFile::copy(source, target);
        // QFile::copy leaves the copy writable for its owner even when the original is not.
        return *created && QFile::setPermissions(target, modeOf(info));
    }
    if (!info.isDir()) {
        qWarning("wyl: cannot copy \"%s\": it is not a file, folder or link", qPrintable(source));
        return false;
    }
    if (!info.isReadable() || !QDir().mkdir(target))
        return false;
    *created = true;
    const QDir folder(source);
    const QStringList entries = folder.entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::NoSort);
    bool complete = true;
    for (const QString& entry : entries) {
        bool made = false; // the whole copy goes after a failure, so this one is not needed
        if (!copyItem(detail::childPath(source, entry), detail::childPath(target, entry), &made)) {
            complete = false;
            break;
        }
    }
    // Set last, so that a read-only folder still takes its content.
    QFile::setPermissions(target, modeOf(info));
    return complete;
}

// Removes a copy that this library made, hidden entries included, without following links.
void removeTree(const QString& path)
{
    const QFileInfo info(path);
    if (info.isDir() && !info.isSymLink()) {
        QFile::setPermissions(path, modeOf(info) | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        const QDir folder(path);
        const QStringList entries = folder.entryList(
            QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::NoSort);
        for (const QString& entry : entries)
            removeTree(detail::childPath(path, entry));
        QDir().rmdir(path);
    } else {
        QFile::remove(path);
    }
}

// "archive.tar.gz" is one name with the extension "tar.gz", not "archive.tar" with "gz".
void splitForCopy(const QFileInfo& item, QString* stem, QString* extension)
{
    const QString name = item.fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if ((item.isDir() && !item.isSymLink()) || dot <= 0 || dot == name.size() - 1) {
        *stem = name;
        extension->clear();
        return;
    }
    *stem = name.left(dot);
    *extension = name.mid(dot + 1);
    if (stem->size() > 4 && stem->endsWith(QLatin1String(".tar"), Qt::CaseInsensitive)) {
        *extension = stem->right(3) + QLatin1Char('.') + *extension;
        stem->chop(4);
    }
}

QString copyName(const QFileInfo& item)
{
    QString stem;
    QString extension;
    splitForCopy(item, &stem, &extension);
    const QString dotExtension = extension.isEmpty() ? QString() : QLatin1Char('.') + extension;
    const QString folder = item.absolutePath();
    //: The name of a duplicated file: %1 the original name without its extension, %2 the
    //: extension with its dot (or nothing).
    QString name = QObject::tr("%1 (copy)%2").arg(stem, dotExtension);
    for (int number = 2; entryExists(detail::childPath(folder, name)) && number < INT_MAX;
         ++number) {
        //: The name of a further duplicate: %1 the original name without its extension, %2 the
        //: count (2, 3, ...), %3 the extension with its dot (or nothing).
        name = QObject::tr("%1 (copy %2)%3").arg(stem, QString::number(number), dotExtension);
    }
    return detail::childPath(folder, name);
}

bool removeFolderContent(const QString& path)
{
    const QDir folder(path);
    // Hidden entries are not listed, so they and the folders holding them stay. Broken links,
    // pipes and sockets are listed (QDir::System): otherwise no folder holding one could go.
    const QStringList files = folder.entryList(
        QStringList { QStringLiteral("*") }, QDir::Files | QDir::System, QDir::NoSort);
    for (const QString& file : files)
        QFile::remove(path + QLatin1Char('/') + file);

    const QStringList folders = folder.entryList(
        QStringList { QStringLiteral("*") }, QDir::Dirs | QDir::NoDotAndDotDot, QDir::NoSort);
    for (const QString& child : folders) {
        const QString childPath = path + QLatin1Char('/') + child;
        // A link to a folder elsewhere goes as a link; what it points at is not ours to remove.
        if (QFileInfo(childPath).isSymLink())
            QFile::remove(childPath);
        else
            removeFolderContent(childPath);
    }
    return QDir(QDir::rootPath()).rmdir(QDir(path).absolutePath());
}

} // namespace

bool FileUtils::duplicateFileSystemItem(const QString& path)
{
    if (path.isEmpty()) {
        qWarning("wyl: cannot duplicate an empty path");
        return false;
    }
    const QFileInfo item(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
    if (!entryExists(item.absoluteFilePath())) {
        qWarning("wyl: cannot duplicate \"%s\": it does not exist", qPrintable(path));
        return false;
    }
    if (item.fileName().isEmpty()) {
        qWarning("wyl: cannot duplicate the root folder");
        return false;
    }
    const QString target = copyName(item);
    bool created = false;
    if (copyItem(item.absoluteFilePath(), target, &created))
        return true;
    qWarning("wyl: cannot duplicate \"%s\" as \"%s\"", qPrintable(path), qPrintable(target));
    if (created)
        removeTree(target);
    return false;
}

bool FileUtils::moveToTrash(const QString& path)
{
    return platform::moveToTrash(path);
}

void FileUtils::revealInFinder(const QString& path)
{
    platform::revealItem(path);
}

bool FileUtils::mkdir(const QString& path, bool)
{
    return !path.isEmpty() && QDir().mkdir(path);
}

bool FileUtils::removeDir(const QString& path)
{
    // An empty path would name the current folder.
    if (path.isEmpty()) {
        qWarning("wyl: cannot remove a folder with an empty path");
        return false;
    }
    const QString clean = QDir::cleanPath(path);
    const QFileInfo folder(clean);
    if (folder.isSymLink()) {
        qWarning("wyl: not removing \"%s\": it is a link, not a folder", qPrintable(path));
        return false;
    }
    if (!folder.isDir())
        return false;
    return removeFolderContent(clean);
}

QString FileUtils::uniqueCountedFileName(
    const QString& folder, const QString& extension, const QString& baseName, int counter)
{
    const QString dir = QDir::cleanPath(folder);
    // Joined literally: a "%2" in the base name must stay as it is.
    const QString prefix = baseName + QLatin1Char(' ');
    const QString suffix = extension.isEmpty() ? QString() : QLatin1Char('.') + extension;
    for (qint64 number = counter;; ++number) {
        const QString candidate = prefix + QString::number(number) + suffix;
        if (!entryExists(detail::childPath(dir, candidate)))
            return candidate;
    }
}

QString FileUtils::uniqueCountedFilePath(
    const QString& folder, const QString& extension, const QString& baseName, int counter)
{
    return detail::childPath(
        QDir::cleanPath(folder), uniqueCountedFileName(folder, extension, baseName, counter));
}

QString FileUtils::createUniqueFileName(QFileInfo* file)
{
    if (!file) {
        qWarning("wyl: createUniqueFileName called without a file");
        return QString();
    }
    const QString absolute = file->absoluteFilePath();
    if (absolute.isEmpty() || !entryExists(absolute))
        return absolute;

    const QString base = file->baseName();
    qsizetype digits = base.size();
    while (digits > 0 && base.at(digits - 1).isDigit())
        --digits;
    bool ok = false;
    int start = base.mid(digits).toInt(&ok, 10);
    if (!ok)
        start = 0;
    return uniqueCountedFilePath(
        file->absolutePath(), file->completeSuffix(), base.left(digits), start);
}

QString FileUtils::createUniqueFileName(const QString& folder, const QString& fileName)
{
    if (fileName.isEmpty())
        return QString();
    QFileInfo file(detail::childPath(folder, fileName));
    return createUniqueFileName(&file);
}

QString FileUtils::createUniqueFileName(const QString& path)
{
    if (path.isEmpty())
        return QString();
    QFileInfo file(path);
    return createUniqueFileName(&file);
}

QString FileUtils::createUniqueDirectory(const QString& path)
{
    if (path.isEmpty()) {
        qWarning("wyl: createUniqueDirectory called with an empty path");
        return QString();
    }
    const QDir dir(path);
    // Any entry blocks the name, not only a folder: a folder cannot be made where a file is.
    if (!entryExists(QDir::cleanPath(path)))
        return QDir::cleanPath(dir.absolutePath());

    QString name = dir.dirName();
    QString parent;
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) {
        const QString absolute = QDir::cleanPath(dir.absolutePath());
        name = QDir(absolute).dirName();
        parent = absolute.left(absolute.size() - name.size());
        if (name.isEmpty())
            return QString();
    } else {
        parent = path.left(path.lastIndexOf(name));
    }
    return uniqueCountedFilePath(parent, QString(), name, 1);
}

QString FileUtils::createUniqueDir(const QString& path)
{
    return createUniqueDirectory(path);
}

} // namespace wyl
