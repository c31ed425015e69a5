// SPDX-License-Identifier: LGPL-2.1-or-later
#include <wyl/padfiledocument.h>

#include "wyltest.h"

#include <QFile>

using wyl::PADFileDocument;

namespace {

// A version inside @p levels nested elements, closed again unless @p closed is false; at
// 150,000 levels about 1 MiB, the most an update check downloads.
QString nested(int levels, bool closed = true)
{
    // The version element is itself one level, so the whole text is levels + 1 deep. That offset
    // decides which side of the depth limit a call falls on.
    const QString version = QStringLiteral("<Program_Version>9.0.0</Program_Version>");
    QString text;
    // Seven characters a level: three for the start tag and four for the end tag. 150,000 levels
    // reserve 1,050,000 characters plus the version element, so the appends below need not
    // reallocate.
    text.reserve(levels * 7 + version.size());
    for (int i = 0; i < levels; ++i)
        text += QLatin1String("<a>");
    text += version;
    if (closed) {
        for (int i = 0; i < levels; ++i)
            text += QLatin1String("</a>");
    }
    return text;
}

// @p count sibling elements one level below the root, the version in the last one: as wide
// as nested() is deep, and as large.
QString wide(int count)
{
    QString text = QStringLiteral("<XML_DIZ_INFO>");
    // One sibling fewer than count, because the version element appended last is the count-th
    // child of the root.
    for (int i = 0; i < count - 1; ++i)
        text += QLatin1String("<a>1</a>");
    return text + QLatin1String("<Program_Version>9.0.0</Program_Version></XML_DIZ_INFO>");
}

// Entities that expand to @p powers tenfold repetitions of ten letters.
QString expandingEntities(int powers)
{
    // e0 is ten letters and each further entity is ten references to the one before, so e1 gives
    // 100 letters and e8 gives 10^9, while the text itself grows by one short declaration per
    // power.
    QString text = QStringLiteral("<!DOCTYPE r [<!ENTITY e0 \"aaaaaaaaaa\">");
    for (int i = 1; i <= powers; ++i) {
        text += QStringLiteral("<!ENTITY e%1 \"").arg(i);
        for (int j = 0; j < 10; ++j)
            text += QStringLiteral("&e%1;").arg(i - 1);
        text += QLatin1String("\">");
    }
    // arg() binds to this last literal alone, before the concatenation, so the declarations
    // gathered in text are not searched for markers again. The body refers to the highest entity,
    // which pulls in all the others.
    return text + QStringLiteral("]><r><Program_Version>&e%1;</Program_Version></r>").arg(powers);
}

// Read as the update session hands the text over: the bytes decoded as UTF-8.
QString padFile(const QString& name)
{
    // When the file is not found or cannot be opened the result is a null string. Callers check
    // for an empty text first, so a missing data file fails there and is not mistaken for a
    // document without elements.
    QFile file(QFINDTESTDATA(QStringLiteral("padfiles/") + name));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    // Bytes that are not valid UTF-8 turn into U+FFFD instead of failing the read.
    return QString::fromUtf8(file.readAll());
}

} // namespace

// Qt Test runs a slot once for each row added by the slot of the same name ending in _data. The
// tests build a fresh document from a string per row and look at it through programVersion() and
// value() alone.
class tst_PADFileDocument : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void programVersion_data();
    void programVersion();
    void value_data();
    void value();
    void wholeFiles_data();
    void wholeFiles();
    void hostileStructure_data();
    void hostileStructure();
};

void tst_PADFileDocument::programVersion_data()
{
    // A version of "0" is the answer both for a text that cannot be read and for a readable one
    // without the element. The third column tells an element that is there but empty from that
    // default.
    QTest::addColumn<QString>("content");
    QTest::addColumn<QString>("version");
    QTest::addColumn<bool>("empty");

    QTest::newRow("not XML") << "Program_Version = 2.0"
                             << "0" << false;
    QTest::newRow("empty text") << ""
                                << "0" << false;
    // Two reasons for "0" here: the hr element is never closed, so the page is not well-formed
    // XML, and Program_Version occurs as text, not as an element.
    QTest::newRow("HTML error page")
        << "<html><body><h1>404 Not Found</h1><hr><p>Program_Version</p></body></html>"
        << "0" << false;
    QTest::newRow("present but empty") << "<XML_DIZ_INFO><Program_Version/></XML_DIZ_INFO>"
                                       << "" << true;
    QTest::newRow("empty with end tag")
        << "<XML_DIZ_INFO><Program_Version></Program_Version></XML_DIZ_INFO>"
        << "" << true;
    // First means first in document order, not nearest to the root: 1.5 sits one level deeper than
    // 2.0 but starts earlier.
    QTest::newRow("first of two wins, whatever the parents")
        << "<XML_DIZ_INFO><Old><Deep><Program_Version>1.5</Program_Version></Deep></Old>"
           "<Program_Info><Program_Version>2.0</Program_Version></Program_Info></XML_DIZ_INFO>"
        << "1.5" << false;
    QTest::newRow("lower-case name is another element")
        << "<XML_DIZ_INFO><program_version>2.0</program_version></XML_DIZ_INFO>"
        << "0" << false;
    QTest::newRow("white space kept")
        << "<XML_DIZ_INFO><Program_Version>\n  2.0 </Program_Version></XML_DIZ_INFO>"
        << "\n  2.0 " << false;
    // Text is gathered from the element and its descendants in reading order: "2.", "1", "." and
    // "0" give "2.1.0".
    QTest::newRow("mixed content joined")
        << "<XML_DIZ_INFO><Program_Version>2.<b>1</b>.<i>0</i></Program_Version></XML_DIZ_INFO>"
        << "2.1.0" << false;
    // The character reference yields "2", the plain text "." and the CDATA section "<3>", whose
    // angle brackets stay text and open no element.
    QTest::newRow("entities and CDATA")
        << "<r><Program_Version>&#50;.<![CDATA[<3>]]></Program_Version></r>"
        << "2.<3>" << false;
    QTest::newRow("root itself") << "<Program_Version>7</Program_Version>"
                                 << "7" << false;
    // White space standing alone between child elements is dropped, so "2" and "0" meet as "20".
    // White space that belongs to a run with other characters stays, as the row with "\n  2.0 "
    // shows.
    QTest::newRow("white space between elements is layout")
        << "<r><Program_Version>\n <b>2</b>\n <c>0</c>\n</Program_Version></r>"
        << "20" << false;
    QTest::newRow("white space in CDATA is content")
        << "<r><Program_Version><b>2</b><![CDATA[ ]]><c>0</c></Program_Version></r>"
        << "2 0" << false;
    QTest::newRow("comments and processing instructions are no text")
        << "<r><Program_Version>2<!-- x -->.<?pi y?>0</Program_Version></r>"
        << "2.0" << false;
    QTest::newRow("entity declared in the document")
        << "<!DOCTYPE r [<!ENTITY v \"3.1\">]><r><Program_Version>&v;</Program_Version></r>"
        << "3.1" << false;
    // An undeclared entity is an error for the reader, so the whole document is lost and the
    // answer is the default, not an empty version.
    QTest::newRow("undeclared entity") << "<r><Program_Version>&v;</Program_Version></r>"
                                       << "0" << false;
    // The prefix counts as part of the name: pad:Program_Version does not answer to
    // Program_Version, even though its local name is the same.
    QTest::newRow("prefixed name is another element")
        << "<pad:r xmlns:pad=\"urn:pad\"><pad:Program_Version>3</pad:Program_Version></pad:r>"
        << "0" << false;
    // The error comes after a complete version element, yet the version must not be reported.
    // Elements collected before an error have to be discarded, or a damaged file would still
    // announce an update.
    QTest::newRow("second root element") << "<a><Program_Version>2</Program_Version></a><b/>"
                                         << "0" << false;
    // A download that broke off, with the version already read. It follows the same rule as the
    // second root element.
    QTest::newRow("cut off after the version")
        << "<XML_DIZ_INFO><Program_Version>2.0</Program_Version><Program_Na"
        << "0" << false;
}

void tst_PADFileDocument::programVersion()
{
    QFETCH(QString, content);
    QFETCH(QString, version);
    QFETCH(bool, empty);

    const PADFileDocument document(content);
    QCOMPARE(document.programVersion(), version);
    // An empty element is an empty text, not the default.
    QCOMPARE(document.programVersion().isEmpty(), empty);
}

void tst_PADFileDocument::value_data()
{
    QTest::addColumn<QString>("element");
    QTest::addColumn<QString>("defaultValue");
    QTest::addColumn<QString>("expected");

    QTest::newRow("nested") << "Company_Name"
                            << "none"
                            << "Example Software";
    QTest::newRow("absent gives the default") << "Program_Icon"
                                              << "none"
                                              << "none";
    QTest::newRow("absent, empty default") << "Program_Icon"
                                           << ""
                                           << "";
    QTest::newRow("case-sensitive") << "company_name"
                                    << "none"
                                    << "none";
    QTest::newRow("entity decoded") << "Program_Change_Info"
                                    << ""
                                    << "Faster export & a new crop tool.";
    // The children's texts are run together with nothing between them, so the number shown is no
    // single value from the file.
    QTest::newRow("container joins its children") << "File_Info"
                                                  << ""
                                                  << "104857601024010.00";
    // The argument is compared as a plain element name. A slash does not descend into the tree, so
    // the default comes back although the file has a Program_Version.
    QTest::newRow("path syntax is no name") << "Program_Info/Program_Version"
                                            << "none"
                                            << "none";
    QTest::newRow("empty name") << ""
                                << "none"
                                << "none";
}

void tst_PADFileDocument::value()
{
    QFETCH(QString, element);
    QFETCH(QString, defaultValue);
    QFETCH(QString, expected);

    const QString content = padFile(QStringLiteral("phototool_pad.xml"));
    QVERIFY(!content.isEmpty());
    const PADFileDocument document(content);
    // Trimming leaves the layout around an element's text in the data file out of the comparison.
    // That white space is kept by the document itself is checked in programVersion().
    QCOMPARE(document.value(element, defaultValue).trimmed(), expected);
}

void tst_PADFileDocument::wholeFiles_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("programName");

    QTest::newRow("PAD 4, UTF-8") << "phototool_pad.xml"
                                  << "2.4.1"
                                  << "Photo Tool";
    // Decoded as UTF-8 whatever the declaration says; the Latin-1 byte becomes U+FFFD.
    QTest::newRow("PAD 3, Latin-1 declared, CDATA") << "pad3_latin1.xml"
                                                    << "1.10"
                                                    << "Photo Tool";
    // Both columns are defaults: "0" is built into programVersion(), while the empty name is the
    // default that wholeFiles() passes to value().
    QTest::newRow("not well-formed") << "broken_pad.xml"
                                     << "0"
                                     << "";
}

void tst_PADFileDocument::wholeFiles()
{
    QFETCH(QString, file);
    QFETCH(QString, version);
    QFETCH(QString, programName);

    const QString content = padFile(file);
    // The file name is the failure message, so a missing data file can be told from a parsing
    // difference.
    QVERIFY2(!content.isEmpty(), qPrintable(file));
    const PADFileDocument document(content);
    QCOMPARE(document.programVersion(), version);
    QCOMPARE(document.value(QStringLiteral("Program_Name"), QString()), programName);
}

void tst_PADFileDocument::hostileStructure_data()
{
    QTest::addColumn<QString>("content");
    QTest::addColumn<QString>("version");
    // The text of the first element "a", or "none".
    QTest::addColumn<QString>("first");

    // One pass over the text with a bounded stack: depth costs no more than width, and a
    // nesting no real PAD file has is no document.
    QTest::newRow("150,000 levels, 1 MiB") << nested(150000) << "0"
                                           << "none";
    QTest::newRow("349,000 elements never closed") << nested(349000, false) << "0"
                                                   << "none";
    // Counting the version element, this is MaximumDepth + 1 levels and must be refused, while the
    // next row has exactly MaximumDepth and must be read. Together they pin the limit from both
    // sides, whatever its value.
    QTest::newRow("one level deeper than the limit") << nested(PADFileDocument::MaximumDepth) << "0"
                                                     << "none";
    QTest::newRow("as deep as the limit") << nested(PADFileDocument::MaximumDepth - 1) << "9.0.0"
                                          << "9.0.0";
    QTest::newRow("150,000 siblings, 1 MiB") << wide(150000) << "9.0.0"
                                             << "1";
    // Qt's reader stops entities that grow without bound; the document is then unreadable.
    QTest::newRow("entities expanding to 10^9 letters") << expandingEntities(8) << "0"
                                                        << "none";
}

// Files made to exhaust the reader are read in one pass (the test would take minutes and
// overflow the stack otherwise); the document has elements only when the file is well-formed
// within the depth limit.
void tst_PADFileDocument::hostileStructure()
{
    QFETCH(QString, content);
    QFETCH(QString, version);
    QFETCH(QString, first);

    const PADFileDocument document(content);
    QCOMPARE(document.programVersion(), version);
    // In the nested rows the first "a" is the outermost one, so its joined text is the version
    // from the innermost level. In the wide row it is the "1" of the first sibling. A refused
    // document gives "none", which shows that no partial elements remain.
    QCOMPARE(document.value(QStringLiteral("a"), QStringLiteral("none")), first);
}

// The test class is defined in this source file, so the moc output for its Q_OBJECT macro has to
// be included after it. Without that include the meta-object would be missing at link time.
WYL_TEST_MAIN(tst_PADFileDocument)
#include "tst_padfiledocument.moc"
