// SPDX-License-Identifier: LGPL-2.1-or-later
//
// Every network fault a request of the library can meet (refused, silent, cut short, too big,
// moved, refused by status, untrusted, a proxy that wants a login, a name that does not
// resolve, a cancel), in one table that each client of the network runs: the update session on
// its own, the update service's visible and silent checks, and the newsletter subscription.
// Whatever the peer does, each gives exactly one outcome, and afterwards no request runs and
// no connection stays open.
//
// To add a client: add a column with its expected outcome to initTestCase_data() (or say how
// it follows from the update column), and add a test function that runs the client against
// Peer and compares, as updateSession() does.
#include <wyl/authenticationdialog.h>
#include <wyl/helpmanager.h>
#include <wyl/proxyservice.h>
#include <wyl/subscriptionservice.h>
#include <wyl/updateservice.h>
#include <wyl/updatesession.h>

#include "httptestserver.h"
#include "messageanswerer.h"
#include "sessionrecorder.h"
#include "urlcatcher.h"
#include "wyltest.h"

#include <QMainWindow>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QTemporaryDir>

#include <optional>

#include <sys/socket.h>

using wyl::UpdateService;
using wyl::UpdateSession;
using wyl::test::HttpTestServer;
using wyl::test::MessageAnswerer;
using Handler = HttpTestServer::Handler;

namespace {

// How the client reaches the test server.
enum class Route
{
    Direct,
    // The server is the manual proxy of the proxy service, for a host that does not exist.
    Proxy,
    // As Proxy, with a remembered login that the proxy refuses.
    ProxyWithLogin,
    // The host name does not resolve.
    UnknownHost,
    // Nothing listens on the port.
    Refused,
    // HTTPS with a self-signed certificate that nobody trusts.
    UntrustedTls,
};

// When the client gives up on its own request.
enum class Cancel
{
    Never,
    // Before the request was started: the session never sends.
    BeforeSending,
    // Right after it was started, before the event loop ran.
    AsSent,
    // Once the server has the request.
    WhileWaiting,
};

// The one outcome a client reports.
enum class Outcome
{
    Success,
    Failure,
    Cancelled,
    Nothing,
};

enum class Progress
{
    Ignored,
    None,
    Complete,
};

// A short time limit for the rows whose server never finishes.
constexpr int ShortTimeout = 1000;
// How long after the first outcome the tests wait for a second one.
constexpr int GraceMs = 500;

struct Peer
{
    Handler handler;
    Route route = Route::Direct;
    Cancel cancel = Cancel::Never;
    int timeout = UpdateSession::DefaultTransferTimeout;
    // How many requests the server sees unless the client gives up first.
    int requests = 1;
    // What the subscription reports where it differs from the update session: a complete
    // 200 is its success whatever the body holds.
    std::optional<Outcome> subscription {};
    // The server answers 407 though no proxy is in use: a failure the update session does not
    // explain, since it never answers a proxy login.
    bool proxyLoginWithoutProxy = false;
};

// A PAD file announcing version 2.0 (the test application is 1.0.0), padded to @p size bytes
// with white space before the root element.
QByteArray pad(qsizetype size = 0, const QByteArray& name = "Photo Tool")
{
    const QByteArray root = "<XML_DIZ_INFO><Program_Info><Program_Name>" + name
        + "</Program_Name><Program_Version>2.0</Program_Version></Program_Info></XML_DIZ_INFO>";
    const QByteArray head = "<?xml version=\"1.0\"?>\n";
    return head + QByteArray(qMax<qsizetype>(0, size - head.size() - root.size()), ' ') + root;
}

Handler silent()
{
    return [](QTcpSocket*, const QByteArray&) {};
}

// Resets the connection (RST) in the middle of what was sent.
void resetConnection(QTcpSocket* socket)
{
    const linger hard { 1, 0 };
    ::setsockopt(int(socket->socketDescriptor()), SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
    socket->abort();
}

// Serves the PAD file for one path and 404 for every other, so that a followed redirect
// would succeed.
Handler redirectTo(const QByteArray& path)
{
    return [path](QTcpSocket* socket, const QByteArray& head) {
        socket->write(head.startsWith("GET " + path + " ")
                ? HttpTestServer::response(200, pad())
                : HttpTestServer::response(302, "moved", "Location: " + path + "\r\n"));
        socket->disconnectFromHost();
    };
}

QString outcomeName(Outcome outcome)
{
    switch (outcome) {
    case Outcome::Success:
        return QStringLiteral("finished(true)");
    case Outcome::Failure:
        return QStringLiteral("finished(false)");
    case Outcome::Cancelled:
        return QStringLiteral("cancelled");
    case Outcome::Nothing:
        break;
    }
    return QString();
}

// Cancels every proxy login dialog that comes up, as a user who does not know the login would.
class LoginRefuser : public QObject
{
public:
    LoginRefuser()
    {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            for (QWidget* window : QApplication::topLevelWidgets()) {
                auto* dialog = qobject_cast<wyl::AuthenticationDialog*>(window);
                if (dialog && dialog->isVisible()) {
                    ++refused;
                    dialog->reject();
                }
            }
        });
        m_timer.start(20);
    }
    int refused = 0;

private:
    QTimer m_timer;
};

// The requests of a client, so that the test can see them all stop and go.
QList<QPointer<QNetworkReply>> repliesOf(const QObject* client)
{
    QList<QPointer<QNetworkReply>> replies;
    for (QNetworkReply* reply : client->findChildren<QNetworkReply*>())
        replies << reply;
    return replies;
}

int running(const QList<QPointer<QNetworkReply>>& replies)
{
    int count = 0;
    for (const QPointer<QNetworkReply>& reply : replies)
        count += reply && reply->isRunning();
    return count;
}

int alive(const QList<QPointer<QNetworkReply>>& replies)
{
    int count = 0;
    for (const QPointer<QNetworkReply>& reply : replies)
        count += !reply.isNull();
    return count;
}

} // namespace

Q_DECLARE_METATYPE(Peer)
Q_DECLARE_METATYPE(Outcome)
Q_DECLARE_METATYPE(Progress)

class tst_NetworkFaults : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase_data();
    void initTestCase();
    void init();
    void cleanup();
    void updateSession();
    void visibleUpdateCheck();
    void silentUpdateCheck();
    void subscription();

private:
    // The server for the current row; null for a refused connection.
    std::unique_ptr<HttpTestServer> startServer(const Peer& peer, QString* base);

    QTemporaryDir m_dir;
    QSslKey m_key;
    QList<QSslCertificate> m_certificates;
    quint16 m_closedPort = 0;
};

void tst_NetworkFaults::initTestCase_data()
{
    QTest::addColumn<Peer>("peer");
    // What the update session reports. The update service follows from it: a success shows
    // the new version (every PAD file served here announces one), a failure shows the error
    // box in a visible check and nothing in a silent one, a cancel shows nothing.
    QTest::addColumn<Outcome>("update");
    QTest::addColumn<Progress>("progress");

    const auto row
        = [](const char* name, Peer peer, Outcome update, Progress progress = Progress::Ignored) {
              QTest::newRow(name) << peer << update << progress;
          };
    const auto answer = [](int status, const QByteArray& body, const QByteArray& headers = {}) {
        return HttpTestServer::answer(HttpTestServer::response(status, body, headers));
    };
    const auto subscriptionTakes = [](Peer peer) {
        peer.subscription = Outcome::Success;
        return peer;
    };

    row("200", { answer(200, pad()) }, Outcome::Success, Progress::Complete);
    row("404", { answer(404, pad()) }, Outcome::Failure);
    row("500", { answer(500, "internal error") }, Outcome::Failure);
    row("302, not followed", { redirectTo("/files/Other_pad.xml") }, Outcome::Failure);
    row("407 from the proxy",
        { answer(407, "login first", "Proxy-Authenticate: Basic realm=\"proxy\"\r\n"),
            Route::Proxy },
        Outcome::Failure);
    // Qt tries the remembered login once; a background check then asks nobody for another.
    row("407, the remembered login refused",
        { answer(407, "wrong login", "Proxy-Authenticate: Basic realm=\"proxy\"\r\n"),
            Route::ProxyWithLogin, Cancel::Never, UpdateSession::DefaultTransferTimeout, 2 },
        Outcome::Failure);
    // Qt signals a proxy login for this too; no proxy is in use, so nobody is asked and no
    // proxy credentials go to the server.
    row("407 from a web server without a proxy",
        { answer(407, "login first", "Proxy-Authenticate: Basic realm=\"origin\"\r\n"),
            Route::Direct, Cancel::Never, UpdateSession::DefaultTransferTimeout, 1, std::nullopt,
            true },
        Outcome::Failure);
    // The full time limit, so that the failure comes from the resolver and not the clock.
    row("unknown host",
        { silent(), Route::UnknownHost, Cancel::Never, UpdateSession::DefaultTransferTimeout, 0 },
        Outcome::Failure);
    row("connection refused", { silent(), Route::Refused }, Outcome::Failure);
    row("accepts and never answers", { silent(), Route::Direct, Cancel::Never, ShortTimeout },
        Outcome::Failure, Progress::None);
    row("headers, then silence",
        { [](QTcpSocket* socket, const QByteArray&) {
             socket->write("HTTP/1.1 200 OK\r\nContent-Length: 500\r\n\r\n<XML_DIZ");
         },
            Route::Direct, Cancel::Never, ShortTimeout },
        Outcome::Failure);
    row("closes after the headers", { [](QTcpSocket* socket, const QByteArray&) {
        socket->write("HTTP/1.1 200 OK\r\nContent-Length: 500\r\n\r\n");
        socket->disconnectFromHost();
    } },
        Outcome::Failure);
    row("closes in the middle of the body", { [](QTcpSocket* socket, const QByteArray&) {
        socket->write("HTTP/1.1 200 OK\r\nContent-Length: 4000\r\n\r\n" + pad(4000).left(1000));
        socket->disconnectFromHost();
    } },
        Outcome::Failure);
    row("reset in the middle of the body", { [](QTcpSocket* socket, const QByteArray&) {
        const QByteArray body = pad(4000);
        socket->write("HTTP/1.1 200 OK\r\nContent-Length: 4000\r\n\r\n" + body.left(1000));
        socket->flush();
        QTimer::singleShot(100, socket, [socket] { resetConnection(socket); });
    } },
        Outcome::Failure);
    row("slow body",
        { HttpTestServer::trickle(
            "HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n", pad(1000), 6, 120) },
        Outcome::Success, Progress::Complete);
    // The time limit is for the whole transfer, not for each silence between two pieces.
    row("body slower than the time-out",
        { HttpTestServer::trickle(
              "HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n", pad(1000), 10, 200),
            Route::Direct, Cancel::Never, ShortTimeout },
        Outcome::Failure);
    row("unknown length",
        { HttpTestServer::trickle(
            "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n", pad(1000), 4, 30) },
        Outcome::Success, Progress::None);
    // The subscription waits for the whole body, which never comes.
    row("announced body over the limit",
        { [](QTcpSocket* socket, const QByteArray&) {
             socket->write("HTTP/1.1 200 OK\r\nContent-Length: 1073741824\r\n\r\n" + pad());
         },
            Route::Direct, Cancel::Never, ShortTimeout },
        Outcome::Failure);
    row("unannounced body over the limit",
        subscriptionTakes({ HttpTestServer::trickle("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n",
            pad(2 * UpdateSession::MaximumBodySize), 20, 10) }),
        Outcome::Failure, Progress::None);
    row("invalid UTF-8", { answer(200, pad(0, "Photo \xff\xfe\xc3 Tool")) }, Outcome::Success);
    // A 200 that names no version is a failed check, never "up to date".
    row("200, captive portal page",
        subscriptionTakes({ answer(200,
            "<html><head><title>Welcome</title></head><body><form action=\"/login\">"
            "<input name=\"room\"></form></body></html>",
            "Content-Type: text/html\r\n") }),
        Outcome::Failure);
    row("200, PAD file in UTF-16",
        subscriptionTakes({ answer(200,
            QByteArray(reinterpret_cast<const char*>(QString::fromUtf8(pad()).utf16()),
                pad().size() * 2)) }),
        Outcome::Failure);
    row("200, zero byte before the version",
        subscriptionTakes({ answer(200, pad().insert(pad().indexOf("<Program_V"), '\0')) }),
        Outcome::Failure);
    row("200, empty body", subscriptionTakes({ answer(200, QByteArray()) }), Outcome::Failure);
    row("200, version over 100 characters",
        subscriptionTakes({ answer(200, pad().replace("2.0", "2." + QByteArray(100, '0'))) }),
        Outcome::Failure);
    // Well-formed and under the size limit, but deeper than any PAD file.
    row("200, 149,000 nested levels in 1 MiB",
        subscriptionTakes({ answer(200,
            QByteArray(149000 * 3, 'x').replace("xxx", "<a>")
                + pad().mid(pad().indexOf("<XML_DIZ_INFO>"))
                + QByteArray(149000 * 4, 'x').replace("xxxx", "</a>")) }),
        Outcome::Failure);
    // Qt reports at once that the body does not decompress, and then waits for the rest.
    row("200, gzip body that does not decompress", { [](QTcpSocket* socket, const QByteArray&) {
        socket->write("HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\nContent-Length: "
                      "4000\r\n\r\n"
            + QByteArray(500, 'g'));
    } },
        Outcome::Failure);
    row("HTTPS, untrusted self-signed certificate", { answer(200, pad()), Route::UntrustedTls },
        Outcome::Failure);
    row("cancel before the request", { silent(), Route::Direct, Cancel::BeforeSending },
        Outcome::Nothing);
    row("cancel as it is sent", { silent(), Route::Direct, Cancel::AsSent }, Outcome::Cancelled);
    row("cancel while the server is silent", { silent(), Route::Direct, Cancel::WhileWaiting },
        Outcome::Cancelled);
}

void tst_NetworkFaults::initTestCase()
{
    for (const char* variable : { "http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY",
             "all_proxy", "ALL_PROXY", "no_proxy", "NO_PROXY" })
        qunsetenv(variable);
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    QCoreApplication::setApplicationName(QStringLiteral("Photo Tool"));
    wyl::HelpManager::instance()->init();
    wyl::ProxyService::instance()->init(wyl::test::TestApplication::testSettings());

    // A port that was free a moment ago: nothing listens there.
    QTcpServer closed;
    QVERIFY(closed.listen(QHostAddress::LocalHost));
    m_closedPort = closed.serverPort();
    closed.close();

    QVERIFY(m_dir.isValid());
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"),
        { QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
            QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-days"),
            QStringLiteral("2"), QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"),
            QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1"),
            QStringLiteral("-keyout"), m_dir.filePath(QStringLiteral("key.pem")),
            QStringLiteral("-out"), m_dir.filePath(QStringLiteral("cert.pem")) });
    const bool made = openssl.waitForFinished(30000) && openssl.exitCode() == 0;
    if (!made && qgetenv("CI") == "true")
        QFAIL("openssl cannot make a certificate");
    if (made) {
        QFile keyFile(m_dir.filePath(QStringLiteral("key.pem")));
        QVERIFY(keyFile.open(QIODevice::ReadOnly));
        m_key = QSslKey(&keyFile, QSsl::Rsa);
        m_certificates = QSslCertificate::fromPath(m_dir.filePath(QStringLiteral("cert.pem")));
        QVERIFY(!m_key.isNull());
        QCOMPARE(m_certificates.size(), 1);
    }
}

void tst_NetworkFaults::init()
{
    QFETCH_GLOBAL(Peer, peer);
    if (peer.route == Route::UntrustedTls && m_certificates.isEmpty())
        QSKIP("openssl cannot make a certificate");
}

void tst_NetworkFaults::cleanup()
{
    wyl::ProxyService* proxies = wyl::ProxyService::instance();
    proxies->setProxyConfig(wyl::ProxyService::DirectConnection);
    if (!proxies->proxyUsername().isEmpty()) {
        proxies->setProxyUsername(QString());
        // No Secret Service runs in this test's session, so there is nothing to remove.
        proxies->setProxyPassword(QString());
    }
    // No dialog of a row stays up for the next one.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (qobject_cast<QDialog*>(widget))
            QVERIFY2(!widget->isVisible(), widget->metaObject()->className());
    }
}

std::unique_ptr<HttpTestServer> tst_NetworkFaults::startServer(const Peer& peer, QString* base)
{
    std::unique_ptr<HttpTestServer> server;
    switch (peer.route) {
    case Route::Refused:
        *base = QStringLiteral("http://127.0.0.1:%1/files").arg(m_closedPort);
        return server;
    case Route::UntrustedTls: {
        auto* tls = new QSslServer;
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        configuration.setLocalCertificate(m_certificates.first());
        configuration.setPrivateKey(m_key);
        configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
        tls->setSslConfiguration(configuration);
        server = std::make_unique<HttpTestServer>(peer.handler, tls);
        *base = QString::fromLatin1(server->baseUrl("https"));
        break;
    }
    case Route::UnknownHost:
        // The top-level domain "invalid" never resolves.
        *base = QStringLiteral("http://pad.wyl.invalid/files");
        return server;
    case Route::Proxy:
    case Route::ProxyWithLogin: {
        server = std::make_unique<HttpTestServer>(peer.handler);
        wyl::ProxyService* proxies = wyl::ProxyService::instance();
        if (peer.route == Route::ProxyWithLogin) {
            proxies->setProxyUsername(QStringLiteral("ann"));
            // Without a Secret Service the password stays in memory; the check at the end
            // proves that it reached no file either.
            proxies->setProxyPassword(wyl::test::testPassword(QStringLiteral("refused")));
        }
        proxies->setProxyWebServer(QStringLiteral("127.0.0.1"));
        proxies->setProxyWebServerPort(QString::number(server->port()));
        proxies->setProxyConfig(wyl::ProxyService::ManualProxy);
        *base = QStringLiteral("http://pad.wyl.example/files");
        break;
    }
    case Route::Direct:
        server = std::make_unique<HttpTestServer>(peer.handler);
        *base = QString::fromLatin1(server->baseUrl());
        break;
    }
    if (server && server->port() == 0)
        qWarning("the test server does not listen");
    return server;
}

void tst_NetworkFaults::updateSession()
{
    QFETCH_GLOBAL(Peer, peer);
    QFETCH_GLOBAL(Outcome, update);
    QFETCH_GLOBAL(Progress, progress);

    QString base;
    const std::unique_ptr<HttpTestServer> server = startServer(peer, &base);
    wyl::HelpManager::instance()->setTarven_PADFileBaseURL(base);
    auto session = std::make_unique<UpdateSession>(QStringLiteral("Photo_Tool_pad.xml"));
    session->setTransferTimeout(peer.timeout);
    wyl::test::SessionRecorder recorder(session.get());

    if (peer.cancel == Cancel::BeforeSending) {
        session->cancelSession();
    } else {
        session->checkForUpdate();
        if (peer.cancel == Cancel::AsSent)
            session->cancelSession();
    }
    const QList<QPointer<QNetworkReply>> replies = repliesOf(session.get());
    QCOMPARE(replies.size(), peer.cancel == Cancel::BeforeSending ? 0 : 1);
    if (peer.cancel == Cancel::WhileWaiting) {
        QTRY_COMPARE(server->requests.size(), 1);
        session->cancelSession();
    }

    if (update != Outcome::Nothing)
        QTRY_VERIFY_WITH_TIMEOUT(!recorder.events.isEmpty(), 15000);
    QTest::qWait(GraceMs);
    const QStringList once
        = update == Outcome::Nothing ? QStringList() : QStringList { outcomeName(update) };
    QCOMPARE(recorder.events, once);
    if (update == Outcome::Failure && peer.route != Route::Proxy
        && peer.route != Route::ProxyWithLogin && !peer.proxyLoginWithoutProxy)
        QVERIFY2(!session->result().isEmpty(), "a failure says why");
    if (update == Outcome::Success)
        QVERIFY(session->result().contains(QLatin1String("<Program_Version>2.0<")));

    switch (progress) {
    case Progress::Ignored:
        break;
    case Progress::None:
        QCOMPARE(recorder.progress, QList<int>());
        break;
    case Progress::Complete:
        QVERIFY(!recorder.progress.isEmpty());
        QCOMPARE(recorder.progress.last(), 100);
        for (int i = 1; i < recorder.progress.size(); ++i)
            QVERIFY(recorder.progress[i] >= recorder.progress[i - 1]);
        break;
    }

    // Nothing of the request runs on, and the server sees the client hang up.
    QCOMPARE(running(replies), 0);
    if (server) {
        // A request cancelled as it was sent may have reached the server or not.
        if (peer.cancel != Cancel::AsSent)
            QCOMPARE(server->requests.size(),
                peer.route == Route::UntrustedTls || peer.cancel == Cancel::BeforeSending
                    ? 0
                    : peer.requests);
        // The remembered login was offered, and only once.
        if (peer.route == Route::ProxyWithLogin) {
            QVERIFY(!server->requests.first().contains("Proxy-Authorization"));
            QVERIFY(server->requests.last().contains("Proxy-Authorization: Basic"));
        }
        QTRY_COMPARE(server->openConnections(), 0);
    }
    // A session deleted after its outcome reports nothing more and takes its request along.
    session.reset();
    QTest::qWait(GraceMs / 2);
    QCOMPARE(recorder.events, once);
    QCOMPARE(alive(replies), 0);
}

void tst_NetworkFaults::visibleUpdateCheck()
{
    QFETCH_GLOBAL(Peer, peer);
    QFETCH_GLOBAL(Outcome, update);

    QString base;
    const std::unique_ptr<HttpTestServer> server = startServer(peer, &base);
    wyl::HelpManager::instance()->setTarven_PADFileBaseURL(base);
    const wyl::test::UrlCatcher catcher;
    MessageAnswerer answerer(QMessageBox::Cancel);
    QMainWindow window;
    window.show();

    auto service = std::make_unique<UpdateService>();
    service->setTransferTimeout(peer.timeout);
    const QDateTime next = QDateTime::currentDateTime().addDays(5);
    service->setNextCheckDate(next);
    service->checkForUpdates(false, &window);
    QVERIFY(service->isChecking());
    const QList<QPointer<QNetworkReply>> replies = repliesOf(service.get());
    QCOMPARE(replies.size(), 1);

    // The user's only way to cancel is the progress dialog's button; there is no check that
    // has not been sent yet.
    const bool cancels = peer.cancel != Cancel::Never;
    if (cancels) {
        if (peer.cancel == Cancel::WhileWaiting)
            QTRY_COMPARE(server->requests.size(), 1);
        auto* progress = window.findChild<QProgressDialog*>();
        QVERIFY(progress);
        auto* button = progress->findChild<QPushButton*>();
        QVERIFY(button);
        button->click();
        QVERIFY(!service->isChecking());
    } else {
        QTRY_VERIFY_WITH_TIMEOUT(!service->isChecking(), 15000);
        QTRY_VERIFY(!answerer.messages.isEmpty());
    }
    QTest::qWait(GraceMs);

    QStringList expected;
    if (update == Outcome::Success)
        expected << QStringLiteral("A new version of Photo Tool is available!");
    else if (update == Outcome::Failure)
        expected << QStringLiteral("Checking for an update failed.");
    QStringList shown;
    for (const QString& message : answerer.messages)
        shown << message.section(QStringLiteral(" | "), 0, 0);
    QCOMPARE(shown, expected);
    QCOMPARE(catcher.urls, QList<QUrl>());
    // A finished check moves the schedule on; a cancelled one leaves it.
    if (cancels)
        QCOMPARE(service->nextCheckDate(), next);
    else
        QVERIFY(service->nextCheckDate() > next);
    QVERIFY(!window.findChild<QProgressDialog*>()
        || !window.findChild<QProgressDialog*>()->isVisible());

    QCOMPARE(running(replies), 0);
    if (server)
        QTRY_COMPARE(server->openConnections(), 0);
    service.reset();
    QTest::qWait(GraceMs / 2);
    QCOMPARE(answerer.messages.size(), expected.size());
    QCOMPARE(alive(replies), 0);
}

void tst_NetworkFaults::silentUpdateCheck()
{
    QFETCH_GLOBAL(Peer, peer);
    QFETCH_GLOBAL(Outcome, update);

    QString base;
    const std::unique_ptr<HttpTestServer> server = startServer(peer, &base);
    wyl::HelpManager::instance()->setTarven_PADFileBaseURL(base);
    const wyl::test::UrlCatcher catcher;
    MessageAnswerer answerer(QMessageBox::Cancel);
    // The user is at the application: a new version found in the background is told at once.
    QMainWindow window;
    window.show();
    QApplication::setActiveWindow(&window);

    auto service = std::make_unique<UpdateService>();
    service->setTransferTimeout(peer.timeout);
    service->checkForUpdates(true, nullptr);
    const QList<QPointer<QNetworkReply>> replies = repliesOf(service.get());
    QCOMPARE(replies.size(), 1);

    // A silent check has nothing to cancel it; the application quitting while it runs is the
    // nearest thing.
    if (peer.cancel != Cancel::Never) {
        if (peer.cancel == Cancel::WhileWaiting)
            QTRY_COMPARE(server->requests.size(), 1);
        service.reset();
        QTest::qWait(GraceMs);
        QCOMPARE(answerer.messages, QStringList());
        QCOMPARE(alive(replies), 0);
        QTRY_COMPARE(server->openConnections(), 0);
        return;
    }

    QTRY_VERIFY_WITH_TIMEOUT(!service->isChecking(), 15000);
    QTest::qWait(GraceMs);
    const QStringList expected = update == Outcome::Success
        ? QStringList { QStringLiteral("A new version of Photo Tool is available!") }
        : QStringList();
    QStringList shown;
    for (const QString& message : answerer.messages)
        shown << message.section(QStringLiteral(" | "), 0, 0);
    QCOMPARE(shown, expected);
    QVERIFY(service->nextCheckDate().isValid());
    for (QWidget* widget : QApplication::topLevelWidgets())
        QVERIFY(!qobject_cast<QProgressDialog*>(widget) || !widget->isVisible());

    QCOMPARE(running(replies), 0);
    if (server)
        QTRY_COMPARE(server->openConnections(), 0);
    service.reset();
    QTest::qWait(GraceMs / 2);
    QCOMPARE(answerer.messages.size(), expected.size());
    QCOMPARE(alive(replies), 0);
}

// The subscription decides as the update session does: only a complete 200 answer within the
// limits is a success. It has no cancel of its own; closing its dialog deletes the service,
// which is what the cancel rows do to it, and then it reports nothing. Unlike a background
// update check it asks the user for a proxy login; the user here cancels the dialog.
void tst_NetworkFaults::subscription()
{
    QFETCH_GLOBAL(Peer, peer);
    QFETCH_GLOBAL(Outcome, update);
    const Outcome expected
        = peer.cancel != Cancel::Never ? Outcome::Nothing : peer.subscription.value_or(update);

    QString base;
    const std::unique_ptr<HttpTestServer> server = startServer(peer, &base);
    LoginRefuser refuser;
    MessageAnswerer answerer(QMessageBox::Cancel);

    auto service = std::make_unique<wyl::SubscriptionService>();
    service->setUrl(QUrl(base + QStringLiteral("/subscribe.php")));
    service->setTransferTimeout(peer.timeout);
    QStringList events;
    connect(service.get(), &wyl::SubscriptionService::notifyRequestDone, this,
        [&events] { events << outcomeName(Outcome::Success); });
    connect(service.get(), &wyl::SubscriptionService::notifyErrorOccured, this,
        [&events](const QString& reason) {
            QVERIFY(!reason.isEmpty());
            events << outcomeName(Outcome::Failure);
        });

    QList<QPointer<QNetworkReply>> replies;
    if (peer.cancel != Cancel::BeforeSending) {
        service->subscribe(QStringLiteral("ann@example.org"), QStringLiteral("Ann & Bob"));
        QVERIFY(service->isActive());
        replies = repliesOf(service.get());
        QCOMPARE(replies.size(), 1);
    }
    if (peer.cancel == Cancel::WhileWaiting)
        QTRY_COMPARE(server->requests.size(), 1);
    if (peer.cancel != Cancel::Never) {
        service.reset();
    } else {
        QTRY_VERIFY_WITH_TIMEOUT(!events.isEmpty(), 15000);
        QVERIFY(!service->isActive());
    }
    QTest::qWait(GraceMs);

    const QStringList once
        = expected == Outcome::Nothing ? QStringList() : QStringList { outcomeName(expected) };
    QCOMPARE(events, once);
    // The service reports through its signals; it shows no box of its own.
    QCOMPARE(answerer.messages, QStringList());
    const bool proxyLogin = peer.route == Route::Proxy || peer.route == Route::ProxyWithLogin;
    if (proxyLogin && peer.cancel == Cancel::Never)
        QVERIFY(refuser.refused >= 1);
    else
        QCOMPARE(refuser.refused, 0);
    QCOMPARE(running(replies), 0);
    if (server) {
        // Qt sends a POST again by itself when the connection closes before any answer, so
        // only whether the server saw the form is certain, not how often. A request deleted
        // as it was sent may have reached the server or not.
        if (peer.route == Route::UntrustedTls || peer.cancel == Cancel::BeforeSending)
            QCOMPARE(server->requests.size(), 0);
        else if (peer.cancel != Cancel::AsSent)
            QVERIFY(!server->requests.isEmpty());
        for (const QByteArray& head : server->requests) {
            QVERIFY2(head.startsWith("POST "), head.constData());
            if (!proxyLogin)
                QVERIFY2(!head.toLower().contains("proxy-authorization:"), head.constData());
        }
        QTRY_COMPARE(server->openConnections(), 0);
    }
    service.reset();
    QTest::qWait(GraceMs / 2);
    QCOMPARE(events, once);
    QCOMPARE(alive(replies), 0);
}

WYL_TEST_MAIN(tst_NetworkFaults)
#include "tst_networkfaults.moc"
