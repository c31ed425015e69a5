// SPDX-License-Identifier: LGPL-2.1-or-later
#include "net/updaterelease_p.h"

#include <wyl/padfiledocument.h>

#include "wyltest.h"

#include <QFile>

using wyl::UpdateRelease;

namespace {

// Data-driven tests check what UpdateRelease takes from a PAD file: version, numbered version,
// date and notes. padFiles reads files from disk and hostileChanges builds a small document in
// memory; both decode the bytes as UTF-8, parse them with PADFileDocument and hand the result to
// UpdateRelease. shapeNotes and dateOf call the static functions directly, so a failure there
// points to the shaping or date rule and not to the XML. A slot ending in _data fills a table, and
// QtTest runs the slot of the same name once for each row.
const QString ellipsis(QChar(0x2026));

// The text of a PAD file as the update session decodes what it received.
QString received(const QByteArray& bytes)
{
    return QString::fromUtf8(bytes);
}

// The bytes go in unescaped, so a row can bring its own entities, elements or broken UTF-8. A row
// that wants a literal "<" has to write it as an entity.
QByteArray padWithChanges(const QByteArray& changes)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<XML_DIZ_INFO><Program_Info>"
           "<Program_Version>2.0</Program_Version><Program_Change_Info>"
        + changes + "</Program_Change_Info></Program_Info></XML_DIZ_INFO>\n";
}

QString numberedLines(int from, int to)
{
    QStringList lines;
    for (int i = from; i <= to; ++i)
        lines << QStringLiteral("line %1").arg(i);
    return lines.join(QLatin1Char('\n'));
}

} // namespace

class tst_UpdateRelease : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void padFiles_data();
    void padFiles();
    void shapeNotes_data();
    void shapeNotes();
    void hostileChanges_data();
    void hostileChanges();
    void dateOf_data();
    void dateOf();
};

// An empty QDate() means that no date may come out. QCOMPARE takes a null and an empty string as
// equal, so QString() stands for either.
void tst_UpdateRelease::padFiles_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("numbered");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("notes");
    QTest::newRow("the demo's product")
        << "phototool_pad.xml"
        << "2.4.1" << QString() << QDate(2026, 11, 3) << "Faster export & a new crop tool.";
    // Written by a PAD editor: CRLF line ends, a tab, runs of empty lines, trailing blanks.
    QTest::newRow("version elements and a change list")
        << "elements_pad.xml"
        << "3.1 Beta 2"
        << "3.1.0.412" << QDate(2028, 2, 29)
        << "- New: batch renaming of photos\n- New: \"Sharpen\" filter with a preview\n\n"
           "- Fixed: export of 16-bit TIFF files (reported by many users)\n"
           "- Fixed: crash when a folder is renamed while it is shown";
    // A month of 13 costs only the date; the version is still read.
    QTest::newRow("empty change information, month 13")
        << "nochanges_pad.xml"
        << "2.5" << QString() << QDate() << QString();
    // The version is compared as text: 1.10 must not shrink to 1.1 as a number would.
    QTest::newRow("markup in CDATA stays text")
        << "pad3_latin1.xml"
        << "1.10" << QString() << QDate() << "<b>Bold</b> claims";
    // An XML error leaves all four values empty, whatever stood before the error.
    QTest::newRow("not well-formed")
        << "broken_pad.xml" << QString() << QString() << QDate() << QString();
}

void tst_UpdateRelease::padFiles()
{
    QFETCH(QString, file);
    QFETCH(QString, version);
    QFETCH(QString, numbered);
    QFETCH(QDate, date);
    QFETCH(QString, notes);
    QFile pad(QStringLiteral(WYL_PAD_FILES "/") + file);
    // Without this check a missing file would read as no bytes, and the "not well-formed" row,
    // which expects nothing, could pass for the wrong reason.
    QVERIFY(pad.open(QIODevice::ReadOnly));
    // The document is a temporary that ends with this statement, so the getters below work from
    // what the release has kept.
    const UpdateRelease release { wyl::PADFileDocument(received(pad.readAll())) };
    QCOMPARE(release.version(), version);
    QCOMPARE(release.numberedVersion(), numbered);
    QCOMPARE(release.date(), date);
    QCOMPARE(release.notes(), notes);
}

void tst_UpdateRelease::shapeNotes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shaped");
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("only white space") << " \n\t\r\n " << QString();
    QTest::newRow("one line") << "Faster."
                              << "Faster.";
    // CR LF is one line end, or an empty line would stand between a and b. U+0085 is a control
    // character too, so it has to be taken as a line end before control characters are dropped.
    QTest::newRow("line ends of every kind")
        << QStringLiteral("a\r\nb\rc\u2028d\u2029e\u0085f\vg\fh") << "a\nb\nc\nd\ne\nf\ng\nh";
    // Four line ends between a and b leave one empty line; those at the start and end go entirely.
    QTest::newRow("empty lines collapse") << "\n\na\n\n\n\nb\n\n"
                                          << "a\n\nb";
    QTest::newRow("tabs become spaces, ends trimmed") << "  a\tb  \n\tc"
                                                      << "a b\nc";
    // QStringLiteral takes its length from the literal, so the text goes on after U+0000; a plain
    // char pointer would end there.
    QTest::newRow("control characters dropped")
        << QStringLiteral("a\u0000b\u0001c\u001bd\u007fe\u009bf") << "abcdef";
    // The characters are removed without a substitute, so their neighbours join: "safe" meets
    // "txt.exe", and the last x is the one that stood between the isolates.
    QTest::newRow("reordering characters dropped")
        << QStringLiteral("safe\u202etxt.exe\u2066x\u2069\ufeff") << "safetxt.exex";
    QTest::newRow("a lone surrogate dropped, pairs kept")
        << (QStringLiteral("a") + QChar(0xD800) + QStringLiteral("b\U0001F600c") + QChar(0xDC00))
        << QStringLiteral("ab\U0001F600c");
    QTest::newRow("markup stays as it is") << "<b>bold</b> &amp; <a href='x'>link</a>"
                                           << "<b>bold</b> &amp; <a href='x'>link</a>";
    // Shaping must not pass the text through QString::arg() as a pattern, which would replace
    // these markers.
    QTest::newRow("percent markers stay") << "%1 %2 %L3"
                                          << "%1 %2 %L3";
    QTest::newRow("twenty lines are all shown") << numberedLines(1, 20) << numberedLines(1, 20);
    QTest::newRow("the 21st line is cut")
        << numberedLines(1, 21) << numberedLines(1, 20) + QStringLiteral(" ") + ellipsis;
    QTest::newRow("ten thousand lines")
        << numberedLines(1, 10000) << numberedLines(1, 20) + QStringLiteral(" ") + ellipsis;
    QTest::newRow("cut after an empty line") << numberedLines(1, 19) + QStringLiteral("\n\nmore")
                                             << numberedLines(1, 19) + QLatin1Char('\n') + ellipsis;
    const QString longest(UpdateRelease::MaximumLineLength, QLatin1Char('x'));
    QTest::newRow("a line of the longest length") << longest << longest;
    // One character too many costs two: the last x that would fit gives way to the ellipsis, and
    // the result is exactly MaximumLineLength long.
    QTest::newRow("a longer line is cut") << longest
            + QLatin1Char('y') << longest.left(UpdateRelease::MaximumLineLength - 1) + ellipsis;
    const QString emoji = QStringLiteral("\U0001F600");
    // Lengths count UTF-16 units, and an emoji takes two. Keeping MaximumLineLength - 1 units
    // would split the first emoji, so it goes whole and the result ends one unit below the limit.
    QTest::newRow("never cut inside a character")
        << QString(UpdateRelease::MaximumLineLength - 2, QLatin1Char('x')) + emoji + emoji
        << QString(UpdateRelease::MaximumLineLength - 2, QLatin1Char('x')) + ellipsis;
    QTest::newRow("a megabyte in one line")
        << QString(1 << 20, QLatin1Char('z'))
        << QString(UpdateRelease::MaximumLineLength - 1, QLatin1Char('z')) + ellipsis;
}

// The limits are checked apart from the expected text, so a new row with a wrong expectation
// cannot hide a breach. The second call shows that a cut text is not cut again.
void tst_UpdateRelease::shapeNotes()
{
    QFETCH(QString, text);
    QFETCH(QString, shaped);
    const QString result = UpdateRelease::shapeNotes(text);
    QCOMPARE(result, shaped);
    // Splitting an empty string gives one empty part, so the empty rows pass the loop as well.
    const QStringList lines = result.split(QLatin1Char('\n'));
    QVERIFY(lines.size() <= UpdateRelease::MaximumNoteLines);
    for (const QString& line : lines)
        QVERIFY(line.size() <= UpdateRelease::MaximumLineLength);
    // Shaped text is shaped already.
    QCOMPARE(UpdateRelease::shapeNotes(result), result);
}

void tst_UpdateRelease::hostileChanges_data()
{
    QTest::addColumn<QByteArray>("changes");
    QTest::addColumn<QString>("notes");
    // The parser turns the entities into real angle brackets, so the notes hold text that looks
    // like HTML.
    QTest::newRow("markup through entities")
        << QByteArray("&lt;img src=\"https://attacker.example/i.png\"&gt;&lt;b&gt;NOW&lt;/b&gt;")
        << "<img src=\"https://attacker.example/i.png\"><b>NOW</b>";
    // Here the tags are real XML elements: they vanish, while the word inside keeps its place.
    QTest::newRow("an element inside is no text of its own")
        << QByteArray("new <b>crop</b> tool") << "new crop tool";
    // The cut-off sequence c3 gives one U+FFFD, ff and fe one each, and ed a0 80, an encoded
    // surrogate, three.
    QTest::newRow("invalid UTF-8")
        << QByteArray("caf\xc3 \xff\xfe ok \xed\xa0\x80 end")
        << QStringLiteral("caf\ufffd \ufffd\ufffd ok \ufffd\ufffd\ufffd end");
    QByteArray many;
    for (int i = 1; i <= 10000; ++i)
        many += "line " + QByteArray::number(i) + '\n';
    QTest::newRow("10,000 lines") << many << numberedLines(1, 20) + QStringLiteral(" ") + ellipsis;
    // XML forbids it: the file is no PAD file, and shows nothing.
    QTest::newRow("a character reference to a control character")
        << QByteArray("a&#x1b;[31mb") << QString();
}

// Change information as a hostile server may send it, through the PAD reader.
void tst_UpdateRelease::hostileChanges()
{
    QFETCH(QByteArray, changes);
    QFETCH(QString, notes);
    // A file refused by the reader gives empty notes, just like one without change information.
    const UpdateRelease release { wyl::PADFileDocument(received(padWithChanges(changes))) };
    QCOMPARE(release.notes(), notes);
}

// The parts come as text, and the row expects an invalid date unless all three are plain digits
// that name a day of the calendar.
void tst_UpdateRelease::dateOf_data()
{
    QTest::addColumn<QString>("year");
    QTest::addColumn<QString>("month");
    QTest::addColumn<QString>("day");
    QTest::addColumn<QDate>("date");
    QTest::newRow("plain") << "2026"
                           << "11"
                           << "03" << QDate(2026, 11, 3);
    QTest::newRow("one digit") << "2026"
                               << "1"
                               << "2" << QDate(2026, 1, 2);
    QTest::newRow("white space") << " 2026\n"
                                 << "\t12 "
                                 << " 24" << QDate(2026, 12, 24);
    QTest::newRow("leap day") << "2028"
                              << "02"
                              << "29" << QDate(2028, 2, 29);
    QTest::newRow("no leap day") << "2027"
                                 << "02"
                                 << "29" << QDate();
    QTest::newRow("month 13") << "2026"
                              << "13"
                              << "01" << QDate();
    // Day 0 is refused and does not roll back to December 31.
    QTest::newRow("day 0") << "2026"
                           << "01"
                           << "00" << QDate();
    QTest::newRow("missing day") << "2026"
                                 << "01" << QString() << QDate();
    QTest::newRow("a word") << "2026"
                            << "May"
                            << "01" << QDate();
    // QDate knows negative years, so the sign has to be refused before a date is built.
    QTest::newRow("negative") << "-2026"
                              << "01"
                              << "01" << QDate();
    QTest::newRow("sign") << "+2026"
                          << "01"
                          << "01" << QDate();
    // The year is not completed to 1926 or 2026. QDate would take year 26 as it stands, so the
    // length needs a check of its own.
    QTest::newRow("two-digit year") << "26"
                                    << "01"
                                    << "01" << QDate();
    QTest::newRow("five digits") << "20260"
                                 << "01"
                                 << "01" << QDate();
    QTest::newRow("huge") << "99999999999999999999"
                          << "1"
                          << "1" << QDate();
    // QChar::isDigit() accepts these digits, so a check built on it would let them through; only 0
    // to 9 count.
    QTest::newRow("Arabic-Indic digits") << QStringLiteral("٢٠٢٦") << "01"
                                         << "01" << QDate();
}

void tst_UpdateRelease::dateOf()
{
    QFETCH(QString, year);
    QFETCH(QString, month);
    QFETCH(QString, day);
    QFETCH(QDate, date);
    QCOMPARE(UpdateRelease::dateOf(year, month, day), date);
}

// The Q_OBJECT class is defined in this source file, so the moc code for it has to be included
// below.
WYL_TEST_MAIN(tst_UpdateRelease)
#include "tst_updaterelease.moc"
