// SPDX-License-Identifier: LGPL-2.1-or-later
#include "../widgets/fitcheck.h"
#include "../widgets/formchecks.h"
#include "httptestserver.h"
#include "wyltest.h"

#include <wyl/helpmanager.h>
#include <wyl/updatepreferencepage.h>
#include <wyl/updateservice.h>

#include <wyl/preferencesdialog.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLayout>
#include <QNetworkProxy>
#include <QProgressDialog>
#include <QPushButton>
#include <QTranslator>

#include <functional>

using wyl::UpdatePreferencePage;
using wyl::UpdateService;
using wyl::test::HttpTestServer;

namespace {

// Searches the whole tree below the page for a child with both this object name and this type, so
// a control of another type also gives null. Many callers use the result unchecked; the warning
// then names the control that was missing.
template<class T> T* control(QWidget* page, const char* name)
{
    T* widget = page->findChild<T*>(QLatin1String(name));
    if (!widget)
        qWarning("no control %s", name);
    return widget;
}

// A fresh service registered for the test, as the application's would be.
UpdateService* freshService()
{
    // The returned pointer is good until the next registerInstance(), which cleanup() calls after
    // the test.
    UpdateService::registerInstance(new UpdateService);
    return UpdateService::instance();
}

// The page in the library's preferences window, as an application shows it.
struct PageInWindow
{
    // The service must be registered and given its values before this is built: the tests that use
    // it leave filling the page to the window and do not call init() themselves.
    PageInWindow()
    {
        page = new UpdatePreferencePage;
        window.addPage(page);
    }
    QPushButton* button(QDialogButtonBox::StandardButton which) const
    {
        // Takes the first button box found in the window. The result is null if that box lacks the
        // standard button asked for.
        return window.findChild<QDialogButtonBox*>()->button(which);
    }
    wyl::PreferencesDialog window;
    UpdatePreferencePage* page = nullptr;
};

using Action = std::function<void(UpdatePreferencePage*)>;

} // namespace

// Lets the lambdas of changesReachTheWindow_data() be stored in the test table and fetched again.
Q_DECLARE_METATYPE(Action)

class tst_UpdatePreferencePage : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void form();
    void informationNamesApplication_data();
    void informationNamesApplication();
    void initShowsService_data();
    void initShowsService();
    void applyStoresInService_data();
    void applyStoresInService();
    void roundTripThroughSettings();
    void applyReachesSettingsFile_data();
    void applyReachesSettingsFile();
    void checkNow();
    void mnemonics_data();
    void mnemonics();
    void returnTriggersTheFocusedButton_data();
    void returnTriggersTheFocusedButton();
    void changesReachTheWindow_data();
    void changesReachTheWindow();
    void restoreDefaults_data();
    void restoreDefaults();
    void languageChangeKeepsValues();
    void accessibleNames();
    void readableInEveryPalette_data();
    void readableInEveryPalette();
    void iconIsSharp_data();
    void iconIsSharp();
};

// Runs once before all tests. Without it a proxy configured on the machine could come between the
// update check and the test server.
void tst_UpdatePreferencePage::initTestCase()
{
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
}

// Runs after every row of a data-driven test as well, also when a failed check made the test
// return early, so no row finds the service of the one before.
void tst_UpdatePreferencePage::cleanup()
{
    UpdateService::registerInstance(nullptr);
}

// Checks the page as constructed, without init() and without a service registered by the test.
void tst_UpdatePreferencePage::form()
{
    UpdatePreferencePage page;
    QCOMPARE(page.objectName(), QStringLiteral("wyl__UpdatePreferencePage"));
    QCOMPARE(page.name(), QStringLiteral("Updates"));
    QCOMPARE(page.tooltip(), QStringLiteral("Software Update"));
    QVERIFY(page.icon().availableSizes().contains(QSize(60, 60)));
    // At least the form's 380 x 150, and never less than the texts need in the running font.
    QCOMPARE(page.minimumSize(), QSize(380, 150).expandedTo(page.layout()->minimumSize()));

    auto* popup = control<QComboBox>(&page, "checkIntervalPopup");
    QVERIFY(popup);
    QCOMPARE(popup->count(), 3);
    // The order matters beyond this test: others choose by position, so 0 stands for 30 days, 1
    // for 7 and 2 for 1.
    const QList<std::pair<QString, int>> entries = { { QStringLiteral("Monthly"), 30 },
        { QStringLiteral("Weekly"), 7 }, { QStringLiteral("Daily"), 1 } };
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(popup->itemText(i), entries.at(i).first);
        QCOMPARE(popup->itemData(i, Qt::UserRole), QVariant(entries.at(i).second));
    }
    // Equal minimum and maximum fix the popup's width at 130 while its texts are English.
    QCOMPARE(popup->minimumWidth(), 130);
    QCOMPARE(popup->maximumWidth(), 130);
    QVERIFY(control<QCheckBox>(&page, "automaticCheckBox"));
    QCOMPARE(
        control<QPushButton>(&page, "checkNowButton")->text(), QStringLiteral("Check &now..."));
}

// The names hold characters that text handling could alter: "%1" is a place marker for
// QString::arg(), and "&" marks a mnemonic in a label. The test expects the name unchanged in the
// label's text.
void tst_UpdatePreferencePage::informationNamesApplication_data()
{
    QTest::addColumn<QString>("application");
    QTest::newRow("plain") << "Photo Tool";
    QTest::newRow("markers and percent") << "Photo %1 Tool 100%";
    QTest::newRow("ampersand") << "Tom & Jerry";
}

void tst_UpdatePreferencePage::informationNamesApplication()
{
    QFETCH(QString, application);
    const QString before = QCoreApplication::applicationName();
    QCoreApplication::setApplicationName(application);
    UpdatePreferencePage page;
    // Put back before the comparison, because a failed QCOMPARE returns at once. The page must
    // therefore have taken the name while it was constructed.
    QCoreApplication::setApplicationName(before);
    QCOMPARE(control<QLabel>(&page, "informationLabel")->text(),
        application
            + QStringLiteral(" can automatically use your internet connection (when it is "
                             "active) to search for new versions or updates."));
}

// An empty "shown" stands for a popup without a selection, which is expected for intervals other
// than its 30, 7 and 1.
void tst_UpdatePreferencePage::initShowsService_data()
{
    QTest::addColumn<bool>("automatic");
    QTest::addColumn<int>("interval");
    QTest::addColumn<QString>("shown");
    QTest::newRow("weekly") << true << 7 << "Weekly";
    QTest::newRow("daily, off") << false << 1 << "Daily";
    QTest::newRow("monthly") << true << 30 << "Monthly";
    QTest::newRow("14 days: nothing selected") << true << 14 << "";
    QTest::newRow("0 days: nothing selected") << false << 0 << "";
}

void tst_UpdatePreferencePage::initShowsService()
{
    QFETCH(bool, automatic);
    QFETCH(int, interval);
    QFETCH(QString, shown);
    UpdateService* service = freshService();
    service->setIsAutomaticCheckEnabled(automatic);
    // The cast carries plain numbers from the table, among them the 14 and 0 for which the popup
    // has no entry.
    service->setCheckInterval(UpdateService::UpdateInterval(interval));

    UpdatePreferencePage page;
    auto* box = control<QCheckBox>(&page, "automaticCheckBox");
    auto* popup = control<QComboBox>(&page, "checkIntervalPopup");
    // Shown with the other values first, so that init() has to change every control.
    box->setChecked(!automatic);
    popup->setCurrentIndex(1);
    page.init();
    QCOMPARE(box->isChecked(), automatic);
    QCOMPARE(popup->currentText(), shown);
    // Both sides are conditions: the index must be negative exactly in the rows that expect no
    // text.
    QCOMPARE(popup->currentIndex() < 0, shown.isEmpty());
    // The popup stays usable whatever the box shows.
    QVERIFY(popup->isEnabled());
}

// "index" is the popup's position and "interval" the days the service must then report. An invalid
// "nextCheck" means that no check may be planned.
void tst_UpdatePreferencePage::applyStoresInService_data()
{
    QTest::addColumn<bool>("automatic");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("interval");
    QTest::addColumn<QDateTime>("nextCheck");
    const QDateTime now = QDateTime::currentDateTime();
    QTest::newRow("weekly") << true << 1 << 7 << now.addDays(7);
    QTest::newRow("daily") << true << 2 << 1 << now.addDays(1);
    // A calendar month differs from 30 days: from 31 January in a common year it leads to 28
    // February, while 30 days would lead to 2 March.
    QTest::newRow("monthly is a calendar month") << true << 0 << 30 << now.addMonths(1);
    QTest::newRow("off keeps the interval") << false << 1 << 7 << QDateTime();
    QTest::newRow("nothing selected hands 0, due at once") << true << -1 << 0 << now;
}

void tst_UpdatePreferencePage::applyStoresInService()
{
    QFETCH(bool, automatic);
    QFETCH(int, index);
    QFETCH(int, interval);
    QFETCH(QDateTime, nextCheck);
    UpdateService* service = freshService();
    // The service begins with the opposite of the row's value, so apply() has to switch it.
    service->setIsAutomaticCheckEnabled(!automatic);
    service->setCheckInterval(UpdateService::Daily);
    service->setNextCheckDate(QDateTime());

    UpdatePreferencePage page;
    // init() copies the service into the controls, so it must come before the test's own choices,
    // which it would otherwise overwrite. apply() then carries them the other way.
    page.init();
    control<QCheckBox>(&page, "automaticCheckBox")->setChecked(automatic);
    control<QComboBox>(&page, "checkIntervalPopup")->setCurrentIndex(index);
    QVERIFY(page.apply());
    QCOMPARE(service->isAutomaticCheckEnabled(), automatic);
    QCOMPARE(int(service->checkInterval()), interval);
    // The expected date was computed when the table was built, so the two may differ by up to four
    // whole seconds in either direction. The message shows the date the service really holds.
    if (nextCheck.isValid()) {
        QVERIFY2(qAbs(service->nextCheckDate().secsTo(nextCheck)) < 5,
            qPrintable(service->nextCheckDate().toString(Qt::ISODate)));
    } else {
        QVERIFY(!service->nextCheckDate().isValid());
    }
}

// What the page stored reaches the settings file when the service goes, and the next service
// shows it on a new page.
void tst_UpdatePreferencePage::roundTripThroughSettings()
{
    // The test application's settings are shared by the tests, so values left by another one are
    // cleared before the service reads them.
    QSettings* settings = wyl::test::TestApplication::testSettings();
    settings->clear();
    freshService()->init(settings);
    {
        // The inner block destroys this page before its service is replaced below.
        UpdatePreferencePage page;
        page.init();
        control<QCheckBox>(&page, "automaticCheckBox")->setChecked(false);
        control<QComboBox>(&page, "checkIntervalPopup")->setCurrentIndex(1);
        QVERIFY(page.apply());
    }
    // Ends the first service, so that the values read below have outlived it.
    UpdateService::registerInstance(nullptr);
    settings->sync();
    QCOMPARE(settings->value(QStringLiteral("/update/isAutomatic")).toBool(), false);
    QCOMPARE(settings->value(QStringLiteral("/update/checkInterval")).toInt(), 7);

    // The second service knows the choice only from the settings, and the new page only from that
    // service.
    freshService()->init(settings);
    UpdatePreferencePage page;
    page.init();
    QVERIFY(!control<QCheckBox>(&page, "automaticCheckBox")->isChecked());
    QCOMPARE(
        control<QComboBox>(&page, "checkIntervalPopup")->currentText(), QStringLiteral("Weekly"));
}

// The rows pair a popup position with the number expected in the file: 1 gives 7, 2 gives 1, and
// -1, no selection, gives 0.
void tst_UpdatePreferencePage::applyReachesSettingsFile_data()
{
    QTest::addColumn<bool>("automatic");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("interval");
    QTest::newRow("off, weekly") << false << 1 << 7;
    QTest::newRow("on, daily") << true << 2 << 1;
    QTest::newRow("on, nothing selected") << true << -1 << 0;
}

// Applied, the choice is in the file while the service lives on: the application may never
// destroy it.
void tst_UpdatePreferencePage::applyReachesSettingsFile()
{
    QFETCH(bool, automatic);
    QFETCH(int, index);
    QFETCH(int, interval);
    QSettings* settings = wyl::test::TestApplication::testSettings();
    settings->clear();
    // Writes out the clearing before the service starts, so that the keys found later stem from
    // this row.
    settings->sync();
    freshService()->init(settings);

    UpdatePreferencePage page;
    page.init();
    control<QCheckBox>(&page, "automaticCheckBox")->setChecked(automatic);
    control<QComboBox>(&page, "checkIntervalPopup")->setCurrentIndex(index);
    QVERIFY(page.apply());

    // A second settings object is opened by name and format, while the service is still
    // registered. Values are compared as text because a missing key gives an empty string and
    // fails, whereas toBool() would turn it into the false that the first row expects.
    const QSettings file(settings->fileName(), settings->format());
    QCOMPARE(file.value(QStringLiteral("/update/isAutomatic")).toString(),
        automatic ? QStringLiteral("true") : QStringLiteral("false"));
    QCOMPARE(
        file.value(QStringLiteral("/update/checkInterval")).toString(), QString::number(interval));
    // The date's key must exist only when automatic checks are on. Choosing no interval still
    // leaves one, as the last row shows.
    QCOMPARE(file.contains(QStringLiteral("/update/nextCheck")), automatic);
}

// "Check now..." runs a visible check over the page; while it runs, another click sends
// nothing.
void tst_UpdatePreferencePage::checkNow()
{
    // The handler does nothing, so the server takes the request and leaves it unanswered. This
    // keeps the check running while the test looks at it.
    HttpTestServer server([](QTcpSocket*, const QByteArray&) {});
    // Has to be set before the click, so that the check asks the test server.
    wyl::HelpManager::instance()->setTarven_PADFileBaseURL(QString::fromLatin1(server.baseUrl()));
    UpdateService* service = freshService();

    UpdatePreferencePage page;
    page.show();
    auto* button = control<QPushButton>(&page, "checkNowButton");
    button->click();
    QVERIFY(service->isChecking());
    // The check counts as running right after the click, but the request arrives only once the
    // event loop has run, hence the waiting comparison.
    QTRY_COMPARE(server.requests.size(), 1);
    // click() calls the button directly, so the window-modal progress dialog does not hold it back
    // as it would a real mouse click.
    button->click();
    // Gives a wrongly sent second request time to arrive; compared at once, the count would still
    // be 1.
    QTest::qWait(100);
    QCOMPARE(server.requests.size(), 1);

    auto* progress = page.findChild<QProgressDialog*>();
    QVERIFY(progress);
    QCOMPARE(progress->windowModality(), Qt::WindowModal);
    auto* cancel = progress->findChild<QPushButton*>();
    QVERIFY(cancel);
    // Cancelling must end the check at once, without a turn of the event loop. It also leaves no
    // request running when the page and the server are destroyed.
    cancel->click();
    QVERIFY(!service->isChecking());
}

// The German list uses A twice, in "&Abbrechen" and "&Anwenden". That does not matter here, since
// the test compares the page's buttons with the window's and not the window's with each other.
void tst_UpdatePreferencePage::mnemonics_data()
{
    QTest::addColumn<bool>("german");
    // The window's own buttons as desktop themes label them; Qt without one gives them no
    // mnemonics.
    QTest::addColumn<QStringList>("windowButtons");
    const QStringList english { QStringLiteral("&OK"), QStringLiteral("&Cancel"),
        QStringLiteral("&Apply"), QStringLiteral("&Restore Defaults") };
    const QStringList german { QStringLiteral("&OK"), QStringLiteral("&Abbrechen"),
        QStringLiteral("&Anwenden"), QStringLiteral("&Voreinstellungen") };
    QTest::newRow("English") << false << english;
    QTest::newRow("German") << true << german;
}

// Unique within the page, and none taken by a button of the preferences window that shows it.
void tst_UpdatePreferencePage::mnemonics()
{
    QFETCH(bool, german);
    QFETCH(QStringList, windowButtons);
    QTranslator translator;
    if (german) {
        QVERIFY(translator.load(QStringLiteral(WYL_CATALOGUE_QM)));
        // Installed before the page is built, so that its texts are German from the start.
        QVERIFY(QCoreApplication::installTranslator(&translator));
    }
    freshService();
    PageInWindow shown;
    const QDialogButtonBox::StandardButton buttons[] = { QDialogButtonBox::Ok,
        QDialogButtonBox::Cancel, QDialogButtonBox::Apply, QDialogButtonBox::RestoreDefaults };
    // Texts and buttons are matched by position, so both lists must keep the order OK, Cancel,
    // Apply, Restore Defaults.
    for (int i = 0; i < 4; ++i)
        shown.button(buttons[i])->setText(windowButtons.at(i));
    shown.window.show();
    // Copied while the translator is installed, since removing it below can turn the page back to
    // English.
    const QString checkNow = control<QPushButton>(shown.page, "checkNowButton")->text();
    // Clashes are collected instead of checked one by one: the translator is removed before a
    // failing check can return, and a failure lists all of them.
    QStringList faults = wyl::test::mnemonicFaults(shown.page);
    for (const QAbstractButton* button : shown.page->findChildren<QAbstractButton*>()) {
        for (const QString& taken : windowButtons) {
            // In English, "Check &now..." has N, which is none of the window's O, C, A and R.
            if (wyl::test::mnemonic(button->text()) == wyl::test::mnemonic(taken))
                faults << button->text() + QStringLiteral(": same as ") + taken;
        }
    }
    if (german)
        QCoreApplication::removeTranslator(&translator);
    // Compared without the ampersand, so the wording is fixed here but not the letter chosen as
    // mnemonic.
    QCOMPARE(QString(checkNow).remove(QLatin1Char('&')),
        german ? QStringLiteral("Jetzt suchen...") : QStringLiteral("Check now..."));
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1String("; "))));
}

// "checks" tells whether Return starts an update check, "closes" whether it accepts the window.
void tst_UpdatePreferencePage::returnTriggersTheFocusedButton_data()
{
    QTest::addColumn<QString>("focused");
    QTest::addColumn<bool>("checks");
    QTest::addColumn<bool>("closes");
    QTest::newRow("Check now...") << "checkNowButton" << true << false;
    // Elsewhere Return means the window's default button, OK.
    QTest::newRow("check box") << "automaticCheckBox" << false << true;
}

void tst_UpdatePreferencePage::returnTriggersTheFocusedButton()
{
    QFETCH(QString, focused);
    QFETCH(bool, checks);
    QFETCH(bool, closes);
    // A server that does not answer keeps the check running until isChecking() is read.
    HttpTestServer server([](QTcpSocket*, const QByteArray&) {});
    wyl::HelpManager::instance()->setTarven_PADFileBaseURL(QString::fromLatin1(server.baseUrl()));
    UpdateService* service = freshService();
    PageInWindow shown;
    shown.window.show();
    // Keyboard focus needs an active window; without the wait, the focus comparison below could
    // fail by timing alone.
    QVERIFY(QTest::qWaitForWindowActive(&shown.window));
    auto* widget = shown.page->findChild<QWidget*>(focused);
    widget->setFocus();
    QCOMPARE(QApplication::focusWidget(), widget);
    QTest::keyClick(widget, Qt::Key_Return);
    QCOMPARE(service->isChecking(), checks);
    QCOMPARE(shown.window.isVisible(), !closes);
    // Cancel would hide the window too; the result tells that it was OK.
    if (closes)
        QCOMPARE(shown.window.result(), int(QDialog::Accepted));
    // Cancels the running check before the window and the server go out of scope.
    if (checks) {
        auto* progress = shown.page->findChild<QProgressDialog*>();
        QVERIFY(progress);
        progress->findChild<QPushButton*>()->click();
    }
}

// "changed" is the expected state of both the window and its Apply button. Choosing the current
// index again emits no change signal from the combo box, so that row expects false.
void tst_UpdatePreferencePage::changesReachTheWindow_data()
{
    QTest::addColumn<Action>("action");
    QTest::addColumn<bool>("changed");
    QTest::newRow("nothing") << Action([](UpdatePreferencePage*) {}) << false;
    QTest::newRow("box clicked") << Action([](UpdatePreferencePage* page) {
        QTest::mouseClick(control<QCheckBox>(page, "automaticCheckBox"), Qt::LeftButton);
    }) << true;
    QTest::newRow("box toggled with the space bar") << Action([](UpdatePreferencePage* page) {
        QTest::keyClick(control<QCheckBox>(page, "automaticCheckBox"), Qt::Key_Space);
    }) << true;
    QTest::newRow("next interval") << Action([](UpdatePreferencePage* page) {
        QTest::keyClick(control<QComboBox>(page, "checkIntervalPopup"), Qt::Key_Down);
    }) << true;
    QTest::newRow("interval chosen again") << Action([](UpdatePreferencePage* page) {
        auto* popup = control<QComboBox>(page, "checkIntervalPopup");
        popup->setCurrentIndex(popup->currentIndex());
    }) << false;
}

// A change of the user enables the window's Apply button; filling the page does not.
void tst_UpdatePreferencePage::changesReachTheWindow()
{
    QFETCH(Action, action);
    QFETCH(bool, changed);
    UpdateService* service = freshService();
    service->setIsAutomaticCheckEnabled(true);
    // Weekly is the middle entry, so the Down key in "next interval" has one to move to: from 1 to
    // 2, Daily.
    service->setCheckInterval(UpdateService::Weekly);
    PageInWindow shown;
    shown.window.show();
    QVERIFY(QTest::qWaitForWindowActive(&shown.window));
    // Checked before the action as well, so that a window already modified by being filled fails
    // here and not as the fault of a row.
    QVERIFY(!shown.window.isModified());
    QVERIFY(!shown.button(QDialogButtonBox::Apply)->isEnabled());
    action(shown.page);
    QCOMPARE(shown.window.isModified(), changed);
    QCOMPARE(shown.button(QDialogButtonBox::Apply)->isEnabled(), changed);
}

// The rows start from various stored values, one of them without a popup entry, and all must end
// at the same defaults.
void tst_UpdatePreferencePage::restoreDefaults_data()
{
    QTest::addColumn<bool>("automatic");
    QTest::addColumn<int>("interval");
    QTest::newRow("off, daily") << false << 1;
    QTest::newRow("on, weekly") << true << 7;
    QTest::newRow("off, monthly") << false << 30;
    QTest::newRow("on, 14 days: nothing selected") << true << 14;
    QTest::newRow("already the defaults") << true << 30;
}

// Restore Defaults shows what a new service starts with; OK stores it.
void tst_UpdatePreferencePage::restoreDefaults()
{
    QFETCH(bool, automatic);
    QFETCH(int, interval);
    // A service that is neither registered nor given settings supplies the expected values, so the
    // test holds no copy of the defaults.
    const UpdateService defaults;
    UpdateService* service = freshService();
    service->setIsAutomaticCheckEnabled(automatic);
    service->setCheckInterval(UpdateService::UpdateInterval(interval));
    PageInWindow shown;
    QVERIFY(shown.page->hasDefaults());
    shown.window.show();
    QVERIFY(QTest::qWaitForWindowActive(&shown.window));
    QPushButton* restore = shown.button(QDialogButtonBox::RestoreDefaults);
    QVERIFY(restore->isEnabled());
    QTest::mouseClick(restore, Qt::LeftButton);
    auto* box = control<QCheckBox>(shown.page, "automaticCheckBox");
    auto* popup = control<QComboBox>(shown.page, "checkIntervalPopup");
    QCOMPARE(box->isChecked(), defaults.isAutomaticCheckEnabled());
    // Compares the entry's number of days, not its position. With nothing selected it would be 0.
    QCOMPARE(popup->currentData().toInt(), int(defaults.checkInterval()));
    // Expected in every row, also in "already the defaults": restoring counts as a change even if
    // the controls already showed these values.
    QVERIFY(shown.button(QDialogButtonBox::Apply)->isEnabled());
    // Nothing is stored before the user confirms.
    QCOMPARE(service->isAutomaticCheckEnabled(), automatic);
    QCOMPARE(int(service->checkInterval()), interval);
    // OK must both store the values and close the window; the checks below read them from the
    // service.
    QTest::mouseClick(shown.button(QDialogButtonBox::Ok), Qt::LeftButton);
    QVERIFY(!shown.window.isVisible());
    QCOMPARE(service->isAutomaticCheckEnabled(), defaults.isAutomaticCheckEnabled());
    QCOMPARE(service->checkInterval(), defaults.checkInterval());
}

// Switched to German while it is shown, the page keeps the application's name, the box's state
// and the chosen interval; its popup grows for the longer names.
void tst_UpdatePreferencePage::languageChangeKeepsValues()
{
    const QString before = QCoreApplication::applicationName();
    QCoreApplication::setApplicationName(QStringLiteral("Photo %1 Tool 100%"));
    UpdateService* service = freshService();
    service->setIsAutomaticCheckEnabled(false);
    service->setCheckInterval(UpdateService::Weekly);
    UpdatePreferencePage page;
    // Put back before the language changes, so the translated text can only show the long name if
    // the page kept it from its construction.
    QCoreApplication::setApplicationName(before);
    page.init();
    // Starts at the smallest size the English texts allow, so the German ones have no spare room.
    page.resize(page.minimumSize());
    page.show();
    auto* label = control<QLabel>(&page, "informationLabel");
    auto* box = control<QCheckBox>(&page, "automaticCheckBox");
    auto* popup = control<QComboBox>(&page, "checkIntervalPopup");

    QTranslator translator;
    QVERIFY(translator.load(QStringLiteral(WYL_CATALOGUE_QM)));
    QVERIFY(QCoreApplication::installTranslator(&translator));
    // The page is told of the new language through the event loop, so the first comparison waits
    // for it. The name's "%1" and "100%" must come through the translated sentence unchanged.
    QTRY_COMPARE(label->text(),
        QStringLiteral("Photo %1 Tool 100% kann Ihre Internetverbindung (wenn sie besteht) "
                       "automatisch nutzen, um nach neuen Versionen oder Updates zu suchen."));
    QCOMPARE(page.name(), QStringLiteral("Updates"));
    QCOMPARE(page.tooltip(), QStringLiteral("Softwareaktualisierung"));
    // The text must change while the data stays 7, which shows that the entry was translated and
    // the selection not moved.
    QCOMPARE(popup->currentText(), QStringLiteral("Wöchentlich"));
    QCOMPARE(popup->currentData().toInt(), 7);
    QCOMPARE(popup->itemText(0), QStringLiteral("Monatlich"));
    QVERIFY(!box->isChecked());
    // The longer texts can raise the minimum, so the page is shrunk to it again and the layout is
    // allowed to settle before clipped texts are looked for.
    page.resize(page.minimumSize());
    QCoreApplication::processEvents();
    QStringList clipped = wyl::test::clippedTexts(&page) + wyl::test::clippedPopups(&page);
    QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(QLatin1String("; "))));

    // Removing the translator is a language change too: the same entry must return to its English
    // name.
    QVERIFY(QCoreApplication::removeTranslator(&translator));
    QTRY_COMPARE(popup->currentText(), QStringLiteral("Weekly"));
    QVERIFY(label->text().startsWith(QLatin1String("Photo %1 Tool 100% can ")));
    QCOMPARE(page.tooltip(), QStringLiteral("Software Update"));
}

// Gathers the controls without a name, so that a failure lists all of them and not just the first.
void tst_UpdatePreferencePage::accessibleNames()
{
    UpdatePreferencePage page;
    page.show();
    const QStringList unnamed = wyl::test::unnamedControls(&page);
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QLatin1String(", "))));
}

// Two palettes by three parts give six rows, with names such as "dark, checkNowButton".
void tst_UpdatePreferencePage::readableInEveryPalette_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QString>("part");
    for (bool dark : { false, true }) {
        for (const char* part : { "informationLabel", "automaticCheckBox", "checkNowButton" }) {
            QTest::addRow("%s, %s", dark ? "dark" : "light", part)
                << dark << QString::fromLatin1(part);
        }
    }
}

void tst_UpdatePreferencePage::readableInEveryPalette()
{
    QFETCH(bool, dark);
    QFETCH(QString, part);
    // Declared before the page, so the page is built under this palette and destroyed before the
    // palette object is.
    const wyl::test::DarkApplicationPalette palette(dark);
    UpdatePreferencePage page;
    page.show();
    // The contrast is measured on the shown page, so the test waits until the window is exposed.
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    const double ratio = wyl::test::contrastWithin(&page, page.findChild<QWidget*>(part));
    QVERIFY2(ratio >= 4.5, qPrintable(QStringLiteral("%1:1").arg(ratio)));
}

// The ratios turn the 60 x 60 icon into 90 x 90 and 120 x 120 device pixels.
void tst_UpdatePreferencePage::iconIsSharp_data()
{
    QTest::addColumn<qreal>("ratio");
    QTest::newRow("1.5") << 1.5;
    QTest::newRow("2") << 2.0;
}

// On high-density screens the page's entry in the window's list is drawn from the large copy
// of the picture, not blown up from the small one.
void tst_UpdatePreferencePage::iconIsSharp()
{
    QFETCH(qreal, ratio);
    UpdatePreferencePage page;
    const QSize size(60, 60);
    // The size is given in logical pixels. At a ratio of 1.5 the pixmap must have 90 device pixels
    // a side and still report 60 independent of the device.
    const QPixmap pixmap = page.icon().pixmap(size, ratio);
    QCOMPARE(pixmap.deviceIndependentSize().toSize(), size);
    const QSize device = (QSizeF(size) * ratio).toSize();
    QCOMPARE(pixmap.size(), device);
    // Both references are scaled to the icon's device size, so that the three pictures can be
    // compared at equal dimensions.
    const QImage fromLarge = QImage(QStringLiteral(":/wyl/images/PrefUpdateIcon@2x.png"))
                                 .scaled(device, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QImage blownUp = QImage(QStringLiteral(":/wyl/images/PrefUpdateIcon.png"))
                               .scaled(device, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QImage shown = pixmap.toImage();
    // The icon must be more than four times as close to the large copy as to the small one.
    // Distances of 2 and 12 pass, since 2 is below 3; 4 and 12 do not.
    QVERIFY2(wyl::test::pictureDistance(shown, fromLarge)
            < wyl::test::pictureDistance(shown, blownUp) / 4,
        qPrintable(QStringLiteral("%1 from the large copy, %2 from the small one")
                       .arg(wyl::test::pictureDistance(shown, fromLarge))
                       .arg(wyl::test::pictureDistance(shown, blownUp))));
}

WYL_TEST_MAIN(tst_UpdatePreferencePage)
#include "tst_updatepreferencepage.moc"
