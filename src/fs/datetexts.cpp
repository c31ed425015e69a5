// SPDX-License-Identifier: LGPL-2.1-or-later
#include "datetexts_p.h"

#include <QDateTime>

#include <time.h>

#include <algorithm>
#include <limits>
#include <utility>

namespace wyl::detail {

namespace {

// Stands for what follows the hour in a format that counts hours to twelve, so that the hour
// is formatted as it is beside the half of the day; a character of the private use area,
// which no locale's texts contain.
constexpr char16_t halfDayMark = 0xe000;

bool isQuote(QChar c)
{
    return c == QLatin1Char('\'');
}

// The end of the quoted text that starts at @p from, read as QLocale reads it: two quotes in
// a row stand for one.
qsizetype quotedEnd(const QString& format, qsizetype from)
{
    qsizetype i = from + 1;
    if (i < format.size() && isQuote(format.at(i)))
        return i + 1;
    while (i < format.size()) {
        if (isQuote(format.at(i))) {
            if (i + 1 < format.size() && isQuote(format.at(i + 1))) {
                i += 2;
                continue;
            }
            return i + 1;
        }
        ++i;
    }
    return i;
}

// A time in UTC with the local fields of @p local, which exists whatever the zone skips.
QDateTime fieldsOf(const struct tm& local)
{
    return QDateTime(QDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday),
        QTime(local.tm_hour, local.tm_min, local.tm_sec), Qt::UTC);
}

} // namespace

void DateTexts::reset(const QLocale& system)
{
    m_system = system;
    m_ownFormat.clear();
    m_systemFormat = true;
    // The locale the system's date texts come from, found as Qt finds it.
    QByteArray name = qgetenv("LC_ALL");
    if (name.isEmpty())
        name = qgetenv("LC_TIME");
    if (name.isEmpty())
        name = qgetenv("LANG");
    if (name.isEmpty())
        name = QByteArrayLiteral("C");
    m_timeLocale = QLocale(QString::fromLatin1(name));
    setUp(m_system.dateTimeFormat(QLocale::ShortFormat));
}

void DateTexts::reset(const QLocale& locale, const QString& format)
{
    m_system = locale;
    m_timeLocale = locale;
    m_ownFormat = format;
    m_systemFormat = false;
    setUp(format);
}

void DateTexts::setUp(const QString& format)
{
    m_pieces.clear();
    m_usable = false;
    // The zone as TZ and /etc/localtime say now; QDateTime would read them for every time.
    tzset();
    if (!split(format))
        return;
    m_usable = true;
    if (!matchesSystem()) {
        m_usable = false;
        m_pieces.clear();
    }
}

bool DateTexts::split(const QString& format)
{
    // QLocale counts hours to twelve where the half of the day appears anywhere in the format.
    bool halfDay = false;
    for (qsizetype i = 0; i < format.size();) {
        if (isQuote(format.at(i))) {
            i = quotedEnd(format, i);
            continue;
        }
        if (format.at(i).toLower() == QLatin1Char('a'))
            halfDay = true;
        ++i;
    }
    // Literal text waits for the field after it.
    const QDateTime sample(QDate(2000, 1, 1), QTime(0, 0), Qt::UTC);
    QString literal;
    auto addLiteral = [&](const QString& part) { literal += m_timeLocale.toString(sample, part); };
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format.at(i);
        if (isQuote(c)) {
            const qsizetype end = quotedEnd(format, i);
            addLiteral(format.mid(i, end - i));
            i = end;
            continue;
        }
        Field field = Literal;
        size_t values = 0;
        switch (c.unicode()) {
        case 'y':
            field = Year;
            break;
        case 'M':
            field = Month;
            values = 12;
            break;
        case 'd':
            // With the weekday's name from three letters on.
            field = Day;
            values = 31 * 7;
            break;
        case 'h':
        case 'H':
        case 'a':
        case 'A':
            field = Hour;
            values = 24;
            break;
        case 'm':
            field = Minute;
            values = 60;
            break;
        case 's':
            field = Second;
            values = 60;
            break;
        case 'z':
        case 't':
            // Milliseconds and the zone's name: not kept by piece.
            return false;
        default:
            if (c.isLetter())
                return false; // a field this does not know
            break;
        }
        qsizetype end = i + 1;
        if (field == Literal) {
            while (end < format.size() && !isQuote(format.at(end)) && !format.at(end).isLetter())
                ++end;
            addLiteral(format.mid(i, end - i));
            i = end;
            continue;
        }
        while (end < format.size() && format.at(end) == c)
            ++end;
        // "ap" and "AP" are one field.
        if ((c == QLatin1Char('a') || c == QLatin1Char('A')) && end < format.size()
            && format.at(end).toLower() == QLatin1Char('p'))
            ++end;
        if (m_pieces.size() >= pieceLimit)
            return false;
        Piece& piece = m_pieces.emplace_back();
        piece.field = field;
        piece.literal = std::exchange(literal, QString());
        piece.format = format.mid(i, end - i);
        if (halfDay && c == QLatin1Char('h'))
            piece.format += QStringLiteral("'\uE000'a");
        if (field == Day && end - i < 3)
            values = 31;
        piece.byValue.resize(values);
        for (YearText& slot : piece.byYear)
            slot.year = std::numeric_limits<int>::min();
        i = end;
    }
    if (!literal.isEmpty()) {
        if (m_pieces.size() >= pieceLimit)
            return false;
        Piece& piece = m_pieces.emplace_back();
        piece.literal = literal;
    }
    return true;
}

QString DateTexts::render(const Piece& piece, const struct tm& local) const
{
    QString text = m_timeLocale.toString(fieldsOf(local), piece.format);
    const qsizetype mark = text.indexOf(QChar(halfDayMark));
    if (mark >= 0)
        text.truncate(mark);
    return piece.literal + text;
}

QString DateTexts::text(qint64 msecs)
{
    if (!m_usable)
        return QString();
    const qint64 seconds = msecs >= 0 ? msecs / 1000 : -((-msecs + 999) / 1000);
    const time_t when = time_t(seconds);
    struct tm local;
    if (qint64(when) != seconds || !localtime_r(&when, &local))
        return QString();
    // A leap second, and years QDate counts otherwise, are left to QLocale.
    if (local.tm_sec > 59 || local.tm_year < 1 - 1900)
        return QString();
    // The pieces are found first and copied once into a text of their length.
    std::array<const QString*, pieceLimit> parts;
    size_t count = 0;
    qsizetype length = 0;
    for (Piece& piece : m_pieces) {
        const QString* part = nullptr;
        int index = 0;
        switch (piece.field) {
        case Literal:
            part = &piece.literal;
            break;
        case Year: {
            const int year = local.tm_year + 1900;
            YearText& slot = piece.byYear[size_t(year) % piece.byYear.size()];
            if (slot.year != year) {
                slot.text = render(piece, local);
                slot.year = year;
            }
            part = &slot.text;
            break;
        }
        case Month:
            index = local.tm_mon;
            break;
        case Day:
            index = local.tm_mday - 1;
            if (piece.byValue.size() > 31)
                index = index * 7 + local.tm_wday;
            break;
        case Hour:
            index = local.tm_hour;
            break;
        case Minute:
            index = local.tm_min;
            break;
        case Second:
            index = local.tm_sec;
            break;
        }
        if (!part) {
            QString& slot = piece.byValue[size_t(index)];
            if (slot.isNull())
                slot = render(piece, local);
            part = &slot;
        }
        parts[count++] = part;
        length += part->size();
    }
    QString out(length, Qt::Uninitialized);
    QChar* to = out.data();
    for (size_t i = 0; i < count; ++i) {
        std::copy(parts[i]->cbegin(), parts[i]->cend(), to);
        to += parts[i]->size();
    }
    return out;
}

QString DateTexts::slowText(qint64 msecs) const
{
    const QDateTime time = QDateTime::fromMSecsSinceEpoch(msecs);
    if (m_systemFormat)
        return m_system.toString(time, QLocale::ShortFormat);
    return m_system.toString(time, m_ownFormat);
}

bool DateTexts::matchesSystem()
{
    // Each step a month and five weekdays on, an hour, a minute and a second later: every
    // month, weekday, hour, minute and second within 96 steps from 2000 on, and some times
    // far from now and around the epoch.
    std::vector<qint64> times { -2208988800LL, -1LL, 0LL, 2147483647LL, 4107542399LL,
        7258118400LL };
    for (qint64 i = 0, t = 946684800LL; i < 96; ++i, t += 33 * 86400 + 3600 + 60 + 1)
        times.push_back(t);
    for (const qint64 t : times) {
        const QString fast = text(t * 1000);
        if (fast.isNull() || fast != slowText(t * 1000))
            return false;
    }
    return true;
}

} // namespace wyl::detail
