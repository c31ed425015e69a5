// SPDX-License-Identifier: LGPL-2.1-or-later
//
// Runs on a private bus that offers no Secret Service at all, so every password stays in this
// process and the user's keyring is never reached.
#include "proxytestsupport.h"
#include "wyltest.h"

#include "platform/timebounds.h"

#include <wyl/proxyservice.h>

#include <QAuthenticator>
#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <memory>

using wyl::ProxyService;

namespace {

QSettings* settings()
{
    return wyl::test::TestApplication::testSettings();
}

const QRegularExpression sessionOnlyWarning(QStringLiteral("kept for this session only"));
const QRegularExpression lookupTimedOut(QStringLiteral("did not answer in time"));

// Only the proxy variables that a test sets may speak; the others come back at the end.
class ProxyEnvironment
{
public:
    explicit ProxyEnvironment(const QByteArray& httpProxy)
    {
        for (const char* variable : { "http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY",
                 "all_proxy", "ALL_PROXY", "no_proxy", "NO_PROXY" }) {
            if (qEnvironmentVariableIsSet(variable))
                m_saved.append({ variable, qgetenv(variable) });
            qunsetenv(variable);
        }
        if (!httpProxy.isEmpty())
            qputenv("http_proxy", httpProxy);
    }
    ~ProxyEnvironment()
    {
        qunsetenv("http_proxy");
        for (const auto& [variable, value] : m_saved)
            qputenv(variable, value);
    }

private:
    QList<std::pair<const char*, QByteArray>> m_saved;
};

// A web server on loopback that takes every connection and never answers: the address of a
// PAC file (libproxy reads "pac+" addresses from http_proxy) that hangs every lookup.
class SilentPacServer : public QTcpServer
{
public:
    SilentPacServer()
    {
        listen(QHostAddress::LocalHost, 0);
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = nextPendingConnection()) {
                socket->setParent(this);
                ++connections;
            }
        });
    }
    QByteArray address() const
    {
        return "pac+http://127.0.0.1:" + QByteArray::number(serverPort()) + "/proxy.pac";
    }
    int connections = 0;
};

// The time one system mode request takes to get its proxy.
qint64 timeToChoose(ProxyService* service, const QString& url, QNetworkProxy* chosen = nullptr)
{
    QNetworkAccessManager manager;
    QElapsedTimer clock;
    clock.start();
    service->setProxy(&manager, QUrl(url));
    const qint64 elapsed = clock.elapsed();
    if (chosen)
        *chosen = manager.proxy();
    return elapsed;
}

} // namespace

class tst_ProxyService : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void singleton();
    void beforeInit();
    void initReadsStoredValues_data();
    void initReadsStoredValues();
    void settersStoreAndUpdateManualProxy();
    void setProxyByMode_data();
    void setProxyByMode();
    void modeChangeAppliesToNextRequest();
    void systemLookupFromList_data();
    void systemLookupFromList();
    void systemLookupFromEnvironment_data();
    void systemLookupFromEnvironment();
    void systemLookupIsBounded();
    void libproxyEntries_data();
    void libproxyEntries();
    void silentPacServerIsGivenARest();
    void silentPacServerHoldsNoExit();
    void productionBounds();
    void notifiesChange();
    void passwordWithoutSecretService();
    void legacyPasswordIsOnlyAFallback();
    void loginAsksInEveryModeWithoutStore_data();
    void loginAsksInEveryModeWithoutStore();
    void rememberedLoginWithoutSecretService();
    void cancelledLoginLeavesAuthenticatorAlone();
    void loginOnlyFromTheRequestsProxy_data();
    void loginOnlyFromTheRequestsProxy();
    void emptyPasswordWithoutSecretServiceIsQuiet();
};

void tst_ProxyService::init()
{
    settings()->clear();
    settings()->sync();
}

void tst_ProxyService::singleton()
{
    QPointer<ProxyService> first = ProxyService::instance();
    QVERIFY(first);
    QCOMPARE(ProxyService::instance(), first.data());
    QVERIFY(!first->parent());

    QPointer<ProxyService> own = new ProxyService;
    ProxyService::registerInstance(own);
    QVERIFY(!first);
    QCOMPARE(ProxyService::instance(), own.data());
    ProxyService::registerInstance(own);
    QVERIFY(own);

    ProxyService::registerInstance(nullptr);
    QVERIFY(!own);
    QPointer<ProxyService> fresh = ProxyService::instance();
    QVERIFY(fresh);
    // A registered service that is deleted by its owner is not handed out afterwards.
    delete fresh.data();
    QVERIFY(ProxyService::instance());
    ProxyService::registerInstance(nullptr);
}

void tst_ProxyService::beforeInit()
{
    ProxyService service;
    QCOMPARE(service.proxyConfig(), 0);
    QVERIFY(service.proxyWebServer().isEmpty());
    QVERIFY(!service.authenticationRequired());
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("init\\(\\) was not")));
    service.setProxyConfig(2);
    QCOMPARE(service.proxyConfig(), 0);

    QNetworkAccessManager manager;
    service.setProxy(&manager, QUrl(QStringLiteral("http://example.org/")));
    QCOMPARE(manager.proxy(), QNetworkProxy());
    service.setProxy(nullptr, QUrl(QStringLiteral("http://example.org/")));
    QVERIFY(!service.authenticate(QNetworkProxy(), nullptr, nullptr));
    QVERIFY(!service.findAuthenticationForProxy(QStringLiteral("h"), 1, nullptr));
}

void tst_ProxyService::initReadsStoredValues_data()
{
    QTest::addColumn<QVariant>("storedPort");
    QTest::addColumn<int>("port");
    QTest::newRow("decimal") << QVariant(QStringLiteral("3128")) << 3128;
    QTest::newRow("absent") << QVariant() << 0;
    QTest::newRow("empty") << QVariant(QString()) << 0;
    QTest::newRow("not a number") << QVariant(QStringLiteral("http")) << 0;
    QTest::newRow("leading zero stays decimal") << QVariant(QStringLiteral("010")) << 10;
    QTest::newRow("hexadecimal is no number") << QVariant(QStringLiteral("0x50")) << 0;
    QTest::newRow("beyond the port range") << QVariant(QStringLiteral("70000")) << 0;
    QTest::newRow("negative") << QVariant(QStringLiteral("-1")) << 0;
    QTest::newRow("stored as a number") << QVariant(8080) << 8080;
}

void tst_ProxyService::initReadsStoredValues()
{
    QFETCH(QVariant, storedPort);
    QFETCH(int, port);
    settings()->setValue(QStringLiteral("/net/proxy/proxyConfig"), 2);
    settings()->setValue(QStringLiteral("/net/proxy/web_server"), QStringLiteral("proxy.example"));
    if (storedPort.isValid())
        settings()->setValue(QStringLiteral("/net/proxy/web_port"), storedPort);
    settings()->setValue(QStringLiteral("/net/proxy/name"), QStringLiteral("ann"));
    settings()->setValue(QStringLiteral("/net/proxy/authRequired"), true);

    ProxyService service;
    service.init(settings());
    QCOMPARE(service.proxyConfig(), 2);
    QCOMPARE(service.proxyWebServer(), QStringLiteral("proxy.example"));
    QCOMPARE(service.proxyUsername(), QStringLiteral("ann"));
    QVERIFY(service.authenticationRequired());
    const QNetworkProxy manual = service.manualProxy();
    QCOMPARE(manual.type(), QNetworkProxy::HttpProxy);
    QCOMPARE(manual.hostName(), QStringLiteral("proxy.example"));
    QCOMPARE(int(manual.port()), port);
    QCOMPARE(manual.user(), QStringLiteral("ann"));
    QVERIFY(manual.password().isEmpty());
}

void tst_ProxyService::settersStoreAndUpdateManualProxy()
{
    ProxyService service;
    service.init(settings());
    service.setProxyWebServer(QStringLiteral("cache.example"));
    service.setProxyWebServerPort(QStringLiteral("8080"));
    service.setProxyUsername(QStringLiteral("zoë"));
    service.setAuthenticationRequired(true);
    service.setProxyConfig(1);

    QCOMPARE(service.manualProxy().hostName(), QStringLiteral("cache.example"));
    QCOMPARE(service.manualProxy().port(), quint16(8080));
    QCOMPARE(service.manualProxy().user(), QStringLiteral("zoë"));

    service.setProxyWebServerPort(QString());
    QCOMPARE(service.manualProxy().port(), quint16(0));
    QCOMPARE(service.proxyWebServerPort(), QString());
    QVERIFY(settings()->contains(QStringLiteral("/net/proxy/web_port")));

    // Written in this process, read by a service that starts from the file alone.
    service.setProxyWebServerPort(QStringLiteral("3128"));
    settings()->sync();
    QSettings reread(settings()->fileName(), QSettings::IniFormat);
    ProxyService later;
    later.init(&reread);
    QCOMPARE(later.proxyConfig(), 1);
    QCOMPARE(later.proxyWebServer(), QStringLiteral("cache.example"));
    QCOMPARE(later.proxyWebServerPort(), QStringLiteral("3128"));
    QCOMPARE(later.proxyUsername(), QStringLiteral("zoë"));
    QVERIFY(later.authenticationRequired());
    QCOMPARE(later.manualProxy().port(), quint16(3128));
}

void tst_ProxyService::setProxyByMode_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("manualHost");
    QTest::addColumn<QNetworkProxy>("expected");

    const QNetworkProxy system(QNetworkProxy::HttpProxy, QStringLiteral("sys.example"), 3128);
    QTest::newRow("direct") << 0 << "manual.example" << QNetworkProxy();
    QTest::newRow("system") << 1 << "manual.example" << system;
    QTest::newRow("manual") << 2 << "manual.example"
                            << QNetworkProxy(
                                   QNetworkProxy::HttpProxy, QStringLiteral("manual.example"), 81);
    QTest::newRow("manual with an empty host is still handed over")
        << 2 << "" << QNetworkProxy(QNetworkProxy::HttpProxy, QString(), 81);
    QTest::newRow("unknown mode is direct") << 7 << "manual.example" << QNetworkProxy();
    QTest::newRow("negative mode is direct") << -1 << "manual.example" << QNetworkProxy();
}

void tst_ProxyService::setProxyByMode()
{
    QFETCH(int, mode);
    QFETCH(QString, manualHost);
    QFETCH(QNetworkProxy, expected);

    FakeProxyResolver resolver;
    resolver.proxies
        = { QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("sys.example"), 3128) };
    ResolverScope scope(&resolver);

    ProxyService service;
    service.init(settings());
    service.setProxyConfig(mode);
    service.setProxyWebServer(manualHost);
    service.setProxyWebServerPort(QStringLiteral("81"));

    QNetworkAccessManager manager;
    manager.setProxy(QNetworkProxy(QNetworkProxy::Socks5Proxy, QStringLiteral("stale"), 1));
    const QUrl url(QStringLiteral("http://updates.example/pad.xml"));
    service.setProxy(&manager, url);
    QCOMPARE(manager.proxy().type(), expected.type());
    QCOMPARE(manager.proxy().hostName(), expected.hostName());
    QCOMPARE(manager.proxy().port(), expected.port());
    QCOMPARE(resolver.asked.size(), mode == 1 ? 1 : 0);
    if (mode == 1)
        QCOMPARE(resolver.asked.first(), url);
}

void tst_ProxyService::modeChangeAppliesToNextRequest()
{
    FakeProxyResolver resolver;
    ResolverScope scope(&resolver);
    ProxyService service;
    service.init(settings());
    service.setProxyWebServer(QStringLiteral("manual.example"));
    QNetworkAccessManager manager;
    const QUrl url(QStringLiteral("http://updates.example/"));

    service.setProxyConfig(2);
    service.setProxy(&manager, url);
    QCOMPARE(manager.proxy().hostName(), QStringLiteral("manual.example"));

    // The system changes its mind between two requests.
    service.setProxyConfig(1);
    resolver.proxies = { QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("a"), 1) };
    service.setProxy(&manager, url);
    QCOMPARE(manager.proxy().hostName(), QStringLiteral("a"));
    resolver.proxies = { QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("b"), 2) };
    service.setProxy(&manager, url);
    QCOMPARE(manager.proxy().hostName(), QStringLiteral("b"));

    service.setProxyConfig(0);
    service.setProxy(&manager, url);
    QCOMPARE(manager.proxy(), QNetworkProxy());
}

void tst_ProxyService::systemLookupFromList_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QList<QNetworkProxy>>("list");
    QTest::addColumn<QNetworkProxy>("expected");

    using P = QNetworkProxy;
    const P http(P::HttpProxy, QStringLiteral("proxy.example"), 8080);
    QTest::newRow("none, then HTTP")
        << "http://a.example/" << QList<P> { P(P::NoProxy), http } << http;
    QTest::newRow("SOCKS only") << "http://a.example/"
                                << QList<P> { P(P::Socks5Proxy, QStringLiteral("s"), 1080) } << P();
    QTest::newRow("SOCKS only, https URL")
        << "https://a.example/" << QList<P> { P(P::Socks5Proxy, QStringLiteral("s"), 1080) } << P();
    QTest::newRow("caching proxies only")
        << "https://a.example/"
        << QList<P> { P(P::HttpCachingProxy, QStringLiteral("c"), 3128),
               P(P::FtpCachingProxy, QStringLiteral("f"), 21) }
        << P();
    QTest::newRow("SOCKS before HTTP")
        << "http://a.example/" << QList<P> { P(P::Socks5Proxy, QStringLiteral("s"), 1080), http }
        << http;
    QTest::newRow("first of two HTTP entries")
        << "http://a.example/" << QList<P> { http, P(P::HttpProxy, QStringLiteral("second"), 1) }
        << http;
    QTest::newRow("HTTP without a port")
        << "http://a.example/" << QList<P> { P(P::HttpProxy, QStringLiteral("noport")) }
        << P(P::HttpProxy, QStringLiteral("noport"), 0);
    QTest::newRow("HTTP with user and password")
        << "http://a.example/"
        << QList<P> { P(P::HttpProxy, QStringLiteral("h"), 3128, QStringLiteral("bob"),
               QStringLiteral("p%1 w&")) }
        << P(P::HttpProxy, QStringLiteral("h"), 3128, QStringLiteral("bob"),
               QStringLiteral("p%1 w&"));
    QTest::newRow("no proxy only") << "http://a.example/" << QList<P> { P(P::NoProxy) } << P();
    QTest::newRow("empty list") << "http://a.example/" << QList<P> {} << P();
    QTest::newRow("invalid URL") << "http://a b:99999/" << QList<P> { http } << P();
    QTest::newRow("empty URL") << "" << QList<P> { http } << P();
}

void tst_ProxyService::systemLookupFromList()
{
    QFETCH(QString, url);
    QFETCH(QList<QNetworkProxy>, list);
    QFETCH(QNetworkProxy, expected);

    FakeProxyResolver resolver;
    resolver.proxies = list;
    ResolverScope scope(&resolver);
    ProxyService service;
    service.init(settings());

    const QNetworkProxy proxy = service.networkProxy(QUrl(url));
    QCOMPARE(proxy.type(), expected.type());
    QCOMPARE(proxy.hostName(), expected.hostName());
    QCOMPARE(proxy.port(), expected.port());
    QCOMPARE(proxy.user(), expected.user());
    QCOMPARE(proxy.password(), expected.password());
    if (!QUrl(url).isValid())
        QVERIFY(resolver.asked.isEmpty());
}

void tst_ProxyService::systemLookupFromEnvironment_data()
{
    QTest::addColumn<QByteArray>("httpProxy");
    QTest::addColumn<QString>("url");
    QTest::addColumn<QNetworkProxy>("expected");

    using P = QNetworkProxy;
    QTest::newRow("http_proxy with a login")
        << "http://bob:" + wyl::test::testPassword(QStringLiteral("pw")).toUtf8()
            + "@127.0.0.1:3128"
        << "http://updates.example/pad.xml"
        << P(P::HttpProxy, QStringLiteral("127.0.0.1"), 3128, QStringLiteral("bob"),
               wyl::test::testPassword(QStringLiteral("pw")));
    QTest::newRow("http_proxy") << QByteArray("http://10.1.2.3:8080") << "http://updates.example/"
                                << P(P::HttpProxy, QStringLiteral("10.1.2.3"), 8080);
    QTest::newRow("https URL, only http_proxy set")
        << QByteArray("http://10.1.2.3:8080") << "https://updates.example/"
        << P(P::HttpProxy, QStringLiteral("10.1.2.3"), 8080);
    QTest::newRow("no variable") << QByteArray() << "http://updates.example/" << P();
}

void tst_ProxyService::systemLookupFromEnvironment()
{
    QFETCH(QByteArray, httpProxy);
    QFETCH(QString, url);
    QFETCH(QNetworkProxy, expected);

    // Only the variable of the row may speak.
    const char* const variables[] = { "http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY",
        "all_proxy", "ALL_PROXY", "no_proxy", "NO_PROXY" };
    QList<std::pair<const char*, QByteArray>> saved;
    for (const char* variable : variables) {
        if (qEnvironmentVariableIsSet(variable))
            saved.append({ variable, qgetenv(variable) });
        qunsetenv(variable);
    }
    if (!httpProxy.isEmpty())
        qputenv("http_proxy", httpProxy);
    ProxyService service;
    service.init(settings());
    const QNetworkProxy proxy = service.networkProxy(QUrl(url));
    qunsetenv("http_proxy");
    for (const auto& [variable, value] : saved)
        qputenv(variable, value);

    QCOMPARE(proxy.type(), expected.type());
    QCOMPARE(proxy.hostName(), expected.hostName());
    QCOMPARE(proxy.port(), expected.port());
    QCOMPARE(proxy.user(), expected.user());
    QCOMPARE(proxy.password(), expected.password());
}

void tst_ProxyService::systemLookupIsBounded()
{
    // A lookup that answers is passed on; one that never answers (a PAC server that accepts
    // and stays silent) is given up after the bound.
    const QNetworkProxy http(QNetworkProxy::HttpProxy, QStringLiteral("quick.example"), 3128);
    auto release = std::make_shared<QSemaphore>();
    auto silent = [release, http](const QUrl& url) {
        if (url.host() == QLatin1String("hang.example"))
            release->acquire();
        return QList<QNetworkProxy> { http };
    };
    wyl::platform::SystemProxyResolver resolver(silent, 300, 60000);
    ResolverScope scope(&resolver);
    ProxyService service;
    service.init(settings());
    service.setProxyConfig(1);
    QNetworkAccessManager manager;

    service.setProxy(&manager, QUrl(QStringLiteral("http://quick.example/")));
    QCOMPARE(manager.proxy().hostName(), QStringLiteral("quick.example"));

    QElapsedTimer clock;
    clock.start();
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("did not answer")));
    service.setProxy(&manager, QUrl(QStringLiteral("http://hang.example/")));
    const qint64 elapsed = clock.elapsed();
    QCOMPARE(manager.proxy(), QNetworkProxy());
    QVERIFY2(elapsed >= 290 && elapsed < 3000, qPrintable(QString::number(elapsed)));
    release->release();
}

void tst_ProxyService::libproxyEntries_data()
{
    QTest::addColumn<QByteArray>("entry");
    QTest::addColumn<bool>("used");
    QTest::addColumn<QNetworkProxy>("expected");

    using P = QNetworkProxy;
    QTest::newRow("direct") << QByteArray("direct://") << true << P(P::NoProxy);
    QTest::newRow("http with a login") << QByteArray("http://bob:p%25w%40rd@127.0.0.1:3128") << true
                                       << P(P::HttpProxy, QStringLiteral("127.0.0.1"), 3128,
                                              QStringLiteral("bob"), QStringLiteral("p%w@rd"));
    QTest::newRow("http without a port") << QByteArray("http://proxy.example") << true
                                         << P(P::HttpProxy, QStringLiteral("proxy.example"), 0);
    QTest::newRow("socks") << QByteArray("socks://10.0.0.1:1080") << true
                           << P(P::Socks5Proxy, QStringLiteral("10.0.0.1"), 1080);
    QTest::newRow("socks5") << QByteArray("socks5://10.0.0.1:1080") << true
                            << P(P::Socks5Proxy, QStringLiteral("10.0.0.1"), 1080);
    QTest::newRow("international host")
        << QByteArray("http://b\xc3\xbc"
                      "cher.example:8080")
        << true << P(P::HttpProxy, QStringLiteral("xn--bcher-kva.example"), 8080);
    QTest::newRow("http without a host") << QByteArray("http://") << false << P();
    QTest::newRow("socks4 is not used") << QByteArray("socks4://10.0.0.1:1080") << false << P();
    QTest::newRow("https proxy is not used") << QByteArray("https://10.0.0.1:443") << false << P();
    QTest::newRow("port out of range") << QByteArray("http://h:70000") << false << P();
    QTest::newRow("not a URL") << QByteArray("http://h h:1") << false << P();
    QTest::newRow("empty") << QByteArray() << false << P();
}

void tst_ProxyService::libproxyEntries()
{
    QFETCH(QByteArray, entry);
    QFETCH(bool, used);
    QFETCH(QNetworkProxy, expected);
    const std::optional<QNetworkProxy> proxy = wyl::platform::proxyFromLibproxy(entry);
    QCOMPARE(proxy.has_value(), used);
    if (!used)
        return;
    QCOMPARE(proxy->type(), expected.type());
    QCOMPARE(proxy->hostName(), expected.hostName());
    QCOMPARE(proxy->port(), expected.port());
    QCOMPARE(proxy->user(), expected.user());
    QCOMPARE(proxy->password(), expected.password());
}

void tst_ProxyService::silentPacServerIsGivenARest()
{
    SilentPacServer pac;
    QVERIFY(pac.isListening());
    ProxyEnvironment environment(pac.address());
    wyl::platform::SystemProxyResolver resolver(
        &wyl::platform::SystemProxyResolver::askLibproxy, 300, 1500);
    ResolverScope scope(&resolver);
    ProxyService service;
    service.init(settings());
    service.setProxyConfig(1);

    QNetworkProxy chosen(QNetworkProxy::HttpProxy, QStringLiteral("stale"), 1);
    QTest::ignoreMessage(QtWarningMsg, lookupTimedOut);
    qint64 elapsed = timeToChoose(&service, QStringLiteral("http://updates.example/"), &chosen);
    QVERIFY2(elapsed >= 290 && elapsed < 3000, qPrintable(QString::number(elapsed)));
    QCOMPARE(chosen, QNetworkProxy());
    QTRY_COMPARE(pac.connections, 1);

    // The same host again: no new lookup, no wait.
    elapsed = timeToChoose(&service, QStringLiteral("http://updates.example/other.xml"), &chosen);
    QVERIFY2(elapsed < 200, qPrintable(QString::number(elapsed)));
    QCOMPARE(chosen, QNetworkProxy());
    QTest::qWait(300);
    QCOMPARE(pac.connections, 1);

    // Another host is asked for.
    QTest::ignoreMessage(QtWarningMsg, lookupTimedOut);
    elapsed = timeToChoose(&service, QStringLiteral("http://news.example/"));
    QVERIFY2(elapsed >= 290, qPrintable(QString::number(elapsed)));
    QTRY_COMPARE(pac.connections, 2);

    // After the rest the first host is asked again.
    QTest::qWait(1500);
    QTest::ignoreMessage(QtWarningMsg, lookupTimedOut);
    elapsed = timeToChoose(&service, QStringLiteral("http://updates.example/"));
    QVERIFY2(elapsed >= 290, qPrintable(QString::number(elapsed)));
    QTRY_COMPARE(pac.connections, 3);
}

void tst_ProxyService::silentPacServerHoldsNoExit()
{
    SilentPacServer pac;
    QVERIFY(pac.isListening());
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QProcess probe;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* variable : { "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy",
             "ALL_PROXY", "no_proxy", "NO_PROXY" })
        environment.remove(QLatin1String(variable));
    environment.insert(QStringLiteral("http_proxy"), QString::fromLatin1(pac.address()));
    probe.setProcessEnvironment(environment);
    // A probe that hangs is not left behind, whatever the outcome.
    const auto kill = qScopeGuard([&probe] {
        if (probe.state() != QProcess::NotRunning) {
            probe.kill();
            probe.waitForFinished(3000);
        }
    });
    QElapsedTimer clock;
    clock.start();
    probe.start(QStringLiteral(WYL_SYSTEM_PROXY_PROBE),
        { dir.filePath(QStringLiteral("settings.ini")),
            QStringLiteral("http://updates.example/") });
    QVERIFY(probe.waitForStarted(5000));
    // The PAC server must be served while the probe waits for it.
    QTRY_VERIFY_WITH_TIMEOUT(probe.state() == QProcess::NotRunning, 20000);
    const qint64 elapsed = clock.elapsed();
    QCOMPARE(probe.exitStatus(), QProcess::NormalExit);
    QCOMPARE(probe.exitCode(), 0);
    QVERIFY2(pac.connections >= 1, "the probe never asked the PAC server");
    // The lookup's own bound, then the exit at once.
    const qint64 lookup = probe.readAllStandardOutput().trimmed().toLongLong();
    QVERIFY2(lookup < wyl::platform::defaultProxyLookupTimeoutMs + 2000,
        qPrintable(QString::number(lookup)));
    QVERIFY2(elapsed < lookup + 4000,
        qPrintable(QStringLiteral("%1 ms in all, %2 ms for the lookup").arg(elapsed).arg(lookup)));
}

void tst_ProxyService::productionBounds()
{
    // The defaults, named, and held to by the resolver that production uses.
    QCOMPARE(wyl::platform::defaultProxyLookupTimeoutMs, 5000);
    QCOMPARE(wyl::platform::proxyLookupRetryAfterMs, 5 * 60 * 1000);
    const wyl::platform::SystemProxyResolver production;
    QCOMPARE(production.timeoutMs(), wyl::platform::defaultProxyLookupTimeoutMs);
    QCOMPARE(production.retryAfterMs(), wyl::platform::proxyLookupRetryAfterMs);

    SilentPacServer pac;
    QVERIFY(pac.isListening());
    ProxyEnvironment environment(pac.address());
    ProxyService service;
    service.init(settings());
    service.setProxyConfig(1);
    QTest::ignoreMessage(QtWarningMsg, lookupTimedOut);
    const qint64 elapsed = timeToChoose(&service, QStringLiteral("http://bound.example/"));
    QVERIFY2(elapsed >= wyl::platform::defaultProxyLookupTimeoutMs - 100,
        qPrintable(QString::number(elapsed)));
    QVERIFY2(elapsed < wyl::platform::defaultProxyLookupTimeoutMs + 2000,
        qPrintable(QString::number(elapsed)));
}

void tst_ProxyService::notifiesChange()
{
    ProxyService service;
    QSignalSpy spy(&service, &ProxyService::notifyProxySettingsDidChanged);
    service.notiyProxyDidChange();
    QCOMPARE(spy.count(), 1);
    // Also reachable by name, as a slot.
    QVERIFY(QMetaObject::invokeMethod(&service, "notiyProxyDidChange"));
    QCOMPARE(spy.count(), 2);
}

void tst_ProxyService::passwordWithoutSecretService()
{
    const QString password = wyl::test::testPassword(QStringLiteral("Geh3im-%1-ü"));
    settings()->setValue(QStringLiteral("/net/proxy/auth"), QStringLiteral("old"));
    ProxyService service;
    service.init(settings());

    QElapsedTimer clock;
    clock.start();
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Secret Service")));
    QTest::ignoreMessage(QtWarningMsg, sessionOnlyWarning);
    service.setProxyPassword(password);
    QVERIFY2(clock.elapsed() < 5000, "an absent Secret Service must answer at once");

    QCOMPARE(service.proxyPassword(), password);
    QCOMPARE(service.manualProxy().password(), password);
    QVERIFY(!settings()->contains(QStringLiteral("/net/proxy/auth")));
    const QByteArray disk = wyl::test::everythingInHome();
    QVERIFY(!disk.contains(password.toUtf8()));
    QVERIFY(!disk.contains("old"));

    // Nothing survives for another run of the application.
    QSettings reread(settings()->fileName(), QSettings::IniFormat);
    ProxyService later;
    later.init(&reread);
    QVERIFY(later.proxyPassword().isEmpty());
    QVERIFY(later.manualProxy().password().isEmpty());
}

void tst_ProxyService::legacyPasswordIsOnlyAFallback()
{
    settings()->setValue(QStringLiteral("/net/proxy/auth"), QStringLiteral("from an old version"));
    ProxyService service;
    service.init(settings());
    QCOMPARE(service.proxyPassword(), QStringLiteral("from an old version"));
    QCOMPARE(service.manualProxy().password(), QStringLiteral("from an old version"));
    // Reading it never rewrites it.
    QCOMPARE(settings()->value(QStringLiteral("/net/proxy/auth")).toString(),
        QStringLiteral("from an old version"));
}

void tst_ProxyService::loginAsksInEveryModeWithoutStore_data()
{
    QTest::addColumn<int>("mode");
    QTest::newRow("direct") << 0;
    QTest::newRow("system, nothing stored") << 1;
    QTest::newRow("manual") << 2;
}

void tst_ProxyService::loginAsksInEveryModeWithoutStore()
{
    QFETCH(int, mode);
    ProxyService service;
    service.init(settings());
    const QNetworkProxy proxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), 3128);
    RequestProxyScope scope(&service, mode, proxy);
    service.setProxyUsername(QStringLiteral("stored user"));
    settings()->sync();
    const QByteArray before = wyl::test::everythingInHome();

    // The spaces around the password are part of it.
    const QString pw = QLatin1Char(' ') + wyl::test::testPassword(QStringLiteral("pw "));
    DialogAnswerer answerer({ { QStringLiteral("  typed "), pw, false, true } });
    QAuthenticator authenticator;
    QVERIFY(service.authenticate(proxy, &authenticator, nullptr));
    QCOMPARE(answerer.dialogsShown, 1);
    QCOMPARE(answerer.prefilledUsernames, QStringList { QStringLiteral("stored user") });
    QCOMPARE(answerer.rememberTickedAtStart, QList<bool> { false });
    QCOMPARE(authenticator.user(), QStringLiteral("typed"));
    QCOMPARE(authenticator.password(), pw);

    // Unticked: nothing stored, and the login changes neither the mode nor the flag.
    QCOMPARE(service.proxyUsername(), QStringLiteral("stored user"));
    QCOMPARE(service.proxyConfig(), mode);
    QVERIFY(!settings()->contains(QStringLiteral("/net/proxy/authRequired")));
    QCOMPARE(wyl::test::everythingInHome(), before);
    QVERIFY(service.proxyPassword().isEmpty());
}

void tst_ProxyService::rememberedLoginWithoutSecretService()
{
    ProxyService service;
    service.init(settings());
    RequestProxyScope scope(
        &service, 2, QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("p"), 1));
    const QString notOnDisk = wyl::test::testPassword(QStringLiteral("n0t-on-disk"));
    DialogAnswerer answerer({ { QStringLiteral("ann"), notOnDisk, true, true } });
    QAuthenticator authenticator;
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Secret Service")));
    QTest::ignoreMessage(QtWarningMsg, sessionOnlyWarning);
    QVERIFY(service.authenticate(
        QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("p"), 1), &authenticator, nullptr));
    QCOMPARE(answerer.dialogsShown, 1);
    QCOMPARE(authenticator.user(), QStringLiteral("ann"));
    QCOMPARE(authenticator.password(), notOnDisk);
    QCOMPARE(service.proxyUsername(), QStringLiteral("ann"));
    QCOMPARE(service.manualProxy().user(), QStringLiteral("ann"));
    QCOMPARE(service.manualProxy().password(), notOnDisk);
    QCOMPARE(service.proxyPassword(), notOnDisk);
    QVERIFY(!settings()->contains(QStringLiteral("/net/proxy/authRequired")));
    QVERIFY(!wyl::test::everythingInHome().contains(notOnDisk.toUtf8()));
}

void tst_ProxyService::cancelledLoginLeavesAuthenticatorAlone()
{
    ProxyService service;
    service.init(settings());
    RequestProxyScope scope(
        &service, 0, QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("p"), 1));
    DialogAnswerer answerer(
        { { QStringLiteral("ann"), wyl::test::testPassword(QStringLiteral("pw")), true, false } });
    QAuthenticator authenticator;
    authenticator.setUser(QStringLiteral("before"));
    authenticator.setPassword(wyl::test::testPassword(QStringLiteral("before pw")));
    QVERIFY(!service.authenticate(
        QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("p"), 1), &authenticator, nullptr));
    QCOMPARE(answerer.dialogsShown, 1);
    QCOMPARE(authenticator.user(), QStringLiteral("before"));
    QCOMPARE(authenticator.password(), wyl::test::testPassword(QStringLiteral("before pw")));
    QVERIFY(service.proxyUsername().isEmpty());
    QVERIFY(service.proxyPassword().isEmpty());
}

void tst_ProxyService::loginOnlyFromTheRequestsProxy_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QNetworkProxy>("requestProxy");
    QTest::addColumn<QNetworkProxy>("asking");
    QTest::addColumn<bool>("answered");

    using P = QNetworkProxy;
    const P none(P::NoProxy);
    const P local(P::HttpProxy, QStringLiteral("127.0.0.1"), 3128);
    const P system(P::HttpProxy, QStringLiteral("sys.example"), 8080);
    // What Qt hands over when a web server reached without a proxy answers 407.
    QTest::newRow("direct, a web server answers 407") << 0 << none << none << false;
    QTest::newRow("direct, a login claimed for a proxy") << 0 << none << local << false;
    QTest::newRow("direct, Qt's application proxy") << 0 << local << local << true;
    QTest::newRow("direct, another port than the application proxy")
        << 0 << local << P(P::HttpProxy, QStringLiteral("127.0.0.1"), 3129) << false;
    QTest::newRow("system names no proxy, a web server answers 407") << 1 << none << none << false;
    QTest::newRow("system names no proxy, a login claimed for a proxy")
        << 1 << none << local << false;
    QTest::newRow("system proxy, its host in capitals")
        << 1 << system << P(P::HttpProxy, QStringLiteral("SYS.example"), 8080) << true;
    QTest::newRow("system proxy, another port")
        << 1 << system << P(P::HttpProxy, QStringLiteral("sys.example"), 8081) << false;
    QTest::newRow("manual proxy") << 2 << local << local << true;
    QTest::newRow("manual proxy, a SOCKS proxy at its address")
        << 2 << local << P(P::Socks5Proxy, QStringLiteral("127.0.0.1"), 3128) << false;
    QTest::newRow("manual proxy, another host")
        << 2 << local << P(P::HttpProxy, QStringLiteral("127.0.0.2"), 3128) << false;
    QTest::newRow("manual proxy without a host, a web server answers 407")
        << 2 << P(P::HttpProxy, QString(), 0) << none << false;
}

void tst_ProxyService::loginOnlyFromTheRequestsProxy()
{
    QFETCH(int, mode);
    QFETCH(QNetworkProxy, requestProxy);
    QFETCH(QNetworkProxy, asking);
    QFETCH(bool, answered);

    ProxyService service;
    service.init(settings());
    service.setProxyUsername(QStringLiteral("stored user"));
    RequestProxyScope scope(&service, mode, requestProxy);
    QNetworkAccessManager manager;
    service.setProxy(&manager, QUrl(QStringLiteral("http://updates.example/pad.xml")));

    // Through the manager that sent the request, and through the service's own choice.
    for (const bool withManager : { true, false }) {
        DialogAnswerer answerer(
            { { QStringLiteral("ann"), QStringLiteral("typed"), false, true } });
        QAuthenticator authenticator;
        if (!answered)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("not the")));
        const bool filled = withManager
            ? service.authenticate(&manager, asking, &authenticator, nullptr)
            : service.authenticate(asking, &authenticator, nullptr);
        QCOMPARE(filled, answered);
        QCOMPARE(answerer.dialogsShown, answered ? 1 : 0);
        QCOMPARE(authenticator.user(), answered ? QStringLiteral("ann") : QString());
        QCOMPARE(authenticator.password(), answered ? QStringLiteral("typed") : QString());
        if (answered)
            QVERIFY2(answerer.prompts.value(0).contains(asking.hostName()),
                qPrintable(answerer.prompts.value(0)));
    }
}

void tst_ProxyService::emptyPasswordWithoutSecretServiceIsQuiet()
{
    // Applying a manual proxy without a login has nothing to store: no warning at all.
    ProxyService service;
    service.init(settings());
    service.setProxyConfig(2);
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
    service.setProxyPassword(QString());
    QVERIFY(service.proxyPassword().isEmpty());
    QVERIFY(service.manualProxy().password().isEmpty());
}

WYL_TEST_MAIN(tst_ProxyService)
#include "tst_proxyservice.moc"
