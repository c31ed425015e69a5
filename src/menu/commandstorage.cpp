// SPDX-License-Identifier: LGPL-2.1-or-later
#include <wyl/commandstorage.h>

#include <QCoreApplication>
#include <QList>
#include <QMap>
#include <QPointer>

namespace wyl {

namespace {
CommandStorage* s_storageInstance = nullptr;

// An action's text marks its mnemonic with "&"; a plain name keeps its own "&" by doubling it.
QString plain(QString name)
{
    return name.replace(QLatin1Char('&'), QLatin1String("&&"));
}

// The actions of storages that are gone. They live as long as the process, for the menus and
// tool bars that still show them; held here, they stay reachable instead of leaking.
QList<QPointer<QAction>>& keptActions()
{
    static auto* kept = new QList<QPointer<QAction>>;
    return *kept;
}
} // namespace

class WYL_NO_EXPORT CommandStorage::Private
{
public:
    // Guarded, because an action handed in by registerExtCommand() may be deleted by its own
    // parent while the storage still lists it.
    QMap<int, QPointer<QAction>> actions;
    // The actions this storage made; registerExtCommand()'s belong to their callers.
    QList<QPointer<QAction>> made;
};

CommandStorage::CommandStorage()
    : d(std::make_unique<Private>())
{
}

// The actions outlive the storage on purpose: menus and tool bars may still show them.
CommandStorage::~CommandStorage()
{
    if (s_storageInstance == this)
        s_storageInstance = nullptr;
    QList<QPointer<QAction>>& kept = keptActions();
    kept.removeAll(QPointer<QAction>());
    for (const QPointer<QAction>& action : std::as_const(d->made)) {
        if (action)
            kept.append(action);
    }
}

CommandStorage* CommandStorage::instance()
{
    if (!s_storageInstance)
        registerInstance(new CommandStorage);
    return s_storageInstance;
}

void CommandStorage::registerInstance(CommandStorage* storage)
{
    if (s_storageInstance && s_storageInstance != storage)
        delete s_storageInstance;
    s_storageInstance = storage;
}

QAction* CommandStorage::createAction(int id)
{
    auto* action = new QAction(getIcon(id), getName(id));
    action->setShortcut(getShortcut(id));
    action->setData(QVariant(id));
    d->made.removeAll(QPointer<QAction>());
    d->made.append(action);
    return action;
}

void CommandStorage::storeAction(int id, QAction* action)
{
    QPointer<QAction> previous = d->actions.value(id);
    d->actions.insert(id, action);
    if (previous && previous != action)
        delete previous.data();
}

bool CommandStorage::acceptsId(int id)
{
    if (id >= FirstApplicationId || id == ApplicationHelp
        || (id >= MakerWebsite && id <= CheckForUpdates))
        return true;
    if (id == Separator)
        qWarning("wyl::CommandStorage: command id 1 is the separator and cannot be registered");
    else
        qWarning("wyl::CommandStorage: command id %d is not an id of the library's commands; an "
                 "application numbers its own commands from %d up",
            id, FirstApplicationId);
    return false;
}

bool CommandStorage::registerCommand(int id, QObject* receiver, const char* slot)
{
    if (!acceptsId(id))
        return false;
    QAction* action = createAction(id);
    // A slot the receiver lacks gets Qt's warning; the action is kept all the same.
    QObject::connect(action, SIGNAL(triggered()), receiver, slot);
    storeAction(id, action);
    return true;
}

bool CommandStorage::registerCommand(
    int id, QObject* receiver, const char* slot, QAction::MenuRole role)
{
    if (!registerCommand(id, receiver, slot))
        return false;
    d->actions.value(id)->setMenuRole(role);
    return true;
}

bool CommandStorage::registerCommand(int id, QObject* receiver, const QString& slot)
{
    return registerCommand(id, receiver, slot.toLocal8Bit().constData());
}

bool CommandStorage::registerCommand(
    int id, QObject* receiver, const QString& slot, QAction::MenuRole role)
{
    return registerCommand(id, receiver, slot.toLocal8Bit().constData(), role);
}

bool CommandStorage::registerExtCommand(int id, QAction* action)
{
    if (!acceptsId(id))
        return false;
    if (action) {
        storeAction(id, action);
        return true;
    }
    d->actions.insert(id, nullptr);
    return true;
}

QAction* CommandStorage::action(int id)
{
    if (id == Separator) {
        auto* separator = new QAction;
        separator->setSeparator(true);
        return separator;
    }
    return d->actions.value(id).data();
}

QIcon CommandStorage::getIcon(int id)
{
    Q_UNUSED(id)
    return QIcon();
}

QString CommandStorage::getName(int id)
{
    const QString application = plain(QCoreApplication::applicationName());
    switch (id) {
    case ApplicationHelp:
        return application + QLatin1Char(' ') + QObject::tr("&Help...");
    case MakerWebsite:
        return QObject::tr("tarven Website");
    case ProductWebsite:
        return QObject::tr("Product Website...");
    case AdditionalProducts:
        return QObject::tr("Additional Products...");
    case ServicesAndSupport:
        // The "&" is part of the name, not a mnemonic.
        return plain(QObject::tr("Services & Support..."));
    case ProductFAQs:
        return QObject::tr("Product FAQs...");
    case SendFeedback:
        return QObject::tr("Send Feedback...");
    case Newsletter:
        return QObject::tr("Subscribe to Free Newsletter...");
    case AboutQt:
        return QObject::tr("About Qt");
    case AboutApplication:
        return QObject::tr("About") + QLatin1Char(' ') + application;
    case CheckForUpdates:
        return QObject::tr("Check for Updates...");
    default:
        return QObject::tr("N/A");
    }
}

QKeySequence CommandStorage::getShortcut(int id)
{
    if (id == ApplicationHelp)
        return QKeySequence(QKeySequence::HelpContents);
    return QKeySequence();
}

} // namespace wyl
