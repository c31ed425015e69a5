// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <wyl/wyl_export.h>

#include <QAbstractItemModel>
#include <QDir>
#include <QFileInfo>
#include <QSortFilterProxyModel>
#include <QStringList>

#include <memory>

class QFileIconProvider;

namespace wyl {

class FileSystemItem;

/// Receives the progress of reading a folder; implemented by the application and handed to
/// FileSystemModel::setProgressInfo(). The model calls beginProgress(), setProgress() for
/// every entry and once more with the total, then endProgress().
///
/// Implement it to show a bar while a large folder is read:
///
/// @snippet fs/filesystemmodel.cpp progress
///
/// The model calls it on the main thread, in the middle of reading, and only for folders it
/// reads at once (not with FileSystemModel::setBackgroundReading()). The model does not own
/// it: the application keeps it alive while it is set.
///
/// @see FileSystemModel::setProgressInfo(), BusyIndicator
class WYL_EXPORT FileSytemProgress
{
public:
    virtual ~FileSytemProgress();

    /// A folder of @p maximum entries is about to be read; @p determinate is true when
    /// @p maximum is the number the progress will reach.
    virtual void beginProgress(int minimum, int maximum, bool determinate) = 0;
    /// @p value entries have been read.
    virtual void setProgress(int value) = 0;
    /// For the application's own use (the model never calls it): a text to show beside the
    /// progress.
    virtual void setProgressText(const QString& text);
    /// For the application's own use (the model never calls it): a new range.
    virtual void setProgressRange(int minimum, int maximum);
    /// The folder has been read.
    virtual void endProgress() = 0;
};

/// An item model over a lazily read tree of files and folders below chosen base folders, in
/// the columns "Name", "Size", "Type" and "Date Modified". A folder is read when a view
/// fetches its rows or the application moves to a path; every row added or removed is
/// announced, so proxies and views stay consistent.
///
/// Use it instead of QFileSystemModel where the tree must show exactly what is on disk as
/// soon as it is asked for (setCurrentPath() reads at once), where a subclass adds its own
/// data per node (createItem()), or where large folders report their progress. Put a
/// FileSystemSortProxyModel between it and the view for folders first:
///
/// @snippet fs/filesystemmodel.cpp tree
///
/// Folders of many thousand entries on a slow disk can be read in a worker thread instead:
///
/// @snippet fs/filesystemmodel.cpp background
///
/// The nodes behind the indexes:
///
/// @snippet fs/filesystemmodel.cpp items
///
/// Use the model from the main thread only; with background reading it lists folders in
/// worker threads of its own and adds their rows on the main thread. The model owns its
/// nodes (FileSystemItem) and its icon provider; the progress receiver stays the caller's.
/// Pointers to nodes are valid until their rows are removed.
///
/// @see FileSystemItem, FileSystemSortProxyModel, DirBrowser, FileSytemProgress
class WYL_EXPORT FileSystemModel : public QAbstractItemModel
{
    Q_OBJECT
public:
    /// A model over the drives of the system, listing all entries except "." and "..".
    explicit FileSystemModel(QObject* parent = nullptr);
    /// A model over @p folders, listing all entries except "." and "..".
    explicit FileSystemModel(const QStringList& folders, QObject* parent = nullptr);
    ~FileSystemModel() override;

    using QObject::parent;

    ///@{
    /// Replaces every base folder (and all nodes below them) by @p folders; views are reset.
    void setBaseFolders(const QList<QFileInfo>& folders);
    void setBaseFolders(const QStringList& folders);
    ///@}
    ///@{
    /// Appends a top-level row for @p info; duplicates are not checked.
    void addBaseFolder(const QFileInfo& info);
    void addBaseFolder(const QString& path);
    ///@}
    /// Removes the top-level row whose path is @p path, with everything below it; any other
    /// path changes nothing.
    void removeBaseFolder(const QString& path);
    /// The absolute paths of the base folders, in row order.
    QStringList baseFolders() const;

    ///@{
    /// The entries listed when a folder is read; new settings apply to folders read later.
    QDir::Filters filter() const;
    void setFilter(QDir::Filters filters);
    ///@}
    ///@{
    /// The wildcard patterns names must match; empty while the name filter is disabled.
    QStringList nameFilters() const;
    void setNameFilters(const QStringList& filters);
    ///@}
    /// Whether the name filters are ignored, so that every name is listed.
    bool nameFilterDisabled() const;
    /// Ignores the name filters when @p disabled is true; applies to folders read later.
    void setNameFilterDisabled(bool disabled);
    /// The provider of icons and type texts; the model owns it.
    QFileIconProvider* iconProvider() const;
    /// Takes ownership of @p provider and deletes the previous, different one.
    void setIconProvider(QFileIconProvider* provider);
    ///@{
    /// The receiver of folder-reading progress; not owned, may be null.
    FileSytemProgress* progressInfo() const;
    void setProgressInfo(FileSytemProgress* progress);
    ///@}

    /// Makes @p path known to the tree (creating missing nodes without looking at the disk),
    /// reads its folder if that has not been read, and returns its index.
    QModelIndex setCurrentPath(const QString& path);
    ///@{
    /// Whether the model follows every folder it has read on disk (the default): entries
    /// created, deleted, renamed or changed by other programs appear, disappear or update
    /// shortly after, a burst of changes at once. When the system can watch no more folders,
    /// the others are read again when they are entered. Switching it off stops following
    /// every folder; switching it on follows every folder read so far.
    bool isWatching() const;
    void setWatching(bool watching);
    ///@}
    ///@{
    /// Whether folders are read in a worker thread (off by default): a view fetching a folder
    /// or setCurrentPath() returns at once, and the rows arrive in parts without holding up
    /// the event loop; the progress receiver is not told. A first part comes as soon as it
    /// is listed, the rest once the folder is listed, in the order of a
    /// FileSystemSortProxyModel over the model (by name, size or date), so that the proxy
    /// takes each part as one run of rows.
    /// Otherwise a folder is read at once when asked for, with progress. populateItem() reads
    /// at once either way.
    bool backgroundReading() const;
    void setBackgroundReading(bool background);
    ///@}
    /// Stops following the folder of @p folder and every folder below it, for a folder no
    /// longer shown (a view connects its collapsed() signal here); while watching, it is read
    /// again when it is entered.
    void unwatchFolder(const QModelIndex& folder);

    /// The path last given to setCurrentPath().
    QString currentPath() const;
    /// The index of the node whose path is @p path; invalid for the empty path or an
    /// unknown one.
    QModelIndex index(const QString& path, int column = 0) const;
    /// The index of @p item; invalid for null, for the root and for nodes outside the tree.
    QModelIndex index(FileSystemItem* item, int column = 0) const;
    /// The node of @p index, or null for an invalid index or one of another model (a proxy's,
    /// say), which also gets a warning.
    FileSystemItem* item(const QModelIndex& index) const;
    /// The node of @p index, or the root for an invalid index or one without a node.
    FileSystemItem* getItem(const QModelIndex& index) const;
    /// The path of the node of @p index; empty for an invalid index.
    QString absolutePath(const QModelIndex& index) const;
    /// Whether @p index is a folder (symbolic links followed).
    bool isDir(const QModelIndex& index) const;
    /// Reads the folder of @p item (nothing for null).
    void populateItem(FileSystemItem* item);
    /// Announces that the data of @p item changed; its type and icon are asked of the icon
    /// provider again. The provider is asked once for each node otherwise.
    void itemChanged(FileSystemItem* item);

    /// The index of the entry at @p row and @p column in the folder of @p parent.
    QModelIndex index(
        int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    /// The index of the folder that holds @p index; invalid for a base folder.
    QModelIndex parent(const QModelIndex& index) const override;
    /// The number of entries read so far in the folder of @p parent.
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    /// Four columns: Name, Size, Type and Date Modified.
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    /// True for folders, read or not, so that views offer to open them. A folder not read
    /// yet is looked into once; one of at most 128 entries is then listed whole, and its rows
    /// arrive in the next turn of the event loop while views still show it closed (up to
    /// 131,072 such rows in folders nobody has entered). It is not followed on disk until it
    /// is entered (canFetchMore() and fetchMore() read it again), so that rows arrive in
    /// folders views show closed, which they take at little cost, rather than in an open one,
    /// after which a QTreeView lays out every row it shows again.
    bool hasChildren(const QModelIndex& parent = QModelIndex()) const override;
    /// True while the folder of @p parent has not been read, while its rows were only read
    /// ahead (see hasChildren()), or, while watching, when it was read but is not followed on
    /// disk.
    bool canFetchMore(const QModelIndex& parent) const override;
    /// Reads the folder of @p parent, announcing the rows it adds.
    void fetchMore(const QModelIndex& parent) override;
    /// The name, size, type or date of an entry, its icon, or its path as Qt::UserRole.
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    /// Keeps the file system as it is: nothing can be edited through the model.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    /// The column titles Name, Size, Type and Date Modified.
    QVariant headerData(
        int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    /// Entries are enabled and selectable; nothing is editable.
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    /// Makes every node of the tree; a subclass may return its own FileSystemItem subclass,
    /// which must be constructed with @p parent. The root and base folders made while the
    /// model itself is constructed come from this class; a subclass that wants its own calls
    /// setBaseFolders() again from its constructor.
    virtual FileSystemItem* createItem(const QFileInfo& info, FileSystemItem* parent);

Q_SIGNALS:
    /// A folder read in a worker thread, a first time or again after it changed on disk, is
    /// complete in the model.
    void directoryLoaded(const QString& path);

private:
    friend class FileSystemItem;
    friend class FileSystemSortProxyModel;
    class Private;
    std::unique_ptr<Private> const d;
};

/// Sorts a FileSystemModel by the chosen column with folders before files in both orders.
/// Over a FileSystemModel it sorts by the values the model shows, the date column by the
/// modification time; over any other model by QSortFilterProxyModel's rules.
///
/// Use it between a FileSystemModel and a sorting view (see the example of FileSystemModel);
/// indexes of the view are the proxy's, so map them with mapToSource() before asking the
/// model. A QObject of the main thread, owned by its parent.
///
/// @see FileSystemModel, DirBrowser
class WYL_EXPORT FileSystemSortProxyModel : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    /// A proxy with no source model yet.
    explicit FileSystemSortProxyModel(QObject* parent = nullptr);
    ~FileSystemSortProxyModel() override;

    /// Sorts @p sourceModel, a FileSystemModel or any other.
    void setSourceModel(QAbstractItemModel* sourceModel) override;
    /// Also true for a folder of a FileSystemModel whose rows are being read in the
    /// background and have not arrived yet, when the model knows it has children.
    bool hasChildren(const QModelIndex& parent = QModelIndex()) const override;

protected:
    /// Folders before files in either order; then, for the display role of a
    /// FileSystemModel, names and type texts as QSortFilterProxyModel compares texts, sizes
    /// as numbers and dates by time.
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    class Private;
    std::unique_ptr<Private> const d;
};

} // namespace wyl
