// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <wyl/wyl_export.h>

#include <QFileInfo>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

class QColor;

namespace wyl {

class FileSystemModel;

namespace detail {
struct FolderListing;
}

/// One node of a FileSystemModel's tree: a file or folder on disk, a base folder of the model,
/// or the invisible root above the base folders. A folder's children are read from disk only
/// when populate() is called, or created one path component at a time by createSubPath().
///
/// A node owns its children. It is made with its parent and adds itself to the parent's
/// children; the model tells its views about every row added or removed that way.
///
/// An application meets nodes through FileSystemModel::item() and getItem(), to look at an
/// entry's QFileInfo without going through the model's roles, and derives from it to keep
/// data of its own per entry (FileSystemModel::createItem()):
///
/// @snippet fs/filesystemmodel.cpp items
///
/// Nodes live on the main thread with their model. The model owns the root, and every node
/// its children; deleting a node removes its row and everything below it, and the views are
/// told. A pointer to a node is valid until its row is removed.
///
/// @see FileSystemModel
class WYL_EXPORT FileSystemItem
{
public:
    /// Makes a node for @p info below @p parent (null for the invisible root) and appends it
    /// to the parent's children.
    FileSystemItem(FileSystemModel* model, const QFileInfo& info, FileSystemItem* parent);
    /// Deletes the children; a node deleted on its own also leaves its parent's children.
    virtual ~FileSystemItem();

    FileSystemItem(const FileSystemItem&) = delete;
    FileSystemItem& operator=(const FileSystemItem&) = delete;

    /// The model the node belongs to.
    FileSystemModel* model() const;
    /// The node above this one; null for the root.
    FileSystemItem* parent() const;
    /// The file or folder of the node; an empty QFileInfo for the root.
    QFileInfo fileInfo() const;
    /// The node's path: empty for the root, the absolute path for a base folder, and the
    /// parent's path, "/" and the file name below (so children of "/" begin with "//").
    QString absoluteFilePath() const;
    /// True once populate() has run.
    bool isPopulated() const;

    /// The number of children read or made so far.
    int childCount() const;
    /// The child at @p i, or null when @p i is out of range.
    FileSystemItem* childAt(int i) const;
    /// The children in row order; the node keeps owning them.
    QList<FileSystemItem*> children() const;
    /// The node's position among its parent's children; 0 for the root.
    int childNumber() const;
    /// Appends @p child unless it is already a child, and makes this node its parent; a child
    /// still listed elsewhere leaves its former parent first. Its path stays the one it had.
    /// A node of another model, or one above this node, is refused with a warning.
    void addChild(FileSystemItem* child);
    /// Takes @p child out of the children without deleting it; the caller then owns it, and
    /// the model no longer shows it or anything below it.
    void removeChild(FileSystemItem* child);

    /// The name shown for the node: empty for the root, the path for a base folder without a
    /// file name (such as "/"), otherwise the file name.
    QString fileName() const;
    /// Whether the node is a folder (symbolic links followed).
    bool isDir() const;
    /// Whether the node is a folder with known children or with at least one listed entry.
    /// A folder not read yet looks at the disk once; the answer holds until the folder is
    /// read, its parent finds it changed when read again, or the model's filters change.
    bool hasChildren() const;

    /// Called by the model before it answers a data request for the node; does nothing here.
    virtual void checkForUpdate();
    /// The value stored for @p role (Qt::EditRole counts as Qt::DisplayRole).
    virtual QVariant data(int role) const;
    /// Stores @p value for @p role and lets the model announce the change.
    virtual void setData(int role, const QVariant& value);
    /// Stores @p color under Qt::BackgroundRole.
    virtual void setBackgroundColor(const QColor& color);

    /// Reads the folder with the model's filters, appending the entries not known yet and
    /// updating the size and time of known ones. Nodes of entries listed before and gone now
    /// are removed and deleted; nodes made only for a path stay. Nothing is sorted.
    void populate();

    /// Compares the node's path with @p parts from component @p start (a negative start counts
    /// as 0, here and in the other functions taking components): -1 when the node is
    /// not on the path, 0 when it is the path, otherwise the component where matching goes on.
    int checkPath(const QStringList& parts, int start) const;
    /// The node below this one whose path is @p parts, or null.
    FileSystemItem* matchPath(const QStringList& parts, int start);
    /// This node if its path is @p path, else the node below it whose path is @p path (from
    /// the root: anywhere in the tree), or null.
    FileSystemItem* matchPath(const QString& path);
    /// The deepest node below this one that lies on @p parts; this node if none does.
    FileSystemItem* lastKnownPath(const QStringList& parts, int start);
    /// The deepest node of the whole tree on @p path; the root if no base folder is on it.
    FileSystemItem* lastKnownPath(const QString& path);
    /// Creates nodes for @p parts from @p index on, one below the other, and returns the last.
    FileSystemItem* appendPath(const QStringList& parts, int index);
    /// Creates the nodes missing for @p path without looking at the disk and returns the
    /// node for the whole path.
    FileSystemItem* createSubPath(const QString& path);

private:
    friend class FileSystemModel;
    friend class FileSystemSortProxyModel;

    enum Kind : quint8
    {
        UnknownKind,
        FileKind,
        DirKind,
        OtherKind,
        MissingKind
    };

    // A child found by reading its folder, named @p name, made this way when the model's
    // own createItem() would make it: no QFileInfo of its path is needed for that.
    struct ReadChild
    {
    };
    FileSystemItem(ReadChild, FileSystemModel* model, const QString& name, FileSystemItem* parent);
    // Takes the folder's entries from @p listing, made by a worker, rather than reading the
    // folder; a listing that is only a part (@p complete false) adds and updates entries and
    // leaves the folder unread.
    void populateFrom(detail::FolderListing* listing, bool complete);
    void attachToParent();
    void keepOwnPath();
    void ensureStat() const;
    void ensureKind() const;
    bool isBaseFolder() const;
    int childCheck(int prefixResult, int ownCount, const QStringList& parts) const;
    template<typename Found>
    FileSystemItem* walk(const QStringList& parts, int start, Found onNoMatch);

    // Most nodes are files, which never have children, keep no values of their own and take
    // their path from the parent: a folder's children, a node's own path and its stored
    // values live behind one pointer, made on first use, which leaves every node of a file
    // small.
    struct Extra
    {
        QList<FileSystemItem*> children;
        // Base folders and nodes moved elsewhere keep a path of their own.
        std::unique_ptr<QFileInfo> ownInfo;
        QHash<int, QVariant> data;
    };
    class ChildList
    {
    public:
        using List = QList<FileSystemItem*>;
        operator const List&() const { return m_extra ? m_extra->children : none(); }
        qsizetype size() const { return m_extra ? m_extra->children.size() : 0; }
        bool isEmpty() const { return !m_extra || m_extra->children.isEmpty(); }
        FileSystemItem* at(qsizetype i) const { return m_extra->children.at(i); }
        FileSystemItem* value(qsizetype i, FileSystemItem* fallback) const
        {
            return m_extra ? m_extra->children.value(i, fallback) : fallback;
        }
        bool contains(FileSystemItem* child) const
        {
            return m_extra && m_extra->children.contains(child);
        }
        qsizetype indexOf(FileSystemItem* child) const
        {
            return m_extra ? m_extra->children.indexOf(child) : -1;
        }
        List::const_iterator begin() const { return static_cast<const List&>(*this).cbegin(); }
        List::const_iterator end() const { return static_cast<const List&>(*this).cend(); }
        /// The list to change, made on first use.
        List& edit() { return extra().children; }
        /// Takes every child out.
        List take() { return m_extra ? std::exchange(m_extra->children, List()) : List(); }
        /// The node's rarely used parts, made on first use.
        Extra& extra()
        {
            if (!m_extra)
                m_extra = std::make_unique<Extra>();
            return *m_extra;
        }
        const Extra* extraIfAny() const { return m_extra.get(); }

    private:
        static const List& none()
        {
            static const List empty;
            return empty;
        }
        std::unique_ptr<Extra> m_extra;
    };
    // The own path of a base folder or of a node moved elsewhere; null for the others.
    const QFileInfo* ownInfo() const
    {
        const Extra* extra = m_children.extraIfAny();
        return extra ? extra->ownInfo.get() : nullptr;
    }

    // A node exists for every file of every folder read, so its members are kept lean and
    // inline rather than behind a private part; its path is derived from the parent chain.
    // What sorting and reading cells use comes first, so that it shares few cache lines.
    mutable Kind m_kind = UnknownKind;
    mutable bool m_statDone = false;
    mutable bool m_statFailed = false;
    mutable bool m_isLink = false;
    bool m_populated = false;
    bool m_reading = false;
    // Whether the parent lists this node; a node taken out with removeChild() may outlive it.
    bool m_listed = false;
    enum State : quint8
    {
        // The answer of hasChildren() for a folder not read, and whether it is known.
        ChildrenAsked = 0x01,
        ChildrenFound = 0x02,
        // The entry was found on disk by a reading of its folder, so a later reading that
        // no longer finds it removes the node.
        SeenOnDisk = 0x04,
        // The model follows the folder on disk.
        Watched = 0x08,
        // A worker looks at the file's content for its type (see the model's typeTickets).
        TypePending = 0x10,
    };
    mutable quint8 m_state = 0;
    // Positions in the model's tables of type texts and icons; 0 until looked up.
    mutable quint16 m_typeIndex = 0;
    mutable quint16 m_iconIndex = 0;
    mutable int m_row = 0; // position in the parent's children
    // Views ask every row whether it has children at each relayout: the answer for a file
    // comes from the first bytes of the node.
    ChildList m_children;
    QString m_name; // file name, or the absolute path of a node with ownInfo()
    mutable qint64 m_size = 0;
    mutable qint64 m_modified = 0; // milliseconds since the epoch, 0 when unknown
    FileSystemModel* m_model;
    FileSystemItem* m_parent;
};

} // namespace wyl
