// SPDX-License-Identifier: LGPL-2.1-or-later
//
// The newsletter dialog as a user works it: the form, when "Subscribe" may be clicked, what a
// success and a failure show and store for the next run, and when showDialog() shows nothing.
#include "../widgets/fitcheck.h"
#include "../widgets/formchecks.h"
#include "formtestserver.h"
#include "messageanswerer.h"
#include "preferencesprobe.h"
#include "wyltest.h"

#include <wyl/proxyservice.h>
#include <wyl/subscriptiondialog.h>
#include <wyl/subscriptionservice.h>

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTranslator>
#include <QUrlQuery>

using wyl::SubscriptionDialog;
using wyl::test::FormTestServer;
using wyl::test::MessageAnswerer;
using Responder = FormTestServer::Responder;

// Lets a Responder travel through a QtTest data column: failure_data() streams one in per row and
// failure() takes it out with QFETCH. The macro specialises a Qt template, so it stands at global
// scope, outside the unnamed namespace below.
Q_DECLARE_METATYPE(Responder)

namespace {

// Second half of the text that failure() expects from the error box, after the " | " that
// separates the box's two parts.
const QString failureReason = QStringLiteral("Cannot subscribe newsletter! Please verify that you "
                                             "are connected to the Internet or try again later.");

// Finds a child by object name and type together, so a control that changed its class is reported
// missing just like a renamed one. The warning names the control because the callers use the
// result directly.
template<class T> T* control(QWidget* dialog, const char* name)
{
    T* widget = dialog->findChild<T*>(QLatin1String(name));
    if (!widget)
        qWarning("no control %s", name);
    return widget;
}

// Reads the flag as the next run of the program would. sync() comes first so that the value is in
// the store and not only in this process. A missing key yields "(no probe)", which equals neither
// "true" nor "false", so a probe that gave nothing cannot pass for an answer.
QString storedSubscription()
{
    wyl::Settings::instance()->sync();
    return readInNextProcess().value(QStringLiteral("subscribed"), QStringLiteral("(no probe)"));
}

// Closes every subscription dialog that comes up and remembers its window flags.
class DialogCloser : public QObject
{
public:
    // Polls instead of waiting for a call to return: showDialog() comes back only after its dialog
    // is closed, so the closing has to happen from a timer inside the dialog's own event loop.
    // Create the closer before calling showDialog().
    DialogCloser()
    {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            for (QWidget* window : QApplication::topLevelWidgets()) {
                auto* dialog = qobject_cast<SubscriptionDialog*>(window);
                // The visibility check keeps a dialog that was rejected but still exists from
                // being recorded a second time on the next tick.
                if (dialog && dialog->isVisible()) {
                    // Read before reject(), while the dialog is still on the screen as the user
                    // would see it.
                    flags << dialog->windowFlags();
                    dialog->reject();
                }
            }
        });
        m_timer.start(20);
    }
    // One entry for each dialog closed, oldest first. The size therefore doubles as the number of
    // dialogs shown so far, which is what the test showDialog() counts.
    QList<Qt::WindowFlags> flags;

private:
    QTimer m_timer;
};

} // namespace

// QtTest calls initTestCase() once, then the test slots in the order declared here, with init()
// before each of them and before each data row. A slot ending in _data supplies the rows for the
// slot of the same name. The tests build their own dialog and, where something may be sent, point
// its service at a local server; the settings are the state they share, which is why init() resets
// them.
class tst_SubscriptionDialog : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void form();
    void subscribeButton_data();
    void subscribeButton();
    void success();
    void failure_data();
    void failure();
    void later();
    void secondClickWhileRunning();
    void showDialog();
    void mnemonics_data();
    void mnemonics();
    void returnTriggersTheFocusedButton_data();
    void returnTriggersTheFocusedButton();
    void tabFollowsTheScreen_data();
    void tabFollowsTheScreen();
    void readableInEveryPalette_data();
    void readableInEveryPalette();
    void accessibleNames();
    void languageChangeKeepsValues();
    void successBoxPicture();
};

void tst_SubscriptionDialog::initTestCase()
{
    // A proxy set in the environment of whoever runs the tests could divert the requests meant for
    // the local server, so the variables go before the proxy service is set up.
    for (const char* variable : { "http_proxy", "HTTP_PROXY", "all_proxy", "ALL_PROXY" })
        qunsetenv(variable);
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    auto* proxies = new wyl::ProxyService;
    proxies->init(wyl::test::TestApplication::testSettings());
    proxies->setProxyConfig(wyl::ProxyService::DirectConnection);
    wyl::ProxyService::registerInstance(proxies);
    // Runs before the first init(), and checks the probe itself: had it failed to run, the value
    // would be empty and not "false". Stopping here gives one clear message instead of a puzzling
    // mismatch in each test that calls storedSubscription().
    WYL_REQUIRE(readInNextProcess().value(QStringLiteral("subscribed")) == QLatin1String("false"),
        QStringLiteral("the settings probe does not run"));
}

void tst_SubscriptionDialog::init()
{
    // success() and showDialog() leave the flag true, so it is put back before each test and row.
    // The sync() makes the reset visible to the probe as well, not just to this process.
    wyl::Settings::instance()->setHasSubscribed(false);
    wyl::Settings::instance()->sync();
}

void tst_SubscriptionDialog::form()
{
    SubscriptionDialog dialog;
    QCOMPARE(dialog.objectName(), QStringLiteral("wyl__SubscriptionDialog"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Keep yourself up-to-date"));
    // Fixed, and never below the room the picture column and the form need.
    QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
    // The width is exact while the height may vary between 330 and 500. The next check ties it to
    // the layout's own minimum, below which controls would be squeezed.
    QCOMPARE(dialog.width(), 500);
    QVERIFY(dialog.height() >= 330 && dialog.height() <= 500);
    QVERIFY(dialog.height() >= dialog.layout()->minimumSize().height());
    // A style sheet silently ignores a picture it cannot load, so finding the URL in the text
    // proves little. The pixmap loaded from the same path shows that the resource is really built
    // in.
    QVERIFY(dialog.styleSheet().contains(QStringLiteral("url(:/wyl/images/subscription.png)")));
    QVERIFY(!QPixmap(QStringLiteral(":/wyl/images/subscription.png")).isNull());
    QVERIFY(!QPixmap(QStringLiteral(":/wyl/images/news.png")).isNull());

    QCOMPARE(control<QGroupBox>(&dialog, "groupBox")->title(),
        QStringLiteral("Subscribe to our newsletter:"));
    // The buddy is what the label's mnemonic moves the focus to; without it, Alt and the letter
    // would do nothing useful.
    QCOMPARE(
        control<QLabel>(&dialog, "emailLabel")->buddy(), control<QLineEdit>(&dialog, "emailEdit"));
    QCOMPARE(
        control<QLabel>(&dialog, "nameLabel")->buddy(), control<QLineEdit>(&dialog, "nameEdit"));
    QCOMPARE(control<QLabel>(&dialog, "infoTitleLabel")->font().weight(), QFont::Bold);
    // Sizes are relative to the dialog's font, so they follow the user's setting: with a 10 point
    // dialog font the field labels have 9 points and the hint has 8.
    QCOMPARE(control<QLabel>(&dialog, "emailLabel")->font().pointSizeF(),
        dialog.font().pointSizeF() - 1.0);
    QCOMPARE(control<QLabel>(&dialog, "hintLabel")->font().pointSizeF(),
        dialog.font().pointSizeF() - 2.0);

    auto* later = control<QPushButton>(&dialog, "cancelButton");
    auto* subscribe = control<QPushButton>(&dialog, "subscribeButton");
    QCOMPARE(later->text(), QStringLiteral("&Later"));
    QCOMPARE(subscribe->text(), QStringLiteral("&Subscribe"));
    // The e-mail field starts empty, so there is nothing to subscribe yet. The button is the
    // default one all the same, and becomes usable by Return once an address is typed.
    QVERIFY(!subscribe->isEnabled());
    QVERIFY(subscribe->isDefault());
    // Each takes Return while it has the focus.
    QVERIFY(subscribe->autoDefault());
    QVERIFY(later->autoDefault());
}

// The rule behind the rows: something other than white space must be in the e-mail field. The form
// of the address is not judged, as the last row shows.
void tst_SubscriptionDialog::subscribeButton_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("nothing") << "" << false;
    QTest::newRow("only spaces") << "   " << false;
    QTest::newRow("tab and line feed") << "\t\n" << false;
    QTest::newRow("one letter") << "a" << true;
    QTest::newRow("letter among spaces") << "  a  " << true;
    QTest::newRow("not an address at all") << "%1 & :x" << true;
}

void tst_SubscriptionDialog::subscribeButton()
{
    QFETCH(QString, typed);
    QFETCH(bool, enabled);
    SubscriptionDialog dialog;
    auto* email = control<QLineEdit>(&dialog, "emailEdit");
    // Enables the button first, so that the rows expecting false prove it is switched off again.
    // Without this step the row "nothing" would set an empty field to empty, which emits no
    // textChanged(), and would only see the initial state.
    email->setText(QStringLiteral("x"));
    email->setText(typed);
    QCOMPARE(control<QPushButton>(&dialog, "subscribeButton")->isEnabled(), enabled);
}

// The user types an address and a name with form separators in them, clicks "Subscribe", is
// thanked, and the next run knows the user subscribed.
void tst_SubscriptionDialog::success()
{
    FormTestServer server;
    SubscriptionDialog dialog;
    dialog.service()->setUrl(server.url());
    dialog.show();
    // The blanks around both values must be gone in the request, while those inside the name stay.
    // Sent raw, the "&" in the name would end the field early and leave just "Tom ".
    control<QLineEdit>(&dialog, "emailEdit")->setText(QStringLiteral("  tom+news@example.org "));
    control<QLineEdit>(&dialog, "nameEdit")->setText(QString::fromUtf8(" Tom & Jérôme = Duo "));

    // Has to exist before the click, since the thanks box waits for an answer and the dialog
    // closes only after it.
    MessageAnswerer answerer;
    control<QPushButton>(&dialog, "subscribeButton")->click();
    QTRY_VERIFY_WITH_TIMEOUT(!dialog.isVisible(), 10000);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // The answerer records the box's two parts as one string joined by " | ". Comparing the whole
    // list also proves that no second box came up.
    QCOMPARE(answerer.messages,
        QStringList { QStringLiteral("You have successfully subscribed to the Newsletter. | "
                                     "Thank you.") });
    QCOMPARE(answerer.windowTitles, QStringList { QStringLiteral("Newsletter") });

    QCOMPARE(server.requests.size(), 1);
    // QUrlQuery splits at "&" and "=" before it decodes, so an encoded %26 inside the name stays
    // part of the value and turns into "&" only in queryItemValue().
    const QUrlQuery form(QString::fromUtf8(server.requests.first().body));
    QCOMPARE(form.queryItemValue(QStringLiteral("email"), QUrl::FullyDecoded),
        QStringLiteral("tom+news@example.org"));
    QCOMPARE(form.queryItemValue(QStringLiteral("name"), QUrl::FullyDecoded),
        QString::fromUtf8("Tom & Jérôme = Duo"));
    QCOMPARE(storedSubscription(), QStringLiteral("true"));
}

void tst_SubscriptionDialog::failure_data()
{
    QTest::addColumn<Responder>("responder");
    QTest::newRow("500") << FormTestServer::answer(FormTestServer::response(500));
    // The empty answer stands for a connection that ends before a single byte of HTTP arrived, in
    // contrast to the complete error response of the row above.
    QTest::newRow("closed without an answer") << FormTestServer::answer(QByteArray());
}

// A failure shows the error box over the dialog, which stays open for another try, and stores
// nothing.
void tst_SubscriptionDialog::failure()
{
    QFETCH(Responder, responder);
    // The server takes its behaviour from the row and keeps it for both tries below, so the second
    // click fails in the same way as the first.
    FormTestServer server(responder);
    SubscriptionDialog dialog;
    dialog.service()->setUrl(server.url());
    dialog.show();
    control<QLineEdit>(&dialog, "emailEdit")->setText(QStringLiteral("ann@example.org"));

    MessageAnswerer answerer;
    control<QPushButton>(&dialog, "subscribeButton")->click();
    QTRY_COMPARE_WITH_TIMEOUT(answerer.messages.size(), 1, 10000);
    QCOMPARE(answerer.messages.first(),
        QStringLiteral("Sorry, subscribing the newsletter failed. | ") + failureReason);
    // Gives a second box, or a dialog that closes late, the time to show up before the checks that
    // neither happened.
    QTest::qWait(100);
    QCOMPARE(answerer.messages.size(), 1);
    QVERIFY(dialog.isVisible());
    QCOMPARE(storedSubscription(), QStringLiteral("false"));

    // Another try goes out again. (Qt's network stack may itself send a request once more when
    // the connection closes without an answer, so only growth is counted.)
    const qsizetype sent = server.requests.size();
    // Works only if the failure left the button enabled and the service idle. A service still busy
    // would ignore the click, and the second box would never come.
    control<QPushButton>(&dialog, "subscribeButton")->click();
    QTRY_COMPARE_WITH_TIMEOUT(answerer.messages.size(), 2, 10000);
    QVERIFY(server.requests.size() > sent);
}

void tst_SubscriptionDialog::later()
{
    FormTestServer server;
    SubscriptionDialog dialog;
    dialog.service()->setUrl(server.url());
    dialog.show();
    // With an address typed, the form is ready to be sent, so an empty request list below is due
    // to "Later" and not to a form that could not be sent anyway.
    control<QLineEdit>(&dialog, "emailEdit")->setText(QStringLiteral("ann@example.org"));
    control<QPushButton>(&dialog, "cancelButton")->click();
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    // A request would need the event loop to reach the server. Checking right after the click
    // would pass even if one had been started.
    QTest::qWait(100);
    QVERIFY(server.requests.isEmpty());
    QCOMPARE(storedSubscription(), QStringLiteral("false"));
}

void tst_SubscriptionDialog::secondClickWhileRunning()
{
    // A server that never replies keeps the first request running for the rest of the test.
    FormTestServer server(FormTestServer::silent());
    SubscriptionDialog dialog;
    dialog.service()->setUrl(server.url());
    dialog.show();
    control<QLineEdit>(&dialog, "emailEdit")->setText(QStringLiteral("ann@example.org"));
    auto* subscribe = control<QPushButton>(&dialog, "subscribeButton");
    subscribe->click();
    // The second click must come while the first request is under way, so wait until the server
    // has seen it.
    QTRY_COMPARE(server.requests.size(), 1);
    // click() does nothing on a disabled button. This check makes sure that the second click
    // really gets through and that the repeat is stopped behind the button, not by it.
    QVERIFY(subscribe->isEnabled());
    subscribe->click();
    QTest::qWait(200);
    QCOMPARE(server.requests.size(), 1);
}

// Unless forced, the dialog is not offered to a user who has subscribed.
void tst_SubscriptionDialog::showDialog()
{
    DialogCloser closer;
    SubscriptionDialog::showDialog(false);
    // No waiting needed: the closer recorded the flags while showDialog() was still running.
    QCOMPARE(closer.flags.size(), 1);
    const Qt::WindowFlags flags = closer.flags.first();
    QVERIFY(flags.testFlag(Qt::CustomizeWindowHint));
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));

    wyl::Settings::instance()->setHasSubscribed(true);
    SubscriptionDialog::showDialog(false);
    // At 20 ms a tick the closer gets about five chances to find a dialog, so an unchanged count
    // means that none came up.
    QTest::qWait(100);
    QCOMPARE(closer.flags.size(), 1);
    SubscriptionDialog::showDialog(true);
    QCOMPARE(closer.flags.size(), 2);
}

void tst_SubscriptionDialog::mnemonics_data()
{
    // The mnemonic letters are part of the translated texts, so letters that are distinct in
    // English may clash in German. Each language needs its own row.
    QTest::addColumn<bool>("german");
    QTest::newRow("English") << false;
    QTest::newRow("German") << true;
}

// Every field label and button can be reached with Alt and a letter of its own.
void tst_SubscriptionDialog::mnemonics()
{
    QFETCH(bool, german);
    QTranslator translator;
    if (german) {
        QVERIFY(translator.load(QStringLiteral(WYL_CATALOGUE_QM)));
        // Installed before the dialog is built, so its texts are German from the start. Switching
        // an open dialog is the subject of languageChangeKeepsValues().
        QVERIFY(QCoreApplication::installTranslator(&translator));
    }
    SubscriptionDialog dialog;
    dialog.show();
    // The text and the faults are collected while the translator is still installed; once it is
    // removed, the dialog may turn back to English and the German row would examine the wrong
    // letters.
    QString subscribe = control<QPushButton>(&dialog, "subscribeButton")->text();
    const QStringList faults = wyl::test::mnemonicFaults(&dialog);
    if (german)
        QCoreApplication::removeTranslator(&translator);
    // The "&" is dropped because only the word matters here, to prove that the language under test
    // was really in use. Where the mnemonic sits is left to the translation.
    QCOMPARE(subscribe.remove(QLatin1Char('&')),
        german ? QStringLiteral("Abonnieren") : QStringLiteral("Subscribe"));
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1String("; "))));
    // The mnemonic of a field's label moves the focus into the field.
    QCOMPARE(
        control<QLabel>(&dialog, "emailLabel")->buddy(), control<QLineEdit>(&dialog, "emailEdit"));
    QCOMPARE(
        control<QLabel>(&dialog, "nameLabel")->buddy(), control<QLineEdit>(&dialog, "nameEdit"));
}

void tst_SubscriptionDialog::returnTriggersTheFocusedButton_data()
{
    QTest::addColumn<QString>("focused");
    QTest::addColumn<bool>("sends");
    QTest::addColumn<bool>("closes");
    QTest::newRow("Later") << "cancelButton" << false << true;
    QTest::newRow("Subscribe") << "subscribeButton" << true << true;
    // Elsewhere Return means the default button, "Subscribe".
    QTest::newRow("e-mail field") << "emailEdit" << true << true;
    QTest::newRow("name field") << "nameEdit" << true << true;
}

// Return on "Later" must never send the user's name and address.
void tst_SubscriptionDialog::returnTriggersTheFocusedButton()
{
    QFETCH(QString, focused);
    QFETCH(bool, sends);
    QFETCH(bool, closes);
    FormTestServer server;
    MessageAnswerer answerer;
    SubscriptionDialog dialog;
    dialog.service()->setUrl(server.url());
    dialog.show();
    // Focus is given out only in the active window. Without this wait focusWidget() could still be
    // null after setFocus().
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    // Filled in for the "Later" row too: with "Subscribe" disabled, a Return that wrongly went to
    // the default button would have no effect and go unnoticed.
    control<QLineEdit>(&dialog, "emailEdit")->setText(QStringLiteral("ann@example.org"));
    control<QLineEdit>(&dialog, "nameEdit")->setText(QStringLiteral("Ann"));
    auto* widget = dialog.findChild<QWidget*>(focused);
    widget->setFocus();
    QCOMPARE(QApplication::focusWidget(), widget);
    // A focused button with autoDefault takes the key itself. A line edit passes it on to the
    // dialog, which clicks its default button.
    QTest::keyClick(widget, Qt::Key_Return);
    if (sends)
        QTRY_COMPARE_WITH_TIMEOUT(server.requests.size(), 1, 10000);
    QTRY_COMPARE_WITH_TIMEOUT(dialog.isVisible(), !closes, 10000);
    // Leaves time for a request that should not exist to arrive, or for a second one to follow the
    // first.
    QTest::qWait(100);
    QCOMPARE(server.requests.size(), sends ? 1 : 0);
    QCOMPARE(dialog.result(), sends ? int(QDialog::Accepted) : int(QDialog::Rejected));
    QCOMPARE(storedSubscription(), sends ? QStringLiteral("true") : QStringLiteral("false"));
}

void tst_SubscriptionDialog::tabFollowsTheScreen_data()
{
    QTest::addColumn<bool>("backwards");
    QTest::addColumn<bool>("subscribeEnabled");
    QTest::newRow("Tab") << false << true;
    QTest::newRow("Shift+Tab") << true << true;
    // With no address "Subscribe" is disabled, and Tab has to pass over it without getting stuck.
    QTest::newRow("Tab, Subscribe disabled") << false << false;
}

// Tab visits the fields from the top, then the buttons from the left, as the screen shows them.
void tst_SubscriptionDialog::tabFollowsTheScreen()
{
    QFETCH(bool, backwards);
    QFETCH(bool, subscribeEnabled);
    SubscriptionDialog dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    auto* email = control<QLineEdit>(&dialog, "emailEdit");
    email->setText(subscribeEnabled ? QStringLiteral("ann@example.org") : QString());
    email->setFocus();
    QStringList expected = wyl::test::screenOrder(&dialog);
    // Two fields and two buttons, or one button fewer when "Subscribe" is disabled. The count
    // guards against a list that is too short and would match an equally short tab chain.
    QCOMPARE(expected.size(), subscribeEnabled ? 4 : 3);
    if (backwards) {
        // Going backwards still starts at the e-mail field. Screen order 1 2 3 4 is reversed to 4
        // 3 2 1, then the last entry moves to the front: 1 4 3 2, which is the first field
        // followed by the wrap to the end.
        std::reverse(expected.begin(), expected.end());
        expected.prepend(expected.takeLast());
    }
    QCOMPARE(wyl::test::tabChain(email, backwards), expected);
}

void tst_SubscriptionDialog::readableInEveryPalette_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QString>("part");
    for (bool dark : { false, true }) {
        const char* palette = dark ? "dark" : "light";
        for (const char* part : { "infoTitleLabel", "infoLabel", "groupBox", "emailLabel",
                 "nameLabel", "hintLabel", "cancelButton" }) {
            // Seven parts in two palettes give 14 rows, named for example "dark, hintLabel", so a
            // failure tells which text is hard to read and where.
            QTest::addRow("%s, %s", palette, part) << dark << QString::fromLatin1(part);
        }
    }
}

// Every text stands out from the background the dialog paints behind it (4.5:1), in a light
// and in a dark palette.
void tst_SubscriptionDialog::readableInEveryPalette()
{
    QFETCH(bool, dark);
    QFETCH(QString, part);
    // Declared before the dialog, so that the dialog is built with this palette and is gone before
    // the palette object is.
    const wyl::test::DarkApplicationPalette palette(dark);
    SubscriptionDialog dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto* widget = dialog.findChild<QWidget*>(part);
    QVERIFY(widget);
    // A group box's own text is its title, in its top row.
    const QRect area = qobject_cast<QGroupBox*>(widget)
        ? QRect(0, 0, widget->width(), widget->fontMetrics().height() + 2)
        : QRect();
    // For a group box 200 wide with a font 16 high the area is 200 by 18, the title's row. Without
    // that limit the texts of the controls inside would be measured as well. Other parts pass an
    // empty rectangle.
    const double ratio = wyl::test::contrastWithin(&dialog, widget, area);
    QVERIFY2(ratio >= 4.5, qPrintable(QStringLiteral("%1:1").arg(ratio)));
}

void tst_SubscriptionDialog::accessibleNames()
{
    SubscriptionDialog dialog;
    control<QLineEdit>(&dialog, "emailEdit")->setText(QStringLiteral("ann@example.org"));
    dialog.show();
    const QStringList unnamed = wyl::test::unnamedControls(&dialog);
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QLatin1String(", "))));
    // The picture is a label without a text of its own, so a screen reader has something to say
    // only if the dialog gives it a name.
    QAccessibleInterface* picture
        = QAccessible::queryAccessibleInterface(control<QLabel>(&dialog, "iconLabel"));
    QVERIFY(picture);
    QVERIFY(!picture->text(QAccessible::Name).isEmpty());
}

// Switched to German while it is open, the dialog shows its texts in German and keeps what the
// user typed; switched back, English again.
void tst_SubscriptionDialog::languageChangeKeepsValues()
{
    SubscriptionDialog dialog;
    dialog.show();
    auto* email = control<QLineEdit>(&dialog, "emailEdit");
    auto* name = control<QLineEdit>(&dialog, "nameEdit");
    auto* subscribe = control<QPushButton>(&dialog, "subscribeButton");
    email->setText(QStringLiteral("ann@example.org"));
    // "&", "%" and "%1" mean something to mnemonics and to QString::arg(). They must come through
    // a change of language as plain characters.
    name->setText(QStringLiteral("Ann & 100% %1"));
    QVERIFY(subscribe->isEnabled());

    QTranslator translator;
    QVERIFY(translator.load(QStringLiteral(WYL_CATALOGUE_QM)));
    QVERIFY(QCoreApplication::installTranslator(&translator));
    // The change reaches the dialog as an event, so the title is waited for. Once it is German,
    // the other texts can be compared directly.
    QTRY_COMPARE(dialog.windowTitle(), QStringLiteral("Bleiben Sie auf dem Laufenden"));
    QCOMPARE(control<QGroupBox>(&dialog, "groupBox")->title(),
        QStringLiteral("Unseren Newsletter abonnieren:"));
    QCOMPARE(subscribe->text().remove(QLatin1Char('&')), QStringLiteral("Abonnieren"));
    QCOMPARE(email->text(), QStringLiteral("ann@example.org"));
    QCOMPARE(name->text(), QStringLiteral("Ann & 100% %1"));
    // Setting the texts again must not reset the state: the button stays enabled for the address
    // already typed, and stays the default one.
    QVERIFY(subscribe->isEnabled());
    QVERIFY(subscribe->isDefault());
    // The German texts fit the dialog as it now is.
    QCoreApplication::processEvents();
    QStringList clipped = wyl::test::clippedTexts(&dialog);
    QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(QLatin1String("; "))));

    QVERIFY(QCoreApplication::removeTranslator(&translator));
    QTRY_COMPARE(dialog.windowTitle(), QStringLiteral("Keep yourself up-to-date"));
    QCOMPARE(subscribe->text().remove(QLatin1Char('&')), QStringLiteral("Subscribe"));
    QCOMPARE(name->text(), QStringLiteral("Ann & 100% %1"));
    QCOMPARE(dialog.width(), 500);
}

// The thanks box shows the news picture at its logical size with a pixel for each of the
// screen's, drawn from the copy for high-density screens. The test also runs at scale factors
// 1.5 and 2 (see CMakeLists.txt).
void tst_SubscriptionDialog::successBoxPicture()
{
    // Loaded straight from the named file, so its size serves as the logical size that the box has
    // to keep at each scale factor.
    const QPixmap plain(QStringLiteral(":/wyl/images/news.png"));
    QVERIFY(!plain.isNull());
    FormTestServer server;
    SubscriptionDialog dialog;
    dialog.service()->setUrl(server.url());
    dialog.show();
    control<QLineEdit>(&dialog, "emailEdit")->setText(QStringLiteral("ann@example.org"));
    QPixmap shown;
    QTimer look;
    // Takes the picture while the box is still open, then accepts it so that the dialog can go on
    // and close. The timer is declared after the pixmap it fills, so it is destroyed first and
    // cannot write to a dead one.
    connect(&look, &QTimer::timeout, [&shown] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(window);
            if (box && box->isVisible()) {
                shown = box->iconPixmap();
                box->accept();
            }
        }
    });
    look.start(20);
    control<QPushButton>(&dialog, "subscribeButton")->click();
    QTRY_VERIFY_WITH_TIMEOUT(!dialog.isVisible(), 10000);
    // Null means that no box was seen or that it carried no picture.
    QVERIFY(!shown.isNull());
    const qreal ratio = dialog.devicePixelRatioF();
    // Without the variable there is nothing to compare. With it, a ratio that differs, say 2
    // instead of 1.5, would let the size checks below pass for the wrong scale.
    QVERIFY2(qEnvironmentVariableIsEmpty("QT_SCALE_FACTOR")
            || ratio == qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(),
        "the test runs at the scale factor it was registered with");
    QCOMPARE(shown.deviceIndependentSize().toSize(), plain.size());
    // For a picture 64 pixels wide at a ratio of 1.5, the box has to hold 96 pixels shown as 64
    // logical ones. Holding 64 pixels would mean it was stretched and blurred.
    QCOMPARE(shown.size(), (QSizeF(plain.size()) * ratio).toSize());
}

WYL_TEST_MAIN(tst_SubscriptionDialog)
#include "tst_subscriptiondialog.moc"
