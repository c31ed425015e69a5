// SPDX-License-Identifier: LGPL-2.1-or-later
#include <wyl/helpmanager.h>
#include <wyl/updateservice.h>

#include "httptestserver.h"
#include "messageanswerer.h"
#include "urlcatcher.h"
#include "wyltest.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QNetworkProxy>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QScopeGuard>
#include <QSettings>
#include <QSignalSpy>

using wyl::UpdateService;
using wyl::test::HttpTestServer;
using wyl::test::MessageAnswerer;

namespace {

QByteArray pad(const QByteArray& version)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<XML_DIZ_INFO><Company_Info><Company_Name>"
           "Example</Company_Name></Company_Info><Program_Info><Program_Name>Photo Tool"
           "</Program_Name><Program_Version>"
        + version + "</Program_Version></Program_Info></XML_DIZ_INFO>\n";
}

HttpTestServer::Handler servePad(const QByteArray& version)
{
    return HttpTestServer::answer(HttpTestServer::response(200, pad(version)));
}

HttpTestServer::Handler serveBytes(const QByteArray& body)
{
    return HttpTestServer::answer(HttpTestServer::response(200, body));
}

QByteArray padFile(const char* name)
{
    QFile file(QStringLiteral(WYL_PAD_FILES "/") + QLatin1String(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A PAD file with a release date and change information.
QByteArray releasePad(const QByteArray& version, const QByteArray& changes)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<XML_DIZ_INFO><Program_Info>"
           "<Program_Name>Photo Tool</Program_Name><Program_Version>"
        + version
        + "</Program_Version><Program_Release_Month>11</Program_Release_Month>"
          "<Program_Release_Day>03</Program_Release_Day><Program_Release_Year>2026"
          "</Program_Release_Year><Program_Change_Info>"
        + changes + "</Program_Change_Info></Program_Info></XML_DIZ_INFO>\n";
}

const QString skipButton = QStringLiteral("Skip This Version");

const QString newVersion = QStringLiteral("A new version of Photo Tool is available!");
const QString upToDate = QStringLiteral("Your software is up to date. | Photo Tool (1.0.0) is "
                                        "currently the newest version available.");
const QString failed = QStringLiteral("Checking for an update failed. | An error occurred in "
                                      "retrieving update information. Please try again later.");

QString newVersionMessage(const QString& latest)
{
    return newVersion + QStringLiteral(" | The latest version of Photo Tool is ") + latest
        + QStringLiteral(" (you have 1.0.0).\n\nClick \"OK\" to visit the product web page. "
                         "There you get detailed information and can download the new version.");
}

// The service's own scheduling timer (its sessions have timers too, and an announcement that
// waits for the user has one of its own).
QTimer* scheduleTimer(UpdateService* service)
{
    const QList<QTimer*> timers
        = service->findChildren<QTimer*>(QString(), Qt::FindDirectChildrenOnly);
    for (QTimer* timer : timers) {
        if (timer->objectName() != QLatin1String("wyl_announcementTimer"))
            return timer;
    }
    return nullptr;
}

bool near(const QDateTime& actual, const QDateTime& expected)
{
    return actual.isValid() && expected.isValid() && qAbs(actual.secsTo(expected)) <= 5;
}

// What each label of every message box that comes up offers: how it reads its text and
// whether a link in it would open. Each label is also clicked all over, as a user hunting
// for the link would; then the box is closed with Cancel.
class LabelInspector : public QObject
{
    Q_OBJECT
public:
    LabelInspector()
    {
        connect(&m_timer, &QTimer::timeout, this, &LabelInspector::look);
        m_timer.start(20);
    }

    QStringList informativeTexts;
    // "format links" of each label with text, e.g. "PlainText closed" or "AutoText open".
    QStringList labels;

private:
    void look()
    {
        const QWidgetList windows = QApplication::topLevelWidgets();
        for (QWidget* window : windows) {
            auto* box = qobject_cast<QMessageBox*>(window);
            if (!box || !box->isVisible())
                continue;
            informativeTexts << box->informativeText();
            const QList<QLabel*> found = box->findChildren<QLabel*>();
            for (QLabel* label : found) {
                if (label->text().isEmpty())
                    continue;
                const bool links = label->openExternalLinks()
                    || (label->textInteractionFlags()
                        & (Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard));
                labels << QString::fromLatin1(
                              QMetaEnum::fromType<Qt::TextFormat>().valueToKey(label->textFormat()))
                        + (links ? QStringLiteral(" open") : QStringLiteral(" closed"));
                for (int y = 1; y < label->height(); y += 4) {
                    for (int x = 1; x < label->width(); x += 4)
                        QTest::mouseClick(label, Qt::LeftButton, {}, QPoint(x, y));
                }
            }
            box->done(QMessageBox::Cancel);
        }
    }

    QTimer m_timer;
};

enum class Stored
{
    None,
    Past,
    Future
};
enum class Call
{
    Background,
    SettingsChanged
};
enum class Expected
{
    Unchanged,
    Invalid,
    Now,
    OneDay,
    SevenDays,
    OneMonth
};

} // namespace

Q_DECLARE_METATYPE(HttpTestServer::Handler)

class tst_UpdateService : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void compareVersions_data();
    void compareVersions();
    void schedule_data();
    void schedule();
    void dueCheckRunsSilently_data();
    void dueCheckRunsSilently();
    void visibleCheck_data();
    void visibleCheck();
    void errorBoxIsReused();
    void secondCheckAndCancel();
    void windowClosedDuringCheck();
    void turningOffStopsPendingCheck();
    void downloadedTextIsPlain_data();
    void downloadedTextIsPlain();
    void handEditedInterval_data();
    void handEditedInterval();
    void settingsWrittenWhenChanged_data();
    void settingsWrittenWhenChanged();
    void scheduleReachesNextProcess_data();
    void scheduleReachesNextProcess();
    void application_data();
    void application();
    void outcomeSignal_data();
    void outcomeSignal();
    void releaseNotes_data();
    void releaseNotes();
    void versionComparison_data();
    void versionComparison();
    void skipVersion_data();
    void skipVersion();
    void skipVersionReachesNextProcess();
    void remindLaterAcrossRestart();
    void announcementWaitsForUser_data();
    void announcementWaitsForUser();

private:
    std::unique_ptr<QSettings> freshSettings();
    // A "Photo Tool" bundle with the update probe, whose distributor file names @p padBaseUrl;
    // returns the probe's path. Its settings file is settingsFile(program).
    QString makeBundle(const QByteArray& padBaseUrl);
    static QString settingsFile(const QString& program);
    // Runs the probe with the running version 1.0.0 while this process serves it: its lines
    // of output and "exit=CODE".
    static QStringList runProbe(const QString& program, const QStringList& arguments);
    QTemporaryDir m_dir;
    int m_settingsCount = 0;
};

void tst_UpdateService::initTestCase()
{
    for (const char* variable : { "http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY",
             "all_proxy", "ALL_PROXY", "no_proxy", "NO_PROXY" })
        qunsetenv(variable);
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    QCoreApplication::setApplicationName(QStringLiteral("Photo Tool"));
    QVERIFY(m_dir.isValid());
}

void tst_UpdateService::init()
{
    wyl::HelpManager::instance()->init();
}

void tst_UpdateService::cleanup()
{
    // Nothing of a test stays up for the next one.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (qobject_cast<QDialog*>(widget))
            QVERIFY2(!widget->isVisible(), widget->metaObject()->className());
    }
}

std::unique_ptr<QSettings> tst_UpdateService::freshSettings()
{
    return std::make_unique<QSettings>(
        m_dir.filePath(QStringLiteral("settings-%1.ini").arg(++m_settingsCount)),
        QSettings::IniFormat);
}

void tst_UpdateService::compareVersions_data()
{
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("latest");
    QTest::addColumn<bool>("newer");
    QTest::newRow("numbers, not text") << "1.9"
                                       << "1.10" << true;
    QTest::newRow("older") << "1.10"
                           << "1.9" << false;
    QTest::newRow("missing numbers are 0") << "1.2"
                                           << "1.2.0" << false;
    QTest::newRow("fourth number ignored") << "1.2.3.4"
                                           << "1.2.3.5" << false;
    QTest::newRow("third number counts") << "1.2.3"
                                         << "1.2.4" << true;
    QTest::newRow("letters count as 0") << "2.0"
                                        << "2.0b" << false;
    QTest::newRow("empty PAD version") << "1.0"
                                       << "" << false;
    QTest::newRow("anything is newer than nothing") << ""
                                                    << "0.0.1" << true;
    QTest::newRow("major wins") << "1.99.99"
                                << "2" << true;
}

void tst_UpdateService::compareVersions()
{
    QFETCH(QString, current);
    QFETCH(QString, latest);
    QFETCH(bool, newer);
    const UpdateService service;
    QCOMPARE(service.compareVersions(current, latest), newer);
    QVERIFY(service.splitVersionString(latest).size() >= 3);
}

void tst_UpdateService::schedule_data()
{
    QTest::addColumn<bool>("automatic");
    QTest::addColumn<int>("interval");
    QTest::addColumn<Stored>("stored");
    QTest::addColumn<Call>("call");
    // What serviceSettingsDidChange() is given, for Call::SettingsChanged.
    QTest::addColumn<bool>("newAutomatic");
    QTest::addColumn<int>("newInterval");
    QTest::addColumn<Expected>("expected");
    QTest::addColumn<bool>("checkPending");

    QTest::newRow("first run sets a month ahead") << true << 30 << Stored::None << Call::Background
                                                  << false << 0 << Expected::OneMonth << false;
    QTest::newRow("first run, daily")
        << true << 1 << Stored::None << Call::Background << false << 0 << Expected::OneDay << false;
    QTest::newRow("first run, weekly") << true << 7 << Stored::None << Call::Background << false
                                       << 0 << Expected::SevenDays << false;
    QTest::newRow("past date is due") << true << 30 << Stored::Past << Call::Background << false
                                      << 0 << Expected::Unchanged << true;
    QTest::newRow("future date waits") << true << 7 << Stored::Future << Call::Background << false
                                       << 0 << Expected::Unchanged << false;
    QTest::newRow("automatic off, no date") << false << 30 << Stored::None << Call::Background
                                            << false << 0 << Expected::Invalid << false;
    QTest::newRow("automatic off, past date") << false << 30 << Stored::Past << Call::Background
                                              << false << 0 << Expected::Unchanged << false;
    QTest::newRow("odd interval is due at once")
        << true << 3 << Stored::None << Call::Background << false << 0 << Expected::Now << true;
    // A check that was due before the change is still pending a minute later.
    QTest::newRow("settings changed to weekly")
        << true << 30 << Stored::Past << Call::SettingsChanged << true << 7 << Expected::SevenDays
        << true;
    QTest::newRow("settings changed to monthly")
        << true << 1 << Stored::None << Call::SettingsChanged << true << 30 << Expected::OneMonth
        << false;
    QTest::newRow("settings changed to off, date due")
        << true << 30 << Stored::Past << Call::SettingsChanged << false << 30 << Expected::Unchanged
        << false;
    QTest::newRow("settings changed to off, date ahead")
        << true << 30 << Stored::Future << Call::SettingsChanged << false << 7
        << Expected::Unchanged << false;
}

// What checkForUpdatesInBackground() and serviceSettingsDidChange() make of the stored schedule.
void tst_UpdateService::schedule()
{
    QFETCH(bool, automatic);
    QFETCH(int, interval);
    QFETCH(Stored, stored);
    QFETCH(Call, call);
    QFETCH(bool, newAutomatic);
    QFETCH(int, newInterval);
    QFETCH(Expected, expected);
    QFETCH(bool, checkPending);

    const QDateTime now = QDateTime::currentDateTime();
    QDateTime storedDate;
    if (stored == Stored::Past)
        storedDate = now.addDays(-2);
    else if (stored == Stored::Future)
        storedDate = now.addDays(3);

    auto settings = freshSettings();
    settings->setValue(QStringLiteral("/update/isAutomatic"), automatic);
    settings->setValue(QStringLiteral("/update/checkInterval"), interval);
    if (storedDate.isValid())
        settings->setValue(QStringLiteral("/update/nextCheck"), storedDate);
    settings->sync();

    UpdateService service;
    service.init(settings.get());
    QCOMPARE(service.isAutomaticCheckEnabled(), automatic);
    QCOMPARE(int(service.checkInterval()), interval);
    QCOMPARE(service.nextCheckDate(), storedDate);

    if (call == Call::Background) {
        service.checkForUpdatesInBackground();
    } else {
        // As at start-up; a due check is then pending. Turning checks off stops it.
        service.checkForUpdatesInBackground();
        service.serviceSettingsDidChange(newAutomatic, UpdateService::UpdateInterval(newInterval));
        QCOMPARE(service.isAutomaticCheckEnabled(), newAutomatic);
        QCOMPARE(int(service.checkInterval()), newInterval);
    }

    const QDateTime next = service.nextCheckDate();
    switch (expected) {
    case Expected::Unchanged:
        QCOMPARE(next, storedDate);
        break;
    case Expected::Invalid:
        QVERIFY(!next.isValid());
        break;
    case Expected::Now:
        QVERIFY(near(next, now));
        break;
    case Expected::OneDay:
        QVERIFY(near(next, now.addDays(1)));
        break;
    case Expected::SevenDays:
        QVERIFY(near(next, now.addDays(7)));
        break;
    case Expected::OneMonth:
        // A calendar month, not 30 days (they differ unless the month has 30 days).
        QVERIFY2(near(next, now.addMonths(1)), qPrintable(next.toString(Qt::ISODate)));
        break;
    }

    QTimer* timer = scheduleTimer(&service);
    QCOMPARE(timer && timer->isActive(), checkPending);
    if (checkPending) {
        QCOMPARE(timer->interval(), 60000);
        QVERIFY(timer->isSingleShot());
    }
    QVERIFY(!service.isChecking());
}

void tst_UpdateService::dueCheckRunsSilently_data()
{
    QTest::addColumn<HttpTestServer::Handler>("handler");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("newer version is told")
        << servePad("2.4.1") << QStringList { newVersionMessage(QStringLiteral("2.4.1")) };
    QTest::newRow("same version says nothing") << servePad("1.0") << QStringList();
    QTest::newRow("failure says nothing")
        << HttpTestServer::answer(HttpTestServer::response(404, "no")) << QStringList();
    QTest::newRow("not XML says nothing")
        << HttpTestServer::answer(HttpTestServer::response(200, "Program_Version=9"))
        << QStringList();
}

// A date in the past makes the scheduled check run a minute later, silently.
void tst_UpdateService::dueCheckRunsSilently()
{
    QFETCH(HttpTestServer::Handler, handler);
    QFETCH(QStringList, messages);

    HttpTestServer server(handler);
    wyl::HelpManager::instance()->setTarven_PADFileBaseURL(QString::fromLatin1(server.baseUrl()));
    const wyl::test::UrlCatcher catcher;
    MessageAnswerer answerer(QMessageBox::Cancel);
    // The user is at the application, so a new version is told at once.
    QMainWindow window;
    window.show();
    QApplication::setActiveWindow(&window);

    UpdateService service;
    service.init(nullptr);
    const QDateTime due = QDateTime::currentDateTime().addSecs(-60);
    service.setNextCheckDate(due);
    service.checkForUpdatesInBackground();
    QTimer* timer = scheduleTimer(&service);
    QVERIFY(timer && timer->isActive());
    QCOMPARE(timer->remainingTime() > 55000, true);
    QVERIFY(!service.isChecking());
    timer->start(0); // the minute is over
    QTRY_VERIFY(service.isChecking());
    QTRY_VERIFY_WITH_TIMEOUT(!service.isChecking(), 10000);
    QTest::qWait(200);

    QCOMPARE(answerer.messages, messages);
    QCOMPARE(server.requests.size(), 1);
    QVERIFY(server.requests.first().startsWith("GET /files/Photo_Tool_pad.xml "));
    QCOMPARE(catcher.urls, QList<QUrl>());
    // A silent check has no progress dialog.
    for (QWidget* widget : QApplication::topLevelWidgets())
        QVERIFY(!qobject_cast<QProgressDialog*>(widget) || !widget->isVisible());
    // Every finished check moves the date on by one interval.
    QVERIFY(near(service.nextCheckDate(), QDateTime::currentDateTime().addMonths(1)));
    QVERIFY(!timer->isActive());
}

void tst_UpdateService::visibleCheck_data()
{
    QTest::addColumn<HttpTestServer::Handler>("handler");
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("latest");
    QTest::addColumn<bool>("opensProductPage");

    QTest::newRow("newer, OK opens the product page")
        << servePad("2.4.1") << QMessageBox::Ok << newVersionMessage(QStringLiteral("2.4.1"))
        << "2.4.1" << true;
    QTest::newRow("newer, Cancel opens nothing")
        << servePad("1.10") << QMessageBox::Cancel << newVersionMessage(QStringLiteral("1.10"))
        << "1.10" << false;
    QTest::newRow("same version") << servePad("1.0.0") << QMessageBox::Ok << upToDate << "1.0.0"
                                  << false;
    QTest::newRow("older version")
        << servePad("0.9") << QMessageBox::Ok << upToDate << "0.9" << false;
    // A file that names no version is no answer, not version "0".
    QTest::newRow("no Program_Version") << HttpTestServer::answer(
        HttpTestServer::response(200, "<XML_DIZ_INFO><Program_Info/></XML_DIZ_INFO>"))
                                        << QMessageBox::Ok << failed << "1.0.0" << false;
    QTest::newRow("404") << HttpTestServer::answer(HttpTestServer::response(404, pad("9.0")))
                         << QMessageBox::Ok << failed << "1.0.0" << false;
    // Markers and markup in the downloaded version are shown as they are.
    QTest::newRow("percent markers in the version")
        << servePad("2.0%1%3") << QMessageBox::Cancel
        << newVersionMessage(QStringLiteral("2.0%1%3")) << "2.0%1%3" << false;
    QTest::newRow("markup in the version")
        << servePad("3.0&lt;img src='x'&gt;") << QMessageBox::Cancel
        << newVersionMessage(QStringLiteral("3.0<img src='x'>")) << "3.0<img src='x'>" << false;
    QTest::newRow("white space around the version")
        << servePad("\n\t 2.1 \n") << QMessageBox::Cancel
        << newVersionMessage(QStringLiteral("2.1")) << "2.1" << false;
    const QByteArray longest = "9." + QByteArray(98, '1');
    QTest::newRow("a version of 100 characters")
        << servePad(longest) << QMessageBox::Cancel
        << newVersionMessage(QString::fromLatin1(longest)) << QString::fromLatin1(longest) << false;
    QTest::newRow("a version of 101 characters fails")
        << servePad(longest + '1') << QMessageBox::Ok << failed << "1.0.0" << false;
    QTest::newRow("a version of a million characters fails")
        << servePad("9." + QByteArray(999998, '1')) << QMessageBox::Ok << failed << "1.0.0"
        << false;
}

void tst_UpdateService::visibleCheck()
{
    QFETCH(HttpTestServer::Handler, handler);
    QFETCH(QMessageBox::StandardButton, answer);
    QFETCH(QString, message);
    QFETCH(QString, latest);
    QFETCH(bool, opensProductPage);

    HttpTestServer server(handler);
    wyl::HelpManager::instance()->setTarven_PADFileBaseURL(QString::fromLatin1(server.baseUrl()));
    const wyl::test::UrlCatcher catcher;
    MessageAnswerer answerer(answer);
    QMainWindow window;
    window.show();

    UpdateService service;
    service.init(nullptr);
    QCOMPARE(service.padFile(), QStringLiteral("Photo_Tool_pad.xml"));
    service.checkForUpdates(false, &window);
    QVERIFY(service.isChecking());
    QTRY_VERIFY_WITH_TIMEOUT(!service.isChecking(), 10000);
    QTRY_COMPARE(answerer.messages.size(), 1);
    QTest::qWait(200);

    QCOMPARE(answerer.messages, QStringList { message });
    QCOMPARE(answerer.windowTitles, QStringList { QStringLiteral("Photo Tool") });
    QCOMPARE(answerer.textFormats, QList<Qt::TextFormat> { Qt::PlainText });
    QCOMPARE(service.latestVersion(), latest);
    const QList<QUrl> expectedUrls = opensProductPage
        ? QList<QUrl> { QUrl(wyl::HelpManager::instance()->tarven_ProductURL()) }
        : QList<QUrl>();
    QCOMPARE(catcher.urls, expectedUrls);
    QVERIFY(near(service.nextCheckDate(), QDateTime::currentDateTime().addMonths(1)));
}

void tst_UpdateService::errorBoxIsReused()
{
    HttpTestServer server(HttpTestServer::answer(HttpTestServer::response(500, "broken")));
    wyl::HelpManager::instance()->setTarven_PADFileBaseURL(QString::fromLatin1(server.baseUrl()));
    MessageAnswerer answerer;
    QMainWindow window;
    window.show();

    UpdateService service;
    service.checkForUpdates(false, &window);
    QTRY_COMPARE(answerer.messages.size(), 1);
    QVERIFY(!service.isChecking());
    // The box does not block: the check is over while it is still up.
    service.checkForUpdates(false, &window);
    QTRY_COMPARE(answerer.messages.size(), 2);
    QTRY_VERIFY(!service.isChecking());

    QCOMPARE(answerer.messages, QStringList({ failed, failed }));
    QVERIFY(answerer.boxes.at(0));
    QCOMPARE(answerer.boxes.at(0), answerer.boxes.at(1));
    QCOMPARE(server.requests.size(), 2);
    int boxes = 0;
    for (QWidget* widget : QApplication::topLevelWidgets())
        boxes += qobject_cast<QMessageBox*>(widget) != nullptr;
    QCOMPARE(boxes, 1);
}

// A second check while one runs is dropped; Cancel in the progress dialog ends the first
// without a message and leaves the schedule alone.
void tst_UpdateService::secondCheckAndCancel()
{
    HttpTestServer server([](QTcpSocket*, const QByteArray&) {});
    wyl::HelpManager::instance()->setTarven_PADFileBaseURL(QString::fromLatin1(server.baseUrl()));
    MessageAnswerer answerer;
    QMainWindow window;
    window.show();

    UpdateService service;
    const QDateTime next = QDateTime::currentDateTime().addDays(5);
    service.setNextCheckDate(next);
    service.checkForUpdates(false, &window);
    QTRY_COMPARE(server.requests.size(), 1);
    // Without init() the file name still comes from the help manager.
    QVERIFY(server.requests.first().startsWith("GET /files/Photo_Tool_pad.xml "));
    service.checkForUpdates(false, &window);
    service.checkForUpdates();
    QVERIFY(service.isChecking());

    QProgressDialog* progress = window.findChild<QProgressDialog*>();
    QVERIFY(progress);
    QCOMPARE(window.findChildren<QProgressDialog*>().size(), 1);
    QCOMPARE(progress->labelText(), QStringLiteral("Please wait ... checking for updates."));
    QCOMPARE(progress->windowModality(), Qt::WindowModal);
    QCOMPARE(progress->minimumDuration(), 2000);
    QCOMPARE(progress->maximum(), 100);
    QTRY_VERIFY_WITH_TIMEOUT(progress->isVisible(), 5000);
    QCOMPARE(server.requests.size(), 1);

    QPointer<QProgressDialog> guard(progress);
    auto* cancel = progress->findChild<QPushButton*>();
    QVERIFY(cancel);
    QCOMPARE(cancel->text(), QStringLiteral("Cancel"));
    cancel->click();
    QVERIFY(!service.isChecking());
    QTRY_VERIFY(!guard);
    QTRY_COMPARE(server.openConnections(), 0);
    QTest::qWait(300);
    QCOMPARE(answerer.messages, QStringList());
    QCOMPARE(service.nextCheckDate(), next);

    // The service is free for the next check.
    service.checkForUpdates(false, &window);
    QTRY_COMPARE(server.requests.size(), 2);
    QTRY_VERIFY(window.findChild<QProgressDialog*>());
    QTest::keyClick(window.findChild<QProgressDialog*>(), Qt::Key_Escape);
    QTRY_VERIFY(!service.isChecking());
    QTest::qWait(200);
    QCOMPARE(answerer.messages, QStringList());
}

// A due check waits its minute; when the user meanwhile picks another interval and then turns
// automatic checks off, it must not run.
void tst_UpdateService::turningOffStopsPendingCheck()
{
    UpdateService service;
    service.setNextCheckDate(QDateTime::currentDateTime().addDays(-1));
    service.checkForUpdatesInBackground();
    QVERIFY(scheduleTimer(&service)->isActive());
    service.serviceSettingsDidChange(true, UpdateService::Weekly);
    service.serviceSettingsDidChange(false, UpdateService::Weekly);
    QVERIFY(!scheduleTimer(&service)->isActive());
}

// The window that a visible check belongs to goes while the check runs: the answer still
// comes, over no window.
void tst_UpdateService::windowClosedDuringCheck()
{
    HttpTestServer server([](QTcpSocket* socket, const QByteArray&) {
        QTimer::singleShot(500, socket, [socket] {
            socket->write(HttpTestServer::response(404, "gone"));
            socket->disconnectFromHost();
        });
    });
    wyl::HelpManager::instance()->setTarven_PADFileBaseURL(QString::fromLatin1(server.baseUrl()));
    MessageAnswerer answerer;
    auto* window = new QMainWindow;
    window->show();

    UpdateService service;
    service.checkForUpdates(false, window);
    QTRY_COMPARE(server.requests.size(), 1);
    QVERIFY(window->findChild<QProgressDialog*>());
    delete window;
    QTRY_COMPARE(answerer.messages.size(), 1);
    QCOMPARE(answerer.messages, QStringList { failed });
    QVERIFY(!service.isChecking());
}

void tst_UpdateService::downloadedTextIsPlain_data()
{
    QTest::addColumn<HttpTestServer::Handler>("handler");
    QTest::addColumn<bool>("silent");
    QTest::addColumn<QString>("shownVersion");
    QTest::newRow("link and markup in the version") << servePad(
        "9.0.0.&lt;a href=\"https://attacker.example/\"&gt;&lt;b&gt;CLICK&lt;/b&gt;"
        "&lt;/a&gt;") << false << "9.0.0.<a href=\"https://attacker.example/\"><b>CLICK</b></a>";
    QTest::newRow("a link, silent check")
        << servePad("9.1 &lt;a href='https://attacker.example/x'&gt;here&lt;/a&gt;") << true
        << "9.1 <a href='https://attacker.example/x'>here</a>";
    QTest::newRow("a picture from the web")
        << servePad("9.2&lt;img src=\"https://attacker.example/i.png\"&gt;") << false
        << "9.2<img src=\"https://attacker.example/i.png\">";
    QTest::newRow("an entity stays an entity")
        << servePad("9.3 &amp;lt;b&amp;gt;") << false << "9.3 &lt;b&gt;";
    // The other boxes hold no downloaded text, but their labels follow the same rule.
    QTest::newRow("up to date") << servePad("1.0") << false << QString();
    QTest::newRow("failed") << HttpTestServer::answer(HttpTestServer::response(500, "<a href=x>"))
                            << false << QString();
}

// A version from the web is shown literally in every label, and no click opens a link in it.
void tst_UpdateService::downloadedTextIsPlain()
{
    QFETCH(HttpTestServer::Handler, handler);
    QFETCH(bool, silent);
    QFETCH(QString, shownVersion);

    HttpTestServer server(handler);
    wyl::HelpManager::instance()->setTarven_PADFileBaseURL(QString::fromLatin1(server.baseUrl()));
    const wyl::test::UrlCatcher catcher;
    LabelInspector inspector;
    QMainWindow window;
    window.show();

    UpdateService service;
    service.checkForUpdates(silent, &window);
    QTRY_VERIFY_WITH_TIMEOUT(!service.isChecking(), 10000);
    QTRY_COMPARE_WITH_TIMEOUT(inspector.informativeTexts.size(), 1, 10000);
    QTest::qWait(100);

    if (!shownVersion.isEmpty()) {
        QCOMPARE(service.latestVersion(), shownVersion);
        QVERIFY2(inspector.informativeTexts.first().contains(
                     QStringLiteral(" is ") + shownVersion + QStringLiteral(" (you have")),
            qPrintable(inspector.informativeTexts.first()));
    }
    // The main text and the informative text.
    QCOMPARE(inspector.labels, QStringList(2, QStringLiteral("PlainText closed")));
    QCOMPARE(catcher.urls, QList<QUrl>());
}

void tst_UpdateService::handEditedInterval_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<int>("interval");
    QTest::addColumn<bool>("warns");
    QTest::addColumn<bool>("checkDue");
    QTest::newRow("weekly") << QByteArray("checkInterval=7") << 7 << false << false;
    QTest::newRow("0 days is kept, due at once")
        << QByteArray("checkInterval=0") << 0 << false << true;
    QTest::newRow("31 days is kept, due at once")
        << QByteArray("checkInterval=31") << 31 << false << true;
    QTest::newRow("32 days") << QByteArray("checkInterval=32") << 30 << true << false;
    QTest::newRow("1000 days") << QByteArray("checkInterval=1000") << 30 << true << false;
    QTest::newRow("-1") << QByteArray("checkInterval=-1") << 30 << true << false;
    QTest::newRow("-1 as unsigned")
        << QByteArray("checkInterval=4294967295") << 30 << true << false;
    QTest::newRow("2^32 + 7") << QByteArray("checkInterval=4294967303") << 30 << true << false;
    QTest::newRow("smallest int") << QByteArray("checkInterval=-2147483648") << 30 << true << false;
    QTest::newRow("a word") << QByteArray("checkInterval=weekly") << 30 << true << false;
    QTest::newRow("a fraction") << QByteArray("checkInterval=7.5") << 30 << true << false;
    QTest::newRow("a list") << QByteArray("checkInterval=7, 1") << 30 << true << false;
    QTest::newRow("empty") << QByteArray("checkInterval=") << 30 << true << false;
    QTest::newRow("missing") << QByteArray() << 30 << false << false;
}

// Whatever a hand-edited settings file holds, the service reads an interval of 0 to 31 days
// (monthly when it holds none), and schedules by it.
void tst_UpdateService::handEditedInterval()
{
    QFETCH(QByteArray, line);
    QFETCH(int, interval);
    QFETCH(bool, warns);
    QFETCH(bool, checkDue);

    const QString file = m_dir.filePath(QStringLiteral("edited-%1.ini").arg(++m_settingsCount));
    QFile edited(file);
    QVERIFY(edited.open(QIODevice::WriteOnly));
    edited.write("[update]\nisAutomatic=true\n" + line + "\n");
    edited.close();
    QSettings settings(file, QSettings::IniFormat);

    if (warns) {
        QTest::ignoreMessage(QtWarningMsg,
            QRegularExpression(QStringLiteral("checkInterval.*no interval of 0 to 31 days")));
    } else {
        QTest::failOnWarning(QRegularExpression(QStringLiteral("interval")));
    }
    UpdateService service;
    service.init(&settings);
    QCOMPARE(int(service.checkInterval()), interval);

    const QDateTime now = QDateTime::currentDateTime();
    service.checkForUpdatesInBackground();
    QTimer* timer = scheduleTimer(&service);
    QCOMPARE(timer && timer->isActive(), checkDue);
    if (!checkDue)
        QVERIFY(near(service.nextCheckDate(), interval == 7 ? now.addDays(7) : now.addMonths(1)));
}

void tst_UpdateService::settingsWrittenWhenChanged_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("automatic");
    QTest::addColumn<int>("interval");
    QTest::addColumn<bool>("dateStored");
    QTest::newRow("page chose weekly") << "page" << true << 7 << true;
    QTest::newRow("page turned checks off") << "page" << false << 1 << false;
    QTest::newRow("interval set") << "interval" << true << 1 << false;
    QTest::newRow("checks turned off") << "automatic" << false << 30 << false;
    QTest::newRow("date set") << "date" << true << 30 << true;
    QTest::newRow("first date of a first run") << "background" << true << 30 << true;
}

// Each change is in the file at once, read by another settings object; the destructor still
// writes the schedule.
void tst_UpdateService::settingsWrittenWhenChanged()
{
    QFETCH(QString, change);
    QFETCH(bool, automatic);
    QFETCH(int, interval);
    QFETCH(bool, dateStored);

    auto settings = freshSettings();
    const QString file = settings->fileName();
    const auto expectStored = [&](const QDateTime& next) {
        QSettings reader(file, QSettings::IniFormat);
        QCOMPARE(reader.value(QStringLiteral("/update/isAutomatic")).toBool(), automatic);
        QCOMPARE(reader.value(QStringLiteral("/update/checkInterval")).toInt(), interval);
        QCOMPARE(reader.contains(QStringLiteral("/update/nextCheck")), dateStored);
        if (dateStored)
            QCOMPARE(reader.value(QStringLiteral("/update/nextCheck")).toDateTime(), next);
    };

    auto service = std::make_unique<UpdateService>();
    service->init(settings.get());
    const QDateTime date = QDateTime::currentDateTime().addDays(3);
    if (change == QLatin1String("page"))
        service->serviceSettingsDidChange(automatic, UpdateService::UpdateInterval(interval));
    else if (change == QLatin1String("interval"))
        service->setCheckInterval(UpdateService::UpdateInterval(interval));
    else if (change == QLatin1String("automatic"))
        service->setIsAutomaticCheckEnabled(automatic);
    else if (change == QLatin1String("date"))
        service->setNextCheckDate(date);
    else
        service->checkForUpdatesInBackground();
    const QDateTime next = service->nextCheckDate();
    QVERIFY(!dateStored || next.isValid());
    expectStored(next);
    if (QTest::currentTestFailed())
        return;

    // Taken away behind the service's back, the schedule is back once the service goes.
    {
        QSettings other(file, QSettings::IniFormat);
        other.remove(QStringLiteral("update"));
    }
    service.reset();
    expectStored(next);
}

void tst_UpdateService::scheduleReachesNextProcess_data()
{
    QTest::addColumn<QString>("automatic");
    QTest::addColumn<int>("interval");
    QTest::addColumn<int>("days");
    QTest::newRow("weekly") << "on" << 7 << 7;
    QTest::newRow("daily") << "on" << 1 << 1;
    QTest::newRow("off, weekly") << "off" << 7 << -1;
    QTest::newRow("monthly") << "on" << 30 << 30;
}

// The user's choice on the Updates page reaches the next start of the application, although
// the application ends with the service made by instance() still alive, as it usually does.
void tst_UpdateService::scheduleReachesNextProcess()
{
    QFETCH(QString, automatic);
    QFETCH(int, interval);
    QFETCH(int, days);

    const QString program = makeBundle("http://127.0.0.1:9/");
    QVERIFY(!program.isEmpty());
    QCOMPARE(runProbe(program, { QStringLiteral("apply"), automatic, QString::number(interval) }),
        QStringList { QStringLiteral("exit=0") });
    const QDateTime now = QDateTime::currentDateTime();

    const QStringList schedule = runProbe(program, { QStringLiteral("print") });
    QCOMPARE(schedule.size(), 4);
    QCOMPARE(schedule.at(0), QStringLiteral("automatic=%1").arg(automatic == QLatin1String("on")));
    QCOMPARE(schedule.at(1), QStringLiteral("interval=%1").arg(interval));
    QVERIFY(schedule.at(2).startsWith(QStringLiteral("next=")));
    const QDateTime next = QDateTime::fromString(schedule.at(2).mid(5), Qt::ISODate);
    if (days < 0)
        QVERIFY2(!next.isValid(), qPrintable(schedule.at(2)));
    else
        QVERIFY2(near(next, days == 30 ? now.addMonths(1) : now.addDays(days)),
            qPrintable(schedule.at(2)));
}

QString tst_UpdateService::makeBundle(const QByteArray& padBaseUrl)
{
    const QDir bundle(
        m_dir.filePath(QStringLiteral("%1/PhotoTool/Contents").arg(++m_settingsCount)));
    if (!bundle.mkpath(QStringLiteral("MacOS")) || !bundle.mkpath(QStringLiteral("Resources")))
        return QString();
    const QString program = bundle.filePath(QStringLiteral("MacOS/updateprobe"));
    if (!QFile::copy(QStringLiteral(WYL_UPDATE_PROBE), program))
        return QString();
    QFile distributor(bundle.filePath(QStringLiteral("Resources/distributor.info")));
    if (!distributor.open(QIODevice::WriteOnly))
        return QString();
    distributor.write("PADFileBaseURL=" + padBaseUrl
        + "/\nProductURL=https://products."
          "photo-tool.example/\n");
    return program;
}

QString tst_UpdateService::settingsFile(const QString& program)
{
    return QFileInfo(program).dir().filePath(QStringLiteral("../settings.ini"));
}

QStringList tst_UpdateService::runProbe(const QString& program, const QStringList& arguments)
{
    QProcess probe;
    probe.start(
        program, QStringList { settingsFile(program), QStringLiteral("1.0.0") } + arguments);
    if (!probe.waitForStarted(10000))
        return QStringList { QStringLiteral("not started") };
    QDeadlineTimer deadline(30000);
    while (probe.state() != QProcess::NotRunning && !deadline.hasExpired())
        QTest::qWait(50);
    if (probe.state() != QProcess::NotRunning) {
        probe.kill();
        probe.waitForFinished();
        return QStringList { QStringLiteral("hangs") };
    }
    QStringList lines = QString::fromUtf8(probe.readAllStandardOutput())
                            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    lines << QStringLiteral("exit=%1").arg(probe.exitCode());
    return lines;
}

void tst_UpdateService::application_data()
{
    QTest::addColumn<HttpTestServer::Handler>("handler");
    QTest::addColumn<QString>("message");
    // Whether the probe destroys the service before it ends.
    QTest::addColumn<bool>("destroyService");
    QTest::newRow("newer version")
        << servePad("2.4.1") << newVersionMessage(QStringLiteral("2.4.1")) << true;
    QTest::newRow("same version") << servePad("1.0.0") << upToDate << true;
    QTest::newRow("404") << HttpTestServer::answer(HttpTestServer::response(404, "gone")) << failed
                         << true;
    QTest::newRow("same version, service alive at the end")
        << servePad("1.0.0") << upToDate << false;
    QTest::newRow("404, service alive at the end")
        << HttpTestServer::answer(HttpTestServer::response(404, "gone")) << failed << false;
}

// As an application uses it: the distributor file of its bundle names the PAD address, the
// user chooses "Check for Updates..." and answers the message; the schedule that the check
// moved on is what the next start of the application reads.
void tst_UpdateService::application()
{
    QFETCH(HttpTestServer::Handler, handler);
    QFETCH(QString, message);
    QFETCH(bool, destroyService);

    HttpTestServer server(handler);
    const QString program = makeBundle(server.baseUrl());
    QVERIFY(!program.isEmpty());

    QStringList arguments { QStringLiteral("check"), QStringLiteral("ok") };
    if (!destroyService)
        arguments << QStringLiteral("keep");
    const QStringList shown = runProbe(program, arguments);
    QStringList expected { QStringLiteral("menu=Check for Updates..."),
        QStringLiteral("message=")
            + QString(message).replace(QLatin1Char('\n'), QLatin1String("\\n")) };
    if (message.startsWith(newVersion))
        expected << QStringLiteral("open=https://products.photo-tool.example/");
    expected << QStringLiteral("exit=0");
    QCOMPARE(shown, expected);
    QCOMPARE(server.requests.size(), 1);
    QVERIFY(server.requests.first().startsWith("GET /files/Photo_Tool_pad.xml "));

    const QStringList schedule = runProbe(program, { QStringLiteral("print") });
    QCOMPARE(schedule.size(), 4);
    QCOMPARE(schedule.at(0), QStringLiteral("automatic=1"));
    QCOMPARE(schedule.at(1), QStringLiteral("interval=30"));
    QVERIFY(schedule.at(2).startsWith(QStringLiteral("next=")));
    const QDateTime next = QDateTime::fromString(schedule.at(2).mid(5), Qt::ISODate);
    QVERIFY2(near(next, QDateTime::currentDateTime().addMonths(1)), qPrintable(schedule.at(2)));
}

void tst_UpdateService::outcomeSignal_data()
{
    QTest::addColumn<HttpTestServer::Handler>("handler");
    QTest::addColumn<bool>("silent");
    QTest::addColumn<UpdateService::CheckOutcome>("outcome");
    QTest::addColumn<QString>("latest");
    QTest::newRow("new version") << servePad("2.4.1") << false << UpdateService::NewVersion
                                 << "2.4.1";
    QTest::newRow("new version, silent")
        << servePad("2.4.1") << true << UpdateService::NewVersion << "2.4.1";
    QTest::newRow("up to date") << servePad("1.0") << false << UpdateService::UpToDate << "1.0";
    QTest::newRow("up to date, silent")
        << servePad("0.9") << true << UpdateService::UpToDate << "0.9";
    QTest::newRow("404") << HttpTestServer::answer(HttpTestServer::response(404, pad("9.0")))
                         << false << UpdateService::Failed << "1.0.0";
    QTest::newRow("no version, silent")
        << serveBytes("<XML_DIZ_INFO/>") << true << UpdateService::Failed << "1.0.0";
}

// Once per check, with the version found, before its message is answered.
void tst_UpdateService::outcomeSignal()
{
    QFETCH(HttpTestServer::Handler, handler);
    QFETCH(bool, silent);
    QFETCH(UpdateService::CheckOutcome, outcome);
    QFETCH(QString, latest);

    HttpTestServer server(handler);
    wyl::HelpManager::instance()->setTarven_PADFileBaseURL(QString::fromLatin1(server.baseUrl()));
    MessageAnswerer answerer(QMessageBox::Cancel);
    QMainWindow window;
    window.show();
    QApplication::setActiveWindow(&window);

    UpdateService service;
    QSignalSpy spy(&service, &UpdateService::notifyCheckFinished);
    int messagesAtSignal = -1;
    connect(&service, &UpdateService::notifyCheckFinished, this,
        [&] { messagesAtSignal = int(answerer.messages.size()); });
    service.checkForUpdates(silent, &window);
    // Dropped while the first runs: no second signal.
    service.checkForUpdates(silent, &window);
    QTRY_COMPARE_WITH_TIMEOUT(spy.size(), 1, 10000);
    QTRY_VERIFY(!service.isChecking());
    QTest::qWait(200);
    QCOMPARE(spy.size(), 1);
    QCOMPARE(spy.first().at(0).value<UpdateService::CheckOutcome>(), outcome);
    QCOMPARE(spy.first().at(1).toString(), latest);
    QCOMPARE(messagesAtSignal, 0);
    QCOMPARE(answerer.messages.size(), silent && outcome != UpdateService::NewVersion ? 0 : 1);
}

void tst_UpdateService::releaseNotes_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("latest");
    QTest::addColumn<QString>("whatIsNew");
    QTest::newRow("the product's PAD file")
        << padFile("phototool_pad.xml") << "2.4.1"
        << "Released on November 3, 2026.\nWhat is new:\nFaster export & a new crop tool.";
    QTest::newRow("written by a PAD editor")
        << padFile("elements_pad.xml") << "3.1 Beta 2"
        << "Released on February 29, 2028.\nWhat is new:\n- New: batch renaming of photos\n"
           "- New: \"Sharpen\" filter with a preview\n\n- Fixed: export of 16-bit TIFF files "
           "(reported by many users)\n- Fixed: crash when a folder is renamed while it is shown";
    QTest::newRow("empty change information, no date")
        << padFile("nochanges_pad.xml") << "2.5" << QString();
    QTest::newRow("markup in CDATA") << padFile("pad3_latin1.xml") << "1.10"
                                     << "What is new:\n<b>Bold</b> claims";
    QTest::newRow("markup through entities")
        << releasePad("2.0",
               "&lt;a href='https://attacker.example/'&gt;&lt;b&gt;GET IT&lt;/b&gt;"
               "&lt;/a&gt; %1 %2")
        << "2.0"
        << "Released on November 3, 2026.\nWhat is new:\n"
           "<a href='https://attacker.example/'><b>GET IT</b></a> %1 %2";
    QTest::newRow("invalid UTF-8")
        << releasePad("2.0", "caf\xc3 \xff ok") << "2.0"
        << QStringLiteral("Released on November 3, 2026.\nWhat is new:\ncaf\ufffd \ufffd ok");
    QByteArray many;
    QStringList first;
    for (int i = 1; i <= 10000; ++i) {
        many += "Fixed fault " + QByteArray::number(i) + ".\n";
        if (i <= 20)
            first << QStringLiteral("Fixed fault %1.").arg(i);
    }
    QTest::newRow("10,000 lines") << releasePad("2.0", many) << "2.0"
                                  << QStringLiteral("Released on November 3, 2026.\nWhat is new:\n")
            + first.join(QLatin1Char('\n')) + QStringLiteral(" \u2026");
}

// What is new, as the PAD file says, in the box of a new version: plain text, 20 lines at most.
void tst_UpdateService::releaseNotes()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, latest);
    QFETCH(QString, whatIsNew);
    QVERIFY(!file.isEmpty());

    HttpTestServer server(serveBytes(file));
    wyl::HelpManager::instance()->setTarven_PADFileBaseURL(QString::fromLatin1(server.baseUrl()));
    MessageAnswerer answerer(QMessageBox::Cancel);
    LabelInspector inspector;
    QMainWindow window;
    window.show();

    UpdateService service;
    service.checkForUpdates(false, &window);
    QTRY_VERIFY_WITH_TIMEOUT(!service.isChecking(), 10000);
    QTRY_COMPARE(answerer.messages.size() + inspector.informativeTexts.size(), 1);
    QTest::qWait(100);
    const QString shown = answerer.messages.isEmpty()
        ? newVersion + QStringLiteral(" | ") + inspector.informativeTexts.first()
        : answerer.messages.first();
    const QString expected = newVersionMessage(latest)
        + (whatIsNew.isEmpty() ? QString() : QStringLiteral("\n\n") + whatIsNew);
    QCOMPARE(shown, expected);
    if (!inspector.labels.isEmpty())
        QCOMPARE(inspector.labels, QStringList(2, QStringLiteral("PlainText closed")));
    else
        QCOMPARE(answerer.textFormats, QList<Qt::TextFormat> { Qt::PlainText });
}

void tst_UpdateService::versionComparison_data()
{
    QTest::addColumn<UpdateService::VersionComparison>("comparison");
    QTest::addColumn<QString>("running");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<UpdateService::CheckOutcome>("outcome");
    const auto three = UpdateService::FirstThreeNumbers;
    const auto all = UpdateService::AllNumbers;
    const auto elements = UpdateService::VersionElements;
    QTest::newRow("three numbers: a fourth is ignored")
        << three << "1.2.3" << pad("1.2.3.9") << UpdateService::UpToDate;
    QTest::newRow("all numbers: a fourth counts")
        << all << "1.2.3" << pad("1.2.3.9") << UpdateService::NewVersion;
    QTest::newRow("three numbers: a suffix counts as 0")
        << three << "2.0.0-rc1" << pad("2.0.0") << UpdateService::UpToDate;
    QTest::newRow("all numbers: the release after its candidate")
        << all << "2.0.0-rc1" << pad("2.0.0") << UpdateService::NewVersion;
    QTest::newRow("all numbers: a candidate before the release")
        << all << "2.0.0" << pad("2.0.0-rc1") << UpdateService::UpToDate;
    // "3.1 Beta 2" reads as 3.0.0 by three numbers and as 3.1 by all, both older; the
    // elements say 3.1.0.412.
    QTest::newRow("three numbers: the version text")
        << three << "3.1.0.400" << padFile("elements_pad.xml") << UpdateService::UpToDate;
    QTest::newRow("all numbers: the version text")
        << all << "3.1.0.400" << padFile("elements_pad.xml") << UpdateService::UpToDate;
    QTest::newRow("version elements")
        << elements << "3.1.0.400" << padFile("elements_pad.xml") << UpdateService::NewVersion;
    QTest::newRow("version elements, same build")
        << elements << "3.1.0.412" << padFile("elements_pad.xml") << UpdateService::UpToDate;
    QTest::newRow("version elements missing: the version text")
        << elements << "2.4.0" << padFile("phototool_pad.xml") << UpdateService::NewVersion;
    QTest::newRow("version elements empty: the version text")
        << elements << "2.5-beta" << padFile("nochanges_pad.xml") << UpdateService::NewVersion;
}

void tst_UpdateService::versionComparison()
{
    QFETCH(UpdateService::VersionComparison, comparison);
    QFETCH(QString, running);
    QFETCH(QByteArray, file);
    QFETCH(UpdateService::CheckOutcome, outcome);

    HttpTestServer server(serveBytes(file));
    wyl::HelpManager::instance()->setTarven_PADFileBaseURL(QString::fromLatin1(server.baseUrl()));
    const QString before = QCoreApplication::applicationVersion();
    QCoreApplication::setApplicationVersion(running);
    const auto restore = qScopeGuard([&] { QCoreApplication::setApplicationVersion(before); });
    MessageAnswerer answerer(QMessageBox::Cancel);

    UpdateService service;
    QCOMPARE(service.versionComparison(), UpdateService::FirstThreeNumbers);
    service.setVersionComparison(comparison);
    QCOMPARE(service.versionComparison(), comparison);
    QSignalSpy spy(&service, &UpdateService::notifyCheckFinished);
    service.checkForUpdates(false, nullptr);
    QTRY_COMPARE_WITH_TIMEOUT(spy.size(), 1, 10000);
    QCOMPARE(spy.first().at(0).value<UpdateService::CheckOutcome>(), outcome);
    QTRY_COMPARE(answerer.messages.size(), 1);
    QCOMPARE(
        answerer.messages.first().startsWith(newVersion), outcome == UpdateService::NewVersion);
}

void tst_UpdateService::skipVersion_data()
{
    QTest::addColumn<bool>("offered");
    QTest::addColumn<bool>("silent");
    QTest::newRow("automatic check") << true << true;
    QTest::newRow("check by hand") << true << false;
    QTest::newRow("not offered") << false << true;
}

// "Skip This Version" stores the version; automatic checks no longer announce it, a newer one
// they do, and a check by hand always does.
void tst_UpdateService::skipVersion()
{
    QFETCH(bool, offered);
    QFETCH(bool, silent);

    QByteArray version = "2.4.1";
    HttpTestServer server([&version](QTcpSocket* socket, const QByteArray&) {
        socket->write(HttpTestServer::response(200, pad(version)));
        socket->disconnectFromHost();
    });
    wyl::HelpManager::instance()->setTarven_PADFileBaseURL(QString::fromLatin1(server.baseUrl()));
    MessageAnswerer answerer(QMessageBox::Cancel);
    answerer.buttonText = skipButton;
    QMainWindow window;
    window.show();
    QApplication::setActiveWindow(&window);
    auto settings = freshSettings();

    UpdateService service;
    QVERIFY(!service.offersSkipVersion());
    service.init(settings.get());
    service.setOffersSkipVersion(offered);
    QCOMPARE(service.offersSkipVersion(), offered);
    // The number of boxes a check shows; -1 when it does not end.
    const auto check = [&](bool silentCheck) -> qsizetype {
        const qsizetype before = answerer.messages.size();
        // The window system gives the input back to the main window once a box has gone.
        QApplication::setActiveWindow(&window);
        QSignalSpy spy(&service, &UpdateService::notifyCheckFinished);
        service.checkForUpdates(silentCheck, &window);
        if (!spy.wait(10000))
            return -1;
        QTest::qWait(300);
        return answerer.messages.size() - before;
    };

    QCOMPARE(check(silent), 1);
    QCOMPARE(answerer.buttonTexts.first().contains(skipButton), offered);
    QCOMPARE(answerer.buttonTexts.first().size(), offered ? 3 : 2);
    if (!offered) {
        // Cancel was pressed instead: nothing is skipped.
        QCOMPARE(service.skippedVersion(), QString());
        return;
    }
    QCOMPARE(service.skippedVersion(), QStringLiteral("2.4.1"));
    QCOMPARE(QSettings(settings->fileName(), QSettings::IniFormat)
                 .value(QStringLiteral("/update/skippedVersion"))
                 .toString(),
        QStringLiteral("2.4.1"));

    answerer.buttonText.clear();
    QCOMPARE(check(true), 0);
    QCOMPARE(check(false), 1);
    version = "2.4.2";
    QCOMPARE(check(true), 1);
    QCOMPARE(service.skippedVersion(), QStringLiteral("2.4.1"));
    service.clearSkippedVersion();
    QCOMPARE(service.skippedVersion(), QString());
    QVERIFY(!QSettings(settings->fileName(), QSettings::IniFormat)
                 .contains(QStringLiteral("/update/skippedVersion")));
}

// The skipped version is what the next start of the application reads.
void tst_UpdateService::skipVersionReachesNextProcess()
{
    QByteArray version = "2.4.1";
    HttpTestServer server([&version](QTcpSocket* socket, const QByteArray&) {
        socket->write(HttpTestServer::response(200, pad(version)));
        socket->disconnectFromHost();
    });
    const QString program = makeBundle(server.baseUrl());
    QVERIFY(!program.isEmpty());
    const QString announced = QStringLiteral("message=") + newVersion;
    const QString outcome = QStringLiteral("outcome=%1 ").arg(int(UpdateService::NewVersion));

    QStringList shown = runProbe(
        program, { QStringLiteral("auto"), QStringLiteral("skip"), QStringLiteral("offer") });
    QCOMPARE(shown.size(), 5);
    QCOMPARE(shown.at(0), outcome + QStringLiteral("2.4.1"));
    QCOMPARE(shown.at(1), announced);
    QVERIFY2(shown.at(2).contains(skipButton), qPrintable(shown.at(2)));
    QCOMPARE(shown.at(3), QStringLiteral("skipped=2.4.1"));

    // Skipped, even where the application no longer offers to skip.
    shown = runProbe(program, { QStringLiteral("auto"), QStringLiteral("ok") });
    QCOMPARE(shown,
        QStringList({ outcome + QStringLiteral("2.4.1"), QStringLiteral("skipped=2.4.1"),
            QStringLiteral("exit=0") }));
    // By hand it is told.
    shown = runProbe(program, { QStringLiteral("check"), QStringLiteral("cancel") });
    QCOMPARE(shown.value(1),
        QStringLiteral("message=")
            + newVersionMessage(QStringLiteral("2.4.1"))
                  .replace(QLatin1Char('\n'), QLatin1String("\\n")));
    version = "2.5";
    shown = runProbe(program, { QStringLiteral("auto"), QStringLiteral("cancel") });
    QCOMPARE(shown.value(0), outcome + QStringLiteral("2.5"));
    QCOMPARE(shown.value(1), announced);
}

// Cancel on an automatic check's box: that version waits one interval, also across a restart;
// a newer one does not.
void tst_UpdateService::remindLaterAcrossRestart()
{
    QByteArray version = "2.4.1";
    HttpTestServer server([&version](QTcpSocket* socket, const QByteArray&) {
        socket->write(HttpTestServer::response(200, pad(version)));
        socket->disconnectFromHost();
    });
    const QString program = makeBundle(server.baseUrl());
    QVERIFY(!program.isEmpty());
    const QString announced = QStringLiteral("message=") + newVersion;
    const auto autoCheck = [&] {
        return runProbe(program, { QStringLiteral("auto"), QStringLiteral("cancel") }).value(1);
    };

    QCOMPARE(autoCheck(), announced);
    const QDateTime now = QDateTime::currentDateTime();
    {
        QSettings stored(settingsFile(program), QSettings::IniFormat);
        QCOMPARE(stored.value(QStringLiteral("/update/remindVersion")).toString(),
            QStringLiteral("2.4.1"));
        QVERIFY(near(
            stored.value(QStringLiteral("/update/remindAfter")).toDateTime(), now.addMonths(1)));
    }
    QCOMPARE(autoCheck(), QStringLiteral("skipped="));
    // A check by hand tells it, and its Cancel postpones nothing more.
    QVERIFY(runProbe(program, { QStringLiteral("check"), QStringLiteral("cancel") })
                .value(1)
                .startsWith(announced));
    version = "2.4.2";
    QCOMPARE(autoCheck(), announced);
    QCOMPARE(autoCheck(), QStringLiteral("skipped="));
    // Once the interval is over, it is told again.
    {
        QSettings stored(settingsFile(program), QSettings::IniFormat);
        stored.setValue(QStringLiteral("/update/remindAfter"), now.addSecs(-1));
    }
    QCOMPARE(autoCheck(), announced);
}

enum class Busy
{
    ModalDialog,
    PopupMenu,
    OtherApplication
};
Q_DECLARE_METATYPE(Busy)

void tst_UpdateService::announcementWaitsForUser_data()
{
    QTest::addColumn<Busy>("busy");
    QTest::addColumn<bool>("silent");
    QTest::newRow("modal dialog") << Busy::ModalDialog << true;
    QTest::newRow("popup menu") << Busy::PopupMenu << true;
    QTest::newRow("another application has the focus") << Busy::OtherApplication << true;
    QTest::newRow("modal dialog, check by hand") << Busy::ModalDialog << false;
    QTest::newRow("another application, check by hand") << Busy::OtherApplication << false;
}

// An automatic check finds a new version while the user is busy: its box waits until the user
// is back at the application; a check by hand shows its box at once.
void tst_UpdateService::announcementWaitsForUser()
{
    QFETCH(Busy, busy);
    QFETCH(bool, silent);

    HttpTestServer server(servePad("2.4.1"));
    wyl::HelpManager::instance()->setTarven_PADFileBaseURL(QString::fromLatin1(server.baseUrl()));
    QMainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QDialog dialog(&window);
    QMenu menu(&window);
    menu.addAction(QStringLiteral("Crop"));
    switch (busy) {
    case Busy::ModalDialog:
        dialog.setWindowModality(Qt::ApplicationModal);
        dialog.show();
        QTRY_VERIFY(QApplication::activeModalWidget() == &dialog);
        break;
    case Busy::PopupMenu:
        menu.popup(QPoint(10, 10));
        QTRY_VERIFY(QApplication::activePopupWidget() == &menu);
        break;
    case Busy::OtherApplication:
        QApplication::setActiveWindow(nullptr);
        QTest::qWait(100);
        QCOMPARE(QApplication::activeWindow(), nullptr);
        break;
    }

    MessageAnswerer answerer(QMessageBox::Cancel);
    UpdateService service;
    QSignalSpy spy(&service, &UpdateService::notifyCheckFinished);
    service.checkForUpdates(silent, &window);
    QTRY_COMPARE_WITH_TIMEOUT(spy.size(), 1, 10000);
    if (!silent) {
        QTRY_COMPARE(answerer.messages.size(), 1);
        QVERIFY(!service.isAnnouncementPending());
        dialog.hide();
        return;
    }
    QVERIFY(service.isAnnouncementPending());
    QTest::qWait(1500);
    QCOMPARE(answerer.messages, QStringList());

    // The window system gives the main window the input back.
    switch (busy) {
    case Busy::ModalDialog:
        dialog.hide();
        break;
    case Busy::PopupMenu:
        menu.hide();
        break;
    case Busy::OtherApplication:
        break;
    }
    QApplication::setActiveWindow(&window);
    QTRY_COMPARE(answerer.messages, QStringList { newVersionMessage(QStringLiteral("2.4.1")) });
    QVERIFY(!service.isAnnouncementPending());
}

WYL_TEST_MAIN(tst_UpdateService)
#include "tst_updateservice.moc"
