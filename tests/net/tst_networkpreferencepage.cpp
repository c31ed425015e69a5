// SPDX-License-Identifier: LGPL-2.1-or-later
//
// The network preferences page against a real Secret Service (a private, unlocked GNOME
// keyring): what it shows, what it lets the user type, and what it stores for the next run.
#include "../widgets/fitcheck.h"
#include "../widgets/formchecks.h"
#include "preferencesprobe.h"
#include "proxytestsupport.h"
#include "wyltest.h"

#include <wyl/networkpreferencepage.h>
#include <wyl/preferencesdialog.h>
#include <wyl/proxyservice.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QIntValidator>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTranslator>

#include <algorithm>
#include <functional>

using wyl::NetworkPreferencePage;
using wyl::ProxyService;

namespace {

// Drives the page through its controls, found by object name, and compares the result in up to
// three places: the controls, the ProxyService singleton, and what readInNextProcess() reports.
// initTestCase() registers that singleton once; init() empties its password and settings before
// each test row, so a row has no stored proxy unless storeManualProxy() puts one there. Tests of
// the form alone build a bare page, whose init() loads the stored values and whose apply() stores
// the controls; tests that need the buttons around it use PageInWindow. Order matters: store
// first, then fill the page, and choose the manual mode before using the server or login controls.
QSettings* settings()
{
    return wyl::test::TestApplication::testSettings();
}

// Searches the whole widget tree under the page. A wrong name and a wrong type both give null, for
// example a QLabel's name asked for as a QLineEdit. Callers use the result at once, so the warning
// is what names the control if one is renamed in the form.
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

// Clicks as a user would, so the page's own reactions to a click run too. The mode must be 0, 1 or
// 2, since it indexes the array below; the "no such mode" row of initShowsStored() therefore sets
// its 5 on the service instead.
void choose(QWidget* page, int mode)
{
    // The order is that of the proxy modes: 0 direct, 1 system, 2 manual. form() checks that the
    // button group uses the same numbers as ids.
    const char* names[]
        = { "noProxyRadioButton", "autoProxyRadioButton", "manualProxyRadioButton" };
    control<QRadioButton>(page, names[mode])->click();
}

// A manual proxy with a login, as an earlier run stored it.
void storeManualProxy()
{
    // Writes to the service and not to a page, so call it before the page is filled; a page that
    // is already filled needs another init() to show these values.
    ProxyService* service = ProxyService::instance();
    service->setProxyConfig(ProxyService::ManualProxy);
    service->setProxyWebServer(QStringLiteral("proxy.example"));
    service->setProxyWebServerPort(QStringLiteral("3128"));
    service->setAuthenticationRequired(true);
    service->setProxyUsername(QStringLiteral("bob"));
    service->setProxyPassword(QStringLiteral("s3cret"));
}

// The manual proxy with its login, every control of the page enabled.
void chooseManualWithLogin(QWidget* page)
{
    // The mode comes first because the check box is disabled in the other modes, and click() does
    // nothing on a disabled button.
    choose(page, ProxyService::ManualProxy);
    // A click toggles, so a box that is already ticked, as after storeManualProxy(), must be left
    // alone.
    auto* box = control<QCheckBox>(page, "useAuthenticationCheckBox");
    if (!box->isChecked())
        box->click();
}

// Loads the library's German catalogue for as long as it lives.
class German
{
public:
    // With false nothing is loaded or installed, so a table-driven test can create the object for
    // its English rows too and compare installed() with the row's flag. A catalogue that cannot be
    // loaded makes that comparison fail in the German rows.
    explicit German(bool on = true)
    {
        if (on && m_translator.load(QStringLiteral(WYL_CATALOGUE_QM)))
            m_installed = QCoreApplication::installTranslator(&m_translator);
    }
    // Removing the translator makes Qt announce another language change.
    // languageChangeKeepsValues() relies on this to return to English at the end of a block.
    ~German()
    {
        if (m_installed)
            QCoreApplication::removeTranslator(&m_translator);
    }
    bool installed() const { return m_installed; }
    Q_DISABLE_COPY_MOVE(German)

private:
    QTranslator m_translator;
    // True once the catalogue was both loaded and accepted by Qt, so the destructor removes just
    // what the constructor added.
    bool m_installed = false;
};

// The page in the library's preferences window, as an application shows it.
struct PageInWindow
{
    PageInWindow()
    {
        page = new NetworkPreferencePage;
        window.addPage(page);
    }
    // Gives the real button of the window, so that tests click what the user clicks.
    // QDialogButtonBox returns null for a standard button that the box does not have.
    QPushButton* button(QDialogButtonBox::StandardButton which) const
    {
        return window.findChild<QDialogButtonBox*>()->button(which);
    }
    wyl::PreferencesDialog window;
    NetworkPreferencePage* page = nullptr;
};

using Action = std::function<void(QWidget*)>;

} // namespace

// Lets a std::function travel through a test table: changesReachTheWindow_data() stores one in
// each row and QFETCH takes it out again.
Q_DECLARE_METATYPE(Action)

class tst_NetworkPreferencePage : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls initTestCase() once and init() before each row. A slot whose name ends in
    // _data fills the table for the slot named before the suffix and runs ahead of it; a test
    // without one runs a single time.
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
    void mnemonics_data();
    void mnemonics();
    void returnTriggersTheDefaultButton_data();
    void returnTriggersTheDefaultButton();
    void tabFollowsTheScreen_data();
    void tabFollowsTheScreen();
    void accessibleNames_data();
    void accessibleNames();
    void readableInEveryPalette_data();
    void readableInEveryPalette();
    void languageChangeKeepsValues();
    void changesReachTheWindow_data();
    void changesReachTheWindow();
    void restoreDefaults_data();
    void restoreDefaults();
    void iconIsSharp_data();
    void iconIsSharp();
};

void tst_NetworkPreferencePage::initTestCase()
{
    // The service gets its settings before it is registered, so whoever asks for the instance
    // finds it ready. The tests share this one object until the program ends.
    auto* service = new ProxyService;
    service->init(settings());
    ProxyService::registerInstance(service);
    // The session script started an unlocked keyring on a private bus; prove it answers.
    service->setProxyPassword(QStringLiteral("probe"));
    // Another process has to read the password back. Without a Secret Service the password stays
    // in this process's memory, so asking the service here would succeed and prove nothing.
    WYL_REQUIRE(readInNextProcess().value(QStringLiteral("password")) == QLatin1String("probe"),
        QStringLiteral("no Secret Service answers"));
}

// The password is emptied through its setter because it lives in the Secret Service, where
// clearing the settings does not reach it. The service's init() comes last, so that it starts from
// the emptied settings and not from what the previous row left.
void tst_NetworkPreferencePage::init()
{
    ProxyService* service = ProxyService::instance();
    service->setProxyPassword(QString());
    settings()->clear();
    // Writes the cleared settings out at once, so that another process reading them does not find
    // the values of an earlier row.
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
    // The heading is measured against the page's own font, so the check holds for whatever font
    // the desktop uses: a 10 point page needs an 11 point heading.
    QCOMPARE(heading->font().pointSizeF(), page.font().pointSizeF() + 1.0);

    auto* group = page.findChild<QButtonGroup*>(QStringLiteral("proxyConfigGroup"));
    QVERIFY(group);
    QVERIFY(group->exclusive());
    // These ids are the numbers of the proxy modes. Other tests rely on that when they compare
    // checkedId() with a mode or fetch button(mode), so a new radio button must not shift them.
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
    // Expected state of the server and port controls and of the check box: enabled in mode 2 and
    // in no other.
    QTest::addColumn<bool>("server");
    // Expected state of the login controls, which need both mode 2 and the tick. "direct, box
    // ticked" has the tick but mode 0, so they stay disabled; "manual" has the mode but no tick.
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
    // Checked while the manual mode is still chosen, where the tick alone decides. The mode of the
    // row is chosen after this, so the loops below see the combined effect.
    QCOMPARE(field(&page, "usernameField")->isEnabled(), ticked);
    choose(&page, mode);

    for (const char* name : { "webProxyLabel", "webProxyServerField", "webPortLabel",
             "webProxyPortField", "useAuthenticationCheckBox" })
        QVERIFY2(page.findChild<QWidget*>(QLatin1String(name))->isEnabled() == server, name);
    for (const char* name : { "usernameLabel", "usernameField", "passwordLabel", "passwordField" })
        QVERIFY2(page.findChild<QWidget*>(QLatin1String(name))->isEnabled() == login, name);
    // Changing the mode may disable the box but must not change its tick, so a user who looks at
    // another mode and comes back finds the choice kept.
    QCOMPARE(box->isChecked(), ticked);
}

void tst_NetworkPreferencePage::portField_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::newRow("port") << "3128"
                          << "3128";
    // The validator judges the text after each key. A refused letter is dropped and the following
    // digits still go in, so 8, 0, 8 and 0 remain.
    QTest::newRow("letters refused") << "8a0b8x0"
                                     << "8080";
    QTest::newRow("highest port") << "65535"
                                  << "65535";
    // The first four digits give 6553. The last 6 would make 65536, one more than the top of
    // 65535, so that key is refused and 6553 stays.
    QTest::newRow("beyond the highest port") << "65536"
                                             << "6553";
    // With a lowest value of 0 no number can start with a minus, so the sign is dropped and the 1
    // is taken as the first character.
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
    // The port field takes keys in the manual mode alone; in the direct mode it is disabled and
    // would ignore them.
    choose(&page, ProxyService::ManualProxy);
    QLineEdit* port = field(&page, "webProxyPortField");
    auto* validator = qobject_cast<const QIntValidator*>(port->validator());
    QVERIFY(validator);
    QCOMPARE(validator->bottom(), 0);
    QCOMPARE(validator->top(), 65535);
    // Typed key by key, because QLineEdit applies its validator to typed input, while setText()
    // would put the whole string in unchecked.
    QTest::keyClicks(port, typed);
    QCOMPARE(port->text(), shown);
    QVERIFY(page.apply());
    QCOMPARE(ProxyService::instance()->proxyWebServerPort(), shown);
    // The text is stored as typed and turned into a number for the connection. The highest
    // accepted value, 65535, is also the highest that fits the unsigned 16-bit port.
    QCOMPARE(ProxyService::instance()->manualProxy().port(), shown.toUShort());
}

void tst_NetworkPreferencePage::applyManual()
{
    NetworkPreferencePage page;
    page.show();
    page.init();
    choose(&page, ProxyService::ManualProxy);
    // Blanks and tabs around a server name are dropped when it is applied: this text is stored as
    // "proxy.example". The password further down keeps its outer blanks, since there they may be
    // part of the secret.
    field(&page, "webProxyServerField")->setText(QStringLiteral("  proxy.example \t"));
    // The leading zero stays in the stored text and vanishes in the number: proxyWebServerPort()
    // gives "03128" and manualProxy().port() gives 3128.
    field(&page, "webProxyPortField")->setText(QStringLiteral("03128"));
    control<QCheckBox>(&page, "useAuthenticationCheckBox")->click();
    field(&page, "usernameField")->setText(QStringLiteral("bob"));
    const QString password = QStringLiteral(" s3cret %1 & ü ");
    field(&page, "passwordField")->setText(password);

    // The spy starts after the controls were filled and just before apply(). Although several
    // values change at once, listeners must hear a single notification.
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

    // The service in this process would also answer from memory, so a second process shows what
    // was really stored, the exact password included.
    const QMap<QString, QString> next = readInNextProcess();
    QCOMPARE(next.value(QStringLiteral("mode")), QStringLiteral("2"));
    QCOMPARE(next.value(QStringLiteral("server")), QStringLiteral("proxy.example"));
    QCOMPARE(next.value(QStringLiteral("port")), QStringLiteral("03128"));
    QCOMPARE(next.value(QStringLiteral("authRequired")), QStringLiteral("true"));
    QCOMPARE(next.value(QStringLiteral("username")), QStringLiteral("bob"));
    QCOMPARE(next.value(QStringLiteral("password")), password);
    // The password went to the Secret Service only.
    QFile file(settings()->fileName());
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Looks for the plain middle part of the password alone, because a settings file may write the
    // blanks and special characters around it in an escaped form.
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
    // The stored proxy requires a login, so the box starts ticked and this click takes the tick
    // off. Applying must then erase the stored user name and password, not just stop using them.
    control<QCheckBox>(&page, "useAuthenticationCheckBox")->click();
    QVERIFY(!field(&page, "usernameField")->isEnabled());
    QVERIFY(!field(&page, "passwordField")->isEnabled());
    // An empty port is allowed: it is stored as an empty text, and manualProxy() then reports port
    // 0.
    field(&page, "webProxyPortField")->clear();
    QVERIFY(page.apply());

    const QMap<QString, QString> next = readInNextProcess();
    QCOMPARE(next.value(QStringLiteral("mode")), QStringLiteral("2"));
    QCOMPARE(next.value(QStringLiteral("server")), QStringLiteral("proxy.example"));
    QCOMPARE(next.value(QStringLiteral("port")), QString());
    QCOMPARE(next.value(QStringLiteral("authRequired")), QStringLiteral("false"));
    QCOMPARE(next.value(QStringLiteral("username")), QString());
    QCOMPARE(next.value(QStringLiteral("password")), QString());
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
    // Makes sure that the page did show the manual proxy. Otherwise the empty fields at the end
    // could come from a page that was never filled.
    QCOMPARE(field(&page, "webProxyServerField")->text(), QStringLiteral("proxy.example"));
    choose(&page, mode);
    QVERIFY(page.apply());

    const QMap<QString, QString> next = readInNextProcess();
    QCOMPARE(next.value(QStringLiteral("mode")), QString::number(mode));
    for (const char* key : { "server", "port", "username", "password" })
        QVERIFY2(next.value(QLatin1String(key)).isEmpty(), key);
    QCOMPARE(next.value(QStringLiteral("authRequired")), QStringLiteral("false"));

    // The same page, shown again, shows nothing of the manual proxy.
    page.init();
    // Finds the button by its id, which equals the mode, so the same line serves both rows.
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
    // The service still holds the server and the login here, as setting the mode alone does not
    // erase them. The empty columns therefore show that the page leaves them out because of the
    // mode.
    QTest::newRow("system") << 1 << true << ""
                            << "";
    // A stored number that matches no radio button, as a damaged settings file might hold: the
    // page must show no mode as chosen and leave the fields empty.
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
    // storeManualProxy() has just switched the login on, so the row's value must be set after it.
    ProxyService::instance()->setAuthenticationRequired(required);
    NetworkPreferencePage page;
    page.show();
    page.init(); // shows the manual proxy first
    // Changed behind the page's back once it is filled. The second init() must then remove what
    // the first one showed, not merely add the new values.
    ProxyService::instance()->setProxyConfig(mode);
    page.init();

    QButtonGroup* group = page.findChild<QButtonGroup*>();
    // QButtonGroup reports -1 when no button is checked: mode 1 expects id 1, mode 5 expects -1.
    QCOMPARE(group->checkedId(), mode <= 2 ? mode : -1);
    QCOMPARE(field(&page, "webProxyServerField")->text(), server);
    QCOMPARE(field(&page, "usernameField")->text(), username);
    // The password appears exactly when the user name does, so a login is shown whole or not at
    // all.
    QCOMPARE(field(&page, "passwordField")->text().isEmpty(), username.isEmpty());
    QCOMPARE(field(&page, "webProxyServerField")->isEnabled(), mode == 2);
    QCOMPARE(field(&page, "usernameField")->isEnabled(), mode == 2 && required);
}

void tst_NetworkPreferencePage::mnemonics_data()
{
    QTest::addColumn<bool>("german");
    // The window's own buttons as desktop themes label them; Qt without one gives them no
    // mnemonics.
    QTest::addColumn<QStringList>("windowButtons");
    QTest::addColumn<QString>("manual");
    const QStringList english { QStringLiteral("&OK"), QStringLiteral("&Cancel"),
        QStringLiteral("&Apply"), QStringLiteral("&Restore Defaults") };
    const QStringList german { QStringLiteral("&OK"), QStringLiteral("&Abbrechen"),
        QStringLiteral("&Anwenden"), QStringLiteral("&Voreinstellungen") };
    QTest::newRow("English") << false << english << "Manual proxy configuration";
    QTest::newRow("German") << true << german << "Manuelle Proxy-Konfiguration";
}

// Unique within the page, and none taken by a button of the preferences window that shows it.
void tst_NetworkPreferencePage::mnemonics()
{
    QFETCH(bool, german);
    QFETCH(QStringList, windowButtons);
    QFETCH(QString, manual);
    // Created before the window, so the page gets its German texts from the start, and destroyed
    // after it, so the catalogue stays installed for the window's whole life.
    const German catalogue(german);
    QCOMPARE(catalogue.installed(), german);
    PageInWindow shown;
    // The order must match that of the windowButtons column, since the loop below pairs the two
    // lists by position.
    const QDialogButtonBox::StandardButton buttons[] = { QDialogButtonBox::Ok,
        QDialogButtonBox::Cancel, QDialogButtonBox::Apply, QDialogButtonBox::RestoreDefaults };
    for (int i = 0; i < 4; ++i)
        shown.button(buttons[i])->setText(windowButtons.at(i));
    shown.window.show();
    chooseManualWithLogin(shown.page);
    QCOMPARE(control<QRadioButton>(shown.page, "manualProxyRadioButton")
                 ->text()
                 .remove(QLatin1Char('&')),
        manual);
    QStringList faults = wyl::test::mnemonicFaults(shown.page);
    // Compares one text of the page with the four window buttons and adds a line for each shared
    // letter. mnemonicFaults() is given the page alone, so clashes with the window have to be
    // found here.
    const auto clash = [&](const QString& text) {
        for (const QString& taken : windowButtons) {
            if (wyl::test::mnemonic(text) == wyl::test::mnemonic(taken))
                faults << text + QStringLiteral(": same as ") + taken;
        }
    };
    for (const QAbstractButton* button : shown.page->findChildren<QAbstractButton*>())
        clash(button->text());
    for (const QLabel* label : shown.page->findChildren<QLabel*>()) {
        // An ampersand in a QLabel marks a shortcut only if the label has a buddy, so labels
        // without one, such as a heading, cannot take a letter from a button.
        if (label->buddy())
            clash(label->text());
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1String("; "))));
    // A label's letter moves the focus into its field.
    const QList<std::pair<const char*, const char*>> buddies
        = { { "webProxyLabel", "webProxyServerField" }, { "webPortLabel", "webProxyPortField" },
              { "usernameLabel", "usernameField" }, { "passwordLabel", "passwordField" } };
    for (const auto& [label, field] : buddies)
        QCOMPARE(control<QLabel>(shown.page, label)->buddy(), control<QWidget>(shown.page, field));
}

void tst_NetworkPreferencePage::returnTriggersTheDefaultButton_data()
{
    QTest::addColumn<QString>("focused");
    QTest::newRow("radio button") << "manualProxyRadioButton";
    QTest::newRow("check box") << "useAuthenticationCheckBox";
    QTest::newRow("server field") << "webProxyServerField";
    QTest::newRow("port field") << "webProxyPortField";
    QTest::newRow("password field") << "passwordField";
}

// The page has no button of its own: Return on any control means the window's OK, which
// stores what the user chose.
void tst_NetworkPreferencePage::returnTriggersTheDefaultButton()
{
    QFETCH(QString, focused);
    PageInWindow shown;
    shown.window.show();
    // Keyboard focus exists in the active window alone; without this wait the focusWidget() check
    // below could fail on a slow desktop.
    QVERIFY(QTest::qWaitForWindowActive(&shown.window));
    chooseManualWithLogin(shown.page);
    field(shown.page, "webProxyServerField")->setText(QStringLiteral("proxy.example"));
    auto* widget = shown.page->findChild<QWidget*>(focused);
    widget->setFocus();
    QCOMPARE(QApplication::focusWidget(), widget);
    // The control does not use up the Return key, so it travels up to the dialog, which clicks its
    // default button. The accepted result and the stored server show that this was OK and not
    // Cancel.
    QTest::keyClick(widget, Qt::Key_Return);
    QVERIFY(!shown.window.isVisible());
    QCOMPARE(shown.window.result(), int(QDialog::Accepted));
    QCOMPARE(ProxyService::instance()->proxyConfig(), int(ProxyService::ManualProxy));
    QCOMPARE(ProxyService::instance()->proxyWebServer(), QStringLiteral("proxy.example"));
}

void tst_NetworkPreferencePage::tabFollowsTheScreen_data()
{
    QTest::addColumn<bool>("german");
    QTest::addColumn<bool>("backwards");
    QTest::newRow("Tab") << false << false;
    QTest::newRow("Shift+Tab") << false << true;
    QTest::newRow("German, Tab") << true << false;
}

// Tab visits the controls by rows from the top, each row from the left, as the screen shows
// them; Shift+Tab the other way.
void tst_NetworkPreferencePage::tabFollowsTheScreen()
{
    QFETCH(bool, german);
    QFETCH(bool, backwards);
    const German catalogue(german);
    QCOMPARE(catalogue.installed(), german);
    NetworkPreferencePage page;
    page.show();
    QVERIFY(QTest::qWaitForWindowActive(&page));
    chooseManualWithLogin(&page);
    QWidget* first = control<QRadioButton>(&page, "manualProxyRadioButton");
    first->setFocus();
    // The checked radio button stands for its group.
    QStringList expected = wyl::test::screenOrder(&page);
    // Within an exclusive group Tab stops at the checked button, and the arrow keys reach the
    // others. Taking out the two unchecked ones leaves six stops: the manual mode, server, port,
    // check box, user name and password.
    expected.removeAll(QStringLiteral("noProxyRadioButton"));
    expected.removeAll(QStringLiteral("autoProxyRadioButton"));
    QCOMPARE(expected.size(), 6);
    QCOMPARE(expected.first(), first->objectName());
    // Both walks start at the same control. A B C D E F turned round is F E D C B A; moving the
    // last entry to the front gives A F E D C B, which is the way Shift+Tab goes from A.
    if (backwards) {
        std::reverse(expected.begin(), expected.end());
        expected.prepend(expected.takeLast());
    }
    QCOMPARE(wyl::test::tabChain(first, backwards), expected);
}

void tst_NetworkPreferencePage::accessibleNames_data()
{
    QTest::addColumn<bool>("german");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("name");
    QTest::newRow("server") << false << "webProxyServerField"
                            << "Web proxy server";
    QTest::newRow("port") << false << "webProxyPortField"
                          << "Web proxy port";
    QTest::newRow("user name") << false << "usernameField"
                               << "Proxy user name";
    QTest::newRow("password") << false << "passwordField"
                              << "Proxy password";
    QTest::newRow("German server") << true << "webProxyServerField"
                                   << "Web-Proxy-Server";
    QTest::newRow("German port") << true << "webProxyPortField"
                                 << "Web-Proxy-Port";
    QTest::newRow("German user name") << true << "usernameField"
                                      << "Proxy-Benutzername";
    QTest::newRow("German password") << true << "passwordField"
                                     << "Proxy-Passwort";
}

// A screen reader names each field after what it is for, without the label's colon, and every
// control the keyboard reaches has a name.
void tst_NetworkPreferencePage::accessibleNames()
{
    QFETCH(bool, german);
    // This local hides the control() helper within the function, which is why the widget is looked
    // up through field() below.
    QFETCH(QString, control);
    QFETCH(QString, name);
    const German catalogue(german);
    QCOMPARE(catalogue.installed(), german);
    NetworkPreferencePage page;
    page.show();
    chooseManualWithLogin(&page);
    QAccessibleInterface* accessible
        = QAccessible::queryAccessibleInterface(field(&page, qPrintable(control)));
    QVERIFY(accessible);
    QCOMPARE(accessible->text(QAccessible::Name), name);
    // Looks at the whole page, not just the row's field, so a newly added control without a name
    // fails here although no row mentions it.
    const QStringList unnamed = wyl::test::unnamedControls(&page);
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QLatin1String(", "))));
}

void tst_NetworkPreferencePage::readableInEveryPalette_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QString>("part");
    // Two palettes and nine texts give 18 rows, so a failure names both the palette and the text
    // that is hard to read. A new text on the page needs an entry in this list.
    for (bool dark : { false, true }) {
        for (const char* part : { "m_proxyLabel", "noProxyRadioButton", "autoProxyRadioButton",
                 "manualProxyRadioButton", "webProxyLabel", "webPortLabel",
                 "useAuthenticationCheckBox", "usernameLabel", "passwordLabel" }) {
            QTest::addRow("%s, %s", dark ? "dark" : "light", part)
                << dark << QString::fromLatin1(part);
        }
    }
}

void tst_NetworkPreferencePage::readableInEveryPalette()
{
    QFETCH(bool, dark);
    QFETCH(QString, part);
    // Must come before the page, so that the page is built, shown and destroyed under the same
    // palette.
    const wyl::test::DarkApplicationPalette palette(dark);
    NetworkPreferencePage page;
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    // Disabled texts are painted paler. Enabling them all first makes the contrast measured here
    // that of normal text.
    chooseManualWithLogin(&page);
    const double ratio = wyl::test::contrastWithin(&page, page.findChild<QWidget*>(part));
    QVERIFY2(ratio >= 4.5, qPrintable(QStringLiteral("%1:1").arg(ratio)));
}

// Switched to German while it is shown, the page keeps the stored proxy, what the user typed
// and which controls are enabled; switched back, English again.
void tst_NetworkPreferencePage::languageChangeKeepsValues()
{
    storeManualProxy();
    NetworkPreferencePage page;
    page.init();
    page.resize(page.minimumSize());
    page.show();
    // Typed but not applied, so a page that reloaded from the service on a language change would
    // lose it. The percent sign, the %1 and the ampersand would come out altered if the text were
    // treated as a pattern or a label.
    field(&page, "webProxyServerField")->setText(QStringLiteral("100% %1 & proxy"));
    auto* heading = control<QLabel>(&page, "m_proxyLabel");
    const QFont headingFont = heading->font();
    auto* manual = control<QRadioButton>(&page, "manualProxyRadioButton");
    auto* box = control<QCheckBox>(&page, "useAuthenticationCheckBox");
    // Run in German and again in English. A failing check leaves just this lambda, but Qt Test
    // still counts the test as failed.
    const auto keptValues = [&] {
        QVERIFY(manual->isChecked());
        QVERIFY(box->isChecked());
        QCOMPARE(field(&page, "webProxyServerField")->text(), QStringLiteral("100% %1 & proxy"));
        QCOMPARE(field(&page, "webProxyPortField")->text(), QStringLiteral("3128"));
        QCOMPARE(field(&page, "usernameField")->text(), QStringLiteral("bob"));
        QCOMPARE(field(&page, "passwordField")->text(), QStringLiteral("s3cret"));
        QVERIFY(field(&page, "passwordField")->isEnabled());
        QCOMPARE(heading->font(), headingFont);
    };

    {
        // Lives to the end of this block; its destructor is what switches the page back to
        // English.
        const German catalogue;
        QVERIFY(catalogue.installed());
        // Qt posts the language change to the windows, so the new text appears once the event loop
        // runs. The plain comparisons after this one rely on that wait.
        QTRY_COMPARE(manual->text(), QStringLiteral("&Manuelle Proxy-Konfiguration"));
        QCOMPARE(box->text(), QStringLiteral("Proxy-&Server erfordert Passwort"));
        QCOMPARE(control<QLabel>(&page, "usernameLabel")->text(), QStringLiteral("Benutzer&name:"));
        QCOMPARE(page.name(), QStringLiteral("Netzwerk"));
        QCOMPARE(page.tooltip(), QStringLiteral("Netzwerkeinstellungen"));
        keptValues();
        // German texts can need more room, so the page shrinks to its new minimum, the tightest
        // size a user can give it. The events are processed before looking for clipped texts, so
        // that the layout has settled.
        page.resize(page.minimumSize());
        QCoreApplication::processEvents();
        const QStringList clipped = wyl::test::clippedTexts(&page);
        QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(QLatin1String("; "))));
    }

    QTRY_COMPARE(manual->text(), QStringLiteral("&Manual proxy configuration"));
    QCOMPARE(page.tooltip(), QStringLiteral("Network Settings"));
    keptValues();
}

void tst_NetworkPreferencePage::changesReachTheWindow_data()
{
    QTest::addColumn<Action>("action");
    QTest::addColumn<bool>("changed");
    QTest::newRow("nothing") << Action([](QWidget*) {}) << false;
    QTest::newRow("system proxy clicked") << Action([](QWidget* page) {
        QTest::mouseClick(control<QRadioButton>(page, "autoProxyRadioButton"), Qt::LeftButton);
    }) << true;
    // The Up key in an exclusive group moves to the neighbouring radio button and checks it, so
    // the mode changes without a click.
    QTest::newRow("next mode with an arrow key") << Action([](QWidget* page) {
        auto* manual = control<QRadioButton>(page, "manualProxyRadioButton");
        manual->setFocus();
        QTest::keyClick(manual, Qt::Key_Up);
    }) << true;
    // The button of an exclusive group stays checked when clicked again. The choice is the same as
    // before, so Apply must remain disabled.
    QTest::newRow("checked mode clicked again") << Action([](QWidget* page) {
        QTest::mouseClick(control<QRadioButton>(page, "manualProxyRadioButton"), Qt::LeftButton);
    }) << false;
    QTest::newRow("box toggled with the space bar") << Action([](QWidget* page) {
        QTest::keyClick(control<QCheckBox>(page, "useAuthenticationCheckBox"), Qt::Key_Space);
    }) << true;
    for (const char* name :
        { "webProxyServerField", "webProxyPortField", "usernameField", "passwordField" }) {
        // The name is captured by value because the action runs long after this loop has ended;
        // the text it points to is a literal and lives as long as the program.
        QTest::addRow("typed into %s", name) << Action([name](QWidget* page) {
            // A digit, so that the port field takes it as well: added to the stored 3128 it gives
            // 31288, still within 65535.
            QTest::keyClicks(field(page, name), QStringLiteral("8"));
        }) << true;
    }
    // The counterpart of the typing rows: the key arrives, but the validator refuses it. The text
    // does not change, so the window must not count it as a change.
    QTest::newRow("letter refused by the port field") << Action([](QWidget* page) {
        QTest::keyClicks(field(page, "webProxyPortField"), QStringLiteral("x"));
    }) << false;
}

// A change of the user enables the window's Apply button; filling the page does not.
void tst_NetworkPreferencePage::changesReachTheWindow()
{
    QFETCH(Action, action);
    QFETCH(bool, changed);
    storeManualProxy();
    PageInWindow shown;
    shown.window.show();
    QVERIFY(QTest::qWaitForWindowActive(&shown.window));
    // The test does not call the page's init() itself, so the checked manual button shows that the
    // window has filled the page. The next two checks then prove that this filling did not count
    // as a change.
    QVERIFY(control<QRadioButton>(shown.page, "manualProxyRadioButton")->isChecked());
    QVERIFY(!shown.window.isModified());
    QVERIFY(!shown.button(QDialogButtonBox::Apply)->isEnabled());
    action(shown.page);
    QCOMPARE(shown.window.isModified(), changed);
    QCOMPARE(shown.button(QDialogButtonBox::Apply)->isEnabled(), changed);
}

void tst_NetworkPreferencePage::restoreDefaults_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("required");
    QTest::newRow("manual with login") << 2 << true;
    QTest::newRow("manual without login") << 2 << false;
    QTest::newRow("system") << 1 << false;
    // Even here the service still holds the server and login that storeManualProxy() wrote, so
    // restoring and confirming has something to erase.
    QTest::newRow("already direct") << 0 << false;
}

// Restore Defaults shows the direct connection a new service starts with and nothing of the
// manual proxy; OK stores it.
void tst_NetworkPreferencePage::restoreDefaults()
{
    QFETCH(int, mode);
    QFETCH(bool, required);
    // Has no settings and is not registered, so it holds just the values a service is built with.
    // The test compares with these instead of repeating the number, and follows if the default
    // changes.
    const ProxyService defaults;
    storeManualProxy();
    ProxyService* service = ProxyService::instance();
    // These two override what storeManualProxy() has just set, so they must follow it and come
    // before the window fills its page.
    service->setAuthenticationRequired(required);
    service->setProxyConfig(mode);
    PageInWindow shown;
    QVERIFY(shown.page->hasDefaults());
    shown.window.show();
    QVERIFY(QTest::qWaitForWindowActive(&shown.window));
    QPushButton* restore = shown.button(QDialogButtonBox::RestoreDefaults);
    QVERIFY(restore->isEnabled());
    QTest::mouseClick(restore, Qt::LeftButton);

    QButtonGroup* group = shown.page->findChild<QButtonGroup*>();
    QCOMPARE(group->checkedId(), defaults.proxyConfig());
    for (const char* name :
        { "webProxyServerField", "webProxyPortField", "usernameField", "passwordField" }) {
        QVERIFY2(field(shown.page, name)->text().isEmpty(), name);
        QVERIFY2(!field(shown.page, name)->isEnabled(), name);
    }
    auto* box = control<QCheckBox>(shown.page, "useAuthenticationCheckBox");
    QVERIFY(!box->isChecked());
    QVERIFY(!box->isEnabled());
    // Expected in all rows, also in "already direct", where the mode shown is the same as before.
    QVERIFY(shown.button(QDialogButtonBox::Apply)->isEnabled());
    // Nothing is stored before the user confirms.
    QCOMPARE(service->proxyConfig(), mode);
    // Restoring changes the controls alone. A user who leaves with Cancel afterwards must still
    // have the old proxy.
    QCOMPARE(service->proxyWebServer(), QStringLiteral("proxy.example"));

    QTest::mouseClick(shown.button(QDialogButtonBox::Ok), Qt::LeftButton);
    QVERIFY(!shown.window.isVisible());
    const QMap<QString, QString> next = readInNextProcess();
    QCOMPARE(next.value(QStringLiteral("mode")), QString::number(defaults.proxyConfig()));
    for (const char* key : { "server", "port", "username", "password" })
        QVERIFY2(next.value(QLatin1String(key)).isEmpty(), key);
    QCOMPARE(next.value(QStringLiteral("authRequired")), QStringLiteral("false"));
}

void tst_NetworkPreferencePage::iconIsSharp_data()
{
    QTest::addColumn<qreal>("ratio");
    QTest::newRow("1.5") << 1.5;
    QTest::newRow("2") << 2.0;
}

// On high-density screens the page's entry in the window's list is drawn from the large copy
// of the picture, not blown up from the small one.
void tst_NetworkPreferencePage::iconIsSharp()
{
    QFETCH(qreal, ratio);
    NetworkPreferencePage page;
    const QSize size(60, 60);
    // Asks for 60 x 60 on a screen of the given density. The pixmap must keep 60 x 60 as its
    // logical size while holding more real pixels, as the next checks require.
    const QPixmap pixmap = page.icon().pixmap(size, ratio);
    QCOMPARE(pixmap.deviceIndependentSize().toSize(), size);
    // The size in real pixels: 90 x 90 at a ratio of 1.5 and 120 x 120 at 2.
    const QSize device = (QSizeF(size) * ratio).toSize();
    QCOMPARE(pixmap.size(), device);
    // Both reference pictures are scaled to the same size with the same filter, so what still
    // differs between them comes from the source picture.
    const QImage fromLarge = QImage(QStringLiteral(":/wyl/images/PrefNetworkIcon@2x.png"))
                                 .scaled(device, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QImage blownUp = QImage(QStringLiteral(":/wyl/images/PrefNetworkIcon.png"))
                               .scaled(device, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QImage shown = pixmap.toImage();
    // Asks for a clear margin and not merely the smaller distance: 2 from the large copy and 12
    // from the small one pass, as 2 is below 12 / 4 = 3, while 4 and 12 fail. Both distances are
    // printed on failure.
    QVERIFY2(wyl::test::pictureDistance(shown, fromLarge)
            < wyl::test::pictureDistance(shown, blownUp) / 4,
        qPrintable(QStringLiteral("%1 from the large copy, %2 from the small one")
                       .arg(wyl::test::pictureDistance(shown, fromLarge))
                       .arg(wyl::test::pictureDistance(shown, blownUp))));
}

WYL_TEST_MAIN(tst_NetworkPreferencePage)
#include "tst_networkpreferencepage.moc"
