// SPDX-License-Identifier: LGPL-2.1-or-later
#include "urlcatcher.h"
#include "wyltest.h"

#include <wyl/utils.h>

#include "platform/account.h"
#include "platform/systemlanguage.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>

#include <unistd.h>

using wyl::Utils;

// Checks the text, URL, language and launching helpers against fixed expectations, and the user's
// names against the system's own answer. A slot ending in _data fills a table, and the slot it is
// named after then runs once per row, fetching the columns by name. std::string has to be declared
// as a metatype before it can be such a column. Some tests change PATH or the default locale,
// which the whole process shares, so they put the old value back for the tests that follow.
Q_DECLARE_METATYPE(std::string)

class tst_Utils : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void splitVersionString_data();
    void splitVersionString();
    void compareVersionStrings_data();
    void compareVersionStrings();

    void encodeURL_data();
    void encodeURL();
    void decodeURL_data();
    void decodeURL();

    void toStdString_data();
    void toStdString();

    void launchDefaultApplication_data();
    void launchDefaultApplication();
    void launchDefaultApplicationWithoutOpener();
    void launchDefaultBrowser();

    void canonicalLanguageKey_data();
    void canonicalLanguageKey();
    void bareLanguageCode_data();
    void bareLanguageCode();
    void systemLanguage_data();
    void systemLanguage();
    void osName();

    void userNames();
    void nameFromGecos_data();
    void nameFromGecos();
};

void tst_Utils::splitVersionString_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<QList<int>>("expected");
    QTest::newRow("one number") << "2" << QList<int> { 2, 0, 0 };
    QTest::newRow("empty middle") << "1..3" << QList<int> { 1, 0, 3 };
    // Short versions are padded to three numbers, but longer ones are not cut.
    QTest::newRow("four numbers") << "1.2.3.4" << QList<int> { 1, 2, 3, 4 };
    QTest::newRow("empty") << "" << QList<int> { 0, 0, 0 };
    QTest::newRow("two digits") << "2.10.3" << QList<int> { 2, 10, 3 };
    // A part that is not wholly a number reads as 0; the leading digit of "3b" is not salvaged.
    QTest::newRow("suffix") << "1.2.3b" << QList<int> { 1, 2, 0 };
    QTest::newRow("letters") << "beta" << QList<int> { 0, 0, 0 };
    QTest::newRow("trailing dot") << "1.2." << QList<int> { 1, 2, 0 };
    QTest::newRow("negative") << "1.-2" << QList<int> { 1, -2, 0 };
}

void tst_Utils::splitVersionString()
{
    QFETCH(QString, version);
    QFETCH(QList<int>, expected);
    QCOMPARE(Utils::splitVersionString(version), expected);
}

void tst_Utils::compareVersionStrings_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<int>("expected");
    QTest::newRow("numbers, not text") << "1.9"
                                       << "1.10" << -1;
    QTest::newRow("missing counts as zero") << "1.2"
                                            << "1.2.0" << 0;
    QTest::newRow("major wins") << "2.0"
                                << "1.99.99" << 1;
    // Splitting keeps a fourth number, yet the comparison stops after three, so 1 against 2 makes
    // no difference here.
    QTest::newRow("fourth ignored") << "1.2.3.1"
                                    << "1.2.3.2" << 0;
    QTest::newRow("fourth ignored, longer") << "1.2.3.9"
                                            << "1.2.3" << 0;
    QTest::newRow("third decides") << "1.2.3"
                                   << "1.2.4" << -1;
    QTest::newRow("both unparsable") << "beta"
                                     << "alpha" << 0;
    // "3b" splits to 0, and 0 against 1 makes the first version the older one.
    QTest::newRow("suffix counts as zero") << "1.2.3b"
                                           << "1.2.1" << -1;
    QTest::newRow("equal") << "3.0.1"
                           << "3.0.1" << 0;
}

void tst_Utils::compareVersionStrings()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(int, expected);
    QCOMPARE(Utils::compareVersionStrings(first, second), expected);
    // Swapping the arguments has to flip the sign, which covers the order not written in the
    // table; equal versions stay at 0.
    QCOMPARE(Utils::compareVersionStrings(second, first), -expected);
}

void tst_Utils::encodeURL_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("encoded");
    QTest::newRow("blank") << "a b"
                           << "a%20b";
    QTest::newRow("slash") << "a/b"
                           << "a%2Fb";
    QTest::newRow("umlaut") << QString::fromUtf8("\xc3\xbc") << "%C3%BC";
    QTest::newRow("unreserved kept") << "AZaz09-._~"
                                     << "AZaz09-._~";
    QTest::newRow("form characters") << "a&b=c+d%e"
                                     << "a%26b%3Dc%2Bd%25e";
    // This character takes two UTF-16 units in a QString but four bytes in UTF-8. Encoding the
    // units one by one would not give these four escapes.
    QTest::newRow("outside the BMP") << QString::fromUtf8("\xf0\x9f\x93\xb7") << "%F0%9F%93%B7";
    QTest::newRow("empty") << ""
                           << "";
}

void tst_Utils::encodeURL()
{
    QFETCH(QString, text);
    QFETCH(QString, encoded);
    QCOMPARE(Utils::encodeURL(text), encoded);
    // The encoded form is plain ASCII, so toLatin1() loses nothing, and decoding has to give back
    // the text the row started with.
    QCOMPARE(Utils::decodeURL(encoded.toLatin1()), text);
}

void tst_Utils::decodeURL_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("decoded");
    QTest::newRow("lower-case escapes") << QByteArray("%c3%bc") << QString::fromUtf8("\xc3\xbc");
    // Decoding handles percent escapes but not the form convention in which a plus stands for a
    // blank.
    QTest::newRow("plus stays") << QByteArray("a+b") << "a+b";
    QTest::newRow("plain") << QByteArray("hello") << "hello";
}

void tst_Utils::decodeURL()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, decoded);
    QCOMPARE(Utils::decodeURL(text), decoded);
}

void tst_Utils::toStdString_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<std::string>("expected");
    QTest::newRow("plain") << "abc" << std::string("abc");
    // The explicit length carries the zero into the QString; without it the literal would end
    // after "ab". The conversion then stops at that zero and drops "cd".
    QTest::newRow("embedded zero") << QString::fromUtf8("ab\0cd", 5) << std::string("ab");
    QTest::newRow("leading zero") << QString::fromUtf8("\0cd", 3) << std::string();
    QTest::newRow("utf-8") << QString::fromUtf8("\xc3\xbc") << std::string("\xc3\xbc");
    QTest::newRow("empty") << QString() << std::string();
}

void tst_Utils::toStdString()
{
    QFETCH(QString, text);
    QFETCH(std::string, expected);
    QCOMPARE(Utils::toStdString(text), expected);
}

namespace {

// Places a stand-in "xdg-open" first on PATH that writes its arguments, each ended by a zero
// byte, to a log file; restores PATH when it goes.
class StandInOpener
{
public:
    StandInOpener()
        : m_path(qgetenv("PATH"))
    {
        const QString script = m_dir.filePath(QStringLiteral("xdg-open"));
        QFile file(script);
        if (file.open(QIODevice::WriteOnly)) {
            // The shell's printf repeats its format for each argument, so "a b" and "c" are logged
            // as two entries with a zero byte after each. The text goes to a .part file that is
            // then renamed within the same folder, so the log has its final name only once it is
            // complete; a test waiting for the file could otherwise read half of it.
            file.write("#!/bin/sh\nprintf '%s\\0' \"$@\" > '" + QFile::encodeName(log())
                + ".part' && mv '" + QFile::encodeName(log()) + ".part' '"
                + QFile::encodeName(log()) + "'\n");
            file.close();
            file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
        }
        // The old PATH stays behind the new folder because the script still needs to find mv.
        qputenv("PATH", QFile::encodeName(m_dir.path()) + ':' + m_path);
    }
    // The body runs before the members are destroyed, so PATH no longer names the folder when
    // QTemporaryDir removes it.
    ~StandInOpener() { qputenv("PATH", m_path); }

    QString log() const { return m_dir.filePath(QStringLiteral("arguments.log")); }
    QString folder() const { return m_dir.path(); }

    // Reads the logged arguments back. Failure yields a list with one marker text, so a comparison
    // in the test shows what went wrong.
    QStringList arguments() const
    {
        QFile file(log());
        if (!file.open(QIODevice::ReadOnly))
            return { QStringLiteral("<no log>") };
        QByteArray data = file.readAll();
        QStringList result;
        // The script ends its last argument with a zero byte too, so data without one at the end,
        // empty data included, is incomplete.
        if (!data.endsWith('\0'))
            return { QStringLiteral("<truncated>") };
        // Drops the final terminator, since split() would turn it into an extra empty entry: two
        // logged arguments would come back as three.
        data.chop(1);
        for (const QByteArray& argument : data.split('\0'))
            result.append(QFile::decodeName(argument));
        return result;
    }

private:
    QTemporaryDir m_dir;
    QByteArray m_path;
};

} // namespace

void tst_Utils::launchDefaultApplication_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected"); // empty: the path as given
    QTest::newRow("blanks") << "My Photos/holiday 2026 .jpg"
                            << "";
    QTest::newRow("double quotes") << "He said \"cheese\".jpg"
                                   << "";
    QTest::newRow("single quote") << "Don't.jpg"
                                  << "";
    QTest::newRow("shell characters") << "$(touch injected); `touch injected` & | > x.jpg"
                                      << "";
    QTest::newRow("newline") << "line\nbreak.jpg"
                             << "";
    QTest::newRow("non-latin") << QString::fromUtf8("\xe5\x86\x99\xe7\x9c\x9f \xc3\xbc.jpg") << "";
    QTest::newRow("url") << "https://example.org/a b?x=1&y=\"2\""
                         << "";
    // The opener could read a name starting with a dash as an option, so the launcher has to put
    // "./" in front.
    QTest::newRow("leading dash") << "-rf.jpg"
                                  << "./-rf.jpg";
}

void tst_Utils::launchDefaultApplication()
{
    QFETCH(QString, name);
    QFETCH(QString, expected);
    StandInOpener opener;
    // Dash names and web addresses must reach the launcher exactly as written. Joined to the
    // folder they would become absolute paths that no longer start with a dash or a scheme.
    const bool relative
        = name.startsWith(QLatin1Char('-')) || name.startsWith(QLatin1String("https:"));
    const QString path = relative ? name : QDir(opener.folder()).filePath(name);
    if (expected.isEmpty())
        expected = path;

    Utils::launchDefaultApplication(path);
    // The opener is a separate process and may still be running when the call returns, so its log
    // is polled for up to ten seconds.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(opener.log()), 10000);
    QCOMPARE(opener.arguments(), QStringList { expected });
    // The command hidden in one of the names uses a relative path, so both the opener's folder and
    // the current directory are checked.
    QVERIFY(!QFileInfo::exists(QDir(opener.folder()).filePath(QStringLiteral("injected"))));
    QVERIFY(!QFileInfo::exists(QDir::current().filePath(QStringLiteral("injected"))));
}

void tst_Utils::launchDefaultApplicationWithoutOpener()
{
    QTemporaryDir empty;
    const QByteArray path = qgetenv("PATH");
    // With an empty folder as the whole of PATH, no xdg-open can be found along it, whatever the
    // machine has installed.
    qputenv("PATH", QFile::encodeName(empty.path()));
    // Has to come before the call; it also makes the test fail if no such warning is printed.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("no xdg-open")));
    Utils::launchDefaultApplication(QStringLiteral("photo.jpg"));
    qputenv("PATH", path);
}

void tst_Utils::launchDefaultBrowser()
{
    // An application's URL handler sees what the browser would get; the headless test platform
    // opens nothing itself.
    {
        wyl::test::UrlCatcher catcher({ QStringLiteral("https") });
        QVERIFY(
            Utils::launchDefaultBrowser(QStringLiteral("https://example.org/a%20b?q=1&r=%C3%BC")));
        QCOMPARE(catcher.urls,
            QList<QUrl> { QUrl(QStringLiteral("https://example.org/a b?q=1&r=\u00fc")) });
    }

    QVERIFY(!Utils::launchDefaultBrowser(QString()));
    QVERIFY(!Utils::launchDefaultBrowser(QStringLiteral("http://exa mple.org:port/")));
}

void tst_Utils::canonicalLanguageKey_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("expected");
    QTest::newRow("German") << QLocale(QLocale::German, QLocale::Switzerland) << "German";
    QTest::newRow("Japanese") << QLocale(QLocale::Japanese) << "Japanese";
    QTest::newRow("Portuguese") << QLocale(QStringLiteral("pt_BR")) << "Portuguese";
}

void tst_Utils::canonicalLanguageKey()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, expected);
    const QLocale previous;
    QLocale::setDefault(locale);
    const QString key = Utils::canonicalLanguageKey();
    // The default is restored before the comparison because a failing QCOMPARE returns from the
    // function at once, which would leave the locale changed for later tests.
    QLocale::setDefault(previous);
    QCOMPARE(key, expected);
}

void tst_Utils::bareLanguageCode_data()
{
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("expected");
    QTest::newRow("region") << "de-DE"
                            << "de";
    QTest::newRow("underscore") << "pt_BR"
                                << "pt";
    QTest::newRow("script") << "zh-Hans-CN"
                            << "zh";
    QTest::newRow("modifier") << "sr@latin"
                              << "sr";
    QTest::newRow("encoding") << "fr.UTF-8"
                              << "fr";
    QTest::newRow("upper case") << "EN-us"
                                << "en";
    // The C and POSIX locales name no language, so English is the fallback, with or without an
    // encoding after the name.
    QTest::newRow("C") << "C"
                       << "en";
    QTest::newRow("C.UTF-8") << "C.UTF-8"
                             << "en";
    QTest::newRow("POSIX") << "POSIX"
                           << "en";
    QTest::newRow("empty") << ""
                           << "en";
}

void tst_Utils::bareLanguageCode()
{
    QFETCH(QString, tag);
    QFETCH(QString, expected);
    QCOMPARE(wyl::platform::bareLanguageCode(tag), expected);
}

void tst_Utils::systemLanguage_data()
{
    // The system locale is fixed when a program starts, so each setting gets a program of its
    // own.
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<QString>("expected");
    QTest::newRow("LANG") << QStringList { QStringLiteral("LANG=de_DE.UTF-8") } << "de";
    QTest::newRow("LC_ALL wins") << QStringList { QStringLiteral("LANG=de_DE.UTF-8"),
        QStringLiteral("LC_ALL=fr_CA.UTF-8") }
                                 << "fr";
    QTest::newRow("C") << QStringList { QStringLiteral("LANG=C") } << "en";
    QTest::newRow("C.UTF-8") << QStringList { QStringLiteral("LC_ALL=C.UTF-8") } << "en";
    QTest::newRow("POSIX") << QStringList { QStringLiteral("LC_ALL=POSIX") } << "en";
    QTest::newRow("nothing set") << QStringList {} << "en";
}

void tst_Utils::systemLanguage()
{
    QFETCH(QStringList, environment);
    QFETCH(QString, expected);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Removes what the machine running the test has set, so that the row alone decides; otherwise
    // "nothing set" would show the tester's own language.
    for (const char* name : { "LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG" })
        env.remove(QLatin1String(name));
    // Splits at the first equals sign: "LANG=de_DE.UTF-8" gives the name "LANG" and the value
    // "de_DE.UTF-8".
    for (const QString& entry : environment)
        env.insert(entry.section(QLatin1Char('='), 0, 0), entry.section(QLatin1Char('='), 1));
    QProcess probe;
    probe.setProcessEnvironment(env);
    probe.start(QStringLiteral(WYL_LOCATION_PROBE), QStringList());
    QVERIFY(probe.waitForFinished(30000));
    QCOMPARE(probe.exitCode(), 0);
    const QStringList lines
        = QString::fromUtf8(probe.readAllStandardOutput()).split(QLatin1Char('\n'));
    QCOMPARE(lines.filter(QRegularExpression(QStringLiteral("^language="))),
        QStringList { QStringLiteral("language=") + expected });
}

void tst_Utils::osName()
{
    QCOMPARE(Utils::os(), QStringLiteral("linux"));
    QVERIFY(!Utils::osVersionString().isEmpty());
}

void tst_Utils::userNames()
{
    // The name service as the system's own tool reports it, for the effective user.
    QProcess getent;
    getent.start(
        QStringLiteral("getent"), { QStringLiteral("passwd"), QString::number(geteuid()) });
    // A missing tool or a user without an entry is a property of the machine, so the test is
    // skipped and not failed.
    if (!getent.waitForFinished(10000) || getent.exitCode() != 0)
        QSKIP("getent cannot name the current user");
    const QStringList fields
        = QString::fromLocal8Bit(getent.readAllStandardOutput()).trimmed().split(QLatin1Char(':'));
    // A passwd record starts with name, password, user id, group id and gecos, so at(4) below
    // needs at least five fields.
    QVERIFY(fields.size() >= 5);
    QCOMPARE(wyl::AccountInformation::username(), fields.at(0));
    QCOMPARE(wyl::AccountInformation::fullUsername(), fields.at(4).section(QLatin1Char(','), 0, 0));
}

void tst_Utils::nameFromGecos_data()
{
    QTest::addColumn<QString>("gecos");
    QTest::addColumn<QString>("expected");
    // The name runs up to the first comma; the room and phone number after it are dropped.
    QTest::newRow("full record") << QString::fromUtf8("J\xc3\xbcrgen M\xc3\xbcller,Room 4,555-12,,")
                                 << QString::fromUtf8("J\xc3\xbcrgen M\xc3\xbcller");
    QTest::newRow("name only") << "Ann Lee"
                               << "Ann Lee";
    QTest::newRow("empty name") << ",Room 4"
                                << "";
    QTest::newRow("empty") << ""
                           << "";
}

void tst_Utils::nameFromGecos()
{
    QFETCH(QString, gecos);
    QFETCH(QString, expected);
    QCOMPARE(wyl::platform::nameFromGecos(gecos), expected);
}

WYL_TEST_MAIN(tst_Utils)

#include "tst_utils.moc"
