// SPDX-License-Identifier: LGPL-2.1-or-later
//
// The newsletter request: its form body as a server's form parser reads it, its outcomes, its
// time limit, and a proxy login through a real proxy (tinyproxy with Basic authentication).
#include "formtestserver.h"
#include "proxytestsupport.h"
#include "wyltest.h"

#include <wyl/authenticationdialog.h>
#include <wyl/proxyservice.h>
#include <wyl/subscriptionservice.h>

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSysInfo>
#include <QUrlQuery>

using wyl::SubscriptionService;
using wyl::test::FormTestServer;
using Responder = FormTestServer::Responder;

// Makes Responder usable as a data column, through which outcome_data() hands each row's server
// behaviour to outcome(). It has to precede the first addColumn<Responder>().
Q_DECLARE_METATYPE(Responder)

namespace {

// The one text that a failed request reports, whatever the cause: an HTTP error, a cut connection,
// the time limit and a refused login are all compared with it.
const QString failureReason = QStringLiteral("Cannot subscribe newsletter! Please verify that you "
                                             "are connected to the Internet or try again later.");

// Records the outcomes of a service.
struct Outcomes
{
    // The spies record from the moment they are built, so an Outcomes has to exist before
    // subscribe() is called.
    explicit Outcomes(SubscriptionService* service)
        : done(service, &SubscriptionService::notifyRequestDone)
        , failed(service, &SubscriptionService::notifyErrorOccured)
    {
    }
    // Adds both signals, so a count of 1 means exactly one outcome of either kind. A request that
    // reported both success and failure would show as 2.
    int count() const { return int(done.size() + failed.size()); }
    QSignalSpy done;
    QSignalSpy failed;
};

// A port on loopback on which nothing listens.
quint16 closedPort()
{
    // Listening without a port number lets the system choose a free one. The number is read while
    // the socket is open; the destructor then closes it, so a connection to that port is refused.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    return probe.serverPort();
}

} // namespace

// Most tests follow one path: start a local server, point a service at it, attach an Outcomes,
// call subscribe() and wait for the count to reach 1. The proxy service is shared between the
// tests and changed by proxyLogin(), so init() sets it back before each test and row.
class tst_SubscriptionService : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void defaults();
    void formBody_data();
    void formBody();
    void outcome_data();
    void outcome();
    void neverAnswered();
    void oneRequestAtATime();
    void destroyedWhileRunning();
    void proxyLogin_data();
    void proxyLogin();

private:
    // Started by the first row of proxyLogin() that needs it and kept for the following rows, so
    // the proxy process is launched once.
    Tinyproxy m_authProxy;
};

void tst_SubscriptionService::initTestCase()
{
    // Includes the no_proxy variables: an exception for local addresses could make proxyLogin()
    // bypass the very proxy it tests.
    for (const char* variable : { "http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY",
             "all_proxy", "ALL_PROXY", "no_proxy", "NO_PROXY" })
        qunsetenv(variable);
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    auto* proxies = new wyl::ProxyService;
    proxies->init(wyl::test::TestApplication::testSettings());
    wyl::ProxyService::registerInstance(proxies);
}

void tst_SubscriptionService::init()
{
    // proxyLogin() leaves a manual proxy behind. Without this reset the next test or row would
    // begin with it.
    wyl::ProxyService::instance()->setProxyConfig(wyl::ProxyService::DirectConnection);
}

void tst_SubscriptionService::defaults()
{
    SubscriptionService service;
    // In milliseconds, so 30 seconds. Tests that wait for the limit set a much shorter one.
    QCOMPARE(service.transferTimeout(), 30000);
    QCOMPARE(service.url().path(), QStringLiteral("/tServices/subscribe.php"));
    QVERIFY(!service.isActive());

    const QUrl elsewhere(QStringLiteral("http://127.0.0.1:9/tServices/subscribe.php"));
    // The default counts for services created from now on. The one created above keeps the address
    // it started with, as the checks below show.
    SubscriptionService::setDefaultUrl(elsewhere);
    QCOMPARE(SubscriptionService(nullptr).url(), elsewhere);
    QCOMPARE(service.url().path(), QStringLiteral("/tServices/subscribe.php"));
    // An empty URL brings the built-in address back. The default is shared by all services, so it
    // must not stay changed after this test.
    SubscriptionService::setDefaultUrl(QUrl());
    QCOMPARE(SubscriptionService(nullptr).url(), service.url());
}

void tst_SubscriptionService::formBody_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("email");
    QTest::newRow("plain") << "Ann Example"
                           << "ann@example.org";
    QTest::newRow("ampersand and equals") << "Tom & Jerry = Duo"
                                          << "a&b=c@example.org";
    // The blanks at both ends are expected back unchanged: the service sends what it is given, and
    // trimming is done by the dialog.
    QTest::newRow("plus and spaces") << "  C++ and C + +  "
                                     << "ann+news@example.org";
    // Text that already looks encoded. If "%" were not itself sent as %25, "%41" would come back
    // as "A" and "x%40y" as "x@y".
    QTest::newRow("percent and markers") << "100% %41 %1 %%"
                                         << "x%40y@example.org";
    QTest::newRow("not ASCII") << QString::fromUtf8("Zoë Ærøskøbing 東京")
                               << QString::fromUtf8("jürgen@bücher.example");
    // In a QString such a character is a pair of surrogates. It has to be encoded as one character
    // of four UTF-8 bytes, not as two halves.
    QTest::newRow("beyond the BMP")
        << QString::fromUtf8("Ann \xF0\x9F\x93\xB7") << "ann@example.org";
    QTest::newRow("control characters") << "a\tb\nc\r"
                                        << "ann@example.org";
    // An empty name is still sent as a field of its own, so the list of keys in formBody() is the
    // same for this row.
    QTest::newRow("no name") << ""
                             << "ann@example.org";
}

void tst_SubscriptionService::formBody()
{
    QFETCH(QString, name);
    QFETCH(QString, email);
    FormTestServer server;
    SubscriptionService service;
    service.setUrl(server.url());
    Outcomes outcomes(&service);
    // The address comes first in the call but second in the body, where "name" leads. Both are
    // strings, so swapped arguments would compile without a word.
    service.subscribe(email, name);
    QTRY_COMPARE(outcomes.count(), 1);
    QCOMPARE(outcomes.done.size(), 1);

    QCOMPARE(server.requests.size(), 1);
    const FormTestServer::Request request = server.requests.first();
    QCOMPARE(request.method, QByteArray("POST"));
    QCOMPARE(request.path, QByteArray("/tServices/subscribe.php"));
    QCOMPARE(request.header("Content-Type"), QByteArray("application/x-www-form-urlencoded"));
    // Every byte is ASCII and neither a space nor a "+" appears raw, so no form parser can
    // take the text for anything else.
    for (const char c : request.body)
        QVERIFY2(uchar(c) > 0x20 && uchar(c) < 0x7f && c != '+', request.body.constData());

    // Latin-1 is enough, since the loop above has proved the body to be ASCII. That loop is also
    // what catches a raw "+": a form parser reads it as a space, but QUrlQuery leaves it alone and
    // would decode it without complaint.
    const QUrlQuery form(QString::fromLatin1(request.body));
    QStringList keys;
    const QList<std::pair<QString, QString>> items = form.queryItems(QUrl::FullyDecoded);
    for (const auto& item : items)
        keys << item.first;
    // Compares names, number and order at once, so an extra, missing or repeated field fails here.
    // The values follow one by one.
    QCOMPARE(keys,
        QStringList({ QStringLiteral("name"), QStringLiteral("email"), QStringLiteral("app"),
            QStringLiteral("app_version"), QStringLiteral("os"), QStringLiteral("os_version") }));
    QCOMPARE(form.queryItemValue(QStringLiteral("name"), QUrl::FullyDecoded), name);
    QCOMPARE(form.queryItemValue(QStringLiteral("email"), QUrl::FullyDecoded), email);
    QCOMPARE(form.queryItemValue(QStringLiteral("app"), QUrl::FullyDecoded),
        QCoreApplication::applicationName());
    QCOMPARE(form.queryItemValue(QStringLiteral("app_version"), QUrl::FullyDecoded),
        QStringLiteral("1.0.0"));
    QCOMPARE(
        form.queryItemValue(QStringLiteral("os"), QUrl::FullyDecoded), QStringLiteral("linux"));
    QCOMPARE(form.queryItemValue(QStringLiteral("os_version"), QUrl::FullyDecoded),
        QSysInfo::productVersion());
}

void tst_SubscriptionService::outcome_data()
{
    QTest::addColumn<Responder>("responder");
    QTest::addColumn<bool>("success");
    QTest::newRow("200") << FormTestServer::ok() << true;
    QTest::newRow("200 without body")
        << FormTestServer::answer(FormTestServer::response(200, "")) << true;
    QTest::newRow("404") << FormTestServer::answer(FormTestServer::response(404)) << false;
    QTest::newRow("500") << FormTestServer::answer(FormTestServer::response(500)) << false;
    // The target is on the same server, so a client that followed the redirect would show up in
    // outcome() as a second request.
    QTest::newRow("redirect, not followed") << FormTestServer::answer(
        FormTestServer::response(302, "moved", "Location: /tServices/subscribe.php?again\r\n"))
                                            << false;
    // The server took the subscription; what it writes besides does not matter.
    QTest::newRow("200 with a body over 1 MiB")
        << FormTestServer::answer(FormTestServer::response(200, QByteArray(1100 * 1024, 'x')))
        << true;
    // Without a length the end of the connection marks the end of the body, so here the close is a
    // regular end, unlike in the next row.
    QTest::newRow("200 with 8 MiB and no length") << FormTestServer::answer(
        "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + QByteArray(8 * 1024 * 1024, 'x'))
                                                  << true;
    // Whole, though: a cut answer may be a server that failed half-way.
    QTest::newRow("200, closed before the announced length") << FormTestServer::answer(
        "HTTP/1.1 200 OK\r\nContent-Length: 4000\r\n\r\n" + QByteArray(1000, 'x'))
                                                             << false;
    // The 500 bytes match the announced length, so the answer is complete and the failure can only
    // come from the content, which is not a gzip stream.
    QTest::newRow("200, gzip body that does not decompress") << FormTestServer::answer(
        "HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\nContent-Length: "
        "500\r\nConnection: close\r\n\r\n"
        + QByteArray(500, 'g')) << false;
    // Closes the connection without writing anything, so the client has no status to judge by.
    QTest::newRow("closed without an answer")
        << Responder([](QTcpSocket* socket, auto&) { socket->disconnectFromHost(); }) << false;
    QTest::newRow("garbage") << FormTestServer::answer("no HTTP at all\r\n\r\n") << false;
}

void tst_SubscriptionService::outcome()
{
    QFETCH(Responder, responder);
    QFETCH(bool, success);
    FormTestServer server(responder);
    SubscriptionService service;
    service.setUrl(server.url());
    Outcomes outcomes(&service);
    service.subscribe(QStringLiteral("ann@example.org"), QString());
    // The service is active as soon as subscribe() returns, before the event loop has run, and
    // idle again once the outcome has been reported.
    QVERIFY(service.isActive());
    QTRY_COMPARE(outcomes.count(), 1);
    QVERIFY(!service.isActive());
    QCOMPARE(outcomes.done.size(), success ? 1 : 0);
    // The reason is the first argument of the signal's first emission.
    if (!success)
        QCOMPARE(outcomes.failed.first().first().toString(), failureReason);
    // Nothing else arrives later, and a redirect was not followed.
    QTest::qWait(200);
    QCOMPARE(outcomes.count(), 1);
    // Qt sends a request again on its own when a connection closes before any answer came.
    if (QByteArray(QTest::currentDataTag()).startsWith("closed")
        || QByteArray(QTest::currentDataTag()) == "garbage")
        QVERIFY(!server.requests.isEmpty());
    else
        QCOMPARE(server.requests.size(), 1);
}

void tst_SubscriptionService::neverAnswered()
{
    FormTestServer server(FormTestServer::silent());
    SubscriptionService service;
    service.setUrl(server.url());
    // Short enough for a quick test, and far from the default of 30000, so that the two cannot be
    // confused below.
    service.setTransferTimeout(800);
    Outcomes outcomes(&service);
    QElapsedTimer clock;
    clock.start();
    service.subscribe(QStringLiteral("ann@example.org"), QStringLiteral("Ann"));
    QTRY_COMPARE_WITH_TIMEOUT(outcomes.count(), 1, 10000);
    const qint64 elapsed = clock.elapsed();
    QCOMPARE(outcomes.failed.size(), 1);
    QCOMPARE(server.requests.size(), 1);
    // The lower bound allows for timers that fire slightly early, and shows that the request was
    // not given up at once. The upper one leaves room for a slow machine but stays well below the
    // default limit, so it proves that the 800 ms were used.
    QVERIFY2(elapsed >= 700 && elapsed < 5000, qPrintable(QString::number(elapsed)));
    // Ending a request at its limit can also raise a network error. The wait shows that this does
    // not lead to a second report.
    QTest::qWait(200);
    QCOMPARE(outcomes.count(), 1);

    // Refused at once is a failure too, long before the limit.
    SubscriptionService refused;
    refused.setUrl(
        QUrl(QStringLiteral("http://127.0.0.1:%1/tServices/subscribe.php").arg(closedPort())));
    Outcomes refusedOutcomes(&refused);
    refused.subscribe(QStringLiteral("ann@example.org"), QString());
    // This service has the default limit of 30 s, while QTRY_COMPARE gives up after 5 s. Passing
    // therefore means that the refusal itself ended the request.
    QTRY_COMPARE(refusedOutcomes.count(), 1);
    QCOMPARE(refusedOutcomes.failed.first().first().toString(), failureReason);
}

void tst_SubscriptionService::oneRequestAtATime()
{
    FormTestServer server(FormTestServer::silent());
    SubscriptionService service;
    service.setUrl(server.url());
    service.setTransferTimeout(600);
    Outcomes outcomes(&service);
    service.subscribe(QStringLiteral("first@example.org"), QString());
    // Dropped, not queued: it reaches neither the server nor the signals, so the count stops at 1
    // and the body seen below is that of the first call.
    service.subscribe(QStringLiteral("second@example.org"), QString());
    QTRY_COMPARE(outcomes.count(), 1);
    QCOMPARE(server.requests.size(), 1);
    QVERIFY(server.requests.first().body.contains("email=first%40example.org"));

    // Once the answer is in, the next try is sent.
    service.subscribe(QStringLiteral("third@example.org"), QString());
    // The server is still silent, so this request too ends at its 600 ms limit, which gives the
    // second outcome.
    QTRY_COMPARE(server.requests.size(), 2);
    QTRY_COMPARE(outcomes.count(), 2);
}

void tst_SubscriptionService::destroyedWhileRunning()
{
    FormTestServer server(FormTestServer::silent());
    // Declared outside the block because the counter has to outlive the service and still be there
    // for a late signal.
    int reports = 0;
    {
        SubscriptionService service;
        service.setUrl(server.url());
        connect(&service, &SubscriptionService::notifyRequestDone, this, [&] { ++reports; });
        connect(&service, &SubscriptionService::notifyErrorOccured, this, [&] { ++reports; });
        service.subscribe(QStringLiteral("ann@example.org"), QString());
        // Makes sure that the request has reached the server, so the closing brace destroys the
        // service in the middle of it.
        QTRY_COMPARE(server.requests.size(), 1);
    }
    // Whatever the destroyed service left in the event queue would be delivered now.
    QTest::qWait(200);
    QCOMPARE(reports, 0);
}

void tst_SubscriptionService::proxyLogin_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("accept");
    QTest::addColumn<int>("answerAfterMs");
    QTest::addColumn<bool>("success");
    QTest::newRow("right login") << "s3cret" << true << 0 << true;
    // The request's own limit is 500 ms; the user's time in the dialog does not count.
    QTest::newRow("right login, answered slowly") << "s3cret" << true << 1500 << true;
    QTest::newRow("login cancelled") << "s3cret" << false << 0 << false;
    // The first dialog is answered with the wrong password, the proxy asks again, and the second
    // dialog is cancelled, which ends the request as a failure.
    QTest::newRow("wrong password") << "wrong" << true << 0 << false;
}

void tst_SubscriptionService::proxyLogin()
{
    QFETCH(QString, password);
    QFETCH(bool, accept);
    QFETCH(int, answerAfterMs);
    QFETCH(bool, success);
    WYL_REQUIRE(Tinyproxy::isInstalled(), QStringLiteral("tinyproxy is not installed"));
    // The port is 0 until the proxy has been started, so later rows use the one already running.
    if (!m_authProxy.port())
        QVERIFY2(m_authProxy.start("bob", "s3cret"), qPrintable(m_authProxy.error()));

    wyl::ProxyService* proxies = wyl::ProxyService::instance();
    proxies->setProxyConfig(wyl::ProxyService::ManualProxy);
    proxies->setProxyWebServer(QStringLiteral("127.0.0.1"));
    proxies->setProxyWebServerPort(QString::number(m_authProxy.port()));
    // With no user name configured the proxy's demand cannot be met from the settings, and the
    // login dialog has to appear.
    proxies->setProxyUsername(QString());

    FormTestServer origin;
    QDialog window;
    window.show();
    // Owned by the window, which is also where the login dialog should find its parent. The window
    // is declared after the server and so is destroyed before it, together with the service.
    auto* service = new SubscriptionService(&window);
    service->setUrl(origin.url());
    // Shorter than the 1500 ms that the slow row takes to answer: that row succeeds only if the
    // limit does not run while the dialog is open.
    service->setTransferTimeout(500);
    Outcomes outcomes(service);

    // Answers the first login dialog once it has been up for answerAfterMs, and then every
    // further one with Cancel, recording whose window it is.
    int dialogs = 0;
    QWidget* dialogParent = nullptr;
    QTimer poll;
    // A timer is needed because the login dialog is modal and comes up in the middle of the
    // request, when this function is just waiting for the outcome.
    connect(&poll, &QTimer::timeout, this, [&] {
        auto* dialog = qobject_cast<wyl::AuthenticationDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        // The time of first sight is kept on the dialog itself, so each new dialog starts without
        // it and is counted once, however many ticks it stays open.
        if (!dialog->property("seen").isValid()) {
            dialog->setProperty("seen", QDateTime::currentMSecsSinceEpoch());
            ++dialogs;
            dialogParent = dialog->parentWidget();
        }
        // In the slow row the first dialog is passed over on each 20 ms tick until 1500 ms have
        // gone by. Later dialogs are answered on the tick that finds them.
        if (QDateTime::currentMSecsSinceEpoch() - dialog->property("seen").toLongLong()
            < (dialogs == 1 ? answerAfterMs : 0))
            return;
        auto* buttons = dialog->findChild<QDialogButtonBox*>();
        dialog->findChild<QLineEdit*>(QStringLiteral("usernameField"))
            ->setText(QStringLiteral("bob"));
        dialog->findChild<QLineEdit*>(QStringLiteral("passwordField"))->setText(password);
        // OK is clicked at most once. A further dialog, or the same one still open after its OK,
        // gets Cancel, so a refused login ends in an outcome and not in an endless exchange.
        const bool ok = accept && dialogs == 1 && !dialog->property("answered").toBool();
        dialog->setProperty("answered", true);
        buttons->button(ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)->click();
    });
    poll.start(20);

    const QString name = QStringLiteral("Tom & Jerry = C++ ü");
    service->subscribe(QStringLiteral("ann+news@example.org"), name);
    // Generous, because the time includes the user's delay and the round trips through the proxy.
    QTRY_COMPARE_WITH_TIMEOUT(outcomes.count(), 1, 20000);
    poll.stop();
    QVERIFY(dialogs >= 1);
    QCOMPARE(dialogParent, &window);
    QCOMPARE(outcomes.done.size(), success ? 1 : 0);
    if (success) {
        // The attempt without a login stops at the proxy, so the server sees just the repeated
        // one. Its body is checked again because it has to be sent in full a second time after the
        // login.
        QCOMPARE(origin.requests.size(), 1);
        const QUrlQuery form(QString::fromLatin1(origin.requests.first().body));
        QCOMPARE(form.queryItemValue(QStringLiteral("name"), QUrl::FullyDecoded), name);
        QCOMPARE(form.queryItemValue(QStringLiteral("email"), QUrl::FullyDecoded),
            QStringLiteral("ann+news@example.org"));
        QCOMPARE(origin.requests.first().header("Content-Type"),
            QByteArray("application/x-www-form-urlencoded"));
    } else {
        QCOMPARE(outcomes.failed.first().first().toString(), failureReason);
        // Without a valid login the proxy lets nothing through, so neither the name nor the
        // address got to the server.
        QCOMPARE(origin.requests.size(), 0);
    }
    // A login given without "Remember this password" is not kept.
    QVERIFY(proxies->proxyUsername().isEmpty());
    QVERIFY(proxies->proxyPassword().isEmpty());
}

WYL_TEST_MAIN(tst_SubscriptionService)
#include "tst_subscriptionservice.moc"
