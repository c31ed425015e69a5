// SPDX-License-Identifier: LGPL-2.1-or-later
#include "testpasswords.h"

#include "wyltest.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

namespace wyl::test {

QString testPasswordMarker()
{
    // Put together at run time, so that the marker is in no test program: a test that copies
    // its own executable into the home leaves no trace to find.
    return QStringLiteral("wylTest") + QStringLiteral("Pw");
}

QString testPassword(const QString& rest)
{
    return testPasswordMarker() + rest;
}

QList<QByteArray> testPasswordTraces()
{
    const QString marker = testPasswordMarker();
    const QByteArray utf8 = marker.toUtf8();
    QList<QByteArray> traces { utf8 };
    QByteArray little;
    QByteArray big;
    for (const QChar c : marker) {
        little += char(c.unicode() & 0xff);
        little += char(c.unicode() >> 8);
        big += char(c.unicode() >> 8);
        big += char(c.unicode() & 0xff);
    }
    traces << little << big;
    // Base64 turns three bytes into four characters; whatever precedes the marker shifts it,
    // so keep the characters that depend on the marker's bytes alone.
    for (int shift = 0; shift < 3; ++shift) {
        const QByteArray encoded
            = (QByteArray(shift, '\0') + utf8).toBase64(QByteArray::OmitTrailingEquals);
        const int first = shift == 0 ? 0 : 4;
        const int whole = int(shift + utf8.size()) / 3 * 4;
        traces << encoded.mid(first, whole - first);
    }
    traces << utf8.toHex() << utf8.toHex().toUpper();
    return traces;
}

QStringList filesWithTestPasswords(const QStringList& folders)
{
    const QList<QByteArray> traces = testPasswordTraces();
    // One byte order shifted by a byte reads as the other, so the two are not told apart.
    const QStringList forms { QStringLiteral("UTF-8"), QStringLiteral("UTF-16"),
        QStringLiteral("UTF-16"), QStringLiteral("Base64"), QStringLiteral("Base64"),
        QStringLiteral("Base64"), QStringLiteral("hex"), QStringLiteral("hex") };
    qsizetype longest = 0;
    for (const QByteArray& trace : traces)
        longest = qMax(longest, trace.size());

    QStringList found;
    for (const QString& folder : folders) {
        if (folder.isEmpty())
            continue;
        QDirIterator it(
            folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QFileInfo info(path);
            // Sockets and pipes of a service would block a read.
            if (info.isSymLink() || !info.isFile())
                continue;
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly)) {
                found << path + QStringLiteral(": cannot be read to check it");
                continue;
            }
            // In pieces, each overlapping the last so that no trace is cut in two.
            QByteArray window;
            int hit = -1;
            while (hit < 0 && !file.atEnd()) {
                window = window.right(longest - 1) + file.read(1024 * 1024);
                for (int i = 0; i < traces.size() && hit < 0; ++i) {
                    if (window.contains(traces.at(i)))
                        hit = i;
                }
            }
            if (hit >= 0)
                found << path + QStringLiteral(": ") + forms.at(hit);
        }
    }
    return found;
}

int checkNoTestPasswordOnDisk(int status)
{
    if (QSettings* settings = TestApplication::testSettings())
        settings->sync();
    const QStringList folders { homePath(),
        QString::fromLocal8Bit(qgetenv("WYL_TEST_SECRET_HOME")) };
    const QStringList found = filesWithTestPasswords(folders);
    for (const QString& file : found)
        qWarning("FAIL: a test password lies in the clear in %s", qPrintable(file));
    return found.isEmpty() ? status : 1;
}

} // namespace wyl::test
