// SPDX-License-Identifier: LGPL-2.1-or-later
//
// The network preferences page against a real Secret Service (a private, unlocked GNOME
// keyring): what it shows, what it lets the user type, and what it stores for the next run.
#include "preferencesprobe.h"
#include "proxytestsupport.h"
#include "wyltest.h"

#include <wyl/networkpreferencepage.h>
#include <wyl/proxyservice.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QIntValidator>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalSpy>

using wyl::NetworkPreferencePage;
using wyl::ProxyService;

namespace {

QSettings* settings()
{
    return wyl::test::TestApplication::testSettings();
}

template<class T> T* control(QWidget* page, const char* name)
{
    T* widget = page->findChild<T*>(QLatin1String(name));
    if (!widget)
        qWarning("no control %s", name);
    return widget;
}

QLineEdit* field(QWidget* page, const char* name)
{
    return control<QLineEdit>(page, name);
}

void choose(QWidget* page, int mode)
{
    const char* names[]
        = { "noProxyRadioButton", "autoProxyRadioButton", "manualProxyRadioButton" };
    control<QRadioButton>(page, names[mode])->click();
}

// A manual proxy with a login, as an earlier run stored it.
void storeManualProxy()
{
    ProxyService* service = ProxyService::instance();
    service->setProxyConfig(ProxyService::ManualProxy);
    service->setProxyWebServer(QStringLiteral("proxy.example"));
    service->setProxyWebServerPort(QStringLiteral("3128"));
    service->setAuthenticationRequired(true);
    service->setProxyUsername(QStringLiteral("bob"));
    service->setProxyPassword(QStringLiteral("s3cret"));
}

} // namespace

class tst_NetworkPreferencePage : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void form();
    void enabling_data();
    void enabling();
    void portField_data();
    void portField();
    void applyManual();
    void applyManualWithoutLogin();
    void otherModesErase_data();
    void otherModesErase();
    void initShowsStored_data();
    void initShowsStored();
};

void tst_NetworkPreferencePage::initTestCase()
{
    auto* service = new ProxyService;
    service->init(settings());
    ProxyService::registerInstance(service);
    // The session script started an unlocked keyring on a private bus; prove it answers.
    service->setProxyPassword(QStringLiteral("probe"));
    WYL_REQUIRE(readInNextProcess().value(QStringLiteral("password")) == QLatin1String("probe"),
        QStringLiteral("no Secret Service answers"));
}

void tst_NetworkPreferencePage::init()
{
    ProxyService* service = ProxyService::instance();
    service->setProxyPassword(QString());
    settings()->clear();
    settings()->sync();
    service->init(settings());
}

void tst_NetworkPreferencePage::form()
{
    NetworkPreferencePage page;
    QCOMPARE(page.objectName(), QStringLiteral("wyl__NetworkPreferencePage"));
    QCOMPARE(page.name(), QStringLiteral("Network"));
    QCOMPARE(page.tooltip(), QStringLiteral("Network Settings"));
    QVERIFY(page.icon().availableSizes().contains(QSize(60, 60)));
    // At least the form's 380 x 150, and never less than the texts need in the running font.
    QCOMPARE(page.minimumSize(), QSize(380, 150).expandedTo(page.layout()->minimumSize()));
    auto* heading = control<QLabel>(&page, "m_proxyLabel");
    QCOMPARE(heading->font().weight(), QFont::Bold);
    QCOMPARE(heading->font().pointSizeF(), page.font().pointSizeF() + 1.0);

    auto* group = page.findChild<QButtonGroup*>(QStringLiteral("proxyConfigGroup"));
    QVERIFY(group);
    QVERIFY(group->exclusive());
    QCOMPARE(group->id(control<QRadioButton>(&page, "noProxyRadioButton")), 0);
    QCOMPARE(group->id(control<QRadioButton>(&page, "autoProxyRadioButton")), 1);
    QCOMPARE(group->id(control<QRadioButton>(&page, "manualProxyRadioButton")), 2);
    QCOMPARE(field(&page, "passwordField")->echoMode(), QLineEdit::Password);
    QCOMPARE(field(&page, "webProxyPortField")->size(), QSize(48, 22));
}

void tst_NetworkPreferencePage::enabling_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("ticked");
    QTest::addColumn<bool>("server");
    QTest::addColumn<bool>("login");
    QTest::newRow("direct") << 0 << false << false << false;
    QTest::newRow("direct, box ticked") << 0 << true << false << false;
    QTest::newRow("system, box ticked") << 1 << true << false << false;
    QTest::newRow("manual") << 2 << false << true << false;
    QTest::newRow("manual, box ticked") << 2 << true << true << true;
}

void tst_NetworkPreferencePage::enabling()
{
    QFETCH(int, mode);
    QFETCH(bool, ticked);
    QFETCH(bool, server);
    QFETCH(bool, login);
    NetworkPreferencePage page;
    page.show();
    // The box is ticked while it can be, then the mode is chosen.
    choose(&page, ProxyService::ManualProxy);
    auto* box = control<QCheckBox>(&page, "useAuthenticationCheckBox");
    if (box->isChecked() != ticked)
        box->click();
    QCOMPARE(field(&page, "usernameField")->isEnabled(), ticked);
    choose(&page, mode);

    for (const char* name : { "webProxyLabel", "webProxyServerField", "webPortLabel",
             "webProxyPortField", "useAuthenticationCheckBox" })
        QVERIFY2(page.findChild<QWidget*>(QLatin1String(name))->isEnabled() == server, name);
    for (const char* name : { "usernameLabel", "usernameField", "passwordLabel", "passwordField" })
        QVERIFY2(page.findChild<QWidget*>(QLatin1String(name))->isEnabled() == login, name);
    QCOMPARE(box->isChecked(), ticked);
}

void tst_NetworkPreferencePage::portField_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::newRow("port") << "3128"
                          << "3128";
    QTest::newRow("letters refused") << "8a0b8x0"
                                     << "8080";
    QTest::newRow("highest port") << "65535"
                                  << "65535";
    QTest::newRow("beyond the highest port") << "65536"
                                             << "6553";
    QTest::newRow("minus refused") << "-1"
                                   << "1";
    QTest::newRow("group separator refused") << "8,080"
                                             << "8080";
    QTest::newRow("spaces refused") << " 80 "
                                    << "80";
}

void tst_NetworkPreferencePage::portField()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    NetworkPreferencePage page;
    page.show();
    choose(&page, ProxyService::ManualProxy);
    QLineEdit* port = field(&page, "webProxyPortField");
    auto* validator = qobject_cast<const QIntValidator*>(port->validator());
    QVERIFY(validator);
    QCOMPARE(validator->bottom(), 0);
    QCOMPARE(validator->top(), 65535);
    QTest::keyClicks(port, typed);
    QCOMPARE(port->text(), shown);
    QVERIFY(page.apply());
    QCOMPARE(ProxyService::instance()->proxyWebServerPort(), shown);
    QCOMPARE(ProxyService::instance()->manualProxy().port(), shown.toUShort());
}

void tst_NetworkPreferencePage::applyManual()
{
    NetworkPreferencePage page;
    page.show();
    page.init();
    choose(&page, ProxyService::ManualProxy);
    field(&page, "webProxyServerField")->setText(QStringLiteral("  proxy.example \t"));
    field(&page, "webProxyPortField")->setText(QStringLiteral("03128"));
    control<QCheckBox>(&page, "useAuthenticationCheckBox")->click();
    field(&page, "usernameField")->setText(QStringLiteral("bob"));
    const QString password = QStringLiteral(" s3cret %1 & ü ");
    field(&page, "passwordField")->setText(password);

    QSignalSpy changed(ProxyService::instance(), &ProxyService::notifyProxySettingsDidChanged);
    QVERIFY(page.apply());
    QCOMPARE(changed.size(), 1);

    ProxyService* service = ProxyService::instance();
    QCOMPARE(service->proxyConfig(), 2);
    QCOMPARE(service->proxyWebServer(), QStringLiteral("proxy.example"));
    QCOMPARE(service->proxyWebServerPort(), QStringLiteral("03128"));
    QCOMPARE(service->manualProxy().port(), 3128);
    QCOMPARE(service->manualProxy().hostName(), QStringLiteral("proxy.example"));
    QVERIFY(service->authenticationRequired());
    QCOMPARE(service->proxyUsername(), QStringLiteral("bob"));
    QCOMPARE(service->proxyPassword(), password);

    const QMap<QString, QString> next = readInNextProcess();
    QCOMPARE(next.value("mode"), QStringLiteral("2"));
    QCOMPARE(next.value("server"), QStringLiteral("proxy.example"));
    QCOMPARE(next.value("port"), QStringLiteral("03128"));
    QCOMPARE(next.value("authRequired"), QStringLiteral("true"));
    QCOMPARE(next.value("username"), QStringLiteral("bob"));
    QCOMPARE(next.value("password"), password);
    // The password went to the Secret Service only.
    QFile file(settings()->fileName());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(!file.readAll().contains("s3cret"));

    // A new page shows what was stored.
    NetworkPreferencePage again;
    again.init();
    QVERIFY(control<QRadioButton>(&again, "manualProxyRadioButton")->isChecked());
    QCOMPARE(field(&again, "webProxyServerField")->text(), QStringLiteral("proxy.example"));
    QCOMPARE(field(&again, "webProxyPortField")->text(), QStringLiteral("03128"));
    QVERIFY(control<QCheckBox>(&again, "useAuthenticationCheckBox")->isChecked());
    QCOMPARE(field(&again, "usernameField")->text(), QStringLiteral("bob"));
    QCOMPARE(field(&again, "passwordField")->text(), password);
    QVERIFY(field(&again, "passwordField")->isEnabled());
}

void tst_NetworkPreferencePage::applyManualWithoutLogin()
{
    storeManualProxy();
    NetworkPreferencePage page;
    page.show();
    page.init();
    QCOMPARE(field(&page, "usernameField")->text(), QStringLiteral("bob"));
    control<QCheckBox>(&page, "useAuthenticationCheckBox")->click();
    QVERIFY(!field(&page, "usernameField")->isEnabled());
    QVERIFY(!field(&page, "passwordField")->isEnabled());
    field(&page, "webProxyPortField")->clear();
    QVERIFY(page.apply());

    const QMap<QString, QString> next = readInNextProcess();
    QCOMPARE(next.value("mode"), QStringLiteral("2"));
    QCOMPARE(next.value("server"), QStringLiteral("proxy.example"));
    QCOMPARE(next.value("port"), QString());
    QCOMPARE(next.value("authRequired"), QStringLiteral("false"));
    QCOMPARE(next.value("username"), QString());
    QCOMPARE(next.value("password"), QString());
    QCOMPARE(ProxyService::instance()->manualProxy().port(), 0);
}

void tst_NetworkPreferencePage::otherModesErase_data()
{
    QTest::addColumn<int>("mode");
    QTest::newRow("direct") << 0;
    QTest::newRow("system") << 1;
}

void tst_NetworkPreferencePage::otherModesErase()
{
    QFETCH(int, mode);
    storeManualProxy();
    NetworkPreferencePage page;
    page.show();
    page.init();
    QCOMPARE(field(&page, "webProxyServerField")->text(), QStringLiteral("proxy.example"));
    choose(&page, mode);
    QVERIFY(page.apply());

    const QMap<QString, QString> next = readInNextProcess();
    QCOMPARE(next.value("mode"), QString::number(mode));
    for (const char* key : { "server", "port", "username", "password" })
        QVERIFY2(next.value(QLatin1String(key)).isEmpty(), key);
    QCOMPARE(next.value("authRequired"), QStringLiteral("false"));

    // The same page, shown again, shows nothing of the manual proxy.
    page.init();
    QVERIFY(page.findChild<QButtonGroup*>()->button(mode)->isChecked());
    for (const char* name :
        { "webProxyServerField", "webProxyPortField", "usernameField", "passwordField" })
        QVERIFY2(field(&page, name)->text().isEmpty(), name);
    QVERIFY(!control<QCheckBox>(&page, "useAuthenticationCheckBox")->isChecked());
}

void tst_NetworkPreferencePage::initShowsStored_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("required");
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("username");
    QTest::newRow("manual without login") << 2 << false << "proxy.example"
                                          << "";
    QTest::newRow("manual with login") << 2 << true << "proxy.example"
                                       << "bob";
    QTest::newRow("system") << 1 << true << ""
                            << "";
    QTest::newRow("no such mode") << 5 << true << ""
                                  << "";
}

void tst_NetworkPreferencePage::initShowsStored()
{
    QFETCH(int, mode);
    QFETCH(bool, required);
    QFETCH(QString, server);
    QFETCH(QString, username);
    storeManualProxy();
    ProxyService::instance()->setAuthenticationRequired(required);
    NetworkPreferencePage page;
    page.show();
    page.init(); // shows the manual proxy first
    ProxyService::instance()->setProxyConfig(mode);
    page.init();

    QButtonGroup* group = page.findChild<QButtonGroup*>();
    QCOMPARE(group->checkedId(), mode <= 2 ? mode : -1);
    QCOMPARE(field(&page, "webProxyServerField")->text(), server);
    QCOMPARE(field(&page, "usernameField")->text(), username);
    QCOMPARE(field(&page, "passwordField")->text().isEmpty(), username.isEmpty());
    QCOMPARE(field(&page, "webProxyServerField")->isEnabled(), mode == 2);
    QCOMPARE(field(&page, "usernameField")->isEnabled(), mode == 2 && required);
}

WYL_TEST_MAIN(tst_NetworkPreferencePage)
#include "tst_networkpreferencepage.moc"
