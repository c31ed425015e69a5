// SPDX-License-Identifier: LGPL-2.1-or-later
#include "platform/librarytable.h"
#include "platform/secretstore.h"
#include "platform/systemproxy.h"
#include "wyltest.h"

#include <wyl/printerinfo.h>
#include <wyl/proxyservice.h>

#include <QRegularExpression>
#include <QTest>

using wyl::platform::LibraryName;
using wyl::platform::PlatformLibrary;

Q_DECLARE_METATYPE(wyl::platform::PlatformLibrary)
Q_DECLARE_METATYPE(wyl::platform::LibraryName)

// A system without one of the service libraries, or with one that lacks a function the
// library calls, is a system without that service: a clear answer and one warning, no crash.
class tst_PlatformLibraries : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup();

    void unavailableLibrary_data();
    void unavailableLibrary();
    void systemLibraryAgain();
};

namespace {

// Sets http_proxy alone of the proxy variables for the life of the object, so that the
// system's lookup has a proxy to find when libproxy is there.
class HttpProxyVariable
{
public:
    explicit HttpProxyVariable(const QByteArray& value)
    {
        for (const char* variable : { "http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY",
                 "all_proxy", "ALL_PROXY", "no_proxy", "NO_PROXY" }) {
            if (qEnvironmentVariableIsSet(variable))
                m_saved.append({ variable, qgetenv(variable) });
            qunsetenv(variable);
        }
        qputenv("http_proxy", value);
    }
    ~HttpProxyVariable()
    {
        qunsetenv("http_proxy");
        for (const auto& [variable, value] : std::as_const(m_saved))
            qputenv(variable, value);
    }

private:
    QList<std::pair<const char*, QByteArray>> m_saved;
};

// Asks the service of @p library what an application asks, twice; a second question must
// bring neither another warning nor another answer.
void askTwice(PlatformLibrary library)
{
    for (int round = 0; round < 2; ++round) {
        switch (library) {
        case PlatformLibrary::Cups:
            QTest::ignoreMessage(QtWarningMsg, "Warning: No printers found on the machine.");
            QVERIFY(wyl::PrinterInfo::availablePrinters(false).isEmpty());
            QTest::ignoreMessage(QtWarningMsg, "Warning: No printers found on the machine.");
            QVERIFY(wyl::PrinterInfo::defaultPrinter().isNull());
            QTest::ignoreMessage(
                QtWarningMsg, QRegularExpression(QStringLiteral("Printer not available")));
            QVERIFY(wyl::PrinterInfo(QStringLiteral("Office"), QStringLiteral("office"), false)
                        .supportedPaperSizes()
                        .isEmpty());
            break;
        case PlatformLibrary::Secret: {
            const QString application = QStringLiteral("PlatformLibraries");
            QVERIFY(!wyl::platform::storeProxyPassword(application, QStringLiteral("Proxy"),
                wyl::test::testPassword(QStringLiteral("secret"))));
            QCOMPARE(wyl::platform::lookupProxyPassword(application).status,
                wyl::platform::SecretStatus::Unavailable);
            QVERIFY(!wyl::platform::findNetworkPassword(QStringLiteral("proxy.example"), 3128));
            // Nothing can have been stored, so nothing is left to remove.
            QVERIFY(wyl::platform::clearProxyPassword(application));
            const std::shared_ptr<wyl::platform::PendingSecret> pending
                = wyl::platform::startProxyPasswordLookup(application);
            QVERIFY(pending->wait(5000));
            QCOMPARE(pending->password().status, wyl::platform::SecretStatus::Unavailable);
            break;
        }
        case PlatformLibrary::Proxy: {
            const HttpProxyVariable variable("http://10.1.2.3:8080");
            QVERIFY(wyl::platform::SystemProxyResolver::askLibproxy(
                QUrl(QStringLiteral("http://updates.example/")))
                        .isEmpty());
            break;
        }
        }
    }
}

} // namespace

void tst_PlatformLibraries::cleanup()
{
    for (PlatformLibrary library :
        { PlatformLibrary::Cups, PlatformLibrary::Secret, PlatformLibrary::Proxy }) {
        wyl::platform::setLibraryName(library, LibraryName());
    }
}

void tst_PlatformLibraries::unavailableLibrary_data()
{
    QTest::addColumn<PlatformLibrary>("library");
    QTest::addColumn<LibraryName>("name");
    QTest::addColumn<QString>("warning");

    // A library that is not installed.
    const LibraryName missing { QStringLiteral("wyl-no-such-library"), 7 };
    // A library that is installed (Qt brings it in) but has none of the functions.
    const LibraryName other { QStringLiteral("z"), 1 };
    const QString notLoaded
        = QStringLiteral("^wyl: libwyl-no-such-library\\.so\\.7 could not be loaded .*: %1$");
    const QString noFunction = QStringLiteral("^wyl: libz\\.so\\.1 has no function %1: %2$");

    const QString printers = QStringLiteral("printers are not available");
    const QString passwords = QStringLiteral("passwords are not stored");
    const QString proxies = QStringLiteral("the system's proxies are not used");
    QTest::newRow("cups missing") << PlatformLibrary::Cups << missing << notLoaded.arg(printers);
    QTest::newRow("cups without its functions")
        << PlatformLibrary::Cups << other
        << noFunction.arg(QStringLiteral("cupsDoRequest"), printers);
    QTest::newRow("libsecret missing")
        << PlatformLibrary::Secret << missing << notLoaded.arg(passwords);
    QTest::newRow("libsecret without its functions")
        << PlatformLibrary::Secret << other
        << noFunction.arg(QStringLiteral("g_object_ref"), passwords);
    QTest::newRow("libproxy missing")
        << PlatformLibrary::Proxy << missing << notLoaded.arg(proxies);
    QTest::newRow("libproxy without its functions")
        << PlatformLibrary::Proxy << other
        << noFunction.arg(QStringLiteral("px_proxy_factory_new"), proxies);
}

void tst_PlatformLibraries::unavailableLibrary()
{
    QFETCH(PlatformLibrary, library);
    QFETCH(LibraryName, name);
    QFETCH(QString, warning);

    wyl::platform::setLibraryName(library, name);
    QCOMPARE(wyl::platform::libraryName(library).name, name.name);
    // Exactly one warning of the library, however often the service is asked.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(warning));
    QTest::failOnWarning(QRegularExpression(QStringLiteral("^wyl: ")));
    askTwice(library);
}

void tst_PlatformLibraries::systemLibraryAgain()
{
    // Back to the system's libproxy after a missing one: the lookup finds the proxy again.
    wyl::platform::setLibraryName(
        PlatformLibrary::Proxy, { QStringLiteral("wyl-no-such-library"), 7 });
    const HttpProxyVariable variable("http://10.1.2.3:8080");
    const QUrl url(QStringLiteral("http://updates.example/"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("could not be loaded")));
    QVERIFY(wyl::platform::SystemProxyResolver::askLibproxy(url).isEmpty());

    wyl::platform::setLibraryName(PlatformLibrary::Proxy, LibraryName());
    QCOMPARE(wyl::platform::libraryName(PlatformLibrary::Proxy).name, QStringLiteral("proxy"));
    const QList<QNetworkProxy> proxies = wyl::platform::SystemProxyResolver::askLibproxy(url);
    QCOMPARE(proxies.size(), 1);
    QCOMPARE(proxies.constFirst().hostName(), QStringLiteral("10.1.2.3"));
}

WYL_TEST_MAIN(tst_PlatformLibraries)

#include "tst_platformlibraries.moc"
