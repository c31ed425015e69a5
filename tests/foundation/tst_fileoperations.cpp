// SPDX-License-Identifier: LGPL-2.1-or-later
#include "wyltest.h"

#include <wyl/fileutils.h>

#include "platform/filemanager.h"
#include "platform/trash.h"

#include <QDBusConnection>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include <sys/stat.h>
#include <unistd.h>

using wyl::FileUtils;

namespace {

void writeFile(const QString& path, const QByteArray& content = "x")
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    file.write(content);
}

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
            QVERIFY(QFile::link(QStringLiteral("nowhere"), root + QLatin1Char('/') + entry.mid(1)));
        } else {
            // Joined by hand: QDir::filePath() takes a name starting with ":" for a resource.
            writeFile(root + QLatin1Char('/') + entry);
        }
    }
}

QString homeTrash()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QStringLiteral("/Trash");
}

// Restores the working folder and the data home that a test changes.
class WorkingState
{
public:
    WorkingState()
        : m_current(QDir::currentPath())
        , m_dataHome(qgetenv("XDG_DATA_HOME"))
    {
    }
    ~WorkingState()
    {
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
    QList<QStringList> shown;

public Q_SLOTS:
    void ShowItems(const QStringList& uris, const QString& startupId)
    {
        Q_UNUSED(startupId);
        shown.append(uris);
    }
};

class tst_FileOperations : public QObject
{
    Q_OBJECT

private Q_SLOTS:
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

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_root;
    QProcess m_busDaemon;
    QTemporaryDir m_busDir;
    QString m_busAddress;
};

void tst_FileOperations::init()
{
    m_dir = std::make_unique<QTemporaryDir>(wyl::test::homePath() + QStringLiteral("/work-XXXXXX"));
    QVERIFY(m_dir->isValid());
    m_root = m_dir->path();
}

void tst_FileOperations::cleanupTestCase()
{
    if (m_busDaemon.state() != QProcess::NotRunning) {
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
    QTest::newRow("two taken") << QStringList { "Image 1.jpg", "Image 2.jpg" } << "jpg"
                               << "Image" << 1 << "Image 3.jpg";
    QTest::newRow("gap is used") << QStringList { "Image 1.jpg", "Image 3.jpg" } << "jpg"
                                 << "Image" << 1 << "Image 2.jpg";
    QTest::newRow("no extension") << QStringList {} << ""
                                  << "Image" << 1 << "Image 1";
    QTest::newRow("no extension, taken") << QStringList { "Image 1" } << ""
                                         << "Image" << 1 << "Image 2";
    QTest::newRow("other extension does not count") << QStringList { "Image 1.png" } << "jpg"
                                                    << "Image" << 1 << "Image 1.jpg";
    QTest::newRow("start counter") << QStringList { "Image 5.jpg" } << "jpg"
                                   << "Image" << 5 << "Image 6.jpg";
    QTest::newRow("folder blocks the name") << QStringList { "Image 1.jpg/" } << "jpg"
                                            << "Image" << 1 << "Image 2.jpg";
    QTest::newRow("dangling link blocks the name") << QStringList { "@Image 1.jpg" } << "jpg"
                                                   << "Image" << 1 << "Image 2.jpg";
    QTest::newRow("placeholders stay literal") << QStringList {} << "%1"
                                               << "Draft %2 %3" << 1 << "Draft %2 %3 1.%1";
    // Qt reads a path starting with ":" as a resource; these are files of the folder.
    QTest::newRow("colon name taken") << QStringList { ":base 1.txt" } << "txt"
                                      << ":base" << 1 << ":base 2.txt";
    QTest::newRow("colon name taken, no extension") << QStringList { ":base 1" } << ""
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
    QCOMPARE(FileUtils::uniqueCountedFileName(m_root, extension, baseName, counter), expected);
    // Written in a folder text that still needs cleaning, the same folder is searched.
    QCOMPARE(FileUtils::uniqueCountedFileName(
                 m_root + QStringLiteral("//./"), extension, baseName, counter),
        expected);
}

void tst_FileOperations::uniqueCountedFilePath()
{
    makeEntries(m_root, { "Scan 1.png" });
    QCOMPARE(
        FileUtils::uniqueCountedFilePath(m_root + QStringLiteral("/sub/../"), "png", "Scan", 1),
        m_root + QStringLiteral("/Scan 2.png"));
    makeEntries(m_root, { ":Scan 1.png" });
    QCOMPARE(FileUtils::uniqueCountedFilePath(m_root, "png", ":Scan", 1),
        m_root + QStringLiteral("/:Scan 2.png"));
}

void tst_FileOperations::createUniqueFileName_data()
{
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");

    QTest::newRow("missing") << QStringList {} << "report.pdf"
                             << "report.pdf";
    QTest::newRow("report.pdf") << QStringList { "report.pdf" } << "report.pdf"
                                << "report 0.pdf";
    QTest::newRow("report 0.pdf taken")
        << QStringList { "report.pdf", "report 0.pdf" } << "report.pdf"
        << "report 1.pdf";
    QTest::newRow("digits count on") << QStringList { "scan12.tar.gz" } << "scan12.tar.gz"
                                     << "scan 12.tar.gz";
    QTest::newRow("digits count on, taken")
        << QStringList { "scan12.tar.gz", "scan 12.tar.gz" } << "scan12.tar.gz"
        << "scan 13.tar.gz";
    QTest::newRow("no extension") << QStringList { "notes" } << "notes"
                                  << "notes 0";
    QTest::newRow("blank before digits is kept") << QStringList { "Foo 2.txt" } << "Foo 2.txt"
                                                 << "Foo  2.txt";
    QTest::newRow("only digits") << QStringList { "2024.jpg" } << "2024.jpg"
                                 << " 2024.jpg";
    QTest::newRow("too many digits for a number")
        << QStringList { "x99999999999.jpg" } << "x99999999999.jpg"
        << "x 0.jpg";
    QTest::newRow("dangling link counts") << QStringList { "@a.txt" } << "a.txt"
                                          << "a 0.txt";
    QTest::newRow("colon name") << QStringList { ":notes" } << ":notes"
                                << ":notes 0";
    QTest::newRow("colon name, taken") << QStringList { ":notes", ":notes 0" } << ":notes"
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
    QCOMPARE(FileUtils::createUniqueFileName(m_root, name), expectedPath);
    QFileInfo info(path);
    QCOMPARE(FileUtils::createUniqueFileName(&info), expectedPath);
    // Nothing is created.
    QCOMPARE(QFileInfo(expectedPath).exists(), expected == name && existing.contains(name));
}

void tst_FileOperations::createUniqueFileNameBadInput()
{
    WorkingState restore;
    QCOMPARE(FileUtils::createUniqueFileName(static_cast<QFileInfo*>(nullptr)), QString());
    QCOMPARE(FileUtils::createUniqueFileName(QString()), QString());
    QCOMPARE(FileUtils::createUniqueFileName(m_root, QString()), QString());

    QVERIFY(QDir::setCurrent(m_root));
    QCOMPARE(FileUtils::createUniqueFileName(QStringLiteral("sub/../missing.txt")),
        m_root + QStringLiteral("/missing.txt"));
}

void tst_FileOperations::createUniqueDirectory_data()
{
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");

    QTest::newRow("missing") << QStringList {} << "Photos"
                             << "Photos";
    QTest::newRow("missing, to be cleaned") << QStringList {} << "a/../Photos//"
                                            << "Photos";
    QTest::newRow("exists") << QStringList { "Photos/" } << "Photos"
                            << "Photos 1";
    QTest::newRow("exists with a slash") << QStringList { "Photos/" } << "Photos/"
                                         << "Photos 1";
    QTest::newRow("next free number")
        << QStringList { "Photos/", "Photos 1/", "Photos 2" } << "Photos"
        << "Photos 3";
    QTest::newRow("a file has the name") << QStringList { "Photos" } << "Photos"
                                         << "Photos 1";
    QTest::newRow("name repeats in the path") << QStringList { "Photos/Photos/" } << "Photos/Photos"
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
    QVERIFY(!FileUtils::mkdir(folder));
    QVERIFY(!FileUtils::mkdir(m_root + QStringLiteral("/missing/child")));
    QVERIFY(!QFileInfo::exists(m_root + QStringLiteral("/missing")));
    QVERIFY(!FileUtils::mkdir(QString()));
}

void tst_FileOperations::removeDirNested()
{
    const QString folder = m_root + QStringLiteral("/tree");
    makeEntries(folder, { "a.txt", "b/", "b/c.txt", "b/d/e/f.bin", "b/d/empty/", "@broken" });
    QVERIFY(FileUtils::removeDir(folder));
    QVERIFY(!QFileInfo::exists(folder));
}

void tst_FileOperations::removeDirKeepsHidden()
{
    const QString folder = m_root + QStringLiteral("/tree");
    makeEntries(
        folder, { "a.txt", "keep/.hidden", "keep/visible.txt", "gone/x.txt", ".git/config" });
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
    makeEntries(outside, { "precious.txt", "deeper/also.txt" });
    const QString folder = m_root + QStringLiteral("/tree");
    makeEntries(folder, { "sub/" });
    QVERIFY(QFile::link(outside, folder + QStringLiteral("/to-folder")));
    QVERIFY(QFile::link(
        outside + QStringLiteral("/precious.txt"), folder + QStringLiteral("/to-file")));
    QVERIFY(QFile::link(QStringLiteral("../../outside"), folder + QStringLiteral("/sub/relative")));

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
    QTest::newRow("a link to a folder, with a slash") << "link/";
}

void tst_FileOperations::removeDirRefuses()
{
    QFETCH(QString, path);
    WorkingState restore;
    makeEntries(m_root, { "kept/file.txt" });
    QVERIFY(QFile::link(m_root + QStringLiteral("/kept"), m_root + QStringLiteral("/link")));
    // An empty path must not be taken for the current folder.
    QVERIFY(QDir::setCurrent(m_root + QStringLiteral("/kept")));

    QVERIFY(!FileUtils::removeDir(path.isEmpty() ? path : m_root + QLatin1Char('/') + path));
    QCOMPARE(readFile(m_root + QStringLiteral("/kept/file.txt")), QByteArray("x"));
}

// ---- Duplicate -----------------------------------------------------------------------------

void tst_FileOperations::duplicate_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::newRow("extension") << "photo.jpg"
                               << "photo (copy).jpg"
                               << "photo (copy 2).jpg";
    QTest::newRow("no extension") << "notes"
                                  << "notes (copy)"
                                  << "notes (copy 2)";
    QTest::newRow("two dots") << "report.v2.pdf"
                              << "report.v2 (copy).pdf"
                              << "report.v2 (copy 2).pdf";
    QTest::newRow("tar archive") << "backup.tar.gz"
                                 << "backup (copy).tar.gz"
                                 << "backup (copy 2).tar.gz";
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

    QVERIFY(FileUtils::duplicateFileSystemItem(original));
    QCOMPARE(readFile(m_root + QLatin1Char('/') + first), "content of " + name.toUtf8());
    QVERIFY(FileUtils::duplicateFileSystemItem(original));
    QCOMPARE(readFile(m_root + QLatin1Char('/') + second), "content of " + name.toUtf8());
    QCOMPARE(readFile(original), "content of " + name.toUtf8());
    QCOMPARE(QDir(m_root).entryList(QDir::Files | QDir::Hidden).size(), 3);
}

void tst_FileOperations::duplicateFolder()
{
    const QString album = m_root + QStringLiteral("/Album.2024");
    makeEntries(album, { "a.jpg", "sub/b.jpg", ".hidden", "sub/empty/", "sub/:colon.jpg" });
    QVERIFY(QFile::link(QStringLiteral("sub/b.jpg"), album + QStringLiteral("/latest")));
    QVERIFY(QFile::setPermissions(album + QStringLiteral("/a.jpg"), QFileDevice::ReadOwner));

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
    QCOMPARE(link.symLinkTarget(), copy + QStringLiteral("/sub/b.jpg"));

    QVERIFY(FileUtils::duplicateFileSystemItem(album));
    QVERIFY(QFileInfo(m_root + QStringLiteral("/Album.2024 (copy 2)/sub/b.jpg")).isFile());
}

void tst_FileOperations::duplicateFailureLeavesNothing()
{
    // A named pipe cannot be copied, so the copy of its folder stays incomplete.
    const QString folder = m_root + QStringLiteral("/Folder");
    makeEntries(folder, { "a.txt", "sub/b.txt" });
    QVERIFY(
        ::mkfifo(QFile::encodeName(folder + QStringLiteral("/sub/pipe")).constData(), 0600) == 0);

    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cannot copy"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cannot duplicate"));
    QVERIFY(!FileUtils::duplicateFileSystemItem(folder));
    QCOMPARE(
        QDir(m_root).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList { "Folder" });
    QCOMPARE(readFile(folder + QStringLiteral("/sub/b.txt")), QByteArray("x"));
}

void tst_FileOperations::duplicateBadInput()
{
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("empty path"));
    QVERIFY(!FileUtils::duplicateFileSystemItem(QString()));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("does not exist"));
    QVERIFY(!FileUtils::duplicateFileSystemItem(m_root + QStringLiteral("/missing.txt")));
    QVERIFY(QDir(m_root).isEmpty());
}

// ---- Trash ---------------------------------------------------------------------------------

void tst_FileOperations::trashSameNameTwice()
{
    const QString path = m_root + QStringLiteral("/same name.txt");
    writeFile(path, "first");
    QVERIFY(FileUtils::moveToTrash(path));
    QVERIFY(!QFileInfo::exists(path));
    writeFile(path, "second");
    QVERIFY(FileUtils::moveToTrash(path));
    QVERIFY(!QFileInfo::exists(path));

    const QDir files(homeTrash() + QStringLiteral("/files"));
    const QStringList trashed = files.entryList(QDir::Files);
    QCOMPARE(trashed.size(), 2);
    QSet<QByteArray> contents;
    for (const QString& name : trashed) {
        contents.insert(readFile(files.filePath(name)));
        // Each trashed item has its information file naming where it came from.
        const QByteArray info = readFile(
            homeTrash() + QStringLiteral("/info/") + name + QStringLiteral(".trashinfo"));
        QVERIFY2(info.startsWith("[Trash Info]"), info.constData());
        QVERIFY(info.contains("DeletionDate="));
        const qsizetype at = info.indexOf("Path=") + 5;
        const QByteArray encoded = info.mid(at, info.indexOf('\n', at) - at);
        QCOMPARE(QUrl::fromPercentEncoding(encoded), path);
    }
    QCOMPARE(contents, (QSet<QByteArray> { "first", "second" }));
}

void tst_FileOperations::trashFolder()
{
    const QString folder = m_root + QStringLiteral("/Old photos");
    makeEntries(folder, { "a.jpg", "sub/.hidden" });
    QVERIFY(FileUtils::moveToTrash(folder));
    QVERIFY(!QFileInfo::exists(folder));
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
    QVERIFY(QDir(work).isEmpty());
}

void tst_FileOperations::trashPutsBackWhatLandsElsewhere_data()
{
    QTest::addColumn<QString>("landing");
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
        if (landing.isEmpty())
            return false;
        const QString folder
            = landing.startsWith(QLatin1Char('@')) ? m_root + landing.mid(1) : landing;
        QDir().mkpath(folder);
        QDir().mkpath(folder + QStringLiteral("/../info"));
        landed = folder + QStringLiteral("/keep me.txt");
        writeFile(folder + QStringLiteral("/../info/keep me.txt.trashinfo"), "[Trash Info]\n");
        *pathInTrash = landed;
        return QDir().rename(source, landed) && reported;
    };

    if (reported)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("putting it back"));
    QVERIFY(!wyl::platform::moveToTrash(path, mover));
    QCOMPARE(readFile(path), QByteArray("keep"));
    if (reported) {
        QVERIFY(!QFileInfo::exists(landed));
        QVERIFY(!QFileInfo::exists(
            QFileInfo(landed).absolutePath() + QStringLiteral("/../info/keep me.txt.trashinfo")));
    }
}

void tst_FileOperations::trashBadInput()
{
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("empty path"));
    QVERIFY(!FileUtils::moveToTrash(QString()));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("does not exist"));
    QVERIFY(!FileUtils::moveToTrash(m_root + QStringLiteral("/missing.txt")));
    QVERIFY(!QFileInfo::exists(homeTrash() + QStringLiteral("/files/missing.txt")));
}

void tst_FileOperations::isInTrash_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("inTrash");
    const QString home = homeTrash();
    const QString uid = QString::number(::getuid());
    const QString otherUid = QString::number(::getuid() + 1);
    QTest::newRow("home trash") << home + "/files/a.txt" << true;
    QTest::newRow("home trash, not directly") << home + "/files/sub/a.txt" << false;
    QTest::newRow("home trash info") << home + "/info/a.txt" << false;
    QTest::newRow("home trash, walked out") << home + "/files/../../a.txt" << false;
    QTest::newRow("home trash files folder itself") << home + "/files/" << false;
    QTest::newRow("relative") << "files/a.txt" << false;
    QTest::newRow("volume .Trash-UID") << "/media/disk/.Trash-" + uid + "/files/a.txt" << true;
    QTest::newRow("volume .Trash/UID") << "/media/disk/.Trash/" + uid + "/files/a.txt" << true;
    QTest::newRow("other user's trash")
        << "/media/disk/.Trash-" + otherUid + "/files/a.txt" << false;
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
    m_busDaemon.start(daemon,
        { QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"),
            QStringLiteral("--print-address=1") });
    if (!m_busDaemon.waitForStarted(5000))
        return false;
    while (!m_busDaemon.canReadLine() && m_busDaemon.waitForReadyRead(5000)) { }
    m_busAddress = QString::fromUtf8(m_busDaemon.readLine()).trimmed();
    return !m_busAddress.isEmpty();
}

void tst_FileOperations::revealShowsItem()
{
    if (!startPrivateBus())
        WYL_SERVICE_MISSING("dbus-daemon is not available");
    QDBusConnection service = QDBusConnection::connectToBus(m_busAddress, QStringLiteral("fm"));
    QDBusConnection client = QDBusConnection::connectToBus(m_busAddress, QStringLiteral("client"));
    QVERIFY(service.isConnected());
    QVERIFY(client.isConnected());
    FakeFileManager fileManager;
    QVERIFY(service.registerObject(QStringLiteral("/org/freedesktop/FileManager1"), &fileManager,
        QDBusConnection::ExportAllSlots));
    QVERIFY(service.registerService(QStringLiteral("org.freedesktop.FileManager1")));

    const QString path = m_root + QStringLiteral("/my photo #1.jpg");
    writeFile(path);
    QStringList opened;
    QVERIFY(wyl::platform::revealItem(path, client, [&](const QString& folder) {
        opened << folder;
        return true;
    }));
    QTRY_COMPARE(fileManager.shown.size(), 1);
    QCOMPARE(fileManager.shown.first(),
        QStringList { QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded) });
    QVERIFY(fileManager.shown.first().first().endsWith(QLatin1String("/my%20photo%20%231.jpg")));

    // Replies come back in order: once this one is in, the first has been handled too.
    int answer = -1;
    wyl::platform::showItemInFileManager(client, path, [&](bool shown) { answer = shown; });
    QTRY_COMPARE(answer, 1);
    QVERIFY(opened.isEmpty());

    service.unregisterService(QStringLiteral("org.freedesktop.FileManager1"));
    service.unregisterObject(QStringLiteral("/org/freedesktop/FileManager1"));
}

void tst_FileOperations::revealFallsBackToFolder_data()
{
    QTest::addColumn<QString>("item");
    QTest::newRow("file") << "album/photo.jpg";
    QTest::newRow("folder") << "album/sub";
}

void tst_FileOperations::revealFallsBackToFolder()
{
    QFETCH(QString, item);
    if (!startPrivateBus())
        WYL_SERVICE_MISSING("dbus-daemon is not available");
    QDBusConnection client = QDBusConnection::connectToBus(m_busAddress, QStringLiteral("client"));
    QVERIFY(client.isConnected());
    makeEntries(m_root, { "album/photo.jpg", "album/sub/" });

    QStringList opened;
    QVERIFY(wyl::platform::revealItem(
        m_root + QLatin1Char('/') + item, client, [&](const QString& folder) {
            opened << folder;
            return true;
        }));
    QTRY_COMPARE(opened, QStringList { m_root + QStringLiteral("/album") });
}

void tst_FileOperations::revealWithoutBus()
{
    const QDBusConnection none(QStringLiteral("no such connection"));
    QVERIFY(!none.isConnected());
    const QString path = m_root + QStringLiteral("/a.txt");
    writeFile(path);
    QStringList opened;
    QVERIFY(wyl::platform::revealItem(path, none, [&](const QString& folder) {
        opened << folder;
        return true;
    }));
    QCOMPARE(opened, QStringList { m_root });
}

void tst_FileOperations::revealMissingItem()
{
    const QDBusConnection none(QStringLiteral("no such connection"));
    bool called = false;
    const wyl::platform::FolderOpener opener = [&](const QString&) { return called = true; };
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("empty path"));
    QVERIFY(!wyl::platform::revealItem(QString(), none, opener));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("does not exist"));
    QVERIFY(!wyl::platform::revealItem(m_root + QStringLiteral("/missing.txt"), none, opener));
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
    writeFile(bin + QStringLiteral("/xdg-open"),
        "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"" + QFile::encodeName(noted) + "\"\n");
    QVERIFY(QFile::setPermissions(bin + QStringLiteral("/xdg-open"),
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(bin) + ':' + path);
    const auto restorePath = qScopeGuard([&] { qputenv("PATH", path); });

    const QString item = m_root + QStringLiteral("/album 1/photo.jpg");
    writeFile(item);
    FileUtils::revealInFinder(item);
    QTRY_COMPARE(readFile(noted), QFile::encodeName(m_root + QStringLiteral("/album 1\n")));

    QDBusConnection service = QDBusConnection::connectToBus(m_busAddress, QStringLiteral("fm"));
    FakeFileManager fileManager;
    QVERIFY(service.registerObject(QStringLiteral("/org/freedesktop/FileManager1"), &fileManager,
        QDBusConnection::ExportAllSlots));
    QVERIFY(service.registerService(QStringLiteral("org.freedesktop.FileManager1")));
    QFile::remove(noted);
    FileUtils::revealInFinder(item);
    QTRY_COMPARE(fileManager.shown.size(), 1);
    QCOMPARE(fileManager.shown.first(),
        QStringList { QUrl::fromLocalFile(item).toString(QUrl::FullyEncoded) });
    QTest::qWait(200);
    QVERIFY(!QFileInfo::exists(noted));
    service.unregisterService(QStringLiteral("org.freedesktop.FileManager1"));
    service.unregisterObject(QStringLiteral("/org/freedesktop/FileManager1"));
}

WYL_TEST_MAIN(tst_FileOperations)
#include "tst_fileoperations.moc"
