// SPDX-License-Identifier: LGPL-2.1-or-later
#include "wyltest.h"

#include <wyl/fileutils.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <unistd.h>

using wyl::FileUtils;

// Checks how FileUtils cleans, judges, encodes and decodes file names. Qt Test runs a test slot
// once for each row added by the slot of the same name ending in "_data", so a new case is usually
// just one more row. cleanFileName() holds isCleanFileName() to the same rows, which keeps the two
// functions in agreement. The encoding test works on a real file in a temporary folder of its own.
class tst_FileNames : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanFileName_data();
    void cleanFileName();
    void isCleanFileName_data();
    void isCleanFileName();
    void encodedNamesReachTheSameFile();
    void decodeNull();
    void longRunsOfDotsAndBlanks_data();
    void longRunsOfDotsAndBlanks();
};

void tst_FileNames::cleanFileName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("cleaned");

    // Every character of the replaced set, between two letters so the length must stay.
    const QString forbidden = QStringLiteral("-`~!@#$%^&*()_\u2014+=|:;<>\u00AB\u00BB,?/{}'\"[]\\");
    // Counted in UTF-16 units, this must agree with the 34 low lines expected by the row "all
    // forbidden in a row". A character lost from the literal is reported here, before any row is
    // added.
    QCOMPARE(forbidden.size(), 34);
    for (const QChar c : forbidden) {
        QTest::addRow("forbidden U+%04X", c.unicode())
            << QStringLiteral("a") + c + QStringLiteral("b") << QStringLiteral("a_b");
    }
    QTest::newRow("all forbidden in a row") << forbidden << QString(34, QLatin1Char('_'));
    QTest::newRow("slash and backslash") << "a/b\\c"
                                         << "a_b_c";
    QTest::newRow("leading hyphen") << "-rf"
                                    << "_rf";

    // A replaced character leaves one low line, while blanks at the ends vanish without a trace:
    // the colon and question mark show up in "My_File_.txt", the four outer blanks do not.
    QTest::newRow("blanks around, colon, question mark") << "  My:File?.txt  "
                                                         << "My_File_.txt";
    QTest::newRow("tabs and runs of blanks") << "a\tb   c\n\r d"
                                             << "a b c d";
    QTest::newRow("no-break space") << QStringLiteral("a\u00A0b") << "a b";
    QTest::newRow("only whitespace") << " \t\n "
                                     << "";
    QTest::newRow("empty") << ""
                           << "";

    // Windows device names get a low line in front, whatever their case.
    QTest::newRow("con") << "con"
                         << "_con";
    QTest::newRow("CON") << "CON"
                         << "_CON";
    QTest::newRow("Lpt9") << "Lpt9"
                          << "_Lpt9";
    QTest::newRow("COM0") << "COM0"
                          << "_COM0";
    QTest::newRow("nUl") << "nUl"
                         << "_nUl";
    QTest::newRow("prn with blanks") << "  prn "
                                     << "_prn";
    // COM followed by one digit is a device name, by two digits it is not, so a test for the first
    // four characters alone would be too wide.
    QTest::newRow("COM10") << "COM10"
                           << "COM10";
    QTest::newRow("CON.txt") << "CON.txt"
                             << "CON.txt";
    QTest::newRow("CONSOLE") << "CONSOLE"
                             << "CONSOLE";
    // U+0663 counts as a digit for QChar::isDigit() but is not one of 0 to 9, so it must not make
    // a device name.
    QTest::newRow("COM with a non-Latin digit")
        << QStringLiteral("COM\u0663") << QStringLiteral("COM\u0663");
    // Trimming has to come before the device check: "con." only becomes a device name once its dot
    // is gone.
    QTest::newRow("device name with a trailing dot") << "con."
                                                     << "_con";
    QTest::newRow("device name with leading dots") << "..aux"
                                                   << "_aux";

    QTest::newRow("dots around") << "...name..."
                                 << "name";
    QTest::newRow("three dots") << "..."
                                << "";
    QTest::newRow("inner dots stay") << "a.b..c"
                                     << "a.b..c";
    // Dropping the dot leaves a blank at the end, so one pass for blanks followed by one for dots
    // is not enough.
    QTest::newRow("blank bared by a dot") << "name ."
                                          << "name";
    QTest::newRow("dots and blanks around") << ". . name . ."
                                            << "name";

    QTest::newRow("accents") << QStringLiteral("Caf\u00E9 \u00DCber")
                             << QStringLiteral("Caf\u00E9 \u00DCber");
    QTest::newRow("en dash stays") << QStringLiteral("a\u2013b") << QStringLiteral("a\u2013b");
    QTest::newRow("euro sign") << QStringLiteral("\u20AC100.pdf")
                               << QStringLiteral("\u20AC100.pdf");
    QTest::newRow("Japanese") << QStringLiteral("\u5199\u771F 2024.jpg")
                              << QStringLiteral("\u5199\u771F 2024.jpg");
    QTest::newRow("Cyrillic with colon") << QStringLiteral("\u0424\u043E\u0442\u043E: 1")
                                         << QStringLiteral("\u0424\u043E\u0442\u043E_ 1");
    QTest::newRow("surrogate pair stays")
        << QStringLiteral("a\U0001F600b") << QStringLiteral("a\U0001F600b");

    // Text that is not valid UTF-16 is cleaned all the same, and its lone halves of a
    // surrogate pair go too.
    const QChar high(char16_t(0xD800));
    const QChar low(char16_t(0xDC00));
    // The slash, the lone half and the colon give one low line each: "a", two low lines, "b", one
    // low line, "c".
    QTest::newRow("lone high surrogate and slash")
        << QString(QStringLiteral("a/") + high + QStringLiteral("b:c")) << "a__b_c";
    QTest::newRow("lone low surrogate at the start")
        << QString(low + QStringLiteral("x/y")) << "_x_y";
    // Both halves are there but in the wrong order, so they form no pair and are replaced one by
    // one.
    QTest::newRow("low before high") << QString(QStringLiteral("x") + low + high) << "x__";

    // Control characters: NUL would end the name the system sees.
    QTest::newRow("NUL") << QString(QStringLiteral("a") + QChar(0) + QStringLiteral("b")) << "a_b";
    // The literal is split because "\x01b" would be read as a single hexadecimal escape, taking
    // the letter b with it.
    QTest::newRow("U+0001 and U+001F") << QStringLiteral("a\x01"
                                                         "b\x1f")
                                       << "a_b_";
    QTest::newRow("DEL") << QStringLiteral("a\x7f") << "a_";
    QTest::newRow("escape sequence") << QStringLiteral("\x1b[31mred") << "__31mred";
}

void tst_FileNames::cleanFileName()
{
    QFETCH(QString, name);
    QFETCH(QString, cleaned);
    QCOMPARE(FileUtils::cleanFileName(name), cleaned);
    // A cleaned name is clean: cleaning it again changes nothing.
    QCOMPARE(FileUtils::cleanFileName(cleaned), cleaned);
    // The empty string is the one result of cleaning that is not itself a clean name, since a file
    // cannot be called nothing.
    QCOMPARE(FileUtils::isCleanFileName(cleaned), !cleaned.isEmpty());
    // A name counts as clean exactly when cleaning leaves it unchanged and it is not empty.
    QCOMPARE(FileUtils::isCleanFileName(name), name == cleaned && !name.isEmpty());
}

void tst_FileNames::isCleanFileName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("clean");
    QTest::newRow("report.pdf") << "report.pdf" << true;
    QTest::newRow("blank inside") << "my report.pdf" << true;
    QTest::newRow("con") << "con" << false;
    QTest::newRow("two blanks in a row") << "my  report" << false;
    QTest::newRow("ends in a dot") << "report." << false;
    QTest::newRow("starts with a dot") << ".profile" << false;
    QTest::newRow("low line") << "my_report" << true;
    QTest::newRow("case differs from nothing") << "Report.PDF" << true;
    QTest::newRow("empty") << "" << false;
}

void tst_FileNames::isCleanFileName()
{
    QFETCH(QString, name);
    QFETCH(bool, clean);
    QCOMPARE(FileUtils::isCleanFileName(name), clean);
}

void tst_FileNames::encodedNamesReachTheSameFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString name = QStringLiteral("\u0424\u043E\u0442\u043E \u00E9\u5199.txt");
    const QByteArray encoded = FileUtils::encodeFileName(dir.filePath(name));
    // U+00E9 in its composed form is the two bytes C3 A9 in UTF-8. An encoder that split it into a
    // letter and an accent would name a different file on Linux.
    QVERIFY(encoded.contains("\xc3\xa9"));

    // Created through the system call with the encoded bytes, found again by Qt by its name.
    const int fd = ::open(encoded.constData(), O_CREAT | O_WRONLY | O_EXCL, 0600);
    // O_EXCL makes the call fail if the name already exists, so the file found below is the one
    // created here.
    QVERIFY(fd >= 0);
    ::close(fd);
    QVERIFY(QFile::exists(dir.filePath(name)));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList { name });

    QCOMPARE(FileUtils::decodeFileName(encoded), dir.filePath(name));
    // The overload for a plain C string has to agree with the one for QByteArray.
    QCOMPARE(FileUtils::decodeFileName(encoded.constData()), dir.filePath(name));
}

void tst_FileNames::decodeNull()
{
    // The cast picks the overload for a C string; a bare nullptr would not say which one is meant.
    QCOMPARE(FileUtils::decodeFileName(static_cast<const char*>(nullptr)), QString());
    QCOMPARE(FileUtils::decodeFileName(QByteArray()), QString());
    QCOMPARE(FileUtils::decodeFileName("plain"), QStringLiteral("plain"));
}

void tst_FileNames::longRunsOfDotsAndBlanks_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("cleaned");
    // Two characters repeated 500000 times make a run of 1000000, so "both ends" has 2000001
    // characters around and including its one letter.
    const QString run = QStringLiteral(". ").repeated(500000);
    QTest::newRow("in front") << run + QStringLiteral("a") << "a";
    QTest::newRow("behind") << QStringLiteral("a") + run << "a";
    QTest::newRow("both ends") << run + QStringLiteral("a") + run << "a";
    QTest::newRow("only dots") << QString(1000000, QLatin1Char('.')) << "";
}

// Trimming that restarts at every dot takes minutes on these; a few seconds are a hang.
void tst_FileNames::longRunsOfDotsAndBlanks()
{
    QFETCH(QString, name);
    QFETCH(QString, cleaned);
    QElapsedTimer timer;
    timer.start();
    QCOMPARE(FileUtils::cleanFileName(name), cleaned);
    // The limit is in milliseconds, and the time taken is printed when it is exceeded.
    QVERIFY2(timer.elapsed() < 3000, qPrintable(QString::number(timer.elapsed())));
}

WYL_TEST_MAIN(tst_FileNames)
#include "tst_filenames.moc"
