// SPDX-License-Identifier: LGPL-2.1-or-later
#include "fitcheck.h"
#include "formchecks.h"
#include "fulldisk.h"
#include "modalanswer.h"
#include "wyltest.h"

#include <wyl/euladialog.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <QTranslator>

#include <cerrno>
#include <functional>
#include <memory>

using wyl::EulaDialog;
using wyl::test::whenModal;

namespace {

// Drives the licence agreement dialog EulaDialog through its child widgets, found by object name,
// and checks what it shows, saves, prints and returns. Its modal dialogs block the call that opens
// them, so a test sets up the answer first through whenModal or answerInTurn, then clicks, and
// reads what the answer noted in a SaveSeen or BoxSeen once the click returns. The tests share the
// folder in m_documents and the process-wide settings made by initTestCase, which has to run
// before them. Those that change the application's font or translator undo it, so that later tests
// start from the same state.
const QString kGerman = QStringLiteral("Deutsch");
const QString kEnglish = QStringLiteral("English");
const QString kFrench = QStringLiteral("Français");

// Any language other than German and French gets the English text. The German and French texts
// hold letters outside ASCII, so a wrong decoding shows up when a text is compared after passing
// through a file.
QString textOf(const QString& language)
{
    if (language == kGerman)
        return QStringLiteral("Lizenzvertrag: Sie dürfen Größe und Maße ändern.");
    if (language == kFrench)
        return QStringLiteral("Contrat de licence : déjà vu, très bien.");
    return QStringLiteral("License agreement: you may use this software.");
}

// Returns null when no child has this object name. The callers use the result without a check, so
// renaming the widget in the dialog's form crashes the tests rather than failing one comparison.
QComboBox* languageList(const EulaDialog& dialog)
{
    return dialog.findChild<QComboBox*>(QStringLiteral("m_LanguageList"));
}

QTextEdit* view(const EulaDialog& dialog)
{
    return dialog.findChild<QTextEdit*>(QStringLiteral("m_LicenseView"));
}

// The name is an object name such as "m_AcceptBtn", not the visible text, so the lookup works in
// each translation.
QPushButton* button(const EulaDialog& dialog, const char* name)
{
    return dialog.findChild<QPushButton*>(QLatin1String(name));
}

QStringList itemsOf(const QComboBox* box)
{
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    return items;
}

// A file that cannot be opened and an empty file both give an empty array. saveFails relies on
// this: for a target that does not exist it compares the result with an empty "before".
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// QVERIFY and QCOMPARE return from the function they stand in, which is why this one is void.
// After a failure here the calling test is marked as failed but still runs on.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// What the test saw of the save dialog before answering it.
struct SaveSeen
{
    bool shown = false;
    QString title;
    QString folder;
    QString typedName;
    QStringList filters;
};

// An answer to a file dialog: @p path and @p filter, or cancel when @p path is empty.
std::function<void(QDialog*)> saveAnswer(SaveSeen* seen, const QString& path, const QString& filter)
{
    // The path and the filter are copied into the answer, but seen is only a pointer: the caller's
    // SaveSeen must outlive the moment the dialog appears.
    return [=](QDialog* window) {
        auto* dialog = qobject_cast<QFileDialog*>(window);
        if (!dialog) {
            qWarning("expected a file dialog, got %s", window->metaObject()->className());
            window->reject();
            return;
        }
        // The proposals of the dialog are noted before anything is changed below; otherwise the
        // test would read back its own folder and name.
        seen->shown = true;
        seen->title = dialog->windowTitle();
        seen->folder = dialog->directory().absolutePath();
        seen->filters = dialog->nameFilters();
        // "fileNameEdit" is the name field of Qt's own file dialog. A native dialog has no such
        // child, so this depends on the attribute set in initTestCase.
        if (auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
            seen->typedName = edit->text();
        if (path.isEmpty()) {
            dialog->reject();
            return;
        }
        // The name goes in last. In a save dialog Qt adapts the suffix of the typed name when the
        // filter changes, so "really-html.txt" would turn into "really-html.html" if the HTML
        // filter were selected after it.
        dialog->selectNameFilter(filter);
        dialog->setDirectory(QFileInfo(path).absolutePath());
        dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))
            ->setText(QFileInfo(path).fileName());
        // QFileDialog::accept is protected, while QDialog::accept is public. The call is virtual,
        // so the file dialog's own accept still runs, with its question about replacing a file.
        static_cast<QDialog*>(dialog)->accept();
    };
}

// Answers the next file dialog with @p path and @p filter, or cancels it when @p path is empty.
void answerSave(SaveSeen* seen, const QString& path, const QString& filter)
{
    whenModal(saveAnswer(seen, path, filter));
}

// Answers the next modal dialogs in turn, one answer each, never the same dialog twice: an
// answer may open the next dialog before it returns (a question inside a file dialog's accept).
// A dialog that its answer leaves open is rejected a few seconds later with a warning; answers
// still waiting when @p owner is deleted are dropped.
void answerInTurn(QObject* owner, QList<std::function<void(QDialog*)>> answers,
    std::shared_ptr<QList<QPointer<QDialog>>> answered = {})
{
    // Ends the recursion: each timer handler calls this function again with one answer fewer.
    if (answers.isEmpty())
        return;
    // Made once, by the first call, and then handed on, so that all the timers of one sequence
    // know which dialogs already had their answer.
    if (!answered)
        answered = std::make_shared<QList<QPointer<QDialog>>>();
    // A timer of its own for each answer: Qt does not fire a timer again while its handler runs.
    auto* timer = new QTimer(owner);
    // Polls every 10 ms, since the dialog to answer opens later, inside a call that blocks the
    // test.
    timer->setInterval(10);
    // The timer is a child of owner, so deleting owner ends the polling. The lambda is mutable
    // because it takes the first answer out of its own copy of the list.
    QObject::connect(timer, &QTimer::timeout, [owner, timer, answers, answered]() mutable {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        // A dialog that was answered but has not closed yet is still the active modal widget, and
        // without the last test the next answer would go to it. The list holds QPointers, which
        // become null when a dialog is deleted, so a new dialog at the same address is not taken
        // for an old one.
        if (!dialog || !dialog->isVisible() || answered->contains(dialog))
            return;
        // Stopped before the answer runs, because the answer may start an event loop of its own;
        // deleteLater is used as this is the timer's own handler.
        timer->stop();
        timer->deleteLater();
        answered->append(dialog);
        const std::function<void(QDialog*)> answer = answers.takeFirst();
        // The next timer has to run before this answer is called. With two answers, a file dialog
        // and then its question, accept in the first blocks until the second has closed the
        // question; arming it afterwards would leave both waiting.
        answerInTurn(owner, answers, answered);
        // The answer may lead to the deletion of the dialog, so the late check below holds a
        // QPointer instead of the bare pointer.
        QPointer<QDialog> guard = dialog;
        answer(dialog);
        QTimer::singleShot(3000, qApp, [guard] {
            if (guard && guard->isVisible()) {
                qWarning("the test's answer did not close the dialog");
                guard->reject();
            }
        });
    });
    timer->start();
}

// Clicks the button of @p box whose text holds @p text; rejects the box when it has none.
void clickButton(QDialog* box, const QString& text)
{
    // Looks for a part of the text, so "Yes" also matches a button labelled "&Yes". The first
    // match in child order wins.
    for (QPushButton* b : box->findChildren<QPushButton*>()) {
        if (b->text().contains(text)) {
            b->click();
            return;
        }
    }
    qWarning("no button \"%s\" in %s", qPrintable(text), box->metaObject()->className());
    box->reject();
}

// What the test saw of a message box before closing it.
struct BoxSeen
{
    bool shown = false;
    QString text;
    QString informativeText;
    Qt::TextFormat format = Qt::AutoText;
};

// Notes the box's texts before accept, as the box may be gone once the call that opened it
// returns. Any other kind of dialog is rejected, so that the test fails on seen->shown rather than
// hanging.
void closeMessageBox(BoxSeen* seen, QDialog* window)
{
    auto* box = qobject_cast<QMessageBox*>(window);
    if (!box) {
        qWarning("expected a message box, got %s", window->metaObject()->className());
        window->reject();
        return;
    }
    seen->shown = true;
    seen->text = box->text();
    seen->informativeText = box->informativeText();
    seen->format = box->textFormat();
    box->accept();
}

} // namespace

// Qt Test runs initTestCase first and then the private slots in the order declared here. A slot
// named like a test plus "_data" is not a test itself: it supplies the rows, and the test runs
// once for each row.
class tst_EulaDialog : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void form();
    void languageOrder_data();
    void languageOrder();
    void replaceText();
    void switchLanguage();
    void licenseFiles();
    void unreadableLicense_data();
    void unreadableLicense();
    void brokenSequenceAtTheEnd_data();
    void brokenSequenceAtTheEnd();
    void answer_data();
    void answer();
    void save_data();
    void save();
    void saveCancelled();
    void saveFails_data();
    void saveFails();
    void printDialog_data();
    void printDialog();
    void printToPdf();
    void textsFit_data();
    void textsFit();
    void mnemonics_data();
    void mnemonics();
    void returnTriggersTheFocusedButton_data();
    void returnTriggersTheFocusedButton();
    void tabFollowsTheScreen();
    void accessibleNames();
    void readableInEveryPalette_data();
    void readableInEveryPalette();
    void languageChangeKeepsValues();

private:
    // The folder in which the save dialog is expected to open, set once in initTestCase. The save
    // tests also write their files there.
    QString m_documents;
};

void tst_EulaDialog::initTestCase()
{
    // The tests look inside Qt's own dialogs for children such as "fileNameEdit", "printers" and
    // "filename", which native dialogs do not offer.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    // No print server: the print dialog offers printing to a file only, and asks no one.
    qputenv("CUPS_SERVER",
        QFile::encodeName(wyl::test::homePath() + QStringLiteral("/no-cups-here.sock")));
    m_documents = wyl::test::homePath() + QStringLiteral("/Documents");
    // licenseFiles opens a file by a relative name, which is resolved against this folder.
    QDir::setCurrent(wyl::test::homePath());
}

// Checks the dialog as constructed, before it is shown and without any licence text.
void tst_EulaDialog::form()
{
    EulaDialog dialog;
    QCOMPARE(dialog.objectName(), QStringLiteral("wyl__EulaDialog"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("End User License Agreement (EULA)"));
    // textsFit expects the same size when the font is not enlarged; change both together.
    QCOMPARE(dialog.size(), QSize(512, 342));
    QCOMPARE(dialog.windowModality(), Qt::ApplicationModal);
    QVERIFY(dialog.isModal());
    QVERIFY(dialog.isSizeGripEnabled());
    QCOMPARE(dialog.locale(), QLocale(QLocale::English, QLocale::UnitedStates));
    QCOMPARE(dialog.layout()->contentsMargins(), QMargins(12, 6, 12, 12));
    QCOMPARE(dialog.findChild<QLabel*>(QStringLiteral("m_LanguageLabel"))->text(),
        QStringLiteral("&Language:"));
    QCOMPARE(dialog.findChild<QLabel*>(QStringLiteral("m_LanguageLabel"))->buddy(),
        languageList(dialog));
    QCOMPARE(languageList(dialog)->minimumWidth(), 160);
    QVERIFY(view(dialog)->isReadOnly());
    QCOMPARE(view(dialog)->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(view(dialog)->document()->metaInformation(QTextDocument::DocumentTitle),
        QStringLiteral("EULA"));
    const struct
    {
        const char* name;
        const char* text;
    } buttons[] = { { "m_PrintBtn", "&Print..." }, { "m_SaveAsBtn", "&Save..." },
        { "m_DisagreeBtn", "&Disagree" }, { "m_AcceptBtn", "&Agree" } };
    for (const auto& each : buttons) {
        QPushButton* b = button(dialog, each.name);
        QVERIFY2(b, each.name);
        QCOMPARE(b->text(), QLatin1String(each.text));
        // Each takes Return while it has the focus; elsewhere Return means Agree.
        QVERIFY(b->autoDefault());
        QCOMPARE(b->isDefault(), b == button(dialog, "m_AcceptBtn"));
    }
}

void tst_EulaDialog::languageOrder_data()
{
    QTest::addColumn<QStringList>("added");
    QTest::addColumn<QString>("defaultLanguage");
    QTest::addColumn<QString>("selected");

    // Three orders of adding the same texts. Each must give the same sorted list, Deutsch,
    // English, Français, with English selected.
    const QStringList orders[] = { { kGerman, kEnglish, kFrench }, { kFrench, kEnglish, kGerman },
        { kEnglish, kFrench, kGerman } };
    for (const QStringList& order : orders) {
        QTest::addRow("%s, English default", qPrintable(order.join(QLatin1Char(' '))))
            << order << kEnglish << kEnglish;
    }
    // French is added first but German sorts first, so a row that expects German shows that the
    // fallback is the first entry of the sorted list and not the first text added.
    const QStringList one { kFrench, kGerman, kEnglish };
    QTest::newRow("French default") << one << kFrench << kFrench;
    QTest::newRow("no default: the first") << one << QString() << kGerman;
    QTest::newRow("default without text: the first") << one << "Italiano" << kGerman;
    QTest::newRow("default differs in case: the first") << one << "english" << kGerman;
    // With no texts the list and the view stay empty, and the default language, though set,
    // selects nothing.
    QTest::newRow("no texts at all") << QStringList() << kEnglish << QString();
}

void tst_EulaDialog::languageOrder()
{
    QFETCH(QStringList, added);
    QFETCH(QString, defaultLanguage);
    QFETCH(QString, selected);

    EulaDialog dialog;
    for (const QString& language : added)
        dialog.setLicenseText(language, textOf(language));
    dialog.setDefaultLanguage(defaultLanguage);
    dialog.show();

    // The expected order is the plain sorting of QStringList, which compares character codes, not
    // the rules of some locale.
    QStringList sorted = added;
    sorted.sort();
    QCOMPARE(dialog.languages(), sorted);
    QCOMPARE(itemsOf(languageList(dialog)), sorted);
    QCOMPARE(languageList(dialog)->currentText(), selected);
    QCOMPARE(view(dialog)->toPlainText(), selected.isEmpty() ? QString() : textOf(selected));

    // Shown again, the list is built anew from the default.
    languageList(dialog)->setCurrentIndex(languageList(dialog)->count() - 1);
    // The line above moved to the last entry: with three texts that is index 2, Français. In the
    // rows with English as default the dialog must go back to English when shown again. For the
    // empty list the index is 0 - 1 = -1, which a combo box takes as no selection.
    dialog.hide();
    dialog.show();
    QCOMPARE(itemsOf(languageList(dialog)), sorted);
    QCOMPARE(languageList(dialog)->currentText(), selected);
}

void tst_EulaDialog::replaceText()
{
    EulaDialog dialog;
    dialog.setLicenseText(kEnglish, QStringLiteral("first text"));
    dialog.setLicenseText(kEnglish, QStringLiteral("second text"));
    // Setting a text twice for one language replaces it and adds no second entry.
    QCOMPARE(dialog.languages(), QStringList { kEnglish });
    QCOMPARE(dialog.licenseText(kEnglish), QStringLiteral("second text"));
    dialog.show();
    QCOMPARE(view(dialog)->toPlainText(), QStringLiteral("second text"));

    // While shown, a new text is listed and a replaced one shows at once.
    dialog.setLicenseText(kGerman, textOf(kGerman));
    QCOMPARE(itemsOf(languageList(dialog)), (QStringList { kGerman, kEnglish }));
    // Deutsch sorts before English, so English moves from index 0 to index 1. The selection has to
    // follow the language, not the index.
    QCOMPARE(languageList(dialog)->currentText(), kEnglish);
    dialog.setLicenseText(kEnglish, QStringLiteral("<p>third <b>text</b></p>"));
    // The view renders the markup, so its plain text has lost the tags, while licenseText hands
    // back the source as it was given.
    QCOMPARE(view(dialog)->toPlainText(), QStringLiteral("third text"));
    // A title inside a text does not rename the document that is printed and saved.
    dialog.setLicenseText(
        kEnglish, QStringLiteral("<html><head><title>Other</title></head><p>x</p></html>"));
    QCOMPARE(view(dialog)->document()->metaInformation(QTextDocument::DocumentTitle),
        QStringLiteral("EULA"));
}

void tst_EulaDialog::switchLanguage()
{
    EulaDialog dialog;
    for (const QString& language : { kGerman, kEnglish, kFrench })
        dialog.setLicenseText(language, textOf(language));
    dialog.setDefaultLanguage(kEnglish);
    dialog.show();
    QComboBox* box = languageList(dialog);
    box->setFocus();
    // The default puts the list on English, index 1, so one step down reaches Français at index 2.
    QTest::keyClick(box, Qt::Key_Down);
    QCOMPARE(box->currentText(), kFrench);
    QCOMPARE(view(dialog)->toPlainText(), textOf(kFrench));
    // Changes the entry from code instead of by key; the view has to follow both ways.
    box->setCurrentIndex(0);
    QCOMPARE(view(dialog)->toPlainText(), textOf(kGerman));
}

void tst_EulaDialog::licenseFiles()
{
    const QString german = wyl::test::homePath() + QStringLiteral("/eula_de.txt");
    writeFile(german, textOf(kGerman).toUtf8());
    const QString english = wyl::test::homePath() + QStringLiteral("/eula_en.html");
    // The first three bytes are a UTF-8 byte order mark, which must not turn up in the licence
    // text. The bytes E2 80 93 are the en dash, compared below as U+2013.
    writeFile(english, "\xEF\xBB\xBF<p>License \xE2\x80\x93 <b>agreement</b></p>");
    // A relative name starting with ":" is a file here, not one of Qt's resources.
    writeFile(QDir::currentPath() + QStringLiteral("/:eula_fr.txt"), textOf(kFrench).toUtf8());

    EulaDialog dialog;
    // The last argument says whether this language becomes the default. Only the German file
    // passes true, so German is the default although English was set first.
    dialog.setLicenseFile(kEnglish, english, false);
    dialog.setLicenseFile(kGerman, german, true);
    // Has to stand before the call that warns. Qt Test also fails the test when the announced
    // message does not come, so this checks that the warning is given.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("missing\\.txt")));
    dialog.setLicenseFile(
        QStringLiteral("Italiano"), wyl::test::homePath() + QStringLiteral("/missing.txt"), false);
    // The absolute path does not start with ":", so QFile itself takes this for a plain file. The
    // dialog gets the relative name on the next line.
    QFile frenchFile(QDir::currentPath() + QStringLiteral("/:eula_fr.txt"));
    dialog.setLicenseFile(kFrench, QStringLiteral(":eula_fr.txt"), false);
    // Italiano is absent: a file that cannot be read adds nothing to languages(). The extra
    // parentheses keep the commas in the braces from splitting the macro's arguments.
    QCOMPARE(dialog.languages(), (QStringList { kGerman, kEnglish, kFrench }));
    QCOMPARE(dialog.defaultLanguage(), kGerman);
    QCOMPARE(dialog.licenseText(kGerman), textOf(kGerman));
    QCOMPARE(dialog.licenseText(kFrench), textOf(kFrench));
    QCOMPARE(
        dialog.licenseText(kEnglish), QStringLiteral("<p>License \u2013 <b>agreement</b></p>"));

    // The file overload leaves the file closed.
    dialog.setLicenseFile(QStringLiteral("Kopie"), frenchFile);
    // The overload gets a closed file, has to open it for reading, and must close it again before
    // it returns.
    QVERIFY(!frenchFile.isOpen());
    QCOMPARE(dialog.licenseText(QStringLiteral("Kopie")), textOf(kFrench));

    dialog.show();
    QCOMPARE(languageList(dialog)->currentText(), kGerman);
    QCOMPARE(view(dialog)->toPlainText(), textOf(kGerman));
    dialog.findChild<QComboBox*>()->setCurrentText(kEnglish);
    QCOMPARE(view(dialog)->toPlainText(), QStringLiteral("License \u2013 agreement"));
}

void tst_EulaDialog::unreadableLicense_data()
{
    // "what" picks the kind of obstacle and becomes part of the path; "textLater" sets a readable
    // text for the same language after the failure.
    QTest::addColumn<QString>("what");
    QTest::addColumn<bool>("otherLanguage");
    QTest::addColumn<bool>("textLater");
    QTest::newRow("missing file") << "missing" << false << false;
    QTest::newRow("a folder") << "folder" << false << false;
    QTest::newRow("missing, another language readable") << "missing" << true << false;
    QTest::newRow("missing, then a text for it") << "missing" << false << true;
}

// A licence that could not be read is not there to agree to: the view says why, and Agree
// stays disabled while it is shown.
void tst_EulaDialog::unreadableLicense()
{
    QFETCH(QString, what);
    QFETCH(bool, otherLanguage);
    QFETCH(bool, textLater);
    // The "<b>" in the name is deliberate input: the view shows its reason as a document, and the
    // path can only be found in the plain text below if it was escaped and not read as markup.
    const QString path = wyl::test::homePath() + QStringLiteral("/unreadable <b>") + what;
    // Clears what an earlier row may have left under this path, be it a file or a folder.
    QFile::remove(path);
    QDir().rmdir(path);
    if (what == QLatin1String("folder"))
        QVERIFY(QDir().mkpath(path));

    EulaDialog dialog;
    if (otherLanguage)
        dialog.setLicenseText(kGerman, textOf(kGerman));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("unreadable")));
    dialog.setLicenseFile(kEnglish, path, true);
    if (textLater)
        dialog.setLicenseText(kEnglish, textOf(kEnglish));
    QCOMPARE(dialog.licenseText(kEnglish), textLater ? textOf(kEnglish) : QString());
    dialog.show();

    QPushButton* agree = button(dialog, "m_AcceptBtn");
    // English was set as the default, so it is selected even when its file could not be read; the
    // user sees the reason instead of silently getting another language.
    QCOMPARE(languageList(dialog)->currentText(), kEnglish);
    if (textLater) {
        QVERIFY(agree->isEnabled());
        QCOMPARE(view(dialog)->toPlainText(), textOf(kEnglish));
    } else {
        QVERIFY(!agree->isEnabled());
        const QString shown = view(dialog)->toPlainText();
        QVERIFY2(shown.contains(QDir::toNativeSeparators(path)), qPrintable(shown));
        QVERIFY2(shown.contains(QStringLiteral("could not be read")), qPrintable(shown));
        // Clicking the disabled button ends nothing.
        QTest::mouseClick(agree, Qt::LeftButton);
        QVERIFY(dialog.isVisible());
        // A dialog that has not been finished also has the result Rejected, so the check on
        // visibility above is the one that shows nothing was ended.
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QVERIFY(button(dialog, "m_DisagreeBtn")->isEnabled());
    }
    if (otherLanguage) {
        // A licence the user can read may be agreed to.
        languageList(dialog)->setCurrentText(kGerman);
        QCOMPARE(view(dialog)->toPlainText(), textOf(kGerman));
        QVERIFY(agree->isEnabled());
        // Going back must disable Agree again: its state belongs to the licence shown and is not
        // settled once.
        languageList(dialog)->setCurrentText(kEnglish);
        QVERIFY(!agree->isEnabled());
    }
    dialog.hide();
    // Tries Agree first and turns to Disagree only if the dialog is still open. The result of exec
    // therefore tells whether Agree worked, and a disabled Agree cannot leave the test hanging.
    whenModal([](QDialog* shown) {
        QTest::mouseClick(
            shown->findChild<QPushButton*>(QStringLiteral("m_AcceptBtn")), Qt::LeftButton);
        if (shown->isVisible())
            QTest::mouseClick(
                shown->findChild<QPushButton*>(QStringLiteral("m_DisagreeBtn")), Qt::LeftButton);
    });
    // When German is readable too, the result is still Rejected: English, the default, is the one
    // shown, and its file could not be read.
    QCOMPARE(dialog.exec(), int(textLater ? QDialog::Accepted : QDialog::Rejected));
    QDir().rmdir(path);
}

void tst_EulaDialog::brokenSequenceAtTheEnd_data()
{
    QTest::addColumn<QByteArray>("tail");
    // Whether the decoded text must hold the replacement character. The last row, C3 A4, is a
    // whole "ä" and must come through without one.
    QTest::addColumn<bool>("broken");
    QTest::newRow("first of two bytes") << QByteArray("\xC3") << true;
    QTest::newRow("two of three bytes") << QByteArray("\xE2\x82") << true;
    QTest::newRow("three of four bytes") << QByteArray("\xF0\x9F\x98") << true;
    QTest::newRow("first of four bytes") << QByteArray("\xF0") << true;
    QTest::newRow("a lone continuation byte") << QByteArray("\x80") << true;
    QTest::newRow("complete") << QByteArray("\xC3\xA4") << false;
}

// The same bytes read the same at the very end of the file as before one more character.
void tst_EulaDialog::brokenSequenceAtTheEnd()
{
    QFETCH(QByteArray, tail);
    QFETCH(bool, broken);
    const QString atEnd = wyl::test::homePath() + QStringLiteral("/tail-end.txt");
    const QString inside = wyl::test::homePath() + QStringLiteral("/tail-inside.txt");
    writeFile(atEnd, "Lizenz " + tail);
    writeFile(inside, "Lizenz " + tail + '.');
    EulaDialog dialog;
    dialog.setLicenseFile(QStringLiteral("end"), atEnd, false);
    dialog.setLicenseFile(QStringLiteral("inside"), inside, false);
    const QString end = dialog.licenseText(QStringLiteral("end"));
    // For the tail C3 the file ending there must read as "Lizenz " and U+FFFD, the other one as
    // the same plus ".". A decoder that waits for more bytes and drops them at the end would
    // differ here.
    QCOMPARE(end + QLatin1Char('.'), dialog.licenseText(QStringLiteral("inside")));
    QCOMPARE(end.contains(QChar::ReplacementCharacter), broken);
    QVERIFY(end.startsWith(QStringLiteral("Lizenz ")));
    // "Lizenz " has 7 characters, so the tail must have left at least one, whether a letter or a
    // replacement character.
    QVERIFY(end.size() > 7);
}

void tst_EulaDialog::answer_data()
{
    // Either the object name of the button to click, or "close" or "escape", which answer() treats
    // on their own.
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("result");
    QTest::newRow("Agree") << "m_AcceptBtn" << int(QDialog::Accepted);
    QTest::newRow("Disagree") << "m_DisagreeBtn" << int(QDialog::Rejected);
    QTest::newRow("window closed") << "close" << int(QDialog::Rejected);
    QTest::newRow("Escape") << "escape" << int(QDialog::Rejected);
}

void tst_EulaDialog::answer()
{
    QFETCH(QString, how);
    QFETCH(int, result);
    // Without any texts Agree still gives Accepted; a dialog with no licence set is not treated
    // like one whose licence could not be read.
    for (bool withTexts : { true, false }) {
        EulaDialog dialog;
        if (withTexts)
            dialog.setLicenseText(kEnglish, textOf(kEnglish));
        // Registered before exec, which returns only when the dialog is closed.
        whenModal([how](QDialog* shown) {
            if (how == QLatin1String("close"))
                shown->close();
            else if (how == QLatin1String("escape"))
                QTest::keyClick(shown, Qt::Key_Escape);
            else
                QTest::mouseClick(shown->findChild<QPushButton*>(how), Qt::LeftButton);
        });
        QCOMPARE(dialog.exec(), result);
    }
}

void tst_EulaDialog::save_data()
{
    // Must equal the dialog's own filter text in the row's language, with no space before the
    // bracket, because saveAnswer selects the filter by that text.
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("html");
    QTest::addColumn<bool>("german");
    QTest::newRow("text") << "Text File(*.txt)"
                          << "eula.txt" << false << false;
    QTest::newRow("HTML") << "HTML File(*.html)"
                          << "eula.html" << true << false;
    // The chosen filter decides the format, not the name.
    QTest::newRow("HTML under a .txt name") << "HTML File(*.html)"
                                            << "really-html.txt" << true << false;
    QTest::newRow("text replacing a longer file") << "Text File(*.txt)"
                                                  << "longer.txt" << false << false;
    // The translated filters are told apart just as well.
    QTest::newRow("German, HTML") << "HTML-Datei(*.html)"
                                  << "eula-de.html" << true << true;
    QTest::newRow("German, text") << "Textdatei(*.txt)"
                                  << "eula-de.txt" << false << true;
}

void tst_EulaDialog::save()
{
    QFETCH(QString, filter);
    QFETCH(QString, name);
    QFETCH(bool, html);
    QFETCH(bool, german);
    // Declared before the dialog and so destroyed after it. The destructor of QTranslator takes it
    // out of the application, which also covers a test that ends early.
    QTranslator translator;
    if (german) {
        QVERIFY(translator.load(QStringLiteral(WYL_CATALOGUE_QM)));
        QVERIFY(QCoreApplication::installTranslator(&translator));
    }
    const QString target = m_documents + QLatin1Char('/') + name;
    QFile::remove(target);
    // The 4096 bytes are longer than the licence text, so the exact comparison below fails if the
    // old content is not cut off.
    if (name == QLatin1String("longer.txt"))
        writeFile(target, QByteArray(4096, 'x'));

    EulaDialog dialog;
    // What a reader sees, against the markup set below. It holds characters that need escaping in
    // HTML, a percent sign, and letters, a dash and Japanese signs that take two or three bytes in
    // UTF-8.
    const QString text = QStringLiteral("Lizenz für Größe & Maße <über> 100% – 日本");
    dialog.setLicenseText(kGerman,
        QStringLiteral("<p><b>Lizenz</b> für Größe &amp; Maße "
                       "&lt;über&gt; 100% – 日本</p>"));
    dialog.show();
    SaveSeen seen;
    answerSave(&seen, target, filter);
    if (QFileInfo::exists(target)) {
        // Qt's own dialog asks before replacing a file; say yes.
        QTimer::singleShot(0, [] {
            // Registered from a timer of 0 ms, that is, once events are processed and after
            // answerSave has set up its own answer. Only the row with "longer.txt" gets here, as
            // the other targets were removed above.
            whenModal([](QDialog* box) {
                for (QPushButton* b : box->findChildren<QPushButton*>()) {
                    if (b->text().contains(QLatin1String("Yes"))) {
                        b->click();
                        return;
                    }
                }
                box->reject();
            });
        });
    }
    QTest::mouseClick(button(dialog, "m_SaveAsBtn"), Qt::LeftButton);

    QVERIFY(seen.shown);
    QCOMPARE(seen.title, german ? QStringLiteral("EULA sichern") : QStringLiteral("Save EULA"));
    QCOMPARE(seen.folder, m_documents);
    // The proposed name is the same in both languages; only the title and the filters are
    // translated.
    QCOMPARE(seen.typedName, QStringLiteral("tarvenEULA.txt"));
    const QStringList filters = german
        ? QStringList { QStringLiteral("Textdatei(*.txt)"), QStringLiteral("HTML-Datei(*.html)") }
        : QStringList { QStringLiteral("Text File(*.txt)"), QStringLiteral("HTML File(*.html)") };
    QCOMPARE(seen.filters, filters);

    const QByteArray bytes = readAll(target);
    QVERIFY(!bytes.isEmpty());
    // Broken bytes would be decoded to U+FFFD and encoded again as other bytes, so the comparison
    // on the next line fails for anything but proper UTF-8.
    const QString decoded = QString::fromUtf8(bytes);
    QCOMPARE(decoded.toUtf8(), bytes); // valid UTF-8
    if (html) {
        QVERIFY2(bytes.startsWith("<!DOCTYPE HTML"), bytes.left(80).constData());
        QVERIFY(bytes.contains("<meta charset=\"utf-8\""));
        QVERIFY(bytes.contains("<title>EULA</title>"));
        QVERIFY(bytes.contains("font-weight")); // the bold word kept its style
        // Reads the saved HTML back instead of comparing it as a whole, since the markup that Qt
        // writes around the text is not what is being tested.
        QTextDocument document;
        document.setHtml(decoded);
        QCOMPARE(document.toPlainText(), text);
    } else {
        // Compares the bytes exactly, so neither a byte order mark nor a line break at the end may
        // be added.
        QCOMPARE(bytes, text.toUtf8());
    }
    QCOMPARE(QDir(m_documents).entryList(QDir::Files | QDir::Hidden).count(name), 1);
}

void tst_EulaDialog::saveCancelled()
{
    const QStringList before = QDir(m_documents).entryList(QDir::Files | QDir::Hidden);
    EulaDialog dialog;
    dialog.setLicenseText(kEnglish, textOf(kEnglish));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    SaveSeen seen;
    // An empty path makes saveAnswer reject the dialog.
    answerSave(&seen, QString(), QString());
    QTest::mouseClick(button(dialog, "m_SaveAsBtn"), Qt::LeftButton);
    QVERIFY(seen.shown);
    QCOMPARE(QDir(m_documents).entryList(QDir::Files | QDir::Hidden), before);
    // The window system gives the focus back some time after the file dialog has closed, so the
    // check is repeated for a while.
    QTRY_COMPARE(QApplication::activeWindow(), &dialog);
}

void tst_EulaDialog::saveFails_data()
{
    QTest::addColumn<QString>("where");
    QTest::addColumn<QByteArray>("before");
    // The errno value whose message the user must be shown.
    QTest::addColumn<int>("error");
    // A link into a folder that does not exist cannot be written by any user, root included.
    QTest::newRow("link into a missing folder") << "dangling" << QByteArray() << ENOENT;
    QTest::newRow("full disk, a new file") << "full" << QByteArray() << ENOSPC;
    QTest::newRow("full disk, replacing a file") << "full" << QByteArray("old licence\n") << ENOSPC;
}

// A save that fails leaves what was there as it was, and tells the user why.
void tst_EulaDialog::saveFails()
{
    QFETCH(QString, where);
    QFETCH(QByteArray, before);
    QFETCH(int, error);

    // Stays null in the row with the link, which also decides about the clean-up at the end.
    // Declared before the dialog, so the file system is there as long as the dialog is.
    std::unique_ptr<wyl::test::FullDisk> disk;
    QString folder = m_documents;
    QString target = m_documents + QStringLiteral("/dangling.txt");
    if (where == QLatin1String("full")) {
        // The "&" and "<b>" in the folder's name must appear in the message box as they are, which
        // is why its text format is checked below.
        folder = wyl::test::homePath() + QStringLiteral("/full & <b>disk</b>");
        disk = std::make_unique<wyl::test::FullDisk>(folder);
        if (!disk->isMounted())
            WYL_SERVICE_MISSING(
                qPrintable(QStringLiteral("no small file system to fill: ") + disk->errorString()));
        target = folder + QStringLiteral("/eula.txt");
        // The old file has to be written before the disk is filled; afterwards there would be no
        // room for it.
        if (!before.isEmpty())
            writeFile(target, before);
        QVERIFY(disk->fill());
    } else {
        // Makes "dangling.txt" a link to a file in a folder that does not exist.
        QVERIFY(QFile::link(m_documents + QStringLiteral("/no such folder/eula.txt"), target));
    }
    const auto listing = [&] {
        // QDir lists a link that leads nowhere only with QDir::System, and the link must be in
        // both listings. Sorting by name makes the two comparable.
        return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    };
    const QStringList filesBefore = listing();

    EulaDialog dialog;
    dialog.setLicenseText(kEnglish, textOf(kEnglish));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    SaveSeen seen;
    BoxSeen box;
    // The answers stand in the order in which the dialogs appear: the file dialog, the question
    // about replacing a file if there is one, then the error message.
    QList<std::function<void(QDialog*)>> answers { saveAnswer(
        &seen, target, QStringLiteral("Text File(*.txt)")) };
    if (!before.isEmpty()) // Qt's own dialog asks before replacing a file; say yes.
        answers << [](QDialog* question) { clickButton(question, QStringLiteral("Yes")); };
    answers << [&box](QDialog* shown) { closeMessageBox(&box, shown); };
    // Owns the waiting timers. As it is declared after seen and box it is destroyed before them,
    // so no leftover answer can write into them once they are gone.
    QObject answering;
    answerInTurn(&answering, answers);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Cannot save")));
    QTest::mouseClick(button(dialog, "m_SaveAsBtn"), Qt::LeftButton);

    QVERIFY(seen.shown);
    // The same names as before means that no temporary file of the failed save is left behind.
    QCOMPARE(listing(), filesBefore);
    QCOMPARE(readAll(target), before);
    QVERIFY(box.shown);
    QCOMPARE(box.format, Qt::PlainText);
    QVERIFY2(box.text.contains(QDir::toNativeSeparators(target)), qPrintable(box.text));
    // The expected wording comes from the same error number through Qt, so the test does not
    // depend on the language of the system's messages.
    QVERIFY2(box.text.contains(qt_error_string(error)), qPrintable(box.text));
    // The save must not create the missing folder to make the link work.
    QVERIFY(!QFileInfo::exists(m_documents + QStringLiteral("/no such folder")));
    if (!disk)
        QFile::remove(target);
    QTRY_COMPARE(QApplication::activeWindow(), &dialog);
}

void tst_EulaDialog::printDialog_data()
{
    QTest::addColumn<bool>("accept");
    QTest::newRow("printed") << true;
    QTest::newRow("cancelled") << false;
}

void tst_EulaDialog::printDialog()
{
    QFETCH(bool, accept);
    // The flag becomes a digit, giving "printed-1.pdf" and "printed-0.pdf", so the two rows do not
    // share a file.
    const QString pdf = wyl::test::homePath() + QStringLiteral("/printed-%1.pdf").arg(accept);
    QFile::remove(pdf);

    EulaDialog dialog;
    dialog.setLicenseText(kGerman, textOf(kGerman));
    dialog.show();
    QString title;
    bool ready = false;
    // Captures by reference, which holds because the click below returns only after the print
    // dialog has closed, while these variables still exist.
    whenModal([&](QDialog* shown) {
        auto* printDialog = qobject_cast<QPrintDialog*>(shown);
        if (!printDialog) {
            qWarning("expected a print dialog, got %s", shown->metaObject()->className());
            shown->reject();
            return;
        }
        title = printDialog->windowTitle();
        if (!accept) {
            printDialog->reject();
            return;
        }
        // Print to a PDF file, the destination Qt's dialog offers without a print server.
        auto* printers = printDialog->findChild<QComboBox*>(QStringLiteral("printers"));
        auto* fileName = printDialog->findChild<QLineEdit*>(QStringLiteral("filename"));
        if (!printers || !fileName) {
            qWarning("the print dialog has no printer list or file name");
            printDialog->reject();
            return;
        }
        // The entry for printing to a file is the last in the list. It is chosen before the name
        // is set, as the name belongs to that destination.
        printers->setCurrentIndex(printers->count() - 1);
        fileName->setText(pdf);
        ready = true;
        printDialog->accept();
    });
    QTest::mouseClick(button(dialog, "m_PrintBtn"), Qt::LeftButton);

    QCOMPARE(title, QStringLiteral("Print EULA"));
    // Tells a cancelled dialog from one in which the answer did not find its widgets: in the
    // second case accept is true but ready has stayed false.
    QCOMPARE(ready, accept);
    QCOMPARE(QFileInfo::exists(pdf), accept);
    if (accept)
        QVERIFY(readAll(pdf).startsWith("%PDF-"));
    // The print dialog must not stay behind as a child of the dialog, where each further print
    // would add another.
    QVERIFY(!dialog.findChild<QPrintDialog*>());
}

void tst_EulaDialog::printToPdf()
{
    // A long agreement runs over several pages.
    QStringList paragraphs;
    for (int i = 1; i <= 120; ++i)
        paragraphs << QStringLiteral("<p>§ %1. Die Software darf genutzt werden.</p>").arg(i);
    EulaDialog dialog;
    dialog.setLicenseText(kGerman, paragraphs.join(QString()));
    dialog.show();

    const QString pdf = wyl::test::homePath() + QStringLiteral("/direct.pdf");
    QPrinter printer(QPrinter::ScreenResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    dialog.print(&printer);
    const QByteArray bytes = readAll(pdf);
    QVERIFY(bytes.startsWith("%PDF-"));
    // Counts the page objects by the character that follows "/Page". Searching for "/Type /Page"
    // alone would also count "/Type /Pages", the node that holds the pages together.
    const int pages = bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r")
        + bytes.count("/Type /Page ") + bytes.count("/Type /Page/");
    QVERIFY2(pages >= 2, qPrintable(QString::number(pages)));
}

void tst_EulaDialog::textsFit_data()
{
    QTest::addColumn<bool>("german");
    QTest::addColumn<int>("points");
    // 0 stands for the font as it is. It gives row names such as "German", the others such as
    // "German, 12 pt".
    for (int points : { 0, 12, 15 }) {
        const QByteArray size = points ? ", " + QByteArray::number(points) + " pt" : "";
        QTest::newRow("English" + size) << false << points;
        QTest::newRow("German" + size) << true << points;
    }
}

// At the dialog's first size, with the library's own catalogue, and with the larger fonts some
// users choose: then the dialog grows to fit.
void tst_EulaDialog::textsFit()
{
    QFETCH(bool, german);
    QFETCH(int, points);
    QTranslator translator;
    if (german) {
        QVERIFY(translator.load(QStringLiteral(WYL_CATALOGUE_QM)));
        QVERIFY(QCoreApplication::installTranslator(&translator));
    }
    const QFont applicationFont = wyl::test::enlargeApplicationFont(points);
    // Gathered inside the block and checked only after the font and the translator are put back,
    // so a text that does not fit cannot spoil the tests that follow.
    QStringList clipped;
    QSize shown;
    {
        EulaDialog dialog;
        dialog.setLicenseText(kGerman, textOf(kGerman));
        // Makes sure that the catalogue is in use, or is not; otherwise the German rows could pass
        // with English texts.
        QCOMPARE(button(dialog, "m_DisagreeBtn")->text(),
            german ? QStringLiteral("A&blehnen") : QStringLiteral("&Disagree"));
        dialog.show();
        // Lets the pending layout and resize events run, so that the size and the clipping are
        // measured in the final state.
        QCoreApplication::processEvents();
        shown = dialog.size();
        clipped = wyl::test::clippedTexts(&dialog) + wyl::test::clippedPopups(&dialog);
    }
    QApplication::setFont(applicationFont);
    if (german)
        QCoreApplication::removeTranslator(&translator);
    // Without enlargement the dialog must not grow at all, not even for the German texts.
    if (!points)
        QCOMPARE(shown, QSize(512, 342));
    QVERIFY2(shown.width() >= 512 && shown.height() >= 342,
        qPrintable(QStringLiteral("%1x%2").arg(shown.width()).arg(shown.height())));
    QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(QLatin1String("; "))));
}

void tst_EulaDialog::mnemonics_data()
{
    QTest::addColumn<bool>("german");
    QTest::newRow("English") << false;
    QTest::newRow("German") << true;
}

void tst_EulaDialog::mnemonics()
{
    QFETCH(bool, german);
    QTranslator translator;
    if (german) {
        QVERIFY(translator.load(QStringLiteral(WYL_CATALOGUE_QM)));
        QVERIFY(QCoreApplication::installTranslator(&translator));
    }
    EulaDialog dialog;
    dialog.setLicenseText(kEnglish, textOf(kEnglish));
    dialog.show();
    const QString agree = button(dialog, "m_AcceptBtn")->text();
    // Collected while the dialog still has its translated texts; the translator is removed before
    // the checks, which may end the test.
    const QStringList faults = wyl::test::mnemonicFaults(&dialog);
    if (german)
        QCoreApplication::removeTranslator(&translator);
    // The text is compared without its mnemonic sign, "A&nnehmen" as "Annehmen", so moving the
    // sign to another letter does not break this line.
    QCOMPARE(QString(agree).remove(QLatin1Char('&')),
        german ? QStringLiteral("Annehmen") : QStringLiteral("Agree"));
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1String("; "))));
}

void tst_EulaDialog::returnTriggersTheFocusedButton_data()
{
    QTest::addColumn<QString>("focused");
    // The title of the dialog that Return opens, or empty.
    QTest::addColumn<QString>("opens");
    QTest::addColumn<int>("result");
    // Stands for "the dialog stays open". It must be negative, since the real results are 0 for
    // Rejected and 1 for Accepted.
    const int open = -1;
    QTest::newRow("Print...") << "m_PrintBtn"
                              << "Print EULA" << open;
    QTest::newRow("Save...") << "m_SaveAsBtn"
                             << "Save EULA" << open;
    QTest::newRow("Disagree") << "m_DisagreeBtn"
                              << "" << int(QDialog::Rejected);
    QTest::newRow("Agree") << "m_AcceptBtn"
                           << "" << int(QDialog::Accepted);
    // Elsewhere Return means the default button, Agree.
    QTest::newRow("language list") << "m_LanguageList"
                                   << "" << int(QDialog::Accepted);
    QTest::newRow("licence text") << "m_LicenseView"
                                  << "" << int(QDialog::Accepted);
}

void tst_EulaDialog::returnTriggersTheFocusedButton()
{
    QFETCH(QString, focused);
    QFETCH(QString, opens);
    QFETCH(int, result);
    EulaDialog dialog;
    dialog.setLicenseText(kEnglish, textOf(kEnglish));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    auto* widget = dialog.findChild<QWidget*>(focused);
    widget->setFocus();
    // Focus is only given in an active window, hence the wait above. Without this check a key sent
    // to the wrong place would look like a fault of the dialog.
    QCOMPARE(QApplication::focusWidget(), widget);
    // Closes the print or file dialog that Return opens; this test's own, so that it ends here.
    QString opened;
    QTimer answer;
    connect(&answer, &QTimer::timeout, [&opened, &dialog] {
        auto* shown = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        // The dialog under test is modal itself and so may be the active modal widget; without the
        // comparison the timer would reject it.
        if (shown && shown != &dialog && shown->isVisible()) {
            opened = shown->windowTitle();
            shown->reject();
        }
    });
    // Started before the key press, because that call may block in the dialog it opens until the
    // timer has closed it.
    answer.start(10);
    QTest::keyClick(widget, Qt::Key_Return);
    // For the rows that open nothing both strings are empty and this passes at once; the next two
    // checks then decide.
    QTRY_COMPARE(opened, opens);
    QCOMPARE(dialog.isVisible(), result < 0);
    if (result >= 0)
        QCOMPARE(dialog.result(), result);
}

// Tab visits the language list, the text, then the buttons from the left, as the screen shows
// them.
void tst_EulaDialog::tabFollowsTheScreen()
{
    EulaDialog dialog;
    dialog.setLicenseText(kEnglish, textOf(kEnglish));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    QComboBox* list = languageList(dialog);
    list->setFocus();
    // The expected order comes from where the widgets stand on the screen, so the test follows a
    // changed layout. The size, 6, is the list, the text and the four buttons.
    const QStringList expected = wyl::test::screenOrder(&dialog);
    QCOMPARE(expected.size(), 6);
    QCOMPARE(wyl::test::tabChain(list, false), expected);
}

void tst_EulaDialog::accessibleNames()
{
    EulaDialog dialog;
    dialog.setLicenseText(kEnglish, textOf(kEnglish));
    dialog.show();
    const QStringList unnamed = wyl::test::unnamedControls(&dialog);
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QLatin1String(", "))));
}

void tst_EulaDialog::readableInEveryPalette_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QString>("part");
    // Two palettes by four parts give eight rows, such as "dark, m_PrintBtn".
    for (bool dark : { false, true }) {
        for (const char* part : { "m_LanguageLabel", "m_LicenseView", "m_PrintBtn", "m_AcceptBtn" })
            QTest::addRow("%s, %s", dark ? "dark" : "light", part)
                << dark << QString::fromLatin1(part);
    }
}

void tst_EulaDialog::readableInEveryPalette()
{
    QFETCH(bool, dark);
    QFETCH(QString, part);
    // Has to be a named object made before the dialog; an unnamed one would be destroyed at the
    // end of this statement.
    const wyl::test::DarkApplicationPalette palette(dark);
    EulaDialog dialog;
    dialog.setLicenseText(kEnglish, textOf(kEnglish));
    dialog.show();
    // The contrast is measured on the window as shown, so it has to be on the screen first.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    const double ratio = wyl::test::contrastWithin(&dialog, dialog.findChild<QWidget*>(part));
    QVERIFY2(ratio >= 4.5, qPrintable(QStringLiteral("%1:1").arg(ratio)));
}

// Switched to German while it is open, the dialog keeps the chosen language and its text.
void tst_EulaDialog::languageChangeKeepsValues()
{
    EulaDialog dialog;
    for (const QString& language : { kGerman, kEnglish, kFrench })
        dialog.setLicenseText(language, textOf(language));
    dialog.setDefaultLanguage(kEnglish);
    dialog.show();
    // Index 2 is Français, while the default is English. If the change of language rebuilt the
    // list from the default, the selection would visibly jump back.
    languageList(dialog)->setCurrentIndex(2);
    QTranslator translator;
    QVERIFY(translator.load(QStringLiteral(WYL_CATALOGUE_QM)));
    QVERIFY(QCoreApplication::installTranslator(&translator));
    // Installing a translator reaches the open window through a posted event, so the new title
    // appears only once events have been processed.
    QTRY_COMPARE(dialog.windowTitle(), QStringLiteral("Endbenutzer-Lizenzvertrag (EULA)"));
    QCOMPARE(button(dialog, "m_AcceptBtn")->text(), QStringLiteral("A&nnehmen"));
    QCOMPARE(languageList(dialog)->currentText(), kFrench);
    QCOMPARE(view(dialog)->toPlainText(), textOf(kFrench));
    // The name for screen readers is translated text too and has to change along with the visible
    // ones.
    QCOMPARE(view(dialog)->accessibleName(), QStringLiteral("Lizenzvertrag"));
    QVERIFY(QCoreApplication::removeTranslator(&translator));
    QTRY_COMPARE(button(dialog, "m_AcceptBtn")->text(), QStringLiteral("&Agree"));
    // The names of the licence languages come from the caller, so translating the dialog back and
    // forth leaves them as they were.
    QCOMPARE(itemsOf(languageList(dialog)), (QStringList { kGerman, kEnglish, kFrench }));
}

WYL_TEST_MAIN(tst_EulaDialog)
#include "tst_euladialog.moc"
