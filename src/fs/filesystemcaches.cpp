// SPDX-License-Identifier: LGPL-2.1-or-later
// The caches of the model's texts and icons: type texts and icons kept once per kind of file,
// dates made from pieces of the locale's format (see DateTexts), and the workers that find the
// types a name does not settle.
#include <wyl/filesystemmodel.h>

#include "contenttypes_p.h"
#include "filesystemmodel_p.h"
#include "filetypes_p.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QEvent>
#include <QFileIconProvider>
#include <QIcon>
#include <QMimeType>

#include <algorithm>
#include <typeinfo>

namespace wyl {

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
    if (defaultIconProvider && !item->ownInfo()) {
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
                    if (typeRequests.empty() || typeRequests.back().folderNode != item->m_parent
                        || typeRequests.back().requests.size() >= typeTaskSize) {
                        TypeTask& task = typeRequests.emplace_back();
                        task.folderNode = item->m_parent;
                        task.folder = item->m_parent->absoluteFilePath();
                        task.requests.reserve(typeTaskSize);
                    }
                    typeRequests.back().requests.push_back({ item, ticket, item->m_name });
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
    std::vector<TypeTask> tasks = std::exchange(typeRequests, {});
    for (TypeTask& task : tasks) {
        // Nodes gone since (see forgetPending()) are no longer waited for.
        std::vector<TypeRequest>& requests = task.requests;
        requests.erase(std::remove_if(requests.begin(), requests.end(),
                           [this](const TypeRequest& request) {
                               return typeTickets.value(request.node) != request.ticket;
                           }),
            requests.end());
        if (!requests.empty())
            findTypes(std::move(task));
    }
}

void FileSystemModel::Private::findTypes(TypeTask task)
{
    detail::runInBackground(false, [channel = channel, task = std::move(task), this] {
        // The answers go back in parts, so that the first rows change soon and no part takes
        // the main thread long.
        detail::ContentTypes types(task.folder);
        std::vector<RefinedType> part;
        QElapsedTimer sincePart;
        sincePart.start();
        for (const TypeRequest& request : task.requests) {
            if (channel->isClosed())
                return;
            const QMimeType mime = types.typeOf(request.name);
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
    foundTypes.insert(foundTypes.end(), refined.cbegin(), refined.cend());
    if (!typeTimer) {
        typeTimer = std::make_unique<QTimer>();
        typeTimer->setSingleShot(true);
        QObject::connect(typeTimer.get(), &QTimer::timeout, q, [this] { showFoundTypes(); });
    }
    if (typeTimer->isActive())
        return;
    // The first types soon; later ones after several times what the last showing took, so
    // that showing them takes a fifth of the main thread's time at most.
    constexpr qint64 soonest = 30;
    constexpr qint64 latest = 2000;
    typeTimer->start(int(std::clamp<qint64>(typeShowingCost * 4 / 1'000'000, soonest, latest)));
}

void FileSystemModel::Private::showFoundTypes()
{
    QElapsedTimer clock;
    clock.start();
    checkTextGeneration();
    const std::vector<RefinedType> found = std::exchange(foundTypes, {});
    std::vector<FileSystemItem*> changed;
    for (const RefinedType& answer : found) {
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
    typesChanged(changed);
    typeShowingCost = clock.nsecsElapsed();
}

void FileSystemModel::Private::typesChanged(const std::vector<FileSystemItem*>& nodes)
{
    if (nodes.empty() || resetting)
        return;
    QHash<FileSystemItem*, QList<int>> rowsByParent;
    for (FileSystemItem* node : nodes) {
        if (node->m_parent && node->m_listed)
            rowsByParent[node->m_parent].append(node->childNumber());
    }
    for (auto it = rowsByParent.begin(); it != rowsByParent.end(); ++it) {
        FileSystemItem* parent = it.key();
        if (!isAttached(parent))
            continue;
        QList<int>& rows = it.value();
        std::sort(rows.begin(), rows.end());
        // Runs of rows with small gaps between: the unchanged rows in a gap cost a proxy and
        // a view a look each, less than an announcement of its own.
        constexpr int gapShown = 16;
        QList<std::pair<int, int>> runs;
        for (const int row : std::as_const(rows)) {
            if (!runs.isEmpty() && row <= runs.last().second + 1 + gapShown)
                runs.last().second = row;
            else
                runs.append({ row, row });
        }
        const QModelIndex parentIndex = indexOf(parent);
        // A refined type changes the Type column's text and the name's icon, nothing else: a
        // proxy sorting by another column keeps its keys. The icons go run by run, as a proxy
        // sorting by name looks at the neighbours of every row announced in the name column;
        // the Type texts of many runs over one span, which a proxy that does not sort by type
        // passes over quickly, and which makes one that does look at the folder's order once.
        for (const auto& [first, last] : std::as_const(runs)) {
            Q_EMIT q->dataChanged(q->index(first, 0, parentIndex), q->index(last, 0, parentIndex),
                { Qt::DecorationRole });
        }
        constexpr qsizetype runsShownApart = 64;
        if (runs.size() > runsShownApart) {
            Q_EMIT q->dataChanged(q->index(runs.first().first, 2, parentIndex),
                q->index(runs.last().second, 2, parentIndex), { Qt::DisplayRole, Qt::ToolTipRole });
            continue;
        }
        for (const auto& [first, last] : std::as_const(runs)) {
            Q_EMIT q->dataChanged(q->index(first, 2, parentIndex), q->index(last, 2, parentIndex),
                { Qt::DisplayRole, Qt::ToolTipRole });
        }
    }
}

void FileSystemModel::Private::forgetPending(FileSystemItem* item)
{
    if (typeTickets.isEmpty() && folderReads.empty() && readAheadFolders.empty()
        && readAheadListings.empty() && enteredLater.isEmpty())
        return;
    folderReads.erase(item);
    leaveReadAhead(item);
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
    if (defaultIconProvider && !item->ownInfo()) {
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
    if (item->m_statFailed || item->m_modified == 0)
        return systemLocale.toString(item->fileInfo().lastModified(), QLocale::ShortFormat);
    const qint64 ms = item->m_modified;
    const qint64 second = ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
    // Files of one folder were often written together.
    if (datesBySecond && second == lastDateSecond && !lastDateText.isNull())
        return lastDateText;
    QString text = dateTexts.text(ms);
    if (text.isNull()) {
        if (!datesBySecond)
            return dateTexts.slowText(ms);
        auto it = dateTextBySecond.constFind(second);
        if (it == dateTextBySecond.constEnd()) {
            if (dateTextBySecond.size() > 8192)
                dateTextBySecond.clear();
            it = dateTextBySecond.insert(second, dateTexts.slowText(ms));
        }
        text = it.value();
    }
    lastDateSecond = second;
    lastDateText = text;
    return text;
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
        if (left->ownInfo() || right->ownInfo())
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
    ++self->textVersion;
    self->systemLocale = QLocale::system();
    // The cache by second holds only while the format shows no milliseconds.
    const QString dateFormat = systemLocale.dateTimeFormat(QLocale::ShortFormat);
    self->datesBySecond = !dateFormat.contains(QLatin1Char('z'));
    dateTexts.reset(systemLocale);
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

} // namespace wyl
