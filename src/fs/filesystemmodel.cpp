// SPDX-License-Identifier: LGPL-2.1-or-later
#include <wyl/filesystemmodel.h>

#include "filesystemmodel_p.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QEvent>
#include <QFile>
#include <QFileIconProvider>
#include <QIcon>
#include <QMimeType>
#include <QTimer>

#include <typeinfo>

namespace wyl {

FileSytemProgress::~FileSytemProgress() = default;

void FileSytemProgress::setProgressText(const QString&) { }

void FileSytemProgress::setProgressRange(int, int) { }

TextCacheGuard::TextCacheGuard(std::function<void()> clear, QObject* parent)
    : QObject(parent)
    , m_clear(std::move(clear))
{
    if (QCoreApplication::instance())
        QCoreApplication::instance()->installEventFilter(this);
}

bool TextCacheGuard::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == QCoreApplication::instance()
        && (event->type() == QEvent::LanguageChange || event->type() == QEvent::LocaleChange))
        m_clear();
    return false;
}

FileSystemModel::Private::Private(FileSystemModel* model)
    : q(model)
    , headers({ QStringLiteral("Name"), QStringLiteral("Size"), QStringLiteral("Type"),
          QStringLiteral("Date Modified") })
    , iconProvider(new QFileIconProvider)
    , filter(QDir::AllEntries | QDir::NoDotAndDotDot)
{
    clearTextCaches();
    new TextCacheGuard([this] { clearTextCaches(); }, model);
}

void FileSystemModel::Private::clearTextCaches()
{
    systemLocale = QLocale::system();
    // The cache by second holds only while the format shows no milliseconds.
    datesBySecond = !systemLocale.dateTimeFormat(QLocale::ShortFormat).contains(QLatin1Char('z'));
    defaultIconProvider = iconProvider && typeid(*iconProvider) == typeid(QFileIconProvider);
    typeTextByMime.clear();
    dateTextBySecond.clear();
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
    parent->m_children.append(children);
    if (announce) {
        q->endInsertRows();
        --announcing;
    }
}

void FileSystemModel::Private::removeChildAt(FileSystemItem* parent, int row)
{
    const bool announce = !resetting && isAttached(parent);
    if (announce) {
        ++announcing;
        q->beginRemoveRows(indexOf(parent), row, row);
    }
    FileSystemItem* child = parent->m_children.takeAt(row);
    if (child->m_parent == parent)
        child->m_listed = false;
    if (announce) {
        q->endRemoveRows();
        --announcing;
    }
}

QString FileSystemModel::Private::typeText(FileSystemItem* item) const
{
    if (!iconProvider)
        return QString();
    item->ensureKind();
    // QFileIconProvider names a regular file by its MIME type's comment; only the MIME
    // lookup depends on the file, the comment is looked up once per type.
    if (defaultIconProvider && item->m_kind == FileSystemItem::FileKind) {
        const QString path = item->absoluteFilePath();
        QFile file(path);
        const QMimeType mime = mimeDatabase.mimeTypeForFileNameAndData(path, &file);
        auto it = typeTextByMime.constFind(mime.name());
        if (it == typeTextByMime.constEnd()) {
            const QString comment = mime.comment();
            it = typeTextByMime.insert(mime.name(), comment.isEmpty() ? mime.name() : comment);
        }
        return it.value();
    }
    return iconProvider->type(item->fileInfo());
}

QString FileSystemModel::Private::dateText(FileSystemItem* item) const
{
    item->ensureStat();
    if (item->m_statFailed || item->m_modified == 0 || !datesBySecond)
        return systemLocale.toString(item->fileInfo().lastModified(), QLocale::ShortFormat);
    const qint64 ms = item->m_modified;
    const qint64 second = ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
    auto it = dateTextBySecond.constFind(second);
    if (it != dateTextBySecond.constEnd())
        return it.value();
    if (dateTextBySecond.size() > 8192)
        dateTextBySecond.clear();
    const QString text
        = systemLocale.toString(QDateTime::fromMSecsSinceEpoch(ms), QLocale::ShortFormat);
    dateTextBySecond.insert(second, text);
    return text;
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
    d->resetting = true;
    delete d->root;
    delete d->iconProvider;
}

void FileSystemModel::setBaseFolders(const QList<QFileInfo>& folders)
{
    ++d->announcing;
    beginResetModel();
    d->resetting = true;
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
}

QStringList FileSystemModel::nameFilters() const
{
    return d->nameFilterDisabled ? QStringList() : d->nameFilters;
}

void FileSystemModel::setNameFilters(const QStringList& filters)
{
    d->nameFilters = filters;
}

bool FileSystemModel::nameFilterDisabled() const
{
    return d->nameFilterDisabled;
}

void FileSystemModel::setNameFilterDisabled(bool disabled)
{
    d->nameFilterDisabled = disabled;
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
    // A folder known only through paths below it has not been read yet either.
    if (node != d->root && (node->childCount() == 0 || !node->isPopulated()))
        node->populate();
    return index(path, 0);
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
    // The root and nodes outside the tree have no index to announce.
    const QModelIndex changed = index(item, 0);
    if (changed.isValid())
        Q_EMIT dataChanged(changed, changed);
}

QModelIndex FileSystemModel::index(int row, int column, const QModelIndex& parent) const
{
    if (parent.isValid() && parent.column() != 0)
        return QModelIndex();
    if (column < 0 || column >= d->headers.size())
        return QModelIndex();
    FileSystemItem* child = getItem(parent)->childAt(row);
    return child ? createIndex(row, column, child) : QModelIndex();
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
    return !node->isPopulated();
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
    FileSystemItem* node = getItem(index);
    node->checkForUpdate();
    if (column == 0 && role == Qt::DecorationRole) {
        const QVariant own = node->data(Qt::DecorationRole);
        if (own.typeId() == QMetaType::QIcon && !own.value<QIcon>().isNull())
            return own;
        return d->iconProvider ? QVariant(d->iconProvider->icon(node->fileInfo())) : QVariant();
    }
    if (column == 0 && role == Qt::ToolTipRole)
        return node->data(Qt::ToolTipRole);
    switch (column) {
    case 0:
        return node->fileName();
    case 1:
        if (node->isDir())
            return QString();
        node->ensureStat();
        return node->m_statFailed ? node->fileInfo().size() : node->m_size;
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

FileSystemSortProxyModel::FileSystemSortProxyModel(QObject* parent)
    : QSortFilterProxyModel(parent)
{
}

FileSystemSortProxyModel::~FileSystemSortProxyModel() = default;

bool FileSystemSortProxyModel::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    if (const auto* model = dynamic_cast<const FileSystemModel*>(sourceModel())) {
        const bool leftDir = model->isDir(left);
        const bool rightDir = model->isDir(right);
        if (leftDir && !rightDir)
            return sortOrder() == Qt::AscendingOrder;
        if (!leftDir && rightDir)
            return sortOrder() == Qt::DescendingOrder;
    }
    return QSortFilterProxyModel::lessThan(left, right);
}

} // namespace wyl
