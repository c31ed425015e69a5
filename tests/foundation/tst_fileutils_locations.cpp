// SPDX-License-Identifier: LGPL-2.1-or-later
#include "wyltest.h"

#include <wyl/fileutils.h>
#include <wyl/settings.h>

#include "platform/propertylist.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

using wyl::FileUtils;

namespace {

// The declaration and document type without the root element, kept apart from plist() so that a
// row can put some other root content behind it, as "array at the top" does.
const char* const plistHead = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                              "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                              "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n";

// Wraps the body in a complete document with one top-level dictionary. The body supplies the key
// and value elements as raw XML, so a row can pass in broken content on purpose and only the body
// is at fault.
QByteArray plist(const QByteArray& body)
{
    // One side of each + has to be a QByteArray. plistHead followed directly by the string literal
    // would add two pointers and not compile.
    return plistHead + QByteArray("<plist version=\"1.0\">\n<dict>\n") + body
        + "\n</dict>\n</plist>\n";
}

// Creates the parent folders first, then replaces any earlier content. The result of mkpath() is
// not looked at, because a missing folder makes open() fail and so gives false anyway. A short
// write also gives false, so callers wrap the call in QVERIFY.
bool writeFile(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// Gives the path below the test home without creating anything. QDir::filePath() returns an
// absolute argument unchanged, so only relative paths end up inside the home folder.
QString home(const QString& relative)
{
    return QDir(wyl::test::homePath()).filePath(relative);
}

} // namespace

// Checks where FileUtils places an application's folders and how it reads the property list that
// names a bundle. Most tests run in this process against the test home. Those that depend on where
// the program sits start a copied probe in bundleLayouts(). The tests share process-wide state,
// namely the application name, the organization domain, XDG_DATA_DIRS and folders that are
// remembered after the first call, so their order and the reset in cleanup() matter.
class tst_FileUtilsLocations : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    // Qt Test runs this after each data row as well as after each plain test, so a row can change
    // the names or the user-dirs file without affecting the next one.
    void cleanup();

    void propertyList_data();
    void propertyList();

    void storageLocation_data();
    void storageLocation();
    void bundleNameWithoutIdentifier_data();
    void bundleNameWithoutIdentifier();
    void userDirectories_data();
    void userDirectories();

    void supportFolders();
    // Has to leave the names as cleanup() sets them. The support, cache and global folders are
    // remembered for the rest of the process, so a test that asks for them first under another
    // name would break supportFolders().
    void foldersAreComputedOnce();
    void missingResourceFolderAndInfo();

    void makePath_data();
    void makePath();
    void deleteTrolltechCache_data();
    void deleteTrolltechCache();

    void bundleLayouts_data();
    void bundleLayouts();

private:
    // The reversed domain and the application name, as they stand before a test changes them.
    // supportFolders() expects it as the last part of the support, cache and global folders.
    QString m_bundleName;
};

// Runs before the first test, and so before FileUtils computes the global support folder, which
// keeps its first value. Setting XDG_DATA_DIRS any later could leave that folder outside the test
// home.
void tst_FileUtilsLocations::initTestCase()
{
    // The shared data folders of a fake system, so that nothing outside the temporary home is
    // ever created.
    qputenv("XDG_DATA_DIRS",
        QFile::encodeName(home(QStringLiteral("usr-local/share")) + QLatin1Char(':')
            + home(QStringLiteral("usr/share"))));
    m_bundleName = QStringLiteral("org.example.") + QCoreApplication::applicationName();
}

void tst_FileUtilsLocations::cleanup()
{
    // The result is ignored, since most tests write no such file. A file left behind would move
    // the Documents and Desktop folders that later tests expect at their default places.
    QFile::remove(home(QStringLiteral(".config/user-dirs.dirs")));
    // These values have to agree with m_bundleName and with the name spelled out in
    // storageLocation_data(): example.org reversed plus the application name gives
    // org.example.tst_fileutils_locations.
    QCoreApplication::setOrganizationDomain(QStringLiteral("example.org"));
    QCoreApplication::setApplicationName(QStringLiteral("tst_fileutils_locations"));
}

void tst_FileUtilsLocations::propertyList_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("expected");

    // One valid document holds every kind of value, and each row asks it for a single key. The
    // blanks around 42 check that an integer is trimmed before it is converted.
    const QByteArray full
        = plist("<key>CFBundleIdentifier</key><string>org.example.A &amp; B</string>\n"
                "<key>Count</key><integer> 42 </integer>\n"
                "<key>Ratio</key><real>0.5</real>\n"
                "<key>Flag</key><true/>\n"
                "<key>Off</key><false/>\n"
                "<key>Types</key><array><string>a</string><integer>1</integer></array>\n"
                "<key>Nested</key><dict><key>Inner</key><string>x</string></dict>\n"
                "<key>Empty</key><string/>\n"
                "<key>Name</key><string>Fotowerkstatt \xc3\xbc</string>");
    QTest::newRow("string with entity")
        << full << true << "CFBundleIdentifier" << QVariant(QStringLiteral("org.example.A & B"));
    QTest::newRow("integer") << full << true << "Count" << QVariant(qlonglong(42));
    QTest::newRow("real") << full << true << "Ratio" << QVariant(0.5);
    QTest::newRow("true") << full << true << "Flag" << QVariant(true);
    QTest::newRow("false") << full << true << "Off" << QVariant(false);
    // The elements keep their own types inside the list: the string stays a string and
    // <integer>1</integer> becomes a qlonglong.
    QTest::newRow("array") << full << true << "Types"
                           << QVariant(QVariantList { QStringLiteral("a"), qlonglong(1) });
    // Inner exists only in the dictionary under Nested. The document is valid, yet a lookup at the
    // top level must find nothing, so nested keys are not merged into the outer ones.
    QTest::newRow("nested key stays nested") << full << true << "Inner" << QVariant();
    // An empty string is still a value. The variant is valid, so propertyList() expects it back
    // even when a fallback is given, unlike the missing key below.
    QTest::newRow("empty string") << full << true << "Empty" << QVariant(QStringLiteral(""));
    QTest::newRow("utf-8") << full << true << "Name"
                           << QVariant(QString::fromUtf8("Fotowerkstatt \xc3\xbc"));
    QTest::newRow("missing key") << full << true << "CFBundleVersion" << QVariant();

    // Anything malformed gives no values at all, not the ones read before the fault.
    const QByteArray good = "<key>CFBundleIdentifier</key><string>org.example.A</string>";
    QTest::newRow("empty file") << QByteArray() << false << "CFBundleIdentifier" << QVariant();
    QTest::newRow("not xml") << QByteArray("CFBundleIdentifier = org.example.A\n") << false
                             << "CFBundleIdentifier" << QVariant();
    // The closing lines that plist() adds take 18 bytes, so cutting 20 also removes the last two
    // of </string> and the data ends in the middle of that tag, at "</strin".
    QTest::newRow("truncated") << plist(good).left(plist(good).size() - 20) << false
                               << "CFBundleIdentifier" << QVariant();
    QTest::newRow("wrong root") << QByteArray("<dict>" + good + "</dict>") << false
                                << "CFBundleIdentifier" << QVariant();
    QTest::newRow("array at the top")
        << QByteArray(plistHead + QByteArray("<plist><array><string>a</string></array></plist>"))
        << false << "CFBundleIdentifier" << QVariant();
    // In this row and the next, keys and values no longer pair up, although the XML itself is
    // well-formed. The complete pair in front must be dropped as well.
    QTest::newRow("key without value")
        << plist(good + "<key>Lonely</key>") << false << "CFBundleIdentifier" << QVariant();
    QTest::newRow("value without key")
        << plist(good + "<string>stray</string>") << false << "CFBundleIdentifier" << QVariant();
    QTest::newRow("bad integer") << plist(good + "<key>N</key><integer>12x</integer>") << false
                                 << "CFBundleIdentifier" << QVariant();
    QTest::newRow("unknown element") << plist(good + "<key>N</key><blob>1</blob>") << false
                                     << "CFBundleIdentifier" << QVariant();
    QTest::newRow("mismatched tags") << plist(good + "<key>N</key><string>a</integer>") << false
                                     << "CFBundleIdentifier" << QVariant();
    // The length is given because the bytes are not meant as text: eight for the signature and
    // three more.
    QTest::newRow("binary") << QByteArray("bplist00\xd1\x01\x02", 11) << false
                            << "CFBundleIdentifier" << QVariant();
    // Together with the last row this brackets the depth limit: a hundred nested arrays must still
    // be read, and two hundred thousand must be refused.
    QTest::newRow("nested a hundred levels")
        << plist(good + "<key>Deep</key>" + QByteArray("<array>").repeated(100)
               + QByteArray("</array>").repeated(100))
        << true << "CFBundleIdentifier" << QVariant(QStringLiteral("org.example.A"));
    // Well-formed, but nested far beyond any real list: refused instead of running out of stack.
    QTest::newRow("nested without end") << plist(good + "<key>Deep</key>"
        + QByteArray("<array>").repeated(200000) + QByteArray("</array>").repeated(200000))
                                        << false << "CFBundleIdentifier" << QVariant();
}

// Checks both forms of value() and that the error text and the values agree with isValid(): a
// valid list has no error text, and an invalid one has an error text and no values.
void tst_FileUtilsLocations::propertyList()
{
    QFETCH(QByteArray, data);
    QFETCH(bool, valid);
    QFETCH(QString, key);
    QFETCH(QVariant, expected);

    const auto list = wyl::platform::PropertyList::parse(data);
    QCOMPARE(list.isValid(), valid);
    QCOMPARE(list.errorString().isEmpty(), valid);
    if (!valid)
        QVERIFY(list.values().isEmpty());
    QCOMPARE(list.value(key), expected);
    // The fallback takes the place of a missing value only. Count still gives 42 and Off still
    // gives false, while Inner, or any key of an invalid list, gives "fallback".
    QCOMPARE(list.value(key, QStringLiteral("fallback")),
        expected.isValid() ? expected : QVariant(QStringLiteral("fallback")));
}

void tst_FileUtilsLocations::storageLocation_data()
{
    // The code is a plain int so that rows can also hold numbers that name no location. The test
    // casts it to FileUtils::Location.
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("expected");

    // Written out in full instead of using m_bundleName, so the expected text does not come from
    // the same application name that FileUtils reads.
    const QString bundle = QStringLiteral("org.example.tst_fileutils_locations");
    QTest::newRow("0 desktop") << 0 << home(QStringLiteral("Desktop"));
    QTest::newRow("1 documents") << 1 << home(QStringLiteral("Documents"));
    QTest::newRow("2 fonts") << 2 << home(QStringLiteral(".local/share/fonts"));
    // This is the second folder of XDG_DATA_DIRS as initTestCase() sets it. The global support
    // folder in supportFolders() is expected below the first one, usr-local/share.
    QTest::newRow("3 applications") << 3 << home(QStringLiteral("usr/share/applications"));
    QTest::newRow("4 music") << 4 << home(QStringLiteral("Music"));
    QTest::newRow("5 movies") << 5 << home(QStringLiteral("Videos"));
    QTest::newRow("6 pictures") << 6 << home(QStringLiteral("Pictures"));
    QTest::newRow("7 temporary") << 7 << QDir::tempPath();
    QTest::newRow("8 home") << 8 << wyl::test::homePath();
    QTest::newRow("9 data") << 9 << home(QStringLiteral(".local/share/") + bundle);
    QTest::newRow("10 cache") << 10 << home(QStringLiteral(".cache/") + bundle);
    // Code 100 lies outside the run from 0 to 10 and gives the same folder as code 9.
    QTest::newRow("100 application support")
        << 100 << home(QStringLiteral(".local/share/") + bundle);
    // The unknown codes sit right at the edges: 11 and 99 enclose the gap between the known ones,
    // and 101 and -1 lie just outside the range.
    QTest::newRow("11 first unknown") << 11 << QString();
    QTest::newRow("99 last unknown") << 99 << QString();
    QTest::newRow("101 above") << 101 << QString();
    QTest::newRow("-1 negative") << -1 << QString();
}

void tst_FileUtilsLocations::storageLocation()
{
    QFETCH(int, code);
    QFETCH(QString, expected);
    const QString location = FileUtils::storageLocation(FileUtils::Location(code));
    QCOMPARE(location, expected);
    // QString treats a null and an empty string as equal, so the comparison above cannot tell them
    // apart. An unknown code has to give a null string.
    QCOMPARE(location.isNull(), expected.isNull());
}

void tst_FileUtilsLocations::bundleNameWithoutIdentifier_data()
{
    QTest::addColumn<QString>("domain");
    QTest::addColumn<QString>("application");
    QTest::addColumn<QString>("expected");
    QTest::newRow("two parts") << "alpha.beta"
                               << "Viewer"
                               << "beta.alpha.Viewer";
    QTest::newRow("three parts") << "www.example.org"
                                 << "Viewer"
                                 << "org.example.www.Viewer";
    // An empty part keeps its place, so two dots in a row stay two dots. deleteTrolltechCache()
    // builds its file name differently and drops empty parts.
    QTest::newRow("empty part kept") << "alpha..beta"
                                     << "Viewer"
                                     << "beta..alpha.Viewer";
    // Without a domain there must be no leading dot, only the application name.
    QTest::newRow("no domain") << ""
                               << "Viewer"
                               << "Viewer";
    QTest::newRow("one part") << "localhost"
                              << "Viewer"
                              << "localhost.Viewer";
}

// The test program has no bundle identifier, as missingResourceFolderAndInfo() confirms, so the
// name comes from the domain and the application name. storageLocation() has to follow a change of
// these at once, while the support and cache folders keep their first value.
void tst_FileUtilsLocations::bundleNameWithoutIdentifier()
{
    QFETCH(QString, domain);
    QFETCH(QString, application);
    QFETCH(QString, expected);
    QCoreApplication::setOrganizationDomain(domain);
    QCoreApplication::setApplicationName(application);
    QCOMPARE(FileUtils::bundleName(), expected);
    QCOMPARE(FileUtils::storageLocation(QStandardPaths::AppLocalDataLocation),
        home(QStringLiteral(".local/share/")) + expected);
    QCOMPARE(FileUtils::storageLocation(QStandardPaths::CacheLocation),
        home(QStringLiteral(".cache/")) + expected);
}

void tst_FileUtilsLocations::userDirectories_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("expected"); // relative to the home folder unless it starts with "/"
    // Whether `xdg-user-dir` gives the same. It is a shell script that sources the file and
    // echoes the value unquoted, so it differs from xdg-user-dirs' own reader (which GLib and
    // the desktop follow) for two spaces in a row, blanks around "=" or a value without quotes.
    QTest::addColumn<bool>("asReference");

    // The C++ escapes hide the text of the file, which is XDG_DOCUMENTS_DIR="$HOME/with
    // \"quote\"". The backslashes belong to the file's quoting and must not show up in the folder
    // name.
    QTest::newRow("escaped quotes")
        << QByteArray("XDG_DOCUMENTS_DIR=\"$HOME/with \\\"quote\\\"\"\n") << 1 << "with \"quote\""
        << true;
    QTest::newRow("escaped backslash")
        << QByteArray("XDG_MUSIC_DIR=\"$HOME/back\\\\slash\"\n") << 4 << "back\\slash" << true;
    QTest::newRow("escaped dollar")
        << QByteArray("XDG_PICTURES_DIR=\"$HOME/cost \\$5\"\n") << 6 << "cost $5" << true;
    QTest::newRow("spaces") << QByteArray("XDG_VIDEOS_DIR=\"$HOME/My Home Videos\"\n") << 5
                            << "My Home Videos" << true;
    QTest::newRow("non-ASCII") << QByteArray(
        "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch \xC3\xA4\xC3\xB6\xC3\xBC \xE6\x97\xA5\"\n")
                               << 0 << QStringLiteral("Schreibtisch äöü 日") << true;
    QTest::newRow("absolute, escaped")
        << QByteArray("XDG_DOCUMENTS_DIR=\"/srv/shared \\\"docs\\\" \\$x\"\n") << 1
        << "/srv/shared \"docs\" $x" << true;
    // Both XDG_DOCUMENTS_DIR lines are well-formed, so Second replaces First. The comment line and
    // the other keys must not disturb the lookup.
    QTest::newRow("among the others, the last one wins")
        << QByteArray("# written by hand\nXDG_DESKTOP_DIR=\"$HOME/Desk\"\n"
                      "XDG_DOCUMENTS_DIR=\"$HOME/First\"\nXDG_DOCUMENTS_DIR=\"$HOME/Second\"\n"
                      "XDG_MUSIC_DIR=\"$HOME/Music\"\n")
        << 1 << "Second" << true;
    // An empty expected value stands for the home folder itself. The slash after $HOME must not
    // remain at the end of the result.
    QTest::newRow("the home folder itself")
        << QByteArray("XDG_PICTURES_DIR=\"$HOME/\"\n") << 6 << "" << true;
    QTest::newRow("leading blanks")
        << QByteArray(" \tXDG_MUSIC_DIR=\"$HOME/Tunes\"\n") << 4 << "Tunes" << true;
    QTest::newRow("a longer name is another key")
        << QByteArray("XDG_DOCUMENTS_DIR=\"$HOME/Docs\"\nXDG_DOCUMENTSX_DIR=\"$HOME/Other\"\n") << 1
        << "Docs" << true;

    QTest::newRow("blanks around =")
        << QByteArray("XDG_MUSIC_DIR = \"$HOME/Tunes\"\n") << 4 << "Tunes" << false;
    QTest::newRow("two spaces in a row")
        << QByteArray("XDG_MUSIC_DIR=\"$HOME/a  b\"\n") << 4 << "a  b" << false;
    QTest::newRow("no closing quote")
        << QByteArray("XDG_MUSIC_DIR=\"$HOME/open\n") << 4 << "open" << false;
    // The explicit length of 30 is needed because the constructor would otherwise stop at the NUL
    // byte, and the row would never hold the "off" that has to be ignored.
    QTest::newRow("a NUL byte ends the line")
        << QByteArray("XDG_MUSIC_DIR=\"$HOME/cut\0off\"\n", 30) << 4 << "cut" << false;
    // From here on no usable entry exists, so the default folder is expected. A value counts only
    // when it is quoted and starts with "/" or "$HOME/". "$HOMEDesk" is neither, although it
    // begins with the right letters.
    QTest::newRow("without quotes: Qt's folder")
        << QByteArray("XDG_MUSIC_DIR=$HOME/Tunes\n") << 4 << "Music" << false;
    QTest::newRow("relative: Qt's folder")
        << QByteArray("XDG_VIDEOS_DIR=\"Films\"\n") << 5 << "Videos" << false;
    QTest::newRow("$HOME without a slash: Qt's folder")
        << QByteArray("XDG_DESKTOP_DIR=\"$HOMEDesk\"\n") << 0 << "Desktop" << false;
    // Empty content means that userDirectories() writes no file at all, not an empty one.
    QTest::newRow("no file: Qt's folder") << QByteArray() << 1 << "Documents" << false;
}

// The user's folders as xdg-user-dirs reads ~/.config/user-dirs.dirs, where the desktop and its
// file managers look for them.
void tst_FileUtilsLocations::userDirectories()
{
    QFETCH(QByteArray, file);
    QFETCH(int, code);
    QFETCH(QString, expected);
    QFETCH(bool, asReference);
    if (!file.isEmpty())
        QVERIFY(writeFile(home(QStringLiteral(".config/user-dirs.dirs")), file));
    // Turns the expected column into a full path in three ways: "/srv/..." is used as it stands,
    // an empty text means the home folder, and "Second" becomes a folder below it.
    const QString folder = expected.startsWith(QLatin1Char('/')) ? expected
        : expected.isEmpty()                                     ? wyl::test::homePath()
                                                                 : home(expected);
    const auto location = QStandardPaths::StandardLocation(code);

    QCOMPARE(FileUtils::storageLocation(location), folder);
    // With nothing remembered, the file dialogs start in the same folder.
    QCOMPARE(wyl::Settings::instance()->lastFileDirectory(location), folder);

    // The rows marked false are still checked against the expected folder above. They only skip
    // the comparison with the external tool.
    if (!asReference)
        return;
    const QString program = QStandardPaths::findExecutable(QStringLiteral("xdg-user-dir"));
    if (program.isEmpty())
        WYL_SERVICE_MISSING("xdg-user-dir is not installed (Debian package xdg-user-dirs)");
    // Indexed by the location code, so the order must match it: 1 is DOCUMENTS and 5 is VIDEOS.
    // The empty entries hold the places of fonts and applications, codes 2 and 3. A row that asks
    // for the comparison needs a code from 0 to 6 with a name here.
    static const char* const names[]
        = { "DESKTOP", "DOCUMENTS", "", "", "MUSIC", "VIDEOS", "PICTURES" };
    QProcess reference;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Both variables are needed so that the tool reads the file written above and expands $HOME to
    // the same folder that FileUtils uses.
    environment.insert(QStringLiteral("HOME"), wyl::test::homePath());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home(QStringLiteral(".config")));
    reference.setProcessEnvironment(environment);
    reference.start(program, { QLatin1String(names[code]) });
    QVERIFY(reference.waitForFinished(10000));
    QCOMPARE(reference.exitCode(), 0);
    QByteArray answer = reference.readAllStandardOutput();
    // Removes only the one line end that the tool adds, so that the answer can be compared byte
    // for byte after decoding.
    if (answer.endsWith('\n'))
        answer.chop(1);
    // It keeps the slash after the home folder that "$HOME/" leaves.
    if (answer.size() > 1 && answer.endsWith('/'))
        answer.chop(1);
    QCOMPARE(QFile::decodeName(answer), folder);
}

void tst_FileUtilsLocations::supportFolders()
{
    // The argument decides whether the folder is made: false only names it, true creates it, and
    // both give the same path. The check that it does not exist yet requires that no earlier test
    // has created it.
    const QString global = FileUtils::globalApplicationSupportFolder(false);
    QCOMPARE(global, home(QStringLiteral("usr-local/share/")) + m_bundleName + QLatin1Char('/'));
    QVERIFY(!QFileInfo::exists(global));
    QCOMPARE(FileUtils::globalApplicationSupportFolder(true), global);
    QVERIFY(QFileInfo(global).isDir());

    const QString support = FileUtils::userApplicationSupportFolder(false);
    QCOMPARE(support, home(QStringLiteral(".local/share/")) + m_bundleName + QLatin1Char('/'));
    QVERIFY(!QFileInfo::exists(support));

    // The log folder lies inside the support folder, so making it creates the support folder too.
    // The check above that the support folder is missing therefore has to come first.
    QCOMPARE(FileUtils::userLogFileFolder(), support + QStringLiteral("logs"));
    QVERIFY(QFileInfo(support + QStringLiteral("logs")).isDir());
    QCOMPARE(FileUtils::userPreferencesFolderIOS(), support + QStringLiteral("conf"));
    QVERIFY(QFileInfo(support + QStringLiteral("conf")).isDir());

    // A folder removed while the program runs is made again on the next call.
    const QString cache = FileUtils::userApplicationCacheFolder();
    // Unlike the support folders, the cache path has no slash at the end.
    QCOMPARE(cache, home(QStringLiteral(".cache/")) + m_bundleName);
    QVERIFY(QFileInfo(cache).isDir());
    QVERIFY(QDir(cache).removeRecursively());
    QCOMPARE(FileUtils::userApplicationCacheFolder(), cache);
    QVERIFY(QFileInfo(cache).isDir());
    QVERIFY(QDir(support + QStringLiteral("logs")).removeRecursively());
    QCOMPARE(FileUtils::userLogFileFolder(), support + QStringLiteral("logs"));
    QVERIFY(QFileInfo(support + QStringLiteral("logs")).isDir());

    const QString preferences = FileUtils::userPreferencesFolderOSX();
    QCOMPARE(preferences, home(QStringLiteral(".config")));
    // Removes the whole configuration folder of the test home. The next call has to make it again
    // although the path was asked for before.
    QVERIFY(QDir(preferences).removeRecursively());
    FileUtils::userPreferencesFolderOSX();
    QVERIFY(QFileInfo(preferences).isDir());

    // Relies on there being no user-dirs.dirs, which cleanup() takes care of. Otherwise these two
    // would follow that file.
    QCOMPARE(FileUtils::documentsRoot(), home(QStringLiteral("Documents")));
    QCOMPARE(FileUtils::desktopPath(), home(QStringLiteral("Desktop")));
    QCOMPARE(FileUtils::executablePath(), QCoreApplication::applicationFilePath());
}

// Takes the three folders, renames the application and asks again. The same answers show that the
// paths are remembered, while storageLocation() picks up the new name because it works the path
// out on each call.
void tst_FileUtilsLocations::foldersAreComputedOnce()
{
    const QString support = FileUtils::userApplicationSupportFolder();
    const QString cache = FileUtils::userApplicationCacheFolder();
    const QString global = FileUtils::globalApplicationSupportFolder();
    QCoreApplication::setApplicationName(QStringLiteral("Renamed"));
    QCOMPARE(FileUtils::userApplicationSupportFolder(), support);
    QCOMPARE(FileUtils::userApplicationCacheFolder(), cache);
    QCOMPARE(FileUtils::globalApplicationSupportFolder(), global);
    QVERIFY(FileUtils::storageLocation(FileUtils::ApplicationSupportLocation)
                .endsWith(QStringLiteral("Renamed")));
}

void tst_FileUtilsLocations::missingResourceFolderAndInfo()
{
    const QString expected
        = QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../Resources"));
    // Guards the precondition: with a real Resources folder beside the program, the checks below
    // would no longer cover the case of a missing one.
    QVERIFY2(!QFileInfo::exists(expected), qPrintable(expected));
    QCOMPARE(FileUtils::applicationResourceFolder(), expected);
    QCOMPARE(FileUtils::resourceWithName(QStringLiteral("distributor.info")),
        expected + QStringLiteral("/distributor.info"));
    // Not a Qt resource: a file of the resource folder.
    QCOMPARE(FileUtils::resourceWithName(QStringLiteral(":logo.png")),
        expected + QStringLiteral("/:logo.png"));
    QCOMPARE(FileUtils::translationsFolder(), expected + QStringLiteral("/translations"));
    // The comparison is on the text, so ".." has to stay in the path. These two results are not
    // cleaned, unlike the resource folder itself.
    QCOMPARE(FileUtils::toolsFolder(), expected + QStringLiteral("/../Tools"));
    QCOMPARE(FileUtils::plugInsFolder(), expected + QStringLiteral("/../PlugIns"));
    // Without an Info.plist the given default comes back. When no default is given, the result is
    // an invalid variant.
    QCOMPARE(FileUtils::infoForKey(QStringLiteral("CFBundleIdentifier"), QStringLiteral("none")),
        QVariant(QStringLiteral("none")));
    QCOMPARE(FileUtils::infoForKey(QStringLiteral("CFBundleIdentifier")), QVariant());
}

// The setup column chooses what exists beforehand: "dir" a folder with a file in it, "file" a
// plain file, and an empty text nothing. The last two columns hold the returned value and whether
// the path is a folder afterwards.
void tst_FileUtilsLocations::makePath_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("expected");
    QTest::addColumn<bool>("isDirAfterwards");
    QTest::newRow("existing folder") << "dir"
                                     << "existing" << true << true;
    QTest::newRow("missing nested") << ""
                                    << "a/b/c" << true << true;
    // A plain file at the path also counts as success, so true does not prove that a folder is
    // there. Callers who need one have to check for it.
    QTest::newRow("existing file") << "file"
                                   << "plain.txt" << true << false;
    // A folder cannot be made below a plain file, so this has to fail and leave the file as it
    // was.
    QTest::newRow("below a file") << "file"
                                  << "plain.txt/child" << false << false;
    QTest::newRow("empty path") << ""
                                << "" << false << false;
}

void tst_FileUtilsLocations::makePath()
{
    QFETCH(QString, setup);
    QFETCH(QString, path);
    QFETCH(bool, expected);
    QFETCH(bool, isDirAfterwards);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString marker = dir.filePath(QStringLiteral("existing/keep.txt"));
    if (setup == QLatin1String("dir"))
        QVERIFY(writeFile(marker, "kept"));
    else if (setup == QLatin1String("file"))
        QVERIFY(writeFile(dir.filePath(QStringLiteral("plain.txt")), "text"));

    // An empty path is passed on as it is. Joined to the temporary folder it would name that
    // existing folder, and the row would no longer test empty input.
    const QString target = path.isEmpty() ? QString() : dir.filePath(path);
    QCOMPARE(FileUtils::makePath(target), expected);
    QCOMPARE(QFileInfo(target).isDir(), isDirAfterwards);
    // An existing folder must keep its content, and in the other setup the plain file must not be
    // replaced by a folder.
    if (setup == QLatin1String("dir"))
        QVERIFY(QFileInfo::exists(marker));
    if (setup == QLatin1String("file"))
        QVERIFY(QFileInfo(dir.filePath(QStringLiteral("plain.txt"))).isFile());
}

// The first column selects the file: false means com.trolltech.plist, true the one named after the
// domain and the application. "present" is written beforehand and "gone" must be missing
// afterwards. A file that was not there in the first place still counts as success.
void tst_FileUtilsLocations::deleteTrolltechCache_data()
{
    QTest::addColumn<bool>("applicationFile");
    QTest::addColumn<QString>("domain");
    QTest::addColumn<QString>("present");
    QTest::addColumn<QString>("gone");
    QTest::addColumn<bool>("expected");
    QTest::newRow("qt file missing") << false << "alpha.beta"
                                     << ""
                                     << "" << true;
    QTest::newRow("qt file") << false << "alpha.beta"
                             << "com.trolltech.plist"
                             << "com.trolltech.plist" << true;
    QTest::newRow("application file missing") << true << "alpha.beta"
                                              << ""
                                              << "" << true;
    QTest::newRow("application file") << true << "alpha.beta"
                                      << "beta.alpha.Viewer.plist"
                                      << "beta.alpha.Viewer.plist" << true;
    // Only the first two parts of the domain are used, so alpha.beta.gamma gives
    // beta.alpha.Viewer.plist. bundleName() would put all three parts into the name.
    QTest::newRow("first two parts only") << true << "alpha.beta.gamma"
                                          << "beta.alpha.Viewer.plist"
                                          << "beta.alpha.Viewer.plist" << true;
    // Empty parts are dropped before the first two are taken: ".alpha..beta" leaves alpha and
    // beta.
    QTest::newRow("empty parts dropped") << true << ".alpha..beta"
                                         << "beta.alpha.Viewer.plist"
                                         << "beta.alpha.Viewer.plist" << true;
    QTest::newRow("other file untouched") << true << "alpha.beta"
                                          << "com.trolltech.plist"
                                          << "" << true;
    // With a single part no file is removed. alpha.Viewer.plist stays, and the call still returns
    // true.
    QTest::newRow("one-part domain") << true << "alpha"
                                     << "alpha.Viewer.plist"
                                     << "" << true;
}

void tst_FileUtilsLocations::deleteTrolltechCache()
{
    QFETCH(bool, applicationFile);
    QFETCH(QString, domain);
    QFETCH(QString, present);
    QFETCH(QString, gone);
    QFETCH(bool, expected);

    QCoreApplication::setOrganizationDomain(domain);
    QCoreApplication::setApplicationName(QStringLiteral("Viewer"));
    const QDir preferences(FileUtils::userPreferencesFolderOSX());
    if (!present.isEmpty())
        QVERIFY(writeFile(preferences.filePath(present), "<plist/>"));

    QCOMPARE(FileUtils::deleteTrolltechCache(applicationFile), expected);
    if (!gone.isEmpty())
        QVERIFY(!QFileInfo::exists(preferences.filePath(gone)));
    // Here the file was meant to survive. After checking that, the test removes it itself, because
    // cleanup() does not and the rows share one preferences folder.
    if (!present.isEmpty() && present != gone) {
        QVERIFY(QFileInfo::exists(preferences.filePath(present)));
        QVERIFY(QFile::remove(preferences.filePath(present)));
    }
}

// Each row describes a small folder tree around a copy of the probe program and what the probe
// should print there. The version is expected together with its type, so <integer>7</integer>
// appears as qlonglong:7.
void tst_FileUtilsLocations::bundleLayouts_data()
{
    QTest::addColumn<QString>("executable"); // where the program sits in the layout
    QTest::addColumn<QStringList>("folders"); // folders to make
    QTest::addColumn<QByteArray>("info"); // Contents/Info.plist, "<dir>" for a folder in its place
    QTest::addColumn<QString>("bundleName");
    QTest::addColumn<QString>("identifier");
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("resourceFolder");
    QTest::addColumn<bool>("warns");

    const QByteArray good = plist("<key>CFBundleIdentifier</key><string>com.example.Probe</string>"
                                  "<key>CFBundleVersion</key><integer>7</integer>");
    const QString macos = QStringLiteral("Probe/Contents/MacOS/probe");
    const QStringList resources { QStringLiteral("Probe/Contents/Resources") };
    QTest::newRow("bundle with identifier") << macos << resources << good << "com.example.Probe"
                                            << "com.example.Probe"
                                            << "qlonglong:7"
                                            << "Probe/Contents/Resources" << false;
    QTest::newRow("bundle without identifier")
        << macos << resources << plist("<key>CFBundleName</key><string>Probe</string>")
        << "beta.alpha.Viewer"
        << "(none)"
        << "none"
        << "Probe/Contents/Resources" << false;
    QTest::newRow("no Info.plist") << macos << resources << QByteArray() << "beta.alpha.Viewer"
                                   << "(none)"
                                   << "none"
                                   << "Probe/Contents/Resources" << false;
    // Half of the document loses its closing tags, so nothing from it may be used: the name falls
    // back to domain and application, and a warning is expected. The row without the file gives
    // the same values but no warning.
    QTest::newRow("malformed Info.plist")
        << macos << resources << good.left(good.size() / 2) << "beta.alpha.Viewer"
        << "(none)"
        << "none"
        << "Probe/Contents/Resources" << true;
    // A folder in place of the file exists but cannot be read as a file, which is how this row
    // gets a read error without changing permissions.
    QTest::newRow("unreadable Info.plist")
        << macos << resources << QByteArray("<dir>") << "beta.alpha.Viewer"
        << "(none)"
        << "none"
        << "Probe/Contents/Resources" << true;
    // The resource path is reported even if the folder does not exist. The identifier does not
    // depend on it.
    QTest::newRow("missing resource folder")
        << macos << QStringList() << good << "com.example.Probe"
        << "com.example.Probe"
        << "qlonglong:7"
        << "Probe/Contents/Resources" << false;
    // Outside a bundle, an existing share folder named after the application is used. The next row
    // leaves it out, and the result is again the Resources folder beside the program's own folder:
    // usr/bin/../Resources, cleaned to usr/Resources.
    QTest::newRow("installed program")
        << "usr/bin/probe" << QStringList { QStringLiteral("usr/share/Viewer") } << QByteArray()
        << "beta.alpha.Viewer"
        << "(none)"
        << "none"
        << "usr/share/Viewer" << false;
    QTest::newRow("installed program without data")
        << "usr/bin/probe" << QStringList() << QByteArray() << "beta.alpha.Viewer"
        << "(none)"
        << "none"
        << "usr/Resources" << false;
}

// Uses a separate program because the results depend on where the executable lies, which is fixed
// for a running process. Each row gets its own temporary tree and a fresh start of the probe, so
// no remembered folder carries over.
void tst_FileUtilsLocations::bundleLayouts()
{
    QFETCH(QString, executable);
    QFETCH(QStringList, folders);
    QFETCH(QByteArray, info);
    QFETCH(QString, bundleName);
    QFETCH(QString, identifier);
    QFETCH(QString, version);
    QFETCH(QString, resourceFolder);
    QFETCH(bool, warns);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QDir root(dir.path());
    const QString program = root.filePath(executable);
    // Only the folder of the executable is made here. A missing Resources folder must stay
    // missing, since some rows test exactly that.
    QVERIFY(root.mkpath(QFileInfo(executable).path()));
    QVERIFY(QFile::copy(QStringLiteral(WYL_LOCATION_PROBE), program));
    for (const QString& folder : folders)
        QVERIFY(root.mkpath(folder));
    // Goes up one level from the program's folder, so Probe/Contents/MacOS leads to
    // Probe/Contents/Info.plist. The program's folder has to exist already for ".." to resolve.
    const QString infoPath = QFileInfo(program).absolutePath() + QStringLiteral("/../Info.plist");
    if (info == "<dir>")
        QVERIFY(root.mkpath(infoPath));
    else if (!info.isEmpty())
        QVERIFY(writeFile(infoPath, info));

    QProcess probe;
    probe.start(program, QStringList());
    QVERIFY(probe.waitForFinished(30000));
    QCOMPARE(probe.exitCode(), 0);
    const QString errors = QString::fromLocal8Bit(probe.readAllStandardError());
    QHash<QString, QString> report;
    const QStringList lines
        = QString::fromUtf8(probe.readAllStandardOutput()).split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        // Splits at the first "=" only, so a value may contain more of them. Other lines are
        // skipped, and a key that the probe did not print gives an empty value, which fails the
        // comparisons below.
        if (line.contains(QLatin1Char('=')))
            report.insert(line.section(QLatin1Char('='), 0, 0), line.section(QLatin1Char('='), 1));
    }

    const QString resources = QDir::cleanPath(root.filePath(resourceFolder));
    QCOMPARE(report.value(QStringLiteral("bundleName")), bundleName);
    QCOMPARE(report.value(QStringLiteral("identifier")), identifier);
    QCOMPARE(report.value(QStringLiteral("version")), version);
    // The probe inherits this process's environment, so its data folder is expected below the same
    // test home.
    QCOMPARE(report.value(QStringLiteral("dataLocation")),
        home(QStringLiteral(".local/share/")) + bundleName);
    QCOMPARE(report.value(QStringLiteral("resourceFolder")), resources);
    QCOMPARE(
        report.value(QStringLiteral("resource")), resources + QStringLiteral("/distributor.info"));
    QCOMPARE(
        report.value(QStringLiteral("translations")), resources + QStringLiteral("/translations"));
    // Compares both ways: a broken Info.plist must be mentioned in the error output, and in the
    // other rows the name must not appear there. The whole output is shown if this fails.
    QVERIFY2(errors.contains(QStringLiteral("Info.plist")) == warns, qPrintable(errors));
}

// The class is declared in this source file, so the generated .moc file has to be included after
// it. Without that, the code behind Q_OBJECT would be missing at link time.
WYL_TEST_MAIN(tst_FileUtilsLocations)

#include "tst_fileutils_locations.moc"
