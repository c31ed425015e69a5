// SPDX-License-Identifier: LGPL-2.1-or-later
#include <wyl/fileutils.h>

#include "filepath_p.h"
#include "platform/filemanager.h"
#include "platform/trash.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QObject>

#include <cerrno>
#include <climits>
#include <dirent.h>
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

// An entry of a folder, listed by its bytes: QDir would hand out a name that is not valid
// UTF-8 as a QString naming another entry (0xFF becomes U+FFFD, the name of another file) or
// none, and an operation on it would act on that other file.
struct Entry
{
    QString name;
    bool representable = true;
};

// False when the folder cannot be read to its end.
bool listEntries(const QString& folder, QList<Entry>* entries)
{
    DIR* stream = ::opendir(QFile::encodeName(folder).constData());
    if (!stream)
        return false;
    errno = 0;
    while (const dirent* entry = ::readdir(stream)) {
        const QByteArray raw(entry->d_name);
        if (raw != "." && raw != "..")
            entries->append({ QFile::decodeName(raw), detail::survivesQString(raw) });
        errno = 0;
    }
    const bool complete = errno == 0;
    ::closedir(stream);
    return complete;
}

QString unrepresentableProblem(const QString& folder)
{
    return QStringLiteral("an entry in \"%1\" has a name that is not valid UTF-8, which no path "
                          "can name")
        .arg(folder);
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
// @p target, so that only our own partial copy is removed after a failure. @p problem says what
// stopped the copy.
bool copyItem(const QString& source, const QString& target, bool* created, QString* problem)
{
    const QFileInfo info(source);
    if (info.isSymLink()) {
        *created = copySymLink(source, target);
        if (!*created)
            *problem = QStringLiteral("cannot copy the link \"%1\"").arg(source);
        return *created;
    }
    if (info.isFile()) {
        QFile file(source);
        *created = file.copy(target);
        if (!*created) {
            *problem = QStringLiteral("cannot copy \"%1\": %2").arg(source, file.errorString());
            return false;
        }
        // QFile::copy leaves the copy writable for its owner even when the original is not.
        return QFile::setPermissions(target, modeOf(info));
    }
    if (!info.isDir()) {
        *problem = QStringLiteral("\"%1\" is not a file, folder or link").arg(source);
        return false;
    }
    QList<Entry> entries;
    if (!info.isReadable() || !listEntries(source, &entries)) {
        *problem = QStringLiteral("cannot read the folder \"%1\"").arg(source);
        return false;
    }
    if (!QDir().mkdir(target)) {
        *problem = QStringLiteral("cannot make the folder \"%1\"").arg(target);
        return false;
    }
    *created = true;
    bool complete = true;
    for (const Entry& entry : entries) {
        // A copy without the entry would not be a copy.
        if (!entry.representable) {
            *problem = unrepresentableProblem(source);
            complete = false;
            break;
        }
        bool made = false; // the whole copy goes after a failure, so this one is not needed
        if (!copyItem(detail::childPath(source, entry.name), detail::childPath(target, entry.name),
                &made, problem)) {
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
        QList<Entry> entries;
        listEntries(path, &entries);
        for (const Entry& entry : entries) {
            if (entry.representable)
                removeTree(detail::childPath(path, entry.name));
        }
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

// What a removal left in place for reasons the caller is told about once.
struct RemovalReport
{
    QStringList unrepresentable; // folders holding names that are not valid UTF-8
    QStringList mountPoints;
};

bool removeFolderContent(const QString& path, RemovalReport* report)
{
    QList<Entry> entries;
    listEntries(path, &entries);
    const detail::MountPlace here = detail::mountPlace(QFile::encodeName(path));
    bool unrepresentable = false;
    for (const Entry& entry : entries) {
        // Hidden entries stay, and with them the folders holding them.
        if (entry.name.startsWith(QLatin1Char('.')))
            continue;
        if (!entry.representable) {
            unrepresentable = true;
            continue;
        }
        const QString child = path + QLatin1Char('/') + entry.name;
        const QFileInfo info(child);
        // A link to a folder elsewhere goes as a link; what it points at is not ours to remove.
        if (!info.isDir() || info.isSymLink()) {
            QFile::remove(child);
            continue;
        }
        // What is mounted below is another file system, not part of the folder.
        if (!detail::sameMount(here, detail::mountPlace(QFile::encodeName(child)))) {
            report->mountPoints.append(child);
            continue;
        }
        removeFolderContent(child, report);
    }
    if (unrepresentable)
        report->unrepresentable.append(path);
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
    QString problem;
    if (copyItem(item.absoluteFilePath(), target, &created, &problem))
        return true;
    qWarning("wyl: cannot duplicate \"%s\" as \"%s\": %s", qPrintable(path), qPrintable(target),
        qPrintable(problem));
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
    RemovalReport report;
    const bool removed = removeFolderContent(clean, &report);
    if (!report.unrepresentable.isEmpty()) {
        qWarning("wyl: not removing all of \"%s\": entries in %s have names that are not "
                 "valid UTF-8, which no path can name",
            qPrintable(path), qPrintable(report.unrepresentable.join(QStringLiteral(", "))));
    }
    if (!report.mountPoints.isEmpty()) {
        qWarning("wyl: not removing \"%s\": other file systems are mounted at %s", qPrintable(path),
            qPrintable(report.mountPoints.join(QStringLiteral(", "))));
    }
    return removed;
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
