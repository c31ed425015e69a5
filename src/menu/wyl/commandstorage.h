// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <wyl/wyl_export.h>

#include <QAction>
#include <QByteArray>
#include <QIcon>
#include <QKeySequence>
#include <QObject>
#include <QString>

#include <memory>
#include <type_traits>
#include <utility>

namespace wyl {

/// The process-wide registry of menu commands: one QAction per command id, named, iconed and
/// given a shortcut by the virtual lookups, so that one action can sit in several menus.
/// Applications add their own ids by deriving, overriding the lookups (calling the base class
/// for ids they do not know) and installing the object with registerInstance().
///
/// Command ids and MenuBar's action ids are plain numbers carried as QAction::data(), and the
/// library numbers several commands twice. The two schemes side by side:
///
/// | command                      | CommandStorage            | MenuBar                         |
/// |------------------------------|---------------------------|---------------------------------|
/// | none (data that is no number)| 0                         | NoAction 1000 (no action at all)|
/// | separator                    | Separator 1               | Separator 1001                  |
/// | the application's help       | ApplicationHelp 2         | Help 1005                       |
/// | the maker's website          | MakerWebsite 5            |                                 |
/// | product website              | ProductWebsite 6          | ProductWebsite 1010             |
/// | additional products          | AdditionalProducts 7      | AdditionalProducts 1013         |
/// | services and support         | ServicesAndSupport 8      | ServicesAndSupport 1012         |
/// | frequently asked questions   | ProductFAQs 9             |                                 |
/// | feedback                     | SendFeedback 10           | SendFeedback 1011               |
/// | newsletter                   | Newsletter 11             | Newsletter 1014                 |
/// | about Qt                     | AboutQt 12                |                                 |
/// | about the application        | AboutApplication 13       | About 1004                      |
/// | check for updates            | CheckForUpdates 14        | CheckForUpdates 1008            |
/// | quit                         |                           | Quit 1002                       |
/// | preferences                  |                           | Preferences 1003                |
/// | tutorials                    |                           | Tutorials 1006                  |
/// | Facebook, Twitter            |                           | Facebook 1015, Twitter 1016     |
/// | minimize, zoom               |                           | Minimize 1017, Zoom 1018        |
/// | bring all to front           |                           | BringAllToFront 1019            |
/// | reserved for the library     | 3, 4, 15 to 999           | 1007, 1009, 1020 to 1999        |
/// | the application's own        | 2000 and up               | 2000 and up                     |
///
/// An application numbers its own commands from FirstApplicationId up, in both schemes, so
/// that a MenuBarEvent's id names one command. CommandStorage takes its own commands 2 and 5 to
/// 14 (HelpManager registers all but 5 and 12, which are the application's to connect) and the
/// application's ids; MenuBar::addAction() takes the standard actions of the table (to replace
/// them) and the application's ids. Any other number is refused: a warning on Qt's debug
/// output, a false result, and nothing stored.
///
/// Use it for a command that several menus, tool bars or windows show as one action: the help
/// commands live here so that every window's help menu shows the same actions. An application
/// with commands of its own derives a storage that knows their names:
/// @snippet menu/commandstorage.cpp storage
/// and installs it once at start-up, before HelpManager::helpMenu() builds the first help menu:
/// @snippet menu/commandstorage.cpp register
///
/// Ownership: the registry owns the registered storage and deletes it when another one is
/// registered. The actions the storage makes have no parent, and they outlive the storage,
/// since menus and tool bars may still show them; an action is deleted only when another one
/// is registered under its id. An action given to registerExtCommand() stays the caller's
/// until another action replaces it under its id, which deletes it.
///
/// Call it from the GUI thread only: its actions are GUI objects, and neither the registry nor
/// the storage is guarded against other threads.
///
/// @see MenuBar, HelpManager, UpdateService::checkForUpdateAction()
class WYL_EXPORT CommandStorage
{
public:
    /// The library's command ids.
    enum CommandId
    {
        Separator = 1,
        ApplicationHelp = 2,
        MakerWebsite = 5,
        ProductWebsite = 6,
        AdditionalProducts = 7,
        ServicesAndSupport = 8,
        ProductFAQs = 9,
        SendFeedback = 10,
        Newsletter = 11,
        AboutQt = 12,
        AboutApplication = 13,
        CheckForUpdates = 14
    };

    /// The first id of the application's own commands; every id from here up is free for it.
    static constexpr int FirstApplicationId = 2000;

    CommandStorage();
    virtual ~CommandStorage();

    /// The registered storage; creates and registers a CommandStorage on first use.
    static CommandStorage* instance();
    /// Installs @p storage (null lets the next instance() create a default one) and deletes the
    /// previously registered storage unless it is @p storage itself.
    static void registerInstance(CommandStorage* storage);

    /// Creates the action of @p id from the lookups and connects its triggered() to @p slot of
    /// @p receiver, given as SLOT() writes it (for example SLOT(showHelp()), or "1showHelp()").
    /// Replaces and deletes an action registered earlier under @p id. False, with a warning and
    /// nothing changed, for an id the storage does not take (see the table above).
    bool registerCommand(int id, QObject* receiver, const char* slot);
    /// As above, then gives the action the menu role @p role.
    bool registerCommand(int id, QObject* receiver, const char* slot, QAction::MenuRole role);
    /// As above with the slot's signature in a QString.
    bool registerCommand(int id, QObject* receiver, const QString& slot);
    /// As above, then gives the action the menu role @p role.
    bool registerCommand(int id, QObject* receiver, const QString& slot, QAction::MenuRole role);

    /// As above with a member function or functor: triggered() calls @p slot in the context of
    /// @p receiver, and the connection ends when @p receiver is destroyed. A SLOT() string never
    /// comes here, also where QT_NO_CAST_FROM_ASCII keeps it from turning into a QString.
    template<typename Receiver, typename Slot,
        typename = std::enable_if_t<
            !std::is_convertible_v<Slot,
                const char*> && !std::is_convertible_v<Slot, QString> && !std::is_convertible_v<Slot, QByteArray>>>
    bool registerCommand(int id, const Receiver* receiver, Slot slot,
        QAction::MenuRole role = QAction::TextHeuristicRole)
    {
        if (!acceptsId(id))
            return false;
        QAction* action = createAction(id);
        QObject::connect(action, &QAction::triggered, receiver, std::move(slot));
        action->setMenuRole(role);
        storeAction(id, action);
        return true;
    }

    /// Stores @p action, made and connected by the caller, under @p id without changing it.
    /// A different action stored earlier under @p id is deleted, unless @p action is null.
    /// False, with a warning and nothing changed, for an id the storage does not take; the
    /// action then stays the caller's.
    bool registerExtCommand(int id, QAction* action);

    /// The action stored under @p id, or null. For Separator, a new separator action on every
    /// call, owned by the caller.
    QAction* action(int id);

    /// The icon of command @p id; null for the library's commands.
    virtual QIcon getIcon(int id);
    /// The action text of command @p id, translated, in QAction's form: "&" marks a mnemonic and
    /// "&&" shows as "&". "N/A" for an id the storage does not know.
    virtual QString getName(int id);
    /// The shortcut of command @p id; the help key for ApplicationHelp, else empty.
    virtual QKeySequence getShortcut(int id);

private:
    // False, with a warning, for an id that is not the storage's to take.
    static bool acceptsId(int id);
    QAction* createAction(int id);
    void storeAction(int id, QAction* action);

    class Private;
    std::unique_ptr<Private> const d;
};

} // namespace wyl
