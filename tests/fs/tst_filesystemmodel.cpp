// SPDX-License-Identifier: LGPL-2.1-or-later
#include "fsfixture.h"
#include "wyltest.h"

#include <wyl/filesystemitem.h>
#include <wyl/filesystemmodel.h>

#include <QAbstractItemModelTester>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFileIconProvider>
#include <QLocale>
#include <QMimeDatabase>
#include <QMutex>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSaveFile>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QTranslator>
#include <QTreeView>

#include <fcntl.h>
#include <time.h>
#include <unistd.h>
#include <utime.h>

#include <algorithm>
#include <atomic>
#include <limits>
#include <memory>
#include <numeric>

using wyl::FileSystemItem;
using wyl::FileSystemModel;
using wyl::FileSystemSortProxyModel;

namespace {

class NamingProvider : public QFileIconProvider
{
public:
    QString type(const QFileInfo& info) const override
    {
        return QStringLiteral("kind of ") + info.fileName();
    }
};

// The texts the model must show, taken the slow way through QFileInfo.
QString expectedType(const QString& path)
{
    return QFileIconProvider().type(QFileInfo(path));
}

QString expectedDate(const QString& path)
{
    return QLocale::system().toString(QFileInfo(path).lastModified(), QLocale::ShortFormat);
}

// The rows of @p parent whose type text is not yet the one QFileIconProvider gives: files
// whose names do not settle their type show their content's type once a worker looked at it.
QStringList typeMismatches(const QAbstractItemModel& model, const QModelIndex& parent,
    const QString& folder, int typeColumn = 2)
{
    QStringList wrong;
    for (int row = 0; row < model.rowCount(parent); ++row) {
        const QString name = model.index(row, 0, parent).data().toString();
        const QString shown = model.index(row, typeColumn, parent).data().toString();
        const QString expected = expectedType(folder + QLatin1Char('/') + name);
        if (shown != expected)
            wrong << QStringLiteral("%1 shows %2 instead of %3").arg(name, shown, expected);
    }
    return wrong;
}

// The same for a folder whose expected types were found once beforehand, so that waiting for
// the model does not match every file's content again at each look.
QStringList typeMismatches(const QAbstractItemModel& model, const QModelIndex& parent,
    const QHash<QString, QString>& expected)
{
    QStringList wrong;
    for (int row = 0; row < model.rowCount(parent); ++row) {
        const QString name = model.index(row, 0, parent).data().toString();
        const QString shown = model.index(row, 2, parent).data().toString();
        if (shown != expected.value(name))
            wrong << QStringLiteral("%1 shows %2 instead of %3")
                         .arg(name, shown, expected.value(name));
    }
    return wrong;
}

QStringList rowNames(const QAbstractItemModel& model, const QModelIndex& parent)
{
    QStringList names;
    for (int row = 0; row < model.rowCount(parent); ++row)
        names << model.index(row, 0, parent).data().toString();
    return names;
}

/// A provider of the application's own that counts what it is asked.
class CountingProvider : public QFileIconProvider
{
public:
    QString type(const QFileInfo& info) const override
    {
        ++types;
        return QFileIconProvider::type(info);
    }
    QIcon icon(const QFileInfo& info) const override
    {
        ++icons;
        return QFileIconProvider::icon(info);
    }
    using QFileIconProvider::icon;
    mutable int types = 0;
    mutable int icons = 0;
};

/// Translates the type text of folders, as a catalogue of another language would.
class FolderTranslator : public QTranslator
{
public:
    QString translate(
        const char* context, const char* source, const char* disambiguation, int n) const override
    {
        Q_UNUSED(context);
        Q_UNUSED(disambiguation);
        Q_UNUSED(n);
        return qstrcmp(source, "Folder") == 0 ? QStringLiteral("Mappe") : QString();
    }
    bool isEmpty() const override { return false; }
};

/// A node of the application's own that counts the model's update checks.
class CountingItem : public FileSystemItem
{
public:
    using FileSystemItem::FileSystemItem;
    void checkForUpdate() override { ++checks; }
    int checks = 0;
};

class CountingModel : public FileSystemModel
{
public:
    explicit CountingModel(const QStringList& folders)
        : FileSystemModel(folders)
    {
        // The base class made the first nodes before this class existed.
        setBaseFolders(folders);
    }
    FileSystemItem* createItem(const QFileInfo& info, FileSystemItem* parent) override
    {
        ++made;
        return new CountingItem(this, info, parent);
    }
    int made = 0;
};

// Makes the folder @p folder with @p count empty files "entry-0", "entry-1", ..., many
// thousand of them in a moment.
bool makeEntries(const QString& folder, int count)
{
    if (!QDir().mkdir(folder))
        return false;
    for (int i = 0; i < count; ++i) {
        const QByteArray file = QFile::encodeName(folder + QStringLiteral("/entry-%1").arg(i));
        const int fd = ::open(file.constData(), O_CREAT | O_WRONLY, 0644);
        if (fd < 0)
            return false;
        ::close(fd);
    }
    return true;
}

} // namespace

class tst_FileSystemModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void modelTester_data();
    void modelTester();
    void columnTexts();
    void cellValues();
    void headerAndFlags();
    void fetching();
    void sorting_data();
    void sorting();
    void sortingLargeFolder_data();
    void sortingLargeFolder();
    void sortingNamesByUnits_data();
    void sortingNamesByUnits();
    void setCurrentPath();
    void nameFilterSwitch();
    void baseFolderChanges();
    void iconProvider();
    void ownItems();
    void defaultModel();
    void indexOfAnotherModel();
    void typeTextOfEveryGlob();
    void dateSortsByTime_data();
    void dateSortsByTime();
    void providerAskedOncePerNode();
    void languageChange();
    void namesWithColon();
    void hasChildrenKept_data();
    void hasChildrenKept();
    void neverHasChildren_data();
    void neverHasChildren();
    void followsDisk_data();
    void followsDisk();
    void burstIsOneBatch();
    void changesWhileReading();
    void changedWhileFirstRead_data();
    void changedWhileFirstRead();
    void watchingLimits_data();
    void watchingLimits();
    void datesInEveryZone_data();
    void datesInEveryZone();
    void datesInEveryLocale_data();
    void datesInEveryLocale();
    void churn_data();
    void churn();
    void typesRefined_data();
    void typesRefined();
    void typesRefinedPerFolder();
    void typesOfNamesAlike();
    void typeWorkerOutlived_data();
    void typeWorkerOutlived();
    void backgroundReading_data();
    void backgroundReading();
    void backgroundReaderOutlived_data();
    void backgroundReaderOutlived();
    void backgroundPartsInOrder_data();
    void backgroundPartsInOrder();
    void childrenWhileArriving();
    void sortedAfterChangedRun_data();
    void sortedAfterChangedRun();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString path(const QString& relative) const
    {
        return m_dir->path() + QLatin1Char('/') + relative;
    }
};

void tst_FileSystemModel::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QVERIFY(fsfixture::make(m_dir->path(),
        { QStringLiteral("pics/"), QStringLiteral("pics/2009/"), QStringLiteral("pics/2009/a.jpg"),
            QStringLiteral("pics/b.jpg"), QStringLiteral("pics/c.png"), QStringLiteral("docs/"),
            QStringLiteral("docs/notes.txt"), QStringLiteral("empty/"), QStringLiteral("zeta.txt"),
            QStringLiteral("alpha.txt"), QStringLiteral("Makefile") }));
}

void tst_FileSystemModel::cleanup()
{
    m_dir.reset();
}

void tst_FileSystemModel::modelTester_data()
{
    QTest::addColumn<bool>("behindProxy");
    QTest::newRow("model alone") << false;
    QTest::newRow("behind the sort proxy") << true;
}

void tst_FileSystemModel::modelTester()
{
    QFETCH(bool, behindProxy);
    FileSystemModel model(QStringList { m_dir->path() });
    FileSystemSortProxyModel proxy;
    if (behindProxy) {
        proxy.setSourceModel(&model);
        proxy.sort(0, Qt::DescendingOrder);
    }
    QAbstractItemModelTester modelTester(
        &model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    std::unique_ptr<QAbstractItemModelTester> proxyTester;
    if (behindProxy)
        proxyTester = std::make_unique<QAbstractItemModelTester>(
            &proxy, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QAbstractItemModel* shown = behindProxy ? static_cast<QAbstractItemModel*>(&proxy) : &model;
    auto viewIndex = [&](const QModelIndex& source) {
        return behindProxy ? proxy.mapFromSource(source) : source;
    };
    QTreeView view;
    view.setModel(shown);
    view.resize(400, 600);
    view.show();

    const QModelIndex base = shown->index(0, 0);
    view.expand(base);
    QCoreApplication::processEvents();
    QCOMPARE(shown->rowCount(base), 6);
    if (behindProxy)
        QCOMPARE(rowNames(proxy, base).mid(0, 3),
            (QStringList {
                QStringLiteral("pics"), QStringLiteral("empty"), QStringLiteral("docs") }));

    // Jumps to known, new and missing paths, through a folder not read yet.
    QVERIFY(model.setCurrentPath(path(QStringLiteral("pics/2009"))).isValid());
    QVERIFY(model.setCurrentPath(path(QStringLiteral("docs/deeper/still"))).isValid());
    view.expand(viewIndex(model.index(path(QStringLiteral("docs")), 0)));
    QVERIFY(model.setCurrentPath(path(QStringLiteral("pics"))).isValid());
    QVERIFY(!model.setCurrentPath(QString()).isValid());

    // Reading again after changes on disk.
    QVERIFY(fsfixture::make(m_dir->path(),
        { QStringLiteral("pics/new.jpg"), QStringLiteral("pics/newdir/"),
            QStringLiteral("beta.txt") }));
    QVERIFY(QFile::remove(path(QStringLiteral("pics/b.jpg"))));
    model.populateItem(model.item(model.index(path(QStringLiteral("pics")), 0)));
    model.populateItem(model.getItem(model.index(m_dir->path(), 0)));
    QVERIFY(rowNames(model, model.index(path(QStringLiteral("pics")), 0))
                .contains(QStringLiteral("newdir")));

    // Base folders come and go.
    QTemporaryDir other;
    QVERIFY(fsfixture::make(other.path(), { QStringLiteral("x/"), QStringLiteral("y.txt") }));
    model.addBaseFolder(other.path());
    view.expand(viewIndex(model.index(other.path(), 0)));
    QTRY_COMPARE(model.rowCount(model.index(other.path(), 0)), 2);
    model.removeBaseFolder(path(QStringLiteral("pics"))); // not a base folder
    QCOMPARE(model.rowCount(), 2);
    model.removeBaseFolder(m_dir->path());
    QCOMPARE(model.baseFolders(), QStringList { other.path() });
    model.setBaseFolders(QStringList { m_dir->path(), other.path() });
    view.expandAll();
    QCoreApplication::processEvents();

    // Item data and nodes that leave the tree.
    FileSystemItem* docs = model.item(model.index(path(QStringLiteral("docs")), 0));
    QVERIFY(docs);
    docs->setData(Qt::ToolTipRole, QStringLiteral("tip"));
    QCOMPARE(
        viewIndex(model.index(docs, 0)).data(Qt::ToolTipRole).toString(), QStringLiteral("tip"));
    model.setData(QModelIndex(), QStringLiteral("root data"), Qt::DisplayRole);
    delete docs;
    QVERIFY(!model.index(path(QStringLiteral("docs")), 0).isValid());
    QCoreApplication::processEvents();
}

// The size, type and date texts are taken from cached file data; they must be exactly those
// read through QFileInfo, QFileIconProvider and the system locale.
void tst_FileSystemModel::columnTexts()
{
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    png.append(QByteArray(64, '\0'));
    QVERIFY(fsfixture::make(m_dir->path(),
        { QStringLiteral("picture-without-suffix"), QStringLiteral("image.JPG") }, png));
    QVERIFY(fsfixture::make(m_dir->path(),
        { QStringLiteral("script"), QStringLiteral("README"), QStringLiteral("data.tar.gz"),
            QStringLiteral("a.weird-suffix") },
        QByteArray("#!/bin/sh\necho hi\n")));
    QVERIFY(fsfixture::make(m_dir->path(), { QStringLiteral("emptyfile") }, QByteArray()));
    QVERIFY(fsfixture::make(m_dir->path(),
        { QStringLiteral("to-file.txt -> alpha.txt"), QStringLiteral("to-dir -> pics"),
            QStringLiteral("broken -> nowhere"), QStringLiteral("pipe|") }));
    struct utimbuf epoch = { 0, 0 };
    QVERIFY(::utime(QFile::encodeName(path(QStringLiteral("zeta.txt"))).constData(), &epoch) == 0);
    struct utimbuf old = { 1234567890, 1234567890 };
    QVERIFY(::utime(QFile::encodeName(path(QStringLiteral("alpha.txt"))).constData(), &old) == 0);

    FileSystemModel model(QStringList { m_dir->path() });
    model.setFilter(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
    const QModelIndex base = model.setCurrentPath(m_dir->path());
    QCOMPARE(model.rowCount(base), 17);
    model.setCurrentPath(path(QStringLiteral("does-not-exist")));
    for (int row = 0; row < model.rowCount(base); ++row) {
        const QModelIndex name = model.index(row, 0, base);
        const QString file = m_dir->path() + QLatin1Char('/') + name.data().toString();
        const QFileInfo info(file);
        const QString what = name.data().toString();
        QCOMPARE(model.isDir(name), info.isDir());
        QCOMPARE(model.index(row, 1, base).data(),
            info.isDir() ? QVariant(QString()) : QVariant(info.size()));
        QCOMPARE(model.index(row, 3, base).data().toString(), expectedDate(file));
        QVERIFY2(!model.index(row, 2, base).data().toString().isEmpty(), qPrintable(what));
    }
    QTRY_VERIFY(typeMismatches(model, base, m_dir->path()).isEmpty());
    // The same texts when asked a second time, now from the caches.
    const QModelIndex alpha = model.index(path(QStringLiteral("alpha.txt")), 3);
    QCOMPARE(alpha.data().toString(), expectedDate(path(QStringLiteral("alpha.txt"))));
    QCOMPARE(model.index(path(QStringLiteral("image.JPG")), 2).data().toString(),
        expectedType(path(QStringLiteral("image.JPG"))));
}

void tst_FileSystemModel::cellValues()
{
    FileSystemModel model(QStringList { m_dir->path() });
    const QModelIndex base = model.setCurrentPath(m_dir->path());
    const QModelIndex pics = model.index(path(QStringLiteral("pics")), 0);
    const QModelIndex file = model.index(path(QStringLiteral("alpha.txt")), 0);
    QVERIFY(pics.isValid() && file.isValid());
    QCOMPARE(model.data(pics.siblingAtColumn(1)), QVariant(QString()));
    QCOMPARE(model.data(file.siblingAtColumn(1)), QVariant(qint64(1)));
    QCOMPARE(
        model.data(file.siblingAtColumn(1), Qt::TextAlignmentRole), QVariant(int(Qt::AlignRight)));
    QVERIFY(!model.data(file, Qt::TextAlignmentRole).isValid());
    QCOMPARE(model.data(base), QVariant(m_dir->path().section(QLatin1Char('/'), -1)));

    // Tooltips of the other columns are their displayed values; the first shows its own.
    QCOMPARE(
        model.data(file.siblingAtColumn(2), Qt::ToolTipRole), model.data(file.siblingAtColumn(2)));
    QVERIFY(!model.data(file, Qt::ToolTipRole).isValid());
    QVERIFY(model.setData(file, QStringLiteral("about alpha"), Qt::ToolTipRole));
    QCOMPARE(model.data(file, Qt::ToolTipRole), QVariant(QStringLiteral("about alpha")));

    // Only the icon, tooltip and display roles are answered.
    model.item(file)->setBackgroundColor(Qt::yellow);
    QVERIFY(!model.data(file, Qt::BackgroundRole).isValid());
    QVERIFY(!model.data(file, Qt::EditRole).isValid());
    QVERIFY(!model.data(QModelIndex()).isValid());

    QVERIFY(!model.data(file, Qt::DecorationRole).value<QIcon>().isNull()
        || QIcon::themeName().isEmpty());
    QPixmap own(8, 8);
    own.fill(Qt::green);
    model.item(file)->setData(Qt::DecorationRole, QIcon(own));
    QCOMPARE(model.data(file, Qt::DecorationRole).value<QIcon>().pixmap(8, 8).toImage(),
        QIcon(own).pixmap(8, 8).toImage());
}

void tst_FileSystemModel::headerAndFlags()
{
    FileSystemModel model(QStringList { m_dir->path() });
    QCOMPARE(model.columnCount(), 4);
    const QStringList titles { QStringLiteral("Name"), QStringLiteral("Size"),
        QStringLiteral("Type"), QStringLiteral("Date Modified") };
    for (int section = 0; section < 4; ++section) {
        QCOMPARE(model.headerData(section, Qt::Horizontal).toString(), titles.at(section));
        QCOMPARE(model.headerData(section, Qt::Horizontal, Qt::TextAlignmentRole),
            QVariant(int(section == 1 ? Qt::AlignRight : Qt::AlignLeft)));
    }
    QVERIFY(!model.headerData(4, Qt::Horizontal).isValid());
    QVERIFY(!model.headerData(-1, Qt::Horizontal).isValid());
    QVERIFY(!model.headerData(0, Qt::Vertical).isValid());
    QVERIFY(!model.headerData(0, Qt::Horizontal, Qt::ToolTipRole).isValid());

    const QModelIndex base = model.index(0, 0);
    QCOMPARE(model.flags(base), Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    QCOMPARE(model.flags(QModelIndex()), Qt::NoItemFlags);
}

void tst_FileSystemModel::fetching()
{
    FileSystemModel model(QStringList { m_dir->path() });
    const QModelIndex base = model.index(0, 0);
    QVERIFY(model.hasChildren(QModelIndex()));
    QVERIFY(!model.canFetchMore(QModelIndex()));
    QVERIFY(model.hasChildren(base));
    QVERIFY(!model.hasChildren(base.siblingAtColumn(1)));
    QVERIFY(model.canFetchMore(base));
    QCOMPARE(model.rowCount(base), 0);

    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    model.fetchMore(base);
    QVERIFY(!model.canFetchMore(base));
    QCOMPARE(model.rowCount(base), 6);
    // One announcement for the whole folder.
    QCOMPARE(inserted.size(), 1);
    QCOMPARE(inserted.at(0).at(0).toModelIndex(), base);
    QCOMPARE(inserted.at(0).at(1).toInt(), 0);
    QCOMPARE(inserted.at(0).at(2).toInt(), 5);
    QCOMPARE(model.rowCount(base.siblingAtColumn(2)), 0);
    QVERIFY(!model.index(0, 0, base.siblingAtColumn(2)).isValid());
    QVERIFY(!model.index(0, 4, base).isValid());
    QVERIFY(!model.index(6, 0, base).isValid());

    QVERIFY(model.hasChildren(model.index(path(QStringLiteral("pics")), 0)));
    QVERIFY(!model.hasChildren(model.index(path(QStringLiteral("empty")), 0)));
    QVERIFY(!model.hasChildren(model.index(path(QStringLiteral("alpha.txt")), 0)));
    model.setNameFilters({ QStringLiteral("*.png") });
    QVERIFY(!model.hasChildren(model.index(path(QStringLiteral("docs")), 0)));

    const QModelIndex pics = model.index(path(QStringLiteral("pics")), 0);
    model.fetchMore(pics);
    QCOMPARE(model.parent(pics), base);
    QVERIFY(!model.parent(base).isValid());
    QCOMPARE(model.parent(model.index(0, 3, pics)), pics);
}

void tst_FileSystemModel::sorting_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<Qt::SortOrder>("order");
    for (int column = 0; column < 4; ++column) {
        QTest::addRow("column %d ascending", column) << column << Qt::AscendingOrder;
        QTest::addRow("column %d descending", column) << column << Qt::DescendingOrder;
    }
}

void tst_FileSystemModel::sorting()
{
    QFETCH(int, column);
    QFETCH(Qt::SortOrder, order);
    FileSystemModel model(QStringList { m_dir->path() });
    model.setCurrentPath(m_dir->path());
    FileSystemSortProxyModel proxy;
    proxy.setSourceModel(&model);
    proxy.sort(column, order);
    const QModelIndex base = proxy.index(0, 0);
    QCOMPARE(proxy.rowCount(base), 6);
    QStringList kinds;
    for (int row = 0; row < proxy.rowCount(base); ++row)
        kinds << (model.isDir(proxy.mapToSource(proxy.index(row, 0, base)))
                ? QStringLiteral("dir")
                : QStringLiteral("file"));
    QCOMPARE(kinds,
        (QStringList { QStringLiteral("dir"), QStringLiteral("dir"), QStringLiteral("dir"),
            QStringLiteral("file"), QStringLiteral("file"), QStringLiteral("file") }));

    if (column == 0) {
        const QStringList names = rowNames(proxy, base);
        const QStringList expected = order == Qt::AscendingOrder
            ? QStringList { QStringLiteral("docs"), QStringLiteral("empty"), QStringLiteral("pics"),
                  QStringLiteral("Makefile"), QStringLiteral("alpha.txt"),
                  QStringLiteral("zeta.txt") }
            : QStringList { QStringLiteral("pics"), QStringLiteral("empty"), QStringLiteral("docs"),
                  QStringLiteral("zeta.txt"), QStringLiteral("alpha.txt"),
                  QStringLiteral("Makefile") };
        QCOMPARE(names, expected);
    }
}

void tst_FileSystemModel::sortingLargeFolder_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<Qt::SortOrder>("order");
    QTest::addColumn<Qt::CaseSensitivity>("cs");
    QTest::addColumn<bool>("localeAware");
    for (int column = 0; column < 4; ++column) {
        for (const Qt::SortOrder order : { Qt::AscendingOrder, Qt::DescendingOrder }) {
            QTest::addRow("column %d %s", column, order == Qt::AscendingOrder ? "up" : "down")
                << column << order << Qt::CaseSensitive << false;
        }
    }
    QTest::newRow("names ignoring case") << 0 << Qt::AscendingOrder << Qt::CaseInsensitive << false;
    QTest::newRow("names by locale") << 0 << Qt::DescendingOrder << Qt::CaseSensitive << true;
    QTest::newRow("types ignoring case") << 2 << Qt::AscendingOrder << Qt::CaseInsensitive << false;
}

// Folders of many rows sort by keys made for the whole folder; the order must be the one
// the rows' own values give, ties in the model's row order (the proxy sorts stably).
void tst_FileSystemModel::sortingLargeFolder()
{
    QFETCH(int, column);
    QFETCH(Qt::SortOrder, order);
    QFETCH(Qt::CaseSensitivity, cs);
    QFETCH(bool, localeAware);
    QTemporaryDir dir;
    QStringList entries;
    const QStringList suffixes { QStringLiteral(".jpg"), QStringLiteral(".TXT"),
        QStringLiteral(".png"), QStringLiteral(""), QStringLiteral(".tar.gz"),
        QStringLiteral(".Jpg") };
    for (int i = 0; i < 400; ++i) {
        // Shared beginnings, case differences and characters beyond ASCII.
        const QString stem = i % 3 == 0
            ? QStringLiteral("IMG_%1").arg(i % 250, 4, 10, QLatin1Char('0'))
            : i % 3 == 1 ? QStringLiteral("img_%1").arg(i)
                         : QStringLiteral("Ärger %1").arg(i * 7 % 1000);
        entries << (i % 9 == 0 ? stem + QStringLiteral("_dir/")
                               : stem + suffixes.at(i % suffixes.size()));
    }
    entries.removeDuplicates();
    QVERIFY(fsfixture::make(dir.path(), entries));
    for (int i = 0; i < entries.size(); ++i) {
        const QString file
            = dir.path() + QLatin1Char('/') + QString(entries.at(i)).remove(QLatin1Char('/'));
        if (!entries.at(i).endsWith(QLatin1Char('/'))) {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(i % 13, 'x'));
        }
        const time_t stamp = 1600000000 + (i % 37) * 3600;
        const struct utimbuf times = { stamp, stamp };
        QVERIFY(::utime(QFile::encodeName(file).constData(), &times) == 0);
    }

    FileSystemModel model(QStringList { dir.path() });
    const QModelIndex base = model.setCurrentPath(dir.path());
    const int rows = model.rowCount(base);
    QCOMPARE(rows, entries.size());
    QList<int> expected;
    for (int row = 0; row < rows; ++row)
        expected << row;
    auto text = [&](int row) { return model.index(row, column, base).data().toString(); };
    auto textLess = [&](const QString& a, const QString& b) {
        return localeAware ? a.localeAwareCompare(b) < 0 : a.compare(b, cs) < 0;
    };
    auto less = [&](int a, int b) {
        const bool aDir = model.isDir(model.index(a, 0, base));
        const bool bDir = model.isDir(model.index(b, 0, base));
        if (aDir != bDir)
            return aDir == (order == Qt::AscendingOrder);
        const QFileInfo x(model.absolutePath(model.index(a, 0, base)));
        const QFileInfo y(model.absolutePath(model.index(b, 0, base)));
        switch (column) {
        case 1:
            return !aDir && x.size() < y.size();
        case 3:
            return x.lastModified() < y.lastModified();
        default:
            return textLess(text(a), text(b));
        }
    };
    // The proxy sorts descending with the comparison turned round.
    std::stable_sort(expected.begin(), expected.end(),
        [&](int a, int b) { return order == Qt::AscendingOrder ? less(a, b) : less(b, a); });

    // Sorted first under the other settings, whose order must not linger: changing a setting
    // sorts again.
    FileSystemSortProxyModel proxy;
    proxy.setSortCaseSensitivity(cs == Qt::CaseSensitive ? Qt::CaseInsensitive : Qt::CaseSensitive);
    proxy.setSortLocaleAware(!localeAware);
    proxy.setSourceModel(&model);
    proxy.sort(column, order);
    QCOMPARE(proxy.rowCount(proxy.mapFromSource(base)), rows);
    proxy.setSortCaseSensitivity(cs);
    proxy.setSortLocaleAware(localeAware);
    const QModelIndex proxyBase = proxy.mapFromSource(base);
    QList<int> sorted;
    for (int row = 0; row < rows; ++row)
        sorted << proxy.mapToSource(proxy.index(row, 0, proxyBase)).row();
    QCOMPARE(sorted, expected);

    // Still right after the folder changed under the sorted proxy.
    QVERIFY(fsfixture::make(
        dir.path(), { QStringLiteral("IMG_0001_new.jpg"), QStringLiteral("zzz_dir/") }));
    model.populateItem(model.item(base));
    QCOMPARE(proxy.rowCount(proxyBase), rows + 2);
    for (int row = 1; row < rows + 2; ++row) {
        const QModelIndex a = proxy.mapToSource(proxy.index(row - 1, 0, proxyBase));
        const QModelIndex b = proxy.mapToSource(proxy.index(row, 0, proxyBase));
        QVERIFY2(!(order == Qt::AscendingOrder ? less(b.row(), a.row()) : less(a.row(), b.row())),
            qPrintable(text(a.row()) + QStringLiteral(" before ") + text(b.row())));
    }
}

void tst_FileSystemModel::sortingNamesByUnits_data()
{
    QTest::addColumn<QStringList>("names");
    auto numbered = [](const QString& pattern, int count, int step) {
        QStringList names;
        for (int i = 0; i < count; ++i)
            names << pattern.arg(i * step % 1000);
        return names;
    };
    QStringList longShared = numbered(
        QStringLiteral("a rather long name of a document saved from a mail client %1.pdf"), 150, 7);
    longShared << QStringLiteral("a rather long name of a document saved from a mail client")
               << QStringLiteral("a rather long name of a document saved from a mail client .pdf")
               << QStringLiteral("a rather long name of a document saved from a mail clienT 1")
               << QStringLiteral("a rather long name");
    QTest::newRow("long shared beginnings") << longShared;

    // Every length up to twenty, so that names end inside, at and after every group of
    // characters compared at a time, some of them beginning the others.
    QStringList prefixes;
    const QString stems[]
        = { QStringLiteral("abcdefghijklmnopqrst"), QStringLiteral("abcdefghijklmnopqrsu"),
              QStringLiteral("abcdeFghijklmnopqrst"), QStringLiteral("abcdefghijkLmnopqrst") };
    for (const QString& stem : stems) {
        for (int length = 1; length <= stem.size(); ++length)
            prefixes << stem.left(length) << stem.left(length) + QStringLiteral(" %1").arg(length);
    }
    prefixes << numbered(QStringLiteral("abcdef%1"), 80, 13);
    QTest::newRow("names beginning others") << prefixes;

    // UTF-16 units compare as QString::compare() does, surrogates of characters beyond the
    // basic plane included, against characters above them in the basic plane.
    QStringList wide;
    const QString tails[]
        = { QString::fromUtf8("\xf0\x9f\x98\x80"), QString::fromUtf8("\xef\xbd\x9e"),
              QString::fromUtf8("\xee\x80\x80"), QString::fromUtf8("\xc3\xa9"), QStringLiteral("e"),
              QString::fromUtf8("\xf0\x9f\x98\x81"), QStringLiteral("~"), QString() };
    for (int i = 0; i < 40; ++i) {
        for (const QString& tail : tails) {
            wide << QString::fromUtf8("\xc3\x9c"
                                      "bersicht ")
                    + tail + QString::number(i % 7) + tail + QString::number(i);
        }
    }
    QTest::newRow("beyond the basic plane") << wide;

    QTest::newRow("counters") << numbered(QStringLiteral("IMG_%1"), 300, 1)
            + numbered(QStringLiteral("IMG_%1.jpg"), 100, 3);
}

// A folder's names are ranked for sorting a few characters at a time; the order must be the
// one QString::compare() gives, folders first, in both directions.
void tst_FileSystemModel::sortingNamesByUnits()
{
    QFETCH(QStringList, names);
    names.removeDuplicates();
    QStringList entries;
    for (int i = 0; i < names.size(); ++i)
        entries << (i % 5 == 0 ? names.at(i) + QLatin1Char('/') : names.at(i));
    QTemporaryDir dir;
    QVERIFY(fsfixture::make(dir.path(), entries));

    FileSystemModel model(QStringList { dir.path() });
    const QModelIndex base = model.setCurrentPath(dir.path());
    const int rows = model.rowCount(base);
    QCOMPARE(rows, names.size());
    for (const Qt::SortOrder order : { Qt::AscendingOrder, Qt::DescendingOrder }) {
        QList<int> expected(rows);
        std::iota(expected.begin(), expected.end(), 0);
        auto less = [&](int a, int b) {
            const bool aDir = model.isDir(model.index(a, 0, base));
            const bool bDir = model.isDir(model.index(b, 0, base));
            if (aDir != bDir)
                return aDir == (order == Qt::AscendingOrder);
            return model.index(a, 0, base)
                       .data()
                       .toString()
                       .compare(model.index(b, 0, base).data().toString())
                < 0;
        };
        std::stable_sort(expected.begin(), expected.end(),
            [&](int a, int b) { return order == Qt::AscendingOrder ? less(a, b) : less(b, a); });

        FileSystemSortProxyModel proxy;
        proxy.setSourceModel(&model);
        proxy.sort(0, order);
        const QModelIndex proxyBase = proxy.mapFromSource(base);
        QCOMPARE(proxy.rowCount(proxyBase), rows);
        QStringList sorted;
        QStringList wanted;
        for (int row = 0; row < rows; ++row) {
            sorted << proxy.index(row, 0, proxyBase).data().toString();
            wanted << model.index(expected.at(row), 0, base).data().toString();
        }
        QCOMPARE(sorted, wanted);
    }
}

void tst_FileSystemModel::setCurrentPath()
{
    FileSystemModel model(QStringList { m_dir->path() });
    const QString pics = path(QStringLiteral("pics"));
    const QModelIndex index = model.setCurrentPath(pics);
    QVERIFY(index.isValid());
    QCOMPARE(model.currentPath(), pics);
    QCOMPARE(model.absolutePath(index), pics);
    QCOMPARE(index, model.index(pics, 0));
    QVERIFY(model.item(index)->isPopulated());
    QCOMPARE(model.rowCount(index), 3);
    // Only the path itself was read; the base folder knows just the way down.
    QCOMPARE(model.rowCount(model.index(0, 0)), 1);

    // Moving to the base folder later reads the rest of it.
    const QModelIndex base = model.setCurrentPath(m_dir->path());
    QCOMPARE(model.rowCount(base), 6);
    QCOMPARE(model.index(pics, 0), index);

    QVERIFY(!model.setCurrentPath(QString()).isValid());
    QCOMPARE(model.currentPath(), QString());

    // A missing path gets nodes all the same, without children.
    const QModelIndex missing = model.setCurrentPath(path(QStringLiteral("gone/away")));
    QVERIFY(missing.isValid());
    QCOMPARE(model.rowCount(missing), 0);
    QVERIFY(!model.isDir(missing));
    QCOMPARE(model.absolutePath(missing), path(QStringLiteral("gone/away")));
    QVERIFY(model.absolutePath(QModelIndex()).isEmpty());
    QVERIFY(!model.isDir(QModelIndex()));
}

void tst_FileSystemModel::nameFilterSwitch()
{
    FileSystemModel model(QStringList { m_dir->path() });
    model.setNameFilters({ QStringLiteral("*.jpg") });
    QCOMPARE(model.nameFilters(), QStringList { QStringLiteral("*.jpg") });
    QCOMPARE(rowNames(model, model.setCurrentPath(path(QStringLiteral("pics")))),
        (QStringList { QStringLiteral("b.jpg") }));
    model.setNameFilterDisabled(true);
    QVERIFY(model.nameFilterDisabled());
    QVERIFY(model.nameFilters().isEmpty());
    QCOMPARE(rowNames(model, model.setCurrentPath(path(QStringLiteral("docs")))),
        QStringList { QStringLiteral("notes.txt") });
    model.setNameFilterDisabled(false);
    QCOMPARE(rowNames(model, model.setCurrentPath(path(QStringLiteral("pics/2009")))),
        QStringList { QStringLiteral("a.jpg") });
    // Folders read earlier are not read again by a new setting; the way down to "2009" was
    // added for the jump.
    QCOMPARE(rowNames(model, model.index(path(QStringLiteral("pics")), 0)),
        (QStringList { QStringLiteral("b.jpg"), QStringLiteral("2009") }));
}

void tst_FileSystemModel::baseFolderChanges()
{
    QTemporaryDir other;
    FileSystemModel model(QStringList { m_dir->path() });
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);

    model.addBaseFolder(other.path());
    QCOMPARE(inserted.size(), 1);
    QVERIFY(!inserted.at(0).at(0).toModelIndex().isValid());
    QCOMPARE(inserted.at(0).at(1).toInt(), 1);
    QCOMPARE(model.baseFolders(), (QStringList { m_dir->path(), other.path() }));

    model.setCurrentPath(path(QStringLiteral("pics")));
    inserted.clear();
    model.removeBaseFolder(path(QStringLiteral("pics")));
    model.removeBaseFolder(QStringLiteral("/nowhere"));
    QCOMPARE(removed.size(), 0);
    QCOMPARE(model.baseFolders(), (QStringList { m_dir->path(), other.path() }));

    model.removeBaseFolder(m_dir->path());
    QCOMPARE(removed.size(), 1);
    QCOMPARE(removed.at(0).at(1).toInt(), 0);
    QCOMPARE(model.baseFolders(), QStringList { other.path() });
    QVERIFY(!model.index(path(QStringLiteral("pics")), 0).isValid());

    model.setBaseFolders(QList<QFileInfo> { QFileInfo(m_dir->path()) });
    QCOMPARE(reset.size(), 1);
    QCOMPARE(inserted.size(), 0);
    QCOMPARE(model.rowCount(), 1);
}

void tst_FileSystemModel::iconProvider()
{
    FileSystemModel model(QStringList { m_dir->path() });
    QFileIconProvider* first = model.iconProvider();
    QVERIFY(first);
    model.setIconProvider(first);
    QCOMPARE(model.iconProvider(), first);
    QCOMPARE(model.index(0, 2).data().toString(), expectedType(m_dir->path()));

    // A provider of the application's own is asked for every type text.
    auto* naming = new NamingProvider;
    model.setIconProvider(naming);
    QCOMPARE(model.iconProvider(), naming);
    const QModelIndex alpha = model.setCurrentPath(path(QStringLiteral("alpha.txt")));
    QCOMPARE(alpha.siblingAtColumn(2).data().toString(), QStringLiteral("kind of alpha.txt"));
}

void tst_FileSystemModel::ownItems()
{
    CountingModel model(QStringList { m_dir->path() });
    QCOMPARE(model.made, 2); // the root and the base folder
    const QModelIndex deep = model.setCurrentPath(path(QStringLiteral("pics/2009")));
    model.setCurrentPath(m_dir->path());
    QCOMPARE(model.made, 2 + 2 + 1 + 5); // the way down, "2009"'s file, the rest of the base
    auto* node = dynamic_cast<CountingItem*>(model.item(deep));
    QVERIFY(node);
    for (FileSystemItem* child : model.getItem(QModelIndex())->childAt(0)->children())
        QVERIFY(dynamic_cast<CountingItem*>(child));
    deep.data();
    deep.siblingAtColumn(2).data(Qt::ToolTipRole);
    QCOMPARE(node->checks, 2);
}

void tst_FileSystemModel::defaultModel()
{
    FileSystemModel model;
    QCOMPARE(model.filter(), QDir::AllEntries | QDir::NoDotAndDotDot);
    QCOMPARE(model.rowCount(), QDir::drives().size());
    QCOMPARE(model.baseFolders(), QStringList { QStringLiteral("/") });
    QCOMPARE(model.index(0, 0).data().toString(), QStringLiteral("/"));
    QVERIFY(model.canFetchMore(model.index(0, 0)));
    QCOMPARE(model.rowCount(model.index(0, 0)), 0);
}

// The view of a browser or tree hands out indexes of the sort proxy; given to the file-system
// model by mistake they must not be taken for its nodes.
void tst_FileSystemModel::indexOfAnotherModel()
{
    FileSystemModel model(QStringList { m_dir->path() });
    const QModelIndex base = model.setCurrentPath(m_dir->path());
    FileSystemSortProxyModel proxy;
    proxy.setSourceModel(&model);
    proxy.sort(0);
    const QModelIndex foreign = proxy.mapFromSource(model.index(path(QStringLiteral("pics")), 0));
    QVERIFY(foreign.isValid());

    QTest::ignoreMessage(
        QtWarningMsg, QRegularExpression(QStringLiteral("index of another model")));
    QVERIFY(!model.item(foreign));
    QTest::ignoreMessage(
        QtWarningMsg, QRegularExpression(QStringLiteral("index of another model")));
    QVERIFY(!model.isDir(foreign));
    QTest::ignoreMessage(
        QtWarningMsg, QRegularExpression(QStringLiteral("index of another model")));
    QVERIFY(model.absolutePath(foreign).isEmpty());
    QTest::ignoreMessage(
        QtWarningMsg, QRegularExpression(QStringLiteral("index of another model")));
    QVERIFY(!model.canFetchMore(foreign));
    QTest::ignoreMessage(
        QtWarningMsg, QRegularExpression(QStringLiteral("index of another model")));
    model.fetchMore(foreign);
    QCOMPARE(model.rowCount(base), 6);
    QCOMPARE(model.rowCount(model.index(path(QStringLiteral("pics")), 0)), 0);
}

// The type column takes many names from a table made of the MIME database's suffix globs; it
// must say what QFileIconProvider says for every one of them, in either case, and for the
// names the database decides by more than a suffix.
void tst_FileSystemModel::typeTextOfEveryGlob()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QSet<QString> names { QStringLiteral("Makefile"), QStringLiteral("makefile.am"),
        QStringLiteral("README"), QStringLiteral("README.md"), QStringLiteral("core"),
        QStringLiteral("x.tar.gz"), QStringLiteral("x.gz"), QStringLiteral("backup~"),
        QStringLiteral("CMakeLists.txt"), QStringLiteral("libx.so.1"),
        QStringLiteral("libx.so.1.2"), QStringLiteral("page.1"), QStringLiteral("page.10"),
        QStringLiteral("v.anim1"), QStringLiteral("001.vdr"), QStringLiteral("file,v"),
        QStringLiteral("noext"), QStringLiteral(".hidden"), QStringLiteral("trailingdot."),
        QStringLiteral("x.TXT"), QStringLiteral("x.JpG"), QStringLiteral("x.c"),
        QStringLiteral("x.C"), QStringLiteral("x.h"), QStringLiteral("x.H"), QStringLiteral(".md"),
        QStringLiteral(".png"), QStringLiteral(".tar.gz") };
    const QList<QMimeType> types = QMimeDatabase().allMimeTypes();
    for (const QMimeType& type : types) {
        for (const QString& glob : type.globPatterns()) {
            if (!glob.startsWith(QLatin1String("*.")) || glob.contains(QLatin1Char('/')))
                continue;
            const QString suffix = glob.mid(2);
            if (suffix.contains(QRegularExpression(QStringLiteral("[*?\\[]"))))
                continue;
            names << QStringLiteral("file.") + suffix << QStringLiteral("File.") + suffix.toUpper()
                  << QStringLiteral("file.") + suffix.toLower();
        }
    }
    QVERIFY(names.size() > 1000);
    // Some files hold text, some a PNG header, so that the database's look at the content
    // decides the ambiguous ones differently.
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    png.append(QByteArray(64, '\0'));
    int n = 0;
    for (const QString& name : std::as_const(names)) {
        QFile file(dir.path() + QLatin1Char('/') + name);
        QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(name));
        file.write(n++ % 3 == 0 ? png : QByteArray("plain words\n"));
    }

    FileSystemModel model(QStringList { dir.path() });
    model.setFilter(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    const QModelIndex base = model.setCurrentPath(dir.path());
    QCOMPARE(model.rowCount(base), names.size());
    for (int wait = 0; wait < 100 && !typeMismatches(model, base, dir.path()).isEmpty(); ++wait)
        QTest::qWait(100);
    const QStringList wrong = typeMismatches(model, base, dir.path());
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1String("; "))));
    QFileIconProvider provider;
    int mismatches = 0;
    for (int row = 0; row < model.rowCount(base); ++row) {
        const QString name = model.index(row, 0, base).data().toString();
        const QFileInfo info(dir.path() + QLatin1Char('/') + name);
        const QString expected = provider.type(info);
        const QString shown = model.index(row, 2, base).data().toString();
        if (shown != expected && ++mismatches <= 10)
            qWarning() << name << "shows" << shown << "instead of" << expected;
        const QIcon icon = model.index(row, 0, base).data(Qt::DecorationRole).value<QIcon>();
        const QIcon expectedIcon = provider.icon(info);
        if ((icon.name() != expectedIcon.name() || icon.isNull() != expectedIcon.isNull())
            && ++mismatches <= 10)
            qWarning() << name << "shows the icon" << icon.name() << "instead of"
                       << expectedIcon.name();
    }
    QCOMPARE(mismatches, 0);
}

void tst_FileSystemModel::dateSortsByTime_data()
{
    QTest::addColumn<Qt::SortOrder>("order");
    QTest::newRow("ascending") << Qt::AscendingOrder;
    QTest::newRow("descending") << Qt::DescendingOrder;
}

// Dates are shown in the locale's short format, whose text order is no time order in any
// locale ("1 Mar 2009" before "24 Dec 2021", "12/24/21" before "3/1/09"); they sort by time.
void tst_FileSystemModel::dateSortsByTime()
{
    QFETCH(Qt::SortOrder, order);
    QTemporaryDir dir;
    const QList<QPair<QString, QDateTime>> files {
        { QStringLiteral("a"), QDateTime(QDate(2009, 3, 1), QTime(10, 0)) },
        { QStringLiteral("b"), QDateTime(QDate(2021, 12, 24), QTime(9, 30)) },
        { QStringLiteral("c"), QDateTime(QDate(2010, 1, 20), QTime(23, 59)) },
        { QStringLiteral("d"), QDateTime(QDate(2001, 11, 5), QTime(8, 0)) },
        { QStringLiteral("e"), QDateTime(QDate(2019, 2, 9), QTime(12, 0)) },
    };
    QStringList byTime;
    for (const auto& [name, time] : files) {
        QVERIFY(fsfixture::make(dir.path(), { name }));
        const struct utimbuf stamp
            = { time_t(time.toSecsSinceEpoch()), time_t(time.toSecsSinceEpoch()) };
        QVERIFY(::utime(QFile::encodeName(dir.path() + QLatin1Char('/') + name).constData(), &stamp)
            == 0);
    }
    for (const char* name : { "d", "a", "c", "e", "b" })
        byTime << QLatin1String(name);
    if (order == Qt::DescendingOrder)
        std::reverse(byTime.begin(), byTime.end());

    FileSystemModel model(QStringList { dir.path() });
    model.setCurrentPath(dir.path());
    FileSystemSortProxyModel proxy;
    proxy.setSourceModel(&model);
    proxy.sort(3, order);
    const QModelIndex base = proxy.index(0, 0);
    QCOMPARE(rowNames(proxy, base), byTime);
    // The text stays the locale's.
    for (int row = 0; row < proxy.rowCount(base); ++row) {
        const QString name = proxy.index(row, 0, base).data().toString();
        QCOMPARE(proxy.index(row, 3, base).data().toString(),
            expectedDate(dir.path() + QLatin1Char('/') + name));
    }
}

// A provider set by the application is asked once for each node, however often a view asks
// for the type and icon; a node announced as changed, and a new provider, are asked again.
void tst_FileSystemModel::providerAskedOncePerNode()
{
    FileSystemModel model(QStringList { m_dir->path() });
    auto* provider = new CountingProvider;
    model.setIconProvider(provider);
    const QModelIndex base = model.setCurrentPath(m_dir->path());
    const int rows = model.rowCount(base);
    QCOMPARE(rows, 6);
    auto readAll = [&] {
        for (int round = 0; round < 3; ++round) {
            for (int row = 0; row < rows; ++row) {
                model.index(row, 0, base).data(Qt::DecorationRole);
                for (const int role : { Qt::DisplayRole, Qt::DecorationRole, Qt::ToolTipRole })
                    model.index(row, 2, base).data(role);
            }
        }
    };
    readAll();
    QCOMPARE(provider->types, rows);
    QCOMPARE(provider->icons, rows);

    FileSystemItem* alpha = model.item(model.index(path(QStringLiteral("alpha.txt")), 0));
    alpha->setData(Qt::ToolTipRole, QStringLiteral("changed"));
    readAll();
    QCOMPARE(provider->types, rows + 1);
    QCOMPARE(provider->icons, rows + 1);

    auto* second = new CountingProvider;
    model.setIconProvider(second);
    readAll();
    QCOMPARE(second->types, rows);
    QCOMPARE(second->icons, rows);
}

// Type texts follow a new translation in every model, without each model watching every
// event of the application on its own.
void tst_FileSystemModel::languageChange()
{
    std::vector<std::unique_ptr<FileSystemModel>> models;
    for (int i = 0; i < 3; ++i)
        models.push_back(std::make_unique<FileSystemModel>(QStringList { m_dir->path() }));
    const QString before = expectedType(path(QStringLiteral("pics")));
    for (const auto& model : models) {
        model->setCurrentPath(m_dir->path());
        QCOMPARE(model->index(path(QStringLiteral("pics")), 2).data().toString(), before);
        QVERIFY(model->children().isEmpty());
    }

    FolderTranslator translator;
    QVERIFY(QCoreApplication::installTranslator(&translator));
    const QString after = expectedType(path(QStringLiteral("pics")));
    QCOMPARE(after, QStringLiteral("Mappe"));
    for (const auto& model : models) {
        QCOMPARE(model->index(path(QStringLiteral("pics")), 2).data().toString(), after);
        QCOMPARE(model->index(path(QStringLiteral("alpha.txt")), 2).data().toString(),
            expectedType(path(QStringLiteral("alpha.txt"))));
    }
    QCoreApplication::removeTranslator(&translator);
    for (const auto& model : models)
        QCOMPARE(model->index(path(QStringLiteral("pics")), 2).data().toString(), before);
}

// Qt takes paths starting with ":" for its resources; the model's names of that kind are
// files of their folders all the same, and so is a base folder given that way.
void tst_FileSystemModel::namesWithColon()
{
    QVERIFY(fsfixture::make(m_dir->path(),
        { QStringLiteral(":dir/"), QStringLiteral(":dir/:inner.txt"), QStringLiteral(":note.txt") },
        QByteArray("twelve bytes")));
    FileSystemModel model(QStringList { m_dir->path() });
    const QModelIndex base = model.setCurrentPath(m_dir->path());
    const QModelIndex note = model.index(path(QStringLiteral(":note.txt")), 0);
    QVERIFY(note.isValid());
    QCOMPARE(note.siblingAtColumn(1).data(), QVariant(qint64(12)));
    QCOMPARE(
        note.siblingAtColumn(2).data().toString(), expectedType(path(QStringLiteral(":note.txt"))));
    QCOMPARE(
        note.siblingAtColumn(3).data().toString(), expectedDate(path(QStringLiteral(":note.txt"))));
    QVERIFY(model.isDir(model.index(path(QStringLiteral(":dir")), 0)));
    const QModelIndex inner = model.setCurrentPath(path(QStringLiteral(":dir/:inner.txt")));
    QVERIFY(inner.isValid());
    QCOMPARE(model.item(inner)->fileInfo().size(), 12);
    QCOMPARE(rowNames(model, base).filter(QStringLiteral(":")).size(), 2);

    // Relative to the working folder, never the library's own resources.
    QVERIFY(QFileInfo(QStringLiteral(":/wyl")).exists());
    const QString working = QDir::currentPath();
    QVERIFY(QDir::setCurrent(m_dir->path()));
    FileSystemModel relative(QStringList { QStringLiteral(":dir"), QStringLiteral(":/wyl") });
    QVERIFY(QDir::setCurrent(working));
    QCOMPARE(relative.baseFolders(),
        (QStringList { path(QStringLiteral(":dir")), path(QStringLiteral(":/wyl")) }));
    relative.fetchMore(relative.index(0, 0));
    QCOMPARE(
        rowNames(relative, relative.index(0, 0)), QStringList { QStringLiteral(":inner.txt") });
    QVERIFY(!relative.hasChildren(relative.index(1, 0)));
    QCOMPARE(relative.rowCount(relative.index(1, 0)), 0);
}

void tst_FileSystemModel::neverHasChildren_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<bool>("never");
    QTest::newRow("file") << QStringLiteral("file") << true;
    QTest::newRow("link to a file") << QStringLiteral("link -> file") << true;
    QTest::newRow("empty folder") << QStringLiteral("empty/") << false;
    QTest::newRow("folder") << QStringLiteral("folder/inside") << false;
    QTest::newRow("link to a folder") << QStringLiteral("link -> folder") << false;
}

// Views skip the question whether a row has children when its flags say it never has: only
// files say so, so that every folder keeps its expander, and the flags agree with
// hasChildren() behind the proxy too.
void tst_FileSystemModel::neverHasChildren()
{
    QFETCH(QString, entry);
    QFETCH(bool, never);
    QVERIFY(fsfixture::make(m_dir->path(),
        { QStringLiteral("file"), QStringLiteral("empty/"), QStringLiteral("folder/") }));
    if (entry == QLatin1String("folder/inside"))
        QVERIFY(fsfixture::make(m_dir->path(), { entry }));
    else if (entry.contains(QLatin1String(" -> ")))
        QVERIFY(fsfixture::make(m_dir->path(), { entry }));
    const QString name = entry.section(QLatin1Char(' '), 0, 0)
                             .section(QLatin1Char('/'), 0, 0)
                             .remove(QLatin1Char('|'));
    FileSystemModel model(QStringList { m_dir->path() });
    FileSystemSortProxyModel proxy;
    proxy.setSourceModel(&model);
    proxy.sort(0);
    QAbstractItemModelTester tester(&proxy, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.fetchMore(model.index(0, 0));
    const QModelIndex row = model.index(path(name), 0);
    QVERIFY(row.isValid());
    const QModelIndex shown = proxy.mapFromSource(row);
    QCOMPARE(bool(shown.flags() & Qt::ItemNeverHasChildren), never);
    QCOMPARE(bool(row.flags() & Qt::ItemNeverHasChildren), never);
    if (never)
        QVERIFY(!proxy.hasChildren(shown));
    if (entry == QLatin1String("folder/inside"))
        QVERIFY(proxy.hasChildren(shown));
    QCOMPARE(bool(row.flags() & Qt::ItemIsEnabled), true);
}

void tst_FileSystemModel::hasChildrenKept_data()
{
    QTest::addColumn<QStringList>("inside");
    QTest::addColumn<bool>("gainsOrLoses");
    QTest::newRow("loses its last child") << QStringList { QStringLiteral("only.txt") } << false;
    QTest::newRow("gains its first child") << QStringList() << true;
}

// A folder not read answers hasChildren() from the disk once and keeps that answer, as views
// ask for every row at each relayout; it holds until the parent, read again, finds the folder
// changed, or the filters change.
void tst_FileSystemModel::hasChildrenKept()
{
    QFETCH(QStringList, inside);
    QFETCH(bool, gainsOrLoses);
    QVERIFY(QDir().mkpath(path(QStringLiteral("box"))));
    QVERIFY(fsfixture::make(path(QStringLiteral("box")), inside));
    // An old time, so that any change inside shows as a new one.
    struct utimbuf old = { 1234567890, 1234567890 };
    QVERIFY(::utime(QFile::encodeName(path(QStringLiteral("box"))).constData(), &old) == 0);

    FileSystemModel model(QStringList { m_dir->path() });
    model.setWatching(false);
    FileSystemSortProxyModel proxy;
    proxy.setSourceModel(&model);
    proxy.sort(0);
    QTreeView view;
    view.setModel(&proxy);
    view.show();
    const QModelIndex base = model.setCurrentPath(m_dir->path());
    view.expand(proxy.mapFromSource(base));
    QCoreApplication::processEvents();
    const QModelIndex box = model.index(path(QStringLiteral("box")), 0);
    QCOMPARE(model.hasChildren(box), !gainsOrLoses);
    QCOMPARE(proxy.hasChildren(proxy.mapFromSource(box)), !gainsOrLoses);

    if (gainsOrLoses)
        QVERIFY(fsfixture::make(path(QStringLiteral("box")), { QStringLiteral("new.txt") }));
    else
        QVERIFY(QFile::remove(path(QStringLiteral("box/only.txt"))));
    // Kept: nothing read the folder or its parent since.
    QCOMPARE(model.hasChildren(box), !gainsOrLoses);
    view.doItemsLayout();
    QCOMPARE(model.hasChildren(box), !gainsOrLoses);

    // Reading the parent again finds the folder changed.
    model.populateItem(model.item(base));
    QCOMPARE(model.hasChildren(box), gainsOrLoses);
    QCOMPARE(proxy.hasChildren(proxy.mapFromSource(box)), gainsOrLoses);

    // New filters ask again.
    model.setNameFilters({ QStringLiteral("*.none") });
    QVERIFY(!model.hasChildren(box));
    model.setNameFilters({});
    QCOMPARE(model.hasChildren(box), gainsOrLoses);

    // Once read, the folder answers from its rows. (The testers read every folder they see,
    // so they come only now.)
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QAbstractItemModelTester proxyTester(
        &proxy, QAbstractItemModelTester::FailureReportingMode::QtTest);
    view.expand(proxy.mapFromSource(box));
    QCoreApplication::processEvents();
    model.populateItem(model.item(box));
    QCOMPARE(model.rowCount(box), gainsOrLoses ? 1 : 0);
    QCOMPARE(model.hasChildren(box), gainsOrLoses);
}

void tst_FileSystemModel::followsDisk_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QStringList>("expected");
    const QStringList pics { QStringLiteral("2009"), QStringLiteral("b.jpg"),
        QStringLiteral("c.png") };
    QTest::newRow("create") << QStringLiteral("create")
                            << (pics + QStringList { QStringLiteral("new.txt") });
    QTest::newRow("delete") << QStringLiteral("delete")
                            << QStringList { QStringLiteral("2009"), QStringLiteral("c.png") };
    QTest::newRow("rename") << QStringLiteral("rename")
                            << QStringList { QStringLiteral("2009"), QStringLiteral("c.png"),
                                   QStringLiteral("renamed.jpg") };
    QTest::newRow("modify") << "modify" << pics;
    QTest::newRow("watched folder removed") << QStringLiteral(
        "remove folder") << QStringList { QStringLiteral("b.jpg"), QStringLiteral("c.png") };
}

// Another program changes a folder the model has read: the model and the proxy show it soon,
// without the application asking.
void tst_FileSystemModel::followsDisk()
{
    QFETCH(QString, change);
    QFETCH(QStringList, expected);
    FileSystemModel model(QStringList { m_dir->path() });
    QVERIFY(model.isWatching());
    FileSystemSortProxyModel proxy;
    proxy.setSourceModel(&model);
    proxy.sort(0);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QAbstractItemModelTester proxyTester(
        &proxy, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QTreeView view;
    view.setModel(&proxy);
    view.show();
    view.expandAll();
    const QModelIndex pics = model.setCurrentPath(path(QStringLiteral("pics")));
    model.setCurrentPath(path(QStringLiteral("pics/2009")));
    QCOMPARE(model.rowCount(pics), 3);
    const QModelIndex jpg = model.index(path(QStringLiteral("pics/b.jpg")), 1);
    QCOMPARE(jpg.data().toLongLong(), 1);

    if (change == QStringLiteral("create")) {
        QVERIFY(fsfixture::make(path(QStringLiteral("pics")), { QStringLiteral("new.txt") }));
    } else if (change == QStringLiteral("delete")) {
        QVERIFY(QFile::remove(path(QStringLiteral("pics/b.jpg"))));
    } else if (change == QStringLiteral("rename")) {
        QVERIFY(QFile::rename(
            path(QStringLiteral("pics/b.jpg")), path(QStringLiteral("pics/renamed.jpg"))));
    } else if (change == QStringLiteral("modify")) {
        // As programs save: a new file put in the old one's place.
        QSaveFile save(path(QStringLiteral("pics/b.jpg")));
        QVERIFY(save.open(QIODevice::WriteOnly));
        QCOMPARE(save.write("twelve bytes"), 12);
        QVERIFY(save.commit());
    } else {
        QVERIFY(QDir(path(QStringLiteral("pics/2009"))).removeRecursively());
    }
    QTRY_COMPARE(QSet<QString>(fsfixture::childNameSet(model.item(pics))),
        QSet<QString>(expected.begin(), expected.end()));
    QStringList shown = rowNames(proxy, proxy.mapFromSource(pics));
    QCOMPARE(shown, expected);
    if (change == QStringLiteral("modify"))
        QTRY_COMPARE(model.index(path(QStringLiteral("pics/b.jpg")), 1).data().toLongLong(), 12);
    if (change == QStringLiteral("rename"))
        QCOMPARE(model.index(path(QStringLiteral("pics/renamed.jpg")), 1).data().toLongLong(), 1);

    // Switched off, the model keeps what it shows.
    model.setWatching(false);
    QVERIFY(fsfixture::make(path(QStringLiteral("pics")), { QStringLiteral("unseen.txt") }));
    QTest::qWait(400);
    QVERIFY(!fsfixture::childNameSet(model.item(pics)).contains(QStringLiteral("unseen.txt")));
    // Switched on again, it follows the folders it has read.
    model.setWatching(true);
    QVERIFY(fsfixture::make(path(QStringLiteral("pics")), { QStringLiteral("seen.txt") }));
    QTRY_VERIFY(fsfixture::childNameSet(model.item(pics)).contains(QStringLiteral("seen.txt")));
}

// Thousands of files created at once reach the views in a few batches, not one per file.
void tst_FileSystemModel::burstIsOneBatch()
{
    FileSystemModel model(QStringList { m_dir->path() });
    FileSystemSortProxyModel proxy;
    proxy.setSourceModel(&model);
    proxy.sort(1);
    QAbstractItemModelTester proxyTester(
        &proxy, QAbstractItemModelTester::FailureReportingMode::QtTest);
    const QModelIndex docs = model.setCurrentPath(path(QStringLiteral("docs")));
    QCOMPARE(model.rowCount(docs), 1);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    const int burst = 5000;
    for (int i = 0; i < burst; ++i)
        QVERIFY(fsfixture::make(
            path(QStringLiteral("docs")), { QStringLiteral("burst-%1.txt").arg(i) }));
    for (int i = 0; i < burst; i += 2)
        QVERIFY(QFile::remove(path(QStringLiteral("docs/burst-%1.txt")).arg(i)));
    QTRY_COMPARE(model.rowCount(docs), 1 + burst / 2);
    QVERIFY2(inserted.size() <= 3, qPrintable(QString::number(inserted.size())));
    // Rows created and removed within one batch never reach the views at all.
    QVERIFY2(removed.size() <= 3 * burst / 2, qPrintable(QString::number(removed.size())));
    QCOMPARE(proxy.rowCount(proxy.mapFromSource(docs)), 1 + burst / 2);
}

// Changes that keep coming while the model reads a large folder again are all shown once
// they stop, also those made after the reading had listed their place in the folder.
void tst_FileSystemModel::changesWhileReading()
{
    const QString big = path(QStringLiteral("big"));
    const int entries = 30000;
    QVERIFY(makeEntries(big, entries));
    FileSystemModel model(QStringList { m_dir->path() });
    const QModelIndex folder = model.setCurrentPath(big);
    QCOMPARE(model.rowCount(folder), entries);
    int expected = entries;
    // Each stream of changes lasts several readings of the folder; the last changes of one
    // fall into a reading often enough that a few streams show any that are dropped.
    for (int stream = 0; stream < 4; ++stream) {
        QElapsedTimer streaming;
        streaming.start();
        int made = 0;
        while (streaming.elapsed() < 1000) {
            QVERIFY(fsfixture::make(big, { QStringLiteral("stream-%1-%2").arg(stream).arg(made) }));
            ++made;
            QTest::qWait(3);
        }
        expected += made;
        QTRY_COMPARE_WITH_TIMEOUT(model.rowCount(folder), expected, 10000);
        QVERIFY(model.index(big + QStringLiteral("/stream-%1-%2").arg(stream).arg(made - 1), 0)
                    .isValid());
    }
}

void tst_FileSystemModel::changedWhileFirstRead_data()
{
    QTest::addColumn<bool>("background");
    QTest::addColumn<bool>("change");
    QTest::newRow("read at once") << false << true;
    QTest::newRow("read in the background") << true << true;
    QTest::newRow("read at once, nothing changed") << false << false;
    QTest::newRow("read in the background, nothing changed") << true << false;
}

// Another program changes a large folder while the model reads it for the first time, after
// the reading has passed the entries concerned: once the rows have arrived the model and the
// proxy show the folder as it is on disk. A folder that does not change is read only once.
void tst_FileSystemModel::changedWhileFirstRead()
{
    QFETCH(bool, background);
    QFETCH(bool, change);
    const QString big = path(QStringLiteral("big"));
    // Enough for a reading in several parts.
    QVERIFY(makeEntries(big, 3000));
    FileSystemModel model(QStringList { m_dir->path() });
    model.setBackgroundReading(background);
    QSignalSpy loaded(&model, &FileSystemModel::directoryLoaded);
    // The first rows to arrive were listed already: one of them goes, and a new file comes.
    QString gone;
    connect(
        &model, &QAbstractItemModel::rowsInserted, this, [&](const QModelIndex& parent, int first) {
            if (!change || model.absolutePath(parent) != big || !gone.isEmpty())
                return;
            gone = model.index(first, 0, parent).data().toString();
            QVERIFY(QFile::remove(big + QLatin1Char('/') + gone));
            QVERIFY(fsfixture::make(big, { QStringLiteral("late.txt") }));
        });
    // No model tester: it would read the folder again as soon as it sees it, which would hide
    // a change the first reading missed.
    FileSystemSortProxyModel proxy;
    proxy.setSourceModel(&model);
    proxy.sort(0);
    model.setCurrentPath(m_dir->path());
    QTRY_VERIFY(model.index(big, 0).isValid());
    const QModelIndex folder = model.index(big, 0);
    QVERIFY(folder.isValid());
    model.fetchMore(folder);
    QTRY_VERIFY(model.item(folder)->isPopulated());
    QSet<QString> onDisk;
    for (const QString& name : QDir(big).entryList(QDir::AllEntries | QDir::NoDotAndDotDot))
        onDisk.insert(name);
    QCOMPARE(onDisk.size(), 3000);
    QCOMPARE(onDisk.contains(QStringLiteral("late.txt")), change);
    QTRY_COMPARE(fsfixture::childNameSet(model.item(folder)), onDisk);
    const QStringList shown = rowNames(proxy, proxy.mapFromSource(folder));
    QCOMPARE(QSet<QString>(shown.begin(), shown.end()), onDisk);
    if (!change) {
        // Watched from the start, the folder is not read again for its own reading.
        QTest::qWait(400);
        QCOMPARE(std::count_if(loaded.cbegin(), loaded.cend(),
                     [&](const auto& args) { return args.at(0).toString() == big; }),
            background ? 1 : 0);
    }
}

void tst_FileSystemModel::watchingLimits_data()
{
    QTest::addColumn<bool>("limitReached");
    QTest::newRow("limit reached") << true;
    QTest::newRow("folder no longer shown") << false;
}

// A folder the model cannot follow, or no longer follows, is read again when it is entered,
// and the model says once that it ran out of watches.
void tst_FileSystemModel::watchingLimits()
{
    QFETCH(bool, limitReached);
    if (limitReached)
        qputenv("WYL_FS_WATCH_LIMIT", "1");
    auto unset = qScopeGuard([] { qunsetenv("WYL_FS_WATCH_LIMIT"); });
    FileSystemModel model(QStringList { m_dir->path() });
    unset.dismiss();
    qunsetenv("WYL_FS_WATCH_LIMIT");
    FileSystemSortProxyModel proxy;
    proxy.setSourceModel(&model);
    proxy.sort(0);
    QTreeView view;
    view.setModel(&proxy);
    view.show();
    if (limitReached) {
        QTest::ignoreMessage(QtDebugMsg,
            QRegularExpression(QStringLiteral("^wyl::FileSystemModel: no more folders can be "
                                              "watched")));
    }
    const QModelIndex base = model.setCurrentPath(m_dir->path());
    const QModelIndex pics = model.setCurrentPath(path(QStringLiteral("pics")));
    const QModelIndex docs = model.setCurrentPath(path(QStringLiteral("docs")));
    QCOMPARE(model.rowCount(pics), 3);
    QVERIFY(!model.canFetchMore(base));
    if (!limitReached) {
        view.expand(proxy.mapFromSource(pics));
        model.unwatchFolder(pics);
    }
    QCOMPARE(model.canFetchMore(pics), true);
    QCOMPARE(model.canFetchMore(docs), limitReached);

    QVERIFY(fsfixture::make(path(QStringLiteral("pics")), { QStringLiteral("later.txt") }));
    QVERIFY(fsfixture::make(m_dir->path(), { QStringLiteral("top.txt") }));
    // The base folder is followed; the other is not.
    QTRY_VERIFY(fsfixture::childNameSet(model.item(base)).contains(QStringLiteral("top.txt")));
    QTest::qWait(300);
    QVERIFY(!fsfixture::childNameSet(model.item(pics)).contains(QStringLiteral("later.txt")));
    // Entered again, it is read again.
    model.setCurrentPath(path(QStringLiteral("pics")));
    QVERIFY(fsfixture::childNameSet(model.item(pics)).contains(QStringLiteral("later.txt")));
    QCOMPARE(model.canFetchMore(pics), limitReached);
    QCOMPARE(proxy.rowCount(proxy.mapFromSource(pics)), 4);
}

void tst_FileSystemModel::datesInEveryZone_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::newRow("TZ unset") << QByteArray();
    QTest::newRow("TZ the system's file") << QByteArray(":/etc/localtime");
    QTest::newRow("Europe/Berlin") << QByteArray("Europe/Berlin");
    QTest::newRow("America/New_York") << QByteArray("America/New_York");
    QTest::newRow("Australia/Lord_Howe") << QByteArray("Australia/Lord_Howe");
    // Local mean time of seconds past the minute until 1937, and two hours of summer time.
    QTest::newRow("Europe/Amsterdam") << QByteArray("Europe/Amsterdam");
    QTest::newRow("Asia/Kolkata") << QByteArray("Asia/Kolkata");
    QTest::newRow("America/Sao_Paulo") << QByteArray("America/Sao_Paulo");
    // The C library applies such a rule only from 1970 on.
    QTest::newRow("POSIX rule") << QByteArray("XST3XDT,M3.2.0,M11.1.0");
    QTest::newRow("UTC") << QByteArray("UTC");
}

// The date column shows what QLocale shows for the local time, for times spread over decades
// and around the changes to and from summer time, whatever TZ says.
void tst_FileSystemModel::datesInEveryZone()
{
    QFETCH(QByteArray, zone);
    const QByteArray before = qgetenv("TZ");
    const bool hadZone = qEnvironmentVariableIsSet("TZ");
    auto restore = qScopeGuard([&] {
        if (hadZone)
            qputenv("TZ", before);
        else
            qunsetenv("TZ");
        tzset();
    });
    if (zone.isEmpty())
        qunsetenv("TZ");
    else
        qputenv("TZ", zone);
    tzset();
    qInfo("Dates as %s", qPrintable(QLocale::system().dateTimeFormat(QLocale::ShortFormat)));
    QTemporaryDir dir;
    QList<qint64> times;
    // Every 97 days over forty years, every 811 days from 1900 to 2200, and each half hour
    // around some changes of summer time, before 1970 too, with the second before and after.
    for (qint64 t = 315532800; t < 1577836800; t += 97 * 86400 + 3607)
        times << t;
    for (qint64 t = -2208988800LL; t < 7258118400LL; t += 811 * 86400 + 3599)
        times << t;
    for (qint64 change : { 1616893200LL, 1635642000LL, 1678604400LL, 1699164000LL, 1712421600LL,
             -1693702800LL, -1680483600LL, -84387600LL, -68666400LL, 4131849600LL })
        for (int h = -3; h <= 3; ++h)
            times << change + h * 1800 - 1 << change + h * 1800 + 1;
    for (int i = 0; i < times.size(); ++i) {
        const QString file = dir.path() + QStringLiteral("/f%1").arg(i);
        QVERIFY(fsfixture::make(dir.path(), { QStringLiteral("f%1").arg(i) }));
        struct utimbuf when = { time_t(times.at(i)), time_t(times.at(i)) };
        QVERIFY(::utime(QFile::encodeName(file).constData(), &when) == 0);
    }
    FileSystemModel model(QStringList { dir.path() });
    const QModelIndex base = model.setCurrentPath(dir.path());
    QCOMPARE(model.rowCount(base), int(times.size()));
    for (int row = 0; row < model.rowCount(base); ++row) {
        const QString file
            = dir.path() + QLatin1Char('/') + model.index(row, 0, base).data().toString();
        QCOMPARE(model.index(row, 3, base).data().toString(), expectedDate(file));
    }
    // Once more from the last row up, now that the texts are cached.
    for (int row = model.rowCount(base) - 1; row >= 0; --row) {
        const QString file
            = dir.path() + QLatin1Char('/') + model.index(row, 0, base).data().toString();
        QCOMPARE(model.index(row, 3, base).data().toString(), expectedDate(file));
    }
}

void tst_FileSystemModel::datesInEveryLocale_data()
{
    // Each row the locale settings of a process of its own, as Qt reads them only once.
    QTest::addColumn<QStringList>("settings");
    QTest::newRow("German") << QStringList { QStringLiteral("LC_ALL=de_DE.UTF-8") };
    QTest::newRow("American, twelve hours") << QStringList { QStringLiteral("LANG=en_US.UTF-8") };
    QTest::newRow("Korean, the half of the day before the hour")
        << QStringList { QStringLiteral("LANG=C.UTF-8"), QStringLiteral("LC_TIME=ko_KR.UTF-8") };
    QTest::newRow("Arabic digits for times only")
        << QStringList { QStringLiteral("LANG=en_US.UTF-8"),
               QStringLiteral("LC_TIME=ar_EG.UTF-8") };
    QTest::newRow("Arabic digits for numbers only")
        << QStringList { QStringLiteral("LANG=en_GB.UTF-8"),
               QStringLiteral("LC_NUMERIC=ar_EG.UTF-8") };
    QTest::newRow("Persian") << QStringList { QStringLiteral("LANG=fa_IR.UTF-8") };
    QTest::newRow("LC_ALL before LC_TIME") << QStringList { QStringLiteral("LC_ALL=ja_JP.UTF-8"),
        QStringLiteral("LC_TIME=ru_RU.UTF-8") };
    QTest::newRow("Russian") << QStringList { QStringLiteral("LANG=ru_RU.UTF-8") };
}

// The same dates under other languages and formats: the test of every zone once more in a
// process of its own for each.
void tst_FileSystemModel::datesInEveryLocale()
{
    QFETCH(QStringList, settings);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : { "LANG", "LANGUAGE", "LC_ALL", "LC_TIME", "LC_NUMERIC" })
        environment.remove(QString::fromLatin1(name));
    for (const QString& setting : std::as_const(settings))
        environment.insert(
            setting.section(QLatin1Char('='), 0, 0), setting.section(QLatin1Char('='), 1));
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), { QStringLiteral("datesInEveryZone") });
    QVERIFY(child.waitForStarted(10000));
    const bool ended = child.waitForFinished(240000);
    if (!ended)
        child.kill();
    const QByteArray output = child.readAll();
    // What went wrong, without the rows that passed.
    QByteArray faults;
    for (const QByteArray& line : output.split('\n')) {
        if (!line.startsWith("PASS") && !line.startsWith("QINFO"))
            faults += line + '\n';
    }
    QVERIFY2(ended, faults.constData());
    QVERIFY2(
        child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, faults.constData());
    // The child took the locale that governs times: LC_ALL, else LC_TIME, else LANG.
    QString timeLocale;
    for (const char* name : { "LC_ALL", "LC_TIME", "LANG" }) {
        if (timeLocale.isEmpty())
            timeLocale = environment.value(QString::fromLatin1(name));
    }
    const QString format = QLocale(timeLocale).dateTimeFormat(QLocale::ShortFormat);
    QVERIFY2(
        output.contains(QStringLiteral("Dates as %1\n").arg(format).toUtf8()), output.constData());
    QVERIFY2(output.contains("Totals: 12 passed, 0 failed"), faults.constData());
}

void tst_FileSystemModel::churn_data()
{
    QTest::addColumn<int>("sortColumn");
    QTest::addColumn<bool>("whileReading");
    for (int column = 0; column < 4; ++column) {
        QTest::addRow("between reads, sorted by column %d", column) << column << false;
        QTest::addRow("while reading, sorted by column %d", column) << column << true;
    }
}

// Files and folders come and go on disk while the model reads its folders again and again,
// behind a sorting proxy and a view: between the reads, and from another thread during them,
// so that entries vanish between being listed and being looked at. Both models must stay
// consistent throughout, and at the end every folder the model shows lists what is on disk:
// each entry once, and nothing the disk never held.
void tst_FileSystemModel::churn()
{
    QFETCH(int, sortColumn);
    QFETCH(bool, whileReading);
    QRandomGenerator random(20261224u + quint32(sortColumn) + (whileReading ? 100u : 0u));
    QTemporaryDir dir;
    QVERIFY(fsfixture::make(dir.path(),
        { QStringLiteral("a/"), QStringLiteral("b/"), QStringLiteral("a/x.txt"),
            QStringLiteral("b/y.jpg"), QStringLiteral("top.txt") }));

    FileSystemModel model(QStringList { dir.path() });
    FileSystemSortProxyModel proxy;
    proxy.setSourceModel(&model);
    proxy.sort(sortColumn, sortColumn % 2 ? Qt::DescendingOrder : Qt::AscendingOrder);
    QAbstractItemModelTester modelTester(
        &model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QAbstractItemModelTester proxyTester(
        &proxy, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QTreeView view;
    view.setModel(&proxy);
    view.resize(300, 400);
    view.show();
    model.setCurrentPath(dir.path());

    // Every path that ever existed, so that a node left by a removal can be told from one
    // the model made up.
    QSet<QString> everMade { dir.path() + QStringLiteral("/a"), dir.path() + QStringLiteral("/b"),
        dir.path() + QStringLiteral("/a/x.txt"), dir.path() + QStringLiteral("/b/y.jpg"),
        dir.path() + QStringLiteral("/top.txt") };
    QStringList folders { dir.path(), dir.path() + QStringLiteral("/a"),
        dir.path() + QStringLiteral("/b") };
    const QStringList suffixes { QStringLiteral(".txt"), QStringLiteral(".jpg"),
        QStringLiteral(".png"), QStringLiteral(""), QStringLiteral(".tar.gz") };

    // The other thread only makes and removes files and empty folders in the three folders
    // that stay, so that its names never clash with the ones made here.
    std::atomic<bool> stop { false };
    QMutex madeLock;
    std::unique_ptr<QThread> churner;
    if (whileReading) {
        churner.reset(QThread::create([&, fixed = folders, seed = random.generate()] {
            QRandomGenerator own(seed);
            QStringList mine;
            int n = 0;
            while (!stop.load()) {
                const QString folder = fixed.at(own.bounded(int(fixed.size())));
                if (own.bounded(2) == 0 || mine.size() < 5) {
                    const QString name = QStringLiteral("t%1").arg(n++)
                        + (own.bounded(4) ? suffixes.at(own.bounded(int(suffixes.size())))
                                          : QStringLiteral("/"));
                    {
                        QMutexLocker locker(&madeLock);
                        everMade.insert(
                            folder + QLatin1Char('/') + QString(name).remove(QLatin1Char('/')));
                    }
                    if (fsfixture::make(folder, { name }, QByteArray(own.bounded(50), 'y')))
                        mine << folder + QLatin1Char('/') + QString(name).remove(QLatin1Char('/'));
                } else {
                    const QString victim = mine.takeAt(own.bounded(int(mine.size())));
                    if (!QFile::remove(victim))
                        QDir().rmdir(victim);
                }
                QThread::usleep(100);
            }
        }));
        churner->start();
    }
    auto stopChurner = qScopeGuard([&] {
        stop.store(true);
        if (churner)
            churner->wait();
    });

    int made = 0;
    for (int round = 0; round < 40; ++round) {
        for (int change = 0; change < 6; ++change) {
            const QString folder = folders.at(random.bounded(int(folders.size())));
            const QStringList entries
                = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
            const int what = random.bounded(10);
            if (what < 5 || entries.isEmpty()) {
                const QString name = QStringLiteral("f%1").arg(made++)
                    + suffixes.at(random.bounded(int(suffixes.size())));
                QMutexLocker locker(&madeLock);
                everMade.insert(folder + QLatin1Char('/') + name);
                locker.unlock();
                QVERIFY(fsfixture::make(folder, { name }, QByteArray(random.bounded(100), 'x')));
            } else if (what < 7 && folders.size() < 12) {
                const QString sub = folder + QStringLiteral("/d%1").arg(made++);
                QMutexLocker locker(&madeLock);
                everMade.insert(sub);
                locker.unlock();
                QVERIFY(QDir().mkpath(sub));
                folders << sub;
            } else {
                const QString name = entries.at(random.bounded(int(entries.size())));
                const QString victim = folder + QLatin1Char('/') + name;
                // The other thread's entries are its own to remove.
                if (name.startsWith(QLatin1Char('t')) || victim == dir.path() + QStringLiteral("/a")
                    || victim == dir.path() + QStringLiteral("/b"))
                    continue;
                if (QFileInfo(victim).isDir()) {
                    QVERIFY(QDir(victim).removeRecursively());
                    folders.removeAll(victim);
                    for (int i = int(folders.size()) - 1; i >= 0; --i) {
                        if (folders.at(i).startsWith(victim + QLatin1Char('/')))
                            folders.removeAt(i);
                    }
                } else {
                    QVERIFY(QFile::remove(victim));
                }
            }
        }
        // Now and then drop a node, which reading its folder again brings back; read some
        // folders again and open others.
        if (round % 7 == 6) {
            FileSystemItem* top = model.getItem(model.index(0, 0));
            if (top->childCount() > 3)
                delete top->childAt(random.bounded(top->childCount()));
        }
        for (const QString& folder : std::as_const(folders)) {
            if (random.bounded(3) == 0)
                continue;
            const QModelIndex index = model.index(folder, 0);
            if (index.isValid() && model.item(index)->isPopulated())
                model.populateItem(model.item(index));
            else
                model.setCurrentPath(folder);
            view.expand(proxy.mapFromSource(model.index(folder, 0)));
        }
        if (round % 10 == 9)
            proxy.sort((sortColumn + round) % 4);
        QCoreApplication::processEvents();
        const QModelIndex proxyBase = proxy.index(0, 0);
        for (int row = 0; row < proxy.rowCount(proxyBase); ++row) {
            for (int column = 0; column < 4; ++column)
                proxy.index(row, column, proxyBase).data();
        }
        if (QTest::currentTestFailed())
            return;
    }
    stopChurner.dismiss();
    stop.store(true);
    if (churner)
        QVERIFY(churner->wait(10000));

    // Once more every folder that is left, now that the disk holds still; then each shows
    // what is on disk.
    for (const QString& folder : std::as_const(folders)) {
        const QModelIndex index = model.index(folder, 0);
        if (index.isValid() && model.item(index)->isPopulated())
            model.populateItem(model.item(index));
        else
            model.setCurrentPath(folder);
    }
    QCoreApplication::processEvents();
    for (const QString& folder : std::as_const(folders)) {
        const QModelIndex index = model.index(folder, 0);
        QVERIFY2(index.isValid(), qPrintable(folder));
        const QStringList listed = fsfixture::childNames(model.item(index));
        const QSet<QString> listedSet(listed.begin(), listed.end());
        QCOMPARE(listedSet.size(), listed.size());
        for (const QString& name :
            QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System))
            QVERIFY2(listedSet.contains(name), qPrintable(folder + QLatin1Char('/') + name));
        // Nothing is listed that the disk never held.
        for (const QString& name : listed)
            QVERIFY2(everMade.contains(folder + QLatin1Char('/') + name),
                qPrintable(folder + QLatin1Char('/') + name));

        // The proxy shows the same rows, folders first, sorted by size among the files when
        // that is the column.
        const QModelIndex proxyIndex = proxy.mapFromSource(index);
        QVERIFY(proxyIndex.isValid());
        QCOMPARE(proxy.rowCount(proxyIndex), listed.size());
        QStringList shown = rowNames(proxy, proxyIndex);
        shown.sort();
        QStringList sortedListed = listed;
        sortedListed.sort();
        QCOMPARE(shown, sortedListed);
        bool filesBegun = false;
        qint64 lastSize = -1;
        for (int row = 0; row < proxy.rowCount(proxyIndex); ++row) {
            const QModelIndex cell = proxy.index(row, 0, proxyIndex);
            const bool isDir = model.isDir(proxy.mapToSource(cell));
            if (proxy.sortOrder() == Qt::AscendingOrder ? !isDir : isDir)
                filesBegun = true;
            else
                QVERIFY2(!filesBegun, qPrintable(cell.data().toString()));
            if (proxy.sortColumn() == 1 && !isDir) {
                const qint64 size = proxy.index(row, 1, proxyIndex).data().toLongLong();
                if (lastSize >= 0) {
                    QVERIFY(proxy.sortOrder() == Qt::AscendingOrder ? size >= lastSize
                                                                    : size <= lastSize);
                }
                lastSize = size;
            }
        }
    }
}

void tst_FileSystemModel::typesRefined_data()
{
    QTest::addColumn<bool>("behindProxy");
    QTest::newRow("model alone") << false;
    QTest::newRow("behind the proxy sorted by type, in a view") << true;
}

// A file whose name does not settle its type shows as of unknown type at once, without the
// caller waiting for a look at its content, and the content's type shortly after, with
// dataChanged for its row; a proxy sorted by type keeps its order throughout.
void tst_FileSystemModel::typesRefined()
{
    QFETCH(bool, behindProxy);
    QTemporaryDir dir;
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    png.append(QByteArray(64, '\0'));
    QStringList pictures;
    for (int i = 0; i < 40; ++i)
        pictures << QStringLiteral("picture-%1").arg(i);
    QVERIFY(fsfixture::make(dir.path(), pictures, png));
    QVERIFY(fsfixture::make(dir.path(),
        { QStringLiteral("notes"), QStringLiteral("README"),
            QStringLiteral("script.weird-suffix") },
        QByteArray("plain words\n")));
    QVERIFY(fsfixture::make(dir.path(), { QStringLiteral("nothing") }, QByteArray()));
    QVERIFY(
        fsfixture::make(dir.path(), { QStringLiteral("photo.png"), QStringLiteral("sub/") }, png));

    FileSystemModel model(QStringList { dir.path() });
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    FileSystemSortProxyModel proxy;
    std::unique_ptr<QAbstractItemModelTester> proxyTester;
    QTreeView view;
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    const QModelIndex base = model.setCurrentPath(dir.path());
    QCOMPARE(model.rowCount(base), int(pictures.size()) + 6);
    QMimeDatabase database;
    for (int row = 0; row < model.rowCount(base); ++row) {
        const QString name = model.index(row, 0, base).data().toString();
        const QString shown = model.index(row, 2, base).data().toString();
        // Settled by the suffix, or shown as unknown for now.
        const QString byName = name == QStringLiteral("sub") || name == QStringLiteral("photo.png")
            ? expectedType(dir.path() + QLatin1Char('/') + name)
            : database.mimeTypeForName(QStringLiteral("application/octet-stream")).comment();
        QCOMPARE(shown, byName);
    }
    QCOMPARE(changed.size(), 0);
    if (behindProxy) {
        proxy.setSourceModel(&model);
        proxy.sort(2);
        proxyTester = std::make_unique<QAbstractItemModelTester>(
            &proxy, QAbstractItemModelTester::FailureReportingMode::QtTest);
        view.setModel(&proxy);
        view.show();
        view.expandAll();
    }

    QTRY_VERIFY(typeMismatches(model, base, dir.path()).isEmpty());
    // Each picture's row was announced with its type column.
    for (const QString& name : std::as_const(pictures)) {
        const QModelIndex index = model.index(dir.path() + QLatin1Char('/') + name, 2);
        const bool announced = std::any_of(changed.cbegin(), changed.cend(), [&](const auto& args) {
            const QModelIndex from = args.at(0).template value<QModelIndex>();
            const QModelIndex to = args.at(1).template value<QModelIndex>();
            return from.parent() == base && from.row() <= index.row() && index.row() <= to.row()
                && from.column() <= 2 && 2 <= to.column();
        });
        QVERIFY2(announced, qPrintable(name));
    }
    // Only what a found type changes is announced, the Type text and the name's icon, so that
    // views and a proxy sorting by another column need not look at the rest again.
    for (const auto& args : std::as_const(changed)) {
        const QModelIndex from = args.at(0).template value<QModelIndex>();
        const QModelIndex to = args.at(1).template value<QModelIndex>();
        const QList<int> roles = args.at(2).template value<QList<int>>();
        QCOMPARE(from.column(), to.column());
        if (from.column() == 0)
            QCOMPARE(roles, QList<int> { Qt::DecorationRole });
        else
            QCOMPARE(from.column(), 2);
        QVERIFY(!roles.isEmpty());
    }
    if (behindProxy) {
        const QModelIndex shownBase = proxy.mapFromSource(base);
        QVERIFY(typeMismatches(proxy, shownBase, dir.path()).isEmpty());
        QStringList fileTypes;
        for (int row = 1; row < proxy.rowCount(shownBase); ++row)
            fileTypes << proxy.index(row, 2, shownBase).data().toString();
        QCOMPARE(proxy.index(0, 0, shownBase).data().toString(), QStringLiteral("sub"));
        QStringList sorted = fileTypes;
        std::stable_sort(sorted.begin(), sorted.end(),
            [](const QString& a, const QString& b) { return a.localeAwareCompare(b) < 0; });
        QCOMPARE(fileTypes, sorted);
    }
}

// Files of the same names in several folders, asked for in turns from one folder and the
// other, each get the type of their own content, not that of their namesake elsewhere.
void tst_FileSystemModel::typesRefinedPerFolder()
{
    QTemporaryDir dir;
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    png.append(QByteArray(64, '\0'));
    const QByteArray text("plain words\n");
    const QStringList names { QStringLiteral("first"), QStringLiteral("second"),
        QStringLiteral("third"), QStringLiteral("fourth") };
    QVERIFY(fsfixture::make(dir.path(), { QStringLiteral("one/"), QStringLiteral("two/") }));
    // The content alternates from name to name and is the other one in the other folder.
    for (int i = 0; i < names.size(); ++i) {
        QVERIFY(fsfixture::make(
            dir.path() + QStringLiteral("/one"), { names.at(i) }, i % 2 ? png : text));
        QVERIFY(fsfixture::make(
            dir.path() + QStringLiteral("/two"), { names.at(i) }, i % 2 ? text : png));
    }
    FileSystemModel model(QStringList { dir.path() });
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    const QModelIndex one = model.setCurrentPath(dir.path() + QStringLiteral("/one"));
    const QModelIndex two = model.setCurrentPath(dir.path() + QStringLiteral("/two"));
    QCOMPARE(model.rowCount(one), int(names.size()));
    QCOMPARE(model.rowCount(two), int(names.size()));
    for (int row = 0; row < names.size(); ++row) {
        model.index(row, 2, one).data();
        model.index(row, 2, two).data();
    }
    QTRY_VERIFY(typeMismatches(model, one, dir.path() + QStringLiteral("/one")).isEmpty()
        && typeMismatches(model, two, dir.path() + QStringLiteral("/two")).isEmpty());
    QCOMPARE_NE(model.index(dir.path() + QStringLiteral("/one/first"), 2).data(),
        model.index(dir.path() + QStringLiteral("/two/first"), 2).data());
}

// Names that differ only in digits, or in case, may still differ in type: by a glob with a
// digit or a character class, or by content where no glob matches. Each file gets the type
// QFileIconProvider gives it, whatever came before it of the same shape; so do pipes, links
// and files without a glob whose content goes unread otherwise.
void tst_FileSystemModel::typesOfNamesAlike()
{
    QTemporaryDir dir;
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    png.append(QByteArray(64, '\0'));
    const QByteArray text("plain words\n");
    // Each digit-alike group in both orders, as the worker meets them in the listing's.
    const QStringList byGlob { QStringLiteral("page.0"), QStringLiteral("page.1"),
        QStringLiteral("book.1"), QStringLiteral("book.0"), QStringLiteral("Page.2"),
        QStringLiteral("123.vdr"), QStringLiteral("1234.vdr"), QStringLiteral("libfoo.so.1"),
        QStringLiteral("libfoo.so.x"), QStringLiteral("clip.anim1"), QStringLiteral("clip.anim0"),
        QStringLiteral("clip.animj"), QStringLiteral("README_5"), QStringLiteral("Makefile"),
        QStringLiteral("makefile"), QStringLiteral("MAKEFILE"), QStringLiteral("core"),
        QStringLiteral("core1"), QStringLiteral("backup~"), QStringLiteral("notes,v") };
    QVERIFY(fsfixture::make(dir.path(), byGlob, text));
    QVERIFY(fsfixture::make(dir.path(),
        { QStringLiteral("image-1"), QStringLiteral("image-22"), QStringLiteral("picture.0"),
            QStringLiteral("README_6") },
        png));
    QVERIFY(fsfixture::make(
        dir.path(), { QStringLiteral("image-3"), QStringLiteral("picture.1") }, text));
    QVERIFY(fsfixture::make(
        dir.path(), { QStringLiteral("image-4"), QStringLiteral("image-55") }, QByteArray()));
    QVERIFY(fsfixture::make(dir.path(),
        { QStringLiteral("image-6|"), QStringLiteral("image-7 -> image-1"),
            QStringLiteral("image-8 -> missing-8"), QStringLiteral("image-9 -> image-6") }));

    FileSystemModel model(QStringList { dir.path() });
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    const QModelIndex base = model.setCurrentPath(dir.path());
    // Pipes and dangling links only where the filter lets them in, as in QDir's listing.
    QCOMPARE(model.rowCount(base),
        int(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size()));
    QVERIFY(model.rowCount(base) > int(byGlob.size()) + 8);
    for (int row = 0; row < model.rowCount(base); ++row)
        model.index(row, 2, base).data();
    QTRY_VERIFY2(typeMismatches(model, base, dir.path()).isEmpty(),
        qPrintable(typeMismatches(model, base, dir.path()).join(QLatin1Char('\n'))));
    // The content decides where no glob does.
    QCOMPARE_NE(model.index(dir.path() + QStringLiteral("/image-1"), 2).data(),
        model.index(dir.path() + QStringLiteral("/image-3"), 2).data());
}

void tst_FileSystemModel::typeWorkerOutlived_data()
{
    QTest::addColumn<QString>("what");
    QTest::newRow("model deleted") << "model";
    QTest::newRow("rows removed") << "rows";
    QTest::newRow("base folders replaced") << "base";
    QTest::newRow("language changed") << "language";
}

// The worker finding types is still at work when the model, the rows it works for or the
// texts it was asked under go away: nothing it finds reaches a node that is gone, and the
// rows that stay still get their types.
void tst_FileSystemModel::typeWorkerOutlived()
{
    QFETCH(QString, what);
    QTemporaryDir dir;
    QStringList names;
    for (int i = 0; i < 3000; ++i)
        names << QStringLiteral("file-%1").arg(i);
    QVERIFY(fsfixture::make(dir.path(), names, QByteArray("plain words\n")));
    auto model = std::make_unique<FileSystemModel>(QStringList { dir.path() });
    QAbstractItemModelTester tester(
        model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    QModelIndex base = model->setCurrentPath(dir.path());
    for (int row = 0; row < model->rowCount(base); ++row)
        model->index(row, 2, base).data();
    // The requests leave; the worker takes some time over 3,000 files.
    QCoreApplication::processEvents();
    FolderTranslator translator;
    if (what == QStringLiteral("model")) {
        model.reset();
    } else if (what == QStringLiteral("rows")) {
        for (int i = 0; i < 3000; i += 2)
            QVERIFY(QFile::remove(dir.path() + QLatin1Char('/') + names.at(i)));
        model->populateItem(model->item(base));
        QCOMPARE(model->rowCount(base), 1500);
    } else if (what == QStringLiteral("base")) {
        model->setBaseFolders(QStringList { dir.path() });
        base = model->setCurrentPath(dir.path());
    } else {
        QCoreApplication::installTranslator(&translator);
    }
    QTest::qWait(50);
    if (model) {
        QHash<QString, QString> expected;
        for (const QString& name : std::as_const(names))
            expected.insert(name, expectedType(dir.path() + QLatin1Char('/') + name));
        QTRY_VERIFY_WITH_TIMEOUT(typeMismatches(*model, base, expected).isEmpty(), 15000);
    } else {
        // Long enough for the worker to finish and post what it found.
        QTest::qWait(500);
    }
    QCoreApplication::removeTranslator(&translator);
}

void tst_FileSystemModel::backgroundReading_data()
{
    QTest::addColumn<int>("sortColumn");
    QTest::addColumn<QString>("filter");
    QTest::newRow("model alone") << -1 << QString();
    QTest::newRow("sorted by name") << 0 << QString();
    QTest::newRow("sorted by size, filtered") << 1 << QStringLiteral("7|^[^.]*$");
}

// Read in the background, a large folder's rows arrive in parts while the event loop runs:
// each entry once, beside the node made for a path into it, with a proxy that sorts and
// filters them, its sorting changed while they arrive.
void tst_FileSystemModel::backgroundReading()
{
    QFETCH(int, sortColumn);
    QFETCH(QString, filter);
    QStringList names { QStringLiteral("big/") };
    // Enough for several parts; the model testers walk the whole tree at each change of
    // the proxy's layout, so not many more.
    for (int i = 0; i < 2000; ++i)
        names << QStringLiteral("big/f%1.txt").arg(i);
    QVERIFY(fsfixture::make(m_dir->path(), names, QByteArray(3, 'x')));
    QVERIFY(fsfixture::make(path(QStringLiteral("big")), { QStringLiteral("sub/") }));

    FileSystemModel model(QStringList { m_dir->path() });
    model.setBackgroundReading(true);
    QVERIFY(model.backgroundReading());
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    FileSystemSortProxyModel proxy;
    proxy.setSourceModel(&model);
    if (sortColumn >= 0)
        proxy.sort(sortColumn);
    const QRegularExpression filterExpression(filter);
    proxy.setFilterRegularExpression(filterExpression);
    QAbstractItemModelTester proxyTester(
        &proxy, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QTreeView view;
    view.setModel(&proxy);
    view.show();
    QSignalSpy loaded(&model, &FileSystemModel::directoryLoaded);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);

    // Known by its path before its folder is read.
    const QModelIndex sub = model.setCurrentPath(path(QStringLiteral("big/sub")));
    QVERIFY(sub.isValid());
    const QModelIndex big = model.index(path(QStringLiteral("big")), 0);
    QCOMPARE(model.rowCount(big), 1);
    QVERIFY(model.canFetchMore(big));
    model.fetchMore(big);
    // The caller does not wait: nothing more is there yet.
    QCOMPARE(model.rowCount(big), 1);
    QVERIFY(!model.canFetchMore(big));
    bool sortedWhileArriving = false;
    connect(&model, &QAbstractItemModel::rowsInserted, this, [&](const QModelIndex& parent) {
        if (parent == big && !sortedWhileArriving && sortColumn >= 0) {
            sortedWhileArriving = true;
            proxy.sort(sortColumn, Qt::DescendingOrder);
        }
    });
    view.expand(proxy.mapFromSource(model.index(m_dir->path(), 0)));
    view.expand(proxy.mapFromSource(big));
    auto bigLoaded = [&] {
        return std::count_if(loaded.cbegin(), loaded.cend(),
            [&](const auto& args) { return args.at(0).toString() == path(QStringLiteral("big")); });
    };
    QTRY_COMPARE(bigLoaded(), 1);
    QVERIFY(model.item(big)->isPopulated());
    QVERIFY(!model.canFetchMore(big));

    const QStringList listed = fsfixture::childNames(model.item(big));
    QCOMPARE(QSet<QString>(listed.begin(), listed.end()).size(), 2001);
    QCOMPARE(QSet<QString>(listed.begin(), listed.end()),
        QSet<QString>(fsfixture::childNameSet(model.item(big))));
    QCOMPARE(model.index(path(QStringLiteral("big/sub")), 0), sub);
    const int parts = int(std::count_if(inserted.cbegin(), inserted.cend(),
        [&](const auto& args) { return args.at(0).template value<QModelIndex>() == big; }));
    QVERIFY2(parts > 1, qPrintable(QString::number(parts)));

    const QModelIndex shown = proxy.mapFromSource(big);
    QVERIFY(shown.isValid());
    int expected = 0;
    for (const QString& name : listed)
        expected += filterExpression.match(name).hasMatch() ? 1 : 0;
    QCOMPARE(proxy.rowCount(shown), expected);
    if (sortColumn >= 0) {
        QVERIFY(sortedWhileArriving);
        for (int row = 1; row < proxy.rowCount(shown); ++row) {
            const QModelIndex a = proxy.index(row - 1, sortColumn, shown);
            const QModelIndex b = proxy.index(row, sortColumn, shown);
            if (model.isDir(proxy.mapToSource(a)) || model.isDir(proxy.mapToSource(b)))
                continue;
            if (sortColumn == 0)
                QVERIFY2(
                    a.data().toString() >= b.data().toString(), qPrintable(a.data().toString()));
            else
                QVERIFY(a.data().toLongLong() >= b.data().toLongLong());
        }
    }
    // Changes on disk are followed afterwards, as after any reading.
    QVERIFY(QFile::remove(path(QStringLiteral("big/f17.txt"))));
    QTRY_VERIFY(!fsfixture::childNameSet(model.item(big)).contains(QStringLiteral("f17.txt")));
}

void tst_FileSystemModel::backgroundReaderOutlived_data()
{
    QTest::addColumn<QString>("what");
    QTest::newRow("model deleted") << "model";
    QTest::newRow("folder removed from the model") << "folder";
    QTest::newRow("folder read at once meanwhile") << "at once";
}

// The worker reading a folder is still at work when the model or the folder's node goes, or
// the application reads the folder itself: nothing it lists reaches a node that is gone, and
// no entry shows twice.
void tst_FileSystemModel::backgroundReaderOutlived()
{
    QFETCH(QString, what);
    QTemporaryDir dir;
    QStringList names { QStringLiteral("big/") };
    for (int i = 0; i < 20000; ++i)
        names << QStringLiteral("big/entry-%1").arg(i);
    QVERIFY(fsfixture::make(dir.path(), names));
    auto model
        = std::make_unique<FileSystemModel>(QStringList { dir.path() + QStringLiteral("/big") });
    model->setBackgroundReading(true);
    QAbstractItemModelTester tester(
        model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    const QModelIndex big = model->index(0, 0);
    QCOMPARE(model->absolutePath(big), dir.path() + QStringLiteral("/big"));
    model->fetchMore(big);
    QTRY_VERIFY(model->rowCount(big) > 0);
    if (what == QStringLiteral("model")) {
        model.reset();
        QTest::qWait(300);
        return;
    }
    if (what == QStringLiteral("folder")) {
        model->removeBaseFolder(dir.path() + QStringLiteral("/big"));
        QCOMPARE(model->rowCount(), 0);
        QTest::qWait(300);
        QCOMPARE(model->rowCount(), 0);
        return;
    }
    model->populateItem(model->item(big));
    QCOMPARE(model->rowCount(big), 20000);
    QTest::qWait(300);
    QCOMPARE(model->rowCount(big), 20000);
    QCOMPARE(fsfixture::childNameSet(model->item(big)).size(), 20000);
}

void tst_FileSystemModel::backgroundPartsInOrder_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<Qt::SortOrder>("order");
    QTest::addColumn<Qt::CaseSensitivity>("cs");
    QTest::addColumn<bool>("localeAware");
    QTest::addColumn<bool>("proxyGone");
    QTest::newRow("name") << 0 << Qt::AscendingOrder << Qt::CaseSensitive << false << false;
    QTest::newRow("name, descending")
        << 0 << Qt::DescendingOrder << Qt::CaseSensitive << false << false;
    QTest::newRow("name, case ignored")
        << 0 << Qt::AscendingOrder << Qt::CaseInsensitive << false << false;
    QTest::newRow("name, by the locale")
        << 0 << Qt::AscendingOrder << Qt::CaseSensitive << true << false;
    QTest::newRow("size") << 1 << Qt::AscendingOrder << Qt::CaseSensitive << false << false;
    QTest::newRow("date, descending")
        << 3 << Qt::DescendingOrder << Qt::CaseSensitive << false << false;
    QTest::newRow("proxy deleted before")
        << 0 << Qt::AscendingOrder << Qt::CaseSensitive << false << true;
}

// Read in the background below a sorting proxy shown in a view, a large folder's rows arrive
// in the proxy's order: after the first part, each part is one run of neighbouring rows in
// the proxy, split only where it passes rows of the first part; the proxy ends up sorted,
// and the folder rows know whether they have children. Names, sizes and times are each in
// another order, and upper and lower case sort apart unless case is ignored.
void tst_FileSystemModel::backgroundPartsInOrder()
{
    QFETCH(int, column);
    QFETCH(Qt::SortOrder, order);
    QFETCH(Qt::CaseSensitivity, cs);
    QFETCH(bool, localeAware);
    QFETCH(bool, proxyGone);
    const QString big = path(QStringLiteral("big"));
    QVERIFY(QDir().mkpath(big));
    const int files = 3000;
    QList<int> byName(files), bySize(files), byTime(files);
    std::iota(byName.begin(), byName.end(), 0);
    std::iota(bySize.begin(), bySize.end(), 0);
    std::iota(byTime.begin(), byTime.end(), 0);
    QRandomGenerator random(20);
    std::shuffle(byName.begin(), byName.end(), random);
    std::shuffle(bySize.begin(), bySize.end(), random);
    std::shuffle(byTime.begin(), byTime.end(), random);
    struct Expected
    {
        QString name;
        qint64 size;
        qint64 time;
    };
    std::vector<Expected> expected;
    for (int i = 0; i < files; ++i) {
        const QString name = (byName.at(i) % 2 ? QStringLiteral("a") : QStringLiteral("B"))
            + QString::number(byName.at(i)).rightJustified(5, QLatin1Char('0'));
        const qint64 time = 1000000000 + qint64(byTime.at(i)) * 60;
        QVERIFY(fsfixture::make(big, { name }, QByteArray(bySize.at(i), 'x')));
        const struct utimbuf times = { time_t(time), time_t(time) };
        QVERIFY(::utime(QFile::encodeName(big + QLatin1Char('/') + name).constData(), &times) == 0);
        expected.push_back({ name, bySize.at(i), time });
    }
    // Folders: empty, with an entry, with a hidden entry only, which the filter leaves out.
    QVERIFY(fsfixture::make(big,
        { QStringLiteral("d-empty/"), QStringLiteral("d-full/"), QStringLiteral("d-full/x"),
            QStringLiteral("d-hidden/"), QStringLiteral("d-hidden/.x") }));

    FileSystemModel model(QStringList { big });
    model.setBackgroundReading(true);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    auto proxy = std::make_unique<FileSystemSortProxyModel>();
    proxy->setSortCaseSensitivity(cs);
    proxy->setSortLocaleAware(localeAware);
    proxy->setSourceModel(&model);
    proxy->sort(column, order);
    QAbstractItemModelTester proxyTester(
        proxy.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    const QModelIndex base = model.index(0, 0);
    QTreeView view;
    view.setModel(proxy.get());
    if (proxyGone) {
        // The model must not ask a proxy that is gone for its order.
        view.setModel(nullptr);
        proxy.reset();
        QSignalSpy loaded(&model, &FileSystemModel::directoryLoaded);
        model.fetchMore(base);
        QTRY_VERIFY(loaded.contains(QVariantList { big }));
        QCOMPARE(model.rowCount(base), files + 3);
        QCOMPARE(fsfixture::childNameSet(model.item(base)).size(), files + 3);
        return;
    }
    view.setRootIndex(proxy->mapFromSource(base));
    view.show();
    const QPersistentModelIndex shownBase = proxy->mapFromSource(base);
    QSignalSpy sourceInserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy proxyInserted(proxy.get(), &QAbstractItemModel::rowsInserted);
    QSignalSpy loaded(&model, &FileSystemModel::directoryLoaded);
    model.fetchMore(base);
    QTRY_VERIFY(loaded.contains(QVariantList { big }));
    QCOMPARE(model.rowCount(base), files + 3);
    QCOMPARE(proxy->rowCount(shownBase), files + 3);

    int firstPart = -1;
    int sourceParts = 0;
    for (const QList<QVariant>& args : std::as_const(sourceInserted)) {
        if (args.at(0).value<QModelIndex>() != base)
            continue;
        if (firstPart < 0)
            firstPart = args.at(2).toInt() - args.at(1).toInt() + 1;
        ++sourceParts;
    }
    const auto proxyRuns = std::count_if(proxyInserted.cbegin(), proxyInserted.cend(),
        [&](const QList<QVariant>& args) { return args.at(0).value<QModelIndex>() == shownBase; });
    QVERIFY2(sourceParts >= 2, qPrintable(QString::number(sourceParts)));
    QVERIFY2(proxyRuns <= firstPart + sourceParts,
        qPrintable(QStringLiteral("%1 runs for %2 parts, the first of %3 rows")
                       .arg(proxyRuns)
                       .arg(sourceParts)
                       .arg(firstPart)));

    // The files in the proxy's order, after the folders.
    std::stable_sort(expected.begin(), expected.end(), [&](const Expected& a, const Expected& b) {
        auto less = [&](const Expected& x, const Expected& y) {
            if (column == 0 && localeAware)
                return x.name.localeAwareCompare(y.name) < 0;
            return column == 0 ? x.name.compare(y.name, cs) < 0
                : column == 1  ? x.size < y.size
                               : x.time < y.time;
        };
        return order == Qt::AscendingOrder ? less(a, b) : less(b, a);
    });
    QStringList shownNames;
    QStringList folders;
    for (int row = 0; row < proxy->rowCount(shownBase); ++row) {
        const QModelIndex index = proxy->index(row, 0, shownBase);
        if (model.isDir(proxy->mapToSource(index))) {
            QVERIFY2(shownNames.isEmpty(), qPrintable(index.data().toString()));
            folders << index.data().toString();
            continue;
        }
        shownNames << index.data().toString();
    }
    QStringList expectedNames;
    for (const Expected& file : expected)
        expectedNames << file.name;
    QCOMPARE(shownNames, expectedNames);
    QCOMPARE(QSet<QString>(folders.begin(), folders.end()),
        (QSet<QString> {
            QStringLiteral("d-empty"), QStringLiteral("d-full"), QStringLiteral("d-hidden") }));
    auto folderIndex
        = [&](const QString& name) { return model.index(big + QLatin1Char('/') + name, 0); };
    QVERIFY(!model.hasChildren(folderIndex(QStringLiteral("d-empty"))));
    QVERIFY(model.hasChildren(folderIndex(QStringLiteral("d-full"))));
    QVERIFY(!model.hasChildren(folderIndex(QStringLiteral("d-hidden"))));
}

// A folder whose rows are still being listed in the background keeps its children for the
// proxy and the tree view over it until the first rows arrive: an expand arrow that vanished
// meanwhile, or ignored a click, would tell the user the folder is empty.
void tst_FileSystemModel::childrenWhileArriving()
{
    const QString big = path(QStringLiteral("big"));
    QVERIFY(makeEntries(big, 3000));
    FileSystemModel model(QStringList { m_dir->path() });
    model.setBackgroundReading(true);
    FileSystemSortProxyModel proxy;
    proxy.setSourceModel(&model);
    proxy.sort(0);
    QTreeView view;
    view.setModel(&proxy);
    view.show();
    const QModelIndex base = model.setCurrentPath(m_dir->path());
    view.expand(proxy.mapFromSource(base));
    QTRY_VERIFY(model.index(big, 0).isValid() && !model.canFetchMore(base));
    const QModelIndex folder = model.index(big, 0);
    const QModelIndex shown = proxy.mapFromSource(folder);
    QVERIFY(proxy.hasChildren(shown));

    // Being read, with no rows yet: still a folder with children, in the proxy and the view.
    model.fetchMore(folder);
    QCOMPARE(model.rowCount(folder), 0);
    QVERIFY(model.hasChildren(folder));
    QVERIFY(proxy.hasChildren(shown));
    view.expand(shown);
    QVERIFY(view.isExpanded(shown));
    QTRY_COMPARE(proxy.rowCount(shown), 3000);
    QVERIFY(view.isExpanded(shown));
    QVERIFY(proxy.hasChildren(shown));
}

void tst_FileSystemModel::sortedAfterChangedRun_data()
{
    QTest::addColumn<Qt::SortOrder>("order");
    QTest::addColumn<bool>("dynamic");
    QTest::newRow("ascending") << Qt::AscendingOrder << true;
    QTest::newRow("descending") << Qt::DescendingOrder << true;
    QTest::newRow("ascending, sorted by the application only") << Qt::AscendingOrder << false;
}

// Many rows change at once (files rewritten, then the folder read again) under a proxy sorted
// by size whose keys were made before, rows next to each other in the proxy's order among
// them: the proxy's order is the new sizes'.
void tst_FileSystemModel::sortedAfterChangedRun()
{
    QFETCH(Qt::SortOrder, order);
    QFETCH(bool, dynamic);
    QTemporaryDir dir;
    for (int i = 0; i < 400; ++i)
        QVERIFY(fsfixture::make(dir.path(),
            { QStringLiteral("f%1").arg(i, 3, 10, QLatin1Char('0')) }, QByteArray(1 + i % 7, 'x')));
    FileSystemModel model(QStringList { dir.path() });
    model.setWatching(false);
    const QModelIndex base = model.setCurrentPath(dir.path());
    FileSystemSortProxyModel proxy;
    proxy.setDynamicSortFilter(dynamic);
    proxy.setSourceModel(&model);
    QAbstractItemModelTester tester(&proxy, QAbstractItemModelTester::FailureReportingMode::QtTest);
    proxy.sort(1, order);
    const QModelIndex shown = proxy.mapFromSource(base);
    QCOMPARE(proxy.rowCount(shown), 400);
    // The smallest files, next to each other in the proxy's order, all become the largest,
    // and a run of rows in the model's order reverses its order.
    for (int row = 0; row < 400; ++row) {
        const QString name = model.index(row, 0, base).data().toString();
        const int size = model.index(row, 1, base).data().toInt();
        const int now = size == 1 ? 5000 : row >= 50 && row < 250 ? 1000 - row : size;
        QFile file(dir.path() + QLatin1Char('/') + name);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QVERIFY(file.write(QByteArray(now, 'y')) == now);
    }
    model.populateItem(model.item(base));
    if (!dynamic)
        proxy.sort(1, order);
    QCoreApplication::processEvents();
    qint64 last = order == Qt::AscendingOrder ? -1 : std::numeric_limits<qint64>::max();
    for (int row = 0; row < proxy.rowCount(shown); ++row) {
        const qint64 size = proxy.index(row, 1, shown).data().toLongLong();
        QVERIFY2(order == Qt::AscendingOrder ? size >= last : size <= last,
            qPrintable(QStringLiteral("row %1: %2 after %3").arg(row).arg(size).arg(last)));
        last = size;
    }
}

WYL_TEST_MAIN(tst_FileSystemModel)
#include "tst_filesystemmodel.moc"
