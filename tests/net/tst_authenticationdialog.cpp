// SPDX-License-Identifier: LGPL-2.1-or-later
#include "../widgets/fitcheck.h"
#include "../widgets/formchecks.h"
#include "wyltest.h"

#include <wyl/authenticationdialog.h>

#include <QCheckBox>
#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTranslator>

#include <algorithm>

namespace {

// The lookup is by object name and searches nested children too, so it does not depend on which
// layout holds the box.
QDialogButtonBox* buttonBox(QWidget* dialog)
{
    return dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
}

// Loads the library's German catalogue for as long as it lives.
class German
{
public:
    // With on set to false nothing is loaded or installed, so a data-driven test can declare one
    // object for both languages. A catalogue that fails to load leaves m_installed false, which is
    // why callers compare installed() with the language they asked for.
    explicit German(bool on = true)
    {
        if (on && m_translator.load(QStringLiteral(WYL_CATALOGUE_QM)))
            m_installed = QCoreApplication::installTranslator(&m_translator);
    }
    ~German()
    {
        // This body runs before the members are destroyed, so the application drops its pointer
        // while m_translator still exists.
        if (m_installed)
            QCoreApplication::removeTranslator(&m_translator);
    }
    bool installed() const { return m_installed; }
    // The application keeps the address of m_translator while it is installed, so the object has
    // to stay where it was built.
    Q_DISABLE_COPY_MOVE(German)

private:
    QTranslator m_translator;
    bool m_installed = false;
};

} // namespace

// Each test builds its own dialog on the stack and reaches the controls by object name, so no test
// depends on widgets left by another. A slot ending in _data supplies the rows for the slot named
// before the suffix. Texts are the English source strings unless a test installs the German
// catalogue.
class tst_AuthenticationDialog : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void form();
    void answers_data();
    void answers();
    void closingCountsAsCancel();
    void rememberStartsUnticked();
    void namesTheProxy_data();
    void namesTheProxy();
    void mnemonics_data();
    void mnemonics();
    void returnTriggersTheFocusedButton_data();
    void returnTriggersTheFocusedButton();
    void tabFollowsTheScreen_data();
    void tabFollowsTheScreen();
    void accessibleNames_data();
    void accessibleNames();
    void readableInEveryPalette_data();
    void readableInEveryPalette();
    void languageChangeKeepsValues();
};

// Pins the static form: object names, texts, alignment and grid cells. The other tests find
// controls by several of these names, so renaming one in the form breaks them as well.
void tst_AuthenticationDialog::form()
{
    wyl::AuthenticationDialog dialog;
    QCOMPARE(dialog.objectName(), QStringLiteral("wyl__AuthenticationDialog"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Authentication Required"));
    // The size is read before the dialog is shown, and the maximum equals it, so the dialog cannot
    // grow for a longer text. Long names and German sentences have to fit inside 339 by 219, which
    // namesTheProxy and languageChangeKeepsValues check.
    QCOMPARE(dialog.size(), QSize(339, 219));
    QCOMPARE(dialog.maximumSize(), QSize(339, 219));

    auto* label = dialog.findChild<QLabel*>(QStringLiteral("label"));
    QVERIFY(label);
    QCOMPARE(
        label->text(), QStringLiteral("To continue, you must log in to the HTTP proxy server."));
    QVERIFY(label->wordWrap());
    QCOMPARE(label->alignment(), Qt::AlignLeft | Qt::AlignTop);

    auto* note = dialog.findChild<QLabel*>(QStringLiteral("m_label2"));
    QVERIFY(note);
    QCOMPARE(note->text(), QStringLiteral("Your password will be sent unencrypted."));
    // The note's size is relative to the dialog's font, not absolute: with a 10 point dialog font
    // it has to be 8 points.
    QCOMPARE(note->font().pointSizeF(), dialog.font().pointSizeF() - 2.0);
    QCOMPARE(note->font().weight(), QFont::Normal);

    const QList<std::pair<const char*, const char*>> labels
        = { { "label_3", "&Username:" }, { "label_4", "&Password:" } };
    for (const auto& [name, text] : labels) {
        auto* field = dialog.findChild<QLabel*>(QLatin1String(name));
        // Passing the name as the message tells which of the two labels is missing, since both go
        // through the same line.
        QVERIFY2(field, name);
        QCOMPARE(field->text(), QLatin1String(text));
        QCOMPARE(field->alignment(), Qt::AlignRight | Qt::AlignVCenter);
    }

    auto* grid = dialog.findChild<QGridLayout*>(QStringLiteral("gridLayout"));
    QVERIFY(grid);
    auto* user = dialog.findChild<QLineEdit*>(QStringLiteral("usernameField"));
    auto* password = dialog.findChild<QLineEdit*>(QStringLiteral("passwordField"));
    auto* remember = dialog.findChild<QCheckBox*>(QStringLiteral("rememberPasswordCheckBox"));
    QVERIFY(user && password && remember);
    QCOMPARE(grid->itemAtPosition(0, 1)->widget(), user);
    QCOMPARE(grid->itemAtPosition(1, 1)->widget(), password);
    // Both cells of row 2 return the same widget, which shows that the check box spans the label
    // column and the field column.
    QCOMPARE(grid->itemAtPosition(2, 0)->widget(), remember);
    QCOMPARE(grid->itemAtPosition(2, 1)->widget(), remember);
    QCOMPARE(password->echoMode(), QLineEdit::Password);
    QCOMPARE(user->echoMode(), QLineEdit::Normal);
    QCOMPARE(remember->text(), QStringLiteral("&Remember this password"));

    auto* spacing = dialog.findChild<QVBoxLayout*>(QStringLiteral("verticalLayout"));
    QVERIFY(spacing);
    QCOMPARE(spacing->spacing(), 0);
    QVERIFY(dialog.findChild<QVBoxLayout*>(QStringLiteral("verticalLayout_2")));

    auto* buttons = dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    QVERIFY(buttons);
    QCOMPARE(buttons->orientation(), Qt::Horizontal);
    QCOMPARE(buttons->standardButtons(), QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
}

// Only the user name has an expected column, because it may differ from what was typed. The
// password, the tick and the dialog result are compared with the input columns themselves.
void tst_AuthenticationDialog::answers_data()
{
    QTest::addColumn<QString>("typedUser");
    QTest::addColumn<QString>("typedPassword");
    QTest::addColumn<bool>("remember");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("user");

    QTest::newRow("plain, OK") << "bob"
                               << "s3cret" << false << true << "bob";
    // The name "  bob \t" comes back as "bob", while " pass word " keeps its outer spaces, because
    // a space can be a real part of a password.
    QTest::newRow("spaces around the name go, the password's stay")
        << "  bob \t"
        << " pass word " << true << true << "bob";
    QTest::newRow("markup and percent signs are text")
        << "<b>%1&amp;"
        << "%2 & <i>" << false << true << "<b>%1&amp;";
    // Cancel changes only the result code: the name, password and tick are still readable from the
    // dialog afterwards.
    QTest::newRow("cancel") << "bob"
                            << "pw" << true << false << "bob";
}

void tst_AuthenticationDialog::answers()
{
    QFETCH(QString, typedUser);
    QFETCH(QString, typedPassword);
    QFETCH(bool, remember);
    QFETCH(bool, ok);
    QFETCH(QString, user);

    wyl::AuthenticationDialog dialog;
    // The preset shows that setUsername() fills the visible field. The typed name then replaces
    // it, so "preset" must not turn up in the result.
    dialog.setUsername(QStringLiteral("preset"));
    QCOMPARE(dialog.findChild<QLineEdit*>(QStringLiteral("usernameField"))->text(),
        QStringLiteral("preset"));
    // exec() blocks in its own event loop, so the input has to be queued first. The zero timer
    // fires once that loop runs, and the captured locals outlive it because exec() returns before
    // the function does.
    QTimer::singleShot(0, &dialog, [&] {
        // setText() replaces the preset in one step and also accepts the tab character of one row,
        // which as a key press would move the focus. The password is typed key by key into a field
        // that starts empty.
        dialog.findChild<QLineEdit*>(QStringLiteral("usernameField"))->setText(typedUser);
        QTest::keyClicks(
            dialog.findChild<QLineEdit*>(QStringLiteral("passwordField")), typedPassword);
        dialog.findChild<QCheckBox*>(QStringLiteral("rememberPasswordCheckBox"))
            ->setChecked(remember);
        dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"))
            ->button(ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)
            ->click();
    });
    // exec() returns only after the button click has ended the dialog. The object is still alive
    // then, so the accessors below read the final field contents.
    QCOMPARE(dialog.exec(), ok ? int(QDialog::Accepted) : int(QDialog::Rejected));
    QCOMPARE(dialog.username(), user);
    QCOMPARE(dialog.password(), typedPassword);
    QCOMPARE(dialog.rememberPassword(), remember);
}

// Covers the two ways out that press no button, closing the window and Escape. Each needs its own
// dialog, since the first exec() has already ended with a result.
void tst_AuthenticationDialog::closingCountsAsCancel()
{
    wyl::AuthenticationDialog dialog;
    QTimer::singleShot(0, &dialog, [&] { dialog.close(); });
    QCOMPARE(dialog.exec(), int(QDialog::Rejected));

    wyl::AuthenticationDialog escaped;
    QTimer::singleShot(0, &escaped, [&] { QTest::keyClick(&escaped, Qt::Key_Escape); });
    QCOMPARE(escaped.exec(), int(QDialog::Rejected));
}

void tst_AuthenticationDialog::rememberStartsUnticked()
{
    // The first round ends with the box ticked, so the second proves that a new dialog does not
    // inherit the tick from the one before.
    for (int round = 0; round < 2; ++round) {
        wyl::AuthenticationDialog dialog;
        QVERIFY(!dialog.rememberPassword());
        QVERIFY(dialog.username().isEmpty());
        QVERIFY(dialog.password().isEmpty());
        dialog.findChild<QCheckBox*>(QStringLiteral("rememberPasswordCheckBox"))->setChecked(true);
        QVERIFY(dialog.rememberPassword());
    }
}

void tst_AuthenticationDialog::namesTheProxy_data()
{
    QTest::addColumn<bool>("german");
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("realm");
    QTest::addColumn<QString>("shown");

    QTest::newRow("host, port and realm")
        << false << "proxy.example" << 3128 << "Staff"
        << "To continue, you must log in to the HTTP proxy server proxy.example on port 3128 for "
           "“Staff”.";
    // An empty realm drops the whole "for “…”" phrase rather than leaving empty quotation marks;
    // the German row without a realm expects the same.
    QTest::newRow("no realm") << false << "10.0.0.1" << 8080 << ""
                              << "To continue, you must log in to the HTTP proxy server "
                                 "10.0.0.1 on port 8080.";
    QTest::newRow("German") << true << "proxy.example" << 3128 << "Staff"
                            << "Um fortzufahren, müssen Sie sich am HTTP-Proxy-Server "
                               "proxy.example auf Port 3128 für „Staff“ anmelden.";
    QTest::newRow("German, no realm") << true << "10.0.0.1" << 8080 << ""
                                      << "Um fortzufahren, müssen Sie sich am HTTP-Proxy-Server "
                                         "10.0.0.1 auf Port 8080 anmelden.";
    // The realm is the proxy's text: markup and arg() markers stay as they are.
    QTest::newRow("markup and markers in the realm")
        << false << "p" << 1 << "<a href=\"x\">%1 %2</a>"
        << "To continue, you must log in to the HTTP proxy server p on port 1 for "
           "“<a href=\"x\">%1 %2</a>”.";
    // The line feed, tab, direction override and trailing null character vanish without a
    // replacement, so the four letters close up to "abcd".
    QTest::newRow("control characters and a direction override dropped")
        << false << "p" << 1 << QString::fromUtf8("a\nb\tc\u202Ed") + QChar(0)
        << "To continue, you must log in to the HTTP proxy server p on port 1 for “abcd”.";
    // Host and realm are cut separately, each to 39 characters plus an ellipsis, 40 in all: 200
    // times "h" becomes 39 times "h" and "…".
    QTest::newRow("long names shortened")
        << false << QString(200, QLatin1Char('h')) << 1 << QString(300, QLatin1Char('r'))
        << QStringLiteral("To continue, you must log in to the HTTP proxy server %1… on port 1 "
                          "for “%2…”.")
               .arg(QString(39, QLatin1Char('h')), QString(39, QLatin1Char('r')));
    // The host is half a surrogate pair followed by "x"; the half becomes the replacement
    // character and the "x" stays. The realm is one character that QString stores as a complete
    // pair, and it must come through unchanged.
    QTest::newRow("a lone surrogate replaced, a pair kept")
        << false << QString(QChar(0xD800)) + QStringLiteral("x") << 1
        << QString::fromUtf8("\xF0\x9F\x94\x91")
        << QString::fromUtf8("To continue, you must log in to the HTTP proxy server \xEF\xBF\xBDx "
                             "on port 1 for “\xF0\x9F\x94\x91”.");
}

// The label is compared as a whole sentence, so the order of host, port and realm is checked in
// each language, not just their presence.
void tst_AuthenticationDialog::namesTheProxy()
{
    QFETCH(bool, german);
    QFETCH(QString, host);
    QFETCH(int, port);
    QFETCH(QString, realm);
    QFETCH(QString, shown);
    QTranslator translator;
    if (german) {
        // A catalogue that cannot be loaded fails the row here instead of showing up later as an
        // English sentence in a German row.
        QVERIFY(translator.load(QStringLiteral(WYL_CATALOGUE_QM)));
        QVERIFY(QCoreApplication::installTranslator(&translator));
    }
    wyl::AuthenticationDialog dialog;
    dialog.setProxyServer(host, port, realm);
    // Removing the translator posts a language change to the open windows. The label is compared
    // before the event loop runs, so the text seen is still the one that setProxyServer() built
    // with the translator installed.
    if (german)
        QCoreApplication::removeTranslator(&translator);
    auto* label = dialog.findChild<QLabel*>(QStringLiteral("label"));
    QVERIFY(label);
    QCOMPARE(label->text(), shown);
    // With automatic format detection, a realm such as <a href="x"> could be drawn as a link
    // instead of being shown as typed.
    QCOMPARE(label->textFormat(), Qt::PlainText);
    // Whatever the proxy is called, the whole text and the form stay in the dialog.
    dialog.show();
    // Pending show and layout events have to run first, or the clipping check would measure
    // geometry that is not final.
    QCoreApplication::processEvents();
    const QStringList clipped = wyl::test::clippedTexts(&dialog);
    QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(QLatin1String("; "))));
}

void tst_AuthenticationDialog::mnemonics_data()
{
    QTest::addColumn<bool>("german");
    // OK and Cancel as desktop themes label them; Qt without one gives them no mnemonics.
    QTest::addColumn<QStringList>("boxButtons");
    // The expected text has no ampersand, so a translation may put its mnemonic on whichever
    // letter is free without changing this row.
    QTest::addColumn<QString>("remember");
    QTest::newRow("English") << false
                             << QStringList { QStringLiteral("&OK"), QStringLiteral("&Cancel") }
                             << "Remember this password";
    QTest::newRow("German") << true
                            << QStringList { QStringLiteral("&OK"), QStringLiteral("&Abbrechen") }
                            << "Dieses Passwort merken";
}

// Each field's label and the box have a letter of their own, none taken by OK or Cancel.
void tst_AuthenticationDialog::mnemonics()
{
    QFETCH(bool, german);
    QFETCH(QStringList, boxButtons);
    QFETCH(QString, remember);
    const German catalogue(german);
    // In the English row both sides are false; in the German row a missing catalogue stops the
    // test before English letters are checked as German ones.
    QCOMPARE(catalogue.installed(), german);
    wyl::AuthenticationDialog dialog;
    QDialogButtonBox* box = buttonBox(&dialog);
    // The row's list is positional: entry 0 is for OK and entry 1 for Cancel. Both must be set
    // before mnemonicFaults() looks for clashes.
    box->button(QDialogButtonBox::Ok)->setText(boxButtons.at(0));
    box->button(QDialogButtonBox::Cancel)->setText(boxButtons.at(1));
    dialog.show();
    const QStringList faults = wyl::test::mnemonicFaults(&dialog);
    QCOMPARE(dialog.findChild<QCheckBox*>(QStringLiteral("rememberPasswordCheckBox"))
                 ->text()
                 .remove(QLatin1Char('&')),
        remember);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1String("; "))));
    // A label's letter moves the focus into its field.
    QCOMPARE(dialog.findChild<QLabel*>(QStringLiteral("label_3"))->buddy(),
        dialog.findChild<QLineEdit*>(QStringLiteral("usernameField")));
    QCOMPARE(dialog.findChild<QLabel*>(QStringLiteral("label_4"))->buddy(),
        dialog.findChild<QLineEdit*>(QStringLiteral("passwordField")));
}

// The first column holds an object name, except for "OK" and "Cancel", which the test looks up as
// standard buttons of the box.
void tst_AuthenticationDialog::returnTriggersTheFocusedButton_data()
{
    QTest::addColumn<QString>("focused");
    QTest::addColumn<int>("result");
    QTest::newRow("Cancel") << "Cancel" << int(QDialog::Rejected);
    QTest::newRow("OK") << "OK" << int(QDialog::Accepted);
    // Elsewhere Return means the default button, OK.
    QTest::newRow("user name field") << "usernameField" << int(QDialog::Accepted);
    QTest::newRow("password field") << "passwordField" << int(QDialog::Accepted);
    QTest::newRow("remember box") << "rememberPasswordCheckBox" << int(QDialog::Accepted);
}

// Return on Cancel must never send the typed password to the proxy.
void tst_AuthenticationDialog::returnTriggersTheFocusedButton()
{
    QFETCH(QString, focused);
    QFETCH(int, result);
    wyl::AuthenticationDialog dialog;
    dialog.show();
    // A widget can become the application's focus widget only in the active window, so setFocus()
    // before this wait could leave the comparison below without a match.
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    QWidget* widget = nullptr;
    if (focused == QLatin1String("OK"))
        widget = buttonBox(&dialog)->button(QDialogButtonBox::Ok);
    else if (focused == QLatin1String("Cancel"))
        widget = buttonBox(&dialog)->button(QDialogButtonBox::Cancel);
    else
        widget = dialog.findChild<QWidget*>(focused);
    QVERIFY(widget);
    widget->setFocus();
    QCOMPARE(QApplication::focusWidget(), widget);
    // The key goes to the focused widget itself. A line edit leaves Return unaccepted, so it
    // travels up to the dialog, which is where the default button comes in.
    QTest::keyClick(widget, Qt::Key_Return);
    // A dialog's result starts out as 0, the same value as Rejected. For the Cancel row it is
    // therefore this check that proves the key press closed the dialog.
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), result);
}

void tst_AuthenticationDialog::tabFollowsTheScreen_data()
{
    QTest::addColumn<bool>("backwards");
    QTest::newRow("Tab") << false;
    QTest::newRow("Shift+Tab") << true;
}

// Tab visits the fields from the top, then the box, then the buttons from the left.
void tst_AuthenticationDialog::tabFollowsTheScreen()
{
    QFETCH(bool, backwards);
    wyl::AuthenticationDialog dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    auto* user = dialog.findChild<QLineEdit*>(QStringLiteral("usernameField"));
    // The user name field is the starting point for both directions, so the expected list has to
    // begin with it as well.
    user->setFocus();
    // The expected order is computed from the dialog on screen, not listed here. The next two
    // checks guard that computation: two fields, one check box and two buttons make five, with the
    // user name on top.
    QStringList expected = wyl::test::screenOrder(&dialog);
    QCOMPARE(expected.size(), 5);
    QCOMPARE(expected.first(), QStringLiteral("usernameField"));
    if (backwards) {
        // Going backwards still starts at the user name. The order user, password, box, left
        // button, right button reverses to right, left, box, password, user; moving the last entry
        // to the front gives user, right, left, box, password.
        std::reverse(expected.begin(), expected.end());
        expected.prepend(expected.takeLast());
    }
    QCOMPARE(wyl::test::tabChain(user, backwards), expected);
}

void tst_AuthenticationDialog::accessibleNames_data()
{
    QTest::addColumn<bool>("german");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("name");
    QTest::newRow("user name") << false << "usernameField"
                               << "Proxy user name";
    QTest::newRow("password") << false << "passwordField"
                              << "Proxy password";
    QTest::newRow("German user name") << true << "usernameField"
                                      << "Proxy-Benutzername";
    QTest::newRow("German password") << true << "passwordField"
                                     << "Proxy-Passwort";
}

// A screen reader names each field after what it is for, without the label's colon, and every
// control the keyboard reaches has a name.
void tst_AuthenticationDialog::accessibleNames()
{
    QFETCH(bool, german);
    QFETCH(QString, control);
    QFETCH(QString, name);
    const German catalogue(german);
    QCOMPARE(catalogue.installed(), german);
    wyl::AuthenticationDialog dialog;
    dialog.show();
    // The name is read through the accessibility interface, as assistive software gets it, so the
    // result counts wherever the dialog sets it.
    QAccessibleInterface* field
        = QAccessible::queryAccessibleInterface(dialog.findChild<QLineEdit*>(control));
    QVERIFY(field);
    QCOMPARE(field->text(QAccessible::Name), name);
    // The row's own field is checked by exact text; this covers the remaining controls, for which
    // having some name is enough.
    const QStringList unnamed = wyl::test::unnamedControls(&dialog);
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QLatin1String(", "))));
}

void tst_AuthenticationDialog::readableInEveryPalette_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QString>("part");
    // Two palettes times five parts give ten rows with tags such as "dark, label_3", so a failure
    // names both the palette and the text that is hard to read.
    for (bool dark : { false, true }) {
        for (const char* part :
            { "label", "m_label2", "label_3", "label_4", "rememberPasswordCheckBox" }) {
            QTest::addRow("%s, %s", dark ? "dark" : "light", part)
                << dark << QString::fromLatin1(part);
        }
    }
}

void tst_AuthenticationDialog::readableInEveryPalette()
{
    QFETCH(bool, dark);
    QFETCH(QString, part);
    // The palette is declared before the dialog, so it is in place while the dialog is built and
    // is destroyed only after the dialog is gone.
    const wyl::test::DarkApplicationPalette palette(dark);
    wyl::AuthenticationDialog dialog;
    dialog.show();
    // Being exposed is enough here, because the test needs the window drawn but sends no keys and
    // sets no focus.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto* widget = dialog.findChild<QWidget*>(part);
    QVERIFY(widget);
    const double ratio = wyl::test::contrastWithin(&dialog, widget);
    // The lowest accepted ratio is 4.5 to 1; a failure prints the measured one, for example
    // "3.9:1".
    QVERIFY2(ratio >= 4.5, qPrintable(QStringLiteral("%1:1").arg(ratio)));
}

// Switched to German while it is open, the dialog names the same proxy in German and keeps
// what the user typed and ticked; switched back, English again.
void tst_AuthenticationDialog::languageChangeKeepsValues()
{
    wyl::AuthenticationDialog dialog;
    // The "%1" inside the realm guards the rebuilding of the sentence: if a later arg() call ran
    // over text already inserted, it would replace that marker. The same realm has to survive the
    // switch in both directions.
    dialog.setProxyServer(QStringLiteral("proxy.example"), 3128, QStringLiteral("Staff %1 100%"));
    dialog.setUsername(QStringLiteral("bob"));
    dialog.show();
    auto* password = dialog.findChild<QLineEdit*>(QStringLiteral("passwordField"));
    QTest::keyClicks(password, QStringLiteral("s3cret %2"));
    dialog.findChild<QCheckBox*>(QStringLiteral("rememberPasswordCheckBox"))->setChecked(true);
    auto* label = dialog.findChild<QLabel*>(QStringLiteral("label"));
    auto* note = dialog.findChild<QLabel*>(QStringLiteral("m_label2"));
    // This is a copy taken before the switch, so it still holds the smaller size if translating
    // were to reset the label's font.
    const QFont noteFont = note->font();

    {
        // The catalogue lives only for this block: its constructor triggers the switch to German,
        // and the closing brace the switch back.
        const German catalogue;
        QVERIFY(catalogue.installed());
        // The language change reaches the dialog as a posted event, so the title is polled. The
        // checks after it do not wait, so the label and note have to be translated by the time the
        // title is.
        QTRY_COMPARE(dialog.windowTitle(), QStringLiteral("Anmeldung erforderlich"));
        QCOMPARE(label->text(),
            QStringLiteral("Um fortzufahren, müssen Sie sich am HTTP-Proxy-Server proxy.example "
                           "auf Port 3128 für „Staff %1 100%“ anmelden."));
        QCOMPARE(note->text(), QStringLiteral("Ihr Passwort wird unverschlüsselt gesendet."));
        QCOMPARE(note->font(), noteFont);
        QCOMPARE(dialog.username(), QStringLiteral("bob"));
        QCOMPARE(dialog.password(), QStringLiteral("s3cret %2"));
        QVERIFY(dialog.rememberPassword());
        // The German texts differ in length from the English ones, so pending layout work has to
        // finish before clipping is measured.
        QCoreApplication::processEvents();
        const QStringList clipped = wyl::test::clippedTexts(&dialog);
        QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(QLatin1String("; "))));
    }

    // The catalogue was removed at the end of the block, and that change is posted too, so the
    // English title needs polling again.
    QTRY_COMPARE(dialog.windowTitle(), QStringLiteral("Authentication Required"));
    QCOMPARE(label->text(),
        QStringLiteral("To continue, you must log in to the HTTP proxy server proxy.example on "
                       "port 3128 for “Staff %1 100%”."));
    QCOMPARE(dialog.password(), QStringLiteral("s3cret %2"));
    // The size matches the one form() expects, so neither language switch has resized the dialog.
    QCOMPARE(dialog.size(), QSize(339, 219));
}

WYL_TEST_MAIN(tst_AuthenticationDialog)
#include "tst_authenticationdialog.moc"
