// SPDX-License-Identifier: LGPL-2.1-or-later
#include "fsfixture.h"
#include "wyltest.h"

#include <wyl/filesystemitem.h>
#include <wyl/filesystemmodel.h>

#include <QAbstractItemModelTester>
#include <QDirIterator>
#include <QFile>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTreeView>

#include <utime.h>

#include <memory>

using wyl::FileSystemItem;
using wyl::FileSystemModel;
using wyl::FileSystemSortProxyModel;

namespace {

// The folders the process follows through inotify, as the kernel lists them.
int inotifyWatches()
{
    int watches = 0;
    QDirIterator fds(QStringLiteral("/proc/self/fdinfo"), QDir::Files);
    while (fds.hasNext()) {
        QFile info(fds.next());
        if (!info.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray& line : info.readAll().split('\n')) {
            if (line.startsWith("inotify wd:"))
                ++watches;
        }
    }
    return watches;
}

QStringList fileNames(int count)
{
    QStringList names;
    for (int i = 0; i < count; ++i)
        names << QStringLiteral("file_%1.txt").arg(i, 3, 10, QLatin1Char('0'));
    return names;
}

// What the disk holds in @p folder, name and size, sorted by name as the proxy sorts.
QStringList onDisk(const QString& folder)
{
    QStringList entries;
    for (const QFileInfo& info : QDir(folder).entryInfoList(
             QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name | QDir::DirsFirst)) {
        entries << QStringLiteral("%1 %2").arg(
            info.fileName(), info.isDir() ? QString() : QString::number(info.size()));
    }
    return entries;
}

// The same for the rows @p view shows below @p parent, each of which it must have laid out.
QStringList shown(const QTreeView& view, const QModelIndex& parent)
{
    QStringList entries;
    const QAbstractItemModel* model = view.model();
    for (int row = 0; row < model->rowCount(parent); ++row) {
        const QModelIndex name = model->index(row, 0, parent);
        if (!view.visualRect(name).isValid())
            return { QStringLiteral("row %1 not laid out").arg(row) };
        entries << QStringLiteral("%1 %2").arg(
            name.data().toString(), model->index(row, 1, parent).data().toString());
    }
    return entries;
}

// The names of the rows below @p parent, sorted, to compare with the disk whatever the order.
QStringList sortedNames(const QAbstractItemModel& model, const QModelIndex& parent)
{
    QStringList names;
    for (int row = 0; row < model.rowCount(parent); ++row)
        names << model.index(row, 0, parent).data().toString();
    names.sort();
    return names;
}

QStringList namesOnDisk(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
}

// Makes @p entries in a folder of their own and moves it to @p folder at once, so that a
// model following the disk never sees it half made.
bool moveIn(const QStringList& entries, const QString& folder)
{
    QTemporaryDir staging(QFileInfo(folder).absolutePath() + QStringLiteral("/.staging-XXXXXX"));
    staging.setAutoRemove(false);
    return staging.isValid() && fsfixture::make(staging.path(), entries)
        && QDir().rename(staging.path(), folder);
}

// An old time for @p folder, so that any change inside shows as a new one.
bool makeOld(const QString& folder)
{
    struct utimbuf old = { 1234567890, 1234567890 };
    return ::utime(QFile::encodeName(folder).constData(), &old) == 0;
}

// A model of a base folder shown in a tree view through the sort proxy, as a file panel
// shows it. Testers on the model and the proxy come from the start or later: they read every
// folder they see, so that nothing is read ahead while they look at the model first.
struct ShownTree
{
    explicit ShownTree(const QString& base, bool watching = true, bool testersFirst = false)
        : model(QStringList { base })
    {
        model.setWatching(watching);
        if (testersFirst)
            attachTesters();
        proxy.setSourceModel(&model);
        proxy.sort(0);
        baseIndex = model.setCurrentPath(base);
        view.setModel(&proxy);
        view.setRootIndex(proxy.mapFromSource(baseIndex));
        view.resize(640, 480);
        view.show();
        settle();
    }
    // Layouts and the rows read ahead come in the turns after a change.
    static void settle()
    {
        for (int i = 0; i < 4; ++i)
            QCoreApplication::processEvents();
    }
    void attachTesters()
    {
        using Tester = QAbstractItemModelTester;
        tester = std::make_unique<Tester>(&model, Tester::FailureReportingMode::QtTest);
        proxyTester = std::make_unique<Tester>(&proxy, Tester::FailureReportingMode::QtTest);
    }
    QModelIndex folder(const QString& path) const { return model.index(path, 0); }
    QModelIndex shownFolder(const QString& path) const { return proxy.mapFromSource(folder(path)); }

    FileSystemModel model;
    FileSystemSortProxyModel proxy;
    std::unique_ptr<QAbstractItemModelTester> tester;
    std::unique_ptr<QAbstractItemModelTester> proxyTester;
    QTreeView view;
    QModelIndex baseIndex;
};

} // namespace

class tst_FileSystemReadAhead : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void openedWithRowsThere_data();
    void openedWithRowsThere();
    void changedBeforeEntered_data();
    void changedBeforeEntered();
    void limit_data();
    void limit();
    void arrivesUnderTesters();
    void reopenedAfterChange_data();
    void reopenedAfterChange();
    void fetchedInALoop_data();
    void fetchedInALoop();
    void outlived_data();
    void outlived();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString path(const QString& relative) const
    {
        return m_dir->path() + QLatin1Char('/') + relative;
    }
};

void tst_FileSystemReadAhead::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QVERIFY(fsfixture::make(m_dir->path(),
        { QStringLiteral("before/"), QStringLiteral("box/"), QStringLiteral("z.txt") }));
}

void tst_FileSystemReadAhead::cleanup()
{
    m_dir.reset();
}

void tst_FileSystemReadAhead::openedWithRowsThere_data()
{
    QTest::addColumn<QStringList>("inside");
    QTest::addColumn<bool>("readAhead");
    QTest::newRow("files and a folder")
        << QStringList { QStringLiteral("b.txt"), QStringLiteral("a/"), QStringLiteral("c") }
        << true;
    QTest::newRow("as many as are read ahead") << fileNames(128) << true;
    QTest::newRow("one more") << fileNames(129) << false;
    QTest::newRow("hidden only") << QStringList { QStringLiteral(".hidden") } << false;
}

// A small folder a view shows has its rows in the model before the view opens it, so that
// the view lays out only those rows; it is followed on disk only once it is opened.
void tst_FileSystemReadAhead::openedWithRowsThere()
{
    QFETCH(QStringList, inside);
    QFETCH(bool, readAhead);
    const QString box = path(QStringLiteral("box"));
    QVERIFY(fsfixture::make(box, inside));
    const bool hasRows = !inside.first().startsWith(QLatin1Char('.'));
    const int watchesBefore = inotifyWatches();

    ShownTree tree(m_dir->path());
    const QModelIndex folder = tree.folder(box);
    QVERIFY(folder.isValid());
    QCOMPARE(tree.proxy.hasChildren(tree.shownFolder(box)), hasRows);
    QCOMPARE(tree.model.rowCount(folder), readAhead ? int(inside.size()) : 0);
    QVERIFY(!tree.view.isExpanded(tree.shownFolder(box)));
    // Only the base folder is followed; the closed one is read again when it is entered.
    QCOMPARE(inotifyWatches(), watchesBefore + 1);
    // Read ahead or not, the folder is read when it is entered.
    QVERIFY(tree.model.canFetchMore(folder));

    QSignalSpy inserted(&tree.model, &QAbstractItemModel::rowsInserted);
    QSignalSpy relaidOut(&tree.model, &QAbstractItemModel::layoutChanged);
    tree.view.expand(tree.shownFolder(box));
    ShownTree::settle();
    QVERIFY(tree.view.isExpanded(tree.shownFolder(box)) || !hasRows);
    QCOMPARE(tree.model.rowCount(folder), hasRows ? int(inside.size()) : 0);
    QCOMPARE(inserted.size(), readAhead || !hasRows ? 0 : 1);
    QCOMPARE(relaidOut.size(), 0);
    tree.attachTesters();
    if (hasRows) {
        QCOMPARE(shown(tree.view, tree.shownFolder(box)), onDisk(box));
        QCOMPARE(inotifyWatches(), watchesBefore + 2);
    }
    QVERIFY(!tree.model.canFetchMore(folder));

    // Entered, it follows the disk.
    if (hasRows) {
        QVERIFY(fsfixture::make(box, { QStringLiteral("new.txt") }));
        QTRY_COMPARE(tree.model.rowCount(folder), int(inside.size()) + 1);
    }
}

void tst_FileSystemReadAhead::changedBeforeEntered_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("watching");
    QTest::addColumn<bool>("parentReadAgain");
    for (const char* change : { "deleted", "created", "rewritten", "emptied", "grown large" }) {
        for (const bool watching : { true, false }) {
            for (const bool again : { false, true }) {
                QTest::addRow("%s, %s%s", change, watching ? "watching" : "not watching",
                    again ? ", parent read again" : "")
                    << QString::fromLatin1(change) << watching << again;
            }
        }
    }
}

// What was read ahead is not what is shown when the folder changed before it was opened: the
// view shows what is on disk when it opens the folder, and the rows of a folder its parent
// found changed follow at once.
void tst_FileSystemReadAhead::changedBeforeEntered()
{
    QFETCH(QString, change);
    QFETCH(bool, watching);
    QFETCH(bool, parentReadAgain);
    const QString box = path(QStringLiteral("box"));
    QVERIFY(fsfixture::make(
        box, { QStringLiteral("a.txt"), QStringLiteral("b.txt"), QStringLiteral("sub/") }));
    QVERIFY(makeOld(box));

    ShownTree tree(m_dir->path(), watching);
    const QModelIndex folder = tree.folder(box);
    QVERIFY(tree.proxy.hasChildren(tree.shownFolder(box)));
    QCOMPARE(tree.model.rowCount(folder), 3);

    if (change == QLatin1String("deleted")) {
        QVERIFY(QFile::remove(box + QStringLiteral("/a.txt")));
    } else if (change == QLatin1String("created")) {
        QVERIFY(fsfixture::make(box, { QStringLiteral("c.txt") }));
    } else if (change == QLatin1String("rewritten")) {
        QVERIFY(fsfixture::make(box, { QStringLiteral("b.txt") }, QByteArray("longer")));
    } else if (change == QLatin1String("emptied")) {
        QVERIFY(QFile::remove(box + QStringLiteral("/a.txt")));
        QVERIFY(QFile::remove(box + QStringLiteral("/b.txt")));
        QVERIFY(QDir(box).rmdir(QStringLiteral("sub")));
    } else {
        QVERIFY(fsfixture::make(box, fileNames(200)));
    }
    // A closed folder is not followed: nothing changes until it is looked at again.
    ShownTree::settle();
    QCOMPARE(tree.model.rowCount(folder), 3);

    const bool namesChanged = change != QLatin1String("rewritten");
    if (parentReadAgain) {
        tree.model.populateItem(tree.model.item(tree.baseIndex));
        ShownTree::settle();
        // A folder grown too large leaves its rows to the reading when it is opened.
        const bool large = change == QLatin1String("grown large");
        if (large)
            QCOMPARE(tree.model.rowCount(folder), 0);
        else if (namesChanged)
            QCOMPARE(sortedNames(tree.model, folder), namesOnDisk(box));
        QCOMPARE(tree.model.hasChildren(folder), change != QLatin1String("emptied"));
        QCOMPARE(tree.proxy.hasChildren(tree.shownFolder(box)), change != QLatin1String("emptied"));
    }

    tree.view.expand(tree.shownFolder(box));
    ShownTree::settle();
    tree.attachTesters();
    QCOMPARE(tree.model.rowCount(folder), int(QDir(box).count()) - 2);
    if (change != QLatin1String("emptied")) {
        QVERIFY(tree.view.isExpanded(tree.shownFolder(box)));
        QCOMPARE(shown(tree.view, tree.shownFolder(box)), onDisk(box));
    }
    QVERIFY(!tree.model.canFetchMore(folder));
}

void tst_FileSystemReadAhead::limit_data()
{
    QTest::addColumn<QByteArray>("limit");
    QTest::addColumn<QList<int>>("rowsBeforeOpened");
    QTest::newRow("default") << QByteArray() << QList<int> { 3, 3, 2 };
    QTest::newRow("five rows") << QByteArray("5") << QList<int> { 3, 0, 2 };
    QTest::newRow("switched off") << QByteArray("0") << QList<int> { 0, 0, 0 };
}

// The rows read ahead and not entered stay within the limit; a folder entered leaves it.
void tst_FileSystemReadAhead::limit()
{
    QFETCH(QByteArray, limit);
    QFETCH(QList<int>, rowsBeforeOpened);
    const QStringList folders { path(QStringLiteral("f1")), path(QStringLiteral("f2")),
        path(QStringLiteral("f3")) };
    for (int i = 0; i < folders.size(); ++i) {
        QVERIFY(QDir().mkpath(folders.at(i)));
        QVERIFY(fsfixture::make(folders.at(i), fileNames(i == 2 ? 2 : 3)));
    }
    const QByteArray old = qgetenv("WYL_FS_READ_AHEAD_LIMIT");
    const auto restore = qScopeGuard([&] {
        if (old.isNull())
            qunsetenv("WYL_FS_READ_AHEAD_LIMIT");
        else
            qputenv("WYL_FS_READ_AHEAD_LIMIT", old);
    });
    if (limit.isNull())
        qunsetenv("WYL_FS_READ_AHEAD_LIMIT");
    else
        qputenv("WYL_FS_READ_AHEAD_LIMIT", limit);

    ShownTree tree(m_dir->path());
    for (int i = 0; i < folders.size(); ++i) {
        QVERIFY(tree.proxy.hasChildren(tree.shownFolder(folders.at(i))));
        QCOMPARE(tree.model.rowCount(tree.folder(folders.at(i))), rowsBeforeOpened.at(i));
    }
    // Every folder opens with its rows, read ahead or not.
    for (int i = 0; i < folders.size(); ++i) {
        tree.view.expand(tree.shownFolder(folders.at(i)));
        ShownTree::settle();
        QCOMPARE(shown(tree.view, tree.shownFolder(folders.at(i))), onDisk(folders.at(i)));
    }
    // Entered folders no longer count: a new one is read ahead again.
    if (limit == "5") {
        const QString later = path(QStringLiteral("f4"));
        QVERIFY(moveIn(fileNames(4), later));
        QTRY_VERIFY(tree.folder(later).isValid());
        QVERIFY(tree.proxy.hasChildren(tree.shownFolder(later)));
        ShownTree::settle();
        QCOMPARE(tree.model.rowCount(tree.folder(later)), 4);
    }
}

// A small folder that arrives while testers watch the model and the proxy, and changes
// while it is shown closed: every step keeps both consistent, and the folder opens with the
// rows on disk without rows arriving in it. (The testers themselves read every folder a
// change of the layout shows them, so this does not tell read ahead rows from others.)
void tst_FileSystemReadAhead::arrivesUnderTesters()
{
    ShownTree tree(m_dir->path(), true, true);
    const QString late = path(QStringLiteral("late"));
    QVERIFY(moveIn({ QStringLiteral("b.txt"), QStringLiteral("a/") }, late));
    QTRY_VERIFY(tree.folder(late).isValid());
    QVERIFY(tree.proxy.hasChildren(tree.shownFolder(late)));
    QTRY_COMPARE(tree.model.rowCount(tree.folder(late)), 2);
    QVERIFY(!tree.view.isExpanded(tree.shownFolder(late)));

    // Not followed while closed; the parent read again finds it changed.
    QVERIFY(makeOld(late));
    QVERIFY(fsfixture::make(late, { QStringLiteral("c.txt") }));
    QVERIFY(QFile::remove(late + QStringLiteral("/b.txt")));
    QVERIFY(fsfixture::make(m_dir->path(), { QStringLiteral("beside.txt") }));
    QTRY_VERIFY(tree.folder(path(QStringLiteral("beside.txt"))).isValid());
    QTRY_COMPARE(sortedNames(tree.model, tree.folder(late)), namesOnDisk(late));

    QSignalSpy inserted(&tree.model, &QAbstractItemModel::rowsInserted);
    tree.view.expand(tree.shownFolder(late));
    ShownTree::settle();
    QCOMPARE(inserted.size(), 0);
    QCOMPARE(shown(tree.view, tree.shownFolder(late)), onDisk(late));
}

void tst_FileSystemReadAhead::reopenedAfterChange_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("deleted") << QStringLiteral("deleted");
    QTest::newRow("created") << QStringLiteral("created");
    QTest::newRow("both") << QStringLiteral("both");
}

// A folder opened, closed and no longer followed, then changed on disk, shows what is on disk
// when it is opened again; the view asks for the rows in the middle of its layout, where rows
// going away would pull its items from under it.
void tst_FileSystemReadAhead::reopenedAfterChange()
{
    QFETCH(QString, change);
    const QString box = path(QStringLiteral("box"));
    QVERIFY(fsfixture::make(box, fileNames(6)));
    ShownTree tree(m_dir->path());
    const QModelIndex folder = tree.folder(box);
    tree.view.expand(tree.shownFolder(box));
    ShownTree::settle();
    QCOMPARE(tree.model.rowCount(folder), 6);
    tree.view.collapse(tree.shownFolder(box));
    tree.model.unwatchFolder(folder);

    if (change != QLatin1String("created"))
        QVERIFY(QFile::remove(box + QStringLiteral("/file_002.txt")));
    if (change != QLatin1String("deleted"))
        QVERIFY(fsfixture::make(box, { QStringLiteral("late.txt") }));
    QVERIFY(tree.model.canFetchMore(folder));
    tree.view.expand(tree.shownFolder(box));
    ShownTree::settle();
    QVERIFY(tree.view.isExpanded(tree.shownFolder(box)));
    QCOMPARE(shown(tree.view, tree.shownFolder(box)), onDisk(box));
    QVERIFY(!tree.model.canFetchMore(folder));
    // (The testers read every folder they see, so they come only now.)
    tree.attachTesters();
    QCOMPARE(shown(tree.view, tree.shownFolder(box)), onDisk(box));
}

void tst_FileSystemReadAhead::fetchedInALoop_data()
{
    QTest::addColumn<bool>("entered");
    QTest::newRow("read ahead") << false;
    QTest::newRow("entered, no longer followed") << true;
}

// Code that fetches until nothing more can be fetched, as many applications do with any
// model, ends after one call: a folder to be read again in the next turn says so at once.
void tst_FileSystemReadAhead::fetchedInALoop()
{
    QFETCH(bool, entered);
    const QString box = path(QStringLiteral("box"));
    QVERIFY(fsfixture::make(box, fileNames(3)));
    ShownTree tree(m_dir->path());
    const QModelIndex folder = tree.folder(box);
    QCOMPARE(tree.model.rowCount(folder), 3);
    if (entered) {
        tree.view.expand(tree.shownFolder(box));
        ShownTree::settle();
        tree.view.collapse(tree.shownFolder(box));
        tree.model.unwatchFolder(folder);
    }
    QVERIFY(fsfixture::make(box, { QStringLiteral("late.txt") }));

    int calls = 0;
    while (tree.model.canFetchMore(folder) && calls < 100) {
        tree.model.fetchMore(folder);
        ++calls;
    }
    QCOMPARE(calls, 1);
    QTRY_COMPARE(sortedNames(tree.model, folder), namesOnDisk(box));
    QVERIFY(!tree.model.canFetchMore(folder));
}

void tst_FileSystemReadAhead::outlived_data()
{
    QTest::addColumn<QString>("gone");
    QTest::newRow("model") << QStringLiteral("model");
    QTest::newRow("base folder") << QStringLiteral("base folder");
    QTest::newRow("folder on disk") << QStringLiteral("folder on disk");
}

// The rows read ahead come a turn later; nothing breaks when what they were for is gone by then.
void tst_FileSystemReadAhead::outlived()
{
    QFETCH(QString, gone);
    const QString box = path(QStringLiteral("box"));
    QVERIFY(fsfixture::make(box, fileNames(5)));
    auto model = std::make_unique<FileSystemModel>(QStringList { m_dir->path() });
    const QModelIndex base = model->setCurrentPath(m_dir->path());
    // No tester: it would read the folder at once, before the rows read ahead arrive.
    QPersistentModelIndex folder = model->index(box, 0);
    QVERIFY(model->hasChildren(folder));
    QCOMPARE(model->rowCount(folder), 0);
    if (gone == QLatin1String("model")) {
        model.reset();
        QCoreApplication::processEvents();
        return;
    }
    if (gone == QLatin1String("base folder")) {
        model->removeBaseFolder(m_dir->path());
        QCoreApplication::processEvents();
        QVERIFY(!folder.isValid());
        QCOMPARE(model->rowCount(), 0);
        return;
    }
    QVERIFY(QDir(box).removeRecursively());
    model->populateItem(model->item(base));
    QVERIFY(!folder.isValid());
    QCoreApplication::processEvents();
    QCOMPARE(model->rowCount(base), 2);
}

WYL_TEST_MAIN(tst_FileSystemReadAhead)
#include "tst_filesystemreadahead.moc"
