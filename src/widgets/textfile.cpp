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

QString readUtf8(QFile& file, bool stopAtNul, bool* ok, QString* reason)
{
    const auto fail = [&] {
        qWarning(
            "Cannot read \"%s\": %s", qPrintable(file.fileName()), qPrintable(file.errorString()));
        if (reason)
            *reason = file.errorString();
        *ok = false;
        file.close();
        return QString();
    };
    if (!file.open(QIODevice::ReadOnly))
        return fail();
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return fail();
    file.close();
    if (stopAtNul) {
        const qsizetype end = bytes.indexOf('\0');
        if (end >= 0)
            bytes.truncate(end);
    }
    *ok = true;
    // Stateless: a sequence cut off by the end of the file becomes U+FFFD, as the same bytes
    // do before any other character, instead of waiting for bytes that never come.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    return decoder(bytes);
}

} // namespace wyl::detail
