// SPDX-License-Identifier: LGPL-2.1-or-later
// The Window menu as wyl::Application runs it: its three commands and the list of open windows.
#include <wyl/menubar.h>
#include <wyl/settings.h>

#include "wyltest.h"

#include <QActionGroup>
#include <QDialog>
#include <QMainWindow>
#include <QMenu>
#include <QPointer>
#include <QRegularExpression>
#include <QScopeGuard>

#include <memory>
#include <vector>

using wyl::MenuBar;

namespace {

// An application that overrides one of the slots, as an application may.
class WindowTestApplication : public wyl::test::TestApplication
{
    Q_OBJECT
public:
    using wyl::test::TestApplication::TestApplication;

    // While false, the base class does the zooming, so the other tests exercise the library's own
    // slot. cleanup() sets it back.
    bool ownZoom = false;
    int ownZooms = 0;

public Q_SLOTS:
    void zoomActiveWindow() override
    {
        if (ownZoom)
            ++ownZooms;
        else
            wyl::test::TestApplication::zoomActiveWindow();
    }
};

// The cast holds because main() creates the application object as this very type.
WindowTestApplication* testApp()
{
    return static_cast<WindowTestApplication*>(qApp);
}

// A main window whose menu bar has a Window menu with the three commands, as an application
// builds it.
class Window : public QMainWindow
{
public:
    explicit Window(const QString& title)
        : bar(new MenuBar(this))
    {
        setWindowTitle(title);
        // Comes before the loop below, which looks the actions up by their ids.
        bar->registerActions();
        windowMenu = bar->createWindowMenu();
        // The order fixes the commands at indexes 0 to 2; entriesOf() relies on that and starts at
        // 3.
        for (int id : { MenuBar::Minimize, MenuBar::Zoom, MenuBar::BringAllToFront })
            windowMenu->addAction(bar->action(id));
        setMenuBar(bar);
        resize(300, 200);
    }

    // Opens the Window menu as a click on its title does, and returns its entries after the
    // three commands: "-" for a separator, "[x] " or "[ ] " before a checkable entry.
    QStringList openWindowMenu()
    {
        // Emitting the signal is enough to have the list filled: slots connected directly in this
        // thread have run by the time it returns, and no popup has to be shown or closed.
        Q_EMIT windowMenu->aboutToShow();
        return entriesOf(windowMenu);
    }

    // Reads a menu without opening it, so a test can also prove that a menu was left unfilled:
    // with nothing after the three commands the result is empty. Texts come as stored in the
    // action, with doubled ampersands.
    static QStringList entriesOf(const QMenu* menu)
    {
        QStringList entries;
        const QList<QAction*> actions = menu->actions();
        for (qsizetype i = 3; i < actions.size(); ++i) {
            const QAction* action = actions.at(i);
            if (action->isSeparator())
                entries << QStringLiteral("-");
            else if (action->isCheckable())
                entries << (action->isChecked() ? QLatin1String("[x] ") : QLatin1String("[ ] "))
                        + action->text();
            else
                entries << action->text();
        }
        return entries;
    }

    // Finds a window's entry by its text as the menu holds it, and gives null when there is none.
    // Opening the menu again replaces the list, so a test looks the entry up anew after each
    // opening.
    QAction* entry(const QString& text) const
    {
        const QList<QAction*> actions = windowMenu->actions();
        for (QAction* action : actions) {
            if (action->isCheckable() && action->text() == text)
                return action;
        }
        return nullptr;
    }

    MenuBar* bar;
    QMenu* windowMenu;
};

// The headless platform cannot stack windows; it warns once for each window asked to rise,
// which is what these count.
int s_raises = 0;
// Kept so that other messages still reach the handler that was active before, and so that it can
// be put back.
QtMessageHandler s_previousHandler = nullptr;

// A plain function, as Qt takes no object here, which is why its state is at namespace scope.
// Raise warnings are counted and swallowed; everything else is passed on, so failing on warnings
// keeps working meanwhile.
void countRaises(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message.contains(QLatin1String("does not support raise()")))
        ++s_raises;
    else if (s_previousHandler)
        s_previousHandler(type, context, message);
}

// Activation may arrive only after events are processed, hence the wait. Returns false on a
// timeout, and callers wrap it in QVERIFY so that the test stops there.
bool activate(QWidget* window)
{
    window->activateWindow();
    return QTest::qWaitForWindowActive(window);
}

} // namespace

// The tests share one application object, and its window list is what they examine. A window left
// over from one test would therefore appear in the next one's menu, which is why each window is
// created through m_windows and destroyed in cleanup().
class tst_WindowMenu : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void minimize_data();
    void minimize();
    void zoomTogglesMaximized();
    void overriddenSlot();
    void bringAllToFront();
    void windowList_data();
    void windowList();
    void listReplacedOnEachOpening();
    void choosingAWindowBringsItBack();
    void commandsEnabled_data();
    void commandsEnabled();
    void eachWindowFillsItsOwnMenu();
    void withoutSender();

private:
    // Owns the windows and dialogs in order of creation, so pop_back() destroys the newest one.
    std::vector<std::unique_ptr<QWidget>> m_windows;

    // The returned pointer is only borrowed and is valid until m_windows lets go of the window.
    // With show false the window exists but was never visible.
    Window* addWindow(const QString& title, bool show = true)
    {
        auto* window = new Window(title);
        m_windows.emplace_back(window);
        if (show) {
            window->show();
            // QVERIFY cannot be used here: on failure it returns without a value, and this method
            // returns a pointer.
            if (!QTest::qWaitForWindowExposed(window))
                qWarning("window %s not exposed", qPrintable(title));
        }
        return window;
    }
};

void tst_WindowMenu::initTestCase()
{
    // A window without a title is listed under this name, see the untitled row of
    // windowList_data().
    QCoreApplication::setApplicationName(QStringLiteral("Photo Tool"));
}

// Every slot the menu bar connects the application object to must exist.
void tst_WindowMenu::init()
{
    // A connection by slot name fails only at run time, and only with a warning. The pattern holds
    // for a single test, so it is set again before each.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("No such slot")));
}

void tst_WindowMenu::cleanup()
{
    // Destroys the windows now, before the next test builds its own.
    m_windows.clear();
    // Some tests register the menu bar of one of their windows; the next test must not start with
    // it.
    MenuBar::registerSharedInstance(nullptr);
    testApp()->ownZoom = false;
    testApp()->ownZooms = 0;
}

void tst_WindowMenu::minimize_data()
{
    // Index into the two windows of the test, or -1 for no active window.
    QTest::addColumn<int>("active");
    QTest::newRow("first active") << 0;
    QTest::newRow("second active") << 1;
    QTest::newRow("none active") << -1;
}

// Minimize works on the active window only, and without one does nothing.
void tst_WindowMenu::minimize()
{
    QFETCH(int, active);
    Window* windows[] = { addWindow(QStringLiteral("One")), addWindow(QStringLiteral("Two")) };
    if (active >= 0) {
        QVERIFY(activate(windows[active]));
    } else {
        // Clears the active window within Qt itself, without needing another window to take over.
        QApplication::setActiveWindow(nullptr);
        QVERIFY(!QApplication::activeWindow());
    }
    // It is the first window's command in every row. With the second active, that one must be
    // minimized, so the command follows the active window and not the window its menu bar is in.
    windows[0]->bar->action(MenuBar::Minimize)->trigger();
    // With active at -1 the comparison is false for both, so neither may be minimized.
    for (int i = 0; i < 2; ++i)
        QCOMPARE(windows[i]->isMinimized(), i == active);
}

void tst_WindowMenu::zoomTogglesMaximized()
{
    Window* window = addWindow(QStringLiteral("One"));
    Window* other = addWindow(QStringLiteral("Two"));
    QVERIFY(activate(window));
    // Taken from the inactive window on purpose: the active one has to be zoomed all the same.
    QAction* zoom = other->bar->action(MenuBar::Zoom);
    zoom->trigger();
    QVERIFY(window->isMaximized());
    QVERIFY(!other->isMaximized());
    // The same command a second time undoes the first.
    zoom->trigger();
    QVERIFY(!window->isMaximized());
    QVERIFY(!window->isMinimized());
}

// The menu bar reaches an application's own version of a slot.
void tst_WindowMenu::overriddenSlot()
{
    Window* window = addWindow(QStringLiteral("One"));
    QVERIFY(activate(window));
    testApp()->ownZoom = true;
    window->bar->action(MenuBar::Zoom)->trigger();
    QCOMPARE(testApp()->ownZooms, 1);
    // Had the base version run as well, the window would now be maximized.
    QVERIFY(!window->isMaximized());
}

// Every visible window rises but the minimized ones, which stay minimized; the active window
// stays active.
void tst_WindowMenu::bringAllToFront()
{
    Window* one = addWindow(QStringLiteral("One"));
    Window* two = addWindow(QStringLiteral("Two"));
    Window* three = addWindow(QStringLiteral("Three"));
    addWindow(QStringLiteral("Hidden"), false);
    // Done before the second window is activated, so that minimizing cannot disturb which window
    // is active.
    three->showMinimized();
    QVERIFY(activate(two));
    // Reset after the set-up, and the handler is installed just around the command, so raises from
    // showing and activating the windows do not count.
    s_raises = 0;
    s_previousHandler = qInstallMessageHandler(countRaises);
    one->bar->action(MenuBar::BringAllToFront)->trigger();
    // Put back before the first check, because a failing check leaves the function at once.
    qInstallMessageHandler(s_previousHandler);
    // One and Two; the minimized and the hidden window are left out.
    QCOMPARE(s_raises, 2);
    QVERIFY(three->isMinimized());
    QVERIFY(!one->isMinimized());
    QVERIFY(!two->isMinimized());
    QTRY_COMPARE(QApplication::activeWindow(), two);
}

void tst_WindowMenu::windowList_data()
{
    QTest::addColumn<QStringList>("titles");
    // Read by the index of the title, so it needs at least as many values as there are titles. The
    // three in none are enough for each row.
    QTest::addColumn<QList<bool>>("modified");
    QTest::addColumn<int>("active");
    QTest::addColumn<QStringList>("entries");
    const QList<bool> none { false, false, false };
    QTest::newRow("one window") << QStringList { QStringLiteral("Doc") } << none << 0
                                << QStringList { QStringLiteral("-"), QStringLiteral("[x] Doc") };
    // Opened as Beta, Alpha but listed as Alpha, Beta: windows that the menu meets for the first
    // time together are sorted by title.
    QTest::newRow("first seen by title")
        << QStringList { QStringLiteral("Beta"), QStringLiteral("Alpha") } << none << 0
        << QStringList { QStringLiteral("-"), QStringLiteral("[ ] Alpha"),
               QStringLiteral("[x] Beta") };
    // The -1 makes the test activate its dialog, which has no entry, so nothing is checked.
    QTest::newRow("none active") << QStringList { QStringLiteral("Beta"), QStringLiteral("Alpha") }
                                 << none << -1
                                 << QStringList { QStringLiteral("-"), QStringLiteral("[ ] Alpha"),
                                        QStringLiteral("[ ] Beta") };
    QTest::newRow("ampersand is no mnemonic")
        << QStringList { QStringLiteral("Tom & Jerry") } << none << 0
        << QStringList { QStringLiteral("-"), QStringLiteral("[x] Tom && Jerry") };
    // The placeholder becomes a star for a modified window and vanishes otherwise: "Doc[*]" turns
    // into "Doc*", "Note[*]" into "Note".
    QTest::newRow("modified mark")
        << QStringList { QStringLiteral("Doc[*]"), QStringLiteral("Note[*]") }
        << QList<bool> { true, false, false } << 1
        << QStringList { QStringLiteral("-"), QStringLiteral("[ ] Doc*"),
               QStringLiteral("[x] Note") };
    // A doubled placeholder stands for a literal "[*]", so no star appears although the window is
    // modified.
    QTest::newRow("placeholder written twice is text")
        << QStringList { QStringLiteral("a[*][*]b") } << QList<bool> { true, false, false } << 0
        << QStringList { QStringLiteral("-"), QStringLiteral("[x] a[*]b") };
    QTest::newRow("untitled shows the application")
        << QStringList { QString() } << none << 0
        << QStringList { QStringLiteral("-"), QStringLiteral("[x] Photo Tool") };
    // The %1 would be replaced if the title were ever used as a pattern for arg().
    QTest::newRow("percent and markup stay text")
        << QStringList { QStringLiteral("%1 <b>x</b>") } << none << 0
        << QStringList { QStringLiteral("-"), QStringLiteral("[x] %1 <b>x</b>") };
}

// The open main windows follow the commands, each under the title it shows, the active one
// checked; hidden windows and dialogs are not listed.
void tst_WindowMenu::windowList()
{
    QFETCH(QStringList, titles);
    QFETCH(QList<bool>, modified);
    QFETCH(int, active);
    QFETCH(QStringList, entries);
    QList<Window*> windows;
    for (qsizetype i = 0; i < titles.size(); ++i) {
        windows << addWindow(titles.at(i));
        // Set before the menu is opened, as the entry texts are compared right after that opening.
        windows.constLast()->setWindowModified(modified.at(i));
    }
    addWindow(QStringLiteral("Hidden"), false);
    // Has no parent; m_windows owns it like the main windows.
    auto* dialog = new QDialog;
    m_windows.emplace_back(dialog);
    dialog->setWindowTitle(QStringLiteral("A dialog"));
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    if (active >= 0) {
        QVERIFY(activate(windows.at(active)));
    } else {
        QVERIFY(activate(dialog));
    }
    // The first window's menu is used in each row, even where another window is the active one.
    QCOMPARE(windows.first()->openWindowMenu(), entries);
}

// Each opening lists the windows open then, once; the commands before the list stay.
void tst_WindowMenu::listReplacedOnEachOpening()
{
    Window* one = addWindow(QStringLiteral("One"));
    QVERIFY(activate(one));
    QCOMPARE(
        one->openWindowMenu(), (QStringList { QStringLiteral("-"), QStringLiteral("[x] One") }));
    Window* two = addWindow(QStringLiteral("Two"));
    QVERIFY(activate(two));
    QCOMPARE(one->openWindowMenu(),
        (QStringList {
            QStringLiteral("-"), QStringLiteral("[ ] One"), QStringLiteral("[x] Two") }));
    // Nothing has changed since the last opening, so a list that was appended to instead of
    // replaced would show up here.
    QCOMPARE(one->openWindowMenu(),
        (QStringList {
            QStringLiteral("-"), QStringLiteral("[ ] One"), QStringLiteral("[x] Two") }));
    // A window opened later comes last, whatever its title.
    Window* zero = addWindow(QStringLiteral("Aaa"));
    QVERIFY(activate(one));
    QCOMPARE(one->openWindowMenu(),
        (QStringList { QStringLiteral("-"), QStringLiteral("[x] One"), QStringLiteral("[ ] Two"),
            QStringLiteral("[ ] Aaa") }));
    // Closing only hides the window, as it is not set to be deleted on close. The object stays in
    // m_windows, and the list has to go by visibility.
    two->close();
    QCOMPARE(one->openWindowMenu(),
        (QStringList {
            QStringLiteral("-"), QStringLiteral("[x] One"), QStringLiteral("[ ] Aaa") }));
    zero->hide();
    QCOMPARE(
        one->openWindowMenu(), (QStringList { QStringLiteral("-"), QStringLiteral("[x] One") }));
    // Three commands, the separator and the one window left: five after six openings, so no old
    // separators pile up.
    QCOMPARE(one->windowMenu->actions().size(), 3 + 2);
    QCOMPARE(one->windowMenu->actions().at(0), one->bar->action(MenuBar::Minimize));
}

// Choosing a window un-minimizes, raises and activates it.
void tst_WindowMenu::choosingAWindowBringsItBack()
{
    Window* one = addWindow(QStringLiteral("One"));
    Window* two = addWindow(QStringLiteral("Two"));
    two->showMinimized();
    QVERIFY(activate(one));
    // The entry looked up next exists only once the menu has been filled.
    one->openWindowMenu();
    QAction* entry = one->entry(QStringLiteral("Two"));
    QVERIFY(entry);
    entry->trigger();
    QVERIFY(!two->isMinimized());
    QVERIFY(two->isVisible());
    // Retries for a while, since activation may be reported later than the trigger returns.
    QTRY_COMPARE(QApplication::activeWindow(), two);
    QCOMPARE(one->openWindowMenu(),
        (QStringList {
            QStringLiteral("-"), QStringLiteral("[ ] One"), QStringLiteral("[x] Two") }));

    // An entry whose window is gone does nothing.
    entry = one->entry(QStringLiteral("Two"));
    QVERIFY(activate(one));
    // Two was added last, so this destroys it. The menu is not opened in between, which keeps the
    // old entry alive for the trigger.
    m_windows.pop_back();
    entry->trigger();
    QCOMPARE(QApplication::activeWindow(), one);
}

void tst_WindowMenu::commandsEnabled_data()
{
    // A word that the test compares to decide whether to show, activate or minimize its one
    // window.
    QTest::addColumn<QString>("situation");
    QTest::addColumn<bool>("minimizeAndZoom");
    QTest::addColumn<bool>("bringAll");
    QTest::newRow("active window") << "active" << true << true;
    // A minimized window is still open, so bringing all to the front stays enabled while the other
    // two commands do not.
    QTest::newRow("active window minimized") << "minimized" << false << true;
    QTest::newRow("no active window") << "none active" << false << true;
    QTest::newRow("no window open") << "none open" << false << false;
}

void tst_WindowMenu::commandsEnabled()
{
    QFETCH(QString, situation);
    QFETCH(bool, minimizeAndZoom);
    QFETCH(bool, bringAll);
    // In the "none open" row the window is built but not shown: its menu is needed, yet it must
    // not count as open.
    Window* window = addWindow(QStringLiteral("One"), situation != QLatin1String("none open"));
    MenuBar* bar = window->bar;
    // Start from the opposite, so that the opening has to set each one.
    bar->action(MenuBar::Minimize)->setEnabled(!minimizeAndZoom);
    bar->action(MenuBar::Zoom)->setEnabled(!minimizeAndZoom);
    bar->action(MenuBar::BringAllToFront)->setEnabled(!bringAll);
    if (situation == QLatin1String("active") || situation == QLatin1String("minimized"))
        QVERIFY(activate(window));
    else
        QApplication::setActiveWindow(nullptr);
    // Minimized only after it was activated, to get the case of an active window that is
    // minimized.
    if (situation == QLatin1String("minimized"))
        window->showMinimized();
    window->openWindowMenu();
    QCOMPARE(bar->action(MenuBar::Minimize)->isEnabled(), minimizeAndZoom);
    QCOMPARE(bar->action(MenuBar::Zoom)->isEnabled(), minimizeAndZoom);
    QCOMPARE(bar->action(MenuBar::BringAllToFront)->isEnabled(), bringAll);
}

// Every main window has its own menu bar: opening one window's menu fills that menu and
// enables that menu bar's commands, not the shared one's.
void tst_WindowMenu::eachWindowFillsItsOwnMenu()
{
    Window* one = addWindow(QStringLiteral("One"));
    Window* two = addWindow(QStringLiteral("Two"));
    // The shared menu bar is deliberately not the one whose menu is opened below.
    MenuBar::registerSharedInstance(one->bar);
    QVERIFY(activate(two));
    // Both start disabled, so the one found enabled afterwards shows which menu bar was updated.
    two->bar->action(MenuBar::Minimize)->setEnabled(false);
    one->bar->action(MenuBar::Minimize)->setEnabled(false);
    QCOMPARE(two->openWindowMenu(),
        (QStringList {
            QStringLiteral("-"), QStringLiteral("[ ] One"), QStringLiteral("[x] Two") }));
    QVERIFY(two->bar->action(MenuBar::Minimize)->isEnabled());
    QVERIFY(!one->bar->action(MenuBar::Minimize)->isEnabled());
    // Its menu was not opened, so nothing may follow its three commands.
    QVERIFY(Window::entriesOf(one->windowMenu).isEmpty());
    // Closing the window whose menu was filled leaves the other's menu working.
    m_windows.pop_back();
    QVERIFY(activate(one));
    QCOMPARE(
        one->openWindowMenu(), (QStringList { QStringLiteral("-"), QStringLiteral("[x] One") }));
}

// Called directly, the slot fills the shared menu bar's Window menu.
void tst_WindowMenu::withoutSender()
{
    Window* one = addWindow(QStringLiteral("One"));
    Window* two = addWindow(QStringLiteral("Two"));
    // The shared menu bar belongs to Two while One is active, so the list must appear in Two's
    // menu with One checked.
    MenuBar::registerSharedInstance(two->bar);
    QVERIFY(activate(one));
    testApp()->aboutToShowWindowMenu();
    QCOMPARE(Window::entriesOf(two->windowMenu),
        (QStringList {
            QStringLiteral("-"), QStringLiteral("[x] One"), QStringLiteral("[ ] Two") }));
    QVERIFY(Window::entriesOf(one->windowMenu).isEmpty());

    // Without any menu bar it does nothing, and does not crash.
    MenuBar::registerSharedInstance(nullptr);
    // Comes after the shared menu bar is reset, so the call below finds neither a menu bar nor a
    // window.
    m_windows.clear();
    testApp()->aboutToShowWindowMenu();
}

// Written out because the application object has to be a WindowTestApplication, which testApp()
// casts to. The home object is declared first, so it is there before the application starts and is
// destroyed after it.
int main(int argc, char** argv)
{
    wyl::test::IsolatedHome home;
    WindowTestApplication app(argc, argv);
    int status = 0;
    {
        // The inner scope ends the test object, with any windows it still owns, while the
        // application exists, as widgets need it.
        tst_WindowMenu testObject;
        QTEST_SET_MAIN_SOURCE_PATH
        status = QTest::qExec(&testObject, argc, argv);
    }
    // Runs after the tests and takes their status; what it returns is the exit code of the
    // program.
    return wyl::test::checkNoTestPasswordOnDisk(status);
}

#include "tst_windowmenu.moc"
