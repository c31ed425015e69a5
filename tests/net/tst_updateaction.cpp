// SPDX-License-Identifier: LGPL-2.1-or-later
// Built with Qt's implicit string conversions forbidden, as KDE's compiler settings build: each
// form of naming the update action's slot must compile there.
#include <wyl/updateservice.h>

#include "wyltest.h"

#include <QAction>

using wyl::UpdateService;

namespace {

// Q_OBJECT and the slots section let the string forms find checkForUpdates() by name at run time.
// The count is public so that the functor in forms() can raise it without the slot.
class Receiver : public QObject
{
    Q_OBJECT
public:
    int calls = 0;
public Q_SLOTS:
    void checkForUpdates() { ++calls; }
};

enum class Form
{
    SlotMacro,
    SlotString,
    MemberFunction,
    Functor,
    NullSlot,
    EmptyString,
};

} // namespace

// Lets a Form travel through the test table, which stores its cells as QVariant.
Q_DECLARE_METATYPE(Form)

class tst_UpdateAction : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void forms_data();
    void forms();
    void receiverGoesFirst();
};

// "calls" is the count after one trigger; forms() expects twice that after the second.
void tst_UpdateAction::forms_data()
{
    QTest::addColumn<Form>("form");
    QTest::addColumn<int>("calls");
    QTest::newRow("SLOT()") << Form::SlotMacro << 1;
    QTest::newRow("SLOT() in a QString") << Form::SlotString << 1;
    QTest::newRow("member function") << Form::MemberFunction << 1;
    QTest::newRow("functor") << Form::Functor << 1;
    QTest::newRow("null") << Form::NullSlot << 0;
    QTest::newRow("empty QString") << Form::EmptyString << 0;
}

void tst_UpdateAction::forms()
{
    QFETCH(Form, form);
    QFETCH(int, calls);
    UpdateService service;
    Receiver receiver;
    QAction* action = nullptr;
    switch (form) {
    case Form::SlotMacro:
        action = service.checkForUpdateAction(14, &receiver, SLOT(checkForUpdates()));
        break;
    case Form::SlotString:
        // SLOT() yields a const char*, so the conversion to QString has to be spelled out here.
        action = service.checkForUpdateAction(
            14, &receiver, QString::fromLatin1(SLOT(checkForUpdates())));
        break;
    case Form::MemberFunction:
        action = service.checkForUpdateAction(14, &receiver, &Receiver::checkForUpdates);
        break;
    case Form::Functor:
        action = service.checkForUpdateAction(14, &receiver, [&receiver] { ++receiver.calls; });
        break;
    case Form::NullSlot:
        // The cast gives the null pointer the type const char*, so that the string overload is
        // meant.
        action = service.checkForUpdateAction(14, &receiver, static_cast<const char*>(nullptr));
        break;
    case Form::EmptyString:
        action = service.checkForUpdateAction(14, &receiver, QString());
        break;
    }
    // Checked first because a failed QVERIFY returns, before the lines below dereference the
    // action.
    QVERIFY(action);
    QCOMPARE(action->parent(), &receiver);
    QCOMPARE(action->text(), QStringLiteral("Check for Updates..."));
    QCOMPARE(action->toolTip(), QStringLiteral("Check for software updates."));
    QCOMPARE(action->data().toInt(), 14);
    QVERIFY(action->isEnabled());
    action->trigger();
    QCOMPARE(receiver.calls, calls);
    // A second trigger shows that the connection lasts: 1 becomes 2, and the null and empty forms
    // stay at 0.
    action->trigger();
    QCOMPARE(receiver.calls, 2 * calls);
}

// The action belongs to the receiver and goes with it; a functor's connection ends with it.
void tst_UpdateAction::receiverGoesFirst()
{
    UpdateService service;
    int calls = 0;
    auto* receiver = new Receiver;
    // The functor counts in a local variable, which outlives the receiver. The QPointer turns null
    // once the action is destroyed.
    QPointer<QAction> action = service.checkForUpdateAction(7, receiver, [&calls] { ++calls; });
    QVERIFY(action);
    action->trigger();
    QCOMPARE(calls, 1);
    delete receiver;
    QVERIFY(!action);
}

WYL_TEST_MAIN(tst_UpdateAction)
#include "tst_updateaction.moc"
