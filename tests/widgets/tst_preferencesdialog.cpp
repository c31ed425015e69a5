// SPDX-License-Identifier: LGPL-2.1-or-later
#include "wyltest.h"

#include <wyl/preferencesdialog.h>
#include <wyl/preferencespage.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTranslator>
#include <QVBoxLayout>

namespace {

// A page as an application writes one: a spin box whose value is stored by apply(). Its
// init() sets the box, which emits valueChanged like any change of the user.
class NumberPage : public QWidget, public wyl::PreferencesPage
{
public:
    // A negative default means that the page has none. It cannot clash with a real value, because
    // the box holds 0 to 100.
    explicit NumberPage(const QString& title, int defaultValue = -1)
        : m_title(title)
        , m_default(defaultValue)
    {
        box = new QSpinBox(this);
        box->setRange(0, 100);
        (new QVBoxLayout(this))->addWidget(box);
        // Connected for good, so the change made by init() is reported as well. The window has to
        // tell that from a change by the user.
        connect(box, &QSpinBox::valueChanged, this, [this] { notifyChanged(); });
    }

    QString name() const override { return m_title; }
    // A new box holds 0 and stored starts at 10, so the first call does change the value and emits
    // the signal. A call with the value already shown emits nothing.
    void init() override
    {
        ++initCalls;
        box->setValue(stored);
    }
    // The refused value is checked before anything is stored, so a refusal leaves the old value in
    // place. The initial -1 lies outside the box's range and refuses nothing.
    bool apply() override
    {
        ++applyCalls;
        if (box->value() == refused)
            return false;
        stored = box->value();
        return true;
    }
    bool hasDefaults() const override { return m_default >= 0; }
    // Changes only what the box shows. The stored value stays until apply() runs.
    void restoreDefaults() override { box->setValue(m_default); }

    QString m_title;
    int m_default;
    QSpinBox* box = nullptr;
    int stored = 10;
    int refused = -1;
    int initCalls = 0;
    int applyCalls = 0;
};

// A page that is no widget cannot be shown.
class DetachedPage : public wyl::PreferencesPage
{
};

// Finds the button by its standard role, not by its text, so it works in every language. The
// result is null if the dialog has no button box or the box lacks that button.
QPushButton* button(wyl::PreferencesDialog& dialog, QDialogButtonBox::StandardButton which)
{
    auto* box = dialog.findChild<QDialogButtonBox*>();
    return box ? box->button(which) : nullptr;
}

} // namespace

class tst_PreferencesDialog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup();
    void applyFollowsTheUsersChanges();
    void refusedPageKeepsTheWindowOpen();
    void cancelStoresNothing();
    void restoreDefaults();
    void addPageRefusesWhatItCannotShow();
    void returnTriggersTheFocusedButton_data();
    void returnTriggersTheFocusedButton();
    void retranslates();
    void pageAndGeometryOutliveTheProcess();
};

// Qt Test calls this after each test and each data row, even a failed one. Removing the key also
// removes everything below it, so settings saved there do not reach the next test.
void tst_PreferencesDialog::cleanup()
{
    wyl::Settings::instance()->settings()->remove(QStringLiteral("preferences"));
}

void tst_PreferencesDialog::applyFollowsTheUsersChanges()
{
    wyl::PreferencesDialog dialog;
    auto* general = new NumberPage(QStringLiteral("General"));
    auto* network = new NumberPage(QStringLiteral("Network"));
    QVERIFY(dialog.addPage(general));
    QVERIFY(dialog.addPage(network));
    QCOMPARE(dialog.count(), 2);
    // Adding a page gives it a parent widget, which deletes it later. That is why the tests create
    // pages with new and never delete them.
    QCOMPARE(general->parentWidget() != nullptr, true);
    QSignalSpy applied(&dialog, &wyl::PreferencesDialog::applied);

    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(general->initCalls, 1);
    QCOMPARE(network->initCalls, 1);
    // Showing the window ran init() on both pages, which moved their boxes from 0 to 10 and
    // emitted the change signal. This must not count as a change by the user.
    QVERIFY(!dialog.isModified());
    QVERIFY(!button(dialog, QDialogButtonBox::Apply)->isEnabled());

    // The user picks the second page in the list and changes its value with the keyboard.
    auto* list = dialog.findChild<QListWidget*>();
    QCOMPARE(list->count(), 2);
    QCOMPARE(list->item(1)->text(), QStringLiteral("Network"));
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Down);
    QCOMPARE(dialog.currentIndex(), 1);
    network->box->setFocus();
    // One step up takes the box from the stored 10 to 11, the value expected after Apply.
    QTest::keyClick(network->box, Qt::Key_Up);
    QVERIFY(dialog.isModified());
    QVERIFY(button(dialog, QDialogButtonBox::Apply)->isEnabled());

    QTest::mouseClick(button(dialog, QDialogButtonBox::Apply), Qt::LeftButton);
    QCOMPARE(network->stored, 11);
    // The first page was not changed, yet its apply() runs too. The applied signal comes once for
    // the whole window, not once per page.
    QCOMPARE(general->applyCalls, 1);
    QCOMPARE(applied.count(), 1);
    QVERIFY(!button(dialog, QDialogButtonBox::Apply)->isEnabled());
    QVERIFY(dialog.isVisible());
}

void tst_PreferencesDialog::refusedPageKeepsTheWindowOpen()
{
    wyl::PreferencesDialog dialog;
    auto* general = new NumberPage(QStringLiteral("General"));
    auto* network = new NumberPage(QStringLiteral("Network"));
    dialog.addPage(general);
    dialog.addPage(network);
    // The box can reach this value, so apply() fails on the second page while the first one
    // accepts.
    network->refused = 50;
    dialog.show();
    network->box->setValue(50);
    QTest::mouseClick(button(dialog, QDialogButtonBox::Ok), Qt::LeftButton);
    QVERIFY(dialog.isVisible());
    // The window was opened on the first page and has moved to the one that refused, so the user
    // sees where the problem is.
    QCOMPARE(dialog.currentIndex(), 1);
    // Rejected is also the result of a dialog that has not been finished, so this shows that OK
    // did not accept it.
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QVERIFY(dialog.isModified());

    // Any value but 50 is accepted, so the same button now stores and closes.
    network->box->setValue(40);
    QTest::mouseClick(button(dialog, QDialogButtonBox::Ok), Qt::LeftButton);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(network->stored, 40);
}

void tst_PreferencesDialog::cancelStoresNothing()
{
    wyl::PreferencesDialog dialog;
    auto* page = new NumberPage(QStringLiteral("General"));
    dialog.addPage(page);
    dialog.show();
    page->box->setValue(70);
    QTest::mouseClick(button(dialog, QDialogButtonBox::Cancel), Qt::LeftButton);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(page->stored, 10);
    QCOMPARE(page->applyCalls, 0);

    // Shown again, the page shows what is stored, and nothing counts as changed.
    dialog.show();
    // The second init() sets the box from the abandoned 70 back to 10. That emits the change
    // signal again, and again it must not mark the window as modified.
    QCOMPARE(page->initCalls, 2);
    QCOMPARE(page->box->value(), 10);
    QVERIFY(!dialog.isModified());
}

void tst_PreferencesDialog::restoreDefaults()
{
    wyl::PreferencesDialog dialog;
    auto* plain = new NumberPage(QStringLiteral("General"));
    auto* withDefaults = new NumberPage(QStringLiteral("Network"), 3);
    dialog.addPage(plain);
    dialog.addPage(withDefaults);
    dialog.show();
    QPushButton* restore = button(dialog, QDialogButtonBox::RestoreDefaults);
    // The button follows the page on show: the first page has no defaults, the second has 3.
    QVERIFY(!restore->isEnabled());
    dialog.setCurrentIndex(1);
    QVERIFY(restore->isEnabled());
    QTest::mouseClick(restore, Qt::LeftButton);
    QCOMPARE(withDefaults->box->value(), 3);
    // Restoring is an ordinary unsaved change: the box shows 3, the page still stores 10, and
    // Apply becomes available.
    QCOMPARE(withDefaults->stored, 10);
    QVERIFY(button(dialog, QDialogButtonBox::Apply)->isEnabled());
    dialog.setCurrentIndex(0);
    QVERIFY(!restore->isEnabled());
}

void tst_PreferencesDialog::addPageRefusesWhatItCannotShow()
{
    wyl::PreferencesDialog dialog;
    // This page lives on the stack, which is fine as long as the window refuses it and does not
    // keep it.
    DetachedPage detached;
    auto* page = new NumberPage(QStringLiteral("General"));
    // One announcement covers one message, so each refused call needs its own, made before it. A
    // null page and a page that is no widget give the same kind of warning.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("QWidget")));
    QVERIFY(!dialog.addPage(nullptr));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("QWidget")));
    QVERIFY(!dialog.addPage(&detached));
    QVERIFY(dialog.addPage(page));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("once")));
    QVERIFY(!dialog.addPage(page));
    QCOMPARE(dialog.count(), 1);
    QCOMPARE(dialog.page(0), page);
    // An index past the end or below zero gives null. Choosing such an index leaves the current
    // page as it was.
    QCOMPARE(dialog.page(1), nullptr);
    QCOMPARE(dialog.page(-1), nullptr);
    dialog.setCurrentIndex(5);
    QCOMPARE(dialog.currentIndex(), 0);
}

// Each row focuses one button and gives what Return must do. Apply stores 20 but leaves the window
// open, so its result is still Rejected, as it is for Cancel.
void tst_PreferencesDialog::returnTriggersTheFocusedButton_data()
{
    QTest::addColumn<int>("focused");
    QTest::addColumn<bool>("visibleAfter");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("stored");
    QTest::newRow("OK") << int(QDialogButtonBox::Ok) << false << int(QDialog::Accepted) << 20;
    QTest::newRow("Cancel") << int(QDialogButtonBox::Cancel) << false << int(QDialog::Rejected)
                            << 10;
    QTest::newRow("Apply") << int(QDialogButtonBox::Apply) << true << int(QDialog::Rejected) << 20;
}

void tst_PreferencesDialog::returnTriggersTheFocusedButton()
{
    QFETCH(int, focused);
    QFETCH(bool, visibleAfter);
    QFETCH(int, result);
    QFETCH(int, stored);
    wyl::PreferencesDialog dialog;
    auto* page = new NumberPage(QStringLiteral("General"));
    dialog.addPage(page);
    dialog.show();
    // Keyboard focus takes effect only in the active window, so being visible is not enough here.
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    // Differs from the stored 10, so the rows can tell storing from not storing. It also enables
    // Apply, which could not take the focus while disabled.
    page->box->setValue(20);
    QPushButton* target = button(dialog, QDialogButtonBox::StandardButton(focused));
    target->setFocus();
    QTest::keyClick(target, Qt::Key_Return);
    QCOMPARE(dialog.isVisible(), visibleAfter);
    QCOMPARE(dialog.result(), result);
    QCOMPARE(page->stored, stored);
}

void tst_PreferencesDialog::retranslates()
{
    QTranslator german;
    QVERIFY(german.load(QStringLiteral(WYL_CATALOGUE_QM)));
    wyl::PreferencesDialog dialog;
    auto* page = new NumberPage(QStringLiteral("General"));
    dialog.addPage(page);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Preferences"));
    // Changed before the translator is installed, so the new text in the list shows that the
    // window asks its pages for their names again.
    page->m_title = QStringLiteral("Allgemein");
    QVERIFY(QCoreApplication::installTranslator(&german));
    // Widgets learn of a new language through posted events, so the title is polled until the
    // event loop has delivered them.
    QTRY_COMPARE(dialog.windowTitle(), QStringLiteral("Einstellungen"));
    QCOMPARE(dialog.findChild<QListWidget*>()->item(0)->text(), QStringLiteral("Allgemein"));
    // Later tests expect the English texts. The title has to follow the removal as well.
    QCoreApplication::removeTranslator(&german);
    QTRY_COMPARE(dialog.windowTitle(), QStringLiteral("Preferences"));
}

void tst_PreferencesDialog::pageAndGeometryOutliveTheProcess()
{
    {
        // The inner block destroys this window before the second probe starts, so that probe sees
        // what a closed window leaves behind.
        wyl::PreferencesDialog dialog;
        for (const char* title : { "General", "Updates", "Network" })
            dialog.addPage(new NumberPage(QLatin1String(title)));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        dialog.resize(640, 480);
        dialog.findChild<QListWidget*>()->setCurrentRow(2);
        QCOMPARE(dialog.currentIndex(), 2);
        // The page is stored when it is chosen, before the window closes.
        wyl::Settings::instance()->sync();
        QProcess early;
        // The probe is a separate process that gets the settings file by name. It can see only
        // what sync() has written to disk.
        early.start(QStringLiteral(WYL_PREFERENCES_DIALOG_PROBE),
            { wyl::Settings::instance()->settings()->fileName() });
        QVERIFY(early.waitForFinished(20000));
        // Only the page is checked while the window is open; the size is checked after it has
        // closed.
        QVERIFY2(early.readAllStandardOutput().contains("page=2\n"),
            early.readAllStandardError().constData());
        // The page and the size must be kept even when the window is dismissed without OK.
        dialog.reject();
    }
    wyl::Settings::instance()->sync();

    QProcess probe;
    probe.start(QStringLiteral(WYL_PREFERENCES_DIALOG_PROBE),
        { wyl::Settings::instance()->settings()->fileName() });
    QVERIFY(probe.waitForFinished(20000));
    QCOMPARE(probe.exitCode(), 0);
    const QByteArray output = probe.readAllStandardOutput();
    // The line end belongs to the match: without it, "page=2" would also be found in "page=20".
    QVERIFY2(output.contains("page=2\n"), output.constData());
    QVERIFY2(output.contains("size=640x480\n"), output.constData());

    // A page the application asks for before the window opens wins over the stored one.
    wyl::PreferencesDialog chosen;
    for (const char* title : { "General", "Updates", "Network" })
        chosen.addPage(new NumberPage(QLatin1String(title)));
    // The stored page is still 2 here, since cleanup() runs only after the whole test. Showing 1
    // therefore proves that the request won.
    chosen.setCurrentIndex(1);
    chosen.show();
    QCOMPARE(chosen.currentIndex(), 1);
}

WYL_TEST_MAIN(tst_PreferencesDialog)
#include "tst_preferencesdialog.moc"
