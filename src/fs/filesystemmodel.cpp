// SPDX-License-Identifier: LGPL-2.1-or-later
#include <wyl/filesystemmodel.h>

#include "filesystemmodel_p.h"
#include "filetypes_p.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QIcon>
#include <QMimeType>
#include <QPointer>
#include <QSet>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <limits>
#include <thread>
#include <typeinfo>

namespace wyl {

FileSytemProgress::~FileSytemProgress() = default;

void FileSytemProgress::setProgressText(const QString&) { }

void FileSytemProgress::setProgressRange(int, int) { }

namespace {

// The first type text of a process reads the suffix globs and opens the MIME database: some
// milliseconds that would otherwise fall on the first rows a view paints. Both are safe to
// make from another thread, so the first model of the process starts them beside it, and
// they are ready by the time its folder has been read. The thread is joined before the
// application object goes, ahead of the statics it fills.
std::thread* typeWarmer = nullptr;

void joinTypeWarmer()
{
    if (typeWarmer) {
        typeWarmer->join();
        delete std::exchange(typeWarmer, nullptr);
    }
}

void warmTypeTables()
{
    static bool started = false;
    if (started || !QCoreApplication::instance())
        return;
    started = true;
    typeWarmer = new std::thread([] {
        detail::SuffixTypes::instance();
        QMimeDatabase().mimeTypesForFileName(QStringLiteral("x.txt"));
    });
    qAddPostRoutine(joinTypeWarmer);
}

} // namespace

FileSystemModel::Private::Private(FileSystemModel* model)
    : q(model)
    , headers({ QStringLiteral("Name"), QStringLiteral("Size"), QStringLiteral("Type"),
          QStringLiteral("Date Modified") })
    , iconProvider(new QFileIconProvider)
    , filter(QDir::AllEntries | QDir::NoDotAndDotDot)
    , receiver(std::make_unique<QObject>())
    , channel(std::make_shared<detail::ReplyChannel>(receiver.get()))
{
    warmTypeTables();
    bool ok = false;
    const int limit = qEnvironmentVariableIntValue("WYL_FS_WATCH_LIMIT", &ok);
    if (ok && limit >= 0)
        watchLimit = limit;
    const int ahead = qEnvironmentVariableIntValue("WYL_FS_READ_AHEAD_LIMIT", &ok);
    if (ok && ahead >= 0)
        readAheadLimit = ahead;
}

void FileSystemModel::Private::watchFolder(FileSystemItem* folder)
{
    if (!watching || !folder || folder == root || (folder->m_state & FileSystemItem::Watched)
        || !isAttached(folder))
        return;
    const QString path = folder->absoluteFilePath();
    if (watched.contains(path))
        return;
    if (!watcher) {
        watcher = std::make_unique<QFileSystemWatcher>();
        QObject::connect(watcher.get(), &QFileSystemWatcher::directoryChanged, q,
            [this](const QString& changed) { folderChanged(changed); });
        changeTimer = std::make_unique<QTimer>();
        changeTimer->setSingleShot(true);
        changeTimer->setInterval(100);
        QObject::connect(changeTimer.get(), &QTimer::timeout, q, [this] { applyChanges(); });
    }
    bool added = false;
    const bool underLimit = watchLimit < 0 || watched.size() < watchLimit;
    if (!watchesExhausted && underLimit) {
        added = watcher->addPath(path);
        // A folder that still exists on disk and cannot be watched means the system has no
        // watches left; asking again for every folder would only repeat Qt's warning. One that
        // another program removed since it was read says nothing about the watches, so the
        // disk is asked, not the node.
        if (!added && QFileInfo(path).isDir())
            watchesExhausted = true;
    }
    if (added) {
        watched.insert(path, folder);
        folder->m_state |= FileSystemItem::Watched;
        return;
    }
    if ((watchesExhausted || !underLimit) && !std::exchange(toldExhausted, true)) {
        qDebug("wyl::FileSystemModel: no more folders can be watched for changes; folders "
               "not watched are read again when they are entered");
    }
}

void FileSystemModel::Private::unwatchTree(FileSystemItem* item)
{
    if (!item)
        return;
    if (item->m_state & FileSystemItem::Watched) {
        item->m_state &= quint8(~FileSystemItem::Watched);
        for (auto it = watched.begin(); it != watched.end();) {
            if (it.value() == item) {
                if (watcher)
                    watcher->removePath(it.key());
                it = watched.erase(it);
            } else {
                ++it;
            }
        }
        watchesExhausted = false;
    }
    // Only folders read hold folders that may be watched.
    for (FileSystemItem* child : std::as_const(item->m_children)) {
        if (child->m_populated || !child->m_children.isEmpty())
            unwatchTree(child);
    }
}

void FileSystemModel::Private::unwatchAll()
{
    for (FileSystemItem* node : std::as_const(watched))
        node->m_state &= quint8(~FileSystemItem::Watched);
    if (watcher && !watched.isEmpty())
        watcher->removePaths(watched.keys());
    watched.clear();
    changedFolders.clear();
    watchesExhausted = false;
}

void FileSystemModel::Private::folderChanged(const QString& path)
{
    if (!watched.contains(path))
        return;
    changedFolders.insert(path);
    // Not restarted by later changes, so that a steady stream of them is still shown.
    if (!changeTimer->isActive())
        changeTimer->start();
}

void FileSystemModel::Private::applyChanges()
{
    const QSet<QString> folders = std::exchange(changedFolders, {});
    for (const QString& path : folders) {
        FileSystemItem* node = watched.value(path);
        if (!node)
            continue;
        if (!QFileInfo(path).isDir()) {
            // Gone: the watch went with it, and reading its parent removes the node.
            unwatchTree(node);
            continue;
        }
        // A reading under way may have listed the folder before this change: the folder is
        // read once more after it.
        const auto running = folderReads.find(node);
        if (running != folderReads.end()) {
            running->second.again = true;
            continue;
        }
        // Read in a worker: a stat for every entry of a large folder would hold up the
        // main thread for long.
        readInBackground(node, false);
    }
}

void FileSystemModel::Private::readInBackground(FileSystemItem* folder, bool inParts)
{
    const QStringList names = q->nameFilters();
    const QDir::Filters filters = filter;
    if (!detail::EntryFilter(names, filters).isSupported()) {
        folder->populate();
        return;
    }
    const auto running = folderReads.find(folder);
    // A first reading in parts already lists everything a reading at once would.
    if (running != folderReads.end() && (running->second.inParts || !inParts))
        return;
    FolderRead& read = folderReads[folder];
    read = FolderRead();
    read.ticket = ++nextTicket;
    read.inParts = inParts;
    // Watched before the worker lists it (see FileSystemItem::populateFrom()); a change
    // reported while it is read marks the reading to be done again.
    watchFolder(folder);
    detail::runInBackground(
        /* first = */ true,
        [channel = channel, path = folder->absoluteFilePath(), names, filters, ticket = read.ticket,
            folder, inParts, this] {
            const detail::EntryFilter entryFilter(names, filters);
            detail::FolderListing listing;
            // A first part at once, so that the first rows show; the others wait for the
            // whole listing, so that they can come in the order they are shown in (see
            // takeListing()), unless the disk is slow enough that a user would see nothing
            // happen.
            size_t partSize = 256;
            qint64 partAfter = 30;
            QElapsedTimer sincePart;
            sincePart.start();
            auto wantsPart = [&](size_t listed) {
                return inParts && (listed >= partSize || sincePart.elapsed() >= partAfter);
            };
            // Views ask every folder row whether it has children as soon as it arrives; the
            // answer is a look into the folder, made here rather than on the main thread.
            const QString prefix = path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
            auto lookInside = [&](std::vector<detail::ScanEntry>& entries) {
                for (detail::ScanEntry& entry : entries) {
                    if (!inParts || entry.kind != detail::ScanEntry::Dir || channel->isClosed())
                        continue;
                    detail::DirScanner scanner(prefix + entry.name);
                    detail::ScanEntry inside;
                    while (!entry.hasChildren && scanner.next(inside))
                        entry.hasChildren = inside.representable && entryFilter.accepts(inside);
                    entry.childrenKnown = true;
                }
            };
            bool stopped = false;
            int sentParts = 0;
            auto part = [&](detail::FolderListing& gathered) {
                if (channel->isClosed()) {
                    stopped = true;
                    return false;
                }
                detail::FolderListing sent;
                if (sentParts > 0) {
                    // Rows shown out of the order cost every later part one insertion each,
                    // so on a slow disk only a few come as a sign of progress.
                    const auto from = gathered.entries.end()
                        - qsizetype(std::min<size_t>(gathered.entries.size(), 256));
                    sent.entries.assign(std::make_move_iterator(from),
                        std::make_move_iterator(gathered.entries.end()));
                    gathered.entries.erase(from, gathered.entries.end());
                } else {
                    sent.entries = std::exchange(gathered.entries, {});
                }
                ++sentParts;
                lookInside(sent.entries);
                channel->post([this, folder, ticket, sent = std::move(sent)]() mutable {
                    takeListing(folder, ticket, std::move(sent), false);
                });
                partSize = std::numeric_limits<size_t>::max();
                partAfter = 1000;
                sincePart.restart();
                return true;
            };
            detail::listFolder(path, entryFilter, listing, wantsPart, part);
            if (stopped || channel->isClosed())
                return;
            lookInside(listing.entries);
            channel->post([this, folder, ticket, listing = std::move(listing)]() mutable {
                takeListing(folder, ticket, std::move(listing), true);
            });
        });
}

FileSystemModel::Private::PartOrder FileSystemModel::Private::partOrder() const
{
    for (const QPointer<const QSortFilterProxyModel>& proxy : sortProxies) {
        if (!proxy || proxy->sourceModel() != q || !proxy->dynamicSortFilter()
            || proxy->sortRole() != Qt::DisplayRole)
            continue;
        const int column = proxy->sortColumn();
        // Type texts are known on the main thread only.
        if (column != 0 && column != 1 && column != 3)
            continue;
        return { column, proxy->sortOrder(), proxy->sortCaseSensitivity(),
            proxy->isSortLocaleAware() };
    }
    return {};
}

void FileSystemModel::Private::sortListing(
    std::vector<detail::ScanEntry>& entries, const PartOrder& order)
{
    // The proxy's rules: folders first in both orders, then the column's value, folders
    // without a size; equal values in the order listed.
    auto valueLess = [&](const detail::ScanEntry& a, const detail::ScanEntry& b) {
        switch (order.column) {
        case 0:
            return order.localeAware ? a.name.localeAwareCompare(b.name) < 0
                                     : a.name.compare(b.name, order.cs) < 0;
        case 1:
            return a.kind != detail::ScanEntry::Dir && a.size < b.size;
        default:
            return a.modified < b.modified;
        }
    };
    const bool descending = order.order == Qt::DescendingOrder;
    // Positions are sorted rather than the entries, which are large to move.
    std::vector<quint32> rows(entries.size());
    for (size_t i = 0; i < rows.size(); ++i)
        rows[i] = quint32(i);
    std::stable_sort(rows.begin(), rows.end(), [&](quint32 x, quint32 y) {
        const detail::ScanEntry& a = entries[x];
        const detail::ScanEntry& b = entries[y];
        const bool aDir = a.kind == detail::ScanEntry::Dir;
        const bool bDir = b.kind == detail::ScanEntry::Dir;
        if (aDir != bDir)
            return aDir;
        return descending ? valueLess(b, a) : valueLess(a, b);
    });
    std::vector<detail::ScanEntry> sorted;
    sorted.reserve(entries.size());
    for (const quint32 row : rows)
        sorted.push_back(std::move(entries[row]));
    entries = std::move(sorted);
}

void FileSystemModel::Private::takeListing(
    FileSystemItem* folder, quint64 ticket, detail::FolderListing part, bool last, bool sorted)
{
    const auto it = folderReads.find(folder);
    if (it == folderReads.end() || it->second.ticket != ticket)
        return;
    FolderRead& read = it->second;
    // The rest of a listing in parts is sorted in a worker as a proxy sorts it at this
    // moment, which may be long after the reading began.
    const PartOrder order = last && read.inParts && !sorted ? partOrder() : PartOrder();
    if (order.column >= 0 && part.entries.size() > 1) {
        detail::runInBackground(/* first = */ true,
            [channel = channel, folder, ticket, order, part = std::move(part), this]() mutable {
                if (channel->isClosed())
                    return;
                sortListing(part.entries, order);
                channel->post([this, folder, ticket, part = std::move(part)]() mutable {
                    takeListing(folder, ticket, std::move(part), true, true);
                });
            });
        return;
    }
    std::vector<detail::ScanEntry>& listed = read.listed.entries;
    if (listed.empty() && read.shown == 0) {
        listed = std::move(part.entries);
    } else {
        listed.insert(listed.end(), std::make_move_iterator(part.entries.begin()),
            std::make_move_iterator(part.entries.end()));
    }
    if (last) {
        read.done = true;
        read.listed.opened = part.opened;
        read.listed.total = part.total;
        read.listed.leftOut = part.leftOut;
    }
    if (read.inParts || read.done)
        scheduleShowing(folder);
}

void FileSystemModel::Private::scheduleShowing(FileSystemItem* folder)
{
    FolderRead& read = folderReads[folder];
    if (std::exchange(read.scheduled, true))
        return;
    QMetaObject::invokeMethod(
        receiver.get(),
        [this, folder, ticket = read.ticket] {
            const auto it = folderReads.find(folder);
            if (it != folderReads.end() && it->second.ticket == ticket)
                showListed(folder);
        },
        Qt::QueuedConnection);
}

void FileSystemModel::Private::showListed(FileSystemItem* folder)
{
    auto it = folderReads.find(folder);
    FolderRead& read = it->second;
    read.scheduled = false;
    const QString path = folder->absoluteFilePath();
    if (!read.inParts) {
        // A reading again, taken at once: gone entries are found only in the whole listing.
        detail::FolderListing listing = std::move(read.listed);
        const bool again = read.again;
        folderReads.erase(it);
        folder->populateFrom(&listing, true);
        if (again)
            folderChanged(path);
        Q_EMIT q->directoryLoaded(path);
        return;
    }
    std::vector<detail::ScanEntry>& listed = read.listed.entries;
    // Each part is sized to what the last one cost per row, so that the part and what views
    // do after it (a layout of every row they show, a paint) fit one short turn of the event
    // loop, whatever the folder's size and the machine's speed.
    // A part costs more per row than the last when it is larger: a sort proxy pays for every
    // row it already shows at each insertion, which a small part spreads over few rows. So a
    // part grows to at most twice the last one, and a misjudged cost cannot make one turn
    // much longer than the budget.
    if (read.clock.isValid()) {
        const qint64 others = read.clock.nsecsElapsed() - read.partEnded;
        const qint64 budget = std::max<qint64>(turnBudget - others, turnBudget / 8);
        const double largest = std::max<double>(2.0 * double(read.lastCount), 256);
        read.partSize = size_t(std::clamp<double>(
            double(budget) / read.nsPerRow, 64, std::min(largest, double(1 << 20))));
    } else {
        read.clock.start();
    }
    const size_t count = std::min(read.partSize, listed.size() - read.shown);
    if (count > 0) {
        detail::FolderListing part;
        part.entries.assign(std::make_move_iterator(listed.begin() + qsizetype(read.shown)),
            std::make_move_iterator(listed.begin() + qsizetype(read.shown + count)));
        read.shown += count;
        if (read.shown == listed.size()) {
            listed.clear();
            read.shown = 0;
        }
        const quint64 ticket = read.ticket;
        const qint64 started = read.clock.nsecsElapsed();
        folder->populateFrom(&part, false);
        it = folderReads.find(folder);
        if (it == folderReads.end() || it->second.ticket != ticket)
            return;
        FolderRead& still = it->second;
        still.partEnded = still.clock.nsecsElapsed();
        still.nsPerRow = std::max(1.0, double(still.partEnded - started) / double(count));
        still.lastCount = count;
    }
    FolderRead& now = it->second;
    if (now.shown < now.listed.entries.size()) {
        scheduleShowing(folder);
        return;
    }
    if (!now.done)
        return;
    // What ends the reading (a watch, the signal and whatever its receivers do) takes a turn
    // of its own rather than lengthening the last part's.
    if (count > 0) {
        scheduleShowing(folder);
        return;
    }
    const int leftOut = now.listed.leftOut;
    const bool again = now.again;
    folderReads.erase(it);
    folder->m_populated = true;
    folder->m_state &= quint8(~(FileSystemItem::ChildrenAsked | FileSystemItem::ChildrenFound));
    if (leftOut > 0) {
        qWarning("wyl::FileSystemModel: %d entries of %s are left out: their names are not "
                 "valid in the encoding of file names",
            leftOut, qPrintable(path));
    }
    watchFolder(folder);
    if (again)
        folderChanged(path);
    Q_EMIT q->directoryLoaded(path);
}

bool FileSystemModel::Private::isAttached(const FileSystemItem* item) const
{
    if (!item)
        return false;
    // A subtree taken out with removeChild() still knows its former parents.
    while (item->m_parent) {
        if (!item->m_listed)
            return false;
        item = item->m_parent;
    }
    return item == root;
}

QModelIndex FileSystemModel::Private::indexOf(const FileSystemItem* item, int column) const
{
    if (!item || item == root || !item->m_parent)
        return QModelIndex();
    return q->createIndex(item->childNumber(), column, const_cast<FileSystemItem*>(item));
}

void FileSystemModel::Private::appendChildren(
    FileSystemItem* parent, const QList<FileSystemItem*>& children)
{
    if (children.isEmpty())
        return;
    const int first = parent->m_children.size();
    const bool announce = !resetting && isAttached(parent);
    if (announce) {
        ++announcing;
        q->beginInsertRows(indexOf(parent), first, first + children.size() - 1);
    }
    int row = first;
    for (FileSystemItem* child : children) {
        child->m_row = row++;
        if (child->m_parent == parent)
            child->m_listed = true;
    }
    parent->m_children.edit().append(children);
    if (announce) {
        q->endInsertRows();
        --announcing;
    }
}

void FileSystemModel::Private::removeChildAt(FileSystemItem* parent, int row)
{
    removeChildRows(parent, { row });
}

QList<FileSystemItem*> FileSystemModel::Private::removeChildRows(
    FileSystemItem* parent, QList<int> rows)
{
    QList<FileSystemItem*> taken;
    if (rows.isEmpty())
        return taken;
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    const bool announce = !resetting && isAttached(parent);
    const QModelIndex parentIndex = announce ? indexOf(parent) : QModelIndex();
    QList<FileSystemItem*>& children = parent->m_children.edit();
    taken.reserve(rows.size());
    if (announce)
        gatherRowsAtEnd(parent, parentIndex, rows);
    // From the last run to the first, so that the rows still to come stay where they are;
    // the later siblings are renumbered once at the end, not once per run.
    qsizetype end = rows.size();
    while (end > 0) {
        qsizetype begin = end - 1;
        while (begin > 0 && rows.at(begin - 1) == rows.at(begin) - 1)
            --begin;
        const int first = rows.at(begin);
        const int last = rows.at(end - 1);
        if (announce) {
            ++announcing;
            q->beginRemoveRows(parentIndex, first, last);
        }
        for (int row = first; row <= last; ++row) {
            FileSystemItem* child = children.at(row);
            if (child->m_parent == parent) {
                child->keepOwnPath();
                child->m_listed = false;
            }
            taken.append(child);
            if (child->m_populated || !child->m_children.isEmpty())
                unwatchTree(child);
            forgetPending(child);
        }
        children.remove(first, last - first + 1);
        // childNumber() relies on the rows the nodes keep, and views ask it at once.
        for (qsizetype i = first; i < children.size(); ++i)
            children.at(i)->m_row = int(i);
        if (announce) {
            q->endRemoveRows();
            --announcing;
        }
        end = begin;
    }
    std::reverse(taken.begin(), taken.end());
    return taken;
}

bool FileSystemModel::Private::isScattered(const QList<int>& rows)
{
    constexpr qsizetype manyRuns = 16;
    qsizetype runs = 1;
    for (qsizetype i = 1; i < rows.size() && runs <= manyRuns; ++i) {
        if (rows.at(i) > rows.at(i - 1) + 1)
            ++runs;
    }
    return runs > manyRuns;
}

void FileSystemModel::Private::gatherRowsAtEnd(
    FileSystemItem* parent, const QModelIndex& parentIndex, QList<int>& rows)
{
    // Each removal costs a sorting proxy a pass over all rows of the folder, so entries gone
    // from all over a large folder would cost it that pass thousands of times. Moved behind
    // the others in one change of the layout first, they leave in one removal; the rows that
    // stay keep their order.
    if (!isScattered(rows))
        return;
    QList<FileSystemItem*>& children = parent->m_children.edit();
    const qsizetype count = children.size();
    const qsizetype kept = count - rows.size();
    // The row each child moves to.
    std::vector<int> moved(static_cast<size_t>(count));
    QList<FileSystemItem*> reordered(count);
    qsizetype next = 0;
    qsizetype nextGone = kept;
    qsizetype gone = 0;
    for (qsizetype row = 0; row < count; ++row) {
        const bool leaves = gone < rows.size() && rows.at(gone) == row;
        const qsizetype to = leaves ? nextGone++ : next++;
        if (leaves)
            ++gone;
        moved[size_t(row)] = int(to);
        reordered[to] = children.at(row);
    }
    const QList<QPersistentModelIndex> parents { QPersistentModelIndex(parentIndex) };
    ++announcing;
    Q_EMIT q->layoutAboutToBeChanged(parents, QAbstractItemModel::NoLayoutChangeHint);
    QModelIndexList from;
    QModelIndexList to;
    const QModelIndexList persistent = q->persistentIndexList();
    for (const QModelIndex& index : persistent) {
        const int row = index.row();
        if (row < count && children.at(row) == index.internalPointer()) {
            from.append(index);
            to.append(q->createIndex(moved[size_t(row)], index.column(), index.internalPointer()));
        }
    }
    children = std::move(reordered);
    for (qsizetype row = 0; row < count; ++row)
        children.at(row)->m_row = int(row);
    q->changePersistentIndexList(from, to);
    Q_EMIT q->layoutChanged(parents, QAbstractItemModel::NoLayoutChangeHint);
    --announcing;
    for (qsizetype i = 0; i < rows.size(); ++i)
        rows[i] = int(kept + i);
}

void FileSystemModel::Private::childrenChanged(FileSystemItem* parent, QList<int> rows,
    int firstColumn, int lastColumn, const QList<int>& roles)
{
    if (rows.isEmpty())
        return;
    if (resetting || !isAttached(parent))
        return;
    std::sort(rows.begin(), rows.end());
    const QModelIndex parentIndex = indexOf(parent);
    if (lastColumn < 0)
        lastColumn = int(headers.size()) - 1;
    if (isScattered(rows)) {
        // Each announcement costs a sorting proxy and a view a pass over the rows of the
        // folder; the unchanged rows between are announced too, at the cost of a look each.
        Q_EMIT q->dataChanged(q->index(rows.first(), firstColumn, parentIndex),
            q->index(rows.last(), lastColumn, parentIndex), roles);
        return;
    }
    qsizetype begin = 0;
    while (begin < rows.size()) {
        qsizetype end = begin + 1;
        while (end < rows.size() && rows.at(end) <= rows.at(end - 1) + 1)
            ++end;
        Q_EMIT q->dataChanged(q->index(rows.at(begin), firstColumn, parentIndex),
            q->index(rows.at(end - 1), lastColumn, parentIndex), roles);
        begin = end;
    }
}

void FileSystemModel::Private::forgetChildAnswers(FileSystemItem* item)
{
    if (!item)
        return;
    // Listed under the filters of before.
    if (item == root)
        dropWaitingListing(nullptr);
    item->m_state &= quint8(~(FileSystemItem::ChildrenAsked | FileSystemItem::ChildrenFound));
    for (FileSystemItem* child : std::as_const(item->m_children))
        forgetChildAnswers(child);
}

FileSystemModel::FileSystemModel(QObject* parent)
    : QAbstractItemModel(parent)
    , d(std::make_unique<Private>(this))
{
    setBaseFolders(QDir::drives());
}

FileSystemModel::FileSystemModel(const QStringList& folders, QObject* parent)
    : QAbstractItemModel(parent)
    , d(std::make_unique<Private>(this))
{
    // The same filter as the model over the drives: with no filter at all the folders would
    // show nothing below them.
    setBaseFolders(folders);
}

FileSystemModel::~FileSystemModel()
{
    // Workers still running stop, and their answers are dropped.
    d->channel->close();
    d->typeTickets.clear();
    d->foundTypes.clear();
    d->folderReads.clear();
    d->resetting = true;
    d->unwatchAll();
    delete d->root;
    delete d->iconProvider;
}

void FileSystemModel::setBaseFolders(const QList<QFileInfo>& folders)
{
    ++d->announcing;
    beginResetModel();
    d->resetting = true;
    d->unwatchAll();
    if (d->root)
        d->forgetPending(d->root);
    delete d->root;
    d->root = nullptr;
    d->root = createItem(QFileInfo(), nullptr);
    for (const QFileInfo& info : folders)
        addBaseFolder(info);
    d->resetting = false;
    endResetModel();
    --d->announcing;
}

void FileSystemModel::setBaseFolders(const QStringList& folders)
{
    QList<QFileInfo> infos;
    infos.reserve(folders.size());
    for (const QString& path : folders)
        infos.append(QFileInfo(path));
    setBaseFolders(infos);
}

void FileSystemModel::addBaseFolder(const QFileInfo& info)
{
    if (d->root)
        createItem(info, d->root);
}

void FileSystemModel::addBaseFolder(const QString& path)
{
    addBaseFolder(QFileInfo(path));
}

void FileSystemModel::removeBaseFolder(const QString& path)
{
    FileSystemItem* node = d->root ? d->root->matchPath(path) : nullptr;
    if (!node || node->m_parent != d->root)
        return;
    d->root->removeChild(node);
    delete node;
}

QStringList FileSystemModel::baseFolders() const
{
    QStringList paths;
    if (!d->root)
        return paths;
    for (const FileSystemItem* child : std::as_const(d->root->m_children))
        paths.append(child->absoluteFilePath());
    return paths;
}

QDir::Filters FileSystemModel::filter() const
{
    return d->filter;
}

void FileSystemModel::setFilter(QDir::Filters filters)
{
    d->filter = filters;
    d->forgetChildAnswers(d->root);
}

QStringList FileSystemModel::nameFilters() const
{
    return d->nameFilterDisabled ? QStringList() : d->nameFilters;
}

void FileSystemModel::setNameFilters(const QStringList& filters)
{
    d->nameFilters = filters;
    d->forgetChildAnswers(d->root);
}

bool FileSystemModel::nameFilterDisabled() const
{
    return d->nameFilterDisabled;
}

void FileSystemModel::setNameFilterDisabled(bool disabled)
{
    d->nameFilterDisabled = disabled;
    d->forgetChildAnswers(d->root);
}

QFileIconProvider* FileSystemModel::iconProvider() const
{
    return d->iconProvider;
}

void FileSystemModel::setIconProvider(QFileIconProvider* provider)
{
    if (provider == d->iconProvider)
        return;
    delete d->iconProvider;
    d->iconProvider = provider;
    d->clearTextCaches();
}

FileSytemProgress* FileSystemModel::progressInfo() const
{
    return d->progressInfo;
}

void FileSystemModel::setProgressInfo(FileSytemProgress* progress)
{
    d->progressInfo = progress;
}

QModelIndex FileSystemModel::setCurrentPath(const QString& path)
{
    d->currentPath = path;
    FileSystemItem* node = d->root->matchPath(path);
    if (!node)
        node = d->root->createSubPath(path);
    if (!node)
        return index(path, 0);
    // A folder known only through paths below it has not been read yet either, and one that
    // could not be watched may have changed.
    if (node != d->root
        && (node->childCount() == 0 || !node->isPopulated() || d->isStale(node)
            || d->isReadAhead(node))) {
        if (d->backgroundReading)
            d->readInBackground(node, !node->isPopulated());
        else
            node->populate();
    }
    return index(path, 0);
}

bool FileSystemModel::isWatching() const
{
    return d->watching;
}

void FileSystemModel::setWatching(bool watching)
{
    if (watching == d->watching)
        return;
    d->watching = watching;
    if (!watching) {
        d->unwatchAll();
        return;
    }
    // Every folder read so far, as if it had just been read.
    std::function<void(FileSystemItem*)> watchRead = [&](FileSystemItem* node) {
        if (node->m_populated)
            d->watchFolder(node);
        for (FileSystemItem* child : std::as_const(node->m_children)) {
            if (child->m_populated || !child->m_children.isEmpty())
                watchRead(child);
        }
    };
    if (d->root)
        watchRead(d->root);
}

bool FileSystemModel::backgroundReading() const
{
    return d->backgroundReading;
}

void FileSystemModel::setBackgroundReading(bool background)
{
    d->backgroundReading = background;
}

void FileSystemModel::unwatchFolder(const QModelIndex& folder)
{
    FileSystemItem* node = item(folder);
    if (node && node != d->root)
        d->unwatchTree(node);
}

QString FileSystemModel::currentPath() const
{
    return d->currentPath;
}

QModelIndex FileSystemModel::index(const QString& path, int column) const
{
    if (path.isEmpty() || column < 0 || column >= d->headers.size())
        return QModelIndex();
    return d->indexOf(d->root->matchPath(path), column);
}

QModelIndex FileSystemModel::index(FileSystemItem* item, int column) const
{
    if (!item || column < 0 || column >= d->headers.size() || !d->isAttached(item))
        return QModelIndex();
    return d->indexOf(item, column);
}

FileSystemItem* FileSystemModel::item(const QModelIndex& index) const
{
    if (!index.isValid())
        return nullptr;
    // Views usually sit on a proxy, whose indexes are easily handed here by mistake; their
    // internal pointers are no nodes.
    if (index.model() != this) {
        qWarning("wyl::FileSystemModel: index of another model used");
        return nullptr;
    }
    return static_cast<FileSystemItem*>(index.internalPointer());
}

FileSystemItem* FileSystemModel::getItem(const QModelIndex& index) const
{
    FileSystemItem* node = item(index);
    return node ? node : d->root;
}

QString FileSystemModel::absolutePath(const QModelIndex& index) const
{
    FileSystemItem* node = item(index);
    return node ? node->absoluteFilePath() : QString();
}

bool FileSystemModel::isDir(const QModelIndex& index) const
{
    FileSystemItem* node = item(index);
    return node && node != d->root && node->isDir();
}

void FileSystemModel::populateItem(FileSystemItem* item)
{
    if (item)
        item->populate();
}

void FileSystemModel::itemChanged(FileSystemItem* item)
{
    // What the icon provider says about the node may have changed with it.
    if (item)
        Private::forgetType(item);
    // The root and nodes outside the tree have no index to announce.
    const QModelIndex changed = index(item, 0);
    if (changed.isValid())
        Q_EMIT dataChanged(changed, changed);
}

QModelIndex FileSystemModel::index(int row, int column, const QModelIndex& parent) const
{
    if (column < 0 || column >= d->headers.size())
        return QModelIndex();
    // Sorting asks for two indexes per comparison, so the usual case takes no calls.
    FileSystemItem* node = d->root;
    if (parent.isValid()) {
        if (parent.column() != 0)
            return QModelIndex();
        node = parent.model() == this ? static_cast<FileSystemItem*>(parent.internalPointer())
                                      : getItem(parent);
    }
    if (uint(row) >= uint(node->m_children.size()))
        return QModelIndex();
    return createIndex(row, column, node->m_children.at(row));
}

QModelIndex FileSystemModel::parent(const QModelIndex& index) const
{
    FileSystemItem* node = item(index);
    if (!node)
        return QModelIndex();
    FileSystemItem* up = node->m_parent;
    if (!up || up == d->root || !up->m_parent)
        return QModelIndex();
    return createIndex(up->childNumber(), 0, up);
}

int FileSystemModel::rowCount(const QModelIndex& parent) const
{
    // Only the first column has children, as index() gives none below the others.
    if (parent.isValid() && parent.column() != 0)
        return 0;
    return getItem(parent)->childCount();
}

int FileSystemModel::columnCount(const QModelIndex&) const
{
    return d->headers.size();
}

bool FileSystemModel::hasChildren(const QModelIndex& parent) const
{
    if (!parent.isValid())
        return true;
    if (parent.column() > 0)
        return false;
    FileSystemItem* node = item(parent);
    if (!node || node == d->root)
        return false;
    return node->hasChildren();
}

bool FileSystemModel::canFetchMore(const QModelIndex& parent) const
{
    FileSystemItem* node = item(parent);
    if (!node || node == d->root)
        return false;
    // Rows a worker is listing are on their way.
    if (d->folderReads.count(node) && d->folderReads.at(node).inParts)
        return false;
    // So are those of a reading asked for in this turn, which runs in the next one.
    if (d->enteredLater.contains(node))
        return false;
    // Rows read ahead are read again when the folder is entered.
    return !node->isPopulated() || d->isStale(node) || d->isReadAhead(node);
}

void FileSystemModel::fetchMore(const QModelIndex& parent)
{
    FileSystemItem* node = item(parent);
    if (!node || node == d->root)
        return;
    if (d->announcing > 0) {
        // Asked from a handler of another change: reading now would announce the new rows
        // before every receiver has seen the change still being delivered.
        QTimer::singleShot(0, this, [this, later = QPersistentModelIndex(parent)] {
            if (later.isValid())
                fetchMore(later);
        });
        return;
    }
    if (d->backgroundReading)
        d->readInBackground(node, !node->isPopulated());
    else if (node->isPopulated())
        d->readEnteredLater(node);
    else
        node->populate();
}

QVariant FileSystemModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return QVariant();
    const int column = index.column();
    if (column == 1 && role == Qt::TextAlignmentRole)
        return int(Qt::AlignRight);
    if (role != Qt::DisplayRole && role != Qt::DecorationRole && role != Qt::ToolTipRole)
        return QVariant();
    FileSystemItem* node = index.model() == this
        ? static_cast<FileSystemItem*>(index.internalPointer())
        : getItem(index);
    node->checkForUpdate();
    d->checkTextGeneration();
    if (column == 0 && role == Qt::DecorationRole) {
        const QVariant own = node->data(Qt::DecorationRole);
        if (own.typeId() == QMetaType::QIcon && !own.value<QIcon>().isNull())
            return own;
        return d->iconProvider ? QVariant(d->icon(node)) : QVariant();
    }
    if (column == 0 && role == Qt::ToolTipRole)
        return node->data(Qt::ToolTipRole);
    switch (column) {
    case 0:
        return node->fileName();
    case 1:
        if (node->isDir())
            return QString();
        return Private::size(node);
    case 2:
        return d->typeText(node);
    case 3:
        return d->dateText(node);
    default:
        return node->data(role);
    }
}

bool FileSystemModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    getItem(index)->setData(role, value);
    return true;
}

QVariant FileSystemModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= d->headers.size())
        return QVariant();
    if (role == Qt::DisplayRole)
        return d->headers.at(section);
    if (role == Qt::TextAlignmentRole)
        return int(section == 1 ? Qt::AlignRight : Qt::AlignLeft);
    return QVariant();
}

Qt::ItemFlags FileSystemModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Views ask whether each row has children at every layout; for a file the flags answer
    // at once, before a proxy above forwards the question.
    const auto* node = static_cast<const FileSystemItem*>(index.internalPointer());
    if (index.model() == this && node->m_children.isEmpty()
        && node->m_kind == FileSystemItem::FileKind)
        return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled;
}

FileSystemItem* FileSystemModel::createItem(const QFileInfo& info, FileSystemItem* parent)
{
    return new FileSystemItem(this, info, parent);
}

} // namespace wyl
