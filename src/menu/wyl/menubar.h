// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <wyl/commandstorage.h>
#include <wyl/wyl_export.h>

#include <QEvent>
#include <QMap>
#include <QMenuBar>
#include <QPointer>
#include <QVariant>

#include <memory>
#include <type_traits>

class QAction;
class QMenu;

namespace wyl {

/// The event a MenuBar posts to the application object for a triggered menu command.
///
/// Use it to take commands in one place, whichever window's menu they came from: the
/// application object's event() reads them.
/// @snippet menu/menubar.cpp menu event
/// The event comes once the event loop runs again after the trigger, and only for the
/// commands the menu bar does not handle itself (see MenuBar). A window that wants only its
/// own menus' commands connects them with MenuBar::connectCommand() instead.
///
/// Qt owns a posted event and deletes it after delivery; the event does not own its action,
/// which may be gone by then (action() is null, actionId() MenuBar::NoAction). Posted and
/// delivered on the GUI thread.
///
/// @see MenuBar::notifyCommandTriggered(), Application
class WYL_EXPORT MenuBarEvent : public QEvent
{
public:
    /// Posted by MenuBar for every command it does not handle itself.
    static const QEvent::Type ActionTriggered;
    /// Free for the application's own use, for example to ask windows to update their menus.
    static const QEvent::Type ValidateMenu;

    /// The event does not own @p action.
    MenuBarEvent(QEvent::Type type, QAction* action);
    ~MenuBarEvent() override;

    /// The action given at construction; null once that action has been deleted.
    QAction* action() const;
    /// The action's id (its integer data, 0 if it has none); MenuBar::NoAction without action.
    int actionId() const;

    /// A free value that the poster or the receiver may attach; invalid at first.
    QVariant data() const;
    /// Attaches @p data to the event.
    void setData(const QVariant& data);

    /// A copy of the event with the same action and data.
    MenuBarEvent* clone() const override;

private:
    QPointer<QAction> m_action;
    QVariant m_data;
};

/// The base of an application's menu bar. Keeps the standard actions under fixed ids, creates
/// menus whose commands it routes: quit to quitApplication(), the help and preference commands
/// to HelpManager::instance(), everything else as a MenuBarEvent posted to the application
/// object and, at once, to notifyCommandTriggered() and the callables of connectCommand(). The
/// window commands go to the application object's slots minimizeActiveWindow(),
/// zoomActiveWindow(), bringAllToFront() and aboutToShowWindowMenu(), which wyl::Application
/// provides.
///
/// Every main window has a menu bar of its own: each builds its menus and takes its help menu
/// from HelpManager::helpMenu(this, true). The ids it takes are listed in CommandStorage's
/// table of ids.
///
/// An application derives its menu bar, adds its own actions under ids from
/// FirstApplicationId up and builds the menus from the stored actions:
/// @snippet menu/menubar.cpp command ids
/// @snippet menu/menubar.cpp menu bar
/// Each main window makes its own, registers it as the shared one and takes the commands
/// meant for it:
/// @snippet menu/menubar.cpp connect command
///
/// Ownership: the window that holds the menu bar (QMainWindow::setMenuBar()) owns it;
/// registerSharedInstance() owns, and later deletes, only a menu bar without parent. The
/// standard actions of registerActions(), the menus of createMenu() and createWindowMenu()
/// and each separator of action(Separator) are children of the menu bar. addAction() does not
/// change an action's parent, but deletes the action stored before under the same id; give
/// the menu bar as parent so that the action goes with it.
///
/// Use it from the GUI thread only, like every widget.
///
/// @see MenuBarEvent, CommandStorage, HelpManager, Application, RecentFileHandler
class WYL_EXPORT MenuBar : public QMenuBar
{
    Q_OBJECT
public:
    /// The ids of the standard actions; the application's own start at FirstApplicationId.
    enum ActionId
    {
        NoAction = 1000,
        Separator = 1001,
        Quit = 1002,
        Preferences = 1003,
        About = 1004,
        Help = 1005,
        Tutorials = 1006,
        CheckForUpdates = 1008,
        ProductWebsite = 1010,
        SendFeedback = 1011,
        ServicesAndSupport = 1012,
        AdditionalProducts = 1013,
        Newsletter = 1014,
        Facebook = 1015,
        Twitter = 1016,
        Minimize = 1017,
        Zoom = 1018,
        BringAllToFront = 1019
    };
    /// The menu id of the window menu.
    static constexpr int WindowMenuId = 6;
    /// The first id of the application's own commands, as in CommandStorage.
    static constexpr int FirstApplicationId = CommandStorage::FirstApplicationId;

    /// An empty menu bar without actions; call registerActions() to make the standard ones.
    explicit MenuBar(QWidget* parent = nullptr);
    ~MenuBar() override;

    /// Installs @p menuBar as the shared menu bar. The previous one is deleted when it has no
    /// parent, since then the registry owned it; a window's menu bar stays its window's, so
    /// that every main window can register its own.
    static void registerSharedInstance(MenuBar* menuBar);
    /// The menu bar registered last that still exists, or null; never creates one. Once a
    /// window's menu bar goes with its window, the one registered before it is the shared one
    /// again. Null after registerSharedInstance(nullptr).
    static MenuBar* sharedMenuBar();

    /// Creates (or replaces) the standard actions, owned by the menu bar.
    virtual void registerActions();

    using QMenuBar::addAction;
    /// Stores @p action under @p id and sets its data to @p id; deletes an action stored earlier
    /// under @p id. False, with a warning and nothing changed, for an id that is neither a
    /// standard action's nor from FirstApplicationId up (see CommandStorage's table of ids).
    bool addAction(int id, QAction* action);
    /// The action stored under @p id, or null. For Separator, a new separator on every call.
    QAction* action(int id);
    /// The stored actions by id.
    const QMap<int, QAction*>& allActions() const;

    /// Adds a menu titled @p title whose menu action carries @p id, and routes its commands.
    QMenu* createMenu(int id, const QString& title);
    /// Adds an empty "Window" menu; before it opens, the application object's
    /// aboutToShowWindowMenu() runs, which in wyl::Application lists the open main windows
    /// after the menu's own entries. Its commands are not routed.
    QMenu* createWindowMenu();

    /// Enables or disables About, Preferences, Help, Tutorials, Check for Updates and Newsletter.
    void enableDefaultActions(bool enable);

    /// The application name.
    QString appName() const;

    /// Calls @p slot, a member function of @p receiver without arguments or a functor, whenever
    /// a menu of this menu bar posts the command @p id; ends when @p receiver is destroyed or
    /// the connection is disconnected. The MenuBarEvent is posted all the same. For an id the
    /// menu bar handles itself (Quit, Preferences, the help commands), which is never posted, a
    /// warning and an invalid connection.
    template<typename Receiver, typename Slot>
    QMetaObject::Connection connectCommand(int id, const Receiver* receiver, Slot slot)
    {
        static_assert(std::is_base_of_v<QObject, Receiver>, "the receiver must be a QObject");
        if (!isPostedCommand(id))
            return QMetaObject::Connection();
        return connect(this, &MenuBar::notifyCommandTriggered, receiver,
            [id, receiver, slot](int triggered) mutable {
                if (triggered != id)
                    return;
                if constexpr (std::is_member_function_pointer_v<Slot>)
                    (const_cast<Receiver*>(receiver)->*slot)();
                else
                    slot();
            });
    }

    /// Adds "Quit and Keep Windows" to a native application menu; there is none on this
    /// platform, so it does nothing.
    void addQuitAndKeepWindowsAction(const QString& title);

Q_SIGNALS:
    /// Emitted by quitApplication() before any window is closed.
    void notifyApplicationWillQuit();
    /// Emitted for every command of this menu bar's menus that is posted as a MenuBarEvent, as
    /// it is triggered, with the command's id.
    void notifyCommandTriggered(int id);

public Q_SLOTS:
    /// Emits notifyApplicationWillQuit(), then closes every window so that the application ends.
    virtual void quitApplication();

protected Q_SLOTS:
    /// Routes a command of a menu made by createMenu().
    void onActionTriggered(QAction* action);

private:
    // False, with a warning, for an id that onActionTriggered() never posts.
    static bool isPostedCommand(int id);

    class Private;
    std::unique_ptr<Private> const d;
};

} // namespace wyl
