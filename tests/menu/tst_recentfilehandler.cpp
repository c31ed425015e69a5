// SPDX-License-Identifier: LGPL-2.1-or-later
#include <wyl/recentfilehandler.h>
#include <wyl/settings.h>

#include "wyltest.h"

#include <QMenu>
#include <QPointer>
#include <QRegularExpression>
#include <QSignalSpy>

using wyl::RecentFileHandler;
using wyl::Settings;

namespace {

// Checks the recent files handler from outside: a test puts a list into the shared settings,
// builds a handler, lets it fill a menu, then compares the stored list and the menu's actions. The
// settings object is shared by the tests, so init() empties it before each one, and a test that
// needs entries stores them before it builds the handler. stateOf() turns the menu into plain
// values by position: file entries first, then the separator, then the clear command. The last
// tests cover ownership, that is, which actions outlive the handler and which go with it.
QStringList stored()
{
    return Settings::instance()->recentFiles();
}

// Both %1 markers take the same number, so path(3) is "/photos/3/shot3.jpg".
QString path(int i)
{
    return QStringLiteral("/photos/%1/shot%1.jpg").arg(i);
}

struct MenuState
{
    // The two lists run in parallel: index i in both is the same menu entry, once as shown and
    // once as the full path kept in the action's data.
    QStringList visibleTexts;
    QStringList visiblePaths;
    // Both flags stay false when the menu has an unexpected number of entries, so compare the
    // entry count first where the difference matters.
    bool separatorVisible = false;
    bool clearEnabled = false;
    int entries = 0;
};

MenuState stateOf(const QMenu& menu)
{
    MenuState state;
    const QList<QAction*> actions = menu.actions();
    state.entries = actions.size();
    // Hidden entries are skipped, since unused file actions stay in the menu without being shown.
    for (int i = 0; i < actions.size() && i < RecentFileHandler::MaximumFiles; ++i) {
        if (actions[i]->isVisible()) {
            state.visibleTexts << actions[i]->text();
            state.visiblePaths << actions[i]->data().toString();
        }
    }
    // Ten file entries make twelve actions in all: the separator at index 10 and the clear command
    // at index 11.
    if (actions.size() == RecentFileHandler::MaximumFiles + 2) {
        state.separatorVisible = actions[RecentFileHandler::MaximumFiles]->isVisible()
            && actions[RecentFileHandler::MaximumFiles]->isSeparator();
        state.clearEnabled = actions.last()->isEnabled();
    }
    return state;
}

} // namespace

class tst_RecentFileHandler : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Runs before each data row as well, so no row sees the list the previous one left.
    void init() { Settings::instance()->setRecentFiles({}); }

    void prepend_data();
    void prepend();
    void menuFollowsTheList();
    void clearing();
    void storedListLongerThanTheMenu();
    void openingReportsTheFullPath();
    void prependBeforeTheMenuExists();
    void actionsBelongToTheParent();
    void parentlessHandlerTakesItsActionsAlong();
};

void tst_RecentFileHandler::prepend_data()
{
    // Column names and types have to match the QFETCH lines in prepend().
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QString>("added");
    QTest::addColumn<QStringList>("after");
    QStringList ten;
    for (int i = 1; i <= 10; ++i)
        ten << path(i);
    QTest::newRow("first") << QStringList {} << path(1) << QStringList { path(1) };
    QTest::newRow("new goes first")
        << QStringList { path(1), path(2) } << path(3) << QStringList { path(3), path(1), path(2) };
    // The known entry is taken out of its old place: 1, 2, 3 with 3 added gives 3, 1, 2, not four
    // entries.
    QTest::newRow("known moves to the front") << QStringList { path(1), path(2),
        path(3) } << path(3) << QStringList { path(3), path(1), path(2) };
    QTest::newRow("duplicates in the store go too")
        << QStringList { path(1), path(2), path(1) } << path(1) << QStringList { path(1), path(2) };
    QTest::newRow("case matters") << QStringList { QStringLiteral("/a/B.jpg") }
                                  << QStringLiteral("/a/b.jpg")
                                  << QStringList { QStringLiteral("/a/b.jpg"),
                                         QStringLiteral("/a/B.jpg") };
    // mid(0, 9) is files 1 to 9, so with 11 in front the list is ten long again and file 10 has
    // dropped off.
    QTest::newRow("eleventh drops the oldest")
        << ten << path(11) << QStringList { path(11) } + ten.mid(0, 9);
    // The same tail as above for another reason: file 10 only moves to the front, and no file is
    // lost.
    QTest::newRow("known one of ten keeps ten")
        << ten << path(10) << QStringList { path(10) } + ten.mid(0, 9);
    QStringList twelve = ten;
    twelve << path(11) << path(12);
    // A stored list already over the limit is cut in one go: 13 goes in front, files 10, 11 and 12
    // all drop off.
    QTest::newRow("long list trimmed")
        << twelve << path(13) << QStringList { path(13) } + ten.mid(0, 9);
    QTest::newRow("empty name is no file")
        << QStringList { path(1), path(2) } << QString() << QStringList { path(1), path(2) };
}

void tst_RecentFileHandler::prepend()
{
    QFETCH(QStringList, before);
    QFETCH(QString, added);
    QFETCH(QStringList, after);
    Settings::instance()->setRecentFiles(before);
    RecentFileHandler handler(nullptr);
    // Has to be announced before the call. It also makes the warning compulsory, as the test fails
    // if no matching message comes.
    if (added.isEmpty())
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("empty")));
    handler.prependRecentFile(added);
    QCOMPARE(stored(), after);
    // Kept in the application's settings under its key, for later runs.
    QCOMPARE(wyl::test::TestApplication::testSettings()
                 ->value(QStringLiteral("/general/recentFileList"))
                 .toStringList(),
        after);
}

void tst_RecentFileHandler::menuFollowsTheList()
{
    // Declared before the handler and so destroyed after it; a parent deletes the children it
    // still has, and the handler is on the stack.
    QObject owner;
    RecentFileHandler handler(&owner);
    QMenu menu;
    handler.populateRecentFilesMenu(&menu);

    MenuState state = stateOf(menu);
    // The full set of entries is there even for an empty list; the file entries are merely hidden.
    QCOMPARE(state.entries, RecentFileHandler::MaximumFiles + 2);
    QVERIFY(state.visibleTexts.isEmpty());
    QVERIFY(!state.separatorVisible);
    QVERIFY(!state.clearEnabled);
    QCOMPARE(menu.actions().last()->text(), QStringLiteral("Clear Menu"));
    QCOMPARE(menu.actions().last()->toolTip(), QStringLiteral("Clear the recent files list"));
    QVERIFY(!menu.actions().last()->isIconVisibleInMenu());

    handler.prependRecentFile(QStringLiteral("/a/one.png"));
    // The ampersand is doubled in the text, where a single one would mark a mnemonic, but not in
    // the path kept as data.
    handler.prependRecentFile(QStringLiteral("/b/Tom & Jerry.png"));
    state = stateOf(menu);
    // The outer parentheses keep the macro from splitting its arguments at the commas inside the
    // braces.
    QCOMPARE(state.visibleTexts,
        (QStringList { QStringLiteral("Tom && Jerry.png"), QStringLiteral("one.png") }));
    QCOMPARE(state.visiblePaths,
        (QStringList { QStringLiteral("/b/Tom & Jerry.png"), QStringLiteral("/a/one.png") }));
    QVERIFY(state.separatorVisible);
    QVERIFY(state.clearEnabled);

    // Twelve files on top of the two above leave the newest ten, 12 down to 3.
    for (int i = 1; i <= 12; ++i)
        handler.prependRecentFile(path(i));
    state = stateOf(menu);
    QCOMPARE(state.visibleTexts.size(), RecentFileHandler::MaximumFiles);
    QCOMPARE(state.visibleTexts.first(), QStringLiteral("shot12.jpg"));
    QCOMPARE(state.visiblePaths.last(), path(3));
}

void tst_RecentFileHandler::clearing()
{
    Settings::instance()->setRecentFiles({ path(1), path(2) });
    RecentFileHandler handler(nullptr);
    QMenu menu;
    handler.populateRecentFilesMenu(&menu);
    QCOMPARE(stateOf(menu).visibleTexts.size(), 2);

    QAction* clear = menu.actions().last();
    clear->trigger();
    QVERIFY(stored().isEmpty());
    const MenuState state = stateOf(menu);
    QVERIFY(state.visibleTexts.isEmpty());
    QVERIFY(!state.separatorVisible);
    QVERIFY(!state.clearEnabled);

    // The menu is not filled again here: the handler updates the actions already in it.
    handler.prependRecentFile(path(3));
    QVERIFY(stateOf(menu).separatorVisible);
    QVERIFY(stateOf(menu).clearEnabled);
}

void tst_RecentFileHandler::storedListLongerThanTheMenu()
{
    QStringList fifteen;
    for (int i = 1; i <= 15; ++i)
        fifteen << path(i);
    Settings::instance()->setRecentFiles(fifteen);
    RecentFileHandler handler(nullptr);
    QMenu menu;
    handler.populateRecentFilesMenu(&menu);
    // The stored list is in order of use, so the menu shows its first ten entries.
    QCOMPARE(stateOf(menu).visiblePaths, fifteen.mid(0, 10));
    // Showing does not trim; the next change does.
    QCOMPARE(stored().size(), 15);
    // File 2 is already stored, so the result is 2, 1, 3 up to 10.
    handler.prependRecentFile(path(2));
    QCOMPARE(stored().size(), 10);
    QCOMPARE(stored().first(), path(2));
}

void tst_RecentFileHandler::openingReportsTheFullPath()
{
    // Two files of the same name, the second of them gone from the disk.
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QDir(folder.path()).mkpath(QStringLiteral("a"));
    const QString existing = folder.filePath(QStringLiteral("a/scan.tif"));
    QFile file(existing);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    const QString missing = folder.filePath(QStringLiteral("b/scan.tif"));

    RecentFileHandler handler(nullptr);
    QMenu menu;
    handler.populateRecentFilesMenu(&menu);
    // The later file goes first, which puts the missing one at index 0 and the existing one at
    // index 1.
    handler.prependRecentFile(existing);
    handler.prependRecentFile(missing);
    QSignalSpy spy(&handler, &RecentFileHandler::notifyOpenRecentFile);
    // Both entries read "scan.tif", so only the path in the signal can tell which was chosen.
    QCOMPARE(menu.actions()[0]->text(), menu.actions()[1]->text());
    menu.actions()[1]->trigger();
    menu.actions()[0]->trigger();
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy[0][0].toString(), existing);
    // A file that is not on the disk is reported like any other.
    QCOMPARE(spy[1][0].toString(), missing);
}

void tst_RecentFileHandler::prependBeforeTheMenuExists()
{
    QObject owner;
    RecentFileHandler handler(&owner);
    handler.prependRecentFile(path(1));
    QCOMPARE(stored(), QStringList { path(1) });
    int visible = 0;
    // With no menu yet, the actions can only be found as children of the owner.
    for (const QAction* action : owner.findChildren<QAction*>()) {
        if (action->isVisible() && action->data().toString() == path(1))
            ++visible;
    }
    QCOMPARE(visible, 1);

    QMenu menu;
    handler.populateRecentFilesMenu(&menu);
    QCOMPARE(stateOf(menu).visiblePaths, QStringList { path(1) });
    QVERIFY(stateOf(menu).separatorVisible);
}

void tst_RecentFileHandler::actionsBelongToTheParent()
{
    QObject owner;
    // On the heap, so that it can be deleted while the owner and the menu still live.
    auto* handler = new RecentFileHandler(&owner);
    // One action for each file entry plus the clear command; the separator is not among them.
    QCOMPARE(owner.findChildren<QAction*>().size(), RecentFileHandler::MaximumFiles + 1);
    QVERIFY(handler->findChildren<QAction*>().isEmpty());

    QMenu menu;
    handler->populateRecentFilesMenu(&menu);
    handler->prependRecentFile(path(1));
    // Whatever outlives the handler no longer reports to it, and nothing crashes.
    delete handler;
    menu.actions().first()->trigger();
    menu.actions().last()->trigger();
    // The clear command was triggered too, so the entry still being stored shows that it no longer
    // acts.
    QCOMPARE(stored(), QStringList { path(1) });
}

void tst_RecentFileHandler::parentlessHandlerTakesItsActionsAlong()
{
    Settings::instance()->setRecentFiles({ path(1) });
    QMenu menu;
    // Turns null when the action is destroyed, which makes the check after the scope possible.
    QPointer<QAction> clear;
    {
        RecentFileHandler handler(nullptr);
        handler.populateRecentFilesMenu(&menu);
        QCOMPARE(menu.actions().size(), RecentFileHandler::MaximumFiles + 2);
        clear = menu.actions().last();
        QVERIFY(!clear->parent());
    }
    // Nothing else owns them, so they go with the handler; the separator is the menu's own.
    QVERIFY(clear.isNull());
    // A destroyed action removes itself from the menus that show it, which leaves just the
    // separator.
    QCOMPARE(menu.actions().size(), 1);
    QVERIFY(menu.actions().first()->isSeparator());
    QCOMPARE(stored(), QStringList { path(1) });
}

WYL_TEST_MAIN(tst_RecentFileHandler)
#include "tst_recentfilehandler.moc"
