// SPDX-License-Identifier: LGPL-2.1-or-later
#include <wyl/fileutils.h>

#include <QFile>

namespace wyl {

namespace {

// The characters replaced by "_": those that file systems and shells treat specially, plus a few
// that read badly in a file name (the dashes, the guillemets). "_" itself is in the set, which
// is harmless since it is replaced by itself.
bool isForbidden(char16_t c)
{
    static const QString set
        = QStringLiteral("-`~!@#$%^&*()_\u2014+=|:;<>\u00AB\u00BB,?/{}'\"[]\\");
    return set.contains(QChar(c));
}

// Control characters are replaced too: a NUL ends the name that the system sees, so a name
// holding one would open another file than the one shown. So are halves of a surrogate pair
// standing alone, which no file system can store as they are.
bool isUnusable(QStringView name, qsizetype i)
{
    const char16_t c = name.at(i).unicode();
    if (c < 0x20 || c == 0x7f)
        return true;
    if (QChar::isHighSurrogate(c))
        return i + 1 >= name.size() || !name.at(i + 1).isLowSurrogate();
    if (QChar::isLowSurrogate(c))
        return i == 0 || !name.at(i - 1).isHighSurrogate();
    return false;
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
    // Character by character rather than with a regular expression: one replaces nothing at all
    // in text that is not valid UTF-16.
    for (qsizetype i = 0; i < result.size(); ++i) {
        if (isForbidden(result.at(i).unicode()) || isUnusable(result, i))
            result[i] = QLatin1Char('_');
    }

    // Dots and blanks go from both ends together: removing a dot can bare a blank (" name ."
    // ends in a blank once the dot is gone) or another dot behind it. One pass over each end,
    // so that long runs of them cost no more than their length.
    const auto isTrimmed = [](QChar c) { return c == QLatin1Char('.') || c.isSpace(); };
    qsizetype begin = 0;
    qsizetype end = result.size();
    while (begin < end && isTrimmed(result.at(begin)))
        ++begin;
    while (end > begin && isTrimmed(result.at(end - 1)))
        --end;
    result = result.mid(begin, end - begin);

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
