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
#include <QFileSystemWatcher>
#include <QIcon>
#include <QMimeType>
#include <QPointer>
#include <QSet>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <thread>
#include <typeinfo>

namespace wyl {

FileSytemProgress::~FileSytemProgress() = default;

void FileSytemProgress::setProgressText(const QString&) { }

void FileSytemProgress::setProgressRange(int, int) { }

namespace detail {

void TextChangeWatcher::watch()
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return;
    // A new application object may come with other translations.
    ++s_generation;
    app->installEventFilter(new TextChangeWatcher(app));
    s_watching = true;
}

TextChangeWatcher::~TextChangeWatcher()
{
    s_watching = false;
}

bool TextChangeWatcher::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parent()
        && (event->type() == QEvent::LanguageChange || event->type() == QEvent::LocaleChange))
        ++s_generation;
    return false;
}

} // namespace detail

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
    , receiver(std::make_unique<QObject>())
    , channel(std::make_shared<detail::ReplyChannel>(receiver.get()))
    , headers({ QStringLiteral("Name"), QStringLiteral("Size"), QStringLiteral("Type"),
          QStringLiteral("Date Modified") })
    , iconProvider(new QFileIconProvider)
    , filter(QDir::AllEntries | QDir::NoDotAndDotDot)
{
    warmTypeTables();
    bool ok = false;
    const int limit = qEnvironmentVariableIntValue("WYL_FS_WATCH_LIMIT", &ok);
    if (ok && limit >= 0)
        watchLimit = limit;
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
    if (!watchesExhausted && (watchLimit < 0 || watched.size() < watchLimit)) {
        added = watcher->addPath(path);
        // A folder that exists and cannot be watched means the system has no watches left;
        // asking again for every folder would only repeat Qt's warning.
        if (!added && folder->isDir())
            watchesExhausted = true;
    }
    if (added) {
        watched.insert(path, folder);
        folder->m_state |= FileSystemItem::Watched;
        return;
    }
    if (folder->isDir() && !std::exchange(toldExhausted, true)) {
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
        // Read in a worker: a stat for every entry of a large folder would hold up the
        // main thread for long.
        readInBackground(node, false);
    }
}

void FileSystemModel::Private::readInBackground(FileSystemItem* folder, bool inParts)
{
    const QStringList nameFilters = q->nameFilters();
    const QDir::Filters filters = filter;
    if (!detail::EntryFilter(nameFilters, filters).isSupported()) {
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
    detail::runInBackground(
        /* first = */ true,
        [channel = channel, path = folder->absoluteFilePath(), nameFilters, filters,
            ticket = read.ticket, folder, inParts, this] {
            const detail::EntryFilter filter(nameFilters, filters);
            detail::FolderListing listing;
            // The first part small, so that the first rows show at once, the later ones larger
            // or after a while, whichever comes first.
            size_t partSize = 256;
            QElapsedTimer sincePart;
            sincePart.start();
            auto wantsPart = [&](size_t listed) {
                return inParts && (listed >= partSize || sincePart.elapsed() >= 30);
            };
            bool stopped = false;
            auto part = [&](detail::FolderListing& gathered) {
                if (channel->isClosed()) {
                    stopped = true;
                    return false;
                }
                detail::FolderListing sent;
                sent.entries = std::exchange(gathered.entries, {});
                channel->post([this, folder, ticket, sent = std::move(sent)]() mutable {
                    takeListing(folder, ticket, std::move(sent), false);
                });
                partSize = 8192;
                sincePart.restart();
                return true;
            };
            detail::listFolder(path, filter, listing, wantsPart, part);
            if (stopped || channel->isClosed())
                return;
            channel->post([this, folder, ticket, listing = std::move(listing)]() mutable {
                takeListing(folder, ticket, std::move(listing), true);
            });
        });
}

void FileSystemModel::Private::takeListing(
    FileSystemItem* folder, quint64 ticket, detail::FolderListing part, bool last)
{
    const auto it = folderReads.find(folder);
    if (it == folderReads.end() || it->second.ticket != ticket)
        return;
    FolderRead& read = it->second;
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
        folderReads.erase(it);
        folder->populateFrom(&listing, true);
        Q_EMIT q->directoryLoaded(path);
        return;
    }
    std::vector<detail::ScanEntry>& listed = read.listed.entries;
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
        QElapsedTimer took;
        took.start();
        folder->populateFrom(&part, false);
        // Views and proxies sort the rows as they arrive, and views lay out all rows shown
        // after each part: the parts grow while they take the main thread a moment only, so
        // that there are few of them.
        it = folderReads.find(folder);
        if (it == folderReads.end() || it->second.ticket != ticket)
            return;
        const qint64 ms = took.elapsed();
        FolderRead& still = it->second;
        // A sorting proxy pays for each part in proportion to the rows it holds already, so a
        // size found too large is not reached again.
        if (ms > 25) {
            still.partSize = std::max<size_t>(count * 20 / size_t(ms), 64);
            still.partCeiling = still.partSize;
        } else if (ms <= 10) {
            still.partSize = std::min(still.partSize * 2, still.partCeiling);
        }
    }
    FolderRead& now = it->second;
    if (now.shown < now.listed.entries.size()) {
        scheduleShowing(folder);
        return;
    }
    if (!now.done)
        return;
    const int leftOut = now.listed.leftOut;
    folderReads.erase(it);
    folder->m_populated = true;
    folder->m_state &= quint8(~(FileSystemItem::ChildrenAsked | FileSystemItem::ChildrenFound));
    if (leftOut > 0) {
        qWarning("wyl::FileSystemModel: %d entries of %s are left out: their names are not "
                 "valid in the encoding of file names",
            leftOut, qPrintable(path));
    }
    watchFolder(folder);
    Q_EMIT q->directoryLoaded(path);
}

void FileSystemModel::Private::checkTextGeneration() const
{
    const int generation = detail::TextChangeWatcher::generation();
    if (generation != textGeneration) {
        clearTextCaches();
        textGeneration = generation;
    }
}

void FileSystemModel::Private::forgetType(FileSystemItem* item)
{
    item->m_typeIndex = 0;
    item->m_iconIndex = 0;
}

void FileSystemModel::Private::clearTextCaches() const
{
    auto* self = const_cast<Private*>(this);
    ++self->version;
    self->systemLocale = QLocale::system();
    // The cache by second holds only while the format shows no milliseconds.
    const QString dateFormat = systemLocale.dateTimeFormat(QLocale::ShortFormat);
    self->datesBySecond = !dateFormat.contains(QLatin1Char('z'));
    self->localZone = QTimeZone::systemTimeZone();
    self->datesByZone = localZone.isValid() && !dateFormat.contains(QLatin1Char('t'));
    self->defaultIconProvider = iconProvider && typeid(*iconProvider) == typeid(QFileIconProvider);
    iconOptions = iconProvider ? int(iconProvider->options()) : 0;
    for (auto it = typeTickets.cbegin(); it != typeTickets.cend(); ++it)
        it.key()->m_state &= quint8(~FileSystemItem::TypePending);
    typeTickets.clear();
    typeTexts.clear();
    typeMimes.clear();
    typeByMime.clear();
    typeByText.clear();
    typeBySuffix.clear();
    folderType = 0;
    unknownType = 0;
    icons.clear();
    iconByType[0].clear();
    iconByType[1].clear();
    folderIcon[0] = folderIcon[1] = 0;
    iconByKey.clear();
    dateTextBySecond.clear();
    lastDateText = QString();
    // The nodes point into the tables just emptied; a node taken out of the tree looks its
    // type up again when it comes back (see FileSystemItem::addChild()).
    if (root && std::exchange(self->nodesIndexed, false))
        forgetTypes(root);
}

void FileSystemModel::Private::forgetTypes(FileSystemItem* item)
{
    forgetType(item);
    for (FileSystemItem* child : std::as_const(item->m_children))
        forgetTypes(child);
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
    ++version;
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
    parent->m_children.append(children);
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
    ++version;
    const bool announce = !resetting && isAttached(parent);
    const QModelIndex parentIndex = announce ? indexOf(parent) : QModelIndex();
    QList<FileSystemItem*>& children = parent->m_children;
    taken.reserve(rows.size());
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

void FileSystemModel::Private::childrenChanged(FileSystemItem* parent, QList<int> rows)
{
    if (rows.isEmpty())
        return;
    ++version;
    if (resetting || !isAttached(parent))
        return;
    std::sort(rows.begin(), rows.end());
    const QModelIndex parentIndex = indexOf(parent);
    qsizetype begin = 0;
    while (begin < rows.size()) {
        qsizetype end = begin + 1;
        while (end < rows.size() && rows.at(end) <= rows.at(end - 1) + 1)
            ++end;
        Q_EMIT q->dataChanged(q->index(rows.at(begin), 0, parentIndex),
            q->index(rows.at(end - 1), int(headers.size()) - 1, parentIndex));
        begin = end;
    }
}

void FileSystemModel::Private::forgetChildAnswers(FileSystemItem* item)
{
    if (!item)
        return;
    item->m_state &= quint8(~(FileSystemItem::ChildrenAsked | FileSystemItem::ChildrenFound));
    for (FileSystemItem* child : std::as_const(item->m_children))
        forgetChildAnswers(child);
}

namespace {

// Table positions are stored in 16 bits, 0 meaning "not looked up"; a node whose answer no
// longer fits asks every time.
constexpr quint16 uncached = 0xffff;
constexpr int tableLimit = 0xfffe;
// Icons of a provider set by the application are kept by their cache key, which repeats only
// where the provider hands out the same icon; beyond this many the provider is asked again.
constexpr int ownIconLimit = 4096;

} // namespace

quint16 FileSystemModel::Private::typeOfMime(const QMimeType& mime) const
{
    return typeOfMime(mime.name(), mime.comment());
}

quint16 FileSystemModel::Private::typeOfMime(const QString& name, const QString& comment) const
{
    const QString text = comment.isEmpty() ? name : comment;
    // The same name may come with another description from another source of the database
    // (a type and its alias in other files), and each shows as the database describes it.
    const auto it = typeByMime.constFind(name);
    if (it != typeByMime.constEnd() && typeTexts.at(it.value() - 1) == text)
        return it.value();
    const QString key = it == typeByMime.constEnd() ? name : name + QLatin1Char('\n') + text;
    if (it != typeByMime.constEnd()) {
        const auto other = typeByMime.constFind(key);
        if (other != typeByMime.constEnd())
            return other.value();
    }
    if (typeTexts.size() >= tableLimit)
        return uncached;
    typeTexts.append(text);
    typeMimes.append(name);
    const quint16 index = quint16(typeTexts.size());
    typeByMime.insert(key, index);
    return index;
}

QString FileSystemModel::Private::typeText(FileSystemItem* item) const
{
    if (item->m_typeIndex != 0 && item->m_typeIndex != uncached)
        return typeTexts.at(item->m_typeIndex - 1);
    if (!iconProvider)
        return QString();

    auto byText = [&](const QString& text) -> quint16 {
        const auto it = typeByText.constFind(text);
        if (it != typeByText.constEnd())
            return it.value();
        if (typeTexts.size() >= tableLimit)
            return uncached;
        typeTexts.append(text);
        typeMimes.append(QString());
        const quint16 index = quint16(typeTexts.size());
        typeByText.insert(text, index);
        return index;
    };

    quint16 index = 0;
    QString asked;
    // Base folders may be drives, and nodes moved in from elsewhere keep a path of their own:
    // those are left to the provider.
    if (defaultIconProvider && !item->m_baseInfo) {
        item->ensureKind();
        if (item->m_kind == FileSystemItem::FileKind) {
            const detail::SuffixTypes& suffixes = detail::SuffixTypes::instance();
            const int known = suffixes.typeId(item->m_name);
            if (known >= 0) {
                if (size_t(known) >= typeBySuffix.size())
                    typeBySuffix.resize(size_t(known) + 1, 0);
                quint16& slot = typeBySuffix[size_t(known)];
                if (!slot || slot == uncached)
                    slot = typeOfMime(mimeDatabase.mimeTypeForName(suffixes.typeName(known)));
                index = slot;
            } else {
                // The database would stat the file and read its beginning here, some tens of
                // microseconds each, which adds up to seconds for a large folder; even its
                // answer by name alone tries every wildcard glob on names without a suffix.
                // The file is shown as of unknown type until a worker has looked.
                if (!unknownType)
                    unknownType = typeOfMime(
                        mimeDatabase.mimeTypeForName(QStringLiteral("application/octet-stream")));
                index = unknownType;
                if (index != uncached && !(item->m_state & FileSystemItem::TypePending)) {
                    const quint64 ticket = ++nextTicket;
                    typeTickets.insert(item, ticket);
                    item->m_state |= FileSystemItem::TypePending;
                    if (typeRequests.empty()) {
                        // Sent once the caller returns to the event loop, so that a view
                        // painting many rows asks for all of them at once.
                        QMetaObject::invokeMethod(
                            receiver.get(),
                            [self = const_cast<Private*>(this)] { self->sendTypeRequests(); },
                            Qt::QueuedConnection);
                    }
                    typeRequests.push_back({ item, ticket, item->absoluteFilePath() });
                }
            }
            // A full table: the provider answers below.
            if (index == uncached)
                index = 0;
        } else if (item->m_kind == FileSystemItem::DirKind) {
            if (!folderType)
                folderType = byText(iconProvider->type(item->fileInfo()));
            if (folderType != uncached)
                index = folderType;
        }
    }
    if (!index) {
        asked = iconProvider->type(item->fileInfo());
        index = byText(asked);
    }
    item->m_typeIndex = index;
    nodesIndexed = true;
    return index == uncached ? asked : typeTexts.at(index - 1);
}

void FileSystemModel::Private::sendTypeRequests()
{
    std::vector<TypeRequest> requests = std::exchange(typeRequests, {});
    // Nodes gone since (see forgetPending()) are no longer waited for.
    requests.erase(std::remove_if(requests.begin(), requests.end(),
                       [this](const TypeRequest& request) {
                           return typeTickets.value(request.node) != request.ticket;
                       }),
        requests.end());
    if (requests.empty())
        return;
    // In tasks of a few thousand files, so that a folder to read waits for a thread briefly.
    constexpr size_t taskSize = 2048;
    for (size_t first = taskSize; first < requests.size(); first += taskSize) {
        std::vector<TypeRequest> task(std::make_move_iterator(requests.begin() + qsizetype(first)),
            std::make_move_iterator(
                requests.begin() + qsizetype(std::min(first + taskSize, requests.size()))));
        findTypes(std::move(task));
    }
    requests.resize(std::min(requests.size(), taskSize));
    findTypes(std::move(requests));
}

void FileSystemModel::Private::findTypes(std::vector<TypeRequest> requests)
{
    detail::runInBackground(false, [channel = channel, requests = std::move(requests), this] {
        // The answers go back in parts, so that the first rows change soon and no part takes
        // the main thread long.
        QMimeDatabase database;
        std::vector<RefinedType> part;
        QElapsedTimer sincePart;
        sincePart.start();
        for (const TypeRequest& request : requests) {
            if (channel->isClosed())
                return;
            const QMimeType mime = database.mimeTypeForFile(request.path);
            part.push_back({ request.node, request.ticket, mime.name(), mime.comment() });
            if (part.size() >= 8192 || sincePart.elapsed() >= 100) {
                channel->post([this, done = std::exchange(part, {})] { refineTypes(done); });
                sincePart.restart();
            }
        }
        if (!part.empty())
            channel->post([this, done = std::move(part)] { refineTypes(done); });
    });
}

void FileSystemModel::Private::refineTypes(const std::vector<RefinedType>& refined)
{
    checkTextGeneration();
    std::vector<FileSystemItem*> changed;
    for (const RefinedType& answer : refined) {
        const auto it = typeTickets.find(answer.node);
        if (it == typeTickets.end() || it.value() != answer.ticket)
            continue;
        typeTickets.erase(it);
        FileSystemItem* node = answer.node;
        node->m_state &= quint8(~FileSystemItem::TypePending);
        // Asked again when the tables were emptied since the request.
        if (node->m_typeIndex == 0 || node->m_typeIndex == uncached)
            continue;
        const quint16 index = typeOfMime(answer.mime, answer.comment);
        if (index == node->m_typeIndex)
            continue;
        node->m_typeIndex = index == uncached ? 0 : index;
        node->m_iconIndex = 0;
        changed.push_back(node);
    }
    nodesChanged(changed);
}

void FileSystemModel::Private::nodesChanged(const std::vector<FileSystemItem*>& nodes)
{
    if (nodes.empty())
        return;
    ++version;
    QHash<FileSystemItem*, QList<int>> rowsByParent;
    for (FileSystemItem* node : nodes) {
        if (node->m_parent && node->m_listed)
            rowsByParent[node->m_parent].append(node->childNumber());
    }
    for (auto it = rowsByParent.begin(); it != rowsByParent.end(); ++it) {
        QList<int>& rows = it.value();
        // Many rows spread over a folder: one announcement over all of them costs views and
        // proxies less than one for each run.
        if (rows.size() > 64) {
            const auto [low, high] = std::minmax_element(rows.cbegin(), rows.cend());
            QList<int> span;
            for (int row = *low; row <= *high; ++row)
                span.append(row);
            rows = span;
        }
        childrenChanged(it.key(), rows);
    }
}

void FileSystemModel::Private::forgetPending(FileSystemItem* item)
{
    if (typeTickets.isEmpty() && folderReads.empty())
        return;
    folderReads.erase(item);
    if (item->m_state & FileSystemItem::TypePending) {
        typeTickets.remove(item);
        item->m_state &= quint8(~FileSystemItem::TypePending);
        // Looked up afresh should the node come back.
        forgetType(item);
    }
    for (FileSystemItem* child : std::as_const(item->m_children))
        forgetPending(child);
}

QIcon FileSystemModel::Private::icon(FileSystemItem* item) const
{
    if (!iconProvider)
        return QIcon();
    if (int(iconProvider->options()) != iconOptions)
        clearTextCaches();
    if (item->m_iconIndex != 0 && item->m_iconIndex != uncached)
        return icons.at(item->m_iconIndex - 1);

    auto add = [this](const QIcon& icon) -> quint16 {
        if (icons.size() >= tableLimit)
            return uncached;
        icons.append(icon);
        return quint16(icons.size());
    };

    quint16 index = 0;
    QIcon asked;
    if (defaultIconProvider && !item->m_baseInfo) {
        item->ensureKind();
        const int link = item->m_isLink ? 1 : 0;
        if (item->m_kind == FileSystemItem::FileKind) {
            typeText(item);
            const quint16 type = item->m_typeIndex;
            if (type != 0 && type != uncached && !typeMimes.at(type - 1).isEmpty()) {
                // By type text position: each stands for one MIME type here.
                std::vector<quint16>& byType = iconByType[link];
                if (byType.size() <= type)
                    byType.resize(size_t(type) + 1, 0);
                if (!byType[type]) {
                    asked = iconProvider->icon(item->fileInfo());
                    byType[type] = add(asked);
                }
                if (byType[type] != uncached)
                    index = byType[type];
            }
        } else if (item->m_kind == FileSystemItem::DirKind) {
            // The home folder has an icon of its own.
            const bool home = item->m_name == QFileInfo(QDir::homePath()).fileName()
                && item->fileInfo().absoluteFilePath() == QDir::homePath();
            if (!home) {
                if (!folderIcon[link]) {
                    asked = iconProvider->icon(item->fileInfo());
                    folderIcon[link] = add(asked);
                }
                if (folderIcon[link] != uncached)
                    index = folderIcon[link];
            }
        }
    }
    if (!index) {
        asked = iconProvider->icon(item->fileInfo());
        const auto it = iconByKey.constFind(asked.cacheKey());
        if (it != iconByKey.constEnd()) {
            index = it.value();
        } else if (iconByKey.size() < ownIconLimit) {
            index = add(asked);
            if (index != uncached)
                iconByKey.insert(asked.cacheKey(), index);
        } else {
            index = uncached;
        }
    }
    item->m_iconIndex = index;
    nodesIndexed = true;
    return index == uncached ? asked : icons.at(index - 1);
}

QString FileSystemModel::Private::dateText(FileSystemItem* item) const
{
    item->ensureStat();
    if (item->m_statFailed || item->m_modified == 0 || !datesBySecond)
        return systemLocale.toString(item->fileInfo().lastModified(), QLocale::ShortFormat);
    const qint64 ms = item->m_modified;
    const qint64 second = ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
    // Files of one folder were often written together.
    if (second == lastDateSecond && !lastDateText.isNull())
        return lastDateText;
    auto it = dateTextBySecond.constFind(second);
    if (it == dateTextBySecond.constEnd()) {
        if (dateTextBySecond.size() > 8192)
            dateTextBySecond.clear();
        const QDateTime time = datesByZone ? QDateTime::fromMSecsSinceEpoch(ms, localZone)
                                           : QDateTime::fromMSecsSinceEpoch(ms);
        it = dateTextBySecond.insert(second, systemLocale.toString(time, QLocale::ShortFormat));
    }
    lastDateSecond = second;
    lastDateText = it.value();
    return lastDateText;
}

qint64 FileSystemModel::Private::size(FileSystemItem* item)
{
    item->ensureStat();
    return item->m_statFailed ? item->fileInfo().size() : item->m_size;
}

bool FileSystemModel::Private::lessThan(FileSystemItem* left, FileSystemItem* right, int column,
    Qt::CaseSensitivity cs, bool localeAware) const
{
    auto textLess = [&](const QString& a, const QString& b) {
        return localeAware ? a.localeAwareCompare(b) < 0 : a.compare(b, cs) < 0;
    };
    switch (column) {
    case 0:
        if (left->m_baseInfo || right->m_baseInfo)
            return textLess(left->fileName(), right->fileName());
        return textLess(left->m_name, right->m_name);
    case 1:
        // Folders show no size.
        if (left->isDir())
            return false;
        return size(left) < size(right);
    case 2: {
        const QString leftType = typeText(left);
        const QString rightType = typeText(right);
        if (left->m_typeIndex == right->m_typeIndex && left->m_typeIndex != uncached)
            return false;
        return textLess(leftType, rightType);
    }
    case 3:
        left->ensureStat();
        right->ensureStat();
        return left->m_modified < right->m_modified;
    default:
        return false;
    }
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
    d->folderReads.clear();
    d->resetting = true;
    d->unwatchAll();
    delete d->root;
    delete d->iconProvider;
}

void FileSystemModel::setBaseFolders(const QList<QFileInfo>& folders)
{
    ++d->version;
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
    if (node != d->root && (node->childCount() == 0 || !node->isPopulated() || d->isStale(node))) {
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
    ++d->version;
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
    return !node->isPopulated() || d->isStale(node);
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
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled;
}

FileSystemItem* FileSystemModel::createItem(const QFileInfo& info, FileSystemItem* parent)
{
    return new FileSystemItem(this, info, parent);
}

class FileSystemSortProxyModel::Private
{
public:
    /// The sort keys of one folder's children by row, made once a sort of that folder is
    /// under way: comparing them touches two small arrays instead of two nodes scattered
    /// over memory. They hold while the model's version and the sort settings stay.
    struct Keys
    {
        const FileSystemModel* model = nullptr;
        const FileSystemItem* parent = nullptr;
        quint64 version = 0;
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
        return keys.parent && keys.version == model->version && keys.column == column
            && keys.cs == cs && keys.localeAware == localeAware;
    }
    void makeKeys(const FileSystemModel::Private* model, const FileSystemItem* parent, int column,
        Qt::CaseSensitivity cs, bool localeAware);
    void rankNames(Qt::CaseSensitivity cs, bool localeAware);

    // Guarded, so that another model made where a deleted one was is looked at afresh.
    QPointer<const QAbstractItemModel> checkedSource;
    const FileSystemModel* fileSystemModel = nullptr;
    Keys keys;
    // Comparisons made without keys for one folder; a sort of n rows makes about n log n,
    // a row inserted into a sorted folder about log n, so keys are made only for sorts.
    const FileSystemItem* countedParent = nullptr;
    quint64 countedVersion = 0;
    qint64 counted = 0;
    QMetaObject::Connection sourceChanges;
    QList<QPersistentModelIndex> parentsToCheck;
};

void FileSystemSortProxyModel::Private::rankNames(Qt::CaseSensitivity cs, bool localeAware)
{
    // Names are compared once here, by a sort whose memory accesses stay close together,
    // and the proxy's sort then compares ranks. Folders and files rank apart, as they never
    // compare with each other. Within a kind the names often share a beginning; the eight
    // characters after it, packed into two numbers, settle most comparisons of texts compared
    // character by character without reading the texts (numbered names differ late).
    const size_t n = keys.texts.size();
    const bool packed = cs == Qt::CaseSensitive && !localeAware;
    qsizetype common[2] = { -1, -1 };
    const QString* reference[2] = { nullptr, nullptr };
    if (packed) {
        for (size_t row = 0; row < n; ++row) {
            const int kind = keys.dirs[row];
            const QString& name = keys.texts[row];
            if (!reference[kind]) {
                reference[kind] = &name;
                common[kind] = name.size();
                continue;
            }
            const qsizetype limit = qMin(common[kind], name.size());
            qsizetype i = 0;
            while (i < limit && reference[kind]->at(i) == name.at(i))
                ++i;
            common[kind] = i;
        }
    }
    struct Item
    {
        quint64 prefix[2];
        quint32 row;
        quint8 kind;
    };
    std::vector<Item> items(n);
    for (size_t row = 0; row < n; ++row) {
        const int kind = keys.dirs[row];
        quint64 prefix[2] = { 0, 0 };
        if (packed) {
            const QString& name = keys.texts[row];
            for (int k = 0; k < 8; ++k) {
                const qsizetype at = common[kind] + k;
                const quint64 unit = at < name.size() ? name.at(at).unicode() : 0;
                prefix[k / 4] |= unit << (48 - 16 * (k % 4));
            }
        }
        items[row] = { { prefix[0], prefix[1] }, quint32(row), quint8(kind) };
    }
    auto fullLess = [&](quint32 x, quint32 y) {
        const QString& a = keys.texts[x];
        const QString& b = keys.texts[y];
        return localeAware ? a.localeAwareCompare(b) < 0 : a.compare(b, cs) < 0;
    };
    std::sort(items.begin(), items.end(), [&](const Item& x, const Item& y) {
        if (x.kind != y.kind)
            return x.kind < y.kind;
        if (x.prefix[0] != y.prefix[0])
            return x.prefix[0] < y.prefix[0];
        if (x.prefix[1] != y.prefix[1])
            return x.prefix[1] < y.prefix[1];
        return fullLess(x.row, y.row);
    });
    qint64 rank = 0;
    for (size_t i = 0; i < n; ++i) {
        // Names equal to the comparison share a rank, as they would compare equal.
        if (i > 0
            && (items[i - 1].kind != items[i].kind || items[i - 1].prefix[0] != items[i].prefix[0]
                || items[i - 1].prefix[1] != items[i].prefix[1]
                || fullLess(items[i - 1].row, items[i].row)))
            ++rank;
        keys.numbers[items[i].row] = rank;
    }
    keys.texts = {};
}

void FileSystemSortProxyModel::Private::makeKeys(const FileSystemModel::Private* model,
    const FileSystemItem* parent, int column, Qt::CaseSensitivity cs, bool localeAware)
{
    const QList<FileSystemItem*>& children = parent->m_children;
    const size_t n = size_t(children.size());
    keys = Keys();
    keys.dirs.resize(n);
    keys.numbers.resize(n);
    if (column == 0)
        keys.texts.resize(n);
    // Type texts sort by their rank among the few distinct ones.
    QHash<QString, qint64> typeRank;
    for (size_t row = 0; row < n; ++row) {
        FileSystemItem* node = children.at(qsizetype(row));
        node->checkForUpdate();
        keys.dirs[row] = node->isDir() ? 1 : 0;
        switch (column) {
        case 0:
            keys.texts[row] = node->m_baseInfo ? node->fileName() : node->m_name;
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
        rankNames(cs, localeAware);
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
    keys.version = model->version;
    keys.column = column;
    keys.cs = cs;
    keys.localeAware = localeAware;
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
    // QSortFilterProxyModel moves a changed row only when it no longer sorts between its
    // neighbours, which holds for one row but not for a run of adjacent rows changed at once
    // (types found by a worker, sizes read again): each row still sorts beside the others of
    // the run. Such a run is checked, and the folder sorted again when it is out of order.
    connect(this, &QAbstractProxyModel::sourceModelChanged, this, [this] {
        QObject::disconnect(d->sourceChanges);
        if (QAbstractItemModel* source = sourceModel()) {
            d->sourceChanges = connect(source, &QAbstractItemModel::dataChanged, this,
                [this](const QModelIndex& from, const QModelIndex& to) {
                    if (from.row() < to.row() && dynamicSortFilter()
                        && sortColumn() >= from.column() && sortColumn() <= to.column())
                        resortLater(from.parent());
                });
        }
    });
}

void FileSystemSortProxyModel::resortLater(const QModelIndex& sourceParent)
{
    // Runs of changes come many at a time (a worker's answers for a large folder), and a
    // check costs a look at every row: once for all of them, when the event loop next turns.
    d->parentsToCheck.append(QPersistentModelIndex(sourceParent));
    if (d->parentsToCheck.size() > 1)
        return;
    QMetaObject::invokeMethod(
        this,
        [this] {
            const QList<QPersistentModelIndex> parents = std::exchange(d->parentsToCheck, {});
            QSet<QPersistentModelIndex> checked;
            for (const QPersistentModelIndex& parent : parents) {
                if (parent.isValid() && parent.model() != sourceModel())
                    continue;
                if (!checked.contains(parent) && resortIfNeeded(parent))
                    return;
                checked.insert(parent);
            }
        },
        Qt::QueuedConnection);
}

bool FileSystemSortProxyModel::resortIfNeeded(const QModelIndex& sourceParent)
{
    const QModelIndex parent = mapFromSource(sourceParent);
    if (sourceParent.isValid() && !parent.isValid())
        return false;
    const int rows = rowCount(parent);
    const int column = sortColumn();
    const bool ascending = sortOrder() == Qt::AscendingOrder;
    QModelIndex before = rows > 0 ? mapToSource(index(0, column, parent)) : QModelIndex();
    for (int row = 1; row < rows; ++row) {
        const QModelIndex next = mapToSource(index(row, column, parent));
        if (ascending ? lessThan(next, before) : lessThan(before, next)) {
            // Sorts every folder again, the others too.
            invalidate();
            return true;
        }
        before = next;
    }
    return false;
}

FileSystemSortProxyModel::~FileSystemSortProxyModel() = default;

bool FileSystemSortProxyModel::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    // A sort of a large folder asks this millions of times; while the keys of the folder
    // hold, they answer alone.
    const Private::Keys& keys = d->keys;
    if (keys.model && left.model() == keys.model && right.model() == keys.model
        && left.column() == keys.column && right.column() == keys.column) {
        const FileSystemModel::Private* model = keys.model->d.get();
        model->checkTextGeneration();
        const QList<FileSystemItem*>& rows = keys.parent->m_children;
        const int l = left.row();
        const int r = right.row();
        if (keys.version == model->version && uint(l) < uint(rows.size())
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
            if (parent != d->countedParent || d->countedVersion != model->d->version) {
                d->countedParent = parent;
                d->countedVersion = model->d->version;
                d->counted = 0;
            }
            if (++d->counted > qMax<qint64>(64, parent->m_children.size() / 4)) {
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
