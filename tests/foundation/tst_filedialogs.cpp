// SPDX-License-Identifier: LGPL-2.1-or-later
#include <wyl/fileutils.h>
#include <wyl/settings.h>
#include <wyl/utils.h>

#include "wyltest.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>

#include <functional>

using wyl::FileUtils;
using wyl::Settings;

namespace {

// Drives the library's blocking file dialogs and message boxes from inside their own event loops
// and checks both what they show and what they leave in the settings. A test first arms an answer
// with whenModal() or answerFileDialog(), then makes the blocking call; the answer records the
// window's state, closes it, and the checks run once the call has returned. The order matters,
// since nothing armed after the call could run in time. init() resets the two remembered folders
// before each data row, so rows do not depend on each other.
const QString kGeneralKey = QStringLiteral("/general/lastFileDirectory");
const QString kPicturesKey = QStringLiteral("/general/PicturesLocation");

// The settings in which the tests plant remembered folders and afterwards look for changes.
QSettings* store()
{
    return wyl::test::TestApplication::testSettings();
}

// What the test saw of the dialog before answering it.
struct Seen
{
    // The folder the dialog opened in, recorded before the answer moves it elsewhere.
    QString folder;
    // Stays empty when the dialog has no child named fileNameEdit.
    QString typedName;
    QString nameFilter;
    QString title;
    // Tells a dialog that never appeared, or a window of another kind, from one whose fields were
    // really empty.
    bool shown = false;
};

// Answers the next modal window as soon as it is shown. A window the answer fails to close is
// rejected a little later, so that a wrong answer fails the test instead of hanging it.
void whenModal(std::function<void(QWidget*)> answer)
{
    // Polling works because a modal dialog runs a nested event loop that still delivers timer
    // events while the caller is blocked.
    auto* timer = new QTimer(qApp);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, answer] {
        // A window can be the active modal one before it is visible; such a tick is skipped and
        // the next one, 10 ms later, looks again.
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        // Stopped before answering, so the answer runs once even if it lets further events
        // through.
        timer->stop();
        // Deleting the timer directly would destroy this lambda and its captured answer while they
        // are still running; deleteLater() waits until control is back in the event loop.
        timer->deleteLater();
        // Becomes null if the answer deletes the window, as parentDeletedWhileAsking() does, and
        // the delayed check below then does nothing.
        QPointer<QWidget> guard = modal;
        answer(modal);
        // The answer may have deleted the window, so it cannot be the timer's context.
        QTimer::singleShot(3000, qApp, [guard] {
            // A null guard makes the cast null too, so a deleted window and one that has already
            // closed are both passed over.
            if (auto* dialog = qobject_cast<QDialog*>(guard.data());
                dialog && dialog->isVisible()) {
                qWarning("the test's answer did not close the dialog");
                dialog->reject();
            }
        });
    });
    timer->start();
}

// Chooses @p names (relative to @p folder) in the next file dialog, or cancels it when empty.
void answerFileDialog(Seen* seen, const QString& folder, const QStringList& names,
    const QString& nameFilter = QString())
{
    // Captures by copy, because the parameters are gone when the dialog appears. The pointer seen
    // is copied, not its target, so the caller's Seen must outlive the dialog.
    whenModal([=](QWidget* window) {
        auto* dialog = qobject_cast<QFileDialog*>(window);
        // A window of another kind is rejected so that the blocked call returns; seen->shown stays
        // false, and a test that checks it fails.
        if (!dialog) {
            qWarning("expected a file dialog, got %s", window->metaObject()->className());
            static_cast<QDialog*>(window)->reject();
            return;
        }
        seen->shown = true;
        seen->folder = dialog->directory().absolutePath();
        seen->nameFilter = dialog->selectedNameFilter();
        seen->title = dialog->windowTitle();
        if (auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
            seen->typedName = edit->text();
        // Comes after the recording, so a cancelled dialog still reports its starting folder,
        // filter and title.
        if (names.isEmpty()) {
            dialog->reject();
            return;
        }
        if (!nameFilter.isEmpty())
            dialog->selectNameFilter(nameFilter);
        // The folder is set before the names are typed, because the dialog resolves relative names
        // against its current folder: one.jpg becomes m_picked + "/one.jpg".
        dialog->setDirectory(folder);
        QStringList quoted;
        // QFileDialog takes several files as quoted names separated by spaces, so two.jpg and
        // one.jpg are typed as "two.jpg" "one.jpg". A single name goes in without quotes.
        for (const QString& name : names)
            quoted << QLatin1Char('"') + name + QLatin1Char('"');
        auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        edit->setText(names.size() == 1 ? names.first() : quoted.join(QLatin1Char(' ')));
        // accept() is protected in QFileDialog but public in QDialog, hence the cast. The call is
        // virtual, so the file dialog's own checks of the typed names still run.
        static_cast<QDialog*>(dialog)->accept();
    });
}

QString makeFolder(const QString& relative)
{
    // Creates missing parents as well and succeeds when the folder is already there, so several
    // rows may ask for the same one.
    QDir(wyl::test::homePath()).mkpath(relative);
    return QDir(wyl::test::homePath()).absoluteFilePath(relative);
}

void touch(const QString& path)
{
    QFile file(path);
    // A failed QVERIFY leaves only this helper: the test is marked as failed, but the caller
    // carries on. WriteOnly empties a file that already exists.
    QVERIFY(file.open(QIODevice::WriteOnly));
}

} // namespace

class tst_FileDialogs : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();

    void openDialogs_data();
    void openDialogs();
    void openSeveralWithLocation();
    void startsInNearestExistingFolder_data();
    void startsInNearestExistingFolder();
    void saveDialog_data();
    void saveDialog();

    void saveQuestion_data();
    void saveQuestion();
    void saveQuestionWithOwnIcon();
    void messages_data();
    void messages();
    void parentDeletedWhileAsking_data();
    void parentDeletedWhileAsking();

    void stylesheetWithResource();

private:
    // These hold absolute paths: the first two are the folders planted under kGeneralKey and
    // kPicturesKey, the third is where the open dialogs' answers choose their files.
    QString m_general;
    QString m_pictures;
    QString m_picked;
};

void tst_FileDialogs::initTestCase()
{
    // The answers reach into Qt's own dialog for the fileNameEdit child and call accept() on it; a
    // native platform dialog would offer neither a line edit to fill nor a widget to find.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    m_general = makeFolder(QStringLiteral("work/general"));
    m_pictures = makeFolder(QStringLiteral("work/pictures"));
    m_picked = makeFolder(QStringLiteral("work/picked"));
    // The files must really exist, since an open dialog for existing files refuses to accept a
    // name it cannot find.
    touch(m_picked + QStringLiteral("/one.jpg"));
    touch(m_picked + QStringLiteral("/two.jpg"));
    touch(m_picked + QStringLiteral("/notes.txt"));
}

void tst_FileDialogs::init()
{
    // Qt Test calls init() before each data row, which undoes the folder an accepted row has
    // remembered.
    store()->setValue(kGeneralKey, m_general);
    store()->setValue(kPicturesKey, m_pictures);
}

// Selects the overload a row calls; test data carries it as an int. OneFromList has to stay last,
// because parentDeletedWhileAsking_data() loops up to it, and the values must stay below 100,
// where that test's other forms begin.
enum class OpenForm
{
    SeveralWithLocation,
    Several,
    OneWithLocation,
    One,
    OneFromListWithLocation,
    OneFromList
};

void tst_FileDialogs::openDialogs_data()
{
    QTest::addColumn<int>("form");
    QTest::addColumn<bool>("accept");
    QTest::addColumn<bool>("usesLocation");
    const struct
    {
        const char* name;
        OpenForm form;
        bool location;
    } forms[] = {
        { "several, location", OpenForm::SeveralWithLocation, true },
        { "several", OpenForm::Several, false },
        { "one, location", OpenForm::OneWithLocation, true },
        { "one", OpenForm::One, false },
        { "one of a list, location", OpenForm::OneFromListWithLocation, true },
        { "one of a list", OpenForm::OneFromList, false },
    };
    // Each form gives two rows, one that chooses a file and one that cancels, so six forms make
    // twelve rows.
    for (const auto& each : forms) {
        QTest::addRow("%s, chosen", each.name) << int(each.form) << true << each.location;
        QTest::addRow("%s, cancelled", each.name) << int(each.form) << false << each.location;
    }
}

void tst_FileDialogs::openDialogs()
{
    QFETCH(int, form);
    QFETCH(bool, accept);
    QFETCH(bool, usesLocation);
    const QString filter = QStringLiteral("Images (*.jpg);;All files (*)");
    const QStringList filters = filter.split(QStringLiteral(";;"));
    const auto pictures = QStandardPaths::PicturesLocation;
    QWidget parent;

    Seen seen;
    // An empty list tells the answer to cancel.
    answerFileDialog(
        &seen, m_picked, accept ? QStringList { QStringLiteral("one.jpg") } : QStringList {});
    QStringList result;
    switch (OpenForm(form)) {
    case OpenForm::SeveralWithLocation:
        result = FileUtils::getOpenFileNames(&parent, pictures, QStringLiteral("Caption"), filter);
        break;
    case OpenForm::Several:
        result = FileUtils::getOpenFileNames(&parent, QStringLiteral("Caption"), filter);
        break;
    case OpenForm::OneWithLocation:
        result << FileUtils::getOpenFileName(&parent, pictures, QStringLiteral("Caption"), filter);
        break;
    case OpenForm::One:
        result << FileUtils::getOpenFileName(&parent, QStringLiteral("Caption"), filter);
        break;
    case OpenForm::OneFromListWithLocation:
        result << FileUtils::getOpenFileName(&parent, pictures, QStringLiteral("Caption"), filters);
        break;
    case OpenForm::OneFromList:
        result << FileUtils::getOpenFileName(&parent, QStringLiteral("Caption"), filters);
        break;
    }
    // A cancelled single-file call puts an empty string into the list. Removing it lets both kinds
    // of call be checked alike: cancelled means an empty list.
    result.removeAll(QString());

    QVERIFY(seen.shown);
    QCOMPARE(seen.title, QStringLiteral("Caption"));
    // An overload with a location starts from that location's own key, the others from the general
    // one.
    QCOMPARE(seen.folder, usesLocation ? m_pictures : m_general);
    QCOMPARE(seen.nameFilter, QStringLiteral("Images (*.jpg)"));
    if (!accept) {
        QVERIFY(result.isEmpty());
        QCOMPARE(store()->value(kGeneralKey).toString(), m_general);
        QCOMPARE(store()->value(kPicturesKey).toString(), m_pictures);
        return;
    }
    QCOMPARE(result, QStringList { m_picked + QStringLiteral("/one.jpg") });
    // Only the key the dialog started from may change. For "one, location" chosen, the Pictures
    // key moves from work/pictures to work/picked while the general key keeps work/general.
    QCOMPARE(store()->value(usesLocation ? kPicturesKey : kGeneralKey).toString(), m_picked);
    QCOMPARE(store()->value(usesLocation ? kGeneralKey : kPicturesKey).toString(),
        usesLocation ? m_general : m_pictures);
}

void tst_FileDialogs::openSeveralWithLocation()
{
    const QString filter = QStringLiteral("Images (*.jpg);;Text (*.txt);;All files (*)");
    QString selected = QStringLiteral("All files (*)");
    Seen seen;
    answerFileDialog(&seen, m_picked, { QStringLiteral("two.jpg"), QStringLiteral("one.jpg") },
        QStringLiteral("Images (*.jpg)"));
    const QStringList files = FileUtils::getOpenFileNames(
        nullptr, QStandardPaths::PicturesLocation, QStringLiteral("Pick"), filter, &selected);

    // The filter passed in through selected is preselected, although it is the last in the list;
    // the answer then switches to Images, which is what selected holds after the call.
    QCOMPARE(seen.nameFilter, QStringLiteral("All files (*)"));
    QCOMPARE(files.size(), 2);
    // The answer types two.jpg first; the checks leave the order of the returned files open.
    QVERIFY(files.contains(m_picked + QStringLiteral("/one.jpg")));
    QVERIFY(files.contains(m_picked + QStringLiteral("/two.jpg")));
    QCOMPARE(selected, QStringLiteral("Images (*.jpg)"));
    QCOMPARE(store()->value(kPicturesKey).toString(), m_picked);
    QCOMPARE(store()->value(kGeneralKey).toString(), m_general);

    // Cancelling leaves the filter as it was.
    answerFileDialog(&seen, m_picked, {});
    // This second call starts with the filter the first one wrote to selected, so the dialog shows
    // Images at once.
    QVERIFY(FileUtils::getOpenFileNames(
        nullptr, QStandardPaths::PicturesLocation, QStringLiteral("Pick"), filter, &selected)
                .isEmpty());
    QCOMPARE(seen.nameFilter, QStringLiteral("Images (*.jpg)"));
    QCOMPARE(selected, QStringLiteral("Images (*.jpg)"));
}

void tst_FileDialogs::startsInNearestExistingFolder_data()
{
    QTest::addColumn<int>("form");
    QTest::newRow("several") << int(OpenForm::SeveralWithLocation);
    QTest::newRow("one") << int(OpenForm::OneWithLocation);
    QTest::newRow("one of a list") << int(OpenForm::OneFromListWithLocation);
}

// With the remembered folder gone and no Pictures folder either, a dialog opens in the home
// folder with no file name typed in, and the remembered folder stays as it was.
void tst_FileDialogs::startsInNearestExistingFolder()
{
    QFETCH(int, form);
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    const QString away = pictures + QStringLiteral(".away");
    QVERIFY(QDir().rename(pictures, away));
    // A failed check returns from the test early; the guard puts the Pictures folder back even
    // then, so later rows and tests still find it.
    const auto restore = qScopeGuard([&] { QDir().rename(away, pictures); });
    // Only the last two levels are missing: m_pictures itself still exists. The expected start is
    // nevertheless the home folder, not this closest ancestor.
    const QString gone = m_pictures + QStringLiteral("/gone/deeper");
    store()->setValue(kPicturesKey, gone);

    Seen seen;
    answerFileDialog(&seen, m_picked, {});
    const auto location = QStandardPaths::PicturesLocation;
    const QString filter = QStringLiteral("Images (*.jpg)");
    switch (OpenForm(form)) {
    case OpenForm::SeveralWithLocation:
        QVERIFY(FileUtils::getOpenFileNames(nullptr, location, QStringLiteral("Open"), filter)
                    .isEmpty());
        break;
    case OpenForm::OneWithLocation:
        QVERIFY(FileUtils::getOpenFileName(nullptr, location, QStringLiteral("Open"), filter)
                    .isEmpty());
        break;
    default:
        QVERIFY(FileUtils::getOpenFileName(
            nullptr, location, QStringLiteral("Open"), QStringList { filter })
                    .isEmpty());
        break;
    }
    QVERIFY(seen.shown);
    QCOMPARE(seen.folder, wyl::test::homePath());
    // A missing folder taken for a file path would leave "deeper" in the name field.
    QCOMPARE(seen.typedName, QString());
    QCOMPARE(store()->value(kPicturesKey).toString(), gone);
}

void tst_FileDialogs::saveDialog_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("generalFolder");
    QTest::addColumn<bool>("withLocation");
    QTest::addColumn<QString>("startFolder");
    QTest::addColumn<QString>("startName");
    QTest::addColumn<bool>("accept");
    const QString general
        = QDir(wyl::test::homePath()).absoluteFilePath(QStringLiteral("work/general"));
    const QString picked
        = QDir(wyl::test::homePath()).absoluteFilePath(QStringLiteral("work/picked"));
    const QString gone = QDir(wyl::test::homePath()).absoluteFilePath(QStringLiteral("work/gone"));
    const QString documents
        = QDir(wyl::test::homePath()).absoluteFilePath(QStringLiteral("Documents"));
    QTest::newRow("bare name, location")
        << "new.png" << general << true << general << "new.png" << true;
    QTest::newRow("bare name") << "new.png" << general << false << general << "new.png" << true;
    QTest::newRow("absolute name") << picked + QStringLiteral("/other.png") << general << true
                                   << picked << QStringLiteral("other.png") << true;
    // Both gone and deeper are missing below work, so the dialog is expected to climb two levels
    // and open in work, keeping only other.png as the name.
    QTest::newRow("absolute name in a missing folder")
        << gone + QStringLiteral("/deeper/other.png") << general << true
        << QDir(wyl::test::homePath()).absoluteFilePath(QStringLiteral("work"))
        << QStringLiteral("other.png") << true;
    // The row passes the Pictures location, yet the expected fallback is Documents: for saving,
    // the location does not decide the starting folder.
    QTest::newRow("remembered folder gone")
        << "new.png" << gone << true << documents << "new.png" << true;
    QTest::newRow("cancelled") << "new.png" << general << true << general << "new.png" << false;
    // A file of the folder, not a Qt resource.
    QTest::newRow("name starting with a colon")
        << ":new.png" << general << true << general << ":new.png" << true;
}

void tst_FileDialogs::saveDialog()
{
    QFETCH(QString, fileName);
    QFETCH(QString, generalFolder);
    QFETCH(bool, withLocation);
    QFETCH(QString, startFolder);
    QFETCH(QString, startName);
    QFETCH(bool, accept);
    store()->setValue(kGeneralKey, generalFolder);
    const QString target = makeFolder(QStringLiteral("work/saved"));
    // An existing chosen.png would make the dialog ask about overwriting, a second modal window
    // for which no answer is armed.
    QFile::remove(target + QStringLiteral("/chosen.png"));
    QString selected = QStringLiteral("PNG (*.png)");

    Seen seen;
    answerFileDialog(
        &seen, target, accept ? QStringList { QStringLiteral("chosen.png") } : QStringList {});
    const QString filter = QStringLiteral("JPEG (*.jpg);;PNG (*.png)");
    const QString result = withLocation
        ? FileUtils::getSaveFileName(nullptr, QStandardPaths::PicturesLocation,
            QStringLiteral("Save"), filter, fileName, &selected)
        : FileUtils::getSaveFileName(nullptr, QStringLiteral("Save"), filter, fileName, &selected);

    QVERIFY(seen.shown);
    QCOMPARE(seen.folder, startFolder);
    QCOMPARE(seen.typedName, startName);
    // Taken from selected, since JPEG comes first in the filter list.
    QCOMPARE(seen.nameFilter, QStringLiteral("PNG (*.png)"));
    // Saving remembers its folder under the general key even when a location is passed, so the
    // Pictures key keeps its value in each row.
    QCOMPARE(store()->value(kPicturesKey).toString(), m_pictures);
    if (accept) {
        QCOMPARE(result, target + QStringLiteral("/chosen.png"));
        QCOMPARE(store()->value(kGeneralKey).toString(), target);
    } else {
        QVERIFY(result.isEmpty());
        QCOMPARE(store()->value(kGeneralKey).toString(), generalFolder);
    }
}

void tst_FileDialogs::saveQuestion_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("result");
    // The two keys test the box's default and escape buttons without naming them; Discard has
    // neither role, so its row clicks the button.
    QTest::newRow("return key") << "return" << int(QMessageBox::Save);
    QTest::newRow("discard") << "discard" << int(QMessageBox::Discard);
    QTest::newRow("escape") << "escape" << int(QMessageBox::Cancel);
}

void tst_FileDialogs::saveQuestion()
{
    QFETCH(QString, answer);
    QFETCH(int, result);
    QString text;
    QString informative;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    // Capturing by reference works because the call below blocks until the box has closed, while
    // these locals are still alive.
    whenModal([&](QWidget* window) {
        auto* box = qobject_cast<QMessageBox*>(window);
        // On failure this leaves only the lambda; the window then stays open until whenModal()
        // rejects it after three seconds.
        QVERIFY(box);
        text = box->text();
        informative = box->informativeText();
        icon = box->icon();
        buttons = box->standardButtons();
        // Translates the button pointer back into its enum value, so it can be compared after the
        // box is gone.
        defaultButton = box->standardButton(box->defaultButton());
        if (answer == QLatin1String("return"))
            QTest::keyClick(box, Qt::Key_Return);
        else if (answer == QLatin1String("escape"))
            QTest::keyClick(box, Qt::Key_Escape);
        else
            box->button(QMessageBox::Discard)->click();
    });
    // The long path shows that only the file name reaches the question, and the null pixmap
    // selects the standard question icon.
    const int chosen = FileUtils::displaySaveFileMessage(
        nullptr, QStringLiteral("/very/deep/folder/of/my/Holiday Album.pt"), QPixmap());

    QCOMPARE(chosen, result);
    QCOMPARE(text,
        QStringLiteral(
            "Do you want to save the changes made to the document \"Holiday Album.pt\"?"));
    QCOMPARE(informative, QStringLiteral("Your changes will be lost if you don't save them."));
    QCOMPARE(icon, QMessageBox::Question);
    QCOMPARE(buttons, QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
    QCOMPARE(defaultButton, QMessageBox::Save);
}

void tst_FileDialogs::saveQuestionWithOwnIcon()
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::blue);
    QWidget parent;
    // Starts as Question so that the NoIcon check cannot pass unless the box was really seen.
    QMessageBox::Icon icon = QMessageBox::Question;
    QSize pixmapSize;
    QWidget* boxParent = nullptr;
    whenModal([&](QWidget* window) {
        auto* box = qobject_cast<QMessageBox*>(window);
        QVERIFY(box);
        icon = box->icon();
        pixmapSize = box->iconPixmap().size();
        boxParent = box->parentWidget();
        box->button(QMessageBox::Cancel)->click();
    });
    QCOMPARE(FileUtils::displaySaveFileMessage(&parent, QStringLiteral("plain.txt"), pixmap),
        int(QMessageBox::Cancel));
    // QMessageBox reports NoIcon once a pixmap of one's own is set. The pixmap's size is only
    // checked for not being empty, which leaves room for scaling.
    QCOMPARE(icon, QMessageBox::NoIcon);
    QVERIFY(!pixmapSize.isEmpty());
    QCOMPARE(boxParent, &parent);
}

void tst_FileDialogs::messages_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("icon");
    QTest::newRow("any icon") << 0 << int(QMessageBox::Question);
    QTest::newRow("info") << 1 << int(QMessageBox::Information);
    QTest::newRow("warning") << 2 << int(QMessageBox::Warning);
    QTest::newRow("error") << 3 << int(QMessageBox::Critical);
}

void tst_FileDialogs::messages()
{
    QFETCH(int, kind);
    QFETCH(int, icon);
    QWidget parent;
    QString text;
    QString informative;
    // No QMessageBox icon has the value -1, so a box that never appeared cannot match a row.
    int shownIcon = -1;
    QMessageBox::StandardButtons buttons;
    QWidget* boxParent = nullptr;
    whenModal([&](QWidget* window) {
        auto* box = qobject_cast<QMessageBox*>(window);
        QVERIFY(box);
        text = box->text();
        informative = box->informativeText();
        shownIcon = box->icon();
        buttons = box->standardButtons();
        boxParent = box->parentWidget();
        QTest::keyClick(box, Qt::Key_Return);
    });
    const QString main = QStringLiteral("The photo could not be read.");
    const QString detail = QStringLiteral("It may be damaged.");
    // Kind 0 passes the icon itself; the other three functions take none and must choose the one
    // their row expects.
    switch (kind) {
    case 0:
        wyl::Utils::displayMessage(&parent, main, detail, QMessageBox::Question);
        break;
    case 1:
        wyl::Utils::displayInfoMessage(&parent, main, detail);
        break;
    case 2:
        wyl::Utils::displayWarningMessage(&parent, main, detail);
        break;
    case 3:
        wyl::Utils::displayErrorMessage(&parent, main, detail);
        break;
    }
    QCOMPARE(text, main);
    QCOMPARE(informative, detail);
    QCOMPARE(shownIcon, icon);
    QCOMPARE(buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(boxParent, &parent);
}

void tst_FileDialogs::parentDeletedWhileAsking_data()
{
    QTest::addColumn<int>("form"); // an OpenForm, or one of the three below
    for (int form = 0; form <= int(OpenForm::OneFromList); ++form)
        QTest::addRow("open form %d", form) << form;
    // 100 to 102 lie clear of the OpenForm values 0 to 5, so one switch can handle both sets.
    QTest::newRow("save") << 100;
    QTest::newRow("save question") << 101;
    QTest::newRow("message") << 102;
}

// A window may go while its dialog is open, for example closed by a timer or a network reply;
// it takes the dialog with it. The caller gets the cancelled answer, nothing is remembered.
void tst_FileDialogs::parentDeletedWhileAsking()
{
    QFETCH(int, form);
    const QString filter = QStringLiteral("Images (*.jpg);;All files (*)");
    const auto pictures = QStandardPaths::PicturesLocation;
    // A QPointer turns null when the widget is deleted, which lets the test confirm the deletion
    // without touching freed memory.
    QPointer<QWidget> parent = new QWidget;
    bool asked = false;
    whenModal([&](QWidget* window) {
        // Compared before the deletion, because window is a child of parent and both pointers are
        // dead after the next line.
        asked = window->parentWidget() == parent;
        // Destroys the dialog while the library call that opened it is still waiting in its event
        // loop; that call must return without using the dialog again.
        delete parent.data();
    });

    QStringList result;
    // Differs from each standard button, so the comparison with Cancel proves that the call
    // returned an answer.
    int answer = -1;
    switch (form) {
    case int(OpenForm::SeveralWithLocation):
        result = FileUtils::getOpenFileNames(parent, pictures, QStringLiteral("Open"), filter);
        break;
    case int(OpenForm::Several):
        result = FileUtils::getOpenFileNames(parent, QStringLiteral("Open"), filter);
        break;
    case int(OpenForm::OneWithLocation):
        result << FileUtils::getOpenFileName(parent, pictures, QStringLiteral("Open"), filter);
        break;
    case int(OpenForm::One):
        result << FileUtils::getOpenFileName(parent, QStringLiteral("Open"), filter);
        break;
    case int(OpenForm::OneFromListWithLocation):
        result << FileUtils::getOpenFileName(
            parent, pictures, QStringLiteral("Open"), filter.split(QStringLiteral(";;")));
        break;
    case int(OpenForm::OneFromList):
        result << FileUtils::getOpenFileName(
            parent, QStringLiteral("Open"), filter.split(QStringLiteral(";;")));
        break;
    case 100:
        result << FileUtils::getSaveFileName(
            parent, QStringLiteral("Save"), filter, QStringLiteral("new.jpg"));
        break;
    case 101:
        answer = FileUtils::displaySaveFileMessage(parent, QStringLiteral("a.pt"), QPixmap());
        break;
    case 102:
        // Returns nothing to compare; this row passes if the call comes back and the settings are
        // unchanged.
        wyl::Utils::displayErrorMessage(parent, QStringLiteral("Failed."), QString());
        break;
    }
    result.removeAll(QString());

    QVERIFY(asked);
    QVERIFY(!parent);
    QVERIFY(result.isEmpty());
    // Only the save question returns a button; the other forms leave answer at -1.
    if (form == 101)
        QCOMPARE(answer, int(QMessageBox::Cancel));
    QCOMPARE(store()->value(kGeneralKey).toString(), m_general);
    QCOMPARE(store()->value(kPicturesKey).toString(), m_pictures);
}

void tst_FileDialogs::stylesheetWithResource()
{
    // A missing resource, a missing file and an empty path all yield an empty string.
    QCOMPARE(FileUtils::stylesheetWithResource(QStringLiteral(":/no/such/style.qss")), QString());
    QCOMPARE(
        FileUtils::stylesheetWithResource(wyl::test::homePath() + QStringLiteral("/missing.qss")),
        QString());
    QCOMPARE(FileUtils::stylesheetWithResource(QString()), QString());

    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("style.qss"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The escapes are the UTF-8 bytes of two non-ASCII letters, so the comparison below fails if
    // the file is decoded as Latin-1.
    file.write("QLabel { font-family: \"Gr\xc3\xbc\xc3\x9f\"; }\n");
    // The length is given because the literal begins with a zero byte and would otherwise count as
    // empty: 1 zero plus 14 characters make 15. The expected text stops before that zero.
    file.write(QByteArray("\0trailing bytes", 15));
    // Closing flushes the buffered bytes to disk, so that the call below reads the complete file.
    file.close();
    QCOMPARE(FileUtils::stylesheetWithResource(path),
        QStringLiteral("QLabel { font-family: \"Gr\u00fc\u00df\"; }\n"));
}

WYL_TEST_MAIN(tst_FileDialogs)
#include "tst_filedialogs.moc"
