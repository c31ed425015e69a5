// SPDX-License-Identifier: LGPL-2.1-or-later
#include "platform/cupsprinters.h"
#include "platform/secretstore.h"
#include "platform/systemproxy.h"
#include "wyltest.h"

#include <wyl/helpmanager.h>
#include <wyl/menubar.h>
#include <wyl/proxyservice.h>

#include <QFile>
#include <QLabel>
#include <QMainWindow>
#include <QTest>

#include <memory>

namespace {

// The file names of the shared objects mapped into this process.
QStringList mappedLibraries()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return {};
    QStringList names;
    const QList<QByteArray> lines = maps.readAll().split('\n');
    for (const QByteArray& line : lines) {
        const int slash = line.lastIndexOf('/');
        if (slash >= 0)
            names.append(QString::fromUtf8(line.mid(slash + 1)));
    }
    names.removeDuplicates();
    return names;
}

// Whether a library of the soname @p soname ("libcups.so.2") is mapped: its file is the soname
// itself or the soname with a longer version ("libcups.so.2.0.0"), never another major version.
bool isMapped(const QString& soname)
{
    const QStringList names = mappedLibraries();
    for (const QString& name : names) {
        if (name == soname || name.startsWith(soname + QLatin1Char('.')))
            return true;
    }
    return false;
}

// Only the variables that a test sets may speak; the others come back at the end.
class EnvironmentScope
{
public:
    EnvironmentScope(std::initializer_list<std::pair<const char*, QByteArray>> values)
    {
        for (const char* variable :
            { "http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY",
                "no_proxy", "NO_PROXY", "CUPS_SERVER", "DBUS_SESSION_BUS_ADDRESS" }) {
            if (qEnvironmentVariableIsSet(variable))
                m_saved.append({ variable, qgetenv(variable) });
            qunsetenv(variable);
            m_cleared.append(variable);
        }
        for (const auto& [variable, value] : values)
            qputenv(variable, value);
    }
    ~EnvironmentScope()
    {
        for (const char* variable : std::as_const(m_cleared))
            qunsetenv(variable);
        for (const auto& [variable, value] : std::as_const(m_saved))
            qputenv(variable, value);
    }

private:
    QList<const char*> m_cleared;
    QList<std::pair<const char*, QByteArray>> m_saved;
};

class StandardMenuBar : public wyl::MenuBar
{
public:
    explicit StandardMenuBar(QWidget* parent)
        : wyl::MenuBar(parent)
    {
        registerActions();
        QMenu* file = createMenu(1, QStringLiteral("&File"));
        file->addAction(action(Quit));
        QMenu* window = createWindowMenu();
        window->addAction(action(Minimize));
        wyl::HelpManager::instance()->helpMenu(this, true);
    }
};

} // namespace

// What an application that never prints, never stores a password and never asks for the
// system's proxy loads: the libraries of those services come only with their first use.
class tst_LazyLibraries : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    // First, before anything of this test has asked a service.
    void notLoadedAtStart_data();
    void notLoadedAtStart();
    void loadedWhenFirstNeeded();

private:
    std::unique_ptr<QMainWindow> m_window;
};

void tst_LazyLibraries::initTestCase()
{
    // An application with the standard menus, its proxy settings read, and its window shown.
    m_window = std::make_unique<QMainWindow>();
    auto* bar = new StandardMenuBar(m_window.get());
    m_window->setMenuBar(bar);
    wyl::MenuBar::registerSharedInstance(bar);
    m_window->setCentralWidget(new QLabel(QStringLiteral("No document")));
    wyl::ProxyService::instance()->init(wyl::test::TestApplication::testSettings());
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    QCoreApplication::processEvents();
}

void tst_LazyLibraries::cleanupTestCase()
{
    m_window.reset();
}

void tst_LazyLibraries::notLoadedAtStart_data()
{
    QTest::addColumn<QString>("soname");
    // The print server's client and two of the libraries it brings in.
    QTest::newRow("libcups") << QStringLiteral("libcups.so.2");
    QTest::newRow("gnutls") << QStringLiteral("libgnutls.so.30");
    QTest::newRow("avahi") << QStringLiteral("libavahi-client.so.3");
    // The Secret Service's client and GLib's object and I/O libraries, which Qt does not load.
    QTest::newRow("libsecret") << QStringLiteral("libsecret-1.so.0");
    QTest::newRow("gio") << QStringLiteral("libgio-2.0.so.0");
    QTest::newRow("gobject") << QStringLiteral("libgobject-2.0.so.0");
}

void tst_LazyLibraries::notLoadedAtStart()
{
    QFETCH(QString, soname);
    // The check can fail: this process links Qt, which maps libraries of its own.
    QVERIFY(isMapped(QStringLiteral("libQt6Core.so.6")));
    QVERIFY2(!isMapped(soname), qPrintable(soname + QStringLiteral(" is loaded at start")));
}

void tst_LazyLibraries::loadedWhenFirstNeeded()
{
    {
        // A scheduler address where nothing listens: the question fails at once, but only
        // after libcups was there to ask it.
        EnvironmentScope environment({ { "CUPS_SERVER", "127.0.0.1:9" } });
        QVERIFY(!isMapped(QStringLiteral("libcups.so.2")));
        QVERIFY(!wyl::platform::printerBackend()->printers());
        QVERIFY(isMapped(QStringLiteral("libcups.so.2")));
    }
    {
        // A session bus that does not exist: no password, but libsecret was asked.
        const QTemporaryDir folder;
        QVERIFY(folder.isValid());
        EnvironmentScope environment({ { "DBUS_SESSION_BUS_ADDRESS",
            "unix:path=" + QFile::encodeName(folder.filePath(QStringLiteral("no-bus"))) } });
        QVERIFY(!isMapped(QStringLiteral("libsecret-1.so.0")));
        QCOMPARE(wyl::platform::lookupProxyPassword(QStringLiteral("LazyLibraries")).status,
            wyl::platform::SecretStatus::Unavailable);
        QVERIFY(isMapped(QStringLiteral("libsecret-1.so.0")));
    }
    {
        // libproxy, opened at the first lookup, reads the environment outside a desktop.
        EnvironmentScope environment({ { "http_proxy", "http://10.1.2.3:8080" } });
        const QList<QNetworkProxy> proxies = wyl::platform::SystemProxyResolver::askLibproxy(
            QUrl(QStringLiteral("http://updates.example/")));
        QVERIFY(isMapped(QStringLiteral("libproxy.so.1")));
        QCOMPARE(proxies.size(), 1);
        QCOMPARE(proxies.constFirst().type(), QNetworkProxy::HttpProxy);
        QCOMPARE(proxies.constFirst().hostName(), QStringLiteral("10.1.2.3"));
        QCOMPARE(proxies.constFirst().port(), quint16(8080));
    }
}

WYL_TEST_MAIN(tst_LazyLibraries)

#include "tst_lazylibraries.moc"
