// SPDX-License-Identifier: LGPL-2.1-or-later
#include <wyl/commandstorage.h>
#include <wyl/helpmanager.h>
#include <wyl/menubar.h>

#include "menutext.h"
#include "urlcatcher.h"
#include "wyltest.h"

#include <QDesktopServices>
#include <QMainWindow>
#include <QMenu>
#include <QPointer>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QUrl>

using wyl::HelpManager;
using wyl::MenuBar;
using wyl::MenuBarEvent;

namespace {

// Records every MenuBarEvent that reaches the application object.
class EventRecorder : public QObject
{
public:
    // Posted events addressed to the application object pass through filters installed on it, so
    // installing this object on qApp is enough to see them. It records only while it lives, so a
    // test creates it just before the triggers it wants to count.
    EventRecorder() { qApp->installEventFilter(this); }
    ~EventRecorder() override { qApp->removeEventFilter(this); }
    QList<int> ids;
    QList<QAction*> actions;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A filter on the application object also sees the events of the other objects in its
        // thread, so the receiver is checked as well as the type. The type check is what makes the
        // cast below valid.
        if (watched == qApp && event->type() == MenuBarEvent::ActionTriggered) {
            auto* menuEvent = static_cast<MenuBarEvent*>(event);
            ids << menuEvent->actionId();
            // The pointer is kept for comparison only. It may be null, and it does not keep the
            // action alive.
            actions << menuEvent->action();
        }
        // Returning false lets the event go on to the application, so recording does not change
        // its delivery.
        return false;
    }
};

// A main window's menu bar as an application builds it: File, Window and Help menus.
class WindowMenuBar : public MenuBar
{
public:
    explicit WindowMenuBar(QWidget* parent)
        : MenuBar(parent)
    {
        // This has to come first: until the standard actions are registered, action(Quit) and
        // action(Minimize) have nothing to return for the menus below.
        registerActions();
        auto* open = new QAction(QStringLiteral("Open"), this);
        // Storing the action under its id also writes the id into the action's data, which is what
        // the menu bar reads when the action is triggered.
        addAction(Open, open);
        QMenu* file = createMenu(1, QStringLiteral("&File"));
        file->addAction(action(Open));
        file->addAction(action(Quit));
        QMenu* window = createWindowMenu();
        window->addAction(action(Minimize));
        // Help is added last, and twoMainWindows relies on that when it takes the bar's last menu
        // as the Help menu. The manager is asked for here, so one must be registered before a
        // WindowMenuBar is built.
        HelpManager::instance()->helpMenu(this, true);
    }
    // Application ids start at FirstApplicationId; addAction() refuses the reserved ids below it.
    static constexpr int Open = FirstApplicationId + 1;
};

// The titles of a menu bar's menus, and each menu's entries after its title.
QStringList menuBarTexts(QMenuBar* bar)
{
    // Each menu becomes one string, so two bars can be compared with a single QCOMPARE. A File
    // menu with Open, Exit and a separator gives "&File|Open|Exit|-".
    QStringList texts;
    const QList<QAction*> menus = bar->actions();
    for (const QAction* menuAction : menus) {
        QStringList entries { menuAction->text() };
        // An entry of the bar without a menu contributes its title alone.
        if (const QMenu* menu = menuAction->menu()) {
            const QList<QAction*> actions = menu->actions();
            for (const QAction* action : actions)
                entries << (action->isSeparator() ? QStringLiteral("-") : action->text());
        }
        texts << entries.join(QLatin1Char('|'));
    }
    return texts;
}

// Counts the calls of open(). It needs no Q_OBJECT because it is connected through a pointer to a
// member function, not through a slot name.
class Target : public QObject
{
public:
    int opened = 0;
    void open() { ++opened; }
};

} // namespace

class tst_MenuBar : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs initTestCase() once before the tests and init() before each test function and
    // each of its data rows. A slot ending in _data fills the rows for the test of the same name.
    void initTestCase();
    void init();
    void eventTypes();
    void eventActionId();
    void standardActions_data();
    void standardActions();
    void ampersandsShow_data();
    void ampersandsShow();
    void addActionAndLookup();
    void addActionIds_data();
    void addActionIds();
    void enableDefaultActions();
    void sharedInstance();
    void twoMainWindows_data();
    void twoMainWindows();
    void menus();
    void actionInTwoRoutedMenus();
    void submenusAtAnyDepth_data();
    void submenusAtAnyDepth();
    void routedToHelpManager_data();
    void routedToHelpManager();
    void postedAsEvents_data();
    void postedAsEvents();
    void connectCommand();
    void quitClosesWindowsAfterTheSignal();

private:
    // Lives as long as the test object, so its list of URLs carries over from row to row until a
    // test clears it.
    wyl::test::UrlCatcher m_catcher;
};

void tst_MenuBar::initTestCase()
{
    // The standard actions take the application's name into their texts, for example "About Photo
    // Tool", so the name must be set before any test registers them.
    QCoreApplication::setApplicationName(QStringLiteral("Photo Tool"));
}

// The test's application object is a wyl::Application: every slot the menu bar connects it to
// must exist, with no warning about a missing one.
void tst_MenuBar::init()
{
    // Set here and not in initTestCase(), because Qt Test drops such a pattern at the end of each
    // test function.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("No such slot")));
}

void tst_MenuBar::eventTypes()
{
    const int triggered = MenuBarEvent::ActionTriggered;
    const int validate = MenuBarEvent::ValidateMenu;
    QVERIFY(triggered != validate);
    // Both numbers are taken: asking for them again yields other numbers.
    QVERIFY(QEvent::registerEventType(triggered) != triggered);
    QVERIFY(QEvent::registerEventType(validate) != validate);
    // Handed out first and second, before anything the test could register.
    QCOMPARE(triggered, int(QEvent::MaxUser));
    // Qt hands out free event types from MaxUser downwards: with MaxUser at 65535, the two types
    // are 65535 and 65534.
    QCOMPARE(validate, int(QEvent::MaxUser) - 1);
}

void tst_MenuBar::eventActionId()
{
    // Without an action the event reports id 1000, which addAction() refuses as an id, so the
    // value cannot be mistaken for a stored action's.
    MenuBarEvent empty(MenuBarEvent::ActionTriggered, nullptr);
    QCOMPARE(empty.actionId(), 1000);
    QVERIFY(!empty.action());
    QVERIFY(!empty.data().isValid());
    // The event has data of its own, which can be set even when there is no action.
    empty.setData(42);
    QCOMPARE(empty.data(), QVariant(42));

    auto* action = new QAction;
    action->setData(5);
    MenuBarEvent event(MenuBarEvent::ValidateMenu, action);
    QCOMPARE(event.type(), MenuBarEvent::ValidateMenu);
    QCOMPARE(event.action(), action);
    QCOMPARE(event.actionId(), 5);
    // The id is read from the action at each call, not copied when the event is built: the same
    // event said 5 before and now says 0, because the text is not a number. Note that 0 differs
    // from 1000, the answer for no action.
    action->setData(QStringLiteral("text"));
    QCOMPARE(event.actionId(), 0);
    // clone() returns a new event that the caller owns, pointing to the same action.
    std::unique_ptr<MenuBarEvent> copy(event.clone());
    QCOMPARE(copy->action(), action);
    delete action;
    // An event still queued when its action goes away reports no action.
    QVERIFY(!event.action());
    QCOMPARE(event.actionId(), 1000);
}

void tst_MenuBar::standardActions_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("role");
    QTest::addColumn<QKeySequence>("shortcut");
    // TextHeuristicRole is the role a QAction has by default, so these rows expect that no special
    // role was set.
    const int plain = QAction::TextHeuristicRole;
    const QKeySequence none;
    QTest::newRow("1002") << 1002 << "Exit" << int(QAction::QuitRole)
                          << QKeySequence(Qt::CTRL | Qt::Key_Q);
    QTest::newRow("1003") << 1003 << "Preferences..." << int(QAction::PreferencesRole)
                          << QKeySequence(Qt::CTRL | Qt::Key_Comma);
    QTest::newRow("1004") << 1004 << "About Photo Tool" << int(QAction::AboutRole) << none;
    // The help shortcut is given as a standard key because its actual key sequence depends on the
    // platform.
    QTest::newRow("1005") << 1005 << "Photo Tool Help..." << plain
                          << QKeySequence(QKeySequence::HelpContents);
    QTest::newRow("1006") << 1006 << "Tutorials..." << plain << none;
    QTest::newRow("1008") << 1008 << "Check for Updates..." << plain << none;
    QTest::newRow("1010") << 1010 << "Photo Tool Website..." << plain << none;
    QTest::newRow("1011") << 1011 << "Send Feedback..." << plain << none;
    QTest::newRow("1012") << 1012 << "Services and Support..." << plain << none;
    QTest::newRow("1013") << 1013 << "Additional Products..." << plain << none;
    QTest::newRow("1014") << 1014 << "Subscribe to Free Newsletter..." << plain << none;
    QTest::newRow("1015") << 1015 << "Find us on Facebook..." << plain << none;
    QTest::newRow("1016") << 1016 << "Follow us on Twitter..." << plain << none;
    QTest::newRow("1017") << 1017 << "Minimize" << plain << QKeySequence(Qt::CTRL | Qt::Key_M);
    QTest::newRow("1018") << 1018 << "Zoom" << plain << none;
    QTest::newRow("1019") << 1019 << "Bring All to Front" << plain << none;
}

void tst_MenuBar::standardActions()
{
    QFETCH(int, id);
    QFETCH(QString, text);
    QFETCH(int, role);
    QFETCH(QKeySequence, shortcut);
    MenuBar bar;
    bar.registerActions();
    // The ids 1002 to 1019 are 18 numbers; without the gaps 1007 and 1009 there are 16 actions,
    // one for each data row.
    QCOMPARE(bar.allActions().size(), 16);
    QVERIFY(!bar.action(1007));
    QVERIFY(!bar.action(1009));
    QAction* action = bar.action(id);
    QVERIFY(action);
    QCOMPARE(action->text(), text);
    QCOMPARE(int(action->menuRole()), role);
    QCOMPARE(action->shortcut(), shortcut);
    // The data holds the id as an int. Routing depends on this type: postedAsEvents shows that the
    // same digits as text are not taken for a command.
    QCOMPARE(action->data(), QVariant(id));
    QCOMPARE(action->parent(), &bar);

    // Registering again replaces every action.
    QPointer<QAction> old = action;
    bar.registerActions();
    // The old actions are deleted during the call, not later from the event loop. A pointer
    // obtained from action() must therefore not be used after registerActions() runs again.
    QVERIFY(old.isNull());
    QCOMPARE(bar.allActions().size(), 16);
    QCOMPARE(bar.action(id)->text(), text);
}

void tst_MenuBar::ampersandsShow_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("shown");
    QTest::newRow("1004") << 1004 << "About Tom & Jerry";
    QTest::newRow("1005") << 1005 << "Tom & Jerry Help...";
    QTest::newRow("1010") << 1010 << "Tom & Jerry Website...";
}

// The "&" of the application's name shows in the menu instead of underlining the next letter.
void tst_MenuBar::ampersandsShow()
{
    QFETCH(int, id);
    QFETCH(QString, shown);
    // The name is read when the actions are registered, so it must change before registerActions()
    // is called.
    QCoreApplication::setApplicationName(QStringLiteral("Tom & Jerry"));
    MenuBar bar;
    bar.registerActions();
    // Restored before the comparison, because a failing QCOMPARE returns at once and would leave
    // the wrong name for later tests. The texts already built do not follow this change.
    QCoreApplication::setApplicationName(QStringLiteral("Photo Tool"));
    // In a menu text a single "&" marks the mnemonic and "&&" shows one "&", so the comparison is
    // made on the text as shown and not on the raw string.
    QCOMPARE(wyl::test::shownMenuText(bar.action(id)->text()), shown);
}

void tst_MenuBar::addActionAndLookup()
{
    MenuBar bar;
    // Looking up an unknown id returns null and stores nothing.
    QVERIFY(!bar.action(42));
    QVERIFY(bar.allActions().isEmpty());

    // Each request for the separator id creates a new action, since one action cannot stand at
    // several places in the same menu. The bar is the parent, but these pointers are declared
    // after it and so delete the separators first, which also takes them off the bar's list of
    // children.
    std::unique_ptr<QAction> first(bar.action(MenuBar::Separator));
    std::unique_ptr<QAction> second(bar.action(MenuBar::Separator));
    QVERIFY(first.get() != second.get());
    QVERIFY(first->isSeparator());
    QCOMPARE(first->parent(), &bar);
    QVERIFY(bar.allActions().isEmpty());

    // Held by a QPointer because storing another action under the same id deletes this one.
    QPointer<QAction> a = new QAction(QStringLiteral("a"), &bar);
    auto* b = new QAction(QStringLiteral("b"), &bar);
    bar.addAction(1006, a);
    QCOMPARE(a->data(), QVariant(1006));
    // Replacing deletes the earlier action at once, so the map still has a single entry for 1006.
    bar.addAction(1006, b);
    QVERIFY(a.isNull());
    QCOMPARE(bar.action(1006), b);
    QCOMPARE(b->data(), QVariant(1006));
    QCOMPARE(bar.allActions().size(), 1);

    // Storing the stored action again keeps it.
    bar.addAction(1006, b);
    QCOMPARE(bar.action(1006), b);

    // An action deleted by its owner leaves the map.
    delete b;
    QVERIFY(!bar.action(1006));
    QVERIFY(bar.allActions().isEmpty());

    // The widget's own addAction() overloads stay usable.
    QAction* plain = bar.addAction(QStringLiteral("plain"));
    QVERIFY(bar.actions().contains(plain));
}

void tst_MenuBar::addActionIds_data()
{
    QTest::addColumn<int>("id");
    // True if addAction() accepts the id. In these rows that holds for ids of standard actions and
    // for 2000, while the gaps 1007 and 1009, the separator, and ids outside both ranges are
    // refused.
    QTest::addColumn<bool>("taken");
    QTest::newRow("0, no id") << 0 << false;
    QTest::newRow("13, the storage's about") << 13 << false;
    QTest::newRow("999, the storage's") << 999 << false;
    QTest::newRow("1000, no action") << 1000 << false;
    QTest::newRow("1001, the separator") << 1001 << false;
    QTest::newRow("1002, quit") << 1002 << true;
    QTest::newRow("1004, about") << 1004 << true;
    QTest::newRow("1007, reserved") << 1007 << false;
    QTest::newRow("1009, reserved") << 1009 << false;
    QTest::newRow("1016, twitter") << 1016 << true;
    QTest::newRow("1019, bring all to front") << 1019 << true;
    QTest::newRow("1020, reserved") << 1020 << false;
    QTest::newRow("1999, reserved") << 1999 << false;
    QTest::newRow("2000, the application's first") << 2000 << true;
    QTest::newRow("negative") << -1 << false;
}

// An application's own id must not be one the library owns or may own later: such an action is
// refused, and neither it nor the action stored before is touched.
void tst_MenuBar::addActionIds()
{
    QFETCH(int, id);
    QFETCH(bool, taken);
    // Any warning fails the test, so an accepted id must be stored silently.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
    MenuBar bar;
    QPointer<QAction> action = new QAction(QStringLiteral("Mine"), &bar);
    // A marker in the data: a refused action must still carry it afterwards, while an accepted one
    // has it overwritten by the id.
    action->setData(QStringLiteral("kept"));
    if (!taken) {
        // The warning becomes required here, as Qt Test fails a test whose expected message never
        // arrives. The space after the number keeps id 999 from matching a longer one such as
        // 9990.
        QTest::ignoreMessage(
            QtWarningMsg, QRegularExpression(QStringLiteral("action id %1 ").arg(id)));
    }
    QCOMPARE(bar.addAction(id, action), taken);
    QVERIFY(action);
    // Here data() belongs to the QPointer and yields the raw action pointer, not the action's
    // QVariant. For id 1001 the lookup creates a separator, which is another object, so the
    // comparison is false as the row expects.
    QCOMPARE(bar.action(id) == action.data(), taken);
    QCOMPARE(bar.allActions().size(), taken ? 1 : 0);
    QCOMPARE(action->data(), taken ? QVariant(id) : QVariant(QStringLiteral("kept")));
}

void tst_MenuBar::enableDefaultActions()
{
    MenuBar bar;
    // With no actions registered the call changes nothing and creates nothing.
    bar.enableDefaultActions(false);
    QVERIFY(bar.allActions().isEmpty());

    bar.registerActions();
    bar.enableDefaultActions(false);
    // The only ids the switch affects; the other ten standard actions, among them Quit and the
    // window commands, stay enabled.
    const QList<int> switched = { 1003, 1004, 1005, 1006, 1008, 1014 };
    // An action must be either enabled or in the list, not both and not neither. 1003 gives false
    // != true and 1002 gives true != false, so both pass; the id is printed if one fails.
    for (auto it = bar.allActions().cbegin(); it != bar.allActions().cend(); ++it)
        QVERIFY2(it.value()->isEnabled() != switched.contains(it.key()),
            qPrintable(QString::number(it.key())));
    bar.enableDefaultActions(true);
    for (QAction* action : bar.allActions())
        QVERIFY(action->isEnabled());
}

void tst_MenuBar::sharedInstance()
{
    // Needs a clean start: a test that registers a shared menu bar has to unregister it before it
    // ends.
    QVERIFY(!MenuBar::sharedMenuBar());
    auto* first = new MenuBar;
    MenuBar::registerSharedInstance(first);
    QCOMPARE(MenuBar::sharedMenuBar(), first);
    // Registering the current instance again must not count as a replacement, which would delete
    // the very bar being registered.
    MenuBar::registerSharedInstance(first);
    QCOMPARE(MenuBar::sharedMenuBar(), first);

    QPointer<MenuBar> watched = first;
    auto* second = new MenuBar;
    // A bar without a parent belongs to the registry, so registering its successor deletes it.
    MenuBar::registerSharedInstance(second);
    QVERIFY(watched.isNull());
    QCOMPARE(MenuBar::sharedMenuBar(), second);

    // A main window deletes its menu bar itself; the registry must not keep it.
    delete second;
    QVERIFY(!MenuBar::sharedMenuBar());
    MenuBar::registerSharedInstance(nullptr);
    QVERIFY(!MenuBar::sharedMenuBar());

    // A window's menu bar belongs to its window: registering another, or null, keeps it, and
    // it is the shared one again once the one registered after it is gone.
    QWidget window;
    QPointer<MenuBar> owned = new MenuBar(&window);
    MenuBar::registerSharedInstance(owned);
    auto* loose = new MenuBar;
    MenuBar::registerSharedInstance(loose);
    QVERIFY(owned);
    QCOMPARE(MenuBar::sharedMenuBar(), loose);
    delete loose;
    QCOMPARE(MenuBar::sharedMenuBar(), owned.data());
    // Null clears the registration, including the fallback to the window's bar, but leaves that
    // bar to its window.
    MenuBar::registerSharedInstance(nullptr);
    QVERIFY(owned);
    QVERIFY(!MenuBar::sharedMenuBar());
}

void tst_MenuBar::twoMainWindows_data()
{
    QTest::addColumn<bool>("firstCloses");
    QTest::newRow("the first window closes") << true;
    QTest::newRow("the second window closes") << false;
}

// On Linux every main window has its own menu bar: each gets the standard menus and a help
// menu, and closing one leaves the other's menus working.
void tst_MenuBar::twoMainWindows()
{
    QFETCH(bool, firstCloses);
    // Both singletons must exist before the first WindowMenuBar, whose constructor already uses
    // the help manager.
    wyl::CommandStorage::registerInstance(new wyl::CommandStorage);
    HelpManager::registerInstance(new HelpManager);
    // These pointers become null when a window closes and deletes itself together with its menu
    // bar, which the checks below and the cleanup depend on.
    QPointer<QMainWindow> windows[2];
    QPointer<MenuBar> bars[2];
    std::unique_ptr<QMainWindow> third;
    // A failing check returns from the function, so the cleanup sits in a scope guard. The windows
    // and their bars go first, then the instances they may still use. Deleting the closed window's
    // pointer is harmless because it is null by then.
    const auto cleanup = qScopeGuard([&windows, &third] {
        for (const QPointer<QMainWindow>& window : windows)
            delete window.data();
        third.reset();
        MenuBar::registerSharedInstance(nullptr);
        HelpManager::registerInstance(nullptr);
        wyl::CommandStorage::registerInstance(nullptr);
    });

    for (int i = 0; i < 2; ++i) {
        windows[i] = new QMainWindow;
        // Makes close() destroy the window, and with it the menu bar it owns.
        windows[i]->setAttribute(Qt::WA_DeleteOnClose);
        bars[i] = new WindowMenuBar(windows[i]);
        windows[i]->setMenuBar(bars[i]);
        MenuBar::registerSharedInstance(bars[i]);
        windows[i]->show();
    }
    // Registering the second window's menu bar leaves the first window's alone.
    QVERIFY(bars[0]);
    QCOMPARE(windows[0]->menuBar(), bars[0].data());
    // Read after both windows are built, so it also shows that building the second one took no
    // entries from the first. It then serves as the expected value for every later bar.
    const QStringList menus = menuBarTexts(bars[0]);
    QCOMPARE(menus.size(), 3);
    QVERIFY(menus.at(0).startsWith(QLatin1String("&File|Open|Exit")));
    // The entry here has a mnemonic before "Help", unlike the text "Photo Tool Help..." that
    // registerActions() gives to action 1005.
    QVERIFY(menus.at(2).startsWith(QLatin1String("&Help|Photo Tool &Help...")));
    QVERIFY(menus.at(2).contains(QLatin1String("|Check for Updates...|")));
    QVERIFY(menus.at(2).endsWith(QLatin1String("|About Photo Tool")));
    for (int i = 0; i < 2; ++i) {
        QVERIFY(bars[i]);
        QCOMPARE(windows[i]->menuBar(), bars[i].data());
        QCOMPARE(menuBarTexts(bars[i]), menus);
    }
    QCOMPARE(MenuBar::sharedMenuBar(), bars[1].data());

    // With firstCloses true, window 0 closes and 1 stays; otherwise it is the reverse.
    const int closing = firstCloses ? 0 : 1;
    const int staying = 1 - closing;
    windows[closing]->close();
    // Qt deletes a window closed this way later, from the event loop, so the test has to wait for
    // it.
    QTRY_VERIFY(windows[closing].isNull());
    QVERIFY(bars[closing].isNull());
    QVERIFY(bars[staying]);
    QCOMPARE(windows[staying]->menuBar(), bars[staying].data());
    QCOMPARE(menuBarTexts(bars[staying]), menus);
    // If the first window closed, the second bar is still the registered one. If the second
    // closed, the registry must fall back to the first.
    QCOMPARE(MenuBar::sharedMenuBar(), bars[staying].data());

    // The remaining window's commands still reach their receivers.
    QMenu* help = bars[staying]->actions().constLast()->menu();
    QSignalSpy about(HelpManager::instance(), &HelpManager::requestAboutDialog);
    // The last entry of the last menu is About. Its signal arrives during trigger(), without a
    // turn of the event loop.
    help->actions().constLast()->trigger();
    QCOMPARE(about.count(), 1);
    EventRecorder recorder;
    // An application command is posted instead, so it is recorded only once the posted events are
    // sent.
    bars[staying]->action(WindowMenuBar::Open)->trigger();
    QCoreApplication::sendPostedEvents();
    QCOMPARE(recorder.ids, QList<int> { WindowMenuBar::Open });

    // A window opened later gets the same menus.
    third = std::make_unique<QMainWindow>();
    auto* bar = new WindowMenuBar(third.get());
    third->setMenuBar(bar);
    MenuBar::registerSharedInstance(bar);
    QCOMPARE(menuBarTexts(bar), menus);
    QVERIFY(bars[staying]);
    QCOMPARE(menuBarTexts(bars[staying]), menus);
}

void tst_MenuBar::menus()
{
    MenuBar bar;
    // The number given to createMenu() ends up as the data of the menu's own action.
    QMenu* file = bar.createMenu(3, QStringLiteral("&File"));
    QCOMPARE(file->title(), QStringLiteral("&File"));
    QCOMPARE(file->menuAction()->data(), QVariant(3));
    QVERIFY(bar.actions().contains(file->menuAction()));

    QMenu* window = bar.createWindowMenu();
    QCOMPARE(window->title(), QStringLiteral("Window"));
    // The window menu always gets the number 6 and starts empty; filling it is up to the caller,
    // as WindowMenuBar does.
    QCOMPARE(window->menuAction()->data(), QVariant(6));
    QVERIFY(window->actions().isEmpty());

    // The window menu's commands are not routed.
    EventRecorder recorder;
    QAction* item = window->addAction(QStringLiteral("Item"));
    item->setData(77);
    item->trigger();
    QCoreApplication::sendPostedEvents();
    QVERIFY(recorder.ids.isEmpty());
    bar.addQuitAndKeepWindowsAction(QStringLiteral("ignored"));

    // A routed menu posts once per trigger, for its own actions, those of its submenus, and
    // actions owned elsewhere; an action taken out of it is no longer routed.
    auto* owned = new QAction(QStringLiteral("Owned by the bar"), &bar);
    owned->setData(41);
    file->addAction(owned);
    QMenu* sub = file->addMenu(QStringLiteral("Sub"));
    QAction* nested = sub->addAction(QStringLiteral("Nested"));
    nested->setData(42);
    owned->trigger();
    nested->trigger();
    QCoreApplication::sendPostedEvents();
    QCOMPARE(recorder.ids, (QList<int> { 41, 42 }));
    // A handler that takes its action out of the menu still runs once per trigger.
    auto* help = new HelpManager;
    HelpManager::registerInstance(help);
    std::unique_ptr<QAction> about(new QAction(QStringLiteral("About")));
    // Gives the action the About id, so triggering it reaches the help manager instead of being
    // posted.
    bar.addAction(MenuBar::About, about.get());
    file->addAction(about.get());
    QSignalSpy aboutSpy(help, &HelpManager::requestAboutDialog);
    // Taking the action out while its trigger is still being handled changes the menu's routing in
    // the middle of a delivery. The menu is the context object, so the connection ends with it.
    connect(help, &HelpManager::requestAboutDialog, file,
        [file, &about] { file->removeAction(about.get()); });
    about->trigger();
    QCOMPARE(aboutSpy.count(), 1);
    HelpManager::registerInstance(nullptr);
    // Clicked in the open menu, the way users choose: still one event per choice.
    file->popup(QPoint(10, 10));
    QVERIFY(QTest::qWaitForWindowExposed(file));
    QTest::mouseClick(file, Qt::LeftButton, {}, file->actionGeometry(owned).center());
    QTRY_VERIFY(!file->isVisible());
    QCoreApplication::sendPostedEvents();
    // A click emits both QAction::triggered() and QMenu::triggered(), yet only one more 41 may
    // appear.
    QCOMPARE(recorder.ids, (QList<int> { 41, 42, 41 }));
    // Back to the state before the click, so the check below shows that the removed action adds
    // nothing.
    recorder.ids = { 41, 42 };

    file->removeAction(owned);
    owned->trigger();
    QCoreApplication::sendPostedEvents();
    QCOMPARE(recorder.ids, (QList<int> { 41, 42 }));
}

// One action may sit in several menus (a command-storage action does); each trigger is still
// one command, whether it fires from code, by a click, or from a submenu of another menu.
void tst_MenuBar::submenusAtAnyDepth_data()
{
    QTest::addColumn<int>("depth");
    QTest::addColumn<bool>("ownedByTheBar");
    // True if the submenus are built and filled on their own and joined to the routed menu only at
    // the end, so routing has to find actions that were there before.
    QTest::addColumn<bool>("filledFirst");
    QTest::addColumn<bool>("alsoInTheMenu");
    QTest::newRow("depth 1, owned by the bar") << 1 << true << false << false;
    QTest::newRow("depth 3, owned by the bar") << 3 << true << false << false;
    QTest::newRow("depth 2, owned by nobody") << 2 << false << false << false;
    QTest::newRow("depth 2, submenu filled before it is added") << 2 << true << true << false;
    QTest::newRow("depth 2, also directly in the menu") << 2 << true << false << true;
}

// An action in a submenu of a routed menu, however deep, is routed once per trigger, also when
// it fires from code or by its shortcut, for which Qt sends no QMenu::triggered().
void tst_MenuBar::submenusAtAnyDepth()
{
    QFETCH(int, depth);
    QFETCH(bool, ownedByTheBar);
    QFETCH(bool, filledFirst);
    QFETCH(bool, alsoInTheMenu);
    MenuBar bar;
    QMenu* file = bar.createMenu(3, QStringLiteral("File"));
    std::unique_ptr<QAction> unowned;
    // When nobody owns the action, the unique_ptr takes it and keeps it alive to the end of the
    // test; the raw pointer is used the same way in both cases.
    QAction* action = ownedByTheBar
        ? new QAction(QStringLiteral("Item"), &bar)
        : (unowned = std::make_unique<QAction>(QStringLiteral("Item"))).get();
    action->setData(55);

    // Moves down one level in each round, so after the loop it is the deepest submenu, the one
    // that gets the action.
    QMenu* parent = file;
    std::vector<std::unique_ptr<QMenu>> loose;
    for (int level = 0; level < depth; ++level) {
        if (filledFirst) {
            loose.push_back(std::make_unique<QMenu>(QStringLiteral("Sub")));
            parent = loose.back().get();
        } else {
            parent = parent->addMenu(QStringLiteral("Sub"));
        }
    }
    parent->addAction(action);
    // Joined from the inside out. With depth 2, loose[1] already holds the action, then goes into
    // loose[0], and only then does loose[0] go into the file menu, bringing the whole branch at
    // once.
    if (filledFirst) {
        for (int level = depth - 1; level > 0; --level)
            loose[level - 1]->addMenu(loose[level].get());
        file->addMenu(loose.front().get());
    }
    if (alsoInTheMenu)
        file->addAction(action);

    EventRecorder recorder;
    action->trigger();
    QCoreApplication::sendPostedEvents();
    QCOMPARE(recorder.ids, QList<int> { 55 });

    // Taken out of the menus, it is routed no more.
    parent->removeAction(action);
    // Does nothing unless the action was also put directly in the menu; both places must be
    // cleared before routing may stop.
    file->removeAction(action);
    action->trigger();
    QCoreApplication::sendPostedEvents();
    QCOMPARE(recorder.ids, QList<int> { 55 });
}

void tst_MenuBar::actionInTwoRoutedMenus()
{
    MenuBar bar;
    QMenu* file = bar.createMenu(3, QStringLiteral("File"));
    QMenu* edit = bar.createMenu(4, QStringLiteral("Edit"));
    QMenu* sub = edit->addMenu(QStringLiteral("More"));
    auto* shared = new QAction(QStringLiteral("Shared"), &bar);
    shared->setData(51);
    file->addAction(shared);
    edit->addAction(shared);
    auto* nested = new QAction(QStringLiteral("Nested"), &bar);
    nested->setData(52);
    // This action sits directly in one routed menu and in a submenu of the other, so two routes
    // lead to it.
    file->addAction(nested);
    sub->addAction(nested);
    EventRecorder recorder;

    shared->trigger();
    nested->trigger();
    QCoreApplication::sendPostedEvents();
    QCOMPARE(recorder.ids, (QList<int> { 51, 52 }));

    edit->popup(QPoint(10, 10));
    QVERIFY(QTest::qWaitForWindowExposed(edit));
    QTest::mouseClick(edit, Qt::LeftButton, {}, edit->actionGeometry(shared).center());
    QTRY_VERIFY(!edit->isVisible());
    QCoreApplication::sendPostedEvents();
    QCOMPARE(recorder.ids, (QList<int> { 51, 52, 51 }));

    // Out of one menu, still routed by the other; out of both, no longer routed.
    file->removeAction(shared);
    // Triggered once while the edit menu still holds it and once after it is in neither menu. Only
    // the first is posted, so the list grows by a single 51.
    shared->trigger();
    edit->removeAction(shared);
    shared->trigger();
    QCoreApplication::sendPostedEvents();
    QCOMPARE(recorder.ids, (QList<int> { 51, 52, 51, 51 }));
}

void tst_MenuBar::routedToHelpManager_data()
{
    QTest::addColumn<int>("id");
    // Each row sets either a signal or a URL. The signals are texts made by SIGNAL() because
    // QSignalSpy looks them up by name at run time, so they must match the declared spelling
    // exactly.
    QTest::addColumn<QByteArray>("signal");
    QTest::addColumn<QString>("url");
    QTest::newRow("1003") << 1003 << QByteArray(SIGNAL(requestPreferencesDialog())) << QString();
    QTest::newRow("1004") << 1004 << QByteArray(SIGNAL(requestAboutDialog())) << QString();
    QTest::newRow("1005") << 1005 << QByteArray(SIGNAL(requestHelpDialog())) << QString();
    QTest::newRow("1006") << 1006 << QByteArray() << "https://h.example/tutorials";
    QTest::newRow("1008") << 1008 << QByteArray(SIGNAL(requestCheckForUpdates())) << QString();
    QTest::newRow("1010") << 1010 << QByteArray() << "https://h.example/product";
    QTest::newRow("1011") << 1011 << QByteArray() << "mailto:f@h.example";
    QTest::newRow("1012") << 1012 << QByteArray() << "https://h.example/support";
    QTest::newRow("1013") << 1013 << QByteArray() << "https://h.example/feed";
    QTest::newRow("1014") << 1014 << QByteArray(SIGNAL(requestSubscribeNesletter())) << QString();
    QTest::newRow("1015") << 1015 << QByteArray() << "https://h.example/facebook";
    QTest::newRow("1016") << 1016 << QByteArray() << "https://h.example/twitter";
}

void tst_MenuBar::routedToHelpManager()
{
    QFETCH(int, id);
    QFETCH(QByteArray, signal);
    QFETCH(QString, url);
    // The menu bar asks for the registered manager at each trigger.
    auto* help = new HelpManager;
    // Must precede the trigger, since the command goes to whichever manager is registered at that
    // moment.
    HelpManager::registerInstance(help);
    help->setTarven_TutorialsURL(QStringLiteral("https://h.example/tutorials"));
    help->setTarven_ProductURL(QStringLiteral("https://h.example/product"));
    help->setTarven_FeedbackMailURL(QStringLiteral("mailto:f@h.example"));
    help->setTarven_SupportURL(QStringLiteral("https://h.example/support"));
    help->setTarven_ProductsFeedURL(QStringLiteral("https://h.example/feed"));
    help->setTarven_FacebookURL(QStringLiteral("https://h.example/facebook"));
    help->setTarven_TwitterURL(QStringLiteral("https://h.example/twitter"));

    MenuBar bar;
    bar.registerActions();
    QMenu* menu = bar.createMenu(1, QStringLiteral("Menu"));
    menu->addAction(bar.action(id));
    std::unique_ptr<QSignalSpy> spy;
    if (!signal.isEmpty())
        spy = std::make_unique<QSignalSpy>(help, signal.constData());
    EventRecorder recorder;
    QSignalSpy commands(&bar, &MenuBar::notifyCommandTriggered);
    // Drops the URLs caught in earlier rows, so the comparison below sees this trigger's alone.
    m_catcher.urls.clear();

    bar.action(id)->trigger();
    QCoreApplication::sendPostedEvents();
    // A command that the help manager takes is neither announced by the bar nor posted to the
    // application.
    QCOMPARE(commands.count(), 0);
    if (spy)
        QCOMPARE(spy->count(), 1);
    // Checked for the signal rows too: there the list must be empty, so a command that asks for a
    // dialog opens no URL.
    QCOMPARE(m_catcher.urls, url.isEmpty() ? QList<QUrl> {} : QList<QUrl> { QUrl(url) });
    QVERIFY(recorder.ids.isEmpty());
    HelpManager::registerInstance(nullptr);
}

void tst_MenuBar::postedAsEvents_data()
{
    // Only an int counts as a command id, and zero is a valid one. Text and double values are not
    // converted, so "1002" must not quit the application and 5.0 must not be posted as 5.
    QTest::addColumn<QVariant>("data");
    QTest::addColumn<int>("posted"); // -1: nothing is posted
    QTest::newRow("command id 5") << QVariant(5) << 5;
    QTest::newRow("zero") << QVariant(0) << 0;
    QTest::newRow("below the menu ids") << QVariant(999) << 999;
    QTest::newRow("gap 1007") << QVariant(1007) << 1007;
    QTest::newRow("application's own") << QVariant(2001) << 2001;
    QTest::newRow("digit as text") << QVariant(QStringLiteral("5")) << -1;
    QTest::newRow("quit as text") << QVariant(QStringLiteral("1002")) << -1;
    QTest::newRow("no data") << QVariant() << -1;
    QTest::newRow("double") << QVariant(5.0) << -1;
}

void tst_MenuBar::postedAsEvents()
{
    QFETCH(QVariant, data);
    QFETCH(int, posted);
    MenuBar bar;
    QMenu* menu = bar.createMenu(2, QStringLiteral("Edit"));
    QAction* action = menu->addAction(QStringLiteral("Command"));
    action->setData(data);
    EventRecorder recorder;
    QSignalSpy quit(&bar, &MenuBar::notifyApplicationWillQuit);
    QSignalSpy commands(&bar, &MenuBar::notifyCommandTriggered);

    action->trigger();
    QVERIFY(recorder.ids.isEmpty()); // posted, not sent
    // The signal comes at once, for exactly the commands that are posted.
    QCOMPARE(commands.count(), posted < 0 ? 0 : 1);
    // The signal's first argument is the command id.
    if (posted >= 0)
        QCOMPARE(commands.at(0).at(0).toInt(), posted);
    QCoreApplication::sendPostedEvents();
    if (posted < 0) {
        QVERIFY(recorder.ids.isEmpty());
    } else {
        QCOMPARE(recorder.ids, QList<int> { posted });
        // The event carries the triggered action itself besides its id.
        QCOMPARE(recorder.actions, QList<QAction*> { action });
    }
    // Matters most for the row with "1002" as text, which would quit if the data were converted to
    // a number.
    QCOMPARE(quit.count(), 0);
}

void tst_MenuBar::connectCommand()
{
    MenuBar bar;
    const int open = MenuBar::FirstApplicationId + 1;
    const int print = MenuBar::FirstApplicationId + 2;
    QMenu* file = bar.createMenu(1, QStringLiteral("File"));
    for (int id : { open, print }) {
        auto* action = new QAction(QString::number(id), &bar);
        QVERIFY(bar.addAction(id, action));
        file->addAction(action);
    }
    // Created on the heap because the test deletes it while the menu bar lives on.
    auto* target = new Target;
    QList<int> printed;
    const QMetaObject::Connection byMember = bar.connectCommand(open, target, &Target::open);
    // The target serves only as the context of the lambda here; its deletion is what ends this
    // connection.
    const QMetaObject::Connection byLambda
        = bar.connectCommand(print, target, [&printed, print] { printed << print; });
    QVERIFY(byMember);
    QVERIFY(byLambda);
    EventRecorder recorder;

    // The receiver runs during trigger(), before any posted event is sent.
    bar.action(open)->trigger();
    QCOMPARE(target->opened, 1);
    QVERIFY(printed.isEmpty());
    bar.action(print)->trigger();
    QCOMPARE(target->opened, 1);
    QCOMPARE(printed, QList<int> { print });
    // The events are posted all the same.
    QCoreApplication::sendPostedEvents();
    QCOMPARE(recorder.ids, (QList<int> { open, print }));

    // Another menu bar's commands, for example another window's, do not reach this receiver.
    MenuBar other;
    auto* elsewhere = new QAction(QStringLiteral("Open"), &other);
    // The same id in a second bar: a connection belongs to the bar it was made on, not to the id
    // alone.
    other.addAction(open, elsewhere);
    other.createMenu(1, QStringLiteral("File"))->addAction(elsewhere);
    elsewhere->trigger();
    QCOMPARE(target->opened, 1);

    // The returned handle ends just this one connection; the one for the other command stays.
    QVERIFY(QObject::disconnect(byMember));
    bar.action(open)->trigger();
    QCOMPARE(target->opened, 1);
    // The receiver's end ends the connection.
    delete target;
    // The action still fires, but the lambda is no longer called, so its list keeps the single
    // earlier entry.
    bar.action(print)->trigger();
    QCOMPARE(printed, QList<int> { print });

    // A command the menu bar handles itself never comes: refused.
    Target receiver;
    for (int id : { int(MenuBar::Quit), int(MenuBar::About), int(MenuBar::Twitter) }) {
        QTest::ignoreMessage(
            QtWarningMsg, QRegularExpression(QStringLiteral("handles command %1 ").arg(id)));
        // The returned connection is invalid, so a caller can notice the refusal without reading
        // the warning.
        QVERIFY(!bar.connectCommand(id, &receiver, &Target::open));
    }
    // Minimize is posted and so can be connected, though its id is the library's. This bar has no
    // such action registered, which shows that connecting does not need one.
    QVERIFY(bar.connectCommand(MenuBar::Minimize, &receiver, &Target::open));
}

void tst_MenuBar::quitClosesWindowsAfterTheSignal()
{
    QWidget window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    MenuBar bar;
    bar.registerActions();
    QMenu* file = bar.createMenu(1, QStringLiteral("File"));
    file->addAction(bar.action(MenuBar::Minimize));
    file->addAction(bar.action(MenuBar::Quit));

    // The window commands are posted like any other id, besides calling the application.
    EventRecorder recorder;
    bar.action(MenuBar::Minimize)->trigger();
    QCoreApplication::sendPostedEvents();
    QCOMPARE(recorder.ids, QList<int> { MenuBar::Minimize });
    // Emptied so that the last check covers the Quit command alone.
    recorder.ids.clear();

    QList<bool> visibleAtSignal;
    // Records whether the window is still visible while the signal is being delivered, which is
    // the last moment for an application to act before its windows close.
    connect(&bar, &MenuBar::notifyApplicationWillQuit, this,
        [&] { visibleAtSignal << window.isVisible(); });
    // Set to false first, so that finding it true afterwards proves that Quit switched it on.
    QApplication::setQuitOnLastWindowClosed(false);
    bar.action(MenuBar::Quit)->trigger();
    QCOMPARE(visibleAtSignal, QList<bool> { true });
    // The window is closed when trigger() returns; no event loop has to run for it.
    QVERIFY(!window.isVisible());
    QVERIFY(QApplication::quitOnLastWindowClosed());
    QCoreApplication::sendPostedEvents();
    // Quit is handled by the menu bar itself and, unlike Minimize above, is not posted.
    QVERIFY(recorder.ids.isEmpty());
    // Switched off again so that closing a last window does not end the application.
    QApplication::setQuitOnLastWindowClosed(false);
}

WYL_TEST_MAIN(tst_MenuBar)
#include "tst_menubar.moc"
