// SPDX-License-Identifier: LGPL-2.1-or-later
#include <wyl/filesystemmodel.h>

#include "filesystemmodel_p.h"

#include <QPointer>

#include <algorithm>
#include <cmath>
#include <vector>

namespace wyl {

class WYL_NO_EXPORT FileSystemSortProxyModel::Private
{
public:
    struct Stamp
    {
        // Changes the source announced, counted by the proxy itself.
        quint64 changes = 0;
        quint64 textVersion = 0;
        bool operator==(const Stamp& other) const
        {
            return changes == other.changes && textVersion == other.textVersion;
        }
    };
    Stamp stamp(const FileSystemModel::Private* model) const
    {
        return { changes, model->textVersion };
    }
    /// Counts a change the source announces; connected ahead of QSortFilterProxyModel's own
    /// handlers, so that those never compare with keys of rows as they were.
    void sourceChanged()
    {
        ++changes;
        keys = Keys();
    }
    quint64 changes = 0;
    QList<QMetaObject::Connection> changeConnections;
    /// False for a change of data the keys are not made from: another column than theirs, or
    /// only roles that are not shown as text (a refined icon, say). Such changes arrive for
    /// many rows at a time while a folder's types are found, and would each cost a folder's
    /// keys made afresh.
    bool keysMayDependOn(
        int firstColumn, int lastColumn, const QList<int>& roles, int sortRole) const
    {
        if (keys.column < firstColumn || keys.column > lastColumn)
            return !keys.parent;
        return roles.isEmpty() || roles.contains(Qt::DisplayRole) || roles.contains(Qt::EditRole)
            || roles.contains(sortRole);
    }

    /// The sort keys of one folder's children by row, made once a sort of that folder is
    /// under way: comparing them touches two small arrays instead of two nodes scattered
    /// over memory. They carry the stamp of what they were made from, and are used only while
    /// it is the current one: no change the source announced since, the same cached texts,
    /// the same sort settings.
    struct Keys
    {
        const FileSystemModel* model = nullptr;
        const FileSystemItem* parent = nullptr;
        Stamp stamp;
        int column = -1;
        Qt::CaseSensitivity cs = Qt::CaseSensitive;
        bool localeAware = false;
        std::vector<quint8> dirs;
        std::vector<qint64> numbers;
        std::vector<QString> texts;
    };

    bool keysHold(const FileSystemModel::Private* model, int column, Qt::CaseSensitivity cs,
        bool localeAware) const
    {
        return keys.parent && keys.stamp == stamp(model) && keys.column == column && keys.cs == cs
            && keys.localeAware == localeAware;
    }
    void makeKeys(const FileSystemModel::Private* model, const FileSystemItem* parent, int column,
        Qt::CaseSensitivity cs, bool localeAware);
    void rankNames(const FileSystemItem* parent, Qt::CaseSensitivity cs, bool localeAware);

    /// Tells the model this proxy sorts, so that rows it reads in parts arrive in this
    /// proxy's order; and the one it sorted before that it no longer does.
    void follow(FileSystemSortProxyModel* proxy, QAbstractItemModel* source);
    QPointer<FileSystemModel> followed;

    // Guarded, so that another model made where a deleted one was is looked at afresh.
    QPointer<const QAbstractItemModel> checkedSource;
    const FileSystemModel* fileSystemModel = nullptr;
    Keys keys;
    // Comparisons made without keys for one folder; a sort of n rows makes about n log n,
    // a row inserted into a sorted folder about log n, so keys are made only for sorts.
    const FileSystemItem* countedParent = nullptr;
    Stamp countedStamp;
    qint64 counted = 0;
    /// The comparisons within one folder of @p rows after which keys for all its rows pay.
    /// Keys cost about a sort of the folder, and are gone with the next change; rows
    /// inserted into a sorted folder take a few comparisons each, and so are compared
    /// without, unless they are many among few.
    qint64 keysWorthAfter(qsizetype rows) const
    {
        if (!inserting)
            return qMax<qint64>(64, rows / 4);
        return qMax<qint64>(64, qint64(rows) * qint64(std::log2(double(rows) + 1)));
    }
    // Between the source's announcement of new rows and the end of their insertion here.
    bool inserting = false;
};

namespace {

// One name while names are ranked: six UTF-16 units of it from the position the names of its
// group have reached, packed so that comparing the numbers compares those units, and its row.
// Sixteen bytes, so that a large folder's names sort within the caches.
struct NameSlice
{
    quint64 high;
    quint32 low;
    quint32 row; // with DiffersFromPrevious once its rank is known to be a new one
};

constexpr quint32 DiffersFromPrevious = 0x80000000u;
constexpr qsizetype unitsPerSlice = 6;

bool sliceLess(const NameSlice& x, const NameSlice& y)
{
    return x.high != y.high ? x.high < y.high : x.low < y.low;
}

bool sliceEqual(const NameSlice& x, const NameSlice& y)
{
    return x.high == y.high && x.low == y.low;
}

quint32 rowOf(const NameSlice& slice)
{
    return slice.row & ~DiffersFromPrevious;
}

// Sorts names by their UTF-16 units, as QString::compare() with Qt::CaseSensitive does, one
// group of six units at a time: the names are sorted by the units from @p offset on, and each
// run of names sharing them is sorted by the next units, after the beginning all names of the
// run share. Each name is read once or twice per round instead of once per comparison, and
// names numbered late after a long common beginning cost no more than short ones. Marks every
// name that compares unequal to the one before it.
template<typename NameAt, typename Less>
void sortSlices(
    NameSlice* first, NameSlice* last, qsizetype offset, const NameAt& nameAt, const Less& fullLess)
{
    if (last - first < 2)
        return;
    // Skip what every name of the run shares.
    const QString& reference = nameAt(rowOf(*first));
    qsizetype common = reference.size();
    for (NameSlice* it = first + 1; it != last && common > offset; ++it) {
        const QString& name = nameAt(rowOf(*it));
        const qsizetype limit = qMin(common, name.size());
        qsizetype i = offset;
        while (i < limit && name.at(i) == reference.at(i))
            ++i;
        common = i;
    }
    offset = qMax(offset, common);
    bool ended = true;
    for (NameSlice* it = first; it != last; ++it) {
        const QString& name = nameAt(rowOf(*it));
        quint64 units[unitsPerSlice] = {};
        for (qsizetype k = 0; k < unitsPerSlice && offset + k < name.size(); ++k)
            units[k] = name.at(offset + k).unicode();
        if (name.size() > offset + unitsPerSlice)
            ended = false;
        it->high = units[0] << 48 | units[1] << 32 | units[2] << 16 | units[3];
        it->low = quint32(units[4] << 16 | units[5]);
    }
    if (ended) {
        // The names end within these units; only a name holding U+0000 can tie with a
        // shorter one here, and the full comparison tells those apart.
        std::sort(first, last, [&](const NameSlice& x, const NameSlice& y) {
            return sliceLess(x, y) || (sliceEqual(x, y) && fullLess(rowOf(x), rowOf(y)));
        });
        for (NameSlice* it = first + 1; it != last; ++it) {
            if (!sliceEqual(it[-1], *it) || fullLess(rowOf(it[-1]), rowOf(*it)))
                it->row |= DiffersFromPrevious;
        }
        return;
    }
    std::sort(first, last, sliceLess);
    NameSlice* run = first;
    for (NameSlice* it = first + 1; it <= last; ++it) {
        if (it != last && sliceEqual(*run, *it))
            continue;
        // The run is sorted further before its first name is marked, as that sort moves it.
        sortSlices(run, it, offset + unitsPerSlice, nameAt, fullLess);
        if (run != first)
            run->row |= DiffersFromPrevious;
        run = it;
    }
}

} // namespace

void FileSystemSortProxyModel::Private::rankNames(
    const FileSystemItem* parent, Qt::CaseSensitivity cs, bool localeAware)
{
    // Names are compared once here, by sorts whose memory accesses stay close together, and
    // the proxy's sort then compares ranks. Folders and files rank apart, as they never
    // compare with each other. The names are read from the nodes, so that ranking a large
    // folder needs no copy of its names beside the slices.
    const QList<FileSystemItem*>& children = parent->m_children;
    const size_t n = size_t(children.size());
    QHash<quint32, QString> ownPathNames;
    for (size_t row = 0; row < n; ++row) {
        if (children.at(qsizetype(row))->ownInfo())
            ownPathNames.insert(quint32(row), children.at(qsizetype(row))->fileName());
    }
    auto nameAt = [&](quint32 row) -> const QString& {
        const FileSystemItem* node = children.at(row);
        return node->ownInfo() ? *ownPathNames.constFind(row) : node->m_name;
    };
    auto fullLess = [&](quint32 x, quint32 y) {
        const QString& a = nameAt(x);
        const QString& b = nameAt(y);
        return localeAware ? a.localeAwareCompare(b) < 0 : a.compare(b, cs) < 0;
    };
    const bool byUnits = cs == Qt::CaseSensitive && !localeAware;
    std::vector<NameSlice> slices(n);
    // Files first, then folders.
    size_t files = 0;
    for (size_t row = 0; row < n; ++row) {
        if (!keys.dirs[row])
            slices[files++] = { 0, 0, quint32(row) };
    }
    for (size_t row = 0, next = files; row < n; ++row) {
        if (keys.dirs[row])
            slices[next++] = { 0, 0, quint32(row) };
    }
    for (const auto& [first, last] : { std::pair(size_t(0), files), std::pair(files, n) }) {
        if (first == last)
            continue;
        NameSlice* begin = slices.data() + first;
        NameSlice* end = slices.data() + last;
        if (byUnits) {
            sortSlices(begin, end, 0, nameAt, fullLess);
        } else {
            std::sort(begin, end,
                [&](const NameSlice& x, const NameSlice& y) { return fullLess(x.row, y.row); });
            // Names equal to the comparison share a rank, as they would compare equal.
            for (NameSlice* it = begin + 1; it != end; ++it) {
                if (fullLess(rowOf(it[-1]), it->row))
                    it->row |= DiffersFromPrevious;
            }
        }
        begin->row |= DiffersFromPrevious;
    }
    qint64 rank = 0;
    for (size_t i = 0; i < n; ++i) {
        if (i > 0 && (slices[i].row & DiffersFromPrevious))
            ++rank;
        keys.numbers[rowOf(slices[i])] = rank;
    }
}

void FileSystemSortProxyModel::Private::makeKeys(const FileSystemModel::Private* model,
    const FileSystemItem* parent, int column, Qt::CaseSensitivity cs, bool localeAware)
{
    const QList<FileSystemItem*>& children = parent->m_children;
    const size_t n = size_t(children.size());
    keys = Keys();
    keys.dirs.resize(n);
    keys.numbers.resize(n);
    // Type texts sort by their rank among the few distinct ones.
    QHash<QString, qint64> typeRank;
    for (size_t row = 0; row < n; ++row) {
        FileSystemItem* node = children.at(qsizetype(row));
        node->checkForUpdate();
        keys.dirs[row] = node->isDir() ? 1 : 0;
        switch (column) {
        case 0:
            break;
        case 1:
            keys.numbers[row] = keys.dirs[row] ? 0 : FileSystemModel::Private::size(node);
            break;
        case 2:
            if (keys.texts.empty())
                keys.texts.resize(n);
            keys.texts[row] = model->typeText(node);
            typeRank.insert(keys.texts[row], 0);
            break;
        default:
            node->ensureStat();
            keys.numbers[row] = node->m_modified;
            break;
        }
    }
    if (column == 0)
        rankNames(parent, cs, localeAware);
    if (column == 2) {
        QStringList distinct = typeRank.keys();
        std::sort(distinct.begin(), distinct.end(), [&](const QString& a, const QString& b) {
            return localeAware ? a.localeAwareCompare(b) < 0 : a.compare(b, cs) < 0;
        });
        qint64 rank = 0;
        for (int i = 0; i < distinct.size(); ++i) {
            // Texts equal to the comparison share a rank.
            if (i > 0
                && (localeAware ? distinct.at(i - 1).localeAwareCompare(distinct.at(i)) != 0
                                : distinct.at(i - 1).compare(distinct.at(i), cs) != 0))
                ++rank;
            typeRank[distinct.at(i)] = rank;
        }
        for (size_t row = 0; row < n; ++row)
            keys.numbers[row] = typeRank.value(keys.texts[row]);
        keys.texts = {};
    }
    keys.model = model->q;
    keys.parent = parent;
    keys.stamp = stamp(model);
    keys.column = column;
    keys.cs = cs;
    keys.localeAware = localeAware;
}

void FileSystemSortProxyModel::Private::follow(
    FileSystemSortProxyModel* proxy, QAbstractItemModel* source)
{
    if (followed)
        followed->d->sortProxies.removeAll(proxy);
    followed = qobject_cast<FileSystemModel*>(source);
    if (followed)
        followed->d->sortProxies.append(proxy);
}

FileSystemSortProxyModel::FileSystemSortProxyModel(QObject* parent)
    : QSortFilterProxyModel(parent)
    , d(std::make_unique<Private>())
{
    // Keys are made under one source and one set of sort settings; dropping them when these
    // change lets a comparison use them without asking for the settings each time.
    auto dropKeys = [this] { d->keys = Private::Keys(); };
    connect(this, &QAbstractProxyModel::sourceModelChanged, this, dropKeys);
    connect(this, &QSortFilterProxyModel::sortRoleChanged, this, dropKeys);
    connect(this, &QSortFilterProxyModel::sortCaseSensitivityChanged, this, dropKeys);
    connect(this, &QSortFilterProxyModel::sortLocaleAwareChanged, this, dropKeys);
}

void FileSystemSortProxyModel::setSourceModel(QAbstractItemModel* source)
{
    for (const QMetaObject::Connection& connection : std::as_const(d->changeConnections))
        QObject::disconnect(connection);
    d->changeConnections.clear();
    d->sourceChanged();
    if (source) {
        // Made before QSortFilterProxyModel connects its own handlers, so that these run
        // first: whatever the source announces, the keys are gone before the rows it
        // changes are compared again. Every change of the model is announced, for views as
        // much as for the keys.
        auto changed = [this] { d->sourceChanged(); };
        using M = QAbstractItemModel;
        d->changeConnections = {
            connect(source, &M::dataChanged, this,
                [this](const QModelIndex& topLeft, const QModelIndex& bottomRight,
                    const QList<int>& roles) {
                    if (d->keysMayDependOn(
                            topLeft.column(), bottomRight.column(), roles, sortRole()))
                        d->sourceChanged();
                }),
            connect(source, &M::rowsAboutToBeInserted, this,
                [this] {
                    d->sourceChanged();
                    d->inserting = true;
                }),
            connect(source, &M::rowsAboutToBeRemoved, this, changed),
            connect(source, &M::rowsAboutToBeMoved, this, changed),
            connect(source, &M::columnsAboutToBeInserted, this, changed),
            connect(source, &M::columnsAboutToBeRemoved, this, changed),
            connect(source, &M::columnsAboutToBeMoved, this, changed),
            connect(source, &M::layoutAboutToBeChanged, this, changed),
            connect(source, &M::modelAboutToBeReset, this, changed),
        };
    }
    d->follow(this, source);
    QSortFilterProxyModel::setSourceModel(source);
    if (source) {
        // After QSortFilterProxyModel's own handler, which compares the new rows.
        d->changeConnections.append(connect(
            source, &QAbstractItemModel::rowsInserted, this, [this] { d->inserting = false; }));
    }
}

FileSystemSortProxyModel::~FileSystemSortProxyModel()
{
    d->follow(this, nullptr);
}

bool FileSystemSortProxyModel::hasChildren(const QModelIndex& parent) const
{
    // Until the first rows of a folder read in parts arrive there are none to map, and the
    // model cannot offer them for fetching, or a loop fetching until it has all would never
    // end; the model's own answer holds meanwhile.
    const auto* model = qobject_cast<const FileSystemModel*>(sourceModel());
    if (model && parent.isValid()) {
        const QModelIndex source = mapToSource(parent);
        FileSystemItem* node = model->item(source);
        const auto& reads = model->d->folderReads;
        const auto read = node ? reads.find(node) : reads.end();
        if (read != reads.end() && read->second.inParts && node->childCount() == 0)
            return model->hasChildren(source);
    }
    return QSortFilterProxyModel::hasChildren(parent);
}

bool FileSystemSortProxyModel::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    // A sort of a large folder asks this millions of times; while the keys of the folder
    // hold, they answer alone.
    const Private::Keys& keys = d->keys;
    if (keys.model && left.model() == keys.model && right.model() == keys.model
        && left.column() == keys.column && right.column() == keys.column) {
        const FileSystemModel::Private* model = keys.model->d.get();
        // Only type texts change with the language; names, sizes and times do not.
        if (keys.column == 2)
            model->checkTextGeneration();
        const QList<FileSystemItem*>& rows = keys.parent->m_children;
        const int l = left.row();
        const int r = right.row();
        if (keys.stamp == d->stamp(model) && uint(l) < uint(rows.size())
            && uint(l) < keys.dirs.size() && uint(r) < keys.dirs.size()
            && uint(r) < uint(rows.size()) && rows.at(l) == left.internalPointer()
            && rows.at(r) == right.internalPointer()) {
            const bool leftDir = keys.dirs[size_t(l)];
            const bool rightDir = keys.dirs[size_t(r)];
            if (leftDir != rightDir)
                return leftDir == (sortOrder() == Qt::AscendingOrder);
            return keys.numbers[size_t(l)] < keys.numbers[size_t(r)];
        }
    }

    // The cast is remembered: sorting a large folder asks this millions of times.
    const QAbstractItemModel* source = sourceModel();
    if (source != d->checkedSource) {
        d->checkedSource = source;
        d->fileSystemModel = dynamic_cast<const FileSystemModel*>(source);
        d->keys = Private::Keys();
        d->countedParent = nullptr;
    }
    const FileSystemModel* model = d->fileSystemModel;
    if (!model)
        return QSortFilterProxyModel::lessThan(left, right);
    FileSystemItem* a = model->item(left);
    FileSystemItem* b = model->item(right);
    if (!a || !b || a == model->d->root || b == model->d->root)
        return QSortFilterProxyModel::lessThan(left, right);
    const int column = left.column();
    const bool ownValues
        = sortRole() == Qt::DisplayRole && column == right.column() && column >= 0 && column <= 3;
    const Qt::SortOrder order = sortOrder();

    if (ownValues) {
        model->d->checkTextGeneration();
        const Qt::CaseSensitivity cs = sortCaseSensitivity();
        const bool localeAware = isSortLocaleAware();
        if (d->keysHold(model->d.get(), column, cs, localeAware)) {
            const QList<FileSystemItem*>& rows = d->keys.parent->m_children;
            const int l = left.row();
            const int r = right.row();
            if (l >= 0 && r >= 0 && l < rows.size() && r < rows.size() && rows.at(l) == a
                && rows.at(r) == b) {
                const bool leftDir = d->keys.dirs[size_t(l)];
                const bool rightDir = d->keys.dirs[size_t(r)];
                if (leftDir != rightDir)
                    return leftDir == (order == Qt::AscendingOrder);
                return d->keys.numbers[size_t(l)] < d->keys.numbers[size_t(r)];
            }
        }
        // Many comparisons within one folder: a sort, worth keys for every row.
        const FileSystemItem* parent = a->m_parent;
        if (parent && parent == b->m_parent && a->m_listed && b->m_listed) {
            if (parent != d->countedParent || !(d->countedStamp == d->stamp(model->d.get()))) {
                d->countedParent = parent;
                d->countedStamp = d->stamp(model->d.get());
                d->counted = 0;
            }
            if (++d->counted > d->keysWorthAfter(parent->m_children.size())) {
                d->makeKeys(model->d.get(), parent, column, cs, localeAware);
                d->counted = 0;
                return lessThan(left, right);
            }
        }
    }

    const bool leftDir = a->isDir();
    const bool rightDir = b->isDir();
    if (leftDir && !rightDir)
        return order == Qt::AscendingOrder;
    if (!leftDir && rightDir)
        return order == Qt::DescendingOrder;
    if (!ownValues)
        return QSortFilterProxyModel::lessThan(left, right);
    // The model's own values, compared without going through QVariant; the date column by
    // the time itself, since its text does not sort in time order in most locales.
    a->checkForUpdate();
    b->checkForUpdate();
    return model->d->lessThan(a, b, column, sortCaseSensitivity(), isSortLocaleAware());
}

} // namespace wyl
