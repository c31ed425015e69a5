// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <wyl/wyl_export.h>

#include <QEvent>
#include <QMap>
#include <QMenuBar>
#include <QPointer>
#include <QVariant>

#include <memory>

class QAction;
class QMenu;

namespace wyl {

/// The event a MenuBar posts to the application object for a triggered menu command.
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
/// object. The application object provides the slots minimizeActiveWindow(),
/// zoomActiveWindow(), bringAllToFront() and aboutToShowWindowMenu().
class WYL_EXPORT MenuBar : public QMenuBar
{
    Q_OBJECT
public:
    /// The ids of the standard actions.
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

    /// An empty menu bar without actions; call registerActions() to make the standard ones.
    explicit MenuBar(QWidget* parent = nullptr);
    ~MenuBar() override;

    /// Installs @p menuBar as the shared menu bar and deletes the previous one unless it is
    /// @p menuBar itself.
    static void registerSharedInstance(MenuBar* menuBar);
    /// The shared menu bar, or null; never creates one.
    static MenuBar* sharedMenuBar();

    /// Creates (or replaces) the standard actions, owned by the menu bar.
    virtual void registerActions();

    using QMenuBar::addAction;
    /// Stores @p action under @p id and sets its data to @p id; deletes an action stored earlier
    /// under @p id.
    void addAction(int id, QAction* action);
    /// The action stored under @p id, or null. For Separator, a new separator on every call.
    QAction* action(int id);
    /// The stored actions by id.
    const QMap<int, QAction*>& allActions() const;

    /// Adds a menu titled @p title whose menu action carries @p id, and routes its commands.
    QMenu* createMenu(int id, const QString& title);
    /// Adds an empty "Window" menu; before it opens, the application object's
    /// aboutToShowWindowMenu() runs. Its commands are not routed.
    QMenu* createWindowMenu();

    /// Enables or disables About, Preferences, Help, Tutorials, Check for Updates and Newsletter.
    void enableDefaultActions(bool enable);

    /// The application name.
    QString appName() const;

    /// Adds "Quit and Keep Windows" to a native application menu; there is none on this
    /// platform, so it does nothing.
    void addQuitAndKeepWindowsAction(const QString& title);

Q_SIGNALS:
    /// Emitted by quitApplication() before any window is closed.
    void notifyApplicationWillQuit();

public Q_SLOTS:
    /// Emits notifyApplicationWillQuit(), then closes every window so that the application ends.
    virtual void quitApplication();

protected Q_SLOTS:
    /// Routes a command of a menu made by createMenu().
    void onActionTriggered(QAction* action);

private:
    class Private;
    std::unique_ptr<Private> const d;
};

} // namespace wyl
