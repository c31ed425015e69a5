// SPDX-License-Identifier: LGPL-2.1-or-later
#include "fulldisk.h"
#include "wyltest.h"

#include <wyl/fileutils.h>
#include <wyl/settings.h>

#include <QDir>
#include <QMainWindow>
#include <QPointer>
#include <QProcess>

#include <cerrno>
#include <memory>

#include <sys/stat.h>
#include <unistd.h>

using wyl::Settings;

namespace {

// Counts deletions so that the registry's ownership rules can be observed.
class CountingSettings : public Settings
{
public:
    // Passes the settings object on unchanged, so an instance behaves like a plain Settings apart
    // from the counting.
    explicit CountingSettings(QSettings* settings, int* deletions)
        : Settings(settings)
        , m_deletions(deletions)
    {
    }
    // Counts whichever way the object goes: deleted by the registry, by the test itself, or at the
    // end of its scope.
    ~CountingSettings() override { ++*m_deletions; }

private:
    // Not owned. It points at a local of the test function, which therefore has to be declared
    // before, and outlive, each object that counts into it.
    int* m_deletions;
};

} // namespace

// QTest runs the slots in the order of their declaration and calls init() before each test and
// each data row. Tests of the typed accessors work on the shared store(). Tests of what reaches
// the disk use files of their own and look at them from another process or as raw bytes.
class tst_Settings : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void defaultsWhileNothingIsStored();
    void typedValuesRoundTrip();
    void lastFileDirectoryFallsBackWhenGone();
    void perLocationKeys_data();
    void perLocationKeys();
    void registerInstance();
    void deletedByTheApplication();
    void instanceUsesApplicationSettings();
    void doesNotOwnTheSettingsObject();
    void survivesRestart_data();
    void survivesRestart();
    void readsEarlierFiles();
    void syncReportsFailure_data();
    void syncReportsFailure();
    void syncOnceTheDiskHasRoomAgain();
    void windowStateSurvivesRestart_data();
    void windowStateSurvivesRestart();
    void restoreWindowStateRefuses_data();
    void restoreWindowStateRefuses();
    void saveWindowStateOnAFullDisk();

private:
    // The same QSettings object that a default-built Settings::instance() wraps, so a test can
    // look at the raw keys behind the typed getters and setters.
    QSettings* store() const { return wyl::test::TestApplication::testSettings(); }
};

void tst_Settings::init()
{
    // Registering null deletes an instance that an earlier test left behind. The next call of
    // instance() then builds a new one on store().
    Settings::registerInstance(nullptr);
    store()->clear();
}

void tst_Settings::defaultsWhileNothingIsStored()
{
    Settings* s = Settings::instance();
    QCOMPARE(s->language(), QString());
    QCOMPARE(s->recentFiles(), QStringList());
    QCOMPARE(s->hasSubscribed(), false);
    QCOMPARE(s->isMainWindowMaximized(), false);
    QCOMPARE(s->applicationVersion(), QStringLiteral("1.0.0"));
    // With nothing stored, the position and size getters hand back the caller's default, while the
    // version has a built-in one and the last directory falls back to the documents folder.
    QCOMPARE(s->mainWindowPosition(QPoint(10, 20)), QPoint(10, 20));
    QCOMPARE(s->mainWindowSize(QSize(300, 200)), QSize(300, 200));
    QVERIFY(s->mainWindowGeometry().isEmpty());
    QVERIFY(s->mainWindowState().isEmpty());
    QCOMPARE(s->lastFileDirectory(), wyl::FileUtils::documentsRoot());
    QCOMPARE(s->acceptedLicenseVersion(), QString());
}

void tst_Settings::typedValuesRoundTrip()
{
    Settings* s = Settings::instance();
    s->setApplicationVersion(QStringLiteral("2.1"));
    s->setLanguage(QStringLiteral("de"));
    s->setRecentFiles({ QStringLiteral("/a b/c.jpg"), QStringLiteral("/d.png") });
    s->setHasSubscribed(true);
    // A negative coordinate is valid, for instance on a screen left of the primary one, and has to
    // keep its sign.
    s->setMainWindowPosition(QPoint(-5, 7));
    s->setMainWindowSize(QSize(640, 480));
    s->setIsMainWindowMaximized(true);
    // The length is given because the bytes contain a zero; without it QByteArray would stop there
    // and hold one byte instead of three.
    s->setMainWindowGeometry(QByteArray("\x01\x00\xff", 3));
    s->setMainWindowState(QByteArray("state"));
    s->setAcceptedLicenseVersion(QStringLiteral("2.1.3"));
    QVERIFY(s->sync());

    // Read back through a fresh QSettings on the same file, so that the stored types count.
    QSettings reread(store()->fileName(), QSettings::IniFormat);
    Settings fresh(&reread);
    QCOMPARE(fresh.applicationVersion(), QStringLiteral("2.1"));
    QCOMPARE(fresh.language(), QStringLiteral("de"));
    QCOMPARE(fresh.recentFiles(),
        QStringList({ QStringLiteral("/a b/c.jpg"), QStringLiteral("/d.png") }));
    QCOMPARE(fresh.hasSubscribed(), true);
    // The default passed here differs from the stored point, so a getter that wrongly fell back
    // would return (1, 1) and be noticed.
    QCOMPARE(fresh.mainWindowPosition(QPoint(1, 1)), QPoint(-5, 7));
    QCOMPARE(fresh.mainWindowSize(), QSize(640, 480));
    QCOMPARE(fresh.isMainWindowMaximized(), true);
    QCOMPARE(fresh.mainWindowGeometry(), QByteArray("\x01\x00\xff", 3));
    QCOMPARE(fresh.mainWindowState(), QByteArray("state"));
    QCOMPARE(fresh.acceptedLicenseVersion(), QStringLiteral("2.1.3"));
    // These raw keys are the stored format. This one is spelled exactly as in the file of
    // readsEarlierFiles(), so another spelling would lose the values that users already have.
    QCOMPARE(reread.value("/general/HasSubscibed").toBool(), true);
    QCOMPARE(reread.value("/general/AcceptedLicenseVersion").toString(), QStringLiteral("2.1.3"));
    // The geometry bytes lie one level deeper than the getter's name suggests, under "rect" inside
    // "geometry".
    QCOMPARE(
        reread.value("/mainwindow/geometry/rect").toByteArray(), QByteArray("\x01\x00\xff", 3));
}

void tst_Settings::lastFileDirectoryFallsBackWhenGone()
{
    Settings* s = Settings::instance();
    QTemporaryDir folder(wyl::test::homePath() + QStringLiteral("/lastXXXXXX"));
    s->setLastFileDirectory(folder.path());
    QCOMPARE(s->lastFileDirectory(), folder.path());
    // The folder disappears while the setting still names it, and the same Settings object has to
    // notice this at its next read.
    folder.remove();
    QCOMPARE(s->lastFileDirectory(), wyl::FileUtils::documentsRoot());
    // The fallback takes place on reading only; the stored path is not overwritten.
    QCOMPARE(store()->value("/general/lastFileDirectory").toString(), folder.path());
}

// The numbers are values of QStandardPaths::StandardLocation, which perLocationKeys() casts back.
// An empty key marks a location that has no key of its own and shares the general one.
void tst_Settings::perLocationKeys_data()
{
    QTest::addColumn<int>("location");
    QTest::addColumn<QString>("key");
    QTest::newRow("desktop") << 0 << "/general/DesktopLocation";
    QTest::newRow("documents") << 1 << "/general/DocumentsLocation";
    QTest::newRow("fonts") << 2 << "/general/FontsLocation";
    QTest::newRow("applications") << 3 << "/general/ApplicationsLocation";
    QTest::newRow("music") << 4 << "/general/MusicLocation";
    QTest::newRow("movies") << 5 << "/general/MoviesLocation";
    QTest::newRow("pictures") << 6 << "/general/PicturesLocation";
    QTest::newRow("temp") << 7 << "/general/TempLocation";
    QTest::newRow("home") << 8 << "/general/HomeLocation";
    QTest::newRow("data") << 9 << "/general/DataLocation";
    QTest::newRow("cache") << 10 << "/general/CacheLocation";
    QTest::newRow("no key of its own") << 13 << QString();
}

void tst_Settings::perLocationKeys()
{
    QFETCH(int, location);
    QFETCH(QString, key);
    const auto loc = static_cast<QStandardPaths::StandardLocation>(location);
    Settings* s = Settings::instance();
    // Both folders have to exist, since a stored folder that is gone is replaced by a fallback on
    // reading. They differ so that a mix-up of the general key and the location's key shows.
    const QString general = wyl::test::homePath() + QStringLiteral("/Desktop");
    const QString chosen = wyl::test::homePath() + QStringLiteral("/Pictures");
    s->setLastFileDirectory(general);

    s->setLastFileDirectory(loc, chosen);
    // QSettings drops the leading slash of a key, so the general key is listed as
    // "general/lastFileDirectory". That it is the only one shows that the call with the location
    // wrote nothing.
    if (key.isEmpty()) {
        // Stores nothing, and reads the general key.
        QCOMPARE(store()->allKeys(), QStringList { QStringLiteral("general/lastFileDirectory") });
        QCOMPARE(s->lastFileDirectory(loc), general);
        return;
    }
    QCOMPARE(store()->value(key).toString(), chosen);
    QCOMPARE(s->lastFileDirectory(loc), chosen);
    // Storing a folder for one location leaves the general one alone.
    QCOMPARE(s->lastFileDirectory(), general);

    // A vanished folder gives Qt's folder of that kind.
    s->setLastFileDirectory(loc, chosen + QStringLiteral("/gone"));
    QCOMPARE(s->lastFileDirectory(loc), QStandardPaths::writableLocation(loc));
}

// The registry owns what is registered: replacing an instance deletes the old one. The counter
// goes 0 after registering the same object again, 1 after the second object and 2 after null.
void tst_Settings::registerInstance()
{
    int deletions = 0;
    auto* first = new CountingSettings(store(), &deletions);
    Settings::registerInstance(first);
    QCOMPARE(Settings::instance(), first);

    // Registering the current instance once more must change nothing. If the old object were
    // deleted without comparing the two first, the registry would be left with a dangling pointer.
    Settings::registerInstance(Settings::instance());
    QCOMPARE(deletions, 0);
    QCOMPARE(Settings::instance(), first);

    auto* second = new CountingSettings(store(), &deletions);
    Settings::registerInstance(second);
    QCOMPARE(deletions, 1);
    QCOMPARE(Settings::instance(), second);

    Settings::registerInstance(nullptr);
    QCOMPARE(deletions, 2);
}

void tst_Settings::deletedByTheApplication()
{
    int deletions = 0;
    {
        // An object on the stack must not be deleted by the registry, so its destructor has to
        // take it out of the registry when the scope ends.
        CountingSettings onStack(store(), &deletions);
        Settings::registerInstance(&onStack);
        QCOMPARE(Settings::instance(), &onStack);
    }
    QCOMPARE(deletions, 1);
    // Neither handed out nor deleted a second time once it is gone.
    auto* next = new CountingSettings(store(), &deletions);
    // If the registry still held the address of onStack, this call would delete it again and the
    // counter would read 2.
    Settings::registerInstance(next);
    QCOMPARE(deletions, 1);
    QCOMPARE(Settings::instance(), next);
    // The same rule for an object on the heap that its creator deletes while it is registered.
    delete next;
    QCOMPARE(deletions, 2);
    Settings* built = Settings::instance();
    // The type is tested instead of the address, because a new object may be placed where the
    // deleted one was.
    QVERIFY(!dynamic_cast<CountingSettings*>(built));
    QCOMPARE(built->settings(), store());
}

void tst_Settings::instanceUsesApplicationSettings()
{
    Settings::registerInstance(nullptr);
    Settings* built = Settings::instance();
    QVERIFY(built);
    QCOMPARE(built->settings(), store());
    // The instance is built once and kept, so callers may compare or hold the pointer until
    // another one is registered.
    QCOMPARE(Settings::instance(), built);
}

void tst_Settings::doesNotOwnTheSettingsObject()
{
    // QSettings is a QObject, so this pointer turns null when the object is destroyed. That
    // answers whether somebody deleted it without touching memory that may be gone.
    QPointer<QObject> watched;
    {
        auto* own = new QSettings(
            wyl::test::homePath() + QStringLiteral("/own.ini"), QSettings::IniFormat);
        watched = own;
        Settings::registerInstance(new Settings(own));
        // QSettings writes a pending change from the event loop, on sync() or in its destructor.
        // None of these happens before the check below, so the file cannot exist yet unless the
        // deleted Settings had synced.
        Settings::instance()->setLanguage(QStringLiteral("fr"));
        Settings::registerInstance(nullptr);
        QVERIFY(watched);
        // Nothing synced on its behalf: the value is still only in memory.
        QVERIFY(!QFile::exists(own->fileName()));
        delete own;
    }
    QVERIFY(!watched);
}

namespace {

// Runs the settings probe and returns its report, one "key=value" per line.
QStringList runProbe(const QStringList& arguments)
{
    QProcess probe;
    probe.start(QStringLiteral(WYL_SETTINGS_PROBE), arguments);
    // A probe that does not start, hangs for 30 seconds, crashes or returns a nonzero code gives
    // an empty list. The callers' checks for certain lines then fail, and the warning tells why.
    if (!probe.waitForFinished(30000) || probe.exitStatus() != QProcess::NormalExit
        || probe.exitCode() != 0) {
        qWarning("settings probe failed: %s", probe.readAllStandardError().constData());
        return {};
    }
    return QString::fromUtf8(probe.readAllStandardOutput()).split(QLatin1Char('\n'));
}

} // namespace

void tst_Settings::survivesRestart_data()
{
    QTest::addColumn<QString>("format");
    QTest::newRow("IniFormat") << "ini";
    QTest::newRow("NativeFormat") << "native";
}

// Every value stored in one run reads back the same in the next.
void tst_Settings::survivesRestart()
{
    QFETCH(QString, format);
    QTemporaryDir dir(wyl::test::homePath() + QStringLiteral("/restartXXXXXX"));
    const QString file = dir.filePath(QStringLiteral("app.ini"));
    // Each run is a process of its own, so what the next one reads can only come from the file and
    // not from values that QSettings shares within a process.
    const QStringList written = runProbe({ format, QStringLiteral("write"), file, dir.path() });
    QVERIFY(written.contains(QStringLiteral("language=de")));
    QVERIFY(written.contains(QStringLiteral("hasSubscribed=1")));
    // Location 6 is the pictures folder, as in perLocationKeys_data(). The probe stores the folder
    // given as its last argument, which has to exist to be read back.
    QVERIFY(written.contains(QStringLiteral("location6=") + dir.path()));
    QVERIFY(written.contains(QStringLiteral("custom=nested")));
    QVERIFY(written.contains(QStringLiteral("acceptedLicenseVersion=2.5.1")));
    // The whole reports are compared, so values not named above are covered as well.
    QCOMPARE(runProbe({ format, QStringLiteral("read"), file, dir.path() }), written);

    // A value changed in a later run is the one the run after it reads.
    QStringList changed = written;
    changed.replaceInStrings(QStringLiteral("language=de"), QStringLiteral("language=fr"));
    QCOMPARE(runProbe({ format, QStringLiteral("change"), file, dir.path() }), changed);
    // A third process shows that the change reached the file and not just the memory of the run
    // that made it.
    QCOMPARE(runProbe({ format, QStringLiteral("read"), file, dir.path() }), changed);
}

// Earlier versions stored the "/general/" keys as Qt writes the group "general".
void tst_Settings::readsEarlierFiles()
{
    // In an INI file, Qt keeps the section [General] for keys without a group, so a group that is
    // itself called "general" is written as [%General].
    const QByteArray content("[%General]\nUILanguage=fr\nHasSubscibed=true\n"
                             "recentFileList=/x.png, /y.png\n");
    QTemporaryDir dir(wyl::test::homePath() + QStringLiteral("/earlierXXXXXX"));
    const QString file = dir.filePath(QStringLiteral("app.ini"));
    QFile out(file);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(content);
    // Closing writes out the buffered bytes; the probe would otherwise find an empty file.
    out.close();
    const QStringList report
        = runProbe({ QStringLiteral("ini"), QStringLiteral("read"), file, dir.path() });
    QVERIFY(report.contains(QStringLiteral("language=fr")));
    QVERIFY(report.contains(QStringLiteral("hasSubscribed=1")));
    // The comma-separated value is read as a list of two files, without the space after the comma,
    // and the probe joins them with a bar.
    QVERIFY(report.contains(QStringLiteral("recentFiles=/x.png|/y.png")));
}

namespace {

// What one run of the settings probe printed and warned.
struct ProbeRun
{
    // True when the probe ended by itself in time with an exit code other than 2 or 3. It says
    // nothing about whether sync() succeeded; the report does.
    bool finished = false;
    QStringList report;
    QString warnings;
};

ProbeRun runProbeAs(const QStringList& arguments)
{
    ProbeRun run;
    QProcess probe;
    probe.start(QStringLiteral(WYL_SETTINGS_PROBE), arguments);
    // Unlike in runProbe(), a nonzero exit code is not a failure as such, because a run whose
    // sync() fails is what the test wants to examine. Output and warnings are kept in any case.
    run.finished = probe.waitForFinished(30000) && probe.exitStatus() == QProcess::NormalExit
        && probe.exitCode() != 2 && probe.exitCode() != 3;
    run.report = QString::fromUtf8(probe.readAllStandardOutput()).split(QLatin1Char('\n'));
    run.warnings = QString::fromLocal8Bit(probe.readAllStandardError());
    return run;
}

// An empty result stands for an empty file as well as for one that cannot be opened, so
// syncReportsFailure() makes sure its first reading is not empty before it compares with it.
QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Serves as user and group id of the files handed over, and is given to the probe as the user to
// run as.
const uid_t kNobody = 65534;

} // namespace

// The first column selects the obstacle that syncReportsFailure() sets up; the second is the errno
// whose text the warning must contain. The row with 0 is the counter-check: with no obstacle the
// same probe run has to succeed.
void tst_Settings::syncReportsFailure_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("error");
    QTest::newRow("full disk") << "full" << ENOSPC;
    QTest::newRow("read-only file system") << "read-only mount" << EROFS;
    QTest::newRow("read-only file") << "read-only file" << EACCES;
    QTest::newRow("file of another user") << "other user" << EACCES;
    QTest::newRow("writable file") << "writable" << 0;
}

// sync() says whether the values reached the disk; when they did not, a warning names the file
// and the reason, and the next run reads what was there before.
void tst_Settings::syncReportsFailure()
{
    QFETCH(QString, how);
    QFETCH(int, error);
    const bool root = ::geteuid() == 0;
    // Root writes any file whatever its mode, so the probe drops to an ordinary user for those.
    const bool asOtherUser
        = root && (how == QLatin1String("read-only file") || how == QLatin1String("other user"));
    if (how == QLatin1String("other user") && !root)
        WYL_SERVICE_MISSING("a file of another user needs root to be made");

    // Outside the temporary home, which no other user may enter.
    QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/wylsettings-XXXXXX"));
    QVERIFY(dir.isValid());
    // QTemporaryDir lets only its owner in. Without these rights for others, the probe running as
    // another user would be stopped at this folder instead of at the obstacle under test.
    QVERIFY(QFile::setPermissions(dir.path(),
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
            | QFileDevice::ReadOther | QFileDevice::ExeOther));
    // Declared after dir, so it is destroyed before the folder that contains it is removed.
    std::unique_ptr<wyl::test::FullDisk> disk;
    QString folder = dir.filePath(QStringLiteral("settings"));
    if (how == QLatin1String("full") || how == QLatin1String("read-only mount")) {
        disk = std::make_unique<wyl::test::FullDisk>(folder);
        if (!disk->isMounted())
            WYL_SERVICE_MISSING(
                qPrintable(QStringLiteral("no small file system to fill: ") + disk->errorString()));
    } else {
        QVERIFY(QDir().mkpath(folder));
    }
    const QString file = folder + QStringLiteral("/app.ini");
    // The first write happens before any obstacle is in place, so there is an earlier content that
    // a failed sync() has to preserve.
    const QStringList written
        = runProbe({ QStringLiteral("ini"), QStringLiteral("write"), file, folder });
    QVERIFY(written.contains(QStringLiteral("language=de")));
    const QByteArray before = contentOf(file);
    QVERIFY(!before.isEmpty());

    const QByteArray nativeFile = QFile::encodeName(file);
    const QByteArray nativeFolder = QFile::encodeName(folder);
    if (how == QLatin1String("full")) {
        QVERIFY(disk->fill());
    } else if (how == QLatin1String("read-only mount")) {
        QVERIFY(disk->makeReadOnly());
    } else if (how == QLatin1String("read-only file")) {
        QCOMPARE(::chmod(nativeFile.constData(), 0444), 0);
        if (asOtherUser) {
            // File and folder both go to the probe's user, so that the file's mode 0444 is what
            // refuses the write and not its owner.
            QCOMPARE(::chown(nativeFile.constData(), kNobody, kNobody), 0);
            QCOMPARE(::chown(nativeFolder.constData(), kNobody, kNobody), 0);
        }
    } else if (how == QLatin1String("other user")) {
        // The folder lets anyone write, so that only the file's owner and mode stand in the way.
        QCOMPARE(::chmod(nativeFile.constData(), 0600), 0);
        QCOMPARE(::chmod(nativeFolder.constData(), 0777), 0);
    }

    QStringList arguments { QStringLiteral("ini"), QStringLiteral("sync"), file, folder };
    if (asOtherUser)
        arguments << QString::number(kNobody);
    const ProbeRun run = runProbeAs(arguments);
    QVERIFY2(run.finished, qPrintable(run.warnings));
    const bool synced = error == 0;
    // For example, ENOSPC expects "synced=0" and the writable row "synced=1".
    QVERIFY2(run.report.contains(QStringLiteral("synced=%1").arg(int(synced))),
        qPrintable(run.report.join(QLatin1Char('\n')) + run.warnings));
    if (synced) {
        QVERIFY2(run.warnings.isEmpty(), qPrintable(run.warnings));
        QVERIFY(contentOf(file) != before);
        QVERIFY(runProbe({ QStringLiteral("ini"), QStringLiteral("read"), file, folder })
                    .contains(QStringLiteral("language=fr")));
        return;
    }
    QVERIFY2(run.warnings.contains(file), qPrintable(run.warnings));
    // The text is made from the error number at run time, because its wording depends on the
    // system and its language.
    QVERIFY2(run.warnings.contains(qt_error_string(error)), qPrintable(run.warnings));
    // What was on the disk is still there, whole.
    QCOMPARE(contentOf(file), before);
    QVERIFY(runProbe({ QStringLiteral("ini"), QStringLiteral("read"), file, folder })
                .contains(QStringLiteral("language=de")));
    if (disk && how == QLatin1String("full")) {
        // The filler's name begins with a dot, so it is listed only with QDir::Hidden.
        QStringList left = QDir(folder).entryList(QDir::Files | QDir::Hidden);
        left.sort();
        // A lock file or a half-written temporary file left by the failed write would appear here
        // as a third entry.
        QCOMPARE(left, (QStringList { QStringLiteral(".filler"), QStringLiteral("app.ini") }));
    }
}

// QSettings goes on reporting a failed write after later writes succeed; sync() does not.
void tst_Settings::syncOnceTheDiskHasRoomAgain()
{
    wyl::test::FullDisk disk(wyl::test::homePath() + QStringLiteral("/room"));
    if (!disk.isMounted())
        WYL_SERVICE_MISSING(
            qPrintable(QStringLiteral("no small file system to fill: ") + disk.errorString()));
    const QString file = disk.folder() + QStringLiteral("/app.ini");
    // From the bytes: another QSettings on the file in this process would share the values
    // that the first one holds in memory.
    const auto onDisk = [&] {
        // The 11 skips "UILanguage=" itself: from "UILanguage=de" and a line break the rest up to
        // the break is "de". A file without the key gives an empty string.
        const QByteArray bytes = contentOf(file);
        const qsizetype start = bytes.indexOf("UILanguage=");
        return start < 0 ? QString()
                         : QString::fromUtf8(bytes.mid(start + 11).split('\n').value(0));
    };
    {
        // This local hides the member function store(). The block ends before disk is destroyed,
        // so no settings object is still using the file by then.
        QSettings store(file, QSettings::IniFormat);
        Settings settings(&store);
        settings.setLanguage(QStringLiteral("de"));
        QVERIFY(settings.sync());
        QVERIFY(disk.fill());

        settings.setLanguage(QStringLiteral("fr"));
        // An expected message has to be announced before the call that prints it. Each
        // announcement covers one message, and the test fails if it does not come, so this also
        // requires the warning.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("No space left")));
        QVERIFY(!settings.sync());
        QCOMPARE(onDisk(), QStringLiteral("de"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("No space left")));
        // No value was set in between: the unsaved one still counts as pending, and a repeated
        // sync() must not claim success.
        QVERIFY(!settings.sync());

        // The value kept in memory reaches the disk once there is room.
        QVERIFY(disk.makeRoom());
        QVERIFY(settings.sync());
        QCOMPARE(onDisk(), QStringLiteral("fr"));
        // A new value after the recovery shows that later writes work too, not just the one that
        // was waiting.
        settings.setLanguage(QStringLiteral("it"));
        QVERIFY(settings.sync());
        QCOMPARE(onDisk(), QStringLiteral("it"));

        // Full again: the failure is seen again.
        QVERIFY(disk.fill());
        settings.setLanguage(QStringLiteral("es"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("No space left")));
        QVERIFY(!settings.sync());
        QCOMPARE(onDisk(), QStringLiteral("it"));
    }
    // Without a settings object nothing reaches any disk.
    QVERIFY(!Settings(nullptr).sync());
}

void tst_Settings::windowStateSurvivesRestart_data()
{
    QTest::addColumn<bool>("maximized");
    QTest::newRow("normal") << false;
    QTest::newRow("maximized") << true;
}

// A main window saved at the end of one run comes back in the next where the user left it,
// with its tool bar and dock widget where they were.
void tst_Settings::windowStateSurvivesRestart()
{
    QFETCH(bool, maximized);
    QTemporaryDir dir(wyl::test::homePath() + QStringLiteral("/windowXXXXXX"));
    const QString file = dir.filePath(QStringLiteral("app.ini"));

    // What a window that finds nothing stored looks like.
    QStringList fresh = runProbe({ QStringLiteral("window"), QStringLiteral("restore"), file });
    QCOMPARE(fresh.value(0), QStringLiteral("restored=0"));
    // The first line tells the outcome and differs between saving and restoring; the remaining
    // lines describe the window and can be compared.
    fresh.removeFirst();

    QStringList arguments { QStringLiteral("window"), QStringLiteral("save"), file };
    if (maximized)
        arguments << QStringLiteral("maximized");
    QStringList saved = runProbe(arguments);
    QCOMPARE(saved.value(0), QStringLiteral("saved=1"));
    saved.removeFirst();
    QVERIFY(saved.contains(QStringLiteral("maximized=%1").arg(int(maximized))));
    // The tool bar is visible only in the maximized run, so the two rows together cover a hidden
    // and a visible one.
    QVERIFY(saved.contains(QStringLiteral("toolBarVisible=%1").arg(int(maximized))));
    QVERIFY(saved.contains(QStringLiteral("dockArea=%1").arg(int(Qt::RightDockWidgetArea))));
    QVERIFY(saved.contains(QStringLiteral("toolBarArea=%1").arg(int(Qt::BottomToolBarArea))));
    // If the saved window looked like a fresh one, the comparison after restoring would pass even
    // though nothing had been restored.
    QVERIFY(saved != fresh);

    QStringList restored = runProbe({ QStringLiteral("window"), QStringLiteral("restore"), file });
    QCOMPARE(restored.value(0), QStringLiteral("restored=1"));
    restored.removeFirst();
    QCOMPARE(restored, saved);

    // Under the keys that exist for it, as the geometry and state getters read them.
    QSettings store(file, QSettings::IniFormat);
    const Settings settings(&store);
    QVERIFY(!settings.mainWindowGeometry().isEmpty());
    QVERIFY(!settings.mainWindowState().isEmpty());
}

namespace {
// A main window's state, damaged in the file, on which Qt 6.4's reader crashes.
QByteArray damagedState()
{
    // If the data file is missing, the result is empty, which restoreWindowStateRefuses() rules
    // out before it uses these bytes.
    const QSettings file(
        QStringLiteral(WYL_FOUNDATION_DATA "/damaged-window-state.ini"), QSettings::IniFormat);
    return file.value(QStringLiteral("mainwindow/state")).toByteArray();
}
} // namespace

void tst_Settings::restoreWindowStateRefuses_data()
{
    QTest::addColumn<QByteArray>("geometry");
    QTest::addColumn<QByteArray>("state");
    // Says whether the state is stored through its setter, or put straight into the QSettings so
    // that the setter's check belongs to other bytes.
    QTest::addColumn<bool>("checked");
    QTest::addColumn<QStringList>("warnings");
    // Says whether the geometry is expected to be applied although the call as a whole is refused.
    QTest::addColumn<bool>("placed");
    QMainWindow model;
    // The size differs from the 300 by 200 that the test gives its window, so the final size tells
    // whether the geometry was applied.
    model.setGeometry(40, 50, 333, 222);
    const QByteArray geometry = model.saveGeometry();
    const QByteArray state = model.saveState();
    const QString noGeometry = QStringLiteral("stored geometry of the main window could not be");
    const QString noState = QStringLiteral("stored state of the main window could not be read");
    const QString changed = QStringLiteral("state of the main window was not written by");
    QTest::newRow("nothing stored")
        << QByteArray() << QByteArray() << true << QStringList() << false;
    QTest::newRow("geometry no geometry") << QByteArray("\x01\x02geometry", 10) << state << true
                                          << QStringList { noGeometry } << false;
    QTest::newRow("state no state")
        << geometry << QByteArray("state\x00\xff", 7) << true << QStringList { noState } << true;
    QTest::newRow("neither") << QByteArray("\xff", 1) << QByteArray("\xff", 1) << true
                             << QStringList { noGeometry, noState } << false;
    // These bytes must be refused before Qt's own reader gets them, since that reader can crash on
    // them.
    QTest::newRow("state changed in the file")
        << geometry << damagedState() << false << QStringList { changed } << true;
    // The state itself is valid here; it is refused only because the stored check was made for
    // other bytes.
    QTest::newRow("state stored without its check")
        << QByteArray() << state << false << QStringList { changed } << false;
}

// Bytes that are no geometry or state, or a state changed in the file, leave the window as it
// was, with a warning; what could be read is applied.
void tst_Settings::restoreWindowStateRefuses()
{
    QFETCH(QByteArray, geometry);
    QFETCH(QByteArray, state);
    QFETCH(bool, checked);
    QFETCH(QStringList, warnings);
    QFETCH(bool, placed);
    QVERIFY(!damagedState().isEmpty());
    Settings* s = Settings::instance();
    s->setMainWindowGeometry(geometry);
    // When the state is to be unchecked, the setter first stores a check for "other". The line
    // after it then replaces the state alone, as an edit of the file would.
    s->setMainWindowState(checked ? state : QByteArray("other"));
    if (!checked)
        store()->setValue(QStringLiteral("/mainwindow/state"), state);
    QMainWindow window;
    window.resize(300, 200);
    for (const QString& warning : std::as_const(warnings))
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(warning));
    // The call reports success only if both parts were restored, so it is false even in the rows
    // where the geometry was applied.
    QVERIFY(!s->restoreWindowState(&window));
    QCOMPARE(window.size(), placed ? QSize(333, 222) : QSize(300, 200));
    // A null window is refused with a warning, not dereferenced, even when values are stored.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("needs a window")));
    QVERIFY(!s->restoreWindowState(nullptr));
}

// On a full disk the window's state does not reach the file, the call says so, and the file
// keeps what it held.
void tst_Settings::saveWindowStateOnAFullDisk()
{
    wyl::test::FullDisk disk(wyl::test::homePath() + QStringLiteral("/windowdisk"));
    if (!disk.isMounted())
        WYL_SERVICE_MISSING(
            qPrintable(QStringLiteral("no small file system to fill: ") + disk.errorString()));
    const QString file = disk.folder() + QStringLiteral("/app.ini");
    QSettings store(file, QSettings::IniFormat);
    Settings settings(&store);
    settings.setLanguage(QStringLiteral("de"));
    QVERIFY(settings.sync());
    const QByteArray before = contentOf(file);
    QVERIFY(disk.fill());

    QMainWindow window;
    window.setGeometry(10, 20, 400, 300);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("No space left")));
    // There is no sync() here, so saveWindowState() itself has to write to the disk and report the
    // failure.
    QVERIFY(!settings.saveWindowState(&window));
    QCOMPARE(contentOf(file), before);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("needs a window")));
    QVERIFY(!settings.saveWindowState(nullptr));

    QVERIFY(disk.makeRoom());
    QVERIFY(settings.saveWindowState(&window));
    // The file held only the language before, so the word can only come from the window's keys.
    QVERIFY(contentOf(file).contains("geometry"));
}

WYL_TEST_MAIN(tst_Settings)
#include "tst_settings.moc"
