// SPDX-License-Identifier: LGPL-2.1-or-later
//
// A Secret Service that takes every call and never answers: the proxy service must not ask it
// before a password can be needed, must give up within its time bound, keep the password for
// the session only and write nothing to disk.
#include "proxytestsupport.h"
#include "wyltest.h"

#include "platform/secretstore.h"
#include "platform/timebounds.h"

#include <wyl/proxyservice.h>

#include <QAuthenticator>
#include <QDBusConnection>
#include <QDBusVirtualObject>
#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QRegularExpression>

using wyl::ProxyService;

namespace {

// Swallows every message sent to it; no reply, no error.
class SilentObject : public QDBusVirtualObject
{
public:
    int calls = 0;
    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage&, const QDBusConnection&) override
    {
        ++calls;
        return true;
    }
};

constexpr int boundMs = 1500;
// What a call may take beyond its bound: the cancelled call's grace and a loaded machine.
constexpr int marginMs = 2500;

const QRegularExpression noAnswer(QStringLiteral("did not answer within"));

QSettings* settings()
{
    return wyl::test::TestApplication::testSettings();
}

} // namespace

class tst_HungSecretService : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void defaultBound();
    void initDoesNotWait_data();
    void initDoesNotWait();
    void manualProxyWaitsNoLongerThanTheBound();
    void storeGivesUpAndKeepsSessionPassword();
    void lookupsGiveUp();

private:
    // The calls that reached the silent service so far (they are handled when this thread
    // runs its loop).
    int callsAfterAWhile()
    {
        QTest::qWait(300);
        return m_silent.calls;
    }
    SilentObject m_silent;
};

void tst_HungSecretService::initTestCase()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    WYL_REQUIRE(bus.isConnected(), QStringLiteral("no private session bus"));
    QVERIFY(bus.registerVirtualObject(QStringLiteral("/"), &m_silent, QDBusConnection::SubPath));
    QVERIFY(bus.registerService(QStringLiteral("org.freedesktop.secrets")));
}

void tst_HungSecretService::init()
{
    settings()->clear();
    settings()->sync();
}

void tst_HungSecretService::defaultBound()
{
    // Production's bound, unchanged by any test so far: named, and held to by a real call.
    QCOMPARE(wyl::platform::secretServiceTimeout(), wyl::platform::defaultSecretServiceTimeoutMs);
    QVERIFY(wyl::platform::defaultSecretServiceTimeoutMs <= 10000);
    QElapsedTimer clock;
    clock.start();
    QTest::ignoreMessage(QtWarningMsg, noAnswer);
    const wyl::platform::SecretLookup lookup
        = wyl::platform::lookupProxyPassword(QStringLiteral("bound-probe"));
    const qint64 elapsed = clock.elapsed();
    QCOMPARE(lookup.status, wyl::platform::SecretStatus::Unavailable);
    QVERIFY2(elapsed >= wyl::platform::defaultSecretServiceTimeoutMs - 100,
        qPrintable(QString::number(elapsed)));
    QVERIFY2(elapsed < wyl::platform::defaultSecretServiceTimeoutMs + marginMs,
        qPrintable(QString::number(elapsed)));
    wyl::platform::setSecretServiceTimeout(boundMs);
}

void tst_HungSecretService::initDoesNotWait_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("login");
    QTest::addColumn<bool>("asks");
    QTest::newRow("direct") << 0 << true << false;
    QTest::newRow("system") << 1 << true << false;
    QTest::newRow("manual without a login") << 2 << false << false;
    QTest::newRow("manual with a login") << 2 << true << true;
}

void tst_HungSecretService::initDoesNotWait()
{
    QFETCH(int, mode);
    QFETCH(bool, login);
    QFETCH(bool, asks);
    settings()->setValue(QStringLiteral("/net/proxy/proxyConfig"), mode);
    settings()->setValue(QStringLiteral("/net/proxy/web_server"), QStringLiteral("127.0.0.1"));
    settings()->setValue(QStringLiteral("/net/proxy/web_port"), QStringLiteral("3128"));
    if (login) {
        settings()->setValue(QStringLiteral("/net/proxy/authRequired"), true);
        settings()->setValue(QStringLiteral("/net/proxy/name"), QStringLiteral("ann"));
    }
    const int before = callsAfterAWhile();
    ProxyService service;
    QElapsedTimer clock;
    clock.start();
    service.init(settings());
    QVERIFY2(clock.elapsed() < 300, qPrintable(QString::number(clock.elapsed())));
    // Only a manual proxy with a login can need the stored password; then it is asked for,
    // in the background.
    if (asks)
        QTRY_VERIFY_WITH_TIMEOUT(m_silent.calls > before, 5000);
    else
        QCOMPARE(callsAfterAWhile(), before);
    // Let the look-up give up before the next row counts.
    QTest::qWait(asks ? boundMs + 1500 : 0);
}

void tst_HungSecretService::manualProxyWaitsNoLongerThanTheBound()
{
    settings()->setValue(QStringLiteral("/net/proxy/proxyConfig"), 2);
    settings()->setValue(QStringLiteral("/net/proxy/name"), QStringLiteral("ann"));
    settings()->setValue(QStringLiteral("/net/proxy/auth"), QStringLiteral("legacy"));
    ProxyService service;
    service.init(settings());
    // Qt needs the password when the request is sent: it waits, but no longer than the bound.
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(service.manualProxy().password(), QStringLiteral("legacy"));
    QVERIFY2(clock.elapsed() < boundMs + marginMs, qPrintable(QString::number(clock.elapsed())));
    // A wait that ran out is not repeated for every request.
    clock.restart();
    QNetworkAccessManager manager;
    service.setProxy(&manager, QUrl(QStringLiteral("http://updates.example/")));
    QCOMPARE(manager.proxy().password(), QStringLiteral("legacy"));
    QVERIFY2(clock.elapsed() < 300, qPrintable(QString::number(clock.elapsed())));
    QTest::qWait(1500);
}

void tst_HungSecretService::storeGivesUpAndKeepsSessionPassword()
{
    settings()->setValue(QStringLiteral("/net/proxy/auth"), QStringLiteral("legacy"));
    ProxyService service;
    QElapsedTimer clock;
    clock.start();
    service.init(settings());
    QVERIFY2(clock.elapsed() < 300, qPrintable(QString::number(clock.elapsed())));

    QTest::ignoreMessage(QtWarningMsg, noAnswer);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("session only")));
    service.setProxyPassword(wyl::test::testPassword(QStringLiteral("hung-pw")));
    const qint64 elapsed = clock.elapsed();
    // One call, held for the whole bound and then abandoned.
    QVERIFY2(elapsed >= boundMs, qPrintable(QString::number(elapsed)));
    QVERIFY2(elapsed < boundMs + marginMs, qPrintable(QString::number(elapsed)));
    // The call did reach the silent service (handled once this thread runs its loop again).
    QTRY_VERIFY_WITH_TIMEOUT(m_silent.calls > 0, 5000);

    QCOMPARE(service.proxyPassword(), wyl::test::testPassword(QStringLiteral("hung-pw")));
    QCOMPARE(service.manualProxy().password(), wyl::test::testPassword(QStringLiteral("hung-pw")));
    QVERIFY(!settings()->contains(QStringLiteral("/net/proxy/auth")));
    const QByteArray disk = wyl::test::everythingInHome();
    QVERIFY(!disk.contains(wyl::test::testPassword(QStringLiteral("hung-pw")).toUtf8()));
    QVERIFY(!disk.contains("legacy"));
}

void tst_HungSecretService::lookupsGiveUp()
{
    ProxyService service;
    service.init(settings());
    const QNetworkProxy proxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), 3128);
    RequestProxyScope scope(&service, 1, proxy);

    QElapsedTimer clock;
    clock.start();
    QAuthenticator authenticator;
    QTest::ignoreMessage(QtWarningMsg, noAnswer);
    QVERIFY(!service.findAuthenticationForProxy(QStringLiteral("127.0.0.1"), 3128, &authenticator));
    QVERIFY(clock.elapsed() < boundMs + marginMs);

    // Inside proxyAuthenticationRequired the wait is bounded too; the login falls back to the
    // dialog.
    DialogAnswerer answerer(
        { { QStringLiteral("ann"), wyl::test::testPassword(QStringLiteral("pw")), false, true } });
    clock.restart();
    QVERIFY(service.authenticate(proxy, &authenticator, nullptr));
    QVERIFY(clock.elapsed() < boundMs + marginMs);
    QCOMPARE(answerer.dialogsShown, 1);
    QCOMPARE(authenticator.password(), wyl::test::testPassword(QStringLiteral("pw")));
}

WYL_TEST_MAIN(tst_HungSecretService)
#include "tst_hungsecretservice.moc"
