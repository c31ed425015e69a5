// SPDX-License-Identifier: LGPL-2.1-or-later
#include "updaterelease_p.h"

#include <wyl/padfiledocument.h>

#include <QStringList>

namespace wyl {

namespace {

// A plain decimal number of at most @p digits digits, white space around it allowed; -1
// otherwise.
int plainNumber(const QString& text, int digits)
{
    const QString trimmed = text.trimmed();
    // The length is checked before the conversion: nine digits, the most that callers here allow,
    // reach 999999999 and still fit an int. Leading zeros count, so "007" with two digits allowed
    // gives -1.
    if (trimmed.isEmpty() || trimmed.size() > digits)
        return -1;
    for (const QChar c : trimmed) {
        // Signs and the digits of other scripts are refused as well; "+5" gives -1.
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return -1;
    }
    return trimmed.toInt();
}

bool isLineBreak(char32_t c)
{
    return c == U'\n' || c == U'\r' || c == U'\v' || c == U'\f' || c == 0x85 || c == 0x2028
        || c == 0x2029;
}

// Characters that reorder the text around them, so that what is shown is not what is read.
bool reordersText(char32_t c)
{
    return (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

QString ellipsized(QString line, int length)
{
    static const QChar ellipsis(0x2026);
    if (line.size() <= length)
        return line;
    // One place is kept for the ellipsis, so the result is never longer than the given length:
    // "abcdefg" at length 5 becomes "abcd" and the ellipsis.
    qsizetype keep = length - 1;
    // Never cut between the two halves of a character.
    if (keep > 0 && line.at(keep - 1).isHighSurrogate())
        --keep;
    line.truncate(keep);
    return line.trimmed() + ellipsis;
}

} // namespace

UpdateRelease::UpdateRelease(const PADFileDocument& pad)
{
    const auto element
        = [&pad](const char* name) { return pad.value(QLatin1String(name), QString()); };
    m_version = element("Program_Version").trimmed();
    const QString major = element("Program_Version_Major");
    if (plainNumber(major, 9) >= 0) {
        QStringList numbers { QString::number(plainNumber(major, 9)) };
        bool numbered = true;
        for (const char* name :
            { "Program_Version_Minor", "Program_Version_Patch", "Program_Version_Build" }) {
            const QString text = element(name);
            const int value = text.trimmed().isEmpty() ? 0 : plainNumber(text, 9);
            numbered = numbered && value >= 0;
            numbers.append(QString::number(value));
        }
        if (numbered)
            m_numberedVersion = numbers.join(QLatin1Char('.'));
    }
    m_date = dateOf(element("Program_Release_Year"), element("Program_Release_Month"),
        element("Program_Release_Day"));
    m_notes = shapeNotes(element("Program_Change_Info"));
}

// Works in two passes: the first drops or replaces single characters until "\n" is the only line
// break, the second trims, thins out and shortens the lines.
QString UpdateRelease::shapeNotes(const QString& text)
{
    QString cleaned;
    cleaned.reserve(text.size());
    const QChar* const end = text.constEnd();
    for (const QChar* p = text.constBegin(); p != end; ++p) {
        const char32_t c = p->unicode();
        if (p->isHighSurrogate() && p + 1 != end && (p + 1)->isLowSurrogate()) {
            cleaned.append(*p).append(*(p + 1));
            ++p;
            continue;
        }
        // Half of a surrogate pair without its partner is no character and is dropped.
        if (p->isSurrogate())
            continue;
        // The "\n" that follows makes the break, so "\r\n" counts once; a lone "\r" becomes a
        // break of its own below.
        if (c == U'\r' && p + 1 != end && *(p + 1) == QLatin1Char('\n'))
            continue;
        // Line feeds and tabs are control characters themselves, so they must be handled before
        // the branch that drops those.
        if (isLineBreak(c))
            cleaned.append(QLatin1Char('\n'));
        else if (c == U'\t')
            cleaned.append(QLatin1Char(' '));
        else if (QChar::category(c) == QChar::Other_Control || reordersText(c) || c == 0xFEFF)
            continue;
        else
            cleaned.append(*p);
    }

    QStringList lines;
    // Starting as if a blank line came before drops blank lines at the top; further down, several
    // in a row shrink to one.
    bool lastEmpty = true;
    const QStringList all = cleaned.split(QLatin1Char('\n'));
    for (const QString& line : all) {
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() && lastEmpty)
            continue;
        lastEmpty = trimmed.isEmpty();
        lines.append(trimmed);
        // One line more tells whether anything is cut.
        if (lines.size() > MaximumNoteLines)
            break;
    }
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    const bool cut = lines.size() > MaximumNoteLines;
    while (lines.size() > MaximumNoteLines)
        lines.removeLast();
    for (QString& line : lines)
        line = ellipsized(line, MaximumLineLength);
    if (cut) {
        static const QChar ellipsis(0x2026);
        QString& last = lines.last();
        // Two places are left for the space and the ellipsis added below, so the last line keeps
        // to the limit too.
        last = ellipsized(last, MaximumLineLength - 2);
        // The cut can leave a blank line between paragraphs as the last one; the ellipsis then
        // stands there alone.
        if (last.isEmpty())
            last = ellipsis;
        else if (!last.endsWith(ellipsis))
            last += QLatin1Char(' ') + ellipsis;
    }
    return lines.join(QLatin1Char('\n'));
}

QDate UpdateRelease::dateOf(const QString& year, const QString& month, const QString& day)
{
    const int y = plainNumber(year, 4);
    const int m = plainNumber(month, 2);
    const int d = plainNumber(day, 2);
    // A missing or malformed part is -1 and fails here, as does a two-digit year such as 24. A day
    // that the month lacks, such as 30 February, passes and is caught by isValid() below.
    if (y < 1970 || m < 1 || d < 1)
        return QDate();
    const QDate date(y, m, d);
    return date.isValid() ? date : QDate();
}

} // namespace wyl
