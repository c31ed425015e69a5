// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QString>
#include <QStringList>

#include <sys/stat.h>
#include <unistd.h>

#include <wyl/filesystemitem.h>

namespace fsfixture {

/// Creates @p entries below @p root: a trailing "/" makes a folder, "name -> target" a
/// symbolic link, "name|" a named pipe, anything else a file holding @p content.
inline bool make(
    const QString& root, const QStringList& entries, const QByteArray& content = QByteArray("x"))
{
    for (const QString& entry : entries) {
        if (entry.contains(QLatin1String(" -> "))) {
            const QStringList parts = entry.split(QLatin1String(" -> "));
            const QByteArray link = QFile::encodeName(root + QLatin1Char('/') + parts.at(0));
            if (::symlink(QFile::encodeName(parts.at(1)).constData(), link.constData()) != 0)
                return false;
        } else if (entry.endsWith(QLatin1Char('|'))) {
            const QByteArray pipe = QFile::encodeName(root + QLatin1Char('/') + entry.chopped(1));
            if (::mkfifo(pipe.constData(), 0600) != 0)
                return false;
        } else if (entry.endsWith(QLatin1Char('/'))) {
            // Joined by hand: QDir takes a name starting with ":" for a resource path.
            if (!QDir().mkpath(root + QLatin1Char('/') + entry))
                return false;
        } else {
            QFile file(root + QLatin1Char('/') + entry);
            if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
                return false;
        }
    }
    return true;
}

inline QStringList childNames(const wyl::FileSystemItem* node)
{
    QStringList names;
    for (const wyl::FileSystemItem* child : node->children())
        names.append(child->fileName());
    return names;
}

inline QSet<QString> childNameSet(const wyl::FileSystemItem* node)
{
    const QStringList names = childNames(node);
    return QSet<QString>(names.begin(), names.end());
}

} // namespace fsfixture
