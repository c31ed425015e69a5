// SPDX-License-Identifier: LGPL-2.1-or-later
#include "wyltest.h"

#include <wyl/fileutils.h>

#include "platform/filemanager.h"
#include "platform/trash.h"

#include <QDBusConnection>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include <algorithm>

#include <dirent.h>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

using wyl::FileUtils;

namespace {

// Creates missing parent folders and replaces a file that is already there. A failed QVERIFY2
// returns only from this helper: the failure is recorded, but the calling test runs on. The
// default content "x" is what many tests later compare with to see that a file was left alone.
void writeFile(const QString& path, const QByteArray& content = "x")
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    file.write(content);
}

// A missing or unreadable file gives the same empty result as an empty one, so comparisons are
// made against content that is not empty.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Lays out entries below @p root: "name/" is a folder, "@name" a link to a missing target,
// anything else a file.
void makeEntries(const QString& root, const QStringList& entries)
{
    for (const QString& entry : entries) {
        if (entry.endsWith(QLatin1Char('/'))) {
            QVERIFY(QDir(root).mkpath(entry));
        } else if (entry.startsWith(QLatin1Char('@'))) {
            // The link is made without creating its folder first, so the root must exist by then.
            // That is why a list for a new folder puts its "@" entry after the files, as
            // removeDirNested() does with "@broken".
            QVERIFY(QFile::link(QStringLiteral("nowhere"), root + QLatin1Char('/') + entry.mid(1)));
        } else {
            // Joined by hand: QDir::filePath() takes a name starting with ":" for a resource.
            writeFile(root + QLatin1Char('/') + entry);
        }
    }
}

// Worked out at each call instead of being kept, because some tests point XDG_DATA_HOME somewhere
// else while they run.
QString homeTrash()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QStringLiteral("/Trash");
}

// The names in @p folder as the system has them, byte for byte, without "." and "..".
QList<QByteArray> rawEntries(const QByteArray& folder)
{
    // A folder that cannot be opened gives an empty list, the same as an empty folder.
    QList<QByteArray> names;
    DIR* stream = ::opendir(folder.constData());
    if (!stream)
        return names;
    while (const dirent* entry = ::readdir(stream)) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            names.append(name);
    }
    ::closedir(stream);
    // readdir() promises no order. Sorting by bytes lets two listings be compared directly, such
    // as a folder and its copy.
    std::sort(names.begin(), names.end());
    return names;
}

// Every entry below @p folder by its path relative to it, folders with a trailing "/".
QList<QByteArray> rawTree(const QByteArray& folder, const QByteArray& prefix = QByteArray())
{
    // A folder comes before what it holds, so a file "a" in a folder "sub" gives "sub/" and then
    // "sub/a". With the entries of each folder sorted, equal trees give equal lists.
    QList<QByteArray> tree;
    for (const QByteArray& name : rawEntries(folder)) {
        struct stat status
        {
        };
        const QByteArray path = folder + '/' + name;
        // lstat() looks at the entry itself, so a link to a folder is listed like a file and not
        // entered. A link pointing back up the tree therefore cannot cause endless recursion.
        if (::lstat(path.constData(), &status) == 0 && S_ISDIR(status.st_mode)) {
            tree.append(prefix + name + '/');
            // The path on disk and the prefix for the result grow side by side; only the prefix
            // ends up in the list, which makes trees below different roots comparable.
            tree.append(rawTree(path, prefix + name + '/'));
        } else {
            tree.append(prefix + name);
        }
    }
    return tree;
}

// Removes what QDir cannot: entries whose names are not valid UTF-8.
void removeRawTree(const QByteArray& path)
{
    struct stat status
    {
    };
    // As in rawTree(), a link to a folder is not followed, so only the link is unlinked and its
    // target survives. A folder is emptied before rmdir(), which refuses one that still has
    // entries.
    if (::lstat(path.constData(), &status) == 0 && S_ISDIR(status.st_mode)) {
        for (const QByteArray& name : rawEntries(path))
            removeRawTree(path + '/' + name);
        ::rmdir(path.constData());
    } else {
        ::unlink(path.constData());
    }
}

bool writeRawFile(const QByteArray& path, const QByteArray& content)
{
    // O_EXCL refuses a name that already exists, so two test files that happen to share a name
    // show up as a failure instead of one replacing the other.
    const int descriptor = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (descriptor < 0)
        return false;
    // A short write counts as a failure too, not just an error result of -1.
    const bool written = ::write(descriptor, content.constData(), content.size()) == content.size();
    // The descriptor is closed first, so it does not leak when the write has failed.
    return ::close(descriptor) == 0 && written;
}

QByteArray readRawFile(const QByteArray& path)
{
    // The file is opened by its raw bytes and only then handed to QFile, because a QString path
    // cannot express a name that is not valid UTF-8. AutoCloseHandle lets QFile close the
    // descriptor. The text returned on failure keeps a missing file apart from an empty one.
    QFile file;
    const int descriptor = ::open(path.constData(), O_RDONLY);
    if (descriptor < 0 || !file.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        return QByteArray("<missing>");
    return file.readAll();
}

// A small file system of its own below a test folder, for a volume with its own trash, a mount
// point inside a folder, or a full disk; or, with @p bindSource, that folder mounted again.
// Needs root; in continuous integration that is given.
class TestMount
{
public:
    explicit TestMount(const QString& folder, const QByteArray& options = "size=1m",
        const QString& bindSource = QString())
        : m_folder(QFile::encodeName(folder))
    {
        // The mount point has to exist before something can be mounted on it. What the folder
        // already holds stays hidden until the destructor unmounts.
        QDir().mkpath(folder);
        // Without a source a fresh tmpfs is mounted with the given options, such as its size. With
        // one, MS_BIND shows the existing folder at a second place, and the options are not used.
        if (bindSource.isEmpty())
            m_mounted
                = ::mount("tmpfs", m_folder.constData(), "tmpfs", 0, options.constData()) == 0;
        else
            m_mounted = ::mount(QFile::encodeName(bindSource).constData(), m_folder.constData(),
                            nullptr, MS_BIND, nullptr)
                == 0;
    }
    ~TestMount()
    {
        // MNT_DETACH takes the mount out of the tree even while something still has it open. As
        // the object is local to a test, this happens before the next init() deletes the folder
        // around it. A mount that failed is not undone, or an unrelated one could be hit.
        if (m_mounted)
            ::umount2(m_folder.constData(), MNT_DETACH);
    }
    // Tests ask this before relying on the mount: without it their files would land on the
    // ordinary file system and prove nothing.
    bool isMounted() const { return m_mounted; }

private:
    // Encoded once, so that mounting and unmounting name the same bytes.
    QByteArray m_folder;
    bool m_mounted = false;
};

// Fills the file system holding @p folder until it takes no more.
void fillUp(const QString& folder)
{
    QFile filler(folder + QStringLiteral("/filler"));
    // Unbuffered, so that each write reaches the file system and reports its own result. With a
    // buffer, write() could claim success for data that no longer fits.
    QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    const QByteArray block(4096, 'f');
    // Ends when a write returns 0 or -1. The filler file stays behind and keeps the space taken
    // after this function returns.
    while (filler.write(block) > 0) { }
}

// The trash entries of @p trash: the name of each "info" file with its content.
QMap<QString, QByteArray> trashEntries(const QString& trash)
{
    QMap<QString, QByteArray> entries;
    const QDir info(trash + QStringLiteral("/info"));
    // Hidden files are included because an item such as ".hidden file" has an entry whose name
    // starts with a dot as well. A trash that does not exist yet gives an empty map.
    for (const QString& name : info.entryList(QDir::Files | QDir::Hidden))
        entries.insert(name, readFile(info.filePath(name)));
    return entries;
}

// Restores the working folder and the data home that a test changes.
class WorkingState
{
public:
    // Both values are read when the object is made, so a test must declare it before changing
    // either of them.
    WorkingState()
        : m_current(QDir::currentPath())
        , m_dataHome(qgetenv("XDG_DATA_HOME"))
    {
    }
    ~WorkingState()
    {
        // Running in a destructor, this also happens when a failed check returns early from a
        // test, so one failure does not spread to later tests through the environment or the
        // working folder.
        QDir::setCurrent(m_current);
        qputenv("XDG_DATA_HOME", m_dataHome);
    }

private:
    QString m_current;
    QByteArray m_dataHome;
};

} // namespace

// Stands in for a desktop file manager on a private bus, noting what it was asked to show.
class FakeFileManager : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")
public:
    // One entry per call, each holding all the addresses passed in that call, so a test sees both
    // how often it was asked and for what.
    QList<QStringList> shown;

public Q_SLOTS:
    // The slot is exported under its own name, and with the interface name from the class
    // information it answers calls to org.freedesktop.FileManager1.ShowItems. Renaming it or
    // changing its parameters would make those calls fail.
    void ShowItems(const QStringList& uris, const QString& startupId)
    {
        Q_UNUSED(startupId);
        shown.append(uris);
    }
};

// Runs the file operations of FileUtils, and the platform functions for the trash and for
// revealing items, against real files. Each row starts with a new work folder and an empty home
// trash, so tests do not depend on the order they run in. Expected warnings are announced with
// QTest::ignoreMessage() before the call that logs them; Qt Test fails a test whose announced
// message does not come. Tests that need root, gio or a D-Bus daemon check for it first.
class tst_FileOperations : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test finds init() and cleanupTestCase() by name: the first runs before each row of each
    // test, the second once after the last test.
    void init();
    void cleanupTestCase();

    void uniqueCountedFileName_data();
    void uniqueCountedFileName();
    void uniqueCountedFilePath();
    void createUniqueFileName_data();
    void createUniqueFileName();
    void createUniqueFileNameBadInput();
    void createUniqueDirectory_data();
    void createUniqueDirectory();
    void createUniqueDirectoryBadInput();

    void mkdir();
    void removeDirNested();
    void removeDirKeepsHidden();
    void removeDirLinks();
    void removeDirRefuses_data();
    void removeDirRefuses();
    void removeDirKeepsMounts_data();
    void removeDirKeepsMounts();
    void rawNames_data();
    void rawNames();

    void duplicate_data();
    void duplicate();
    void duplicateFolder();
    void duplicateFailureLeavesNothing();
    void duplicateBadInput();

    void trashSameNameTwice();
    void trashFolder();
    void trashWithoutDataHome();
    void trashPutsBackWhatLandsElsewhere_data();
    void trashPutsBackWhatLandsElsewhere();
    void trashBadInput();
    void trashEntryAsGLibWritesIt_data();
    void trashEntryAsGLibWritesIt();
    void trashOnVolume_data();
    void trashOnVolume();
    void trashOnFullDisk_data();
    void trashOnFullDisk();
    void trashKeepsWhatIsThere_data();
    void trashKeepsWhatIsThere();
    void trashRefusesMountPoint();
    void trashRefusesWhatIsInTheTrash();
    void isInTrash_data();
    void isInTrash();

    void revealShowsItem();
    void revealFallsBackToFolder_data();
    void revealFallsBackToFolder();
    void revealWithoutBus();
    void revealMissingItem();
    void revealInFinder();

private:
    bool startPrivateBus();

    // Replaced for each row, and the old folder is removed with its contents when that happens.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_root;
    // One daemon serves the reveal tests. It is started by the first that needs it and stopped in
    // cleanupTestCase().
    QProcess m_busDaemon;
    // Holds the configuration and the socket of the bus. It is separate from the work folder
    // because the bus has to outlive the row that started it.
    QTemporaryDir m_busDir;
    // Empty until the bus has started; startPrivateBus() takes any other value to mean that it is
    // running.
    QString m_busAddress;
};

void tst_FileOperations::init()
{
    // The new folder is created before the assignment deletes the old one, so two rows in a row do
    // not get the same path.
    m_dir = std::make_unique<QTemporaryDir>(wyl::test::homePath() + QStringLiteral("/work-XXXXXX"));
    QVERIFY(m_dir->isValid());
    m_root = m_dir->path();
    // Each test counts the entries it made.
    QDir(homeTrash()).removeRecursively();
}

void tst_FileOperations::cleanupTestCase()
{
    if (m_busDaemon.state() != QProcess::NotRunning) {
        // Asks the daemon to end and waits up to 5 seconds, so that it is gone before the folder
        // with its socket is removed.
        m_busDaemon.terminate();
        m_busDaemon.waitForFinished(5000);
    }
}

// ---- Unique names ---------------------------------------------------------------------------

void tst_FileOperations::uniqueCountedFileName_data()
{
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QString>("baseName");
    QTest::addColumn<int>("counter");
    QTest::addColumn<QString>("expected");

    QTest::newRow("empty folder") << QStringList {} << "jpg"
                                  << "Image" << 1 << "Image 1.jpg";
    QTest::newRow("two taken") << QStringList { QStringLiteral("Image 1.jpg"),
        QStringLiteral("Image 2.jpg") }
                               << "jpg"
                               << "Image" << 1 << "Image 3.jpg";
    // The first free number from the start counter on is taken, not the one after the highest:
    // with 1 and 3 in use the answer is 2.
    QTest::newRow("gap is used") << QStringList { QStringLiteral("Image 1.jpg"),
        QStringLiteral("Image 3.jpg") }
                                 << "jpg"
                                 << "Image" << 1 << "Image 2.jpg";
    // Without an extension no dot is added either: the result is "Image 1", not "Image 1." with a
    // dot at its end.
    QTest::newRow("no extension") << QStringList {} << ""
                                  << "Image" << 1 << "Image 1";
    QTest::newRow("no extension, taken") << QStringList { QStringLiteral("Image 1") } << ""
                                         << "Image" << 1 << "Image 2";
    QTest::newRow("other extension does not count")
        << QStringList { QStringLiteral("Image 1.png") } << "jpg"
        << "Image" << 1 << "Image 1.jpg";
    // Counting begins at the number passed in. As 5 is taken the answer is 6, although 1 to 4 are
    // free.
    QTest::newRow("start counter") << QStringList { QStringLiteral("Image 5.jpg") } << "jpg"
                                   << "Image" << 5 << "Image 6.jpg";
    QTest::newRow("folder blocks the name")
        << QStringList { QStringLiteral("Image 1.jpg/") } << "jpg"
        << "Image" << 1 << "Image 2.jpg";
    // QFileInfo::exists() follows links and reports false for one whose target is missing, so a
    // check that uses it alone would hand out a name that is taken.
    QTest::newRow("dangling link blocks the name")
        << QStringList { QStringLiteral("@Image 1.jpg") } << "jpg"
        << "Image" << 1 << "Image 2.jpg";
    // If the name were put together by chained QString::arg() calls, markers brought in by one
    // argument would be filled by the next.
    QTest::newRow("placeholders stay literal") << QStringList {} << "%1"
                                               << "Draft %2 %3" << 1 << "Draft %2 %3 1.%1";
    // Qt reads a path starting with ":" as a resource; these are files of the folder.
    QTest::newRow("colon name taken") << QStringList { QStringLiteral(":base 1.txt") } << "txt"
                                      << ":base" << 1 << ":base 2.txt";
    QTest::newRow("colon name taken, no extension")
        << QStringList { QStringLiteral(":base 1") } << ""
        << ":base" << 1 << ":base 2";
}

void tst_FileOperations::uniqueCountedFileName()
{
    QFETCH(QStringList, existing);
    QFETCH(QString, extension);
    QFETCH(QString, baseName);
    QFETCH(int, counter);
    QFETCH(QString, expected);
    makeEntries(m_root, existing);
    // The result is a bare name without the folder.
    QCOMPARE(FileUtils::uniqueCountedFileName(m_root, extension, baseName, counter), expected);
    // Written in a folder text that still needs cleaning, the same folder is searched.
    QCOMPARE(FileUtils::uniqueCountedFileName(
                 m_root + QStringLiteral("//./"), extension, baseName, counter),
        expected);
}

void tst_FileOperations::uniqueCountedFilePath()
{
    // The folder "sub" does not exist, so "/sub/../" can only be resolved as text. The path
    // returned is the cleaned one, with neither "sub" nor a doubled slash.
    makeEntries(m_root, { QStringLiteral("Scan 1.png") });
    QCOMPARE(FileUtils::uniqueCountedFilePath(m_root + QStringLiteral("/sub/../"),
                 QStringLiteral("png"), QStringLiteral("Scan"), 1),
        m_root + QStringLiteral("/Scan 2.png"));
    // A name starting with a colon has to be joined to the folder by hand here too, or the lookup
    // misses the file that is there and offers number 1 again.
    makeEntries(m_root, { QStringLiteral(":Scan 1.png") });
    QCOMPARE(
        FileUtils::uniqueCountedFilePath(m_root, QStringLiteral("png"), QStringLiteral(":Scan"), 1),
        m_root + QStringLiteral("/:Scan 2.png"));
}

void tst_FileOperations::createUniqueFileName_data()
{
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");

    // A free name comes back unchanged; a number is added only when something has the name.
    QTest::newRow("missing") << QStringList {} << "report.pdf"
                             << "report.pdf";
    // Without digits at the end of the base name, counting starts at 0, unlike the counted names
    // above, which start where the caller says.
    QTest::newRow("report.pdf") << QStringList { QStringLiteral("report.pdf") } << "report.pdf"
                                << "report 0.pdf";
    QTest::newRow("report 0.pdf taken")
        << QStringList { QStringLiteral("report.pdf"), QStringLiteral("report 0.pdf") }
        << "report.pdf"
        << "report 1.pdf";
    // The base name ends at the first dot. Its closing digits are split off and put back after a
    // blank: "scan12.tar.gz" becomes "scan", 12 and ".tar.gz", then "scan 12.tar.gz". The number
    // itself is raised only when that name is taken as well, which gives 13 in the next row.
    QTest::newRow("digits count on")
        << QStringList { QStringLiteral("scan12.tar.gz") } << "scan12.tar.gz"
        << "scan 12.tar.gz";
    QTest::newRow("digits count on, taken")
        << QStringList { QStringLiteral("scan12.tar.gz"), QStringLiteral("scan 12.tar.gz") }
        << "scan12.tar.gz"
        << "scan 13.tar.gz";
    QTest::newRow("no extension") << QStringList { QStringLiteral("notes") } << "notes"
                                  << "notes 0";
    // The base is "Foo " with its blank, and another blank is added before the 2. The two blanks
    // are what makes the new name differ from the old one.
    QTest::newRow("blank before digits is kept")
        << QStringList { QStringLiteral("Foo 2.txt") } << "Foo 2.txt"
        << "Foo  2.txt";
    // Nothing is left in front of the digits, so the new name starts with the added blank.
    QTest::newRow("only digits") << QStringList { QStringLiteral("2024.jpg") } << "2024.jpg"
                                 << " 2024.jpg";
    // 99999999999 does not fit in a 32-bit int, whose largest value is 2147483647. The digits are
    // dropped and counting starts at 0, which gives "x 0.jpg".
    QTest::newRow("too many digits for a number")
        << QStringList { QStringLiteral("x99999999999.jpg") } << "x99999999999.jpg"
        << "x 0.jpg";
    QTest::newRow("dangling link counts") << QStringList { QStringLiteral("@a.txt") } << "a.txt"
                                          << "a 0.txt";
    QTest::newRow("colon name") << QStringList { QStringLiteral(":notes") } << ":notes"
                                << ":notes 0";
    QTest::newRow("colon name, taken")
        << QStringList { QStringLiteral(":notes"), QStringLiteral(":notes 0") } << ":notes"
        << ":notes 1";
}

void tst_FileOperations::createUniqueFileName()
{
    QFETCH(QStringList, existing);
    QFETCH(QString, name);
    QFETCH(QString, expected);
    makeEntries(m_root, existing);
    const QString path = m_root + QLatin1Char('/') + name;
    const QString expectedPath = m_root + QLatin1Char('/') + expected;

    QCOMPARE(FileUtils::createUniqueFileName(path), expectedPath);
    // The three overloads, for a full path, for a folder with a name and for a QFileInfo, have to
    // give the same path.
    QCOMPARE(FileUtils::createUniqueFileName(m_root, name), expectedPath);
    QFileInfo info(path);
    QCOMPARE(FileUtils::createUniqueFileName(&info), expectedPath);
    // Nothing is created.
    QCOMPARE(QFileInfo(expectedPath).exists(), expected == name && existing.contains(name));
}

void tst_FileOperations::createUniqueFileNameBadInput()
{
    WorkingState restore;
    // The cast chooses the overload for a pointer, which accepts null and answers with an empty
    // string.
    QCOMPARE(FileUtils::createUniqueFileName(static_cast<QFileInfo*>(nullptr)), QString());
    QCOMPARE(FileUtils::createUniqueFileName(QString()), QString());
    QCOMPARE(FileUtils::createUniqueFileName(m_root, QString()), QString());

    // A relative path is taken from the working folder and comes back absolute and cleaned, even
    // though "sub" does not exist.
    QVERIFY(QDir::setCurrent(m_root));
    QCOMPARE(FileUtils::createUniqueFileName(QStringLiteral("sub/../missing.txt")),
        m_root + QStringLiteral("/missing.txt"));
}

void tst_FileOperations::createUniqueDirectory_data()
{
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");

    // Folders are numbered from 1 and the number goes at the very end, with no splitting at a dot
    // or at digits.
    QTest::newRow("missing") << QStringList {} << "Photos"
                             << "Photos";
    QTest::newRow("missing, to be cleaned") << QStringList {} << "a/../Photos//"
                                            << "Photos";
    QTest::newRow("exists") << QStringList { QStringLiteral("Photos/") } << "Photos"
                            << "Photos 1";
    // The slash at the end must be dropped before the number is added, or the result would be a
    // folder " 1" inside "Photos".
    QTest::newRow("exists with a slash") << QStringList { QStringLiteral("Photos/") } << "Photos/"
                                         << "Photos 1";
    // "Photos 2" has no slash and is therefore a file, yet it blocks the number just as the two
    // folders do.
    QTest::newRow("next free number") << QStringList { QStringLiteral("Photos/"),
        QStringLiteral("Photos 1/"), QStringLiteral("Photos 2") }
                                      << "Photos"
                                      << "Photos 3";
    QTest::newRow("a file has the name") << QStringList { QStringLiteral("Photos") } << "Photos"
                                         << "Photos 1";
    // Only the last part of the path may change. Replacing the text "Photos" wherever it occurs
    // would rename the parent as well and point to a folder that does not exist.
    QTest::newRow("name repeats in the path")
        << QStringList { QStringLiteral("Photos/Photos/") } << "Photos/Photos"
        << "Photos/Photos 1";
}

void tst_FileOperations::createUniqueDirectory()
{
    QFETCH(QStringList, existing);
    QFETCH(QString, path);
    QFETCH(QString, expected);
    makeEntries(m_root, existing);
    const QString full = m_root + QLatin1Char('/') + path;
    QCOMPARE(FileUtils::createUniqueDirectory(full), m_root + QLatin1Char('/') + expected);
    // Both names of the function give the same answer. The second call gets the same path as the
    // first because the first created nothing.
    QCOMPARE(FileUtils::createUniqueDir(full), m_root + QLatin1Char('/') + expected);
    // Nothing is created.
    QCOMPARE(QFileInfo::exists(m_root + QLatin1Char('/') + expected), false);
}

void tst_FileOperations::createUniqueDirectoryBadInput()
{
    WorkingState restore;
    QCOMPARE(FileUtils::createUniqueDirectory(QString()), QString());
    QVERIFY(QDir::setCurrent(m_root));
    QCOMPARE(FileUtils::createUniqueDirectory(QStringLiteral("new/./folder")),
        m_root + QStringLiteral("/new/folder"));
}

// ---- Making and removing folders -----------------------------------------------------------

void tst_FileOperations::mkdir()
{
    const QString folder = m_root + QStringLiteral("/made");
    QVERIFY(FileUtils::mkdir(folder, true));
    QVERIFY(QFileInfo(folder).isDir());
    // A folder that is already there counts as a failure, so a caller can tell that it was not the
    // one to make it.
    QVERIFY(!FileUtils::mkdir(folder));
    // Parents are not created on the way: the call fails and leaves "missing" absent.
    QVERIFY(!FileUtils::mkdir(m_root + QStringLiteral("/missing/child")));
    QVERIFY(!QFileInfo::exists(m_root + QStringLiteral("/missing")));
    QVERIFY(!FileUtils::mkdir(QString()));
}

void tst_FileOperations::removeDirNested()
{
    const QString folder = m_root + QStringLiteral("/tree");
    // The broken link must go as an entry of its own. Code that asks whether an entry exists by
    // following it would skip the link, and the folder would then not be empty.
    makeEntries(folder,
        { QStringLiteral("a.txt"), QStringLiteral("b/"), QStringLiteral("b/c.txt"),
            QStringLiteral("b/d/e/f.bin"), QStringLiteral("b/d/empty/"),
            QStringLiteral("@broken") });
    QVERIFY(FileUtils::removeDir(folder));
    QVERIFY(!QFileInfo::exists(folder));
}

void tst_FileOperations::removeDirKeepsHidden()
{
    const QString folder = m_root + QStringLiteral("/tree");
    makeEntries(folder,
        { QStringLiteral("a.txt"), QStringLiteral("keep/.hidden"),
            QStringLiteral("keep/visible.txt"), QStringLiteral("gone/x.txt"),
            QStringLiteral(".git/config") });
    // A false result does not mean that nothing happened. Visible files go, and so do folders left
    // empty, while hidden entries stay together with the folders that lead to them. Here "keep"
    // survives for its ".hidden" file, but "gone" does not.
    QVERIFY(!FileUtils::removeDir(folder));

    QVERIFY(QFileInfo::exists(folder + QStringLiteral("/keep/.hidden")));
    QVERIFY(QFileInfo::exists(folder + QStringLiteral("/.git/config")));
    QVERIFY(!QFileInfo::exists(folder + QStringLiteral("/keep/visible.txt")));
    QVERIFY(!QFileInfo::exists(folder + QStringLiteral("/gone")));
    QVERIFY(!QFileInfo::exists(folder + QStringLiteral("/a.txt")));
}

void tst_FileOperations::removeDirLinks()
{
    const QString outside = m_root + QStringLiteral("/outside");
    makeEntries(outside, { QStringLiteral("precious.txt"), QStringLiteral("deeper/also.txt") });
    const QString folder = m_root + QStringLiteral("/tree");
    makeEntries(folder, { QStringLiteral("sub/") });
    QVERIFY(QFile::link(outside, folder + QStringLiteral("/to-folder")));
    QVERIFY(QFile::link(
        outside + QStringLiteral("/precious.txt"), folder + QStringLiteral("/to-file")));
    // A relative target is resolved from the folder holding the link: from "tree/sub" two steps up
    // lead to the work folder, and from there to "outside".
    QVERIFY(QFile::link(QStringLiteral("../../outside"), folder + QStringLiteral("/sub/relative")));

    // The links themselves are deleted, which is why the call can succeed and the folder
    // disappear. The files behind them are checked below and must still have their content.
    QVERIFY(FileUtils::removeDir(folder));
    QVERIFY(!QFileInfo::exists(folder));
    QCOMPARE(readFile(outside + QStringLiteral("/precious.txt")), QByteArray("x"));
    QCOMPARE(readFile(outside + QStringLiteral("/deeper/also.txt")), QByteArray("x"));
}

void tst_FileOperations::removeDirRefuses_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("empty path") << "";
    QTest::newRow("missing") << "missing";
    QTest::newRow("a file") << "kept/file.txt";
    QTest::newRow("a link to a folder") << "link";
    // With a slash at the end the system follows the link, so even lstat() would see a folder. The
    // slash has to be removed before the check for a link.
    QTest::newRow("a link to a folder, with a slash") << "link/";
}

void tst_FileOperations::removeDirRefuses()
{
    QFETCH(QString, path);
    WorkingState restore;
    makeEntries(m_root, { QStringLiteral("kept/file.txt") });
    QVERIFY(QFile::link(m_root + QStringLiteral("/kept"), m_root + QStringLiteral("/link")));
    // An empty path must not be taken for the current folder.
    QVERIFY(QDir::setCurrent(m_root + QStringLiteral("/kept")));

    // The empty path is passed on as it is; joined to the work folder it would name that folder
    // and test something else.
    QVERIFY(!FileUtils::removeDir(path.isEmpty() ? path : m_root + QLatin1Char('/') + path));
    QCOMPARE(readFile(m_root + QStringLiteral("/kept/file.txt")), QByteArray("x"));
}

void tst_FileOperations::removeDirKeepsMounts_data()
{
    QTest::addColumn<QString>("mountPoint");
    QTest::addColumn<bool>("bind"); // the same file system mounted again, so the device matches
    QTest::newRow("tmpfs") << "mnt" << false;
    QTest::newRow("tmpfs, deeper") << "x/y/mnt" << false;
    // A bind mount of the same file system has the device number of its surroundings, so comparing
    // device numbers between a folder and its parent does not find it.
    QTest::newRow("a folder of the same file system") << "x/mnt" << true;
}

void tst_FileOperations::removeDirKeepsMounts()
{
    QFETCH(QString, mountPoint);
    QFETCH(bool, bind);
    const QString folder = m_root + QStringLiteral("/tree");
    makeEntries(folder,
        { QStringLiteral("a.txt"), QStringLiteral("x/other.txt"), QStringLiteral("x/y/z.txt") });
    const QString outside = m_root + QStringLiteral("/outside");
    makeEntries(outside, { QStringLiteral("kept/") });
    const QString point = folder + QLatin1Char('/') + mountPoint;
    const TestMount mount(point, "size=1m", bind ? outside : QString());
    if (!mount.isMounted())
        WYL_SERVICE_MISSING("cannot mount a file system (needs root)");
    // Written after mounting, so the files land in the mounted file system. For the bind mount
    // they are the files of "outside" seen through a second path.
    makeEntries(point, { QStringLiteral("inside.txt"), QStringLiteral("deeper/also.txt") });

    QTest::ignoreMessage(
        QtWarningMsg, QRegularExpression(QStringLiteral("mounted at .*") + mountPoint));
    QVERIFY(!FileUtils::removeDir(folder));
    QCOMPARE(readFile(point + QStringLiteral("/inside.txt")), QByteArray("x"));
    QCOMPARE(readFile(point + QStringLiteral("/deeper/also.txt")), QByteArray("x"));
    // "kept" was made in "outside" before mounting, so it is visible at the mount point only in
    // the bind row. This shows that the mount is still in place and its contents are untouched.
    QVERIFY(QFileInfo(point + QStringLiteral("/kept")).isDir() == bind);
    // The rest of the folder goes as before; only the folders on the way to the mount stay.
    QSet<QByteArray> left { "inside.txt", "deeper/", "deeper/also.txt" };
    if (bind)
        left.insert("kept/");
    QSet<QByteArray> expected;
    for (const QByteArray& entry : left)
        expected.insert(mountPoint.toUtf8() + '/' + entry);
    // Adds the mount point and each folder above it. For "x/y/mnt" the first round, with slash at
    // 0, adds "x/y/mnt/"; the next ones find slashes at 1 and 3 and add "x/" and "x/y/"; then
    // indexOf() returns -1 and the loop ends. For "mnt" only "mnt/" is added.
    for (qsizetype slash = 0; slash >= 0; slash = mountPoint.indexOf(QLatin1Char('/'), slash + 1))
        expected.insert(mountPoint.left(slash > 0 ? slash : mountPoint.size()).toUtf8() + '/');
    const QList<QByteArray> tree = rawTree(QFile::encodeName(folder));
    // Compared as sets, because the expected entries are not put together in the order in which
    // rawTree() lists them.
    QCOMPARE(QSet<QByteArray>(tree.cbegin(), tree.cend()), expected);
}

void tst_FileOperations::rawNames_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<bool>("valid"); // valid UTF-8, so a QString path names the entry
    // Zero is left out because it ends a name for the system; the other values are tried one by
    // one.
    for (int byte = 0x01; byte <= 0xff; ++byte) {
        if (byte == '/' || byte == '.')
            continue; // "/" cannot be in a name; "." is the folder itself
        // A single byte below 0x80 is an ASCII character and so valid UTF-8. From 0x80 on a byte
        // needs others beside it and is invalid alone.
        QTest::addRow("byte 0x%02x", byte) << QByteArray(1, char(byte)) << (byte < 0x80);
    }
    // This name is valid although it is the character that decoding puts in place of bad bytes.
    // Looking for U+FFFD in the decoded text would therefore wrongly refuse it; encoding the text
    // again and comparing the bytes tells the two apart.
    QTest::newRow("U+FFFD itself") << QByteArray("\xef\xbf\xbd") << true;
    QTest::newRow("four bytes") << QByteArray("\xf0\x9f\x98\x80") << true;
    QTest::newRow("255 bytes") << QByteArray(255, 'n') << true;
    // 127 characters of two bytes and one of a single byte make 255 bytes, the longest name that
    // common Linux file systems accept.
    QTest::newRow("255 bytes, two each") << QString(127, QChar(0x00e9)).toUtf8() + 'x' << true;
    QTest::newRow("255 bytes, none valid") << QByteArray(255, '\xff') << false;
    // The last byte announces a second one that does not follow, so the fault is found only at the
    // very end of the name.
    QTest::newRow("255 bytes, cut at the end") << QByteArray(254, 'n') + '\xc3' << false;
    QTest::newRow("lead byte alone") << QByteArray("a\xc3z") << false;
    // Split so that the letters "def", which are hexadecimal digits, are not read as part of the
    // escape.
    QTest::newRow("continuation alone, mid-name") << QByteArray("abc\x80"
                                                                "def")
                                                  << false;
    QTest::newRow("three bytes cut short") << QByteArray("\xe2\x82") << false;
    // These two bytes spell "/" in a longer form than UTF-8 allows. A lenient decoder would turn
    // the name into a path with a separator.
    QTest::newRow("overlong slash") << QByteArray("\xc0\xaf") << false;
    QTest::newRow("overlong, three bytes") << QByteArray("\xe0\x80\xaf") << false;
    // The bytes encode U+D800, half of a surrogate pair, which UTF-8 does not permit even though
    // the pattern of the bytes looks regular.
    QTest::newRow("surrogate") << QByteArray("\xed\xa0\x80") << false;
    // Decoded by the usual rule this is U+110000, one past the last code point.
    QTest::newRow("beyond U+10FFFF") << QByteArray("\xf4\x90\x80\x80") << false;
    QTest::newRow("Latin-1 text") << QByteArray("M\xfcller.txt") << false;
}

void tst_FileOperations::rawNames()
{
    QFETCH(QByteArray, name);
    QFETCH(bool, valid);
    // The entry, in the folder and in a subfolder, beside a file named U+FFFD: the name a QString
    // path of an invalid name turns into.
    const QByteArray folder = QFile::encodeName(m_root) + "/album";
    const QByteArray replacement = "\xef\xbf\xbd";
    // QTemporaryDir cannot be relied on to remove names that are not valid UTF-8, so the tree is
    // removed by bytes. The guard also runs when a check fails and returns early.
    const auto cleanUp = qScopeGuard([&] { removeRawTree(QFile::encodeName(m_root)); });
    // The leading "::" is needed: inside this class a plain mkdir would mean the test slot of that
    // name.
    QVERIFY(::mkdir(folder.constData(), 0755) == 0);
    QVERIFY(::mkdir((folder + "/sub").constData(), 0755) == 0);
    QVERIFY(writeRawFile(folder + '/' + name, "the entry"));
    QVERIFY(writeRawFile(folder + "/sub/" + name, "the entry below"));
    // In the row for U+FFFD the entry has this name already, and writeRawFile() would refuse to
    // create it twice.
    if (name != replacement)
        QVERIFY(writeRawFile(folder + '/' + replacement, "another file"));
    const QList<QByteArray> before = rawTree(folder);
    const QString path = QFile::decodeName(folder);

    if (!valid)
        QTest::ignoreMessage(
            QtWarningMsg, QRegularExpression(QStringLiteral("cannot duplicate.*not valid UTF-8")));
    // One name that cannot be expressed makes the whole call fail; copying the rest would leave a
    // copy that looks complete but is not.
    QCOMPARE(FileUtils::duplicateFileSystemItem(path), valid);
    const QByteArray copy = folder + " (copy)";
    if (valid) {
        QCOMPARE(rawTree(copy), before);
        QCOMPARE(readRawFile(copy + '/' + name), QByteArray("the entry"));
        QCOMPARE(readRawFile(copy + "/sub/" + name), QByteArray("the entry below"));
    } else {
        // No partial copy, and the other file neither copied nor touched.
        QCOMPARE(rawEntries(QFile::encodeName(m_root)), QList<QByteArray> { "album" });
    }
    // Duplicating must leave the original as it was, whether it succeeded or not.
    QCOMPARE(rawTree(folder), before);
    QCOMPARE(readRawFile(folder + '/' + name), QByteArray("the entry"));

    if (!valid)
        QTest::ignoreMessage(QtWarningMsg,
            QRegularExpression(QStringLiteral("not removing all of.*not valid UTF-8")));
    QCOMPARE(FileUtils::removeDir(path), valid);
    if (valid) {
        QVERIFY(!QFileInfo::exists(path));
    } else {
        // Everything the paths name goes; the entries no path can name stay, with their folders.
        QList<QByteArray> left { name, "sub/", "sub/" + name };
        // For the names in these rows, sorting the whole list gives the same order as rawTree(),
        // which sorts folder by folder.
        std::sort(left.begin(), left.end());
        QCOMPARE(rawTree(folder), left);
        QCOMPARE(readRawFile(folder + '/' + name), QByteArray("the entry"));
        QCOMPARE(readRawFile(folder + "/sub/" + name), QByteArray("the entry below"));
    }
}

// ---- Duplicate -----------------------------------------------------------------------------

void tst_FileOperations::duplicate_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    // The copy mark goes before the last dot, so that the file keeps its type.
    QTest::newRow("extension") << "photo.jpg"
                               << "photo (copy).jpg"
                               << "photo (copy 2).jpg";
    QTest::newRow("no extension") << "notes"
                                  << "notes (copy)"
                                  << "notes (copy 2)";
    QTest::newRow("two dots") << "report.v2.pdf"
                              << "report.v2 (copy).pdf"
                              << "report.v2 (copy 2).pdf";
    // ".tar.gz" is kept together as one extension; splitting at the last dot would give
    // "backup.tar (copy).gz".
    QTest::newRow("tar archive") << "backup.tar.gz"
                                 << "backup (copy).tar.gz"
                                 << "backup (copy 2).tar.gz";
    // The dot at the start marks a hidden file and begins no extension. Taken for one, it would
    // give a name starting with a blank.
    QTest::newRow("hidden file") << ".profile"
                                 << ".profile (copy)"
                                 << ".profile (copy 2)";
    QTest::newRow("blanks") << "my photo 1.png"
                            << "my photo 1 (copy).png"
                            << "my photo 1 (copy 2).png";
    QTest::newRow("colon name") << ":photo.jpg"
                                << ":photo (copy).jpg"
                                << ":photo (copy 2).jpg";
}

void tst_FileOperations::duplicate()
{
    QFETCH(QString, name);
    QFETCH(QString, first);
    QFETCH(QString, second);
    const QString original = m_root + QLatin1Char('/') + name;
    writeFile(original, "content of " + name.toUtf8());

    // Duplicated twice from the same original: the first copy has no number, and the second starts
    // at 2 because the plain name is taken by then.
    QVERIFY(FileUtils::duplicateFileSystemItem(original));
    QCOMPARE(readFile(m_root + QLatin1Char('/') + first), "content of " + name.toUtf8());
    QVERIFY(FileUtils::duplicateFileSystemItem(original));
    QCOMPARE(readFile(m_root + QLatin1Char('/') + second), "content of " + name.toUtf8());
    QCOMPARE(readFile(original), "content of " + name.toUtf8());
    // The original and its two copies, and nothing else. Hidden files are counted because
    // ".profile" and its copies start with a dot.
    QCOMPARE(QDir(m_root).entryList(QDir::Files | QDir::Hidden).size(), 3);
}

void tst_FileOperations::duplicateFolder()
{
    // The dot in a folder name starts no extension, so the copy is "Album.2024 (copy)" and not
    // "Album (copy).2024".
    const QString album = m_root + QStringLiteral("/Album.2024");
    makeEntries(album,
        { QStringLiteral("a.jpg"), QStringLiteral("sub/b.jpg"), QStringLiteral(".hidden"),
            QStringLiteral("sub/empty/"), QStringLiteral("sub/:colon.jpg") });
    QVERIFY(QFile::link(QStringLiteral("sub/b.jpg"), album + QStringLiteral("/latest")));
    // Read-only, to show that permissions are copied too. The copy needs its content written
    // before it loses the right to be written to.
    QVERIFY(QFile::setPermissions(album + QStringLiteral("/a.jpg"), QFileDevice::ReadOwner));

    // The slash at the end must not hide the name of the folder or place the copy inside it.
    QVERIFY(FileUtils::duplicateFileSystemItem(album + QStringLiteral("/")));
    const QString copy = m_root + QStringLiteral("/Album.2024 (copy)");
    QCOMPARE(readFile(copy + QStringLiteral("/a.jpg")), QByteArray("x"));
    QCOMPARE(QFile::permissions(copy + QStringLiteral("/a.jpg")),
        QFile::permissions(album + QStringLiteral("/a.jpg")));
    QCOMPARE(readFile(copy + QStringLiteral("/sub/b.jpg")), QByteArray("x"));
    QVERIFY(QFileInfo(copy + QStringLiteral("/sub/empty")).isDir());
    QVERIFY(QFileInfo::exists(copy + QStringLiteral("/.hidden")));
    QCOMPARE(readFile(copy + QStringLiteral("/sub/:colon.jpg")), QByteArray("x"));
    // The link is copied as a link, pointing into the copy just as the original points into
    // the original.
    const QFileInfo link(copy + QStringLiteral("/latest"));
    QVERIFY(link.isSymLink());
    // symLinkTarget() resolves the stored relative text from where the link lies, so an absolute
    // path inside the copy proves that the text was copied unchanged.
    QCOMPARE(link.symLinkTarget(), copy + QStringLiteral("/sub/b.jpg"));

    QVERIFY(FileUtils::duplicateFileSystemItem(album));
    QVERIFY(QFileInfo(m_root + QStringLiteral("/Album.2024 (copy 2)/sub/b.jpg")).isFile());
}

void tst_FileOperations::duplicateFailureLeavesNothing()
{
    // A named pipe cannot be copied, so the copy of its folder stays incomplete.
    const QString folder = m_root + QStringLiteral("/Folder");
    // The ordinary files give the copy something to have finished before or after it meets the
    // pipe, so there can be a partial result to clear away.
    makeEntries(folder, { QStringLiteral("a.txt"), QStringLiteral("sub/b.txt") });
    // Opening a pipe for reading waits until someone writes to it. The entry has to be recognised
    // by its type, because trying to copy it as a file would hang.
    QVERIFY(
        ::mkfifo(QFile::encodeName(folder + QStringLiteral("/sub/pipe")).constData(), 0600) == 0);

    QTest::ignoreMessage(QtWarningMsg,
        QRegularExpression(QStringLiteral("cannot duplicate.*pipe.* not a file, folder or link")));
    QVERIFY(!FileUtils::duplicateFileSystemItem(folder));
    // Only the original is left: what had been copied up to the failure is removed again.
    QCOMPARE(QDir(m_root).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
        QStringList { QStringLiteral("Folder") });
    QCOMPARE(readFile(folder + QStringLiteral("/sub/b.txt")), QByteArray("x"));
}

void tst_FileOperations::duplicateBadInput()
{
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("empty path")));
    QVERIFY(!FileUtils::duplicateFileSystemItem(QString()));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("does not exist")));
    QVERIFY(!FileUtils::duplicateFileSystemItem(m_root + QStringLiteral("/missing.txt")));
    // A refused call must not leave an empty copy or a new folder.
    QVERIFY(QDir(m_root).isEmpty());
}

// ---- Trash ---------------------------------------------------------------------------------

void tst_FileOperations::trashSameNameTwice()
{
    const QString path = m_root + QStringLiteral("/same name.txt");
    writeFile(path, "first");
    QVERIFY(FileUtils::moveToTrash(path));
    QVERIFY(!QFileInfo::exists(path));
    // The same path is used again, so the second item meets one of its own name in the trash and
    // has to get another.
    writeFile(path, "second");
    QVERIFY(FileUtils::moveToTrash(path));
    QVERIFY(!QFileInfo::exists(path));

    const QDir files(homeTrash() + QStringLiteral("/files"));
    const QStringList trashed = files.entryList(QDir::Files);
    // Both items must be there. Which name the second one got is left open here and checked
    // elsewhere.
    QCOMPARE(trashed.size(), 2);
    QSet<QByteArray> contents;
    for (const QString& name : trashed) {
        contents.insert(readFile(files.filePath(name)));
        // Each trashed item has its information file naming where it came from.
        const QByteArray info = readFile(
            homeTrash() + QStringLiteral("/info/") + name + QStringLiteral(".trashinfo"));
        QVERIFY2(info.startsWith("[Trash Info]"), info.constData());
        QVERIFY(info.contains("DeletionDate="));
        // 5 is the length of "Path=", so this points to the first character of the value, and the
        // next line reads from there up to the line break.
        const qsizetype at = info.indexOf("Path=") + 5;
        const QByteArray encoded = info.mid(at, info.indexOf('\n', at) - at);
        // Although the two items have different names in the trash, both entries lead back to the
        // one original path.
        QCOMPARE(QUrl::fromPercentEncoding(encoded), path);
    }
    // Compared as a set, since the order of the names does not say which item came first.
    QCOMPARE(contents, (QSet<QByteArray> { "first", "second" }));
}

void tst_FileOperations::trashFolder()
{
    const QString folder = m_root + QStringLiteral("/Old photos");
    makeEntries(folder, { QStringLiteral("a.jpg"), QStringLiteral("sub/.hidden") });
    QVERIFY(FileUtils::moveToTrash(folder));
    QVERIFY(!QFileInfo::exists(folder));
    // The folder goes into the trash as a single item with everything in it, hidden files
    // included. It keeps its name because init() has emptied the home trash.
    const QString trashed = homeTrash() + QStringLiteral("/files/Old photos");
    QVERIFY(QFileInfo(trashed + QStringLiteral("/a.jpg")).isFile());
    QVERIFY(QFileInfo(trashed + QStringLiteral("/sub/.hidden")).isFile());
}

void tst_FileOperations::trashWithoutDataHome()
{
    WorkingState restore;
    // Qt cannot make the home trash in a data home that does not exist and then files the item
    // below the working folder instead.
    const QString dataHome = m_root + QStringLiteral("/no/data/home");
    // No part of this path exists, so the trash and each folder above it have to be made during
    // the call.
    qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome));
    const QString work = m_root + QStringLiteral("/work");
    QVERIFY(QDir().mkpath(work));
    QVERIFY(QDir::setCurrent(work));
    const QString path = m_root + QStringLiteral("/doomed.txt");
    writeFile(path, "doomed");

    QVERIFY(FileUtils::moveToTrash(path));
    QVERIFY(!QFileInfo::exists(path));
    QCOMPARE(readFile(dataHome + QStringLiteral("/Trash/files/doomed.txt")), QByteArray("doomed"));
    QVERIFY(QFileInfo::exists(dataHome + QStringLiteral("/Trash/info/doomed.txt.trashinfo")));
    // The working folder is a separate, empty one, so anything wrongly filed below it would show
    // here.
    QVERIFY(QDir(work).isEmpty());
}

void tst_FileOperations::trashPutsBackWhatLandsElsewhere_data()
{
    // Where the mover puts the item: a leading "@" stands for the work folder, other text is
    // relative to the working folder, and an empty value means that it moves nothing and fails.
    QTest::addColumn<QString>("landing");
    // What the mover returns. When it claims success, the caller has to notice by itself that the
    // item landed in a place that is no trash, and a warning is expected.
    QTest::addColumn<bool>("reported");
    QTest::newRow("relative, below the working folder") << "files" << true;
    QTest::newRow("absolute, not a trash") << "@/elsewhere/files" << true;
    QTest::newRow("mover fails") << "" << false;
}

void tst_FileOperations::trashPutsBackWhatLandsElsewhere()
{
    QFETCH(QString, landing);
    QFETCH(bool, reported);
    WorkingState restore;
    const QString work = m_root + QStringLiteral("/work");
    QVERIFY(QDir().mkpath(work));
    QVERIFY(QDir::setCurrent(work));
    const QString path = m_root + QStringLiteral("/keep me.txt");
    writeFile(path, "keep");

    // Does what Qt does without a usable trash folder: moves the item into a "files" folder
    // with an "info" folder beside it, and reports success.
    QString landed;
    const wyl::platform::TrashMover mover = [&](const QString& source, QString* pathInTrash) {
        // The item stays where it was, so there is nothing to put back.
        if (landing.isEmpty())
            return false;
        const QString folder
            = landing.startsWith(QLatin1Char('@')) ? m_root + landing.mid(1) : landing;
        QDir().mkpath(folder);
        QDir().mkpath(folder + QStringLiteral("/../info"));
        // Remembered outside the lambda, so that the checks below can look for what was left at
        // the place of landing.
        landed = folder + QStringLiteral("/keep me.txt");
        writeFile(folder + QStringLiteral("/../info/keep me.txt.trashinfo"), "[Trash Info]\n");
        *pathInTrash = landed;
        return QDir().rename(source, landed) && reported;
    };

    if (reported)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("putting it back")));
    // The platform function is called directly because it takes the mover as an argument;
    // FileUtils::moveToTrash() takes just the path.
    QVERIFY(!wyl::platform::moveToTrash(path, mover));
    QCOMPARE(readFile(path), QByteArray("keep"));
    if (reported) {
        // Putting the item back is not enough: its information file has to go too, or it would
        // describe an item that is no longer there.
        QVERIFY(!QFileInfo::exists(landed));
        QVERIFY(!QFileInfo::exists(
            QFileInfo(landed).absolutePath() + QStringLiteral("/../info/keep me.txt.trashinfo")));
    }
}

void tst_FileOperations::trashBadInput()
{
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("empty path")));
    QVERIFY(!FileUtils::moveToTrash(QString()));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("does not exist")));
    QVERIFY(!FileUtils::moveToTrash(m_root + QStringLiteral("/missing.txt")));
    // The refused path must not have produced an item in the trash either.
    QVERIFY(!QFileInfo::exists(homeTrash() + QStringLiteral("/files/missing.txt")));
}

void tst_FileOperations::trashEntryAsGLibWritesIt_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("space") << "space name.txt";
    QTest::newRow("percent") << "per%cent 100%.txt";
    // The percent sign itself has to be escaped as "%25". Left as it is, "%41" would be read back
    // as the letter "A" and the path would name another file.
    QTest::newRow("percent and hex digits") << "%41%ce%2F.txt";
    QTest::newRow("non-ASCII") << QString::fromUtf8("Äpfel und Müsli ü");
    QTest::newRow("other script") << QString::fromUtf8("日本語のファイル");
    QTest::newRow("hash") << "#1 hit";
    QTest::newRow("question mark") << "why?.txt";
    QTest::newRow("quotes") << "it's \"quoted\"";
    QTest::newRow("semicolon") << "a;b";
    QTest::newRow("ampersand") << "R&D";
    QTest::newRow("plus and equals") << "1+1=2";
    // Which of these characters are escaped and which are not has to match GLib exactly, as the
    // lines are compared as text.
    QTest::newRow("reserved characters") << "!$()*,:@[]";
    QTest::newRow("unreserved characters") << "~-._plain";
    QTest::newRow("backslash") << "a\\b";
    QTest::newRow("tab") << "tab\there";
    // Unescaped, it would end the line and add a key of the file's own choosing.
    QTest::newRow("line break") << "line\nDeletionDate=1970-01-01T00:00:00";
    QTest::newRow("hidden") << ".hidden file";
}

void tst_FileOperations::trashEntryAsGLibWritesIt()
{
    QFETCH(QString, name);
    const QString gio = QStandardPaths::findExecutable(QStringLiteral("gio"));
    if (gio.isEmpty())
        WYL_SERVICE_MISSING("gio (libglib2.0-bin) is not installed");
    // A zone far from UTC, so that a date written in UTC shows.
    const QByteArray zone = qgetenv("TZ");
    // In the POSIX form the sign is reversed: "-05:45" stands for a zone 5 hours and 45 minutes
    // ahead of UTC. The odd minutes also show a zone that was rounded to full hours.
    qputenv("TZ", "WYL-05:45");
    const auto restoreZone = qScopeGuard([&] { qputenv("TZ", zone); });
    const QString path = m_root + QLatin1Char('/') + name;
    const QString trash = homeTrash();

    writeFile(path, "trashed by gio");
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Makes gio use its plain local file access instead of the desktop's virtual file system
    // services, which may not run here.
    environment.insert(QStringLiteral("GIO_USE_VFS"), QStringLiteral("local"));
    process.setProcessEnvironment(environment);
    // "--" ends the options, so that the path cannot be taken for one.
    process.start(gio, { QStringLiteral("trash"), QStringLiteral("--"), path });
    QVERIFY(process.waitForFinished(10000));
    QCOMPARE(process.exitCode(), 0);
    QVERIFY(!QFileInfo::exists(path));
    const QMap<QString, QByteArray> byGio = trashEntries(trash);
    // The trash was empty before, so this single entry is the one that gio wrote and serves as the
    // model.
    QCOMPARE(byGio.size(), 1);

    // The file is made again at the same path, so both entries have to carry the same "Path="
    // line.
    writeFile(path, "trashed by us");
    const QDateTime before = QDateTime::currentDateTimeUtc();
    QVERIFY(FileUtils::moveToTrash(path));
    const QDateTime after = QDateTime::currentDateTimeUtc();
    QVERIFY(!QFileInfo::exists(path));
    QMap<QString, QByteArray> ours = trashEntries(trash);
    // The item trashed by gio is still there, so ours had to get another name. Taking away the
    // known entries leaves just the new one.
    for (auto it = byGio.cbegin(); it != byGio.cend(); ++it)
        ours.remove(it.key());
    QCOMPARE(ours.size(), 1);

    // The same lines but for the time; ours names the moment of the move in local time.
    const QByteArray entry = ours.first();
    // Both line breaks belong to the match, so removing it takes out the whole line. The capture
    // is the bare time.
    const QRegularExpression date(QStringLiteral("\nDeletionDate=([^\n]*)\n"));
    const QRegularExpressionMatch ourDate = date.match(QString::fromUtf8(entry));
    QVERIFY2(ourDate.hasMatch(), entry.constData());
    // The rest has to be equal character for character, including the header and the way the path
    // is escaped.
    QCOMPARE(QString::fromUtf8(entry).remove(date), QString::fromUtf8(byGio.first()).remove(date));
    const QDateTime written
        = QDateTime::fromString(ourDate.captured(1), QStringLiteral("yyyy-MM-dd'T'HH:mm:ss"));
    QVERIFY2(written.isValid(), qPrintable(ourDate.captured(1)));
    const auto local = [](const QDateTime& utc) {
        // The same shift as in TZ, 20700 seconds, applied by hand so that the expected time does
        // not depend on how Qt reads the zone.
        return utc.addSecs(5 * 3600 + 45 * 60).toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss"));
    };
    // Text in this format sorts in order of time, so comparing strings is enough. The entry holds
    // whole seconds only; one second of room on either side covers the rounding.
    QVERIFY2(ourDate.captured(1) >= local(before.addSecs(-1))
            && ourDate.captured(1) <= local(after.addSecs(1)),
        qPrintable(ourDate.captured(1)));

    // The desktop finds the item by the entry's name and puts it back where the entry says.
    QString inTrash = ours.firstKey();
    // Removes the 10 characters of ".trashinfo", which leaves the name that the item must have in
    // "files".
    inTrash.chop(int(qstrlen(".trashinfo")));
    QCOMPARE(readFile(trash + QStringLiteral("/files/") + inTrash), QByteArray("trashed by us"));
    // 6 is the length of "\nPath=" with its line break. Searching with the line break finds the
    // key only at the start of a line.
    const qsizetype at = entry.indexOf("\nPath=") + 6;
    QCOMPARE(QFile::decodeName(
                 QByteArray::fromPercentEncoding(entry.mid(at, entry.indexOf('\n', at) - at))),
        path);
}

void tst_FileOperations::trashOnVolume_data()
{
    QTest::addColumn<int>("sharedTrash"); // 0 none, else the mode of ".Trash"
    QTest::addColumn<bool>("sharedIsLink");
    QTest::addColumn<QString>("expectedTrash");
    // Trash folders on a volume carry the number of the user, so that each user has one of their
    // own.
    const QString uid = QString::number(::getuid());
    QTest::newRow("no shared trash") << 0 << false << QStringLiteral(".Trash-") + uid;
    // The leading 1 in the octal mode is the sticky bit: everyone may create entries in the
    // folder, but only the owner may remove them.
    QTest::newRow("shared trash") << 01777 << false << QStringLiteral(".Trash/") + uid;
    // Without the sticky bit any user could remove another's trash folder.
    QTest::newRow("shared trash, not sticky") << 0777 << false << QStringLiteral(".Trash-") + uid;
    // The mode is right, yet the folder is refused: through a link, the items could end up
    // anywhere.
    QTest::newRow("shared trash, a link") << 01777 << true << QStringLiteral(".Trash-") + uid;
}

void tst_FileOperations::trashOnVolume()
{
    QFETCH(int, sharedTrash);
    QFETCH(bool, sharedIsLink);
    QFETCH(QString, expectedTrash);
    const QString volume = m_root + QStringLiteral("/volume");
    const TestMount mount(volume);
    if (!mount.isMounted())
        WYL_SERVICE_MISSING("cannot mount a tmpfs (needs root)");
    if (sharedTrash) {
        const QString shared
            = volume + (sharedIsLink ? QStringLiteral("/elsewhere") : QStringLiteral("/.Trash"));
        QVERIFY(QDir().mkdir(shared));
        // Set separately because a new folder gets its permissions from the umask, which would
        // usually take away the right of others to write.
        QVERIFY(::chmod(QFile::encodeName(shared).constData(), mode_t(sharedTrash)) == 0);
        if (sharedIsLink)
            QVERIFY(QFile::link(QStringLiteral("elsewhere"), volume + QStringLiteral("/.Trash")));
    }
    // The blank and the percent sign appear in the path, and the folder has to appear in the
    // entry, so neither escaping nor the relative path can be wrong unnoticed.
    const QString path = volume + QStringLiteral("/sub dir/report 100%.txt");
    writeFile(path, "on the volume");

    QVERIFY(FileUtils::moveToTrash(path));
    QVERIFY(!QFileInfo::exists(path));
    const QString trash = volume + QLatin1Char('/') + expectedTrash;
    QCOMPARE(
        readFile(trash + QStringLiteral("/files/report 100%.txt")), QByteArray("on the volume"));
    // Relative to the top of the volume, so that it still holds where the volume is mounted
    // next time.
    const QByteArray info = readFile(trash + QStringLiteral("/info/report 100%.txt.trashinfo"));
    // "sub dir/report 100%.txt" becomes "sub%20dir/report%20100%25.txt": the blank and the percent
    // sign are escaped, the slash is not, and the mount point is left out.
    QVERIFY2(info.startsWith("[Trash Info]\nPath=sub%20dir/report%20100%25.txt\nDeletionDate="),
        info.constData());
    for (const QString& folder :
        { trash, trash + QStringLiteral("/files"), trash + QStringLiteral("/info") }) {
        struct stat status
        {
        };
        QVERIFY(::lstat(QFile::encodeName(folder).constData(), &status) == 0);
        // The three folders belong to the user alone, as others may be able to reach the volume.
        // The mask keeps the special bits in the comparison, so a sticky bit here would fail too.
        QCOMPARE(status.st_mode & 07777, mode_t(0700));
    }
    // The item stays on its own volume; moving it to the home trash would mean copying it to
    // another file system.
    QVERIFY(!QFileInfo::exists(homeTrash() + QStringLiteral("/files/report 100%.txt")));
}

void tst_FileOperations::trashOnFullDisk_data()
{
    // False leaves the home trash on the other file system, so the volume needs its own. True
    // moves the data home onto the full disk. The two ways of filing an item must both cope with a
    // failed write.
    QTest::addColumn<bool>("homeTrashOnDisk");
    QTest::newRow("trash of the volume") << false;
    QTest::newRow("home trash") << true;
}

void tst_FileOperations::trashOnFullDisk()
{
    QFETCH(bool, homeTrashOnDisk);
    WorkingState restore;
    const QString disk = m_root + QStringLiteral("/disk");
    // Kept to 16 KiB so that filling it takes only a few blocks of 4096 bytes.
    const TestMount mount(disk, "size=16k");
    if (!mount.isMounted())
        WYL_SERVICE_MISSING("cannot mount a tmpfs (needs root)");
    if (homeTrashOnDisk)
        qputenv("XDG_DATA_HOME", QFile::encodeName(disk + QStringLiteral("/data")));
    const QString path = disk + QStringLiteral("/precious.txt");
    // Written before the disk is filled, because afterwards there would be no room for its
    // content.
    writeFile(path, "precious");
    fillUp(disk);

    QTest::ignoreMessage(
        QtWarningMsg, QRegularExpression(QStringLiteral("cannot write.*No space left")));
    // Renaming within a file system needs no space for the content, so the item could still be
    // moved. Without its entry, though, nothing would say where it came from, so it has to stay.
    QVERIFY(!FileUtils::moveToTrash(path));
    QCOMPARE(readFile(path), QByteArray("precious"));
    // No entry the desktop would show, and no item in the trash.
    for (const QByteArray& entry : rawTree(QFile::encodeName(disk))) {
        // An entry that was created but could not be written counts as well: even an empty
        // ".trashinfo" file must be gone.
        QVERIFY2(!entry.endsWith(".trashinfo"), entry.constData());
        QVERIFY2(!entry.contains("/files/precious"), entry.constData());
    }
}

void tst_FileOperations::trashKeepsWhatIsThere_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("leftInTrash"); // an item in "files" whose entry is gone
    QTest::addColumn<QString>("trashedAs");
    // The number goes before the extension and starts at 2. The name counts as taken because of
    // the item itself, even though no entry speaks for it.
    QTest::newRow("item without its entry") << "report.pdf" << true << "report.2.pdf";
    QTest::newRow("item without its entry, no extension") << "notes" << true << "notes.2";
    const QString longName = QString(255, QLatin1Char('n'));
    // The entry adds ".trashinfo", 10 bytes, to the name of the item. With a limit of 255 bytes
    // for a name, 245 are left for the item.
    QTest::newRow("longest name") << longName << false << longName.left(245);
    // Of the 245 bytes allowed, 122 characters of two bytes use 244. The last byte stays unused,
    // since half a character would make the name invalid.
    const QString longWide = QString(127, QChar(0x00e9)) + QLatin1Char('x'); // 255 bytes
    // Cut between characters, never inside one.
    QTest::newRow("longest name, two bytes each") << longWide << false << longWide.left(122);
}

void tst_FileOperations::trashKeepsWhatIsThere()
{
    QFETCH(QString, name);
    QFETCH(bool, leftInTrash);
    QFETCH(QString, trashedAs);
    const QString trash = homeTrash();
    // Only the item is placed, without an information file, so looking for a free name among the
    // entries alone would overwrite it.
    if (leftInTrash)
        writeFile(trash + QStringLiteral("/files/") + name, "already in the trash");
    const QString path = m_root + QLatin1Char('/') + name;
    writeFile(path, "trashed now");

    QVERIFY(FileUtils::moveToTrash(path));
    QVERIFY(!QFileInfo::exists(path));
    QCOMPARE(readFile(trash + QStringLiteral("/files/") + trashedAs), QByteArray("trashed now"));
    // The older item keeps its name and its content.
    if (leftInTrash)
        QCOMPARE(
            readFile(trash + QStringLiteral("/files/") + name), QByteArray("already in the trash"));
    const QByteArray info
        = readFile(trash + QStringLiteral("/info/") + trashedAs + QStringLiteral(".trashinfo"));
    QVERIFY2(
        info.startsWith("[Trash Info]\nPath=" + QFile::encodeName(m_root) + '/'), info.constData());
    // The entry holds the full original name even when the name in the trash was shortened, so the
    // item can be restored as it was.
    const qsizetype at = info.indexOf("\nPath=") + 6;
    QCOMPARE(QFile::decodeName(
                 QByteArray::fromPercentEncoding(info.mid(at, info.indexOf('\n', at) - at))),
        path);
}

void tst_FileOperations::trashRefusesMountPoint()
{
    const QString volume = m_root + QStringLiteral("/volume");
    const TestMount mount(volume);
    if (!mount.isMounted())
        WYL_SERVICE_MISSING("cannot mount a tmpfs (needs root)");
    // Gives the volume some content, so that a move which copies and deletes would be noticed.
    writeFile(volume + QStringLiteral("/inside.txt"), "inside");
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("mount point")));
    QVERIFY(!FileUtils::moveToTrash(volume));
    QCOMPARE(readFile(volume + QStringLiteral("/inside.txt")), QByteArray("inside"));
    QVERIFY(trashEntries(homeTrash()).isEmpty());
    // Refusing comes before any preparation: no trash folder was made on the volume.
    QVERIFY(!QFileInfo::exists(volume + QStringLiteral("/.Trash-") + QString::number(::getuid())));
}

void tst_FileOperations::trashRefusesWhatIsInTheTrash()
{
    const QString path = m_root + QStringLiteral("/once.txt");
    writeFile(path, "once");
    QVERIFY(FileUtils::moveToTrash(path));
    const QString trashed = homeTrash() + QStringLiteral("/files/once.txt");
    // Taken before the second attempt, so that names and contents of the entries can be compared
    // afterwards.
    const QMap<QString, QByteArray> entries = trashEntries(homeTrash());
    // Trashed again, it would lose the entry that says where it came from.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("it is in the trash")));
    QVERIFY(!FileUtils::moveToTrash(trashed));
    QCOMPARE(readFile(trashed), QByteArray("once"));
    QCOMPARE(trashEntries(homeTrash()), entries);
}

void tst_FileOperations::isInTrash_data()
{
    // The rows create no files, so the answer has to come from the path as it is written.
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("inTrash");
    const QString home = homeTrash();
    const QString uid = QString::number(::getuid());
    const QString otherUid = QString::number(::getuid() + 1);
    QTest::newRow("home trash") << home + QStringLiteral("/files/a.txt") << true;
    // Only direct entries of "files" are items with information of their own. What lies inside a
    // trashed folder belongs to that folder.
    QTest::newRow("home trash, not directly") << home + QStringLiteral("/files/sub/a.txt") << false;
    QTest::newRow("home trash info") << home + QStringLiteral("/info/a.txt") << false;
    // The text starts with the path of "files", but the two ".." lead out of the trash again. A
    // comparison of the beginning has to work on the cleaned path.
    QTest::newRow("home trash, walked out") << home + QStringLiteral("/files/../../a.txt") << false;
    QTest::newRow("home trash files folder itself") << home + QStringLiteral("/files/") << false;
    QTest::newRow("relative") << "files/a.txt" << false;
    QTest::newRow("volume .Trash-UID")
        << QStringLiteral("/media/disk/.Trash-") + uid + QStringLiteral("/files/a.txt") << true;
    QTest::newRow("volume .Trash/UID")
        << QStringLiteral("/media/disk/.Trash/") + uid + QStringLiteral("/files/a.txt") << true;
    // The user number is one higher than ours, so the form of the name alone must not be enough.
    QTest::newRow("other user's trash")
        << QStringLiteral("/media/disk/.Trash-") + otherUid + QStringLiteral("/files/a.txt")
        << false;
    // A folder called "files" makes no trash; the folder above it decides.
    QTest::newRow("any files folder") << "/var/spool/files/a.txt" << false;
    QTest::newRow("empty") << "" << false;
}

void tst_FileOperations::isInTrash()
{
    QFETCH(QString, path);
    QFETCH(bool, inTrash);
    QCOMPARE(wyl::platform::isInTrash(path), inTrash);
}

// ---- Reveal --------------------------------------------------------------------------------

bool tst_FileOperations::startPrivateBus()
{
    // Later calls use the daemon that is already running.
    if (!m_busAddress.isEmpty())
        return true;
    const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    if (daemon.isEmpty() || !m_busDir.isValid())
        return false;
    // A bus of our own that activates no services, so no real file manager can answer.
    const QString config = m_busDir.filePath(QStringLiteral("bus.conf"));
    writeFile(config,
        "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
        " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
        "<busconfig><type>session</type><listen>unix:dir="
            + QFile::encodeName(m_busDir.path())
            + "</listen><auth>EXTERNAL</auth><policy context=\"default\">"
              "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
              "<allow own=\"*\"/></policy></busconfig>\n");
    // "--nofork" keeps the daemon the direct child of this process, so that it can be ended
    // through m_busDaemon. "--print-address=1" writes the address to standard output, where it is
    // read below.
    m_busDaemon.start(daemon,
        { QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"),
            QStringLiteral("--print-address=1") });
    if (!m_busDaemon.waitForStarted(5000))
        return false;
    // The address may arrive in pieces, so this waits for a full line. It gives up after 5 seconds
    // without new output; the address is then empty and the result false.
    while (!m_busDaemon.canReadLine() && m_busDaemon.waitForReadyRead(5000)) { }
    m_busAddress = QString::fromUtf8(m_busDaemon.readLine()).trimmed();
    return !m_busAddress.isEmpty();
}

void tst_FileOperations::revealShowsItem()
{
    if (!startPrivateBus())
        WYL_SERVICE_MISSING("dbus-daemon is not available");
    // Two connections with names of their own, so that the request really travels over the bus
    // from the client to the service.
    QDBusConnection service = QDBusConnection::connectToBus(m_busAddress, QStringLiteral("fm"));
    QDBusConnection client = QDBusConnection::connectToBus(m_busAddress, QStringLiteral("client"));
    QVERIFY(service.isConnected());
    QVERIFY(client.isConnected());
    FakeFileManager fileManager;
    QVERIFY(service.registerObject(QStringLiteral("/org/freedesktop/FileManager1"), &fileManager,
        QDBusConnection::ExportAllSlots));
    // The name is claimed after the object is in place, so a caller who finds the name also finds
    // something to answer.
    QVERIFY(service.registerService(QStringLiteral("org.freedesktop.FileManager1")));

    const QString path = m_root + QStringLiteral("/my photo #1.jpg");
    writeFile(path);
    QStringList opened;
    // The opener is the way out when no file manager answers. It notes its calls so that the test
    // can show that it was not used.
    QVERIFY(wyl::platform::revealItem(path, client, [&](const QString& folder) {
        opened << folder;
        return true;
    }));
    // revealItem() returns before the request is handled. QTRY_COMPARE runs the event loop while
    // it waits, which lets the call arrive at the slot.
    QTRY_COMPARE(fileManager.shown.size(), 1);
    QCOMPARE(fileManager.shown.first(),
        QStringList { QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded) });
    // The blank becomes "%20" and the hash "%23". A bare hash would start a fragment and cut the
    // name short.
    QVERIFY(fileManager.shown.first().first().endsWith(QLatin1String("/my%20photo%20%231.jpg")));

    // Replies come back in order: once this one is in, the first has been handled too.
    int answer = -1;
    wyl::platform::showItemInFileManager(client, path, [&](bool shown) { answer = shown; });
    QTRY_COMPARE(answer, 1);
    QVERIFY(opened.isEmpty());

    // The tests that follow use the same bus and expect no file manager there. The object also has
    // to go before fileManager is destroyed.
    service.unregisterService(QStringLiteral("org.freedesktop.FileManager1"));
    service.unregisterObject(QStringLiteral("/org/freedesktop/FileManager1"));
}

void tst_FileOperations::revealFallsBackToFolder_data()
{
    QTest::addColumn<QString>("item");
    QTest::newRow("file") << "album/photo.jpg";
    // For a folder as well, the folder around it is opened, where the item can be seen, and not
    // the folder itself.
    QTest::newRow("folder") << "album/sub";
}

void tst_FileOperations::revealFallsBackToFolder()
{
    QFETCH(QString, item);
    if (!startPrivateBus())
        WYL_SERVICE_MISSING("dbus-daemon is not available");
    // The bus works but nobody owns the file manager's name, so the request comes back as an
    // error. This is a different way to the fallback than having no bus at all.
    QDBusConnection client = QDBusConnection::connectToBus(m_busAddress, QStringLiteral("client"));
    QVERIFY(client.isConnected());
    makeEntries(m_root, { QStringLiteral("album/photo.jpg"), QStringLiteral("album/sub/") });

    QStringList opened;
    QVERIFY(wyl::platform::revealItem(
        m_root + QLatin1Char('/') + item, client, [&](const QString& folder) {
            opened << folder;
            return true;
        }));
    // The result true only says that the request was sent. The folder is opened when the error
    // arrives, so the test has to wait for it.
    QTRY_COMPARE(opened, QStringList { m_root + QStringLiteral("/album") });
}

void tst_FileOperations::revealWithoutBus()
{
    // A connection made from a name that was not registered before is valid to use but not
    // connected.
    const QDBusConnection none(QStringLiteral("no such connection"));
    QVERIFY(!none.isConnected());
    const QString path = m_root + QStringLiteral("/a.txt");
    writeFile(path);
    QStringList opened;
    QVERIFY(wyl::platform::revealItem(path, none, [&](const QString& folder) {
        opened << folder;
        return true;
    }));
    // Compared at once, without waiting: with no bus there is no reply to wait for, and the folder
    // is opened during the call.
    QCOMPARE(opened, QStringList { m_root });
}

void tst_FileOperations::revealMissingItem()
{
    const QDBusConnection none(QStringLiteral("no such connection"));
    bool called = false;
    // The assignment is also the return value, so a call is noted and reported as a success in one
    // step.
    const wyl::platform::FolderOpener opener = [&](const QString&) { return called = true; };
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("empty path")));
    QVERIFY(!wyl::platform::revealItem(QString(), none, opener));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("does not exist")));
    QVERIFY(!wyl::platform::revealItem(m_root + QStringLiteral("/missing.txt"), none, opener));
    // A bad path is refused before the fallback, so no folder is opened for it, not even the one
    // where the missing file would be.
    QVERIFY(!called);
}

void tst_FileOperations::revealInFinder()
{
    if (!startPrivateBus())
        WYL_SERVICE_MISSING("dbus-daemon is not available");
    // The library's session bus becomes the private bus, and the folder opener a stand-in that
    // notes its arguments, so nothing real is shown.
    qputenv("DBUS_SESSION_BUS_ADDRESS", m_busAddress.toUtf8());
    const QString bin = m_root + QStringLiteral("/bin");
    const QString noted = m_root + QStringLiteral("/opened.txt");
    // The script writes each argument on a line of its own, so a path with a blank that had been
    // split in two would show as two lines.
    writeFile(bin + QStringLiteral("/xdg-open"),
        "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"" + QFile::encodeName(noted) + "\"\n");
    // Without the right to execute it, the search along PATH would pass over the script and might
    // find a real one.
    QVERIFY(QFile::setPermissions(bin + QStringLiteral("/xdg-open"),
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    const QByteArray path = qgetenv("PATH");
    // Placed in front so that the script is found first, while the shell and its tools stay
    // reachable.
    qputenv("PATH", QFile::encodeName(bin) + ':' + path);
    const auto restorePath = qScopeGuard([&] { qputenv("PATH", path); });

    const QString item = m_root + QStringLiteral("/album 1/photo.jpg");
    writeFile(item);
    FileUtils::revealInFinder(item);
    // First round, with no file manager on the bus: the folder is handed over as a plain path. The
    // line break at the end comes from the script.
    QTRY_COMPARE(readFile(noted), QFile::encodeName(m_root + QStringLiteral("/album 1\n")));

    QDBusConnection service = QDBusConnection::connectToBus(m_busAddress, QStringLiteral("fm"));
    FakeFileManager fileManager;
    QVERIFY(service.registerObject(QStringLiteral("/org/freedesktop/FileManager1"), &fileManager,
        QDBusConnection::ExportAllSlots));
    QVERIFY(service.registerService(QStringLiteral("org.freedesktop.FileManager1")));
    // Removes the note of the first round, so that a file found at the end can only come from the
    // second call.
    QFile::remove(noted);
    FileUtils::revealInFinder(item);
    // Second round, with the file manager present: it gets the address of the item itself, not of
    // its folder.
    QTRY_COMPARE(fileManager.shown.size(), 1);
    QCOMPARE(fileManager.shown.first(),
        QStringList { QUrl::fromLocalFile(item).toString(QUrl::FullyEncoded) });
    // The opener would run as a separate process, so its absence can only be seen after giving it
    // some time to write the note.
    QTest::qWait(200);
    QVERIFY(!QFileInfo::exists(noted));
    service.unregisterService(QStringLiteral("org.freedesktop.FileManager1"));
    service.unregisterObject(QStringLiteral("/org/freedesktop/FileManager1"));
}

WYL_TEST_MAIN(tst_FileOperations)
#include "tst_fileoperations.moc"
