// SPDX-License-Identifier: LGPL-2.1-or-later
#include <wyl/helpmanager.h>
#include <wyl/menubar.h>

#include <QAction>
#include <QActionEvent>
#include <QApplication>
#include <QMenu>
#include <QSet>

#include <utility>

namespace wyl {

// Registered as the library loads, in this order, so that both numbers are known before any
// application code runs.
const QEvent::Type MenuBarEvent::ActionTriggered = QEvent::Type(QEvent::registerEventType());
const QEvent::Type MenuBarEvent::ValidateMenu = QEvent::Type(QEvent::registerEventType());

MenuBarEvent::MenuBarEvent(QEvent::Type type, QAction* action)
    : QEvent(type)
    , m_action(action)
{
}

MenuBarEvent::~MenuBarEvent() = default;

QAction* MenuBarEvent::action() const
{
    return m_action.data();
}

int MenuBarEvent::actionId() const
{
    if (!m_action)
        return MenuBar::NoAction;
    return m_action->data().toInt();
}

QVariant MenuBarEvent::data() const
{
    return m_data;
}

void MenuBarEvent::setData(const QVariant& data)
{
    m_data = data;
}

MenuBarEvent* MenuBarEvent::clone() const
{
    return new MenuBarEvent(*this);
}

namespace {
// The registered menu bars, the shared one last. Guarded: a main window deletes its menu bar
// on its own.
QList<QPointer<MenuBar>>& registeredMenuBars()
{
    static QList<QPointer<MenuBar>> bars;
    return bars;
}

// The ids onActionTriggered() hands to quitApplication() and the help manager.
bool isHandledByMenuBar(int id)
{
    switch (id) {
    case MenuBar::Quit:
    case MenuBar::Preferences:
    case MenuBar::About:
    case MenuBar::Help:
    case MenuBar::Tutorials:
    case MenuBar::CheckForUpdates:
    case MenuBar::ProductWebsite:
    case MenuBar::SendFeedback:
    case MenuBar::ServicesAndSupport:
    case MenuBar::AdditionalProducts:
    case MenuBar::Newsletter:
    case MenuBar::Facebook:
    case MenuBar::Twitter:
        return true;
    default:
        return false;
    }
}

bool isStandardAction(int id)
{
    return isHandledByMenuBar(id) || id == MenuBar::Minimize || id == MenuBar::Zoom
        || id == MenuBar::BringAllToFront;
}
} // namespace

// A QObject, so that the watch on each stored action ends with the map and not only with the
// menu bar: a widget deletes its children after its own members are gone.
class WYL_NO_EXPORT MenuBar::Private : public QObject
{
public:
    explicit Private(MenuBar* bar)
        : q(bar)
    {
    }

    // QMenu::triggered() misses some actions: Qt 6.4 leaves it out for an action owned by a
    // menu bar when the action fires by its shortcut or from code, not by a click in the open
    // menu. So every action of a routed menu and of its submenus, at any depth, is watched
    // directly.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::ActionAdded && watchedMenus.contains(watched))
            watchTree(static_cast<QActionEvent*>(event)->action());
        return false;
    }

    void addRoutedMenu(QMenu* menu)
    {
        routedMenus.insert(menu);
        watchMenu(menu);
    }

    void watchMenu(QMenu* menu)
    {
        if (watchedMenus.contains(menu))
            return;
        watchedMenus.insert(menu);
        connect(menu, &QObject::destroyed, this, [this](QObject* gone) {
            watchedMenus.remove(gone);
            routedMenus.remove(gone);
        });
        menu->installEventFilter(this);
        const QList<QAction*> present = menu->actions();
        for (QAction* action : present)
            watchTree(action);
    }

    void watchTree(QAction* action)
    {
        watch(action);
        if (QMenu* submenu = action->menu())
            watchMenu(submenu);
    }

    // True while @p action sits in a routed menu or in a submenu of one at any depth; whether
    // it does is asked at each trigger, since menus take actions in and out at any time.
    bool isRouted(const QAction* action) const
    {
        QSet<const QObject*> seen;
        return reachesRoutedMenu(action, &seen);
    }

    bool reachesRoutedMenu(const QAction* action, QSet<const QObject*>* seen) const
    {
        const QList<QObject*> holders = action->associatedObjects();
        for (const QObject* holder : holders) {
            if (routedMenus.contains(holder))
                return true;
            const auto* menu = qobject_cast<const QMenu*>(holder);
            if (!menu || seen->contains(menu))
                continue;
            seen->insert(menu);
            if (reachesRoutedMenu(menu->menuAction(), seen))
                return true;
        }
        return false;
    }

    // One connection per action, however many routed menus show it, so that each trigger is
    // one command.
    void watch(QAction* action)
    {
        if (watchedActions.contains(action))
            return;
        watchedActions.insert(action);
        connect(action, &QAction::triggered, this, [this, action] {
            if (isRouted(action))
                q->onActionTriggered(action);
        });
        connect(action, &QObject::destroyed, this,
            [this](QObject* gone) { watchedActions.remove(gone); });
    }

    MenuBar* const q;
    QMap<int, QAction*> actions;
    QSet<const QObject*> routedMenus;
    QSet<const QObject*> watchedMenus;
    QSet<const QObject*> watchedActions;
};

MenuBar::MenuBar(QWidget* parent)
    : QMenuBar(parent)
    , d(std::make_unique<Private>(this))
{
}

MenuBar::~MenuBar() = default;

void MenuBar::registerSharedInstance(MenuBar* menuBar)
{
    QList<QPointer<MenuBar>>& bars = registeredMenuBars();
    bars.removeAll(QPointer<MenuBar>());
    // Taken out before anything is deleted, so that a destructor that registers again finds a
    // consistent list.
    const QList<QPointer<MenuBar>> previous = std::exchange(bars, {});
    for (const QPointer<MenuBar>& bar : previous) {
        if (bar != menuBar && menuBar && bar->parent())
            bars.append(bar);
    }
    if (menuBar)
        bars.append(menuBar);
    for (const QPointer<MenuBar>& bar : previous) {
        if (bar && bar != menuBar && !bar->parent())
            delete bar.data();
    }
}

MenuBar* MenuBar::sharedMenuBar()
{
    QList<QPointer<MenuBar>>& bars = registeredMenuBars();
    while (!bars.isEmpty() && !bars.constLast())
        bars.removeLast();
    return bars.isEmpty() ? nullptr : bars.constLast().data();
}

void MenuBar::registerActions()
{
    // A "&" in the name shows as itself, not as a mnemonic.
    const QString application = QString(appName()).replace(QLatin1Char('&'), QLatin1String("&&"));
    const auto make = [this](int id, const QString& text, QAction::MenuRole role,
                          const QKeySequence& shortcut = QKeySequence()) {
        auto* action = new QAction(text, this);
        action->setMenuRole(role);
        action->setShortcut(shortcut);
        addAction(id, action);
        return action;
    };
    make(Quit, tr("Exit"), QAction::QuitRole, QKeySequence(Qt::CTRL | Qt::Key_Q));
    make(About, tr("About") + QLatin1Char(' ') + application, QAction::AboutRole);
    make(Preferences, tr("Preferences..."), QAction::PreferencesRole,
        QKeySequence(Qt::CTRL | Qt::Key_Comma));
    make(Help, tr("%1 Help...").arg(application), QAction::TextHeuristicRole,
        QKeySequence(QKeySequence::HelpContents));
    make(Tutorials, tr("Tutorials..."), QAction::TextHeuristicRole);
    make(Newsletter, tr("Subscribe to Free Newsletter..."), QAction::TextHeuristicRole);
    make(CheckForUpdates, tr("Check for Updates..."), QAction::TextHeuristicRole);
    make(ProductWebsite, application + tr(" Website..."), QAction::TextHeuristicRole);
    make(AdditionalProducts, tr("Additional Products..."), QAction::TextHeuristicRole);
    make(ServicesAndSupport, tr("Services and Support..."), QAction::TextHeuristicRole);
    make(SendFeedback, tr("Send Feedback..."), QAction::TextHeuristicRole);
    make(Facebook, tr("Find us on Facebook..."), QAction::TextHeuristicRole);
    make(Twitter, tr("Follow us on Twitter..."), QAction::TextHeuristicRole);

    // The window commands work in any menu, routed or not; the application object does the work.
    QAction* minimize = make(
        Minimize, tr("Minimize"), QAction::TextHeuristicRole, QKeySequence(Qt::CTRL | Qt::Key_M));
    connect(minimize, SIGNAL(triggered()), qApp, SLOT(minimizeActiveWindow()));
    QAction* zoom = make(Zoom, tr("Zoom"), QAction::TextHeuristicRole);
    connect(zoom, SIGNAL(triggered()), qApp, SLOT(zoomActiveWindow()));
    QAction* front = make(BringAllToFront, tr("Bring All to Front"), QAction::TextHeuristicRole);
    connect(front, SIGNAL(triggered()), qApp, SLOT(bringAllToFront()));
}

bool MenuBar::addAction(int id, QAction* action)
{
    if (!isStandardAction(id) && id < FirstApplicationId) {
        qWarning("wyl::MenuBar: action id %d is neither a standard action's nor an application's "
                 "own (from %d up); the action is not stored",
            id, int(FirstApplicationId));
        return false;
    }
    if (QAction* previous = d->actions.take(id); previous && previous != action)
        delete previous;
    if (!action)
        return true;
    action->setData(QVariant(id));
    d->actions.insert(id, action);
    // An action deleted by someone else must not stay in the map.
    Private* const p = d.get();
    connect(action, &QObject::destroyed, p, [p, id, action] {
        if (p->actions.value(id) == action)
            p->actions.remove(id);
    });
    return true;
}

QAction* MenuBar::action(int id)
{
    if (id == Separator) {
        auto* separator = new QAction(this);
        separator->setSeparator(true);
        return separator;
    }
    return d->actions.value(id);
}

const QMap<int, QAction*>& MenuBar::allActions() const
{
    return d->actions;
}

QMenu* MenuBar::createMenu(int id, const QString& title)
{
    QMenu* menu = addMenu(title);
    menu->menuAction()->setData(QVariant(id));
    d->addRoutedMenu(menu);
    return menu;
}

QMenu* MenuBar::createWindowMenu()
{
    QMenu* menu = addMenu(tr("Window"));
    menu->menuAction()->setData(QVariant(WindowMenuId));
    connect(menu, SIGNAL(aboutToShow()), qApp, SLOT(aboutToShowWindowMenu()));
    return menu;
}

void MenuBar::enableDefaultActions(bool enable)
{
    for (int id : { About, Preferences, Help, Tutorials, CheckForUpdates, Newsletter }) {
        if (QAction* action = d->actions.value(id))
            action->setEnabled(enable);
    }
}

QString MenuBar::appName() const
{
    return QCoreApplication::applicationName();
}

void MenuBar::addQuitAndKeepWindowsAction(const QString& title)
{
    Q_UNUSED(title)
}

void MenuBar::quitApplication()
{
    Q_EMIT notifyApplicationWillQuit();
    QApplication::setQuitOnLastWindowClosed(true);
    QApplication::closeAllWindows();
}

bool MenuBar::isPostedCommand(int id)
{
    if (!isHandledByMenuBar(id))
        return true;
    qWarning("wyl::MenuBar: the menu bar handles command %d itself and never posts it; connect "
             "to HelpManager or notifyApplicationWillQuit() instead",
        id);
    return false;
}

void MenuBar::onActionTriggered(QAction* action)
{
    if (!action)
        return;
    const QVariant command = action->data();
    // Only whole numbers are command ids; text that happens to hold digits is not.
    if (command.typeId() != QMetaType::Int)
        return;

    switch (command.toInt()) {
    case Quit:
        quitApplication();
        return;
    case Preferences:
        HelpManager::instance()->showPreferences();
        return;
    case About:
        HelpManager::instance()->showAbout();
        return;
    case Help:
        HelpManager::instance()->showHelp();
        return;
    case Tutorials:
        HelpManager::instance()->openTutorialsWebsite();
        return;
    case CheckForUpdates:
        HelpManager::instance()->checkForUpdates();
        return;
    case ProductWebsite:
        HelpManager::instance()->openProductWebsite();
        return;
    case SendFeedback:
        HelpManager::instance()->sendFeedback();
        return;
    case ServicesAndSupport:
        HelpManager::instance()->openSupportWebsite();
        return;
    case AdditionalProducts:
        HelpManager::instance()->openAdditionalProductFeed();
        return;
    case Newsletter:
        HelpManager::instance()->subscribeNesletter();
        return;
    case Facebook:
        HelpManager::instance()->openFacebookWebsite();
        return;
    case Twitter:
        HelpManager::instance()->openTwitterWebsite();
        return;
    default:
        QCoreApplication::postEvent(qApp, new MenuBarEvent(MenuBarEvent::ActionTriggered, action));
        // Last: a receiver may close the window and with it this menu bar.
        Q_EMIT notifyCommandTriggered(command.toInt());
        return;
    }
}

} // namespace wyl
