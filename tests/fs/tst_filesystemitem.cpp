// SPDX-License-Identifier: LGPL-2.1-or-later
#include "fsfixture.h"
#include "wyltest.h"

#include <wyl/filesystemitem.h>
#include <wyl/filesystemmodel.h>

#include <QAbstractItemModelTester>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTreeView>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <memory>

using wyl::FileSystemItem;
using wyl::FileSystemModel;

namespace {

/// Records every progress call as text, in order.
class ProgressLog : public wyl::FileSytemProgress
{
public:
    void beginProgress(int minimum, int maximum, bool determinate) override
    {
        // The bool is formatted as a number, so a determinate range from 0 to 7 is logged as
        // "begin 0 7 1".
        calls << QStringLiteral("begin %1 %2 %3").arg(minimum).arg(maximum).arg(determinate);
    }
    void setProgress(int value) override { calls << QStringLiteral("set %1").arg(value); }
    void endProgress() override { calls << QStringLiteral("end"); }
    QStringList calls;
};

// Empty parts are dropped, so "//Users/me/" gives "Users" and "me", and "/" gives an empty list.
QStringList parts(const QString& path)
{
    return path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
}

} // namespace

// Each test builds its own model. The node for an invalid index is the nameless root of the tree
// and its children are the base folders, so childAt(0) of the root is the folder the model was
// made with.
class tst_FileSystemItem : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void checkPath_data();
    void checkPath();
    void findPaths_data();
    void findPaths();
    void rootFolderPaths();
    void createSubPath();
    void createSubPathThenPopulate();
    void populateFilters_data();
    void populateFilters();
    void populateMatchesDirIterator_data();
    void populateMatchesDirIterator();
    void populateAgain();
    void removalsInRuns_data();
    void removalsInRuns();
    void scatteredChanges_data();
    void scatteredChanges();
    void progressCalls();
    void itemData();
    void structure();
    void removedNode();
    void movedNode();
    void rowsAfterRemoval();
    void namesOutsideTheEncoding_data();
    void namesOutsideTheEncoding();
};

// The expected result is -1 where a compared component differs and 0 where the target is the node
// itself. Otherwise it is the position at which matching stopped: 2 for "/Users/me/x" against
// "/Users/me", and 1 for "/Users", which ends after one component.
void tst_FileSystemItem::checkPath_data()
{
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("sub"); // created below the base folder, empty for the base itself
    QTest::addColumn<QString>("target");
    // Position in the target at which comparing begins; the components before it are taken as
    // matched.
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("result");

    QTest::newRow("same") << "/Users/me"
                          << ""
                          << "/Users/me" << 0 << 0;
    QTest::newRow("below") << "/Users/me"
                           << ""
                           << "/Users/me/x" << 0 << 2;
    QTest::newRow("elsewhere") << "/Users/me"
                               << ""
                               << "/Users/you" << 0 << -1;
    QTest::newRow("above") << "/Users/me"
                           << ""
                           << "/Users" << 0 << 1;
    QTest::newRow("slashes ignored") << "/Users/me"
                                     << ""
                                     << "//Users/me/" << 0 << 0;
    QTest::newRow("case matters") << "/Users/me"
                                  << ""
                                  << "/users/me" << 0 << -1;
    // Starting at 1 skips "Other", "me" matches, and the first component beyond the node is "x" at
    // position 2.
    QTest::newRow("start past a difference") << "/Users/me"
                                             << ""
                                             << "/Other/me/x" << 1 << 2;
    // The node has two components, so from position 3 there is nothing to compare and the start
    // comes back unchanged.
    QTest::newRow("start past the end") << "/Users/me"
                                        << ""
                                        << "/Users/me/x/y" << 3 << 3;
    // "/" has no components, so the first one beyond it is at 0. For this folder the result is
    // therefore the same for itself and for a path below it.
    QTest::newRow("root folder, path below") << "/"
                                             << ""
                                             << "/Users" << 0 << 0;
    QTest::newRow("root folder itself") << "/"
                                        << ""
                                        << "/" << 0 << 0;
    QTest::newRow("below root folder") << "/"
                                       << "Users"
                                       << "/Users" << 0 << 0;
    // "Users" below "/" counts as one component, so "me" is found at position 1.
    QTest::newRow("below root folder, deeper") << "/"
                                               << "Users"
                                               << "/Users/me" << 0 << 1;
    QTest::newRow("deep node, other name") << "/Users"
                                           << "me"
                                           << "/Users/you/x" << 1 << -1;
    QTest::newRow("negative start counts from the first component") << "/Users/me"
                                                                    << ""
                                                                    << "/Users/me/x" << -1 << 2;
    // Were -5 used as it stands, the comparison would begin outside the list; it acts as 0, and
    // "me" against "you" gives the mismatch.
    QTest::newRow("negative start, deep node") << "/Users"
                                               << "me"
                                               << "/Users/you/x" << -5 << -1;
}

void tst_FileSystemItem::checkPath()
{
    QFETCH(QString, base);
    QFETCH(QString, sub);
    QFETCH(QString, target);
    QFETCH(int, start);
    QFETCH(int, result);
    // The paths in the table need not exist: the model makes a node for its base folder without
    // finding it on disk.
    FileSystemModel model(QStringList { base });
    FileSystemItem* node = model.getItem(QModelIndex())->childAt(0);
    QVERIFY(node);
    // appendPath() creates the missing nodes below the base folder and returns the last one, which
    // gives a node deeper than a base folder.
    if (!sub.isEmpty())
        node = node->appendPath(parts(sub), 0);
    QCOMPARE(node->checkPath(parts(target), start), result);
}

// Compares two lookups. matchPath() gives a node only if the whole path is in the tree, while
// lastKnownPath() gives the deepest known node on the way there.
void tst_FileSystemItem::findPaths_data()
{
    QTest::addColumn<QStringList>("created");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("matched"); // "-" for none
    QTest::addColumn<QString>("lastKnown"); // "" for the root

    const QStringList none;
    const QStringList pictures { QStringLiteral("/Users/me/Pictures") };
    // No folder below the base has been read or created, so the search ends at the base folder
    // although the path goes on.
    QTest::newRow("unread base folder") << none << "/Users/me/Pictures/2009"
                                        << "-"
                                        << "/Users/me";
    QTest::newRow("known folder") << pictures << "/Users/me/Pictures/2009"
                                  << "-"
                                  << "/Users/me/Pictures";
    QTest::newRow("exact") << pictures << "/Users/me/Pictures"
                           << "/Users/me/Pictures"
                           << "/Users/me/Pictures";
    QTest::newRow("second base folder") << none << "/Volumes/Data"
                                        << "/Volumes/Data"
                                        << "/Volumes/Data";
    // No base folder leads to "/tmp", so the root is the answer, and its path is empty.
    QTest::newRow("outside") << none << "/tmp"
                             << "-"
                             << "";
    // The path ends above a base folder. There is no node for "/Users" itself, yet the last known
    // node is the base folder below it and not the root.
    QTest::newRow("above a base folder") << none << "/Users"
                                         << "-"
                                         << "/Users/me";
    // "Music" and "Pictures" share nothing below "/Users/me", so a known sibling must not be taken
    // for a match.
    QTest::newRow("sibling of a known folder") << pictures << "/Users/me/Music"
                                               << "-"
                                               << "/Users/me";
}

void tst_FileSystemItem::findPaths()
{
    QFETCH(QStringList, created);
    QFETCH(QString, path);
    QFETCH(QString, matched);
    QFETCH(QString, lastKnown);
    FileSystemModel model(
        QStringList { QStringLiteral("/Users/me"), QStringLiteral("/Volumes/Data") });
    FileSystemItem* root = model.getItem(QModelIndex());
    for (const QString& p : created)
        QVERIFY(root->createSubPath(p));

    FileSystemItem* match = root->matchPath(path);
    // A null result is written as "-", so that it cannot be confused with the root, whose path is
    // the empty string.
    QCOMPARE(match ? match->absoluteFilePath() : QStringLiteral("-"), matched);
    FileSystemItem* last = root->lastKnownPath(path);
    QVERIFY(last);
    QCOMPARE(last->absoluteFilePath(), lastKnown);
    // Asking from any node of the tree climbs to the root first.
    QCOMPARE(root->childAt(1)->lastKnownPath(path), last);
    // A start before the first component is the first component.
    QCOMPARE(root->matchPath(parts(path), -1), match);
    QCOMPARE(root->lastKnownPath(parts(path), -1), last);
}

void tst_FileSystemItem::rootFolderPaths()
{
    FileSystemModel model(QStringList { QStringLiteral("/") });
    FileSystemItem* root = model.getItem(QModelIndex());
    FileSystemItem* base = root->childAt(0);
    QCOMPARE(base->fileName(), QStringLiteral("/"));
    QCOMPARE(root->fileName(), QString());

    // createSubPath() returns the node of the last component, "me", so its parent is the node of
    // "Users".
    FileSystemItem* users = root->createSubPath(QStringLiteral("/Users/me"))->parent();
    // The base folder's name is already a slash and the separator adds another one. Lookups have
    // to accept both this form and "/Users".
    QCOMPARE(users->absoluteFilePath(), QStringLiteral("//Users"));
    QCOMPARE(users->parent(), base);
    QCOMPARE(root->matchPath(QStringLiteral("/Users")), users);
    QCOMPARE(root->matchPath(QStringLiteral("//Users")), users);
    QCOMPARE(root->matchPath(QStringLiteral("/")), base);
    QCOMPARE(root->matchPath(QStringLiteral("/Users/me"))->absoluteFilePath(),
        QStringLiteral("//Users/me"));
    // Nothing new for a path that is known, whichever way its slashes are written.
    QCOMPARE(root->createSubPath(QStringLiteral("//Users/me/")), users->childAt(0));
    QCOMPARE(users->childCount(), 1);

    // Reading "/" itself must not add a second node for a folder already known below it.
    QTemporaryDir dir;
    // The first component of the temporary path, "tmp" for a folder such as "/tmp/x", is the entry
    // of "/" that is known before "/" is read.
    const QString top = parts(dir.path()).first();
    FileSystemItem* known = root->createSubPath(dir.path());
    QVERIFY(known);
    base->populate();
    // The entry read from disk has to be matched with the node made by createSubPath(), so the
    // name occurs once.
    QCOMPARE(fsfixture::childNames(base).count(top), 1);
    const int count = base->childCount();
    base->populate();
    QCOMPARE(base->childCount(), count);
    // The same pointer is still found, so neither reading replaced the nodes on the way to the
    // folder.
    QCOMPARE(root->matchPath(dir.path()), known);
}

void tst_FileSystemItem::createSubPath()
{
    QTemporaryDir dir;
    FileSystemModel model(QStringList { dir.path() });
    FileSystemItem* root = model.getItem(QModelIndex());
    FileSystemItem* base = root->childAt(0);

    // Neither "a" nor "b" exists on disk; the nodes are made from the path alone.
    const QString target = dir.path() + QStringLiteral("/a/b");
    FileSystemItem* b = root->createSubPath(target);
    QVERIFY(b);
    QCOMPARE(b->absoluteFilePath(), target);
    QCOMPARE(b->parent()->absoluteFilePath(), dir.path() + QStringLiteral("/a"));
    QCOMPARE(b->parent()->parent(), base);
    QVERIFY(!QFileInfo::exists(target)); // nothing is made on disk
    // A node made from a path has not been read yet, so populate() still has its work to do.
    QVERIFY(!b->isPopulated());

    // Asking again returns the existing node, and the counts below show that neither level got a
    // second one.
    QCOMPARE(root->createSubPath(target), b);
    QCOMPARE(base->childCount(), 1);
    QCOMPARE(b->parent()->childCount(), 1);

    // Outside every base folder the first component becomes a new base folder.
    FileSystemItem* outside = root->createSubPath(QStringLiteral("/nowhere/x"));
    // For "/nowhere/x" the parent of the result is "/nowhere", and that node hangs directly below
    // the root.
    QCOMPARE(outside->parent()->parent(), root);
    QCOMPARE(model.baseFolders(), (QStringList { dir.path(), QStringLiteral("/nowhere") }));
}

void tst_FileSystemItem::createSubPathThenPopulate()
{
    QTemporaryDir dir;
    QVERIFY(fsfixture::make(
        dir.path(), { QStringLiteral("a/"), QStringLiteral("b/"), QStringLiteral("c.txt") }));
    FileSystemModel model(QStringList { dir.path() });
    FileSystemItem* root = model.getItem(QModelIndex());
    FileSystemItem* a = root->createSubPath(dir.path() + QStringLiteral("/a"));
    FileSystemItem* base = root->childAt(0);
    base->populate();
    // The node made before the reading keeps its place at row 0; the entries found on disk are
    // added behind it.
    QCOMPARE(base->childAt(0), a);
    QCOMPARE(fsfixture::childNames(base).count(QStringLiteral("a")), 1);
    QCOMPARE(fsfixture::childNameSet(base),
        (QSet<QString> { QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c.txt") }));
}

// All rows list the same fixture folder, so the differences between the expected lists come from
// the filter settings alone.
void tst_FileSystemItem::populateFilters_data()
{
    QTest::addColumn<int>("filters");
    QTest::addColumn<QStringList>("nameFilters");
    QTest::addColumn<bool>("nameFilterDisabled");
    QTest::addColumn<QStringList>("expected");

    const int normal = int(QDir::AllEntries | QDir::NoDotAndDotDot);
    const QStringList jpg { QStringLiteral("*.jpg") };
    // Without Hidden the dot file is missing, and without System the pipe and the broken link are
    // missing. A link to an existing file counts as a file.
    QTest::newRow("default") << normal << QStringList() << false
                             << QStringList { QStringLiteral("photo.jpg"),
                                    QStringLiteral("Photo.JPG"), QStringLiteral("notes.txt"),
                                    QStringLiteral("sub"), QStringLiteral("sub.jpg"),
                                    QStringLiteral("link.jpg") };
    // The folder "sub" does not match and is left out, while "sub.jpg" matches. Photo.JPG passes
    // because patterns ignore case unless CaseSensitive is set.
    QTest::newRow("pattern applies to folders too")
        << normal << jpg << false
        << QStringList { QStringLiteral("photo.jpg"), QStringLiteral("Photo.JPG"),
               QStringLiteral("sub.jpg"), QStringLiteral("link.jpg") };
    // With the name filter disabled the pattern has no effect, and the result equals that of the
    // first row.
    QTest::newRow("pattern disabled")
        << normal << jpg << true
        << QStringList { QStringLiteral("photo.jpg"), QStringLiteral("Photo.JPG"),
               QStringLiteral("notes.txt"), QStringLiteral("sub"), QStringLiteral("sub.jpg"),
               QStringLiteral("link.jpg") };
    QTest::newRow("case-sensitive pattern")
        << int(normal | QDir::CaseSensitive) << jpg << false
        << QStringList { QStringLiteral("photo.jpg"), QStringLiteral("sub.jpg"),
               QStringLiteral("link.jpg") };
    // AllDirs exempts folders from the pattern, so "sub" is listed again while notes.txt stays
    // out.
    QTest::newRow("all folders pass the pattern")
        << int(QDir::Files | QDir::AllDirs | QDir::NoDotAndDotDot) << jpg << false
        << QStringList { QStringLiteral("photo.jpg"), QStringLiteral("Photo.JPG"),
               QStringLiteral("sub"), QStringLiteral("sub.jpg"), QStringLiteral("link.jpg") };
    // Hidden lets .hidden.jpg in; System lets the broken link and the pipe in. The pattern still
    // applies to them.
    QTest::newRow("hidden and system")
        << int(normal | QDir::Hidden | QDir::System) << jpg << false
        << QStringList { QStringLiteral("photo.jpg"), QStringLiteral("Photo.JPG"),
               QStringLiteral("sub.jpg"), QStringLiteral("link.jpg"), QStringLiteral(".hidden.jpg"),
               QStringLiteral("broken.jpg"), QStringLiteral("pipe.jpg") };
    QTest::newRow("no links") << int(normal | QDir::NoSymLinks) << jpg << false
                              << QStringList { QStringLiteral("photo.jpg"),
                                     QStringLiteral("Photo.JPG"), QStringLiteral("sub.jpg") };
    QTest::newRow("folders only") << int(QDir::Dirs | QDir::NoDotAndDotDot) << QStringList()
                                  << false
                                  << QStringList { QStringLiteral("sub"),
                                         QStringLiteral("sub.jpg") };
    // Without NoDotAndDotDot the two special entries count as folders and get nodes too.
    QTest::newRow("with dot and dot-dot")
        << int(QDir::Dirs) << QStringList() << false
        << QStringList { QStringLiteral("."), QStringLiteral(".."), QStringLiteral("sub"),
               QStringLiteral("sub.jpg") };
    // With no kind of entry selected the listing is empty, and the folder must still count as
    // populated.
    QTest::newRow("nothing") << 0 << QStringList() << false << QStringList();
}

// A trailing slash stands for a folder, an arrow for a symbolic link and a trailing bar for a
// pipe. photo.jpg and Photo.JPG side by side need a file system that tells case apart.
static const QStringList filterFixture { QStringLiteral("photo.jpg"), QStringLiteral("Photo.JPG"),
    QStringLiteral("notes.txt"), QStringLiteral(".hidden.jpg"), QStringLiteral("sub/"),
    QStringLiteral("sub.jpg/"), QStringLiteral("link.jpg -> photo.jpg"),
    QStringLiteral("broken.jpg -> missing"), QStringLiteral("pipe.jpg|") };

void tst_FileSystemItem::populateFilters()
{
    QFETCH(int, filters);
    QFETCH(QStringList, nameFilters);
    QFETCH(bool, nameFilterDisabled);
    QFETCH(QStringList, expected);
    QTemporaryDir dir;
    QVERIFY(fsfixture::make(dir.path(), filterFixture));
    FileSystemModel model(QStringList { dir.path() });
    // The settings are made before populate(), which applies them while it reads the folder.
    model.setFilter(QDir::Filters(filters));
    model.setNameFilters(nameFilters);
    model.setNameFilterDisabled(nameFilterDisabled);
    FileSystemItem* base = model.getItem(QModelIndex())->childAt(0);
    base->populate();
    QVERIFY(base->isPopulated());
    QCOMPARE(fsfixture::childNameSet(base), QSet<QString>(expected.begin(), expected.end()));
    // The set comparison ignores order and would hide a name listed twice; the count catches that.
    QCOMPARE(base->childCount(), expected.size());
    QCOMPARE(base->hasChildren(), !expected.isEmpty());
}

// Folders are read without QDirIterator; whatever the filters, they must list what it lists,
// in its order.
void tst_FileSystemItem::populateMatchesDirIterator_data()
{
    QTest::addColumn<int>("filters");
    QTest::addColumn<QStringList>("nameFilters");
    // The sets include flags that exclude entries, such as NoSymLinks and NoDot, and the
    // permission flags Readable and Writable, besides the plain choices of files and folders.
    const QList<QDir::Filters> filterSets {
        QDir::AllEntries | QDir::NoDotAndDotDot,
        QDir::AllEntries,
        QDir::Files,
        QDir::Files | QDir::Hidden,
        QDir::Dirs | QDir::NoDot,
        QDir::Dirs | QDir::NoDotDot | QDir::Hidden,
        QDir::AllEntries | QDir::System,
        QDir::AllEntries | QDir::System | QDir::NoSymLinks,
        QDir::AllEntries | QDir::NoSymLinks | QDir::Hidden,
        QDir::Files | QDir::AllDirs | QDir::CaseSensitive,
        QDir::AllEntries | QDir::Readable | QDir::Writable,
        QDir::NoFilter,
    };
    const QList<QStringList> patterns { {}, { QStringLiteral("*.jpg") },
        { QStringLiteral("*.JPG"), QStringLiteral("n*") },
        { QStringLiteral("[ps]*"), QStringLiteral("?ipe*") } };
    // Pairs each filter set with each pattern list: 12 times 4 gives 48 rows. The tag holds the
    // filter value in hexadecimal and the patterns, which keeps it unique.
    for (const QDir::Filters f : filterSets) {
        for (const QStringList& p : patterns) {
            QTest::addRow("%x %s", int(f), qPrintable(p.join(QLatin1Char(',')))) << int(f) << p;
        }
    }
}

void tst_FileSystemItem::populateMatchesDirIterator()
{
    QFETCH(int, filters);
    QFETCH(QStringList, nameFilters);
    QTemporaryDir dir;
    QVERIFY(fsfixture::make(dir.path(), filterFixture));
    // Adds a hidden folder, a link to a folder, a name without a suffix and one in mixed case,
    // where the two ways of reading could easily differ.
    QVERIFY(fsfixture::make(dir.path(),
        { QStringLiteral(".hiddendir/"), QStringLiteral("dirlink -> sub"), QStringLiteral("notes"),
            QStringLiteral("ShoutING") }));
    FileSystemModel model(QStringList { dir.path() });
    model.setFilter(QDir::Filters(filters));
    model.setNameFilters(nameFilters);
    FileSystemItem* base = model.getItem(QModelIndex())->childAt(0);
    base->populate();

    QStringList listed;
    QDirIterator it(dir.path(), nameFilters, QDir::Filters(filters));
    while (it.hasNext())
        listed << QFileInfo(it.next()).fileName();
    // Both sides are lists, so the order has to agree as well as the names.
    QCOMPARE(fsfixture::childNames(base), listed);
    // QFileInfo::isDir() follows links, so "dirlink" has to be a folder for the model too.
    for (FileSystemItem* child : base->children())
        QCOMPARE(
            child->isDir(), QFileInfo(dir.path() + QLatin1Char('/') + child->fileName()).isDir());
}

void tst_FileSystemItem::populateAgain()
{
    QTemporaryDir dir;
    QVERIFY(fsfixture::make(
        dir.path(), { QStringLiteral("a.txt"), QStringLiteral("b.txt"), QStringLiteral("c/") }));
    FileSystemModel model(QStringList { dir.path() });
    // The tester checks the model's rows and indexes on each change and reports an inconsistency
    // as a test failure, here while one reading removes, adds and updates rows.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    FileSystemItem* base = model.getItem(QModelIndex())->childAt(0);
    base->populate();
    // This is a copy of the list, so it can be walked whatever happens to the folder's children
    // later.
    const QList<FileSystemItem*> first = base->children();
    QCOMPARE(first.size(), 3);
    FileSystemItem* a = nullptr;
    for (FileSystemItem* child : first) {
        if (child->fileName() == QStringLiteral("a.txt"))
            a = child;
    }
    QVERIFY(a);
    // Column 1 holds the size in bytes, and the fixture writes one byte by default.
    QCOMPARE(model.index(a, 1).data().toLongLong(), 1);
    // A node made for a path the disk does not hold is the application's, not the disk's.
    FileSystemItem* madeUp = base->createSubPath(dir.path() + QStringLiteral("/not/there"));
    QVERIFY(madeUp);

    QVERIFY(QFile::remove(dir.path() + QStringLiteral("/b.txt")));
    QVERIFY(fsfixture::make(dir.path(), { QStringLiteral("d.txt"), QStringLiteral("e/") }));
    // Writes six bytes in place of one, so the change can be seen in the size.
    QVERIFY(fsfixture::make(dir.path(), { QStringLiteral("a.txt") }, "longer"));
    bool announced = false;
    // Looks for an announcement that lies below the base folder, covers the row of a.txt and spans
    // columns 0 to 3. The range may cover other rows too, so the row is tested for lying inside
    // it.
    connect(&model, &QAbstractItemModel::dataChanged, this,
        [&](const QModelIndex& from, const QModelIndex& to) {
            announced |= from.parent() == model.index(base, 0) && from.row() <= a->childNumber()
                && a->childNumber() <= to.row() && from.column() == 0 && to.column() == 3;
        });
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    base->populate();
    // The deleted file's node goes; the others stay, and new ones follow.
    QCOMPARE(removed.size(), 1);
    QCOMPARE(fsfixture::childNameSet(base),
        (QSet<QString> { QStringLiteral("a.txt"), QStringLiteral("c"), QStringLiteral("not"),
            QStringLiteral("d.txt"), QStringLiteral("e") }));
    QVERIFY(base->children().contains(a));
    QVERIFY(base->matchPath(dir.path() + QStringLiteral("/not/there")) == madeUp);
    // After b.txt is gone, a.txt, "c" and "not" hold the first three rows, so what starts at row 3
    // was added by the second reading. The order of the two new entries is left open.
    const QStringList added = fsfixture::childNames(base).mid(3);
    QCOMPARE(QSet<QString>(added.begin(), added.end()),
        (QSet<QString> { QStringLiteral("d.txt"), QStringLiteral("e") }));
    // The rewritten file shows its new size, and the views heard of it.
    QCOMPARE(model.index(a, 1).data().toLongLong(), 6);
    QVERIFY(announced);
}

// Each row names the rows to remove and the number of removals expected. For 0, 1, 2, 10, 15, 16
// the runs are 0 to 2, 10 alone and 15 to 16, which makes three.
void tst_FileSystemItem::removalsInRuns_data()
{
    QTest::addColumn<QList<int>>("gone");
    QTest::addColumn<int>("runs");
    QTest::newRow("one") << QList<int> { 7 } << 1;
    QTest::newRow("one run") << QList<int> { 3, 4, 5, 6 } << 1;
    QTest::newRow("first and last") << QList<int> { 0, 19 } << 2;
    // Six rows without neighbours still give six removals; a folder with far more runs is handled
    // as a whole in scatteredChanges().
    QTest::newRow("every other") << QList<int> { 1, 3, 5, 7, 9, 11 } << 6;
    QTest::newRow("two runs and one") << QList<int> { 0, 1, 2, 10, 15, 16 } << 3;
    QTest::newRow("a run of eighteen")
        << QList<int> { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18 } << 1;
    QTest::newRow("all") << QList<int> { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16,
        17, 18, 19 } << 1;
}

// Entries gone from disk leave the views in one removal per run of adjacent rows, behind the
// sort proxy and a view as well.
void tst_FileSystemItem::removalsInRuns()
{
    QFETCH(QList<int>, gone);
    QFETCH(int, runs);
    QTemporaryDir dir;
    FileSystemModel model(QStringList { dir.path() });
    wyl::FileSystemSortProxyModel proxy;
    proxy.setSourceModel(&model);
    // Sorting in descending order makes the proxy's rows differ from the model's, so a row number
    // passed on without mapping would show.
    proxy.sort(0, Qt::DescendingOrder);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QAbstractItemModelTester proxyTester(
        &proxy, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QTreeView view;
    view.setModel(&proxy);
    view.show();
    // The numbers are padded to two digits, giving f00 to f19.
    for (int i = 0; i < 20; ++i)
        QVERIFY(
            fsfixture::make(dir.path(), { QStringLiteral("f%1").arg(i, 2, 10, QLatin1Char('0')) }));
    FileSystemItem* base = model.getItem(QModelIndex())->childAt(0);
    view.expand(proxy.index(0, 0));
    base->populate();
    QCOMPARE(base->childCount(), 20);
    // The numbers in "gone" are rows in the order the folder was listed, so the files to delete
    // are looked up here and not by the number in their name.
    QStringList names = fsfixture::childNames(base);
    QStringList left = names;
    for (int row : std::as_const(gone)) {
        QVERIFY(QFile::remove(dir.path() + QLatin1Char('/') + names.at(row)));
        left.removeAll(names.at(row));
    }
    // Created after the first reading, so it counts the removals of the second one alone.
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    base->populate();
    QCOMPARE(removed.size(), runs);
    QCOMPARE(fsfixture::childNames(base), left);
    // The nodes that stay have to be renumbered, or a later index for them would point at the
    // wrong row.
    for (int row = 0; row < base->childCount(); ++row)
        QCOMPARE(base->childAt(row)->childNumber(), row);
    QCOMPARE(proxy.rowCount(proxy.index(0, 0)), int(left.size()));
}

// A step of 0 means that nothing is removed or nothing is rewritten.
void tst_FileSystemItem::scatteredChanges_data()
{
    QTest::addColumn<int>("goneEvery");
    QTest::addColumn<int>("changedEvery");
    QTest::newRow("removed") << 3 << 0;
    QTest::newRow("rewritten") << 0 << 4;
    QTest::newRow("removed and rewritten") << 3 << 4;
}

// Entries removed or rewritten all over a folder reach the views as one removal and one
// change, not as one per run; rows that stay keep their order and their persistent indexes.
void tst_FileSystemItem::scatteredChanges()
{
    QFETCH(int, goneEvery);
    QFETCH(int, changedEvery);
    QTemporaryDir dir;
    // With a step of 3, rows 1, 4 and so on up to 118 go: 40 runs of one row each. With a step of
    // 4 there are 30 rows to rewrite, or 20 if the removed ones are left out.
    const int count = 120;
    for (int i = 0; i < count; ++i)
        QVERIFY(fsfixture::make(
            dir.path(), { QStringLiteral("f%1.txt").arg(i, 3, 10, QLatin1Char('0')) }));
    FileSystemModel model(QStringList { dir.path() });
    wyl::FileSystemSortProxyModel proxy;
    proxy.setSourceModel(&model);
    proxy.sort(0, Qt::DescendingOrder);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QAbstractItemModelTester proxyTester(
        &proxy, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QTreeView view;
    view.setModel(&proxy);
    view.show();
    FileSystemItem* base = model.getItem(QModelIndex())->childAt(0);
    // The base folder stays at row 0 below the root throughout, so this plain index remains valid
    // across the second reading.
    const QModelIndex baseIndex = model.index(base, 0);
    view.expand(proxy.mapFromSource(baseIndex));
    base->populate();
    QCOMPARE(base->childCount(), count);
    // A row that stays in every case is the view's current one.
    FileSystemItem* current = base->childAt(count - 3);
    // Row 117 leaves a remainder of 0 by 3 and of 1 by 4, so it is neither removed nor rewritten
    // in any data row.
    view.setCurrentIndex(proxy.mapFromSource(model.index(current, 0)));

    // Every goneEvery-th row (from the second) removed, every changedEvery-th other rewritten.
    QStringList left;
    QList<FileSystemItem*> kept;
    // Holds two entries per kept row, the model's index at 2 * i and the proxy's at 2 * i + 1; the
    // loop near the end depends on this layout.
    QList<QPersistentModelIndex> keptIndexes;
    QList<QPersistentModelIndex> goneIndexes;
    QSet<QString> rewritten;
    for (int row = 0; row < count; ++row) {
        FileSystemItem* child = base->childAt(row);
        const QString file = dir.path() + QLatin1Char('/') + child->fileName();
        // Column 2 is used so that a persistent index that lost its column and fell back to 0
        // would be noticed.
        const QModelIndex index = model.index(child, 2);
        if (goneEvery > 0 && row % goneEvery == 1) {
            QVERIFY(QFile::remove(file));
            goneIndexes.append(index);
            goneIndexes.append(proxy.mapFromSource(index));
            // A removed row is neither kept nor rewritten, even if both steps hit it, as they do
            // at row 4.
            continue;
        }
        if (changedEvery > 0 && row % changedEvery == 0) {
            QVERIFY(fsfixture::make(dir.path(), { child->fileName() }, "longer"));
            rewritten.insert(child->fileName());
        }
        left.append(child->fileName());
        kept.append(child);
        keptIndexes.append(index);
        keptIndexes.append(proxy.mapFromSource(index));
    }
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    QList<QPair<int, int>> changed;
    // Changes reported for other parents are left out, so the count below concerns the rows of
    // this folder alone.
    connect(&model, &QAbstractItemModel::dataChanged, this,
        [&](const QModelIndex& from, const QModelIndex& to) {
            if (from.parent() == baseIndex)
                changed.append({ from.row(), to.row() });
        });
    base->populate();

    QCOMPARE(removed.size(), goneEvery > 0 ? 1 : 0);
    // The single change is one range, so it may also cover rows whose files were not touched.
    QCOMPARE(changed.size(), changedEvery > 0 ? 1 : 0);
    QCOMPARE(fsfixture::childNames(base), left);
    // Compares pointers, so the nodes must be the same objects as before and not new ones with
    // equal names.
    QCOMPARE(base->children(), kept);
    for (int row = 0; row < base->childCount(); ++row) {
        FileSystemItem* child = base->childAt(row);
        QCOMPARE(child->childNumber(), row);
        // The rewritten files hold "longer", six bytes; the others still have their one byte.
        const qint64 size = rewritten.contains(child->fileName()) ? 6 : 1;
        QCOMPARE(model.index(child, 1).data().toLongLong(), size);
        // Every rewritten row lies within an announced change.
        if (size == 6) {
            QVERIFY(
                std::any_of(changed.cbegin(), changed.cend(), [row](const QPair<int, int>& run) {
                    return run.first <= row && row <= run.second;
                }));
        }
    }
    for (int i = 0; i < kept.size(); ++i) {
        const QModelIndex source = keptIndexes.at(2 * i);
        QVERIFY(source.isValid());
        QCOMPARE(model.item(source), kept.at(i));
        QCOMPARE(source.column(), 2);
        // The stored proxy index must equal a fresh mapping, which shows that the proxy followed
        // the same change.
        QCOMPARE(QModelIndex(keptIndexes.at(2 * i + 1)), proxy.mapFromSource(source));
    }
    // Persistent indexes of removed rows must become invalid in both models and not slide onto a
    // neighbour.
    for (const QPersistentModelIndex& index : std::as_const(goneIndexes))
        QVERIFY(!index.isValid());
    QCOMPARE(proxy.rowCount(proxy.mapFromSource(baseIndex)), int(left.size()));
    // The view's current row went through the removal and still leads to the same node.
    QCOMPARE(model.item(proxy.mapToSource(view.currentIndex())), current);
}

void tst_FileSystemItem::progressCalls()
{
    QTemporaryDir dir;
    QVERIFY(fsfixture::make(dir.path(),
        { QStringLiteral("one.jpg"), QStringLiteral("two.jpg"), QStringLiteral("three.txt"),
            QStringLiteral(".hidden"), QStringLiteral("sub/"), QStringLiteral("pipe|"),
            QStringLiteral("broken -> missing"), QStringLiteral("link -> one.jpg") }));
    FileSystemModel model(QStringList { dir.path() });
    model.setNameFilters({ QStringLiteral("*.jpg") });
    ProgressLog log;
    model.setProgressInfo(&log);
    QCOMPARE(model.progressInfo(), &log);
    FileSystemItem* base = model.getItem(QModelIndex())->childAt(0);
    base->populate();

    // The range is what QDir reports for the folder with its own settings: here ".", "..",
    // four files or links and one folder; the entries are numbered as they are listed.
    const int total = int(QDir(dir.path()).count());
    // The seven are ".", "..", one.jpg, two.jpg, three.txt, "link" and "sub". The hidden file, the
    // pipe and the broken link are not counted.
    QCOMPARE(total, 7);
    // The pattern lets two entries through, so 0 and 1 are set, and a final step to 7 completes
    // the range. The total ignores the model's own filters.
    QCOMPARE(log.calls,
        (QStringList { QStringLiteral("begin 0 %1 1").arg(total), QStringLiteral("set 0"),
            QStringLiteral("set 1"), QStringLiteral("set %1").arg(total), QStringLiteral("end") }));

    log.calls.clear();
    // Without a receiver the reading must run silently. It also leaves the model with no pointer
    // to the log, which is destroyed before the model.
    model.setProgressInfo(nullptr);
    base->populate();
    QVERIFY(log.calls.isEmpty());
}

void tst_FileSystemItem::itemData()
{
    QTemporaryDir dir;
    QVERIFY(fsfixture::make(dir.path(), { QStringLiteral("a.txt") }));
    FileSystemModel model(QStringList { dir.path() });
    FileSystemItem* base = model.getItem(QModelIndex())->childAt(0);
    base->populate();
    FileSystemItem* file = base->childAt(0);
    // Starts after the reading, so it records just the two setter calls below.
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);

    file->setData(Qt::EditRole, QStringLiteral("x"));
    // A value set for editing is also the one displayed; the two roles share it.
    QCOMPARE(file->data(Qt::DisplayRole), QVariant(QStringLiteral("x")));
    QCOMPARE(file->data(Qt::EditRole), QVariant(QStringLiteral("x")));
    file->setBackgroundColor(Qt::red);
    QCOMPARE(file->data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::red));
    // A role that was not set gives an invalid variant, not an empty string.
    QVERIFY(!file->data(Qt::ToolTipRole).isValid());

    // Two setter calls give two signals, and each names the one cell in column 0 of the file's
    // row.
    QCOMPARE(changed.size(), 2);
    const QModelIndex expected = model.index(file, 0);
    QVERIFY(expected.isValid());
    for (const QList<QVariant>& args : changed) {
        QCOMPARE(args.at(0).toModelIndex(), expected);
        QCOMPARE(args.at(1).toModelIndex(), expected);
    }
}

void tst_FileSystemItem::structure()
{
    QTemporaryDir dir;
    QVERIFY(fsfixture::make(
        dir.path(), { QStringLiteral("a/"), QStringLiteral("b/"), QStringLiteral("c/") }));
    FileSystemModel model(QStringList { dir.path() });
    FileSystemItem* root = model.getItem(QModelIndex());
    FileSystemItem* base = root->childAt(0);
    base->populate();

    // The root has no parent to count in and reports 0.
    QCOMPARE(root->childNumber(), 0);
    // Rows outside the range, here -1 and the one just past the end, give null.
    QVERIFY(!base->childAt(-1));
    QVERIFY(!base->childAt(base->childCount()));
    FileSystemItem* a = base->childAt(0);
    FileSystemItem* b = base->childAt(1);
    FileSystemItem* c = base->childAt(2);
    QCOMPARE(c->childNumber(), 2);

    // Takes the node out without deleting it: "b" is added again below.
    base->removeChild(b);
    QCOMPARE(base->children(), (QList<FileSystemItem*> { a, c }));
    QCOMPARE(c->childNumber(), 1);
    base->addChild(b);
    // Adding a node that is already a child must not list it twice. It stands at the end, behind
    // "c".
    base->addChild(b);
    QCOMPARE(base->children(), (QList<FileSystemItem*> { a, c, b }));
    QCOMPARE(b->childNumber(), 2);

    // A node deleted on its own leaves its parent rather than dangling there.
    delete c;
    QCOMPARE(base->children(), (QList<FileSystemItem*> { a, b }));
    // After "c" has gone, "b" moves up from row 2 to row 1.
    QCOMPARE(b->childNumber(), 1);
}

// A node taken out of the tree belongs to the caller: the model no longer shows what happens
// below it, and it may outlive the tree it came from.
void tst_FileSystemItem::removedNode()
{
    QTemporaryDir dir;
    QVERIFY(fsfixture::make(
        dir.path(), { QStringLiteral("a/"), QStringLiteral("b/"), QStringLiteral("b/one.txt") }));
    // Held by pointer so that the model can be destroyed before the node taken out of it.
    auto model = std::make_unique<FileSystemModel>(QStringList { dir.path() });
    FileSystemItem* base = model->getItem(QModelIndex())->childAt(0);
    base->populate();
    FileSystemItem* b = model->item(model->index(dir.path() + QStringLiteral("/b"), 0));
    QVERIFY(b);
    b->populate();
    QCOMPARE(b->childCount(), 1);

    base->removeChild(b);
    // The node outside the tree has no index any more, and neither have the nodes below it.
    QVERIFY(!model->index(b, 0).isValid());
    QVERIFY(!model->index(b->childAt(0), 0).isValid());
    // The spies start after the removal, which is itself a change the model reports.
    QSignalSpy inserted(model.get(), &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(model.get(), &QAbstractItemModel::rowsRemoved);
    QSignalSpy changed(model.get(), &QAbstractItemModel::dataChanged);
    QVERIFY(fsfixture::make(dir.path(), { QStringLiteral("b/two.txt") }));
    // The removed node still knows its folder and reads it: two.txt is added to the one child it
    // had.
    b->populate();
    QCOMPARE(b->childCount(), 2);
    b->childAt(1)->setData(Qt::ToolTipRole, QStringLiteral("tip"));
    delete b->childAt(0);
    QCOMPARE(b->childCount(), 1);
    QCOMPARE(inserted.size(), 0);
    QCOMPARE(removed.size(), 0);
    QCOMPARE(changed.size(), 0);
    // The base folder is left with "a" alone; the changes inside "b" did not bring it back.
    QCOMPARE(model->rowCount(model->index(0, 0)), 1);

    // Its former parent goes first, with the whole model.
    model.reset();
    // The caller owns the node and deletes it. Its destructor must not reach for the parent or the
    // model, which no longer exist.
    delete b;
}

// addChild() of a node taken out elsewhere moves it: the model shows it below its new parent,
// with the path it had.
void tst_FileSystemItem::movedNode()
{
    QTemporaryDir dir;
    QVERIFY(fsfixture::make(dir.path(),
        { QStringLiteral("a/"), QStringLiteral("b/"), QStringLiteral("b/one.txt"),
            QStringLiteral("b/two.txt"), QStringLiteral("c.txt") }));
    FileSystemModel model(QStringList { dir.path() });
    // In this mode the first inconsistency aborts the program, so a move reported wrongly cannot
    // go unnoticed.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // Reads the folder, which gives the path lookups below nodes to find.
    model.setCurrentPath(dir.path());
    FileSystemItem* a = model.item(model.index(dir.path() + QStringLiteral("/a"), 0));
    FileSystemItem* b = model.item(model.index(dir.path() + QStringLiteral("/b"), 0));
    b->populate();
    // Whichever of the two files was listed first; the test does not depend on which one it is.
    FileSystemItem* one = b->childAt(0);
    const QString onePath = one->absoluteFilePath();

    b->removeChild(one);
    a->addChild(one);
    QCOMPARE(one->parent(), a);
    // The path stays that of the file on disk, inside "b", although the parent node is now "a".
    QCOMPARE(one->absoluteFilePath(), onePath);
    const QModelIndex moved = model.index(one, 0);
    QVERIFY(moved.isValid());
    QCOMPARE(model.item(moved), one);
    QCOMPARE(model.parent(moved), model.index(a, 0));
    // "a" had no children, so the moved node is its row 0, and looking it up from the parent gives
    // the same index.
    QCOMPARE(model.index(0, 0, model.index(a, 0)), moved);
    QCOMPARE(model.rowCount(model.index(b, 0)), 1);

    // Moved straight on, without removeChild(): it leaves its parent of the moment.
    FileSystemItem* two = b->childAt(0);
    // addChild() takes the node from its present parent by itself, which leaves "b" empty.
    a->addChild(two);
    QCOMPARE(two->parent(), a);
    QCOMPARE(b->childCount(), 0);
    QCOMPARE(model.parent(model.index(two, 0)), model.index(a, 0));
    QCOMPARE(model.index(two, 2).data().toString(), model.index(one, 2).data().toString());

    // Nothing moves into its own subtree, nor between models.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("own subtree")));
    // "a" is the parent of this node, so the move would close a loop. It is refused with a warning
    // and "a" stays below the base folder.
    one->addChild(a);
    QCOMPARE(a->parent(), model.item(model.index(dir.path(), 0)));
    FileSystemModel other(QStringList { dir.path() });
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("another model")));
    // A node belongs to the model it was made in. The other model refuses it, and it keeps its
    // parent.
    other.getItem(QModelIndex())->childAt(0)->addChild(one);
    QCOMPARE(one->parent(), a);

    // A node whose parent is gone can still move.
    FileSystemItem* c = model.item(model.index(dir.path() + QStringLiteral("/c.txt"), 0));
    // Puts the file below "b" and takes it out again, so that "b" is its last parent when "b" is
    // deleted.
    b->addChild(c);
    b->removeChild(c);
    delete b;
    a->addChild(c);
    QCOMPARE(model.parent(model.index(c, 0)), model.index(a, 0));
    // The name must not depend on the deleted parent.
    QCOMPARE(c->fileName(), QStringLiteral("c.txt"));
}

// After a row is removed the later siblings know their new rows, so that finding the row of
// a node stays a lookup: it must cost about the same before and after the removal, even in a
// large folder. (A search through the siblings makes the second pass hundreds of times
// slower.)
void tst_FileSystemItem::rowsAfterRemoval()
{
    QTemporaryDir dir;
    const int count = 50000;
    QStringList names;
    for (int i = 0; i < count; ++i)
        names << QStringLiteral("f%1").arg(i);
    QVERIFY(fsfixture::make(dir.path(), names));
    FileSystemModel model(QStringList { dir.path() });
    // setCurrentPath() reads the folder and returns its index, so the children exist before the
    // timing starts.
    const QModelIndex base = model.setCurrentPath(dir.path());
    FileSystemItem* folder = model.item(base);
    QCOMPARE(folder->childCount(), count);

    // Asks for the row of each child once and returns the time taken in nanoseconds. The sum uses
    // the results, so the calls cannot be dropped as having no effect.
    auto pass = [&] {
        QElapsedTimer timer;
        timer.start();
        qint64 sum = 0;
        for (FileSystemItem* child : folder->children())
            sum += model.index(child, 0).row();
        return sum >= 0 ? timer.nsecsElapsed() : -1;
    };
    // The fastest of three passes is kept, which takes out delays that come from the rest of the
    // system.
    qint64 before = std::numeric_limits<qint64>::max();
    for (int attempt = 0; attempt < 3; ++attempt)
        before = qMin(before, pass());
    FileSystemItem* first = folder->childAt(0);
    // Removes two rows in two ways: the first is taken out and then deleted, the one in the middle
    // is deleted while still in the tree.
    folder->removeChild(first);
    delete first;
    delete folder->childAt(count / 2);
    // The first pass after the removals is the one that pays for any search.
    const qint64 after = pass();
    // Allows 20 times the earlier time plus 50 ms. If a pass took 5 ms before, the limit is 150
    // ms; the fixed part keeps very short times from failing by chance.
    QVERIFY2(after < 20 * before + 50000000,
        qPrintable(QStringLiteral("%1 ns before, %2 ns after").arg(before).arg(after)));
    for (int row = 0; row < folder->childCount(); ++row)
        QCOMPARE(folder->childAt(row)->childNumber(), row);
}

void tst_FileSystemItem::namesOutsideTheEncoding_data()
{
    QTest::addColumn<QList<QByteArray>>("names");
    QTest::addColumn<QDir::Filters>("filters");
    QList<QByteArray> everyByte;
    // Byte 0 ends a file name and "/" separates names, while "." already stands for the folder
    // itself. That leaves 253 names of one byte.
    for (int byte = 1; byte < 256; ++byte) {
        if (byte != '/' && byte != '.')
            everyByte << QByteArray(1, char(byte));
    }
    everyByte << QByteArray("..."); // the only name of dots the folder may hold besides these
    // In a UTF-8 locale an invalid byte decodes to the replacement character, which also occurs as
    // a proper name here. Both names of a pair then become the same QString although they are two
    // files.
    const QList<QByteArray> replacement { "\xff", "\xef\xbf\xbd", "a\xff", "a\xef\xbf\xbd" };
    // Each name is exactly 255 bytes long, the limit checked by the test; the filler is shortened
    // by the length of the ending.
    QList<QByteArray> longNames { QByteArray(255, 'a'), QByteArray(254, 'b') + "\xff",
        QByteArray(253, 'c') + "\xe2\x82", QByteArray(253, 'd') + "\xc3\xa4" };
    QByteArray euros;
    // 85 characters of three bytes each make 255 bytes.
    for (int i = 0; i < 85; ++i)
        euros += "\xe2\x82\xac";
    // A character cut in two by the limit.
    longNames << euros << euros.left(254) + "x" << euros.left(253) + "\xe2\x82";
    // At least one name in the list has to survive decoding, because the test requires a non-empty
    // set of expected names.
    const QList<QByteArray> broken { "\xc3", "\xe2\x82", "\xc0\xaf", "\xed\xa0\x80",
        "\xf4\x90\x80\x80", "\xf8\x88\x80\x80\x80", "x\x80y", "\xfe\xff", "ok-\xc3\xa4",
        "\xf0\x9f\x98\x80" };
    const QDir::Filters plain
        = QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System | QDir::Hidden;
    // A permission filter makes the folder go through QDirIterator instead.
    const QDir::Filters readable = plain | QDir::Readable;
    // Runs the four lists of names once with each filter set, eight rows in all; the tag tells the
    // two ways of reading apart.
    for (const auto& [tag, filters] :
        { std::pair { "", plain }, std::pair { ", readable only", readable } }) {
        QTest::addRow("every byte%s", tag) << everyByte << filters;
        QTest::addRow("invalid byte beside U+FFFD%s", tag) << replacement << filters;
        QTest::addRow("255-byte names%s", tag) << longNames << filters;
        QTest::addRow("broken sequences%s", tag) << broken << filters;
    }
}

// A name on disk that QString cannot hold must never lead to another file: each listed node's
// path reaches the very file it was listed for (told by its inode), and the others are left
// out, with one warning for the folder.
void tst_FileSystemItem::namesOutsideTheEncoding()
{
    QFETCH(QList<QByteArray>, names);
    QFETCH(QDir::Filters, filters);
    QTemporaryDir dir;
    // Kept as bytes with the trailing slash, so names can be appended without passing through
    // QString, and its size can be used to cut the folder off a path.
    const QByteArray folder = QFile::encodeName(dir.path()) + '/';
    QHash<ino_t, QByteArray> nameByInode;
    QSet<QString> expected;
    // Number of names that do not survive decoding and encoding; the warning has to state the same
    // number.
    int foreign = 0;
    // QTemporaryDir removes through QString names, which miss these files.
    auto removeRaw = qScopeGuard([&] {
        // The guard is declared after the temporary folder and so runs before its destructor,
        // which then finds the folder free of these files.
        for (const QByteArray& raw : std::as_const(names))
            ::unlink((folder + raw).constData());
    });
    for (int i = 0; i < names.size(); ++i) {
        const QByteArray raw = names.at(i);
        QVERIFY2(raw.size() <= 255, raw.toHex().constData());
        // O_EXCL makes the call fail if the name exists, so two names that the file system treats
        // as one would show here.
        const int fd = ::open((folder + raw).constData(), O_CREAT | O_WRONLY | O_EXCL, 0644);
        QVERIFY2(fd >= 0, raw.toHex().constData());
        // Each file has a size of its own, so a path that reaches another file shows.
        const QByteArray content(i + 1, 'x');
        QCOMPARE(::write(fd, content.constData(), size_t(content.size())), ssize_t(content.size()));
        ::close(fd);
        struct stat st;
        QCOMPARE(::lstat((folder + raw).constData(), &st), 0);
        nameByInode.insert(st.st_ino, raw);
        // A name can be held in a QString if encoding the decoded form gives the same bytes back.
        // The others are expected to be left out.
        if (QFile::encodeName(QFile::decodeName(raw)) == raw)
            expected.insert(QFile::decodeName(raw));
        else
            ++foreign;
    }
    QVERIFY(!expected.isEmpty());

    FileSystemModel model(QStringList { dir.path() });
    model.setFilter(filters);
    // An announced message that does not arrive fails the test, so the warning is announced only
    // when there are names to leave out.
    if (foreign > 0) {
        QTest::ignoreMessage(QtWarningMsg,
            QRegularExpression(
                QStringLiteral("^wyl::FileSystemModel: %1 entries of .* are left out")
                    .arg(foreign)));
    }
    FileSystemItem* base = model.getItem(QModelIndex())->childAt(0);
    base->populate();
    // Together with the set comparison this rules out a second node for a name that is already
    // listed.
    QCOMPARE(base->childCount(), int(expected.size()));
    QCOMPARE(fsfixture::childNameSet(base), expected);
    for (FileSystemItem* child : base->children()) {
        const QByteArray native = QFile::encodeName(child->absoluteFilePath());
        struct stat st;
        QVERIFY2(::lstat(native.constData(), &st) == 0, native.toHex().constData());
        // The inode leads to the raw name the file was created with. It has to equal the last part
        // of the node's path byte for byte.
        QVERIFY2(
            nameByInode.value(st.st_ino) == native.mid(folder.size()), native.toHex().constData());
        const QModelIndex size = model.index(child, 1);
        // The size shown by the model must be that of the same file, which the different file
        // lengths make possible to tell.
        QCOMPARE(size.data().toLongLong(), qint64(st.st_size));
    }
    // Read again: nothing is added, and the warning comes once per reading.
    if (foreign > 0) {
        QTest::ignoreMessage(QtWarningMsg,
            QRegularExpression(QStringLiteral("^wyl::FileSystemModel: %1 entries").arg(foreign)));
    }
    base->populate();
    QCOMPARE(base->childCount(), int(expected.size()));
}

// The test class is defined in this source file with Q_OBJECT, so its moc output is included at
// the end.
WYL_TEST_MAIN(tst_FileSystemItem)
#include "tst_filesystemitem.moc"
