// SPDX-License-Identifier: LGPL-2.1-or-later
#include <wyl/filesystemitem.h>

#include "dirscanner_p.h"
#include "filesystemmodel_p.h"

#include <QColor>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QSet>

#include <sys/stat.h>

#include <typeinfo>
#include <utility>
#include <vector>

namespace wyl {

namespace {

QStringList components(const QString& path)
{
    return path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
}

int comparePath(const QStringList& own, const QStringList& parts, int start)
{
    const int k = own.size();
    const int m = parts.size();
    int i = qMax(start, 0);
    while (i < k && i < m) {
        if (own.at(i) != parts.at(i))
            return -1;
        ++i;
    }
    if (k == m)
        return 0;
    return i;
}

QString childPrefix(const QString& folder)
{
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

} // namespace

FileSystemItem::FileSystemItem(
    FileSystemModel* model, const QFileInfo& info, FileSystemItem* parent)
    : m_model(model)
    , m_parent(parent)
{
    if (!parent)
        return;
    if (!parent->m_parent) {
        // A folder name starting with ":" is a folder like any other, not a Qt resource.
        const QString given = info.filePath();
        std::unique_ptr<QFileInfo>& own = m_children.extra().ownInfo;
        own = std::make_unique<QFileInfo>(
            given.startsWith(QLatin1Char(':')) ? QFileInfo(QStringLiteral("./") + given) : info);
        m_name = own->absoluteFilePath();
    } else {
        // While a folder is read, the model offers the name it has for the entry; the node
        // takes it only when it was made for that very path.
        const FileSystemModel::Private* d = model ? model->d.get() : nullptr;
        if (d && d->pendingName && d->collecting == parent
            && info.filePath().constData() == d->pendingPath.constData())
            m_name = *d->pendingName;
        else
            m_name = info.fileName();
    }
    attachToParent();
}

FileSystemItem::FileSystemItem(
    ReadChild, FileSystemModel* model, const QString& name, FileSystemItem* parent)
    : m_name(name)
    , m_model(model)
    , m_parent(parent)
{
    attachToParent();
}

FileSystemItem::~FileSystemItem()
{
    // Leave the parent first, while the whole subtree still exists: announcing the removal
    // makes the model walk the persistent indexes below this node, which must not point at
    // children deleted already.
    // A node taken out of its parent may outlive it, so it must not reach the parent then.
    if (m_parent && m_listed)
        m_parent->removeChild(this);
    m_parent = nullptr;
    const QList<FileSystemItem*> children = m_children.take();
    for (FileSystemItem* child : children) {
        // The list is already gone, so the child must not try to leave it.
        if (child->m_parent == this)
            child->m_parent = nullptr;
        delete child;
    }
}

void FileSystemItem::attachToParent()
{
    FileSystemModel* model = m_parent->m_model;
    if (model && model->d->collecting == m_parent) {
        model->d->collected.append(this);
        return;
    }
    if (model) {
        model->d->appendChildren(m_parent, { this });
    } else {
        m_row = m_parent->m_children.size();
        m_parent->m_children.edit().append(this);
        m_listed = true;
    }
}

FileSystemModel* FileSystemItem::model() const
{
    return m_model;
}

FileSystemItem* FileSystemItem::parent() const
{
    return m_parent;
}

bool FileSystemItem::isBaseFolder() const
{
    return m_parent && !m_parent->m_parent;
}

QFileInfo FileSystemItem::fileInfo() const
{
    if (!m_parent)
        return QFileInfo();
    if (const QFileInfo* own = ownInfo())
        return *own;
    return QFileInfo(absoluteFilePath());
}

QString FileSystemItem::absoluteFilePath() const
{
    if (!m_parent)
        return QString();
    // Base folders, and nodes moved below another parent, keep a path of their own.
    if (ownInfo())
        return m_name;
    return m_parent->absoluteFilePath() + QLatin1Char('/') + m_name;
}

bool FileSystemItem::isPopulated() const
{
    return m_populated;
}

int FileSystemItem::childCount() const
{
    return m_children.size();
}

FileSystemItem* FileSystemItem::childAt(int i) const
{
    return m_children.value(i, nullptr);
}

QList<FileSystemItem*> FileSystemItem::children() const
{
    return m_children;
}

int FileSystemItem::childNumber() const
{
    if (!m_parent)
        return 0;
    const QList<FileSystemItem*>& siblings = m_parent->m_children;
    // Rows only move when a sibling is removed, so the remembered row is nearly always right;
    // that keeps parent() cheap in folders of many thousand entries.
    if (m_row >= 0 && m_row < siblings.size() && siblings.at(m_row) == this)
        return m_row;
    const int row = siblings.indexOf(const_cast<FileSystemItem*>(this));
    if (row >= 0)
        m_row = row;
    return row;
}

void FileSystemItem::addChild(FileSystemItem* child)
{
    if (!child || m_children.contains(child))
        return;
    if (child->m_model != m_model) {
        qWarning("wyl::FileSystemItem: a node of another model cannot become a child");
        return;
    }
    for (const FileSystemItem* up = this; up; up = up->m_parent) {
        if (up == child) {
            qWarning("wyl::FileSystemItem: a node cannot become a child of its own subtree");
            return;
        }
    }
    if (child->m_parent != this) {
        // A move: the node leaves the parent that still lists it (and so keeps its path, see
        // keepOwnPath()). A parent that no longer lists it may be gone, so it is not touched.
        if (child->m_parent && child->m_listed)
            child->m_parent->removeChild(child);
        child->m_parent = this;
        child->m_typeIndex = child->m_iconIndex = 0;
    }
    if (m_model) {
        m_model->d->appendChildren(this, { child });
    } else {
        child->m_row = m_children.size();
        m_children.edit().append(child);
        child->m_listed = true;
    }
}

void FileSystemItem::removeChild(FileSystemItem* child)
{
    if (!child)
        return;
    // The row a listed child keeps saves a search through many thousand siblings.
    const int hinted = child->m_row;
    const int row = hinted >= 0 && hinted < m_children.size() && m_children.at(hinted) == child
        ? hinted
        : m_children.indexOf(child);
    if (row < 0)
        return;
    if (m_model) {
        m_model->d->removeChildAt(this, row);
    } else {
        m_children.edit().removeAt(row);
        if (child->m_parent == this) {
            child->keepOwnPath();
            child->m_listed = false;
        }
        for (int i = row; i < m_children.size(); ++i)
            m_children.at(i)->m_row = i;
    }
}

void FileSystemItem::keepOwnPath()
{
    // The path follows from the parent's only while the parent lists the node: taken out, it
    // may outlive the parent, and moved elsewhere with addChild() its path stays the same.
    if (ownInfo() || !m_parent)
        return;
    const QString path = absoluteFilePath();
    m_children.extra().ownInfo = std::make_unique<QFileInfo>(path);
    m_name = path;
}

QString FileSystemItem::fileName() const
{
    if (!m_parent)
        return QString();
    if (const QFileInfo* own = ownInfo()) {
        const QString name = own->fileName();
        return name.isEmpty() ? own->canonicalPath() : name;
    }
    return m_name;
}

void FileSystemItem::ensureStat() const
{
    if (m_statDone)
        return;
    m_statDone = true;
    const QString path = absoluteFilePath();
    const QByteArray native = QFile::encodeName(path);
    struct stat st;
    if (path.isEmpty() || ::lstat(native.constData(), &st) != 0) {
        m_statFailed = true;
        if (m_kind == UnknownKind)
            m_kind = MissingKind;
        return;
    }
    if (S_ISLNK(st.st_mode)) {
        m_isLink = true;
        if (::stat(native.constData(), &st) != 0) {
            m_statFailed = true;
            if (m_kind == UnknownKind)
                m_kind = MissingKind;
            return;
        }
    }
    m_size = st.st_size;
    m_modified = qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000;
    m_kind = S_ISREG(st.st_mode) ? FileKind : S_ISDIR(st.st_mode) ? DirKind : OtherKind;
}

void FileSystemItem::ensureKind() const
{
    if (m_kind == UnknownKind)
        ensureStat();
}

bool FileSystemItem::isDir() const
{
    ensureKind();
    return m_kind == DirKind;
}

bool FileSystemItem::hasChildren() const
{
    // Nodes made for a path may exist before (or without) their folder on disk; views must
    // still see them.
    if (!m_children.isEmpty())
        return true;
    // A folder read lists what it holds; one not read is looked at once, as views ask this
    // for every row at every relayout.
    if (m_populated || !isDir())
        return false;
    if (m_state & ChildrenAsked)
        return m_state & ChildrenFound;
    // The model may list a small folder whole while it looks, so that a view opening it later
    // finds its rows there.
    if (const int ahead = m_model ? m_model->d->readAhead(const_cast<FileSystemItem*>(this)) : -1;
        ahead >= 0) {
        m_state
            = quint8((m_state & ~ChildrenFound) | ChildrenAsked | (ahead > 0 ? ChildrenFound : 0));
        return ahead > 0;
    }
    const QStringList nameFilters = m_model ? m_model->nameFilters() : QStringList();
    const QDir::Filters filters
        = m_model ? m_model->filter() : QDir::Filters(QDir::AllEntries | QDir::NoDotAndDotDot);
    const QString path = absoluteFilePath();
    const detail::EntryFilter filter(nameFilters, filters);
    bool found = false;
    if (!filter.isSupported()) {
        found = QDirIterator(path, nameFilters, filters).hasNext();
    } else {
        detail::DirScanner scanner(path);
        detail::ScanEntry entry;
        while (!found && scanner.next(entry))
            found = entry.representable && filter.accepts(entry);
    }
    m_state = quint8((m_state & ~ChildrenFound) | ChildrenAsked | (found ? ChildrenFound : 0));
    return found;
}

void FileSystemItem::checkForUpdate() { }

QVariant FileSystemItem::data(int role) const
{
    const Extra* extra = m_children.extraIfAny();
    return extra ? extra->data.value(role == Qt::EditRole ? Qt::DisplayRole : role) : QVariant();
}

void FileSystemItem::setData(int role, const QVariant& value)
{
    m_children.extra().data.insert(role == Qt::EditRole ? Qt::DisplayRole : role, value);
    if (m_model)
        m_model->itemChanged(this);
}

void FileSystemItem::setBackgroundColor(const QColor& color)
{
    setData(Qt::BackgroundRole, color);
}

void FileSystemItem::populate()
{
    populateFrom(nullptr, true);
}

void FileSystemItem::populateFrom(detail::FolderListing* listing, bool complete)
{
    // Views and proxies may ask for the folder again while its new rows are announced.
    if (m_reading)
        return;
    m_reading = true;
    // This reading takes the place of one a worker may be doing.
    if (complete && m_model) {
        m_model->d->folderReads.erase(this);
        m_model->d->leaveReadAhead(this);
    }
    // A worker's listing comes without anyone waiting for it: no progress to show.
    FileSytemProgress* progress = m_model && !listing ? m_model->progressInfo() : nullptr;
    const QStringList nameFilters = m_model ? m_model->nameFilters() : QStringList();
    const QDir::Filters filters
        = m_model ? m_model->filter() : QDir::Filters(QDir::AllEntries | QDir::NoDotAndDotDot);
    const QString path = absoluteFilePath();
    const QString prefix = childPrefix(path);

    // The children are compared by name: below "/" a child's own path begins with "//" while
    // the folder listing gives one slash, and only the name tells them apart reliably.
    // A folder read again mostly lists its entries in the order of the reading that made its
    // children, so they are first compared in step; the names of all children are gathered
    // for lookup only once an entry is out of step.
    // A part of a first reading is matched only with the nodes made for paths so far, not
    // with the entries earlier parts added.
    QList<FileSystemItem*> before;
    if (complete) {
        before = m_children;
    } else {
        for (FileSystemItem* child : std::as_const(m_children)) {
            if (!(child->m_state & SeenOnDisk))
                before.append(child);
        }
    }
    auto ownName = [this](const FileSystemItem* child) {
        return child->m_parent == this && !child->ownInfo()
            ? child->m_name
            : QFileInfo(child->absoluteFilePath()).fileName();
    };
    qsizetype inStep = 0;
    qsizetype skipped = 0;
    bool outOfStep = false;
    QHash<QString, qsizetype> knownRows;
    // The position in before of the child listed as @p name, or -1 for a new entry.
    auto knownRow = [&](const QString& name) -> qsizetype {
        if (!outOfStep) {
            if (inStep < before.size()) {
                if (ownName(before.at(inStep)) == name)
                    return inStep++;
                // An entry deleted since the last reading leaves a gap, after which the
                // listing goes on in step a little further on; gathering every name of a large
                // folder for one deleted file would cost the main thread far more.
                constexpr qsizetype lookAhead = 16;
                const qsizetype limit = qMin(before.size(), inStep + 1 + lookAhead);
                for (qsizetype row = inStep + 1; row < limit; ++row) {
                    if (ownName(before.at(row)) == name) {
                        skipped += row - inStep;
                        inStep = row + 1;
                        return row;
                    }
                }
            } else if (skipped == 0) {
                // Every child matched an entry of its own, and a listing names each entry
                // once: the rest are new.
                return -1;
            }
            // Children passed over may still come later in the listing.
            outOfStep = true;
            knownRows.reserve(before.size());
            for (qsizetype row = 0; row < before.size(); ++row)
                knownRows.insert(ownName(before.at(row)), row);
        }
        return knownRows.value(name, -1);
    };
    std::vector<char> seen(size_t(before.size()), 0);
    // Known children whose size, time or kind the reading found changed.
    QList<FileSystemItem*> changedChildren;
    // Of those, folders whose rows were read ahead: they are read again.
    QList<FileSystemItem*> changedAhead;
    auto refresh = [&](qsizetype row, const detail::ScanEntry& entry) {
        seen[size_t(row)] = 1;
        FileSystemItem* child = before.at(row);
        if (child->m_parent != this || child->ownInfo())
            return;
        child->m_state |= SeenOnDisk;
        Kind kind = OtherKind;
        switch (entry.kind) {
        case detail::ScanEntry::File:
            kind = FileKind;
            break;
        case detail::ScanEntry::Dir:
            kind = DirKind;
            break;
        case detail::ScanEntry::Other:
            kind = OtherKind;
            break;
        case detail::ScanEntry::Missing:
            kind = MissingKind;
            break;
        }
        const bool kindChanged = child->m_kind != UnknownKind && child->m_kind != kind;
        const bool shown = child->m_statDone && !child->m_statFailed;
        const bool statChanged = entry.statKnown
            && (!child->m_statDone || child->m_statFailed || child->m_size != entry.size
                || child->m_modified != entry.modified);
        if (kindChanged) {
            child->m_typeIndex = 0;
            child->m_iconIndex = 0;
        }
        // A folder changed inside may have gained or lost its last entry.
        if (statChanged || kindChanged) {
            child->m_state &= quint8(~(ChildrenAsked | ChildrenFound));
            if (m_model && m_model->d->isReadAhead(child))
                changedAhead.append(child);
        }
        child->m_kind = kind;
        child->m_isLink = entry.isLink;
        if (entry.statKnown) {
            child->m_statDone = true;
            child->m_statFailed = false;
            child->m_size = entry.size;
            child->m_modified = entry.modified;
        } else if (kind == MissingKind) {
            child->m_statDone = true;
            child->m_statFailed = true;
        }
        if (kindChanged || (shown && statChanged))
            changedChildren.append(child);
    };

    FileSystemModel::Private* d = m_model ? m_model->d.get() : nullptr;
    FileSystemItem* const outerCollecting = d ? std::exchange(d->collecting, this) : nullptr;
    const QList<FileSystemItem*> outerCollected
        = d ? std::exchange(d->collected, {}) : QList<FileSystemItem*>();

    auto makeChild = [&](const QFileInfo& info) -> FileSystemItem* {
        FileSystemItem* child
            = m_model ? m_model->createItem(info, this) : new FileSystemItem(nullptr, info, this);
        return child && child->m_parent == this ? child : nullptr;
    };
    // Without an application's own createItem() (and below a base folder, whose nodes are
    // made with their paths) a node needs only its name, which spares a path and a QFileInfo
    // per entry of a large folder.
    const bool plainChildren
        = m_parent && (!m_model || typeid(*m_model) == typeid(FileSystemModel));
    auto makeEntryChild = [&](const detail::ScanEntry& entry) {
        FileSystemItem* child = nullptr;
        if (plainChildren) {
            child = new FileSystemItem(ReadChild(), m_model, entry.name, this);
        } else {
            // The node shares the entry's name rather than making a copy from the path.
            if (d) {
                d->pendingPath = prefix + entry.name;
                d->pendingName = &entry.name;
            }
            child = makeChild(QFileInfo(d ? d->pendingPath : prefix + entry.name));
            if (d)
                d->pendingName = nullptr;
        }
        if (!child)
            return;
        child->m_isLink = entry.isLink;
        child->m_state |= SeenOnDisk;
        switch (entry.kind) {
        case detail::ScanEntry::File:
            child->m_kind = FileKind;
            break;
        case detail::ScanEntry::Dir:
            child->m_kind = DirKind;
            break;
        case detail::ScanEntry::Other:
            child->m_kind = OtherKind;
            break;
        case detail::ScanEntry::Missing:
            child->m_kind = MissingKind;
            child->m_statDone = true;
            child->m_statFailed = true;
            break;
        }
        if (entry.statKnown) {
            child->m_statDone = true;
            child->m_size = entry.size;
            child->m_modified = entry.modified;
        }
        if (entry.childrenKnown)
            child->m_state |= quint8(ChildrenAsked | (entry.hasChildren ? ChildrenFound : 0));
    };

    // Read the folder once: the total is what QDir::count() reports for it, and the same
    // entries are filtered for the listing. New entries get their size and time from a stat
    // relative to the open folder, which is much cheaper than one of the whole path later;
    // known ones are skipped, so that reading a folder again costs little. Without a progress
    // receiver the nodes are made as the entries come, each beside its name in memory, which
    // makes sorting and reading them faster; a receiver hears of every entry as its node is
    // made, so then the new entries wait until the total is known.
    const detail::EntryFilter filter(nameFilters, filters);
    // Watched before it is listed: a change made while the folder is read, after the reading
    // has passed its place, would otherwise never be seen. Changes the watch reports meanwhile
    // read the folder once more afterwards; one left alone is read once.
    if (d && complete && !listing)
        d->watchFolder(this);
    std::vector<detail::ScanEntry> waiting;
    int total = 0;
    int accepted = 0;
    // An entry whose name does not survive QString would stand for another file (invalid
    // UTF-8 becomes U+FFFD, the name of a file that may sit beside it) or for none, so it is
    // left out. Where QDirIterator lists, it gives such a name as often as the folder holds
    // it, and only as many of those as have a name of their own there are taken.
    int leftOut = 0;
    QSet<QString> clashing;
    QHash<QString, int> ownNames;
    bool opened = false;
    if (listing) {
        opened = listing->opened;
        total = listing->total;
        leftOut = listing->leftOut;
        for (const detail::ScanEntry& given : listing->entries) {
            ++accepted;
            const qsizetype known = knownRow(given.name);
            if (known >= 0)
                refresh(known, given);
            else
                makeEntryChild(given);
        }
    } else {
        const detail::EntryFilter countFilter = detail::EntryFilter::qdirDefault();
        detail::DirScanner scanner(path);
        opened = scanner.isOpen();
        detail::ScanEntry entry;
        while (scanner.next(entry)) {
            if (countFilter.accepts(entry))
                ++total;
            if (!entry.representable) {
                if (countFilter.accepts(entry)) {
                    ++leftOut;
                    clashing.insert(entry.name);
                }
                continue;
            }
            if (!filter.isSupported()) {
                ++ownNames[entry.name];
                continue;
            }
            if (!filter.accepts(entry))
                continue;
            entry.number = accepted++;
            const qsizetype known = knownRow(entry.name);
            scanner.statLast(entry);
            if (known >= 0) {
                refresh(known, entry);
                continue;
            }
            if (progress)
                waiting.push_back(std::move(entry));
            else
                makeEntryChild(entry);
        }
    }
    if (progress)
        progress->beginProgress(0, total, true);

    int number = 0;
    if (listing || filter.isSupported()) {
        if (progress) {
            auto next = waiting.cbegin();
            for (; number < accepted; ++number) {
                progress->setProgress(number);
                if (next != waiting.cend() && next->number == number)
                    makeEntryChild(*next++);
            }
        }
    } else {
        QDirIterator it(path, nameFilters, filters);
        while (it.hasNext()) {
            it.next();
            if (clashing.contains(it.fileName()) && ownNames[it.fileName()]-- <= 0)
                continue;
            if (progress)
                progress->setProgress(number);
            ++number;
            const qsizetype known = knownRow(it.fileName());
            if (known >= 0) {
                // The listing tells whether the entry is there, not what changed in it.
                seen[size_t(known)] = 1;
                before.at(known)->m_state |= SeenOnDisk;
            } else if (FileSystemItem* child = makeChild(it.fileInfo())) {
                child->m_state |= SeenOnDisk;
            }
        }
    }
    if (leftOut > 0 && complete) {
        qWarning("wyl::FileSystemModel: %d entries of %s are left out: their names are not "
                 "valid in the encoding of file names",
            leftOut, qPrintable(path));
    }

    if (complete) {
        m_populated = true;
        m_state &= quint8(~(ChildrenAsked | ChildrenFound));
    }
    // Entries listed before and gone now; nodes made for a path and never found stay, and so
    // does everything of a folder that could not be read at all.
    QList<int> goneRows;
    if (opened && complete) {
        for (qsizetype row = 0; row < before.size(); ++row) {
            const FileSystemItem* child = before.at(row);
            if (!seen[size_t(row)] && child->m_parent == this && !child->ownInfo()
                && (child->m_state & SeenOnDisk) && child->m_listed)
                goneRows.append(child->childNumber());
        }
    }
    QList<FileSystemItem*> added;
    if (d) {
        added = std::exchange(d->collected, outerCollected);
        d->collecting = outerCollecting;
    }
    if (!goneRows.isEmpty()) {
        QList<FileSystemItem*> gone;
        if (d) {
            gone = d->removeChildRows(this, goneRows);
        } else {
            for (int row : std::as_const(goneRows))
                gone.append(m_children.at(row));
            for (FileSystemItem* child : std::as_const(gone))
                removeChild(child);
        }
        qDeleteAll(gone);
    }
    // Announced after the removals: many of those, spread over the folder, make a sorting
    // proxy map the folder afresh, and changes announced before would cost it a pass of its
    // own over the folder's rows.
    if (d && !changedChildren.isEmpty()) {
        QList<int> changedRows;
        changedRows.reserve(changedChildren.size());
        for (const FileSystemItem* child : std::as_const(changedChildren))
            changedRows.append(child->childNumber());
        d->childrenChanged(this, changedRows);
    }
    if (d && !added.isEmpty())
        d->appendChildren(this, added);
    if (d && complete)
        d->watchFolder(this);
    for (FileSystemItem* folder : std::as_const(changedAhead)) {
        if (d && folder->m_listed && folder->m_parent == this)
            d->readAheadAgain(folder);
    }

    if (progress) {
        progress->setProgress(total);
        progress->endProgress();
    }
    m_reading = false;
}

int FileSystemItem::checkPath(const QStringList& parts, int start) const
{
    return comparePath(components(absoluteFilePath()), parts, start);
}

template<typename NoMatch>
FileSystemItem* FileSystemItem::walk(const QStringList& parts, int start, NoMatch onNoMatch)
{
    const int m = parts.size();
    start = qMax(start, 0);
    // Children of a deeper node have this node's components plus their own name, so the
    // shared part is compared once rather than once per child.
    QStringList own;
    int prefixResult = -1;
    if (m_parent) {
        own = components(absoluteFilePath());
        const int k = own.size();
        int i = start;
        prefixResult = start;
        while (i < k && i < m) {
            if (own.at(i) != parts.at(i)) {
                prefixResult = -1;
                break;
            }
            prefixResult = ++i;
        }
    }
    for (FileSystemItem* child : std::as_const(m_children)) {
        int r;
        int childCount;
        if (!m_parent || child->m_parent != this || child->ownInfo()) {
            const QStringList childParts = components(child->absoluteFilePath());
            childCount = childParts.size();
            r = comparePath(childParts, parts, start);
        } else {
            const int k = own.size();
            const bool named = !child->m_name.isEmpty();
            childCount = k + (named ? 1 : 0);
            r = prefixResult;
            if (r != -1 && named && r == k && k < m && k >= start)
                r = child->m_name == parts.at(k) ? k + 1 : -1;
            if (r != -1 && childCount == m)
                r = 0;
        }
        if (r == -1)
            continue;
        if (r == 0 && childCount == m)
            return child;
        return child->walk(parts, r, onNoMatch);
    }
    return onNoMatch(this);
}

FileSystemItem* FileSystemItem::matchPath(const QStringList& parts, int start)
{
    return walk(parts, start, [](FileSystemItem*) -> FileSystemItem* { return nullptr; });
}

FileSystemItem* FileSystemItem::matchPath(const QString& path)
{
    const QString own = absoluteFilePath();
    if (own == path)
        return this;
    // Children are compared by their absolute paths, so the whole path is matched; on the
    // root that is the same as matching what follows its empty path.
    return matchPath(components(path), 0);
}

FileSystemItem* FileSystemItem::lastKnownPath(const QStringList& parts, int start)
{
    return walk(parts, start, [](FileSystemItem* self) { return self; });
}

FileSystemItem* FileSystemItem::lastKnownPath(const QString& path)
{
    FileSystemItem* top = this;
    while (top->m_parent)
        top = top->m_parent;
    return top->lastKnownPath(components(path), 0);
}

FileSystemItem* FileSystemItem::appendPath(const QStringList& parts, int index)
{
    FileSystemItem* node = this;
    for (int i = qMax(index, 0); i < parts.size(); ++i) {
        const QFileInfo info(node->absoluteFilePath() + QLatin1Char('/') + parts.at(i));
        FileSystemItem* child
            = m_model ? m_model->createItem(info, node) : new FileSystemItem(nullptr, info, node);
        if (!child)
            return nullptr;
        node = child;
    }
    return node;
}

FileSystemItem* FileSystemItem::createSubPath(const QString& path)
{
    FileSystemItem* node = lastKnownPath(path);
    if (!node)
        return nullptr;
    // Continue after the components the known node matched, which is the same as cutting its
    // path off the front for clean paths and stays right for paths with doubled slashes.
    const QStringList parts = components(path);
    return node->appendPath(parts, components(node->absoluteFilePath()).size());
}

} // namespace wyl
