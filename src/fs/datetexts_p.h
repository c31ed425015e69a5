// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <QLocale>
#include <QString>

#include <array>
#include <vector>

struct tm;

namespace wyl::detail {

/// The text QLocale::system() gives a modification time in the local time zone in its short
/// format, made from pieces that are each formatted once: the format is cut where one field
/// ends and the next begins (the day, the month, the year, the hour, ...), and each piece is
/// kept by the value of its field. The local time comes from the C library once its zone
/// data is read (QDateTime asks it to read them again for each time, which means a look at
/// /etc/localtime while TZ is unset), so that every zone, old dates and summer time show as
/// they do through QDateTime.
///
/// Pieces are used only where they were seen to give what QLocale gives for a set of times
/// chosen to meet every month, weekday, hour, minute and second; for other formats (with
/// milliseconds or the zone's name, or ones this does not know) text() returns a null string
/// and the caller asks QLocale.
class DateTexts
{
public:
    /// Reads the format and the time zone afresh; the pieces made so far are dropped.
    void reset(const QLocale& system);
    /// The same for texts in @p format as @p locale writes it, instead of the system's own.
    void reset(const QLocale& locale, const QString& format);

    /// The text for @p msecs since the epoch, or a null string where the pieces cannot say.
    QString text(qint64 msecs);

    /// What QLocale shows for @p msecs: the text the pieces must give.
    QString slowText(qint64 msecs) const;

private:
    enum Field
    {
        Literal,
        Year,
        Month,
        Day,
        Hour,
        Minute,
        Second
    };
    struct YearText
    {
        int year = 0;
        QString text;
    };
    // A field with the literal text before it, formatted together; literal text after the
    // last field is a piece of its own.
    struct Piece
    {
        Field field = Literal;
        // The part of the format, with the half of the day added where the hour depends on
        // it.
        QString format;
        QString literal;
        // By the value of the field; years by their number, in slots by its last bits.
        std::vector<QString> byValue;
        std::array<YearText, 64> byYear;
    };
    // More pieces than any locale's format has, the literal text at the end counted, are
    // left to QLocale.
    static constexpr size_t pieceLimit = 32;

    void setUp(const QString& format);
    bool split(const QString& format);
    QString render(const Piece& piece, const struct tm& local) const;
    bool matchesSystem();

    QLocale m_system;
    QLocale m_timeLocale;
    // The format given instead of the system's short format.
    QString m_ownFormat;
    bool m_systemFormat = true;
    std::vector<Piece> m_pieces;
    bool m_usable = false;
};

} // namespace wyl::detail
