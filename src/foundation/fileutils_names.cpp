// SPDX-License-Identifier: LGPL-2.1-or-later
#include <wyl/fileutils.h>

#include <QFile>
#include <QRegularExpression>

namespace wyl {

namespace {

// The characters replaced by "_": those that file systems and shells treat specially, plus a few
// that read badly in a file name (the dashes, the guillemets). "_" itself is in the class, which
// is harmless since it is replaced by itself.
const QRegularExpression& forbiddenCharacters()
{
    static const QRegularExpression expression(
        QStringLiteral("[\\-`~!@#$%^&*()_\u2014+=|:;<>\u00AB\u00BB,?/{}'\"\\[\\]\\\\]"));
    return expression;
}

bool isDeviceName(const QString& name)
{
    static const QStringList plain { QStringLiteral("CON"), QStringLiteral("PRN"),
        QStringLiteral("AUX"), QStringLiteral("NUL") };
    if (plain.contains(name, Qt::CaseInsensitive))
        return true;
    if (name.size() != 4 || !name.at(3).isDigit() || name.at(3).unicode() > 0x7f)
        return false;
    const QStringView stem = QStringView(name).left(3);
    return stem.compare(QLatin1String("COM"), Qt::CaseInsensitive) == 0
        || stem.compare(QLatin1String("LPT"), Qt::CaseInsensitive) == 0;
}

} // namespace

QString FileUtils::cleanFileName(const QString& name)
{
    QString result = name.simplified();
    result.replace(forbiddenCharacters(), QStringLiteral("_"));

    // Removing the dots at the ends can bare a blank (" name ." ends in a blank once the dot is
    // gone) or another dot behind it, so trim until neither end changes.
    for (;;) {
        const qsizetype before = result.size();
        while (result.endsWith(QLatin1Char('.')))
            result.chop(1);
        while (result.startsWith(QLatin1Char('.')))
            result.remove(0, 1);
        result = result.trimmed();
        if (result.size() == before)
            break;
    }

    // Checked last, so that "con." cannot come out as the device name "con".
    if (isDeviceName(result))
        result.prepend(QLatin1Char('_'));
    return result;
}

bool FileUtils::isCleanFileName(const QString& name)
{
    return !name.isEmpty() && cleanFileName(name).compare(name, Qt::CaseSensitive) == 0;
}

QByteArray FileUtils::encodeFileName(const QString& name)
{
    return QFile::encodeName(name);
}

QString FileUtils::decodeFileName(const QByteArray& name)
{
    return QFile::decodeName(name);
}

QString FileUtils::decodeFileName(const char* name)
{
    return name ? QFile::decodeName(QByteArray(name)) : QString();
}

} // namespace wyl
