// SPDX-License-Identifier: LGPL-2.1-or-later
#include "platform/trash.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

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
    const QString source = QFileInfo(path).absoluteFilePath();
    if (!entryExists(source)) {
        qWarning("wyl: cannot move \"%s\" to the trash: it does not exist", qPrintable(path));
        return false;
    }

    // Without a data home Qt cannot make the home trash, and Qt 6.4 then files the item below
    // the current working folder while still reporting success.
    const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (dataHome.isEmpty() || !QDir().mkpath(dataHome)) {
        qWarning("wyl: cannot move \"%s\" to the trash: there is no data folder \"%s\"",
            qPrintable(path), qPrintable(dataHome));
        return false;
    }

    QString pathInTrash;
    const bool moved
        = mover ? mover(source, &pathInTrash) : QFile::moveToTrash(source, &pathInTrash);
    if (!moved)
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
