// SPDX-License-Identifier: LGPL-2.1-or-later
// A desktop application outside the library's tree, built as KDE's compiler settings build it
// (Qt's strict string rules, every warning an error), that runs headless through the calls an
// application makes: its commands in both forms, two main windows with their menus, the Window
// menu, the licence at first start, the window's place, the update check's outcome, a folder
// browser and the library's version. Each call is checked; any failed check ends the program
// with status 1. It needs neither a screen nor the network.
#include <wyl/commandstorage.h>
#include <wyl/dirbrowser.h>
#include <wyl/euladialog.h>
#include <wyl/helpmanager.h>
#include <wyl/menubar.h>
#include <wyl/settings.h>
#include <wyl/updateservice.h>
#include <wyl/version.h>

#include <QAction>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QMainWindow>
#include <QMenu>
#include <QPointer>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <cstdio>
#include <functional>
#include <memory>

#if WYL_VERSION < WYL_VERSION_CHECK(1, 0, 0)
#error "this program needs WYLUtils 1.0 or later"
#endif

namespace {

// The application's own command ids, from the first one the library leaves to applications.
enum Command
{
    // The ids count up from here, so UpdateByFunctor is FirstApplicationId + 4. The menu bar's ids
    // start anew at its own FirstApplicationId + 100, which makes Export + 101.
    StoredBySlot = wyl::CommandStorage::FirstApplicationId,
    StoredByMember,
    StoredByFunctor,
    UpdateBySlot,
    UpdateByFunctor,
    Open = wyl::MenuBar::FirstApplicationId + 100,
    Export
};

// Raised by check() and read at the end of main(), where a value other than 0 turns the exit
// status into 1.
int s_failures = 0;

// Prints the result and carries on after a failure, so one run reports as many checks as it can.
// The flush keeps the lines already printed if the program crashes later.
void check(bool ok, const char* what)
{
    std::printf("%s: %s\n", what, ok ? "ok" : "FAILED");
    std::fflush(stdout);
    if (!ok)
        ++s_failures;
}

// Runs the event loop until @p done holds, for at most @p msecs.
bool waitFor(const std::function<bool()>& done, int msecs = 10000)
{
    // The condition is tested before the deadline, so one that already holds returns true without
    // running the event loop, even with a limit of 0.
    const QDeadlineTimer deadline(msecs);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        // Timers, posted events and window state changes arrive only while events are processed;
        // the short sleep after it keeps the loop from taking a whole processor core.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

// The headless platform cannot stack windows and says so once for each window asked to rise.
int s_raises = 0;
QtMessageHandler s_previousHandler = nullptr;

// Swallows the raise() messages it counts and passes the others on, so unrelated warnings still
// show while windowMenu() has it installed.
void countRaises(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message.contains(QLatin1String("does not support raise()")))
        ++s_raises;
    else if (s_previousHandler)
        s_previousHandler(type, context, message);
}

} // namespace

// Records what the library sends to the application: command events end up in postedCommands and
// zoom calls in zooms, for menuCommands() and windowMenu() to compare. Its settings live in the
// file main() names, inside the temporary folder.
class ConsumerApplication : public wyl::Application
{
    Q_OBJECT
public:
    ConsumerApplication(int& argc, char** argv, const QString& settingsFile)
        : wyl::Application(argc, argv)
        , m_settings(settingsFile, QSettings::IniFormat)
    {
        setApplicationName(QStringLiteral("Consumer"));
        setOrganizationName(QStringLiteral("Example"));
        setApplicationVersion(QStringLiteral("1.0.0"));
    }

    QSettings* applicationSettings() override { return &m_settings; }

    // The commands the menu bars posted as events.
    QList<int> postedCommands;
    int zooms = 0;

public Q_SLOTS:
    // An application may take over a Window menu command and still run the library's.
    void zoomActiveWindow() override
    {
        // Counted before the library's version runs; windowMenu() zooms twice and expects 2 here.
        ++zooms;
        wyl::Application::zoomActiveWindow();
    }

protected:
    bool event(QEvent* event) override
    {
        // The type is tested before the cast, as other events are not MenuBarEvent objects.
        // Returning true ends the handling of a command event here, while the rest goes to the
        // library.
        if (event->type() == wyl::MenuBarEvent::ActionTriggered) {
            postedCommands << static_cast<wyl::MenuBarEvent*>(event)->actionId();
            return true;
        }
        return wyl::Application::event(event);
    }

private:
    // Made after the wyl::Application base and destroyed before it, so applicationSettings()
    // cannot serve the base's constructor or destructor.
    QSettings m_settings;
};

// Counts calls per slot, so a check for exactly 1 catches a command that is connected twice as
// well as one that never arrives. The slots named through SLOT() are looked up by text at run time
// and must keep their names and stay slots.
class Receiver : public QObject
{
    Q_OBJECT
public:
    int bySlot = 0;
    int byMember = 0;
    int updatesBySlot = 0;
    int opened = 0;

public Q_SLOTS:
    void storedBySlot() { ++bySlot; }
    void storedByMember() { ++byMember; }
    void checkForUpdatesBySlot() { ++updatesBySlot; }
    void open() { ++opened; }
};

// A main window's menu bar with the standard File, Window and Help menus.
class ConsumerMenuBar : public wyl::MenuBar
{
    Q_OBJECT
public:
    explicit ConsumerMenuBar(QWidget* parent)
        : wyl::MenuBar(parent)
    {
        // The actions must be registered before the menus are built from them. Called from this
        // constructor, the virtual function resolves to the version in this class, even for an
        // object of a derived class.
        registerActions();
        QMenu* file = createMenu(1, QStringLiteral("&File"));
        file->addAction(action(Open));
        file->addAction(action(Export));
        file->addAction(action(Separator));
        file->addAction(action(Quit));
        windowMenu = createWindowMenu();
        windowMenu->addAction(action(Minimize));
        windowMenu->addAction(action(Zoom));
        windowMenu->addAction(action(BringAllToFront));
        // Fetched after File and Window exist, because main() checks that Help is the last of
        // three menus.
        helpMenu = wyl::HelpManager::instance()->helpMenu(this, true);
    }

    void registerActions() override
    {
        wyl::MenuBar::registerActions();
        // The menu bar is the parent of both actions, so they are deleted along with it when its
        // window closes.
        addAction(Open, new QAction(QStringLiteral("&Open..."), this));
        addAction(Export, new QAction(QStringLiteral("&Export..."), this));
    }

    // The titles of the menus, in order.
    QStringList menuTitles() const
    {
        QStringList titles;
        const QList<QAction*> menus = actions();
        for (const QAction* menu : menus)
            titles << menu->text();
        return titles;
    }

    // The checkable entries of the Window menu: the list of windows, "[x] " before the active.
    QStringList windowList() const
    {
        QStringList entries;
        const QList<QAction*> actions = windowMenu->actions();
        // Minimize, Zoom and Bring All to Front are left out because they are not checkable. If
        // one became checkable, the comparison in windowMenu() would fail.
        for (const QAction* entry : actions) {
            if (entry->isCheckable())
                entries << (entry->isChecked() ? QLatin1String("[x] ") : QLatin1String("[ ] "))
                        + entry->text();
        }
        return entries;
    }

    QMenu* windowMenu = nullptr;
    QMenu* helpMenu = nullptr;
};

class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit MainWindow(const QString& title)
        : bar(new ConsumerMenuBar(this))
    {
        setWindowTitle(title);
        // QMainWindow takes ownership of the menu bar, so bar stays valid for as long as the
        // window keeps it and must not be deleted separately.
        setMenuBar(bar);
        // The window made last provides the shared menu bar. main() makes First and then Second,
        // so Second's bar is the shared one until that window closes.
        wyl::MenuBar::registerSharedInstance(bar);
        resize(420, 300);
    }

    ConsumerMenuBar* bar;
};

namespace {

// Activation is a request that takes effect through events, so the result is awaited for up to 10
// seconds; false means the window did not become active.
bool activate(QWidget* window)
{
    window->activateWindow();
    return waitFor([window] { return QApplication::activeWindow() == window; });
}

// A QPointer turns null when its action is deleted, so a list taken before a window closes shows
// afterwards whether an entry was lost.
QList<QPointer<QAction>> actionsOf(const QMenu* menu)
{
    QList<QPointer<QAction>> actions;
    const QList<QAction*> all = menu->actions();
    for (QAction* action : all)
        actions << action;
    return actions;
}

// The text must match in full, including dots and any & that marks a shortcut letter.
bool hasEntry(const QMenu* menu, const QString& text)
{
    const QList<QAction*> actions = menu->actions();
    for (const QAction* action : actions) {
        if (action->text() == text)
            return true;
    }
    return false;
}

void commands(Receiver* receiver)
{
    wyl::CommandStorage* storage = wyl::CommandStorage::instance();
    check(storage->registerCommand(StoredBySlot, receiver, SLOT(storedBySlot())),
        "CommandStorage::registerCommand with SLOT()");
    check(storage->registerCommand(
              StoredByMember, receiver, &Receiver::storedByMember, QAction::NoRole),
        "CommandStorage::registerCommand with a member function");
    int functorCalls = 0;
    check(storage->registerCommand(StoredByFunctor, receiver, [&functorCalls] { ++functorCalls; }),
        "CommandStorage::registerCommand with a functor");
    // A command without an action is passed over instead of crashing the program; its count then
    // stays 0 and the next check reports it.
    for (int id : { StoredBySlot, StoredByMember, StoredByFunctor }) {
        if (QAction* action = storage->action(id))
            action->trigger();
    }
    check(receiver->bySlot == 1 && receiver->byMember == 1 && functorCalls == 1,
        "each stored command reaches its receiver once");
    check(storage->action(StoredByMember)->menuRole() == QAction::NoRole,
        "the stored command keeps its menu role");
    // An id below the application's range belongs to the library and is refused.
    check(!storage->registerCommand(
              wyl::CommandStorage::FirstApplicationId - 1, receiver, SLOT(storedBySlot()))
            && !storage->action(wyl::CommandStorage::FirstApplicationId - 1),
        "CommandStorage refuses an id below FirstApplicationId");
}

void updateActions(Receiver* receiver)
{
    wyl::UpdateService* updates = wyl::UpdateService::instance();
    wyl::CommandStorage* storage = wyl::CommandStorage::instance();
    // The action carries its command id in data() and has the receiver as its parent, so the
    // receiver deletes it.
    QAction* bySlot
        = updates->checkForUpdateAction(UpdateBySlot, receiver, SLOT(checkForUpdatesBySlot()));
    int functorCalls = 0;
    QAction* byFunctor = updates->checkForUpdateAction(
        UpdateByFunctor, receiver, [&functorCalls] { ++functorCalls; });
    check(bySlot && byFunctor && bySlot->data().toInt() == UpdateBySlot
            && byFunctor->data().toInt() == UpdateByFunctor && bySlot->parent() == receiver,
        "UpdateService::checkForUpdateAction with SLOT() and with a functor");
    // The storage must hand back the very same QAction, which the pointer comparison proves for
    // UpdateBySlot.
    check(bySlot && byFunctor && storage->registerExtCommand(UpdateBySlot, bySlot)
            && storage->registerExtCommand(UpdateByFunctor, byFunctor)
            && storage->action(UpdateBySlot) == bySlot,
        "the update actions are stored as commands");
    if (bySlot && byFunctor) {
        bySlot->trigger();
        byFunctor->trigger();
    }
    // Triggering runs just the receiver's code; isChecking() staying false shows that the service
    // did not start a check on its own.
    check(receiver->updatesBySlot == 1 && functorCalls == 1 && !updates->isChecking(),
        "each update action reaches its receiver, and checks nothing by itself");
}

// A check against a PAD file on disk. Its version differs from the running one only after the
// three numbers compared, so the check finds it up to date and still reports what it read.
void checkOutcome(const QTemporaryDir& dir)
{
    QFile pad(dir.filePath(QStringLiteral("consumer_pad.xml")));
    // If the file cannot be opened or written, written is false and the check at the end fails,
    // while the rest of the function still runs.
    const bool written = pad.open(QIODevice::WriteOnly)
        && pad.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<XML_DIZ_INFO><Program_Info>"
                     "<Program_Name>Consumer</Program_Name><Program_Version>1.0.0.7"
                     "</Program_Version></Program_Info></XML_DIZ_INFO>\n")
            > 0;
    // Closing flushes the buffered text, so the service reads a complete file.
    pad.close();
    // The folder is given as a file URL and the file name separately through setPadFile(), which
    // keeps the check off the network.
    wyl::HelpManager::instance()->setTarven_PADFileBaseURL(
        QUrl::fromLocalFile(dir.path()).toString());
    wyl::UpdateService* updates = wyl::UpdateService::instance();
    updates->setPadFile(QStringLiteral("consumer_pad.xml"));
    // A list instead of a single value, so that a signal sent twice before the connection is cut
    // makes the comparison with one UpToDate fail.
    QList<wyl::UpdateService::CheckOutcome> outcomes;
    QString latest;
    const QMetaObject::Connection connection
        = QObject::connect(updates, &wyl::UpdateService::notifyCheckFinished, updates,
            [&outcomes, &latest](wyl::UpdateService::CheckOutcome outcome, const QString& version) {
                outcomes << outcome;
                latest = version;
            });
    updates->checkForUpdates(true, nullptr);
    const bool finished = waitFor([&outcomes] { return !outcomes.isEmpty(); });
    // The lambda writes to local variables and the update service outlives this function, so the
    // connection has to be cut before returning.
    QObject::disconnect(connection);
    check(written && finished
            && outcomes == QList<wyl::UpdateService::CheckOutcome> { wyl::UpdateService::UpToDate }
            && latest == QLatin1String("1.0.0.7") && !updates->isChecking(),
        "UpdateService::notifyCheckFinished tells an up-to-date check");
}

void licenceAtFirstStart()
{
    wyl::EulaDialog dialog;
    dialog.setLicenseText(QStringLiteral("English"), QStringLiteral("Use it as you like."));
    int shown = 0;
    // The user agrees as soon as the dialog shows; a dialog still up after a while is closed.
    QTimer agree;
    // The timer keeps firing every 50 ms, so a second appearance of the dialog would be accepted
    // too and would raise shown to 2.
    QObject::connect(&agree, &QTimer::timeout, &dialog, [&dialog, &shown] {
        if (dialog.isVisible()) {
            ++shown;
            dialog.accept();
        }
    });
    // Started before the dialog is asked for, because the tick that accepts it must come while
    // acceptAtFirstStart() is waiting for the answer.
    agree.start(50);
    // The settings file is new in this run, so the first call has to ask. The second must return
    // true from the stored version without showing the dialog.
    const bool first = wyl::EulaDialog::acceptAtFirstStart(&dialog);
    const bool again = wyl::EulaDialog::acceptAtFirstStart(&dialog);
    agree.stop();
    check(first && again && shown == 1
            && wyl::Settings::instance()->acceptedLicenseVersion() == QLatin1String("1.0.0"),
        "EulaDialog::acceptAtFirstStart asks once per version and remembers the answer");
}

void windowState(MainWindow* window)
{
    // This size differs from the 420 x 300 of the MainWindow constructor and the 200 x 100 given
    // to next, so finding it in next means it came from the saved state.
    window->resize(613, 427);
    check(wyl::Settings::instance()->saveWindowState(window), "Settings::saveWindowState");
    QMainWindow next;
    next.resize(200, 100);
    check(wyl::Settings::instance()->restoreWindowState(&next) && next.size() == QSize(613, 427),
        "Settings::restoreWindowState gives the saved size");
    // Puts back the constructor's size for the checks that follow.
    window->resize(420, 300);
}

void menuCommands(ConsumerApplication* app, MainWindow* window, Receiver* receiver)
{
    ConsumerMenuBar* bar = window->bar;
    QList<int> signalled;
    QObject::connect(bar, &wyl::MenuBar::notifyCommandTriggered, receiver,
        [&signalled](int id) { signalled << id; });
    // A refused connection converts to false, which is how the check below tells whether both
    // calls succeeded.
    const QMetaObject::Connection byMember = bar->connectCommand(Open, receiver, &Receiver::open);
    int exports = 0;
    const QMetaObject::Connection byFunctor
        = bar->connectCommand(Export, receiver, [&exports] { ++exports; });
    // Drops commands recorded earlier, so the list compared below holds just the two triggered
    // next.
    app->postedCommands.clear();
    bar->action(Open)->trigger();
    bar->action(Export)->trigger();
    // The posted events reach the application only when the event loop runs. A timeout is not
    // tested here, as the comparison of postedCommands below then fails.
    waitFor([app] { return app->postedCommands.size() >= 2; }, 2000);
    check(bool(byMember) && bool(byFunctor) && receiver->opened == 1 && exports == 1,
        "MenuBar::connectCommand with a member function and with a functor");
    // The order counts as well: Open was triggered before Export.
    check(signalled == QList<int> { Open, Export }, "MenuBar::notifyCommandTriggered");
    check(app->postedCommands == QList<int> { Open, Export },
        "the commands are still posted to the application");
    // A command the menu bar handles itself is never posted, and a library id for an
    // application's action is refused.
    check(!bar->connectCommand(wyl::MenuBar::Quit, receiver, &Receiver::open),
        "MenuBar::connectCommand refuses a command the menu bar handles itself");
    // The new action has the menu bar as its parent, so it is still deleted with the bar after
    // being refused.
    check(!bar->addAction(wyl::MenuBar::FirstApplicationId - 1, new QAction(bar))
            && !bar->action(wyl::MenuBar::FirstApplicationId - 1),
        "MenuBar::addAction refuses an id below FirstApplicationId");
}

void windowMenu(ConsumerApplication* app, MainWindow* first, MainWindow* second)
{
    // The application's window commands act on whichever window is active, so first must be active
    // before they are called.
    check(activate(first), "the first window is active");
    app->minimizeActiveWindow();
    check(waitFor([first] { return first->isMinimized(); }) && !second->isMinimized(),
        "Application::minimizeActiveWindow minimizes the active window only");
    first->showNormal();
    // The window was minimized a moment ago, so it is activated again before the zoom.
    check(activate(first), "the first window is active again");
    app->zoomActiveWindow();
    // The change to maximized must have arrived before the second call, which is meant to undo it.
    const bool zoomed = waitFor([first] { return first->isMaximized(); });
    app->zoomActiveWindow();
    check(zoomed && waitFor([first] { return !first->isMaximized(); }) && !second->isMaximized()
            && app->zooms == 2,
        "Application::zoomActiveWindow maximizes the active window and back");

    // With Second minimized, First is the one window left to raise, which is why exactly one
    // message is expected.
    second->showMinimized();
    waitFor([second] { return second->isMinimized(); }, 2000);
    activate(first);
    // Cleared right before the call, so that raise requests from showing or activating windows are
    // not counted.
    s_raises = 0;
    s_previousHandler = qInstallMessageHandler(countRaises);
    app->bringAllToFront();
    // The earlier handler returns at once, keeping the count limited to bringAllToFront().
    qInstallMessageHandler(s_previousHandler);
    check(s_raises == 1 && second->isMinimized() && QApplication::activeWindow() == first,
        "Application::bringAllToFront raises the windows that are not minimized");
    second->showNormal();
    activate(first);

    // Opened from the first window's menu, and called without a menu (the shared menu bar's).
    Q_EMIT first->bar->windowMenu->aboutToShow();
    app->aboutToShowWindowMenu();
    // First is active and made first, so it comes first with the check mark. Both menus must show
    // the same list: the first bar's from its own signal, the second bar's because it is the
    // shared one.
    const QStringList expected { QStringLiteral("[x] First"), QStringLiteral("[ ] Second") };
    check(first->bar->windowList() == expected && second->bar->windowList() == expected
            && wyl::MenuBar::sharedMenuBar() == second->bar,
        "Application::aboutToShowWindowMenu lists the windows, the active one checked");
}

void folderBrowser(const QTemporaryDir& dir)
{
    // The temporary folder may lie behind a symbolic link, so both sides of the comparisons use
    // canonical paths.
    const QString folder = QFileInfo(dir.path()).canonicalFilePath();
    QDir(folder).mkdir(QStringLiteral("Pictures"));
    const QString pictures = folder + QStringLiteral("/Pictures");
    wyl::DirBrowser browser;
    const bool shown = browser.setCurrentPath(pictures);
    check(shown && QFileInfo(browser.currentPath()).canonicalFilePath() == pictures,
        "DirBrowser::setCurrentPath and currentPath");
    // A refused path must also leave the browser where it was, in Pictures.
    check(!browser.setCurrentPath(folder + QStringLiteral("/missing"))
            && QFileInfo(browser.currentPath()).canonicalFilePath() == pictures,
        "DirBrowser::setCurrentPath refuses a folder that does not exist");
}

} // namespace

int main(int argc, char** argv)
{
    // Declared before the application so that it is destroyed after it: the settings file is still
    // there when the application's QSettings writes its last changes.
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    ConsumerApplication app(argc, argv, dir.filePath(QStringLiteral("consumer.ini")));

    // The macros come from the headers at compile time and the functions from the library loaded
    // at run time, so a mix of two installations shows up here.
    check(wyl::version() == WYL_VERSION && wyl::version() >= WYL_VERSION_CHECK(1, 0, 0)
            && QLatin1String(wyl::versionString()) == QLatin1String(WYL_VERSION_STRING),
        "the installed headers and library are the same version");

    // Declared after the application, so it and the actions it owns are gone before the
    // application is destroyed.
    Receiver receiver;
    commands(&receiver);
    updateActions(&receiver);
    checkOutcome(dir);
    licenceAtFirstStart();

    // Two main windows, each with its own menu bar, standard menus and help menu.
    auto first = std::make_unique<MainWindow>(QStringLiteral("First"));
    auto second = std::make_unique<MainWindow>(QStringLiteral("Second"));
    first->show();
    second->show();
    check(waitFor([&first, &second] { return first->isVisible() && second->isVisible(); }),
        "both windows are shown");
    bool menusWhole = true;
    for (MainWindow* window : { first.get(), second.get() }) {
        ConsumerMenuBar* bar = window->bar;
        // The test for a null helpMenu stands before the uses of it, and && stops there, so a
        // missing help menu is reported as a failed check instead of a crash.
        menusWhole = menusWhole && window->menuBar() == bar && bar->helpMenu
            && bar->helpMenu->menuAction()->parent() != nullptr
            && bar->actions().contains(bar->helpMenu->menuAction()) && bar->menuTitles().size() == 3
            && bar->actions().last() == bar->helpMenu->menuAction()
            && hasEntry(bar->helpMenu, QStringLiteral("Check for Updates..."))
            && hasEntry(bar->helpMenu, QStringLiteral("About Consumer"));
    }
    check(menusWhole && first->bar->helpMenu != second->bar->helpMenu,
        "each main window has the standard menus and a help menu of its own");

    menuCommands(&app, first.get(), &receiver);
    windowState(first.get());
    windowMenu(&app, first.get(), second.get());

    // Closing one window leaves the other's menus whole.
    const QList<QPointer<QAction>> helpEntries = actionsOf(first->bar->helpMenu);
    // Taken before the other window closes, so that the menu and its entries can be compared with
    // what is left afterwards.
    const QPointer<QMenu> firstHelp = first->bar->helpMenu;
    // The window deletes itself on closing because of WA_DeleteOnClose, so the unique_ptr must
    // give up ownership or the window would be deleted twice.
    const QPointer<MainWindow> closed = second.release();
    closed->setAttribute(Qt::WA_DeleteOnClose);
    closed->close();
    // The QPointer turns null when the window is really deleted, which may happen after close()
    // has returned.
    check(waitFor([&closed] { return closed.isNull(); }), "the second window closes");
    // A null entry would mean that an action in the first window's help menu was deleted together
    // with the second window.
    const bool entriesKept = !helpEntries.contains(nullptr);
    // The shared menu bar must have moved from the closed window's bar to the remaining one.
    check(firstHelp && entriesKept && actionsOf(firstHelp) == helpEntries
            && first->menuBar() == first->bar && wyl::MenuBar::sharedMenuBar() == first->bar,
        "closing one window leaves the other's menus whole");

    folderBrowser(dir);

    // The remaining window, the shared menu bar and the update service are released here, while
    // the application object still exists.
    first.reset();
    wyl::MenuBar::registerSharedInstance(nullptr);
    wyl::UpdateService::registerInstance(nullptr);
    std::printf("%s\n", s_failures == 0 ? "application check passed" : "application check FAILED");
    return s_failures == 0 ? 0 : 1;
}

#include "application.moc"
