// SPDX-License-Identifier: LGPL-2.1-or-later
#include "fs/datetexts_p.h"

#include "wyltest.h"

#include <QDateTime>
#include <QLocale>

using wyl::detail::DateTexts;

// Compares DateTexts, which makes texts from the pieces of a date format, with QLocale's own
// output for the same format. Each row gives a locale, a format and whether the pieces can handle
// it. The test sets up one object per row and asks it for many times in turn, so anything it keeps
// between calls is tried as well.
class tst_DateTexts : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void formats_data();
    void formats();
};

void tst_DateTexts::formats_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("format");
    // Whether the text is made from pieces; else QLocale is asked for each time.
    QTest::addColumn<bool>("byPieces");
    const auto row = [](const char* name, const char* locale, const char* format, bool pieces) {
        QTest::newRow(name) << QString::fromUtf8(locale) << QString::fromUtf8(format) << pieces;
    };
    row("C", "C", "d MMM yyyy HH:mm:ss", true);
    row("twelve hours, the half of the day after", "en_US", "M/d/yy h:mm AP", true);
    row("twelve hours, the half of the day before", "ko_KR", "yy. M. d. AP h:mm", true);
    row("the half of the day in small letters, twice", "en_US", "hh:mm ap (a)", true);
    row("weekday and month names", "de_DE", "dddd, d. MMMM yyyy, HH:mm", true);
    row("weekday name and day in one run", "fr_FR", "ddddd MMMMM yyyyy", true);
    row("other digits", "ar_EG", "d\u200f/M\u200f/yyyy h:mm AP", true);
    row("quoted text with letters and quotes", "en_GB", "'Day' d 'o''clock' H''mm", true);
    row("a quote left open", "C", "HH:mm 'at dd", true);
    row("literal text only", "C", "--", true);
    row("nothing", "C", "", true);
    // As many pieces as are cut, text at the end counted, and one more.
    row("thirty-one fields and text after them", "C",
        "d-d-d-d-d-d-d-d-d-d-d-d-d-d-d-d-M-M-M-M-M-M-M-M-H-H-H-H-m-m-m!", true);
    row("thirty-two fields", "C", "d-d-d-d-d-d-d-d-d-d-d-d-d-d-d-d-M-M-M-M-M-M-M-M-H-H-H-H-m-m-m-m",
        true);
    // Thirty-two pieces is the limit: the 32 fields fit, but the closing "!" would be a
    // thirty-third, so this format goes to QLocale.
    row("thirty-two fields and text after them", "C",
        "d-d-d-d-d-d-d-d-d-d-d-d-d-d-d-d-M-M-M-M-M-M-M-M-H-H-H-H-m-m-m-m!", false);
    row("milliseconds", "C", "HH:mm:ss.zzz", false);
    row("the zone's name", "en_US", "M/d/yy h:mm AP t", false);
    row("a letter with no meaning yet", "C", "yyyy-MM-ddTHH:mm", false);
}

// Wherever the pieces answer, their text is QLocale's for the whole format, for times from
// 1700 to 2999, around the epoch and at each second of a minute.
void tst_DateTexts::formats()
{
    QFETCH(QString, locale);
    QFETCH(QString, format);
    QFETCH(bool, byPieces);
    DateTexts texts;
    texts.reset(QLocale(locale), format);
    QList<qint64> times { -8'520'336'000'000LL, -1, 0, 999, 1000, 32'503'679'999'000LL };
    // The step is about 1432 days and no whole number of seconds, so the date and the time of day
    // both shift from sample to sample.
    for (qint64 t = -8'000'000'000'000LL; t < 32'000'000'000'000LL; t += 7'919'000'013'117LL / 64)
        times << t;
    // Steps of 1001 ms start at second 20 of a minute and pass through all sixty seconds while the
    // milliseconds run from 0 to 60.
    for (int second = 0; second < 61; ++second)
        times << 1'700'000'000'000LL + second * 1001;
    for (const qint64 msecs : std::as_const(times)) {
        const QString expected
            = QLocale(locale).toString(QDateTime::fromMSecsSinceEpoch(msecs), format);
        QCOMPARE(texts.slowText(msecs), expected);
        const QString text = texts.text(msecs);
        // A null text is the sign that the pieces do not handle the format. An empty format has to
        // give an empty text that is not null.
        QCOMPARE(!text.isNull(), byPieces);
        if (byPieces)
            QCOMPARE(text, expected);
    }
}

WYL_TEST_MAIN(tst_DateTexts)
#include "tst_datetexts.moc"
