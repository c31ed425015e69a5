// SPDX-License-Identifier: LGPL-2.1-or-later
#include <wyl/commandstorage.h>

#include "menutext.h"
#include "wyltest.h"

#include <QPointer>
#include <QRegularExpression>

#include <limits>

using wyl::CommandStorage;

namespace {

// Counts how often a triggered action arrives. Most tests name the slot as text, which Qt resolves
// at run time through the meta-object, so Q_OBJECT and the Q_SLOTS section are both needed for
// hit() to be found.
class Receiver : public QObject
{
    Q_OBJECT
public:
    int hits = 0;
public Q_SLOTS:
    void hit() { ++hits; }
};

// An application's own table: one command of its own, the library's for everything else.
class AppStorage : public CommandStorage
{
public:
    // The flag is optional. When one is given, it must outlive the storage, since the destructor
    // writes through the pointer.
    explicit AppStorage(bool* destroyed = nullptr)
        : m_destroyed(destroyed)
    {
    }
    ~AppStorage() override
    {
        if (m_destroyed)
            *m_destroyed = true;
    }
    QIcon getIcon(int id) override
    {
        // Ids other than Crop go to the base class, so the library's commands look the same in
        // this storage as in a plain one.
        if (id != Crop)
            return CommandStorage::getIcon(id);
        // A pixmap needs a running GUI application, so it is made on request rather than held in a
        // static. Filling it gives an icon whose isNull() is false, which is how registerCommand()
        // tells that this override was asked.
        QPixmap pixmap(16, 16);
        pixmap.fill(Qt::red);
        return QIcon(pixmap);
    }
    QString getName(int id) override
    {
        return id == Crop ? QStringLiteral("Crop...") : CommandStorage::getName(id);
    }
    QKeySequence getShortcut(int id) override
    {
        return id == Crop ? QKeySequence(Qt::CTRL | Qt::Key_K) : CommandStorage::getShortcut(id);
    }
    // With 2000 as the first application id, the number idsTaken_data() tests for it, Crop is
    // 2500. It must stay at or above that first id, because registering a lower one that the
    // library does not offer is refused.
    static constexpr int Crop = CommandStorage::FirstApplicationId + 500;

private:
    // Belongs to the test that passed it in; null when no test watches the deletion.
    bool* m_destroyed;
};

} // namespace

// Qt Test pairs each function with the one named like it plus "_data" and runs it once per row.
// Most tests build a storage on the stack; registerInstance() is the one that works on the shared
// instance and leaves a library storage there.
class tst_CommandStorage : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this before each test function and again before each data row, so a test may
    // change the application name without restoring it.
    void init() { QCoreApplication::setApplicationName(QStringLiteral("Photo Tool")); }

    void names_data();
    void names();
    void namesFollowTheApplicationName();
    void ampersandsShow_data();
    void ampersandsShow();
    void registerCommand_data();
    void registerCommand();
    void idsTaken_data();
    void idsTaken();
    void slotStringForms_data();
    void slotStringForms();
    void registeringAgainReplacesTheAction();
    void menuRole();
    void functorForms();
    void missingSlotKeepsTheAction();
    void separators();
    void externalCommands();
    void externalActionDeletedElsewhere();
    void registerInstance();
};

// Covers the command ids that have a text and some that have none. An id without one gives "N/A"
// instead of an empty string, the separator's id 1 included.
void tst_CommandStorage::names_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QKeySequence>("shortcut");
    const QKeySequence none;
    QTest::newRow("0 unknown") << 0 << "N/A" << none;
    QTest::newRow("1 separator") << 1 << "N/A" << none;
    // The help key differs between platforms, so the expected value is built from the standard key
    // and not from a fixed combination.
    QTest::newRow("2 help") << 2 << "Photo Tool &Help..."
                            << QKeySequence(QKeySequence::HelpContents);
    QTest::newRow("5 maker") << 5 << "tarven Website" << none;
    QTest::newRow("6 product") << 6 << "Product Website..." << none;
    QTest::newRow("7 products") << 7 << "Additional Products..." << none;
    // In menu text "&&" stands for one visible ampersand, while the single "&" in "&Help" marks
    // the letter to underline.
    QTest::newRow("8 support") << 8 << "Services && Support..." << none;
    QTest::newRow("9 faq") << 9 << "Product FAQs..." << none;
    QTest::newRow("10 feedback") << 10 << "Send Feedback..." << none;
    QTest::newRow("11 newsletter") << 11 << "Subscribe to Free Newsletter..." << none;
    QTest::newRow("12 about qt") << 12 << "About Qt" << none;
    QTest::newRow("13 about") << 13 << "About Photo Tool" << none;
    QTest::newRow("14 updates") << 14 << "Check for Updates..." << none;
    QTest::newRow("99 unknown") << 99 << "N/A" << none;
    QTest::newRow("1002 menu bar id") << 1002 << "N/A" << none;
}

// Nothing is registered here: names, shortcuts and icons can be asked for without any action
// existing.
void tst_CommandStorage::names()
{
    QFETCH(int, id);
    QFETCH(QString, name);
    QFETCH(QKeySequence, shortcut);
    CommandStorage storage;
    QCOMPARE(storage.getName(id), name);
    QCOMPARE(storage.getShortcut(id), shortcut);
    QVERIFY(storage.getIcon(id).isNull());
}

// The second column is the application name exactly as set, with no escaping; the third is what a
// user should read in the menu.
void tst_CommandStorage::ampersandsShow_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("application");
    QTest::addColumn<QString>("shown");
    QTest::newRow("support") << 8 << "Photo Tool"
                             << "Services & Support...";
    // Both kinds of ampersand meet in this text: the one from the application name has to stay
    // visible, the one before "Help" has to vanish as a mnemonic.
    QTest::newRow("help of Tom & Jerry") << 2 << "Tom & Jerry"
                                         << "Tom & Jerry Help...";
    QTest::newRow("about Tom & Jerry") << 13 << "Tom & Jerry"
                                       << "About Tom & Jerry";
    // Both ampersands of the name must show. Since a menu turns "&&" into one, the action's text
    // has to carry four of them: doubling each character of "R&&D" gives "R&&&&D".
    QTest::newRow("about R&&D") << 13 << "R&&D"
                                << "About R&&D";
}

// The "&" of a plain name shows in the menu instead of underlining the next letter.
void tst_CommandStorage::ampersandsShow()
{
    QFETCH(int, id);
    QFETCH(QString, application);
    QFETCH(QString, shown);
    // Has to come before registering, because the action's text is fixed at that moment.
    QCoreApplication::setApplicationName(application);
    CommandStorage storage;
    Receiver receiver;
    storage.registerCommand(id, &receiver, SLOT(hit()));
    QCOMPARE(wyl::test::shownMenuText(storage.action(id)->text()), shown);
}

void tst_CommandStorage::namesFollowTheApplicationName()
{
    CommandStorage storage;
    // Set after the storage was constructed, so the checks below fail if the name is read once in
    // the constructor instead of at each getName() call.
    QCoreApplication::setApplicationName(QStringLiteral("Viewer"));
    QCOMPARE(storage.getName(CommandStorage::AboutApplication), QStringLiteral("About Viewer"));
    QCOMPARE(storage.getName(CommandStorage::ApplicationHelp), QStringLiteral("Viewer &Help..."));

    // An action takes its text when registered and keeps it.
    Receiver receiver;
    // The action is made while the name is "Viewer". Changing the name afterwards must not reach
    // it, so code that sets the application name late has to register its commands later still.
    storage.registerCommand(CommandStorage::AboutApplication, &receiver, SLOT(hit()));
    QCoreApplication::setApplicationName(QStringLiteral("Photo Tool"));
    QCOMPARE(
        storage.action(CommandStorage::AboutApplication)->text(), QStringLiteral("About Viewer"));
}

void tst_CommandStorage::registerCommand_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QKeySequence>("shortcut");
    QTest::addColumn<bool>("hasIcon");
    QTest::newRow("library help") << 2 << "Photo Tool &Help..."
                                  << QKeySequence(QKeySequence::HelpContents) << false;
    QTest::newRow("library feedback") << 10 << "Send Feedback..." << QKeySequence() << false;
    // AppStorage answers for this id itself, so text, shortcut and icon come from its overrides.
    // It is the one row that expects an icon.
    QTest::newRow("application's own")
        << int(AppStorage::Crop) << "Crop..." << QKeySequence(Qt::CTRL | Qt::Key_K) << true;
    // An application id that no override knows is still accepted. The base class supplies "N/A"
    // and no shortcut, and the action works all the same.
    QTest::newRow("application's, not looked up")
        << CommandStorage::FirstApplicationId + 77 << "N/A" << QKeySequence() << false;
}

void tst_CommandStorage::registerCommand()
{
    QFETCH(int, id);
    QFETCH(QString, text);
    QFETCH(QKeySequence, shortcut);
    QFETCH(bool, hasIcon);
    AppStorage storage;
    Receiver receiver;
    // An id that has not been registered gives null, so callers must check before using the
    // result.
    QVERIFY(!storage.action(id));
    storage.registerCommand(id, &receiver, SLOT(hit()));

    QAction* action = storage.action(id);
    QVERIFY(action);
    QCOMPARE(action->text(), text);
    QCOMPARE(action->shortcut(), shortcut);
    QCOMPARE(!action->icon().isNull(), hasIcon);
    // The type is checked apart from the value, because toInt() would also convert a string such
    // as "2" and hide a change of type.
    QCOMPARE(action->data().typeId(), int(QMetaType::Int));
    QCOMPARE(action->data().toInt(), id);
    // Without a parent, no object tree deletes the action; whoever ends up responsible for it has
    // to do so.
    QVERIFY(!action->parent());
    QCOMPARE(action->menuRole(), QAction::TextHeuristicRole);
    action->trigger();
    QCOMPARE(receiver.hits, 1);
    // The string form as written by hand, without the macro.
    const int other = CommandStorage::FirstApplicationId + 1;
    // SLOT(hit()) expands to the same text: a leading "1" that marks a slot, followed by the
    // signature. Without the "1", connecting by string fails.
    storage.registerCommand(other, &receiver, QStringLiteral("1hit()"));
    storage.action(other)->trigger();
    QCOMPARE(receiver.hits, 2);
    QVERIFY(storage.action(id) != storage.action(other));
}

// The accepted ids in this table are the library's commands and those from 2000 upwards. The rows
// sit on both sides of the borders: 14 is taken and 15 is not, 1999 is refused and 2000 is taken.
void tst_CommandStorage::idsTaken_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<bool>("taken");
    QTest::newRow("0, no id") << 0 << false;
    QTest::newRow("1, the separator") << 1 << false;
    QTest::newRow("2, help") << 2 << true;
    QTest::newRow("3, reserved") << 3 << false;
    QTest::newRow("4, reserved") << 4 << false;
    QTest::newRow("5, maker") << 5 << true;
    QTest::newRow("12, about Qt") << 12 << true;
    QTest::newRow("13, about") << 13 << true;
    QTest::newRow("14, updates") << 14 << true;
    QTest::newRow("15, reserved") << 15 << false;
    QTest::newRow("999, reserved") << 999 << false;
    QTest::newRow("1004, the menu bar's about") << 1004 << false;
    QTest::newRow("1017, the menu bar's minimize") << 1017 << false;
    QTest::newRow("1999, reserved") << 1999 << false;
    QTest::newRow("2000, the application's first") << 2000 << true;
    // There is no upper limit, so a range check must not overflow at the largest int.
    QTest::newRow("largest") << std::numeric_limits<int>::max() << true;
    QTest::newRow("negative") << -5 << false;
}

// An application's id that a library command or action owns, or may own later, is refused in
// every form of registering, and nothing is stored or taken from the caller.
void tst_CommandStorage::idsTaken()
{
    QFETCH(int, id);
    QFETCH(bool, taken);
    // Must be called before each attempt to register, since one ignoreMessage() covers one message
    // and the test fails if that message does not come. The space after the number in the pattern
    // keeps id 1 from matching a warning about id 1004.
    const auto expectRefusal = [taken, id] {
        if (taken)
            return;
        QTest::ignoreMessage(
            QtWarningMsg, QRegularExpression(QStringLiteral("command id %1 ").arg(id)));
    };
    // The pattern matches any warning that has text, so an accepted id must register silently and
    // a refused one may print nothing beyond the announced message.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
    CommandStorage storage;
    Receiver receiver;
    // action() makes a new separator on every call instead of looking one up.
    const auto stored
        = [&storage, id] { return id == CommandStorage::Separator ? nullptr : storage.action(id); };

    expectRefusal();
    QCOMPARE(storage.registerCommand(id, &receiver, SLOT(hit())), taken);
    QCOMPARE(bool(stored()), taken);
    expectRefusal();
    // For an accepted id this and the next two calls replace the action just stored, so
    // registering again is not itself a reason for refusal.
    QCOMPARE(storage.registerCommand(id, &receiver, SLOT(hit()), QAction::AboutRole), taken);
    expectRefusal();
    QCOMPARE(storage.registerCommand(id, &receiver, QStringLiteral("1hit()")), taken);
    expectRefusal();
    QCOMPARE(storage.registerCommand(id, &receiver, &Receiver::hit), taken);
    if (taken) {
        // Four registrations went to the same receiver, yet one trigger gives one hit: the earlier
        // actions took their connections with them.
        stored()->trigger();
        QCOMPARE(receiver.hits, 1);
    }

    QObject owner;
    // The guarded pointer turns null if the storage deletes the action, which a refused call must
    // not do.
    QPointer<QAction> mine = new QAction(QStringLiteral("Mine"), &owner);
    expectRefusal();
    QCOMPARE(storage.registerExtCommand(id, mine), taken);
    QVERIFY(mine);
    // Holds for both outcomes: an accepted external action keeps its parent too.
    QCOMPARE(mine->parent(), &owner);
    // For a refused id stored() is null, which differs from the living action, so the comparison
    // is false just as "taken" is.
    QCOMPARE(stored() == mine.data(), taken);
}

// The form number selects a case of the switch in slotStringForms(), so the two must be changed
// together.
void tst_CommandStorage::slotStringForms_data()
{
    QTest::addColumn<int>("form");
    QTest::addColumn<QAction::MenuRole>("role");
    QTest::newRow("SLOT()") << 0 << QAction::TextHeuristicRole;
    QTest::newRow("SLOT() with role") << 1 << QAction::AboutRole;
    QTest::newRow("char string by hand") << 2 << QAction::TextHeuristicRole;
    QTest::newRow("QString") << 3 << QAction::TextHeuristicRole;
    QTest::newRow("QString with role") << 4 << QAction::PreferencesRole;
}

// This file is built with QT_NO_CAST_FROM_ASCII, so a SLOT() string reaches the storage as a
// char string, never through QString and never as a functor.
void tst_CommandStorage::slotStringForms()
{
    QFETCH(int, form);
    QFETCH(QAction::MenuRole, role);
    // The About command is used on purpose with the default role as well: the storage must not
    // pick AboutRole from the id when the caller gives no role.
    const int id = CommandStorage::AboutApplication;
    CommandStorage storage;
    Receiver receiver;
    // Starts as false so that a row with a form number missing from the switch fails at the check
    // below.
    bool registered = false;
    switch (form) {
    case 0:
        registered = storage.registerCommand(id, &receiver, SLOT(hit()));
        break;
    case 1:
        registered = storage.registerCommand(id, &receiver, SLOT(hit()), role);
        break;
    case 2:
        registered = storage.registerCommand(id, &receiver, "1hit()");
        break;
    case 3:
        registered = storage.registerCommand(id, &receiver, QStringLiteral("1hit()"));
        break;
    case 4:
        registered = storage.registerCommand(id, &receiver, QStringLiteral("1hit()"), role);
        break;
    }
    QVERIFY(registered);
    QAction* action = storage.action(id);
    QVERIFY(action);
    QCOMPARE(action->menuRole(), role);
    QCOMPARE(action->data(), QVariant(id));
    action->trigger();
    QCOMPARE(receiver.hits, 1);
}

void tst_CommandStorage::registeringAgainReplacesTheAction()
{
    CommandStorage storage;
    Receiver first;
    Receiver second;
    storage.registerCommand(CommandStorage::ProductWebsite, &first, SLOT(hit()));
    QPointer<QAction> old = storage.action(CommandStorage::ProductWebsite);
    storage.registerCommand(CommandStorage::ProductWebsite, &second, SLOT(hit()));

    // The old action is gone as soon as the second call returns, not at a later turn of the event
    // loop. A plain pointer kept from before would dangle, so callers should ask action() again
    // after registering.
    QVERIFY(old.isNull());
    QAction* current = storage.action(CommandStorage::ProductWebsite);
    QVERIFY(current);
    current->trigger();
    QCOMPARE(first.hits, 0);
    QCOMPARE(second.hits, 1);
    // The action has no parent and outlives its storage, so it is deleted by hand.
    delete current;
}

void tst_CommandStorage::menuRole()
{
    CommandStorage storage;
    Receiver receiver;
    storage.registerCommand(
        CommandStorage::AboutApplication, &receiver, SLOT(hit()), QAction::AboutRole);
    QAction* about = storage.action(CommandStorage::AboutApplication);
    QCOMPARE(about->menuRole(), QAction::AboutRole);
    // The number is written out to pin the id's value, which names_data() also lists as 13.
    QCOMPARE(about->data().toInt(), 13);
    about->trigger();
    QCOMPARE(receiver.hits, 1);
}

void tst_CommandStorage::functorForms()
{
    AppStorage storage;
    // On the heap, so that it can be destroyed while the storage and its actions still exist.
    auto* receiver = new Receiver;
    storage.registerCommand(AppStorage::Crop, receiver, &Receiver::hit, QAction::PreferencesRole);
    int lambdaHits = 0;
    // A lambda has no receiver of its own, so the object passed with it decides how long the
    // connection lives.
    storage.registerCommand(
        CommandStorage::SendFeedback, receiver, [&lambdaHits] { ++lambdaHits; });

    QAction* crop = storage.action(AppStorage::Crop);
    QCOMPARE(crop->text(), QStringLiteral("Crop..."));
    QCOMPARE(crop->data().toInt(), int(AppStorage::Crop));
    QCOMPARE(crop->menuRole(), QAction::PreferencesRole);
    crop->trigger();
    QCOMPARE(receiver->hits, 1);
    storage.action(CommandStorage::SendFeedback)->trigger();
    QCOMPARE(lambdaHits, 1);

    // The receiver is the context: once it is gone, triggering calls nothing.
    delete receiver;
    storage.action(CommandStorage::SendFeedback)->trigger();
    QCOMPARE(lambdaHits, 1);
}

// The slot is looked up when the connection is made, so a misspelt name costs the connection and a
// warning but not the action, which stays stored and does nothing when triggered.
void tst_CommandStorage::missingSlotKeepsTheAction()
{
    CommandStorage storage;
    Receiver receiver;
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("No such slot")));
    storage.registerCommand(CommandStorage::ProductFAQs, &receiver, SLOT(noSuchSlot()));
    QAction* action = storage.action(CommandStorage::ProductFAQs);
    QVERIFY(action);
    action->trigger();
    QCOMPARE(receiver.hits, 0);
}

void tst_CommandStorage::separators()
{
    CommandStorage storage;
    // Separators are handed to the caller and not stored, so each needs an owner. Sharing one
    // would not do: a menu shows the same action once, however often it is added.
    std::unique_ptr<QAction> first(storage.action(CommandStorage::Separator));
    std::unique_ptr<QAction> second(storage.action(CommandStorage::Separator));
    QVERIFY(first && second);
    QVERIFY(first.get() != second.get());
    QVERIFY(first->isSeparator());
    QVERIFY(second->isSeparator());
    QVERIFY(!first->parent());
}

void tst_CommandStorage::externalCommands()
{
    CommandStorage storage;
    Receiver receiver;
    QObject owner;
    auto* mine = new QAction(QStringLiteral("Check"), &owner);
    // A marker that the storage must leave alone: unlike registerCommand(), registerExtCommand()
    // does not write the id into the action's data.
    mine->setData(QStringLiteral("kept"));
    storage.registerExtCommand(CommandStorage::CheckForUpdates, mine);
    QCOMPARE(storage.action(CommandStorage::CheckForUpdates), mine);
    QCOMPARE(mine->text(), QStringLiteral("Check"));
    QCOMPARE(mine->data(), QVariant(QStringLiteral("kept")));
    QCOMPARE(mine->parent(), &owner);

    // Storing the same action again must not delete it.
    storage.registerExtCommand(CommandStorage::CheckForUpdates, mine);
    QCOMPARE(storage.action(CommandStorage::CheckForUpdates), mine);
    QCOMPARE(mine->text(), QStringLiteral("Check"));

    // A different action replaces and deletes it.
    QPointer<QAction> old = mine;
    auto* other = new QAction(QStringLiteral("Other"), &owner);
    storage.registerExtCommand(CommandStorage::CheckForUpdates, other);
    // The storage deleted an action that still had a parent. That causes no second deletion,
    // because a QObject removes itself from its parent's children when destroyed.
    QVERIFY(old.isNull());
    QCOMPARE(storage.action(CommandStorage::CheckForUpdates), other);

    // A null action leaves the previous one alive.
    storage.registerExtCommand(CommandStorage::CheckForUpdates, nullptr);
    // Null clears the entry. It is the way to take an action back from the storage without losing
    // it.
    QVERIFY(!storage.action(CommandStorage::CheckForUpdates));
    QCOMPARE(other->parent(), &owner);

    // A registered command is replaced the same way.
    storage.registerCommand(CommandStorage::Newsletter, &receiver, SLOT(hit()));
    QPointer<QAction> registered = storage.action(CommandStorage::Newsletter);
    // Replacement deletes the previous action whether the storage made it or was given it.
    storage.registerExtCommand(CommandStorage::Newsletter, new QAction(&owner));
    QVERIFY(registered.isNull());
}

void tst_CommandStorage::externalActionDeletedElsewhere()
{
    CommandStorage storage;
    auto* owner = new QObject;
    storage.registerExtCommand(CommandStorage::CheckForUpdates, new QAction(owner));
    delete owner;
    // The storage has to notice that the action died with its owner, and then answers null instead
    // of a dangling pointer.
    QVERIFY(!storage.action(CommandStorage::CheckForUpdates));
    // Replacing what is gone deletes nothing twice.
    auto* replacement = new QAction(this);
    storage.registerExtCommand(CommandStorage::CheckForUpdates, replacement);
    QCOMPARE(storage.action(CommandStorage::CheckForUpdates), replacement);
    delete replacement;
}

void tst_CommandStorage::registerInstance()
{
    // The first call creates the shared storage, later ones return the same object.
    CommandStorage* first = CommandStorage::instance();
    QVERIFY(first);
    QCOMPARE(CommandStorage::instance(), first);

    bool appDestroyed = false;
    auto* app = new AppStorage(&appDestroyed);
    // From here the registry owns the object and will delete it, so it must come from the heap and
    // must not be deleted by the caller.
    CommandStorage::registerInstance(app);
    QCOMPARE(CommandStorage::instance(), app);
    QCOMPARE(CommandStorage::instance()->getName(AppStorage::Crop), QStringLiteral("Crop..."));

    // Registering the registered object again changes nothing.
    Receiver receiver;
    app->registerCommand(CommandStorage::SendFeedback, &receiver, SLOT(hit()));
    // Kept for the end of the test, where it is used after its storage has been destroyed.
    QAction* action = app->action(CommandStorage::SendFeedback);
    CommandStorage::registerInstance(app);
    QVERIFY(!appDestroyed);
    QCOMPARE(CommandStorage::instance(), app);
    QCOMPARE(app->action(CommandStorage::SendFeedback), action);

    // Another object replaces it, through the virtual destructor.
    bool otherDestroyed = false;
    auto* other = new AppStorage(&otherDestroyed);
    CommandStorage::registerInstance(other);
    QVERIFY(appDestroyed);
    QCOMPARE(CommandStorage::instance(), other);

    // Null empties the registry; the next use makes a library storage.
    CommandStorage::registerInstance(nullptr);
    QVERIFY(otherDestroyed);
    CommandStorage* fresh = CommandStorage::instance();
    QVERIFY(fresh);
    // The name check that follows shows the same from outside: without AppStorage, Crop has no
    // text of its own.
    QVERIFY(!dynamic_cast<AppStorage*>(fresh));
    QCOMPARE(fresh->getName(AppStorage::Crop), QStringLiteral("N/A"));
    // The actions outlive the storage that made them.
    QCOMPARE(action->data().toInt(), int(CommandStorage::SendFeedback));
    action->trigger();
    QCOMPARE(receiver.hits, 1);
    // Its storage is gone and it has no parent, so the test frees it.
    delete action;
}

// The classes with Q_OBJECT are declared in this source and not in a header, so the moc output has
// to be included at the end, after their declarations.
WYL_TEST_MAIN(tst_CommandStorage)
#include "tst_commandstorage.moc"
