// SPDX-License-Identifier: LGPL-2.1-or-later
// The Window menu's commands of wyl::Application. They live with the menus, not with the
// settings that share the class's header, since they work on the menu bar's actions.
#include <wyl/menubar.h>
#include <wyl/settings.h>

#include <QAction>
#include <QActionGroup>
#include <QList>
#include <QMenu>
#include <QPointer>
#include <QWidget>

#include <algorithm>

namespace wyl {

namespace {

// The object name of the action group that holds a Window menu's list of windows, so that the
// next opening of the menu replaces the list it finds there.
const QString kWindowListName = QStringLiteral("wyl_windowlist");

// Windows in the order the Window menu first saw them. The application's own list of windows
// has no lasting order; without this one, two windows could swap places between two openings.
QList<QPointer<QWidget>>& windowOrder()
{
    static QList<QPointer<QWidget>> order;
    return order;
}

bool isMainWindow(const QWidget* widget)
{
    return widget && widget->isWindow() && widget->windowType() == Qt::Window
        && widget->isVisible();
}

// The visible main windows, those seen before in their earlier order, new ones after them.
QList<QWidget*> mainWindows()
{
    QList<QPointer<QWidget>>& order = windowOrder();
    order.removeAll(QPointer<QWidget>());
    const QWidgetList all = QApplication::topLevelWidgets();
    QList<QWidget*> fresh;
    for (QWidget* widget : all) {
        if (isMainWindow(widget) && !order.contains(widget))
            fresh << widget;
    }
    // Several windows first seen together come by title, so that the list does not depend on
    // the order Qt happens to keep them in.
    std::stable_sort(fresh.begin(), fresh.end(), [](const QWidget* a, const QWidget* b) {
        return a->windowTitle().localeAwareCompare(b->windowTitle()) < 0;
    });
    for (QWidget* widget : std::as_const(fresh))
        order << widget;
    QList<QWidget*> windows;
    for (const QPointer<QWidget>& widget : std::as_const(order)) {
        if (isMainWindow(widget))
            windows << widget.data();
    }
    return windows;
}

// The title as the window shows it: "[*]" marks where a modified window shows "*", and "[*][*]"
// stands for a plain "[*]". An untitled window shows the application's name. In a menu a "&"
// would mark a mnemonic, so it is doubled.
QString menuTitle(const QWidget* window)
{
    const QString placeholder = QStringLiteral("[*]");
    const QString title = window->windowTitle();
    QString shown;
    qsizetype from = 0;
    for (qsizetype at = title.indexOf(placeholder); at >= 0;
         at = title.indexOf(placeholder, from)) {
        shown += QStringView(title).mid(from, at - from);
        if (QStringView(title).mid(at + placeholder.size()).startsWith(placeholder)) {
            shown += placeholder;
            from = at + 2 * placeholder.size();
        } else {
            if (window->isWindowModified())
                shown += QLatin1Char('*');
            from = at + placeholder.size();
        }
    }
    shown += QStringView(title).mid(from);
    if (shown.trimmed().isEmpty())
        shown = QGuiApplication::applicationDisplayName();
    return shown.replace(QLatin1Char('&'), QLatin1String("&&"));
}

// The Window menu of @p bar: the menu whose menu action carries MenuBar::WindowMenuId.
QMenu* windowMenuOf(MenuBar* bar)
{
    if (!bar)
        return nullptr;
    const QList<QAction*> menus = bar->actions();
    for (QAction* action : menus) {
        const QVariant id = action->data();
        if (action->menu() && id.typeId() == QMetaType::Int && id.toInt() == MenuBar::WindowMenuId)
            return action->menu();
    }
    return nullptr;
}

// The menu bar that holds @p menu, at any depth of submenus.
MenuBar* menuBarOf(QMenu* menu)
{
    for (QObject* holder = menu; holder; holder = holder->parent()) {
        if (auto* bar = qobject_cast<MenuBar*>(holder))
            return bar;
    }
    return nullptr;
}

void bringBack(QWidget* window)
{
    if (window->isMinimized())
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace

void Application::minimizeActiveWindow()
{
    if (QWidget* window = activeWindow())
        window->showMinimized();
}

void Application::zoomActiveWindow()
{
    QWidget* window = activeWindow();
    if (!window)
        return;
    if (window->isMaximized())
        window->showNormal();
    else
        window->showMaximized();
}

void Application::bringAllToFront()
{
    QWidget* const active = activeWindow();
    const QWidgetList windows = topLevelWidgets();
    for (QWidget* window : windows) {
        if (window != active && window->isWindow() && window->isVisible() && !window->isMinimized())
            window->raise();
    }
    if (active) {
        active->raise();
        active->activateWindow();
    }
}

void Application::aboutToShowWindowMenu()
{
    auto* menu = qobject_cast<QMenu*>(sender());
    MenuBar* bar = menu ? menuBarOf(menu) : MenuBar::sharedMenuBar();
    if (!menu)
        menu = windowMenuOf(bar);

    const QList<QWidget*> windows = mainWindows();
    QWidget* const active = activeWindow();
    if (bar) {
        const bool canChange = active && !active->isMinimized();
        for (int id : { MenuBar::Minimize, MenuBar::Zoom }) {
            if (QAction* action = bar->action(id))
                action->setEnabled(canChange);
        }
        if (QAction* action = bar->action(MenuBar::BringAllToFront))
            action->setEnabled(!windows.isEmpty());
    }
    if (!menu)
        return;

    // The list of the last opening goes with its group; the actions are the group's children.
    delete menu->findChild<QActionGroup*>(kWindowListName, Qt::FindDirectChildrenOnly);
    if (windows.isEmpty())
        return;
    auto* group = new QActionGroup(menu);
    group->setObjectName(kWindowListName);
    group->setExclusive(true);
    if (!menu->actions().isEmpty()) {
        auto* separator = new QAction(group);
        separator->setSeparator(true);
        menu->addAction(separator);
    }
    for (QWidget* window : windows) {
        auto* entry = new QAction(menuTitle(window), group);
        entry->setCheckable(true);
        entry->setChecked(window == active);
        const QPointer<QWidget> target = window;
        connect(entry, &QAction::triggered, this, [target] {
            if (target)
                bringBack(target);
        });
        menu->addAction(entry);
    }
}

} // namespace wyl
