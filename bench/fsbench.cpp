// SPDX-License-Identifier: LGPL-2.1-or-later
//
// Compares wyl::FileSystemModel with QFileSystemModel on one large folder, phase by phase.
//
//   fsbench [--runs N] [--files N[,N...]] [--folders N] [--shape photos|real] [--base DIR]
//           [--expand N[,N...]] [--removals N[,N...]] [--peer-removals N] [--peer-expand N]
//           [--view-runs N]
//           [--phases LIST]
//
// For each file count (default 10000,100000) it builds a folder of that many files and one
// sub-folder per hundred files (or --folders) in a temporary directory below DIR (default: the
// system's temporary folder), removes it at the end, and runs every measurement in a child
// process of its own, so that each model's peak memory is its own, once with TZ unset and
// once with TZ=:/etc/localtime:
//   floor  a plain readdir + lstat walk of the folder;
//   wyl    FileSystemModel: list every row, sort through FileSystemSortProxyModel by name,
//          read every role of every cell (icons included), sort by each other column and by
//          name again, then read the folder again;
//   wyl-shown  a new FileSystemModel shows the folder in a tree view through the proxy, read
//          at once and read in the background: first rows, all rows, longest event-loop turn;
//   qfs    QFileSystemModel: the same phases with a folders-first QSortFilterProxyModel, and
//          the four sorts once more with QFileSystemModel::sort().
// It prints the medians over the runs, the ratios wyl / QFileSystemModel (against the faster
// of the two ways QFileSystemModel sorts), and how wyl's times grow with the folder; since
// QFileSystemModel finds the files' types while it lists them and wyl partly afterwards, the
// whole sequence is also compared until each model has found every type. Last,
// each model sees 1 % of the files changed by another program and is timed until all it shows
// of the folder matches the disk again.
// --shape real names the files as real folders do (no suffix, beyond ASCII, long names,
// counters) with times spread over decades; photos (the default) names them photo_NNNNNN.jpg
// and the like, written within a second.
//
// Two more phases show a folder in a QTreeView through each model's sorting proxy, as a file
// dialog does, and count the wall time and the main thread's processor time:
//   expand    a folder of N sub-folders of 50 files each (--expand, default 500,1000,2000),
//             each sub-folder expanded in turn, until its rows are laid out;
//   removals  N files (--removals, default 30,100,300,1000) deleted one by one from the largest
//             folder of --files by another program, each time until the view lost the row.
// They run --view-runs times (default: --runs), TZ unset only, as they show no dates.
// QFileSystemModel takes seconds for each removal from a large folder (it reads the whole
// folder again and updates every row), so it is left out above --peer-removals N (default 30);
// --peer-expand N leaves it out of the expanding phase above N (default: never).
// --phases takes a comma-separated choice of main, expand and removals (default all).
// FSBENCH_UNIFORM_ROWS=1 gives these views uniform row heights, as file panels have.
// Their growth from the smallest to the largest N is printed against N log N.
// "--child wyl-cells FOLDER ROWS" stops after reading every cell, where the peak memory
// per entry is taken, for a heap profiler; "--child build FOLDER FILES [real]" builds a folder
// and keeps it, for a profiler to run the children on.

#include <wyl/filesystemitem.h>
#include <wyl/filesystemmodel.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileSystemModel>
#include <QHash>
#include <QIcon>
#include <QMap>
#include <QProcess>
#include <QSortFilterProxyModel>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <QTreeView>

#include <dirent.h>
#include <fcntl.h>
#include <malloc.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace {

using Figures = QMap<QString, double>;

double seconds(const QElapsedTimer& timer)
{
    return timer.nsecsElapsed() / 1e9;
}

// Resident set figures of this process from /proc/self/status, in bytes.
qint64 statusValue(const char* key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray prefix = QByteArray(key) + ':';
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').first().toLongLong() * 1024;
    }
    return -1;
}

// Processor time of the calling thread, in seconds.
double threadCpu()
{
    struct timespec now;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + now.tv_nsec / 1e9;
}

// A folder shown in a tree view through a proxy sorted by name, as a file dialog shows it:
// when its first rows are there, when all are, and the longest turn of the event loop
// meanwhile (the time the reading started with included).
struct Shown
{
    double first = -1;
    double all = -1;
    double stall = 0;
};

template<typename Start, typename Rows>
Shown showInView(QAbstractItemModel& proxy, Start start, Rows rows, int expected)
{
    Shown shown;
    QTreeView view;
    view.setModel(&proxy);
    view.resize(800, 600);
    view.show();
    QCoreApplication::processEvents();
    QElapsedTimer timer;
    timer.start();
    qint64 lastTurn = 0;
    qint64 longest = 0;
    QTimer turns;
    turns.setInterval(0);
    QObject::connect(&turns, &QTimer::timeout, [&] {
        const qint64 now = timer.nsecsElapsed();
        longest = std::max(longest, now - lastTurn);
        lastTurn = now;
    });
    turns.start();
    start(view);
    while (timer.elapsed() < 600000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        const int n = rows();
        if (shown.first < 0 && n > 0)
            shown.first = seconds(timer);
        if (n >= expected) {
            shown.all = seconds(timer);
            break;
        }
    }
    longest = std::max(longest, timer.nsecsElapsed() - lastTurn);
    shown.stall = longest / 1e9;
    return shown;
}

qint64 heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return qint64(info.uordblks + info.hblkhd);
}

void print(const Figures& figures)
{
    QTextStream out(stdout);
    for (auto it = figures.begin(); it != figures.end(); ++it)
        out << it.key() << '=' << QString::number(it.value(), 'g', 10) << ' ';
    out << '\n';
}

int floorWalk(const QString& folder)
{
    QElapsedTimer timer;
    timer.start();
    const QByteArray path = QFile::encodeName(folder);
    DIR* dir = ::opendir(path.constData());
    if (!dir)
        return 1;
    const int fd = ::dirfd(dir);
    long entries = 0;
    qint64 bytes = 0;
    while (const dirent* entry = ::readdir(dir)) {
        struct stat st;
        if (::fstatat(fd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0) {
            bytes += st.st_size;
            ++entries;
        }
    }
    ::closedir(dir);
    print({ { QStringLiteral("floor"), seconds(timer) },
        { QStringLiteral("entries"), double(entries) } });
    return 0;
}

// The roles a view asks of every cell while it paints a row and shows its tooltips.
constexpr int cellRoles[]
    = { Qt::DisplayRole, Qt::DecorationRole, Qt::ToolTipRole, Qt::TextAlignmentRole };

// Reads every role of every cell of the four columns once, in the order the proxy shows them.
// Counts the displayed characters and the icons, so that both models are seen to answer.
void readCells(const QAbstractItemModel& model, const QModelIndex& parent, Figures& f)
{
    qint64 characters = 0;
    qint64 icons = 0;
    const int rows = model.rowCount(parent);
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < 4; ++column) {
            const QModelIndex cell = model.index(row, column, parent);
            for (const int role : cellRoles) {
                const QVariant value = cell.data(role);
                if (role == Qt::DisplayRole)
                    characters += value.toString().size();
                else if (role == Qt::DecorationRole && value.typeId() == QMetaType::QIcon
                    && !value.value<QIcon>().isNull())
                    ++icons;
            }
        }
    }
    f[QStringLiteral("chars")] = double(characters);
    f[QStringLiteral("icons")] = double(icons);
}

// The phases both models share once every row is listed, in the order a user meets them: the
// folder shown sorted by name (folders first), every cell read once, which ends the
// end-to-end figure; then a click on each of the other three column headers. False when the
// proxy does not show every row.
bool sortAndReadCells(QSortFilterProxyModel& proxy, QAbstractItemModel& model,
    const QModelIndex& base, int expected, const QElapsedTimer& total, qint64 rssBefore, Figures& f)
{
    QElapsedTimer timer;
    timer.start();
    proxy.setSourceModel(&model);
    proxy.sort(0, Qt::AscendingOrder);
    const QModelIndex proxyBase = proxy.mapFromSource(base);
    if (proxy.rowCount(proxyBase) != expected)
        return false;
    f[QStringLiteral("sort0")] = seconds(timer);

    timer.restart();
    readCells(proxy, proxyBase, f);
    f[QStringLiteral("cells")] = seconds(timer);
    f[QStringLiteral("total")] = seconds(total);
    f[QStringLiteral("rss_per_entry")] = double(statusValue("VmHWM") - rssBefore) / expected;

    for (int column = 1; column < 4; ++column) {
        timer.restart();
        proxy.sort(column, Qt::AscendingOrder);
        f[QStringLiteral("sort%1").arg(column)] = seconds(timer);
        if (proxy.rowCount(proxy.mapFromSource(base)) != expected)
            return false;
    }
    // Back to the name, now that every value is known: what a second click costs.
    timer.restart();
    proxy.sort(0, Qt::DescendingOrder);
    f[QStringLiteral("resort0")] = seconds(timer);
    return true;
}

// What a model shows of one folder: each entry's name with its size (-1 for folders).
using Listing = QHash<QString, qint64>;

template<typename IsDir, typename Size>
Listing shownListing(
    const QAbstractItemModel& model, const QModelIndex& folder, IsDir isDir, Size size)
{
    Listing listing;
    const int rows = model.rowCount(folder);
    listing.reserve(rows);
    for (int row = 0; row < rows; ++row) {
        const QModelIndex index = model.index(row, 0, folder);
        listing.insert(index.data().toString(), isDir(index) ? -1 : size(index));
    }
    return listing;
}

// Changes 1 % of the files of @p folder as another program would (a hundredth deleted, as many
// created, as many rewritten), waits until @p model shows the new state below @p base (every
// entry deleted gone, every one created there, every one rewritten with its new size; @p shown
// gives what it shows), and puts the folder back as it was. Returns the seconds until then, or
// -1. Also gives the processor time the main thread spent meanwhile in @p mainThread, without
// the time the comparisons took; they are made only after the model announced a change. The
// model is first left to finish what it still does, which takes @p settled seconds and
// @p settledMain seconds of the main thread's processor time.
template<typename Shown>
double followDisk(const QString& folder, const QAbstractItemModel& model, Shown shown,
    double* mainThread, double* settled, double* settledMain = nullptr)
{
    bool announced = false;
    QObject context;
    auto changed = [&] { announced = true; };
    using M = QAbstractItemModel;
    QObject::connect(&model, &M::rowsInserted, &context, changed);
    QObject::connect(&model, &M::rowsRemoved, &context, changed);
    QObject::connect(&model, &M::dataChanged, &context, changed);
    QObject::connect(&model, &M::layoutChanged, &context, changed);
    QObject::connect(&model, &M::modelReset, &context, changed);
    // Work the earlier phases left (types found in the background, say) is done first, so
    // that only following the disk is measured.
    // Waited for, not polled: a loop that asks for events without waiting would spend the
    // main thread's time itself and hide what the model spends.
    QTimer wake;
    wake.start(50);
    auto nextEvents = [] {
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    };
    QElapsedTimer settling;
    settling.start();
    const double cpuSettling = threadCpu();
    QElapsedTimer quiet;
    quiet.start();
    while (quiet.elapsed() < 300 && settling.elapsed() < 60000) {
        nextEvents();
        if (std::exchange(announced, false))
            quiet.restart();
    }
    if (settled)
        *settled = seconds(settling) - 0.3;
    if (settledMain)
        *settledMain = threadCpu() - cpuSettling;

    const QFileInfoList infos
        = QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
    Listing expected;
    QStringList files;
    QHash<QString, qint64> sizes;
    for (const QFileInfo& info : infos) {
        expected.insert(info.fileName(), info.isDir() ? -1 : info.size());
        if (!info.isDir()) {
            files.append(info.fileName());
            sizes.insert(info.fileName(), info.size());
        }
    }
    const int n = qMax(1, int(files.size()) / 100);
    QStringList deleted, created, rewritten;
    for (int i = 0; i < n; ++i) {
        deleted << files.at((i * 97) % files.size());
        rewritten << files.at((i * 97 + 31) % files.size());
        created << QStringLiteral("created_%1.dat").arg(i);
    }
    deleted.removeDuplicates();
    rewritten.removeDuplicates();
    for (const QString& name : std::as_const(rewritten))
        deleted.removeAll(name);
    const QByteArray added("more bytes");
    for (const QString& name : std::as_const(deleted))
        expected.remove(name);
    for (const QString& name : std::as_const(created))
        expected.insert(name, 3);
    for (const QString& name : std::as_const(rewritten))
        expected[name] += added.size();
    QElapsedTimer timer;
    timer.start();
    for (const QString& name : std::as_const(deleted))
        QFile::remove(folder + QLatin1Char('/') + name);
    for (const QString& name : std::as_const(created)) {
        QFile file(folder + QLatin1Char('/') + name);
        file.open(QIODevice::WriteOnly);
        file.write("new");
    }
    for (const QString& name : std::as_const(rewritten)) {
        QFile file(folder + QLatin1Char('/') + name);
        file.open(QIODevice::WriteOnly | QIODevice::Append);
        file.write(added);
    }
    const double cpuBefore = threadCpu();
    double comparing = 0;
    double matched = -1;
    while (timer.elapsed() < 60000) {
        nextEvents();
        if (!std::exchange(announced, false))
            continue;
        const double at = seconds(timer);
        const double cpu = threadCpu();
        const bool same = shown() == expected;
        comparing += threadCpu() - cpu;
        if (same) {
            matched = at;
            break;
        }
    }
    if (mainThread)
        *mainThread = threadCpu() - cpuBefore - comparing;
    for (const QString& name : std::as_const(created))
        QFile::remove(folder + QLatin1Char('/') + name);
    for (const QString& name : std::as_const(deleted)) {
        QFile file(folder + QLatin1Char('/') + name);
        if (file.open(QIODevice::WriteOnly))
            file.write(QByteArray(int(sizes.value(name)), 'x'));
    }
    for (const QString& name : std::as_const(rewritten)) {
        QFile file(folder + QLatin1Char('/') + name);
        if (file.open(QIODevice::ReadWrite))
            file.resize(file.size() - added.size());
    }
    return matched;
}

// The folder shown in a view by a new model, read at once (unless only @p background) and
// read in the background.
void showWyl(const QString& folder, int expected, Figures& f, bool onlyBackground = false)
{
    for (const bool background : { false, true }) {
        if (onlyBackground && !background)
            continue;
        wyl::FileSystemModel shownModel(QStringList { folder });
        shownModel.setBackgroundReading(background);
        wyl::FileSystemSortProxyModel shownProxy;
        shownProxy.setSourceModel(&shownModel);
        shownProxy.sort(0);
        const QModelIndex shownBase = shownModel.index(0, 0);
        const Shown shown = showInView(
            shownProxy,
            [&](QTreeView& view) { view.setRootIndex(shownProxy.mapFromSource(shownBase)); },
            [&] { return shownProxy.rowCount(shownProxy.mapFromSource(shownBase)); }, expected);
        const QString mode = background ? QStringLiteral("bg_") : QStringLiteral("sync_");
        f[mode + QStringLiteral("first")] = shown.first;
        f[mode + QStringLiteral("all")] = shown.all;
        f[mode + QStringLiteral("stall")] = shown.stall;
    }
}

// Only the phases in a view (or only the one in the background), for profiling them alone:
//   fsbench --child wyl-shown|wyl-background FOLDER ENTRIES
int measureWylShown(const QString& folder, int expected, bool onlyBackground)
{
    Figures f;
    showWyl(folder, expected, f, onlyBackground);
    print(f);
    return 0;
}

int measureWyl(const QString& folder, int expected, bool cellsOnly = false)
{
    Figures f;
    const qint64 rssBefore = statusValue("VmRSS");
    const qint64 heapBefore = heapInUse();
    QElapsedTimer total;
    total.start();

    QElapsedTimer timer;
    timer.start();
    wyl::FileSystemModel model(QStringList { folder });
    const QModelIndex base = model.index(0, 0);
    model.fetchMore(base);
    f[QStringLiteral("list")] = seconds(timer);
    if (model.rowCount(base) != expected) {
        qWarning("wyl: %d rows instead of %d", model.rowCount(base), expected);
        return 1;
    }
    f[QStringLiteral("heap_per_entry")] = double(heapInUse() - heapBefore) / expected;

    wyl::FileSystemSortProxyModel proxy;
    if (!sortAndReadCells(proxy, model, base, expected, total, rssBefore, f))
        return 1;
    if (cellsOnly) {
        print(f);
        return 0;
    }

    timer.restart();
    model.populateItem(model.item(base));
    f[QStringLiteral("reread")] = seconds(timer);
    if (model.rowCount(base) != expected)
        return 1;
    f[QStringLiteral("node_size")] = double(sizeof(wyl::FileSystemItem));
    double mainThread = 0;
    double settled = 0;
    double settledMain = 0;
    f[QStringLiteral("follow")] = followDisk(
        folder, model,
        [&] {
            return shownListing(
                model, base, [&](const QModelIndex& index) { return model.isDir(index); },
                [&](const QModelIndex& index) {
                    return model.index(index.row(), 1, base).data().toLongLong();
                });
        },
        &mainThread, &settled, &settledMain);
    f[QStringLiteral("follow_main")] = mainThread;
    f[QStringLiteral("follow_settle")] = settled;
    f[QStringLiteral("follow_settle_main")] = settledMain;

    print(f);
    return 0;
}

// Runs the event loop until @p done says so, sleeping while nothing happens, so that waiting
// costs the main thread no processor time of its own. False after ten minutes.
template<typename Done> bool waitUntil(Done done)
{
    QTimer wake;
    wake.start(20);
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        if (timer.elapsed() > 600000)
            return false;
    }
    // The view lays out and paints what changed in the turns that follow.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    return true;
}

// Whether the views give every row the height of the first, as file panels (the demo's
// included) do; otherwise the view measures every row's text whenever its rows change.
bool uniformRows = false;

// A tree view of @p proxy showing @p root, as a file dialog shows a folder.
void showView(QTreeView& view, QAbstractItemModel& proxy, const QModelIndex& root)
{
    view.setUniformRowHeights(uniformRows);
    view.setModel(&proxy);
    view.setRootIndex(root);
    view.resize(800, 600);
    view.show();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

// Expands each of the first @p folders rows below the view's root in turn, each until its
// @p filesEach rows are in and laid out, and records the wall time and the main thread's
// processor time under @p key.
bool expandInTurn(QTreeView& view, QAbstractItemModel& proxy, int folders, int filesEach,
    const QString& key, Figures& f)
{
    // The view keeps its root valid while the proxy sorts again; a copy would not be.
    if (proxy.rowCount(view.rootIndex()) < folders) {
        qWarning("%d folders shown instead of %d", proxy.rowCount(view.rootIndex()), folders);
        return false;
    }
    QElapsedTimer timer;
    timer.start();
    const double cpuBefore = threadCpu();
    qint64 rows = 0;
    for (int row = 0; row < folders; ++row) {
        const QPersistentModelIndex folder = proxy.index(row, 0, view.rootIndex());
        view.expand(folder);
        // QFileSystemModel adds the rows its thread found when they are fetched again.
        if (!waitUntil([&] {
                if (proxy.canFetchMore(folder))
                    proxy.fetchMore(folder);
                return proxy.rowCount(folder) >= filesEach;
            }))
            return false;
        rows += proxy.rowCount(folder);
    }
    f[key] = seconds(timer);
    f[key + QStringLiteral("_main")] = threadCpu() - cpuBefore;
    f[key + QStringLiteral("_rows")] = double(rows);
    return view.isExpanded(proxy.index(folders - 1, 0, view.rootIndex()));
}

// @p folder read by a new model and shown sorted by name in a tree view, as a file panel shows it.
struct ShownWylFolder
{
    explicit ShownWylFolder(const QString& folder)
        : model(QStringList { folder })
    {
        const QModelIndex base = model.index(0, 0);
        model.fetchMore(base);
        proxy.setSourceModel(&model);
        proxy.sort(0);
        showView(view, proxy, proxy.mapFromSource(base));
    }

    wyl::FileSystemModel model;
    wyl::FileSystemSortProxyModel proxy;
    QTreeView view;
};

int expandWyl(const QString& folder, int folders)
{
    Figures f;
    ShownWylFolder shown(folder);
    if (!expandInTurn(shown.view, shown.proxy, folders, 50, QStringLiteral("expand"), f))
        return 1;
    print(f);
    return 0;
}

// A file deleted for the removal phase, to be put back as it was.
struct Victim
{
    QString path;
    qint64 size;
    qint64 modified;
};

// Picks @p count files of @p folder spread over it, in name order.
QList<Victim> pickVictims(const QString& folder, int count)
{
    QStringList files = QDir(folder).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::NoSort);
    std::sort(files.begin(), files.end());
    QList<Victim> victims;
    const int n = qMin(count, int(files.size()));
    for (int i = 0; i < n; ++i) {
        const QString path
            = folder + QLatin1Char('/') + files.at(int(qint64(i) * files.size() / n));
        struct stat st;
        if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
            continue;
        victims.append({ path, qint64(st.st_size), qint64(st.st_mtim.tv_sec) });
    }
    return victims;
}

void restoreVictims(const QList<Victim>& victims)
{
    for (const Victim& victim : victims) {
        const int fd = ::open(QFile::encodeName(victim.path).constData(), O_CREAT | O_WRONLY, 0644);
        if (fd < 0)
            continue;
        const QByteArray content(int(victim.size), 'x');
        if (::write(fd, content.constData(), size_t(content.size())) != content.size())
            qWarning("could not put back %s", qPrintable(victim.path));
        const struct timespec times[2]
            = { { time_t(victim.modified), 0 }, { time_t(victim.modified), 0 } };
        ::futimens(fd, times);
        ::close(fd);
    }
}

// Deletes the @p victims one by one, each until the view shows a row less, and records the
// wall time and the main thread's processor time.
bool removeInTurn(QTreeView& view, QAbstractItemModel& proxy, int expected,
    const QList<Victim>& victims, Figures& f)
{
    const QPersistentModelIndex root = view.rootIndex();
    QElapsedTimer timer;
    timer.start();
    const double cpuBefore = threadCpu();
    int removed = 0;
    for (const Victim& victim : victims) {
        if (!QFile::remove(victim.path))
            return false;
        ++removed;
        if (!waitUntil([&] { return proxy.rowCount(root) <= expected - removed; }))
            return false;
    }
    f[QStringLiteral("remove")] = seconds(timer);
    f[QStringLiteral("remove_main")] = threadCpu() - cpuBefore;
    f[QStringLiteral("remove_rows")] = double(expected - proxy.rowCount(root));
    return proxy.rowCount(root) == expected - removed;
}

int removeWyl(const QString& folder, int expected, int count)
{
    Figures f;
    const QList<Victim> victims = pickVictims(folder, count);
    ShownWylFolder shown(folder);
    const bool ok = shown.proxy.rowCount(shown.view.rootIndex()) == expected
        && removeInTurn(shown.view, shown.proxy, expected, victims, f);
    restoreVictims(victims);
    if (!ok)
        return 1;
    print(f);
    return 0;
}

class FoldersFirstProxy : public QSortFilterProxyModel
{
protected:
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override
    {
        const auto* model = static_cast<const QFileSystemModel*>(sourceModel());
        const bool leftDir = model->isDir(left);
        const bool rightDir = model->isDir(right);
        if (leftDir != rightDir)
            return sortOrder() == Qt::AscendingOrder ? leftDir : rightDir;
        return QSortFilterProxyModel::lessThan(left, right);
    }
};

int measureQfs(const QString& folder, int expected)
{
    Figures f;
    const qint64 rssBefore = statusValue("VmRSS");
    QElapsedTimer total;
    total.start();

    QElapsedTimer timer;
    timer.start();
    QFileSystemModel model;
    const QModelIndex base = model.setRootPath(folder);
    // QFileSystemModel reads in a thread and adds rows in batches from the event loop.
    while (model.rowCount(base) < expected) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        if (model.canFetchMore(base))
            model.fetchMore(base);
        if (timer.elapsed() > 600000) {
            qWarning("qfs: %d rows after ten minutes", model.rowCount(base));
            return 1;
        }
    }
    f[QStringLiteral("list")] = seconds(timer);

    FoldersFirstProxy proxy;
    if (!sortAndReadCells(proxy, model, base, expected, total, rssBefore, f))
        return 1;

    // QFileSystemModel's own sort (what a view sorting the model directly uses), folders first
    // by its own rules; the proxy is detached so that it does not follow.
    // It starts sorted by name and ignores a sort it already has, so name comes last.
    proxy.setSourceModel(nullptr);
    for (const int column : { 1, 2, 3, 0 }) {
        timer.restart();
        model.sort(column, Qt::AscendingOrder);
        f[QStringLiteral("native_sort%1").arg(column)] = seconds(timer);
    }
    double mainThread = 0;
    double settled = 0;
    double settledMain = 0;
    f[QStringLiteral("follow")] = followDisk(
        folder, model,
        [&] {
            return shownListing(
                model, base, [&](const QModelIndex& index) { return model.isDir(index); },
                [&](const QModelIndex& index) { return model.size(index); });
        },
        &mainThread, &settled, &settledMain);
    f[QStringLiteral("follow_main")] = mainThread;
    f[QStringLiteral("follow_settle")] = settled;
    f[QStringLiteral("follow_settle_main")] = settledMain;

    {
        QFileSystemModel shownModel;
        FoldersFirstProxy shownProxy;
        shownProxy.setSourceModel(&shownModel);
        shownProxy.sort(0);
        QModelIndex shownBase;
        const Shown shown = showInView(
            shownProxy,
            [&](QTreeView& view) {
                shownBase = shownModel.setRootPath(folder);
                view.setRootIndex(shownProxy.mapFromSource(shownBase));
            },
            [&] { return shownProxy.rowCount(shownProxy.mapFromSource(shownBase)); }, expected);
        // The peer reads in a thread of its own, as the background mode does.
        f[QStringLiteral("sync_first")] = f[QStringLiteral("bg_first")] = shown.first;
        f[QStringLiteral("sync_all")] = f[QStringLiteral("bg_all")] = shown.all;
        f[QStringLiteral("sync_stall")] = f[QStringLiteral("bg_stall")] = shown.stall;
    }
    print(f);
    return 0;
}

int expandQfs(const QString& folder, int folders)
{
    Figures f;
    QFileSystemModel model;
    const QModelIndex base = model.setRootPath(folder);
    FoldersFirstProxy proxy;
    proxy.setSourceModel(&model);
    proxy.sort(0);
    // QFileSystemModel reads in a thread and adds rows when they are fetched.
    if (!waitUntil([&] {
            if (model.canFetchMore(base))
                model.fetchMore(base);
            return model.rowCount(base) >= folders;
        }))
        return 1;
    QTreeView view;
    showView(view, proxy, proxy.mapFromSource(base));
    if (!expandInTurn(view, proxy, folders, 50, QStringLiteral("expand"), f))
        return 1;
    print(f);
    return 0;
}

int removeQfs(const QString& folder, int expected, int count)
{
    Figures f;
    const QList<Victim> victims = pickVictims(folder, count);
    QFileSystemModel model;
    const QModelIndex base = model.setRootPath(folder);
    // Sorted by QFileSystemModel itself: through a sorting proxy each removal costs it seconds
    // at 50,000 entries, as the proxy sorts again for every entry its re-reading updates.
    model.sort(0);
    QTreeView view;
    showView(view, model, base);
    const bool ok = waitUntil([&] {
        if (model.canFetchMore(base))
            model.fetchMore(base);
        return model.rowCount(base) >= expected;
    }) && removeInTurn(view, model, expected, victims, f);
    restoreVictims(victims);
    if (!ok)
        return 1;
    print(f);
    return 0;
}

// Names as a real folder holds them: without suffix, beyond ASCII, long, with counters, and
// written over decades rather than within one second.
QByteArray realName(int i)
{
    switch (i % 6) {
    case 0:
        return "README_" + QByteArray::number(i);
    case 1:
        return "Bild (" + QByteArray::number(i) + ").JPG";
    case 2:
        return "\xc3\x9c"
               "bersicht \xe2\x82\xac "
            + QByteArray::number(i) + ".txt";
    case 3:
        return "a rather long name of a document that someone saved from a mail client version "
            + QByteArray::number(i) + ".pdf";
    case 4:
        return "notes-" + QByteArray::number(i);
    default:
        return "\xe5\x86\x99\xe7\x9c\x9f_" + QByteArray::number(i) + ".png";
    }
}

bool buildTree(const QString& folder, int files, int folders, bool real)
{
    static const char* const suffixes[] = { ".jpg", ".png", ".txt", ".pdf", ".tif" };
    QDir dir(folder);
    for (int i = 0; i < folders; ++i) {
        if (!dir.mkdir(QStringLiteral("folder_%1").arg(i, 4, 10, QLatin1Char('0'))))
            return false;
    }
    const QByteArray prefix = QFile::encodeName(folder) + '/';
    for (int i = 0; i < files; ++i) {
        const QByteArray path = real
            ? prefix + realName(i)
            : prefix + "photo_" + QByteArray::number(i).rightJustified(6, '0') + suffixes[i % 5];
        const int fd = ::open(path.constData(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
        if (fd < 0)
            return false;
        // A few bytes, so that sizes differ.
        const QByteArray content(i % 97, 'x');
        const bool written = ::write(fd, content.constData(), content.size()) == content.size();
        if (real) {
            // Spread over forty years.
            const qint64 when = 315532800 + qint64(i) * 7919 * 163 % (40LL * 365 * 86400);
            const struct timespec times[2] = { { time_t(when), 0 }, { time_t(when), 0 } };
            ::futimens(fd, times);
        }
        ::close(fd);
        if (!written)
            return false;
    }
    return true;
}

Figures parse(const QByteArray& line)
{
    Figures figures;
    for (const QByteArray& pair : line.trimmed().split(' ')) {
        const int eq = pair.indexOf('=');
        if (eq > 0)
            figures[QString::fromLatin1(pair.left(eq))] = pair.mid(eq + 1).toDouble();
    }
    return figures;
}

double median(QList<double> values)
{
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    const int n = values.size();
    return n % 2 ? values.at(n / 2) : (values.at(n / 2 - 1) + values.at(n / 2)) / 2;
}

// All figures of one folder size, by time zone setting, mode and key, over the runs.
using Runs = QMap<QString, QMap<QString, QMap<QString, QList<double>>>>;

struct Phase
{
    const char* key;
    const char* title;
    // QFileSystemModel finds the types of a folder's files while it lists it, this model
    // after it has shown them: what each has left after the cells is printed, but only the
    // sum with the rest of the sequence compares like with like.
    bool compared = true;
};

const Phase phases[] = {
    { "list", "listing" },
    { "sort0", "sort by Name" },
    { "sort1", "sort by Size" },
    { "sort2", "sort by Type" },
    { "sort3", "sort by Date Modified" },
    { "resort0", "sort by Name again" },
    { "cells", "all cells, all roles" },
    { "total", "end to end" },
    { "follow", "1 % changed on disk, until shown" },
    { "follow_main", "1 %: main-thread CPU" },
    { "follow_settle", "left after cells, sorts", false },
    { "follow_settle_main", "left: main-thread CPU", false },
    { "settled", "end to end, types found" },
    { "sync_first", "view, read at once: 1st rows" },
    { "sync_stall", "view, read at once: stall" },
    { "sync_all", "view, read at once: all" },
    { "bg_first", "view, background: 1st rows" },
    { "bg_stall", "view, background: stall" },
    { "bg_all", "view, background: all rows" },
};

const char* const tzSettings[] = { "unset", ":/etc/localtime" };

// The child that measured @p key for wyl: the folder shown in a view is measured in a process
// of its own, so that what the other phases leave running (the disk followed after a change
// of 1 %) does not count as its stalls.
QString wylMode(const QString& key)
{
    return key.startsWith(QLatin1String("bg_")) || key.startsWith(QLatin1String("sync_"))
        ? QStringLiteral("wyl-shown")
        : QStringLiteral("wyl");
}

void printTable(QTextStream& out, Runs& all, int runs, int entries)
{
    auto med = [&](const QString& tz, QAnyStringView mode, QAnyStringView key) {
        return median(all[tz][mode.toString()][key.toString()]);
    };
    out << "\nMedians of " << runs << " runs, " << entries << " entries, Qt " << qVersion()
        << "; ratio = wyl / QFileSystemModel (goal <= 0.50)\n";
    for (const char* tzName : tzSettings) {
        const QString tz = QString::fromLatin1(tzName);
        const double floorTime = med(tz, QStringLiteral("floor"), QStringLiteral("floor"));
        out << "\nTZ " << tz << "\n";
        out << QStringLiteral("%1 %2 %3 %4 %5\n")
                   .arg(QStringLiteral("phase"), -24)
                   .arg(QStringLiteral("wyl s"), 10)
                   .arg(QStringLiteral("QFSM proxy s"), 13)
                   .arg(QStringLiteral("QFSM own s"), 11)
                   .arg(QStringLiteral("ratio"), 7);
        for (const Phase& phase : phases) {
            const QString key = QString::fromLatin1(phase.key);
            auto value = [&](const QString& mode) {
                if (key == QLatin1String("settled")) {
                    return med(tz, mode, QStringLiteral("total"))
                        + med(tz, mode, QStringLiteral("follow_settle"));
                }
                return med(tz, mode, key);
            };
            const double w = value(wylMode(key));
            const double q = value(QStringLiteral("qfs"));
            QString native = QStringLiteral("-");
            double peer = q;
            if (key.startsWith(QLatin1String("sort"))) {
                const double n = med(tz, QStringLiteral("qfs"), QStringLiteral("native_") + key);
                native = QString::number(n, 'f', 4);
                // The faster of the two ways to sort QFileSystemModel is the one to beat.
                peer = qMin(q, n);
            }
            out << QStringLiteral("%1 %2 %3 %4 %5\n")
                       .arg(QString::fromLatin1(phase.title), -24)
                       .arg(w, 10, 'f', 4)
                       .arg(q, 13, 'f', 4)
                       .arg(native, 11)
                       .arg(phase.compared && peer > 0 ? QString::number(w / peer, 'f', 2)
                                                       : QStringLiteral("-"),
                           7);
        }
        const double wRss = med(tz, QStringLiteral("wyl"), QStringLiteral("rss_per_entry"));
        const double qRss = med(tz, QStringLiteral("qfs"), QStringLiteral("rss_per_entry"));
        out << QStringLiteral("%1 %2 %3 %4 %5\n")
                   .arg(QStringLiteral("peak RSS per entry (B)"), -24)
                   .arg(wRss, 10, 'f', 0)
                   .arg(qRss, 13, 'f', 0)
                   .arg(QStringLiteral("-"), 11)
                   .arg(wRss / qRss, 7, 'f', 2);
        out << "floor (readdir + lstat)  " << QString::number(floorTime, 'f', 4) << " s\n";
        out << "wyl end to end / floor   "
            << QString::number(med(tz, "wyl", "total") / floorTime, 'f', 2) << "   (goal <= 3)\n";
        out << "wyl listing / floor      "
            << QString::number(med(tz, "wyl", "list") / floorTime, 'f', 2) << "\n";
        out << "QFSM end to end / floor  "
            << QString::number(med(tz, "qfs", "total") / floorTime, 'f', 2) << "\n";
        out << "wyl background all rows / read at once "
            << QString::number(
                   med(tz, "wyl-shown", "bg_all") / med(tz, "wyl-shown", "sync_all"), 'f', 2)
            << "   (goal <= 1.5)\n";
        out << "wyl re-read / first read "
            << QString::number(med(tz, "wyl", "reread") / med(tz, "wyl", "list"), 'f', 2)
            << "   (goal <= 0.8)\n";
        out << "wyl heap per entry       "
            << QString::number(med(tz, "wyl", "heap_per_entry"), 'f', 0) << " B, of which "
            << med(tz, "wyl", "node_size") << " B the node object\n";
        out << "text / icons  wyl " << med(tz, "wyl", "chars") << " / " << med(tz, "wyl", "icons")
            << "   QFSM " << med(tz, "qfs", "chars") << " / " << med(tz, "qfs", "icons") << "\n";
    }
    out.flush();
}

// How each phase grows from the smallest to the largest folder, against n log n.
void printGrowth(QTextStream& out, QMap<int, Runs>& bySize)
{
    if (bySize.size() < 2)
        return;
    const int small = bySize.firstKey();
    const int large = bySize.lastKey();
    const double nlogn
        = double(large) * std::log(double(large)) / (small * std::log(double(small)));
    out << "\nGrowth of wyl's times from " << small << " to " << large << " entries (n log n gives "
        << QString::number(nlogn, 'f', 1) << ")\n";
    for (const char* tzName : tzSettings) {
        const QString tz = QString::fromLatin1(tzName);
        out << "TZ " << tz << ":";
        for (const Phase& phase : phases) {
            const QString key = QString::fromLatin1(phase.key);
            // Rows made of other figures have no runs of their own.
            if (bySize[small][tz][wylMode(key)][key].isEmpty())
                continue;
            const double a = median(bySize[small][tz][wylMode(key)][key]);
            const double b = median(bySize[large][tz][wylMode(key)][key]);
            out << ' ' << phase.key << '=' << QString::number(a > 0 ? b / a : 0, 'f', 1);
        }
        const double a = median(bySize[small][tz][QStringLiteral("wyl")][QStringLiteral("reread")]);
        const double b = median(bySize[large][tz][QStringLiteral("wyl")][QStringLiteral("reread")]);
        out << " reread=" << QString::number(a > 0 ? b / a : 0, 'f', 1) << '\n';
    }
    out.flush();
}

// Runs this program again as a child measuring @p childArgs with TZ set to @p tz (or unset),
// and gives the figures it printed; empty when it failed.
Figures runChild(const QStringList& childArgs, const QString& tz)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (tz == QLatin1String("unset"))
        env.remove(QStringLiteral("TZ"));
    else
        env.insert(QStringLiteral("TZ"), tz);
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(QCoreApplication::applicationFilePath(),
        QStringList { QStringLiteral("--child") } + childArgs);
    if (!process.waitForFinished(-1) || process.exitCode() != 0) {
        qWarning("%s run failed", qPrintable(childArgs.join(QLatin1Char(' '))));
        return {};
    }
    return parse(process.readAllStandardOutput());
}

void printRun(QTextStream& out, const QString& title, const Figures& figures)
{
    out << title << ':';
    for (auto it = figures.begin(); it != figures.end(); ++it)
        out << ' ' << it.key() << '=' << QString::number(it.value(), 'g', 4);
    out << '\n';
    out.flush();
}

// Figures of a view phase by N and model, over the runs.
using ViewRuns = QMap<int, QMap<QString, QMap<QString, QList<double>>>>;

// Measures @p phase ("expand" or "remove") for every N of @p byN, @p runs times, each model
// in a child of its own, in alternating order; @p argsFor gives a child's arguments.
// QFileSystemModel is measured only up to @p peerLimit.
template<typename ArgsFor>
bool runViewPhase(QTextStream& out, const QString& phase, const QList<int>& counts, int runs,
    int peerLimit, ArgsFor argsFor, ViewRuns& byN)
{
    const QStringList models { QStringLiteral("wyl"), QStringLiteral("qfs") };
    for (int run = 0; run < runs; ++run) {
        for (const int n : counts) {
            for (int m = 0; m < models.size(); ++m) {
                const QString model = models.at((m + run) % models.size());
                if (model == QLatin1String("qfs") && n > peerLimit)
                    continue;
                const Figures figures = runChild(
                    argsFor(model + QLatin1Char('-') + phase, n), QStringLiteral("unset"));
                if (figures.isEmpty())
                    return false;
                for (auto it = figures.begin(); it != figures.end(); ++it)
                    byN[n][model][it.key()].append(it.value());
                printRun(out,
                    QStringLiteral("run %1 %2 N=%3 %4")
                        .arg(QString::number(run + 1), phase, QString::number(n), model),
                    figures);
            }
        }
    }
    return true;
}

// The medians of a view phase by N, the ratios to QFileSystemModel, and the growth from the
// smallest N to the largest against N log N.
void printViewPhase(
    QTextStream& out, const QString& phase, const QString& title, ViewRuns& byN, int runs)
{
    if (byN.isEmpty())
        return;
    const QString mainKey = phase + QStringLiteral("_main");
    out << "\n"
        << title << ", in a QTreeView sorted by name; medians of " << runs
        << " runs, TZ unset; ratio = wyl / QFileSystemModel (goal <= 0.50), 0 where it was not "
           "measured\n";
    out << QStringLiteral("%1 %2 %3 %4 %5 %6 %7\n")
               .arg(QStringLiteral("N"), 6)
               .arg(QStringLiteral("wyl s"), 9)
               .arg(QStringLiteral("wyl main s"), 11)
               .arg(QStringLiteral("QFSM s"), 9)
               .arg(QStringLiteral("QFSM main s"), 12)
               .arg(QStringLiteral("ratio"), 6)
               .arg(QStringLiteral("main ratio"), 11);
    for (auto it = byN.begin(); it != byN.end(); ++it) {
        const double w = median(it.value()[QStringLiteral("wyl")][phase]);
        const double wm = median(it.value()[QStringLiteral("wyl")][mainKey]);
        const double q = median(it.value()[QStringLiteral("qfs")][phase]);
        const double qm = median(it.value()[QStringLiteral("qfs")][mainKey]);
        out << QStringLiteral("%1 %2 %3 %4 %5 %6 %7\n")
                   .arg(it.key(), 6)
                   .arg(w, 9, 'f', 3)
                   .arg(wm, 11, 'f', 3)
                   .arg(q, 9, 'f', 3)
                   .arg(qm, 12, 'f', 3)
                   .arg(q > 0 ? w / q : 0.0, 6, 'f', 2)
                   .arg(qm > 0 ? wm / qm : 0.0, 11, 'f', 2);
    }
    if (byN.size() < 2)
        return;
    const int small = byN.firstKey();
    const int large = byN.lastKey();
    const double nlogn
        = double(large) * std::log(double(large)) / (small * std::log(double(small)));
    auto growth = [&](const QString& model, const QString& key) {
        const double a = median(byN[small][model][key]);
        const double b = median(byN[large][model][key]);
        return QString::number(a > 0 ? b / a : 0, 'f', 1);
    };
    out << "growth from N=" << small << " to N=" << large << ": wyl "
        << growth(QStringLiteral("wyl"), phase) << " (main thread "
        << growth(QStringLiteral("wyl"), mainKey) << "), QFSM "
        << growth(QStringLiteral("qfs"), phase) << " (main thread "
        << growth(QStringLiteral("qfs"), mainKey) << "); N log N gives "
        << QString::number(nlogn, 'f', 1) << "\n";
    out.flush();
}

QList<int> counts(const QString& list)
{
    QList<int> values;
    for (const QString& count : list.split(QLatin1Char(','))) {
        if (count.toInt() > 0)
            values.append(count.toInt());
    }
    std::sort(values.begin(), values.end());
    return values;
}

// A folder of @p folders sub-folders of @p filesEach files each.
bool buildFolders(const QString& folder, int folders, int filesEach)
{
    for (int i = 0; i < folders; ++i) {
        const QString sub = folder + QStringLiteral("/folder_%1").arg(i, 4, 10, QLatin1Char('0'));
        if (!QDir().mkpath(sub))
            return false;
        const QByteArray prefix = QFile::encodeName(sub) + "/file_";
        for (int j = 0; j < filesEach; ++j) {
            const QByteArray path = prefix + QByteArray::number(j).rightJustified(2, '0') + ".txt";
            const int fd = ::open(path.constData(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
            if (fd < 0)
                return false;
            ::close(fd);
        }
    }
    return true;
}

int drive(const QStringList& args)
{
    int runs = 3;
    int viewRuns = -1;
    int peerRemovals = 30;
    int peerExpand = std::numeric_limits<int>::max();
    QList<int> fileCounts { 10000, 100000 };
    QList<int> expandCounts { 500, 1000, 2000 };
    QList<int> removalCounts { 30, 100, 300, 1000 };
    QStringList phaseChoice { QStringLiteral("main"), QStringLiteral("expand"),
        QStringLiteral("removals") };
    int folders = -1;
    bool real = false;
    QString baseDir = QDir::tempPath();
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args.at(i) == QLatin1String("--runs")) {
            runs = args.at(i + 1).toInt();
        } else if (args.at(i) == QLatin1String("--peer-removals")) {
            peerRemovals = args.at(i + 1).toInt();
        } else if (args.at(i) == QLatin1String("--peer-expand")) {
            peerExpand = args.at(i + 1).toInt();
        } else if (args.at(i) == QLatin1String("--view-runs")) {
            viewRuns = args.at(i + 1).toInt();
        } else if (args.at(i) == QLatin1String("--files")) {
            fileCounts = counts(args.at(i + 1));
        } else if (args.at(i) == QLatin1String("--expand")) {
            expandCounts = counts(args.at(i + 1));
        } else if (args.at(i) == QLatin1String("--removals")) {
            removalCounts = counts(args.at(i + 1));
        } else if (args.at(i) == QLatin1String("--phases")) {
            phaseChoice = args.at(i + 1).split(QLatin1Char(','));
        } else if (args.at(i) == QLatin1String("--folders")) {
            folders = args.at(i + 1).toInt();
        } else if (args.at(i) == QLatin1String("--shape")) {
            real = args.at(i + 1) == QLatin1String("real");
        } else if (args.at(i) == QLatin1String("--base")) {
            baseDir = args.at(i + 1);
        }
    }
    if (viewRuns < 0)
        viewRuns = runs;
    const bool mainPhases = phaseChoice.contains(QLatin1String("main"));
    const bool expandPhase
        = phaseChoice.contains(QLatin1String("expand")) && !expandCounts.isEmpty();
    const bool removalPhase
        = phaseChoice.contains(QLatin1String("removals")) && !removalCounts.isEmpty();
    QTextStream out(stdout);
    QMap<int, Runs> bySize;
    ViewRuns removals;
    const int largest = fileCounts.isEmpty() ? 0 : fileCounts.last();
    for (const int files : std::as_const(fileCounts)) {
        if (!mainPhases && !(removalPhase && files == largest))
            continue;
        QTemporaryDir tmp(baseDir + QStringLiteral("/fsbench-XXXXXX"));
        if (!tmp.isValid())
            return 1;
        // One folder for every hundred files unless told otherwise.
        const int folderCount = folders >= 0 ? folders : files / 100;
        const QString folder = tmp.path() + QStringLiteral("/big");
        QDir().mkpath(folder);
        out << "Building " << files << " files and " << folderCount << " folders in " << folder
            << "\n";
        out.flush();
        if (!buildTree(folder, files, folderCount, real)) {
            qWarning("could not build the folder");
            return 1;
        }
        const int expected = files + folderCount;

        auto child = [&](const QString& mode, const QString& tz) -> Figures {
            return runChild({ mode, folder, QString::number(expected) }, tz);
        };

        child(QStringLiteral("floor"), QStringLiteral("unset")); // warm the cache
        if (mainPhases) {
            Runs& all = bySize[expected];
            const QStringList modes { QStringLiteral("floor"), QStringLiteral("wyl"),
                QStringLiteral("qfs"), QStringLiteral("wyl-shown") };
            for (int run = 0; run < runs; ++run) {
                for (const char* tzName : tzSettings) {
                    const QString tz = QString::fromLatin1(tzName);
                    for (int m = 0; m < modes.size(); ++m) {
                        // Rotate the order from run to run, so that none always runs first.
                        const QString mode = modes.at((m + run) % modes.size());
                        const Figures figures = child(mode, tz);
                        if (figures.isEmpty())
                            return 1;
                        for (auto it = figures.begin(); it != figures.end(); ++it)
                            all[tz][mode][it.key()].append(it.value());
                        printRun(out,
                            QStringLiteral("run %1 TZ %2 %3")
                                .arg(QString::number(run + 1), tz, mode),
                            figures);
                    }
                }
            }
            printTable(out, all, runs, expected);
        }
        if (removalPhase && files == largest) {
            const bool ok = runViewPhase(
                out, QStringLiteral("remove"), removalCounts, viewRuns, peerRemovals,
                [&](const QString& mode, int n) {
                    return QStringList { mode, folder, QString::number(expected),
                        QString::number(n) };
                },
                removals);
            if (!ok)
                return 1;
        }
    }
    printGrowth(out, bySize);

    ViewRuns expands;
    if (expandPhase) {
        QMap<int, QString> trees;
        QTemporaryDir tmp(baseDir + QStringLiteral("/fsbench-XXXXXX"));
        if (!tmp.isValid())
            return 1;
        for (const int n : std::as_const(expandCounts)) {
            trees[n] = tmp.path() + QStringLiteral("/folders-%1").arg(n);
            out << "Building " << n << " folders of 50 files in " << trees[n] << "\n";
            out.flush();
            if (!buildFolders(trees[n], n, 50)) {
                qWarning("could not build the folders");
                return 1;
            }
        }
        const bool ok = runViewPhase(
            out, QStringLiteral("expand"), expandCounts, viewRuns, peerExpand,
            [&](const QString& mode, int n) {
                return QStringList { mode, trees[n], QString::number(n) };
            },
            expands);
        if (!ok)
            return 1;
    }
    printViewPhase(out, QStringLiteral("expand"),
        QStringLiteral("Expanding N folders of 50 files in turn"), expands, viewRuns);
    printViewPhase(out, QStringLiteral("remove"),
        QStringLiteral(
            "Removing N files one by one on disk from the largest folder, sorted by name"),
        removals, viewRuns);
    return 0;
}

// Builds the folder the main phases use and leaves it, so that a profiler can run a child on
// it again and again:   fsbench --child build FOLDER FILES [real]
// FOLDER must not exist; the child takes FOLDER and FILES plus one per hundred files.
int buildForProfiling(const QString& folder, int files, const QString& shape)
{
    if (QFileInfo::exists(folder) || !QDir().mkpath(folder))
        return 1;
    if (!buildTree(folder, files, files / 100, shape == QLatin1String("real")))
        return 1;
    QTextStream(stdout) << "entries: " << files + files / 100 << "\n";
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() >= 5 && args.at(1) == QLatin1String("--child")) {
        const QString mode = args.at(2);
        const QString folder = args.at(3);
        const int expected = args.at(4).toInt();
        if (mode == QLatin1String("floor"))
            return floorWalk(folder);
        if (mode == QLatin1String("build"))
            return buildForProfiling(folder, expected, args.size() >= 6 ? args.at(5) : QString());
        if (mode == QLatin1String("wyl"))
            return measureWyl(folder, expected);
        if (mode == QLatin1String("qfs"))
            return measureQfs(folder, expected);
        if (mode == QLatin1String("wyl-cells"))
            return measureWyl(folder, expected, true);
        uniformRows = qEnvironmentVariableIntValue("FSBENCH_UNIFORM_ROWS") != 0;
        // For these the fourth argument is the number of folders.
        if (mode == QLatin1String("wyl-expand"))
            return expandWyl(folder, expected);
        if (mode == QLatin1String("qfs-expand"))
            return expandQfs(folder, expected);
        if (args.size() >= 6 && mode == QLatin1String("wyl-remove"))
            return removeWyl(folder, expected, args.at(5).toInt());
        if (args.size() >= 6 && mode == QLatin1String("qfs-remove"))
            return removeQfs(folder, expected, args.at(5).toInt());
        if (mode == QLatin1String("wyl-shown") || mode == QLatin1String("wyl-background"))
            return measureWylShown(folder, expected, mode == QLatin1String("wyl-background"));
        return 2;
    }
    return drive(args);
}
