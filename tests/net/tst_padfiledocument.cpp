// SPDX-License-Identifier: LGPL-2.1-or-later
#include <wyl/padfiledocument.h>

#include "wyltest.h"

#include <QFile>

using wyl::PADFileDocument;

namespace {

// Read as the update session hands the text over: the bytes decoded as UTF-8.
QString padFile(const QString& name)
{
    QFile file(QFINDTESTDATA(QStringLiteral("padfiles/") + name));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

} // namespace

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
};

void tst_PADFileDocument::programVersion_data()
{
    QTest::addColumn<QString>("content");
    QTest::addColumn<QString>("version");
    QTest::addColumn<bool>("empty");

    QTest::newRow("not XML") << "Program_Version = 2.0"
                             << "0" << false;
    QTest::newRow("empty text") << ""
                                << "0" << false;
    QTest::newRow("HTML error page")
        << "<html><body><h1>404 Not Found</h1><hr><p>Program_Version</p></body></html>"
        << "0" << false;
    QTest::newRow("present but empty") << "<XML_DIZ_INFO><Program_Version/></XML_DIZ_INFO>"
                                       << "" << true;
    QTest::newRow("empty with end tag")
        << "<XML_DIZ_INFO><Program_Version></Program_Version></XML_DIZ_INFO>"
        << "" << true;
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
    QTest::newRow("mixed content joined")
        << "<XML_DIZ_INFO><Program_Version>2.<b>1</b>.<i>0</i></Program_Version></XML_DIZ_INFO>"
        << "2.1.0" << false;
    QTest::newRow("entities and CDATA")
        << "<r><Program_Version>&#50;.<![CDATA[<3>]]></Program_Version></r>"
        << "2.<3>" << false;
    QTest::newRow("root itself") << "<Program_Version>7</Program_Version>"
                                 << "7" << false;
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
    QTest::newRow("container joins its children") << "File_Info"
                                                  << ""
                                                  << "104857601024010.00";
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
    QVERIFY2(!content.isEmpty(), qPrintable(file));
    const PADFileDocument document(content);
    QCOMPARE(document.programVersion(), version);
    QCOMPARE(document.value(QStringLiteral("Program_Name"), QString()), programName);
}

WYL_TEST_MAIN(tst_PADFileDocument)
#include "tst_padfiledocument.moc"
