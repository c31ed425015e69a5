// SPDX-License-Identifier: LGPL-2.1-or-later
//
// Proxy logins against a real Secret Service (a private, unlocked GNOME keyring) and a real
// proxy (tinyproxy on loopback).
#include "proxytestsupport.h"
#include "wyltest.h"

#include <wyl/fileutils.h>
#include <wyl/proxyservice.h>

#include <QAuthenticator>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QRegularExpression>
#include <QStandardPaths>

using wyl::ProxyService;

namespace {

// One settings object is shared by the tests here, so what one test writes would reach the next if
// init() did not clear it.
QSettings* settings()
{
    return wyl::test::TestApplication::testSettings();
}

QString secretTool()
{
    // Empty when the tool is not on the PATH. initTestCase() checks this before anything tries to
    // run it.
    return QStandardPaths::findExecutable(QStringLiteral("secret-tool"));
}

// Stores a network password the way another program of the desktop (a browser, the GNOME
// network settings) would.
bool storeNetworkPassword(const QString& host, int port, const QString& protocol,
    const QString& user, const QByteArray& password)
{
    // After the label come attribute names and values in pairs, which a look-up later has to
    // match. secret-tool reads the secret from its standard input, so the password is passed apart
    // from the arguments.
    return runTool(secretTool(),
               { QStringLiteral("store"), QStringLiteral("--label=proxy login"),
                   QStringLiteral("xdg:schema"),
                   QStringLiteral("org.gnome.keyring.NetworkPassword"), QStringLiteral("server"),
                   host, QStringLiteral("port"), QString::number(port), QStringLiteral("protocol"),
                   protocol, QStringLiteral("user"), user },
               password)
        == 0;
}

void clearNetworkPasswords()
{
    // Only the schema is given, so network passwords for all hosts and ports go at once. The exit
    // code is left alone, as having nothing to clear is a normal case.
    runTool(secretTool(),
        { QStringLiteral("clear"), QStringLiteral("xdg:schema"),
            QStringLiteral("org.gnome.keyring.NetworkPassword") });
}

// The proxy password entry of this application, as another program reads it.
QByteArray storedProxyPassword()
{
    // Without an entry the output stays empty, which the tests read as "nothing stored".
    QByteArray output;
    runTool(secretTool(),
        { QStringLiteral("lookup"), QStringLiteral("xdg:schema"),
            QStringLiteral("org.wylutils.ProxyPassword"), QStringLiteral("application"),
            wyl::FileUtils::bundleName() },
        {}, &output);
    return output;
}

// What a new run of this application reads as its proxy password.
QByteArray passwordInNextProcess()
{
    // The probe is another process and sees the file, not the values this process still holds in
    // memory, so pending changes have to be written first.
    settings()->sync();
    QByteArray output;
    const QString probe
        = QCoreApplication::applicationDirPath() + QStringLiteral("/proxypasswordprobe");
    // The probe is told which settings file and which application identity to use, so that it
    // looks for the same entry as this process. If it fails, the text returned is neither empty
    // nor an expected password, so the comparison in the test fails and shows the probe's output.
    if (runTool(probe,
            { settings()->fileName(), QCoreApplication::organizationDomain(),
                QCoreApplication::applicationName() },
            {}, &output)
        != 0)
        return "probe failed: " + output;
    return output;
}

QString pw(const char* rest)
{
    // The literals are taken as UTF-8, so a password with "ü" reaches the tests as one character.
    // Stored and expected values both have to go through this function to match.
    return wyl::test::testPassword(QString::fromUtf8(rest));
}

QNetworkProxy proxyAt(quint16 port)
{
    return QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), port);
}

} // namespace

// The slots share two running proxies and one origin server for the whole run, while settings and
// keyring entries are wiped before each test and data row. Request counts on the origin therefore
// add up, and tests compare them with a count taken at their start.
class tst_ProxyLogin : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void storedNetworkPasswordInSystemMode();
    void storedNetworkPasswordIgnoredInOtherModes_data();
    void storedNetworkPasswordIgnoredInOtherModes();
    void rememberStoresInSecretServiceOnly();
    void uncheckedRememberStoresNothing();
    void legacyPasswordOnlyWithoutEntry();
    void unusualPasswords_data();
    void unusualPasswords();
    void requestThroughOpenProxy();
    void requestLoginFromDialog();
    void requestWithWrongLoginFails();
    void requestLoginFromStoreInSystemMode();
    void requestLoginFromRememberedPassword();
    void passwordReadyByTheFirstRequest();
    void webServerAnswering407_data();
    void webServerAnswering407();

private:
    // One proxy lets anybody through and the other wants a login. They are started once in
    // initTestCase(), and tests ask them for their ports instead of assuming fixed ones.
    Tinyproxy m_openProxy;
    Tinyproxy m_authProxy;
    OriginServer m_origin;
};

void tst_ProxyLogin::initTestCase()
{
    WYL_REQUIRE(!secretTool().isEmpty(), QStringLiteral("secret-tool is not installed"));
    // The session script started an unlocked keyring on a private bus; prove it answers.
    QVERIFY(storeNetworkPassword(QStringLiteral("probe.example"), 1, QStringLiteral("http"),
        QStringLiteral("u"), pw("probe").toUtf8()));
    // The probe entry has done its work once it was stored. It must not be left for a test to
    // find.
    clearNetworkPasswords();

    WYL_REQUIRE(Tinyproxy::isInstalled(), QStringLiteral("tinyproxy is not installed"));
    QVERIFY2(m_openProxy.start(), qPrintable(m_openProxy.error()));
    // The login "bob" with this password is the one that the request tests have to produce to get
    // through.
    QVERIFY2(m_authProxy.start("bob", pw("s3cret").toUtf8()), qPrintable(m_authProxy.error()));
    QVERIFY(m_origin.isListening());
}

void tst_ProxyLogin::init()
{
    // Runs before each test and each data row. The sync also empties the file on disk, which the
    // probe process and the scans of the home directory read.
    settings()->clear();
    settings()->sync();
    clearNetworkPasswords();
    // This application's own entry has a different schema from the network passwords, so the call
    // above does not remove it.
    runTool(secretTool(),
        { QStringLiteral("clear"), QStringLiteral("xdg:schema"),
            QStringLiteral("org.wylutils.ProxyPassword") });
}

void tst_ProxyLogin::storedNetworkPasswordInSystemMode()
{
    // The "%1" and "ü" in the password would show a value that went through QString::arg() or a
    // wrong text encoding on its way.
    QVERIFY(storeNetworkPassword(QStringLiteral("127.0.0.1"), 3128, QStringLiteral("http"),
        QStringLiteral("carol"), pw("k3y %1 ü").toUtf8()));
    // Same host with another port and protocol. Looking up port 3129 below must fail, which shows
    // that an https entry is not taken for an HTTP proxy.
    QVERIFY(storeNetworkPassword(QStringLiteral("127.0.0.1"), 3129, QStringLiteral("https"),
        QStringLiteral("mallory"), pw("wrong protocol").toUtf8()));

    ProxyService service;
    service.init(settings());
    // Mode 1 is the system mode. In the tests here 0 stands for a direct connection and 2 for a
    // proxy set by hand.
    RequestProxyScope scope(&service, 1, proxyAt(3128));

    QAuthenticator found;
    QVERIFY(service.findAuthenticationForProxy(QStringLiteral("127.0.0.1"), 3128, &found));
    QCOMPARE(found.user(), QStringLiteral("carol"));
    QCOMPARE(found.password(), pw("k3y %1 ü"));
    QAuthenticator none;
    // Each failing look-up differs in one respect: a port without entry, another host, an entry
    // for the wrong protocol and an empty host name.
    QVERIFY(!service.findAuthenticationForProxy(QStringLiteral("127.0.0.1"), 3130, &none));
    QVERIFY(!service.findAuthenticationForProxy(QStringLiteral("127.0.0.2"), 3128, &none));
    QVERIFY(!service.findAuthenticationForProxy(QStringLiteral("127.0.0.1"), 3129, &none));
    QVERIFY(!service.findAuthenticationForProxy(QString(), 3128, &none));
    // The same object went through all four failed look-ups, so a failure must leave the
    // authenticator as it was.
    QVERIFY(none.user().isEmpty());

    // No answers are prepared, because the stored password has to be enough. The count of dialogs
    // below confirms it.
    DialogAnswerer answerer({});
    QAuthenticator authenticator;
    QVERIFY(service.authenticate(proxyAt(3128), &authenticator, nullptr));
    QCOMPARE(answerer.dialogsShown, 0);
    QCOMPARE(authenticator.user(), QStringLiteral("carol"));
    QCOMPARE(authenticator.password(), pw("k3y %1 ü"));
    // Found passwords are not copied anywhere.
    QVERIFY(service.proxyUsername().isEmpty());
    QVERIFY(storedProxyPassword().isEmpty());
}

void tst_ProxyLogin::storedNetworkPasswordIgnoredInOtherModes_data()
{
    // The two modes other than the system mode, for which a desktop-wide password must not be
    // used.
    QTest::addColumn<int>("mode");
    QTest::newRow("direct") << 0;
    QTest::newRow("manual") << 2;
}

void tst_ProxyLogin::storedNetworkPasswordIgnoredInOtherModes()
{
    QFETCH(int, mode);
    // The entry matches the proxy's host, port and protocol exactly, so the mode is the one thing
    // that can keep it from being used.
    QVERIFY(storeNetworkPassword(QStringLiteral("127.0.0.1"), 3128, QStringLiteral("http"),
        QStringLiteral("carol"), pw("k3y").toUtf8()));
    ProxyService service;
    service.init(settings());
    RequestProxyScope scope(&service, mode, proxyAt(3128));

    // The third value is the "Remember" tick, here off. The login typed differs from the stored
    // one in user and password, so the result shows where it came from.
    DialogAnswerer answerer({ { QStringLiteral("dave"), pw("typed"), false, true } });
    QAuthenticator authenticator;
    QVERIFY(service.authenticate(proxyAt(3128), &authenticator, nullptr));
    QCOMPARE(answerer.dialogsShown, 1);
    QCOMPARE(authenticator.user(), QStringLiteral("dave"));
    QCOMPARE(authenticator.password(), pw("typed"));
}

void tst_ProxyLogin::rememberStoresInSecretServiceOnly()
{
    // A password left in the settings file under the old key. Remembering a new one has to remove
    // it, which is checked further down.
    settings()->setValue(QStringLiteral("/net/proxy/auth"), QStringLiteral("legacy"));
    ProxyService service;
    service.init(settings());
    RequestProxyScope scope(&service, 2, proxyAt(3128));
    // Set to false on purpose: remembering a login must not switch this setting on, nor change the
    // proxy mode.
    service.setAuthenticationRequired(false);
    const QString password = pw("Rem3mber-%1-&-ü");

    QAuthenticator authenticator;
    {
        // The block ends this answerer's life before the second one is created further down, so
        // the two never exist together. The user name has blanks around it, and the expected
        // "erin" shows that they are trimmed off.
        DialogAnswerer answerer({ { QStringLiteral(" erin "), password, true, true } });
        QVERIFY(service.authenticate(proxyAt(3128), &authenticator, nullptr));
        QCOMPARE(answerer.dialogsShown, 1);
    }
    QCOMPARE(authenticator.user(), QStringLiteral("erin"));
    QCOMPARE(authenticator.password(), password);
    QCOMPARE(service.proxyUsername(), QStringLiteral("erin"));
    QCOMPARE(service.proxyPassword(), password);
    QCOMPARE(service.manualProxy().password(), password);
    QCOMPARE(service.proxyConfig(), 2);
    QVERIFY(!service.authenticationRequired());

    // Read back in two ways: by another program through the entry's attributes, and by a new
    // process of this application through its own code.
    QCOMPARE(QString::fromUtf8(storedProxyPassword()), password);
    QCOMPARE(QString::fromUtf8(passwordInNextProcess()), password);
    // The desktop's password manager shows what the entry is for.
    QByteArray listing;
    QCOMPARE(runTool(secretTool(),
                 { QStringLiteral("search"), QStringLiteral("--all"), QStringLiteral("xdg:schema"),
                     QStringLiteral("org.wylutils.ProxyPassword") },
                 {}, &listing),
        0);
    // The line break is part of the text searched for, so the label must end right after the
    // bundle name.
    QVERIFY2(listing.contains(
                 "label = Proxy password of " + wyl::FileUtils::bundleName().toUtf8() + '\n'),
        listing.constData());
    QVERIFY(!settings()->contains(QStringLiteral("/net/proxy/auth")));
    // The user name is expected on disk, and finding it also shows that the scan reaches the
    // settings file. Without that check the two absences would prove little.
    const QByteArray disk = wyl::test::everythingInHome();
    QVERIFY(!disk.contains(password.toUtf8()));
    QVERIFY(!disk.contains("legacy"));
    QVERIFY(disk.contains("erin"));

    // A second remembered login replaces the entry.
    DialogAnswerer again({ { QStringLiteral("erin"), pw("newer"), true, true } });
    QVERIFY(service.authenticate(proxyAt(3128), &authenticator, nullptr));
    // The look-up returns the new password alone, and a new process agrees with it.
    QCOMPARE(storedProxyPassword(), pw("newer").toUtf8());
    QCOMPARE(passwordInNextProcess(), pw("newer").toUtf8());
}

void tst_ProxyLogin::uncheckedRememberStoresNothing()
{
    ProxyService service;
    service.init(settings());
    RequestProxyScope scope(&service, 0, proxyAt(3128));
    // Writes still pending from the setup must be on disk before the snapshot, or they would later
    // look like changes caused by the login.
    settings()->sync();
    const QByteArray before = wyl::test::everythingInHome();

    DialogAnswerer answerer({ { QStringLiteral("frank"), pw("forget me"), false, true } });
    QAuthenticator authenticator;
    QVERIFY(service.authenticate(proxyAt(3128), &authenticator, nullptr));
    // The request at hand still gets the password; not remembering it concerns what is kept
    // afterwards.
    QCOMPARE(authenticator.password(), pw("forget me"));
    QVERIFY(storedProxyPassword().isEmpty());
    // Besides asking a new process, this call syncs the settings. Anything the service had changed
    // there is on disk by the time the home directory is compared with the snapshot.
    QVERIFY(passwordInNextProcess().isEmpty());
    QCOMPARE(wyl::test::everythingInHome(), before);
    QVERIFY(service.proxyUsername().isEmpty());
    QVERIFY(service.proxyPassword().isEmpty());
}

void tst_ProxyLogin::legacyPasswordOnlyWithoutEntry()
{
    settings()->setValue(QStringLiteral("/net/proxy/auth"), QStringLiteral("legacy"));
    ProxyService service;
    service.init(settings());
    // With no entry in the keyring, the old settings key is the fallback, in this process and in a
    // new one.
    QCOMPARE(service.proxyPassword(), QStringLiteral("legacy"));
    QCOMPARE(passwordInNextProcess(), QByteArray("legacy"));

    // Another run stored a password; the entry wins over the leftover key.
    ProxyService other;
    // A second service object plays the other run. The first one is not initialised again, so its
    // answer below shows that it notices a change made elsewhere.
    other.init(settings());
    other.setProxyPassword(pw("entry"));
    // The key is written again so that entry and key exist side by side. Otherwise the test could
    // not show which of them wins.
    settings()->setValue(QStringLiteral("/net/proxy/auth"), QStringLiteral("legacy"));
    QCOMPARE(service.proxyPassword(), pw("entry"));
    QCOMPARE(passwordInNextProcess(), pw("entry").toUtf8());

    // An empty password removes the entry.
    other.setProxyPassword(QString());
    QVERIFY(storedProxyPassword().isEmpty());
    // The old key has to go together with the entry. If it stayed, the fallback would bring
    // "legacy" back after the user had removed the password.
    QVERIFY(!settings()->contains(QStringLiteral("/net/proxy/auth")));
    QVERIFY(service.proxyPassword().isEmpty());
}

void tst_ProxyLogin::unusualPasswords_data()
{
    QTest::addColumn<QString>("password");
    // False for passwords that cannot come back unchanged from the store. unusualPasswords() then
    // expects them to be kept for the session and nowhere else.
    QTest::addColumn<bool>("storable");
    QTest::newRow("tab, newline, quotes") << pw("a\tb\nc\"'=") << true;
    QTest::newRow("percent markers and ampersands") << pw("%1%2&&%") << true;
    // A four-byte UTF-8 sequence, which QString holds as a surrogate pair. It has to survive the
    // way to the keyring and back.
    QTest::newRow("beyond the BMP") << pw("\xF0\x9F\x94\x91") << true;
    // The NUL is added outside pw(), because its argument is a C string and would end there. A
    // store working with C strings would keep just the part before it.
    QTest::newRow("NUL inside") << (pw("ab") + QChar(0) + QStringLiteral("cd")) << false;
    // Half a surrogate pair has no valid UTF-8 form. Encoding it would put a replacement in its
    // place, and the next run would read a different password.
    QTest::newRow("lone surrogate") << (pw("") + QChar(0xD800) + QStringLiteral("x")) << false;
}

void tst_ProxyLogin::unusualPasswords()
{
    QFETCH(QString, password);
    QFETCH(bool, storable);
    ProxyService service;
    service.init(settings());
    // The warnings have to be announced before the call that causes them. Qt Test also fails a
    // test when an announced message does not arrive, so both are required, not merely allowed.
    if (!storable) {
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("cannot keep")));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("session only")));
    }
    service.setProxyPassword(password);
    // Whatever happens to it, this session answers with exactly the password given.
    QCOMPARE(service.proxyPassword(), password);
    // The proxy handed to the network code has to carry the same password as the getter, also when
    // it could not be stored.
    QCOMPARE(service.manualProxy().password(), password);
    if (storable) {
        QCOMPARE(QString::fromUtf8(passwordInNextProcess()), password);
    } else {
        // Never a different password for the next run, and never on disk.
        QVERIFY(storedProxyPassword().isEmpty());
        QVERIFY(passwordInNextProcess().isEmpty());
        // "ab" is the part before the NUL, which is what a shortened copy would leave behind.
        QVERIFY(!wyl::test::everythingInHome().contains("ab"));
    }
}

void tst_ProxyLogin::requestThroughOpenProxy()
{
    ProxyService service;
    service.init(settings());
    service.setProxyConfig(2);
    service.setProxyWebServer(QStringLiteral("127.0.0.1"));
    service.setProxyWebServerPort(QString::number(m_openProxy.port()));
    // The origin server is shared with the other tests, so only the difference counts. Below it
    // must be exactly one request.
    const int before = m_origin.requests;

    DialogAnswerer answerer({});
    const Fetched fetched = fetchThrough(&service, m_origin.url(QStringLiteral("/pad.xml")));
    QVERIFY(fetched.finished);
    QCOMPARE(fetched.error, QNetworkReply::NoError);
    QCOMPARE(fetched.status, 200);
    QCOMPARE(fetched.body, OriginServer::body());
    // A proxy that wants no login must not lead to a question, neither from the network code to
    // the service nor from the service to the user.
    QCOMPARE(fetched.loginsAsked, 0);
    QCOMPARE(answerer.dialogsShown, 0);
    QCOMPARE(m_origin.requests, before + 1);
}

void tst_ProxyLogin::requestLoginFromDialog()
{
    ProxyService service;
    service.init(settings());
    service.setProxyConfig(2);
    service.setProxyWebServer(QStringLiteral("127.0.0.1"));
    service.setProxyWebServerPort(QString::number(m_authProxy.port()));

    // "Remember" is off, so this test is about a login typed for one request. The remembered case
    // has its own test.
    DialogAnswerer answerer({ { QStringLiteral("bob"), pw("s3cret"), false, true } });
    const Fetched fetched = fetchThrough(&service, m_origin.url());
    QVERIFY(fetched.finished);
    QCOMPARE(fetched.error, QNetworkReply::NoError);
    QCOMPARE(fetched.body, OriginServer::body());
    // One question from the network code and one dialog: the first answer is accepted and nothing
    // is asked twice.
    QCOMPARE(fetched.loginsAsked, 1);
    QCOMPARE(answerer.dialogsShown, 1);
    // The dialog says which proxy asks.
    const QString prompt = answerer.prompts.value(0);
    // If no dialog was shown, value(0) yields an empty string, and this check fails with that
    // string as its message instead of reading past the list.
    QVERIFY2(prompt.contains(QStringLiteral("127.0.0.1"))
            && prompt.contains(QString::number(m_authProxy.port())),
        qPrintable(prompt));
}

void tst_ProxyLogin::requestWithWrongLoginFails()
{
    ProxyService service;
    service.init(settings());
    service.setProxyConfig(2);
    service.setProxyWebServer(QStringLiteral("127.0.0.1"));
    service.setProxyWebServerPort(QString::number(m_authProxy.port()));
    const int before = m_origin.requests;

    // The second answer is there in case the proxy's refusal leads to another dialog. It holds the
    // right password, but its last value is false, unlike in the other answers, and the request
    // must still fail.
    DialogAnswerer answerer({ { QStringLiteral("bob"), pw("wrong"), false, true },
        { QStringLiteral("bob"), pw("s3cret"), false, false } });
    const Fetched fetched = fetchThrough(&service, m_origin.url());
    QVERIFY(fetched.finished);
    // tinyproxy refuses a wrong login with 401 rather than another 407, which Qt reports as
    // the generic authentication error; either way the request fails and never gets through.
    QVERIFY2(fetched.error == QNetworkReply::ProxyAuthenticationRequiredError
            || fetched.error == QNetworkReply::AuthenticationRequiredError,
        qPrintable(QString::number(fetched.error)));
    // How often Qt asks depends on how the proxy refuses, so the number is not fixed. What must
    // hold is that each question led to one dialog.
    QVERIFY(fetched.loginsAsked >= 1);
    QCOMPARE(answerer.dialogsShown, fetched.loginsAsked);
    QVERIFY(fetched.body != OriginServer::body());
    // The count on the origin shows that the proxy held the request back. An error on the client
    // side alone would not tell.
    QCOMPARE(m_origin.requests, before);
}

void tst_ProxyLogin::requestLoginFromStoreInSystemMode()
{
    // The entry is made for the port the proxy really listens on, since the look-up goes by host,
    // port and protocol.
    QVERIFY(storeNetworkPassword(QStringLiteral("127.0.0.1"), m_authProxy.port(),
        QStringLiteral("http"), QStringLiteral("bob"), pw("s3cret").toUtf8()));
    FakeProxyResolver resolver;
    // The list begins with "no proxy". The one login asked for below shows that the request went
    // to the proxy after it all the same.
    resolver.proxies = { QNetworkProxy(QNetworkProxy::NoProxy), proxyAt(m_authProxy.port()) };
    ResolverScope scope(&resolver);

    ProxyService service;
    service.init(settings());
    service.setProxyConfig(1);
    DialogAnswerer answerer({});
    const Fetched fetched = fetchThrough(&service, m_origin.url());
    QVERIFY(fetched.finished);
    QCOMPARE(fetched.error, QNetworkReply::NoError);
    QCOMPARE(fetched.body, OriginServer::body());
    // In this mode the login is looked up when the proxy asks, so there is one question. A
    // remembered password, tested next, is sent along without any.
    QCOMPARE(fetched.loginsAsked, 1);
    QCOMPARE(answerer.dialogsShown, 0);
}

void tst_ProxyLogin::requestLoginFromRememberedPassword()
{
    {
        // The first run lives in its own block, so service and answerer are gone before the second
        // run starts and can pass nothing on in memory.
        ProxyService service;
        service.init(settings());
        service.setProxyConfig(2);
        service.setProxyWebServer(QStringLiteral("127.0.0.1"));
        service.setProxyWebServerPort(QString::number(m_authProxy.port()));
        DialogAnswerer answerer({ { QStringLiteral("bob"), pw("s3cret"), true, true } });
        QCOMPARE(fetchThrough(&service, m_origin.url()).error, QNetworkReply::NoError);
        QCOMPARE(answerer.dialogsShown, 1);
    }
    // The next run of the application takes the login from the settings and the Secret
    // Service and is let through without asking.
    settings()->sync();
    // A separate settings object over the same file. The later service gets no setter calls: mode,
    // host, port and user name have to come from there, and the password from the keyring.
    QSettings reread(settings()->fileName(), QSettings::IniFormat);
    ProxyService later;
    later.init(&reread);
    DialogAnswerer answerer({});
    const Fetched fetched = fetchThrough(&later, m_origin.url());
    QCOMPARE(fetched.error, QNetworkReply::NoError);
    QCOMPARE(fetched.body, OriginServer::body());
    QCOMPARE(answerer.dialogsShown, 0);
    // Zero questions, not just zero dialogs: the login is already set on the proxy when the
    // request starts, so the proxy has no reason to refuse it.
    QCOMPARE(fetched.loginsAsked, 0);
}

void tst_ProxyLogin::passwordReadyByTheFirstRequest()
{
    {
        ProxyService earlier;
        earlier.init(settings());
        earlier.setProxyConfig(2);
        // With this switched on, the stored user name and password are expected on the proxy from
        // the start, which the end of the test checks on the manager.
        earlier.setAuthenticationRequired(true);
        earlier.setProxyUsername(QStringLiteral("bob"));
        earlier.setProxyPassword(pw("from the keyring"));
    }
    // The next start: init() only starts the look-up, and by the time the application sends
    // its first request the answer is there, without a wait.
    ProxyService service;
    QElapsedTimer clock;
    clock.start();
    service.init(settings());
    // A generous bound that an init() waiting for a slow keyring would exceed. The measured time
    // is the failure message.
    QVERIFY2(clock.elapsed() < 300, qPrintable(QString::number(clock.elapsed())));
    // qWait() keeps the event loop running, so an answer from the keyring can be delivered
    // meanwhile. Blocking the thread would hold it back.
    QTest::qWait(1000);
    clock.restart();
    QNetworkAccessManager manager;
    service.setProxy(&manager, m_origin.url());
    // The clock was restarted after the pause, so this measures setProxy() alone. The two
    // comparisons below make sure that it was quick because the password was there, not because it
    // was left out.
    QVERIFY2(clock.elapsed() < 100, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(manager.proxy().user(), QStringLiteral("bob"));
    QCOMPARE(manager.proxy().password(), pw("from the keyring"));
}

void tst_ProxyLogin::webServerAnswering407_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QList<QNetworkProxy>>("systemProxies");
    // Three ways to end up without a proxy: direct mode, a system that names none, and a system
    // that says outright that none is used. A 407 can then come only from the web server itself.
    QTest::newRow("direct") << 0 << QList<QNetworkProxy> {};
    QTest::newRow("system, no system proxy") << 1 << QList<QNetworkProxy> {};
    QTest::newRow("system, the system says no proxy")
        << 1 << QList<QNetworkProxy> { QNetworkProxy(QNetworkProxy::NoProxy) };
}

void tst_ProxyLogin::webServerAnswering407()
{
    QFETCH(int, mode);
    QFETCH(QList<QNetworkProxy>, systemProxies);
    FakeProxyResolver resolver;
    resolver.proxies = systemProxies;
    ResolverScope scope(&resolver);

    ProxyService service;
    service.init(settings());
    // A stored login is in place, so the service has something it could wrongly send. The test
    // would prove less with nothing to give away.
    service.setProxyUsername(QStringLiteral("bob"));
    service.setProxyPassword(pw("stored proxy password"));
    service.setProxyConfig(mode);
    ProxyLoginOrigin origin;
    QVERIFY(origin.isListening());

    // A user who would type the proxy password and tick "Remember".
    DialogAnswerer answerer({ { QStringLiteral("bob"), pw("typed proxy password"), true, true },
        { QStringLiteral("bob"), pw("typed proxy password"), true, true } });
    // The service has to log why it gives no login. As the message is announced here, its absence
    // fails the test.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("not the request")));
    const Fetched fetched = fetchThrough(&service, origin.url());
    QVERIFY(fetched.finished);
    QCOMPARE(fetched.error, QNetworkReply::ProxyAuthenticationRequiredError);
    // The network code does ask once, so it is the service that declines, without showing a dialog
    // and without using the stored password.
    QCOMPARE(fetched.loginsAsked, 1);
    QCOMPARE(answerer.dialogsShown, 0);
    QVERIFY(origin.requests >= 1);
    // The server keeps the proxy logins it was sent. An empty list means that neither the stored
    // nor the typed password left this process for it.
    QCOMPARE(origin.proxyAuthorizations, QList<QByteArray>());
    // Still the password from the setup: the typed one, offered with "Remember" ticked, has
    // replaced it neither in the keyring nor in the service.
    QCOMPARE(storedProxyPassword(), pw("stored proxy password").toUtf8());
    QCOMPARE(service.proxyPassword(), pw("stored proxy password"));
}

WYL_TEST_MAIN(tst_ProxyLogin)
#include "tst_proxylogin.moc"
