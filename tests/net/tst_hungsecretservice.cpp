// SPDX-License-Identifier: LGPL-2.1-or-later
//
// A Secret Service that takes every call and never answers: the proxy service must give up
// within its time bound, keep the password for the session only and write nothing to disk.
#include "proxytestsupport.h"
#include "wyltest.h"

#include "platform/secretstore.h"

#include <wyl/proxyservice.h>

#include <QAuthenticator>
#include <QDBusConnection>
#include <QDBusVirtualObject>
#include <QElapsedTimer>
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

const QRegularExpression noAnswer(QStringLiteral("did not answer within"));

} // namespace

class tst_HungSecretService : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void storeGivesUpAndKeepsSessionPassword();
    void lookupsGiveUp();

private:
    SilentObject m_silent;
};

void tst_HungSecretService::initTestCase()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    WYL_REQUIRE(bus.isConnected(), QStringLiteral("no private session bus"));
    QVERIFY(bus.registerVirtualObject(QStringLiteral("/"), &m_silent, QDBusConnection::SubPath));
    QVERIFY(bus.registerService(QStringLiteral("org.freedesktop.secrets")));
    wyl::platform::setSecretServiceTimeout(boundMs);
}

void tst_HungSecretService::storeGivesUpAndKeepsSessionPassword()
{
    QSettings* settings = wyl::test::TestApplication::testSettings();
    settings->setValue(QStringLiteral("/net/proxy/auth"), QStringLiteral("legacy"));
    ProxyService service;
    QElapsedTimer clock;
    clock.start();
    QTest::ignoreMessage(QtWarningMsg, noAnswer);
    service.init(settings);
    QCOMPARE(service.manualProxy().password(), QStringLiteral("legacy"));

    QTest::ignoreMessage(QtWarningMsg, noAnswer);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("session only")));
    service.setProxyPassword(wyl::test::testPassword(QStringLiteral("hung-pw")));
    const qint64 elapsed = clock.elapsed();
    // Two calls, each held for the whole bound and then abandoned.
    QVERIFY2(elapsed >= 2 * boundMs, qPrintable(QString::number(elapsed)));
    QVERIFY2(elapsed < 2 * boundMs + 4000, qPrintable(QString::number(elapsed)));
    // The calls did reach the silent service (handled once this thread runs its loop again).
    QTRY_VERIFY_WITH_TIMEOUT(m_silent.calls > 0, 5000);

    QCOMPARE(service.proxyPassword(), wyl::test::testPassword(QStringLiteral("hung-pw")));
    QCOMPARE(service.manualProxy().password(), wyl::test::testPassword(QStringLiteral("hung-pw")));
    QVERIFY(!settings->contains(QStringLiteral("/net/proxy/auth")));
    const QByteArray disk = wyl::test::everythingInHome();
    QVERIFY(!disk.contains(wyl::test::testPassword(QStringLiteral("hung-pw")).toUtf8()));
    QVERIFY(!disk.contains("legacy"));
}

void tst_HungSecretService::lookupsGiveUp()
{
    ProxyService service;
    QTest::ignoreMessage(QtWarningMsg, noAnswer);
    service.init(wyl::test::TestApplication::testSettings());
    service.setProxyConfig(1);

    QElapsedTimer clock;
    clock.start();
    QAuthenticator authenticator;
    QTest::ignoreMessage(QtWarningMsg, noAnswer);
    QVERIFY(!service.findAuthenticationForProxy(QStringLiteral("127.0.0.1"), 3128, &authenticator));
    QVERIFY(clock.elapsed() < boundMs + 4000);

    // The login falls back to the dialog.
    DialogAnswerer answerer(
        { { QStringLiteral("ann"), wyl::test::testPassword(QStringLiteral("pw")), false, true } });
    QTest::ignoreMessage(QtWarningMsg, noAnswer);
    QVERIFY(service.authenticate(
        QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), 3128), &authenticator,
        nullptr));
    QCOMPARE(answerer.dialogsShown, 1);
    QCOMPARE(authenticator.password(), wyl::test::testPassword(QStringLiteral("pw")));
}

WYL_TEST_MAIN(tst_HungSecretService)
#include "tst_hungsecretservice.moc"
