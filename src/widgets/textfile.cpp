// SPDX-License-Identifier: LGPL-2.1-or-later
#include "textfile_p.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace wyl::detail {

QString fileSystemPath(const QString& path)
{
    if (path.isEmpty())
        return QString();
    if (path.startsWith(QLatin1Char(':')))
        return QDir::currentPath() + QLatin1Char('/') + path;
    return QFileInfo(path).absoluteFilePath();
}

QString readUtf8(QFile& file, bool stopAtNul, bool* ok)
{
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning(
            "Cannot read \"%s\": %s", qPrintable(file.fileName()), qPrintable(file.errorString()));
        *ok = false;
        return QString();
    }
    QByteArray bytes = file.readAll();
    file.close();
    if (stopAtNul) {
        const qsizetype end = bytes.indexOf('\0');
        if (end >= 0)
            bytes.truncate(end);
    }
    *ok = true;
    QStringDecoder decoder(QStringDecoder::Utf8);
    return decoder(bytes);
}

} // namespace wyl::detail
