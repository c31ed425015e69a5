// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <wyl/wyl_export.h>

#include <QAction>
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

    CommandStorage();
    virtual ~CommandStorage();

    /// The registered storage; creates and registers a CommandStorage on first use.
    static CommandStorage* instance();
    /// Installs @p storage (null lets the next instance() create a default one) and deletes the
    /// previously registered storage unless it is @p storage itself.
    static void registerInstance(CommandStorage* storage);

    /// Creates the action of @p id from the lookups and connects its triggered() to @p slot of
    /// @p receiver, given as SLOT() writes it (for example "1showHelp()"). Replaces and deletes
    /// an action registered earlier under @p id.
    void registerCommand(int id, QObject* receiver, const QString& slot);
    /// As above, then gives the action the menu role @p role.
    void registerCommand(int id, QObject* receiver, const QString& slot, QAction::MenuRole role);

    /// As above with a member function or functor: triggered() calls @p slot in the context of
    /// @p receiver, and the connection ends when @p receiver is destroyed.
    template<typename Receiver, typename Slot,
        typename = std::enable_if_t<!std::is_convertible_v<Slot, QString>>>
    void registerCommand(int id, const Receiver* receiver, Slot slot,
        QAction::MenuRole role = QAction::TextHeuristicRole)
    {
        QAction* action = createAction(id);
        QObject::connect(action, &QAction::triggered, receiver, std::move(slot));
        action->setMenuRole(role);
        storeAction(id, action);
    }

    /// Stores @p action, made and connected by the caller, under @p id without changing it.
    /// A different action stored earlier under @p id is deleted, unless @p action is null.
    void registerExtCommand(int id, QAction* action);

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
    QAction* createAction(int id);
    void storeAction(int id, QAction* action);

    class Private;
    std::unique_ptr<Private> const d;
};

} // namespace wyl
