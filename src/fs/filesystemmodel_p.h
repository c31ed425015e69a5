// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <wyl/filesystemitem.h>
#include <wyl/filesystemmodel.h>

#include "backgroundwork_p.h"
#include "datetexts_p.h"
#include "dirscanner_p.h"

#include <QElapsedTimer>
#include <QFileSystemWatcher>
#include <QHash>
#include <QIcon>
#include <QList>
#include <QLocale>
#include <QMimeDatabase>
#include <QMimeType>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QSortFilterProxyModel>
#include <QTimer>

#include <memory>
#include <unordered_map>
#include <vector>

class QFileIconProvider;

namespace wyl {

namespace detail {

/// Counts the language and locale changes of the application. Qt sends these events only to
/// the application object and to widgets, so a model, which is neither, can only see them
/// through an event filter on the application object, which sees every event of the
/// application. One filter serves every model of the process, and it does no more than
/// compare the receiver with the application object; the models compare the count with the
/// one their cached texts were made under before they use them.
class TextChangeWatcher : public QObject
{
    Q_OBJECT
public:
    /// The number of language and locale changes so far; starts watching on first use once
    /// the application object exists.
    static int generation()
    {
        if (!s_watching)
            watch();
        return s_generation;
    }
    bool eventFilter(QObject* watched, QEvent* event) override;
    ~TextChangeWatcher() override;

private:
    using QObject::QObject;
    static void watch();
    static inline bool s_watching = false;
    static inline int s_generation = 0;
};

} // namespace detail

class WYL_NO_EXPORT FileSystemModel::Private
{
public:
    explicit Private(FileSystemModel* model);

    bool isAttached(const FileSystemItem* item) const;
    QModelIndex indexOf(const FileSystemItem* item, int column = 0) const;
    /// Appends @p children to @p parent and tells the views when @p parent is in the tree.
    void appendChildren(FileSystemItem* parent, const QList<FileSystemItem*>& children);
    void removeChildAt(FileSystemItem* parent, int row);
    /// Takes the children at @p rows out of @p parent and returns them; the views hear of
    /// each run of adjacent rows once.
    QList<FileSystemItem*> removeChildRows(FileSystemItem* parent, QList<int> rows);
    /// Whether @p rows (sorted) lie in so many runs that announcing each costs more than
    /// announcing them together.
    static bool isScattered(const QList<int>& rows);
    /// Moves the children of @p parent at @p rows (sorted, each once) behind all others in one
    /// change of the layout when they lie scattered over many runs, and gives their new rows.
    void gatherRowsAtEnd(FileSystemItem* parent, const QModelIndex& parentIndex, QList<int>& rows);
    /// Announces new data for the children of @p parent at @p rows, one run at a time: in
    /// every column, or in @p firstColumn to @p lastColumn for @p roles only.
    void childrenChanged(FileSystemItem* parent, QList<int> rows, int firstColumn = 0,
        int lastColumn = -1, const QList<int>& roles = {});
    /// Forgets every answer hasChildren() keeps, as after a change of the filters.
    void forgetChildAnswers(FileSystemItem* item);

    /// The type text of @p item, looked up once per node. A file whose name does not settle
    /// its type gets the type its name suggests at once, and the one its content gives once
    /// a worker has looked at it (see refineTypes()).
    QString typeText(FileSystemItem* item) const;
    /// The position in the type tables of the MIME type @p mime; uncached when they are full.
    quint16 typeOfMime(const QMimeType& mime) const;
    quint16 typeOfMime(const QString& name, const QString& comment) const;
    /// Sends the files whose type waits for their content to workers.
    void sendTypeRequests();
    struct RefinedType
    {
        FileSystemItem* node;
        quint64 ticket;
        QString mime;
        QString comment;
    };
    /// Takes the types the worker found for the files of sendTypeRequests(); they are shown
    /// a moment later, together with those found meanwhile (see showFoundTypes()).
    void refineTypes(const std::vector<RefinedType>& refined);
    /// Gives the nodes the types found so far and announces them.
    void showFoundTypes();
    /// Forgets what workers are still finding out about @p item and every node below it, as
    /// it leaves the tree.
    void forgetPending(FileSystemItem* item);
    /// Announces the types refined for @p nodes: their Type texts and icons.
    void typesChanged(const std::vector<FileSystemItem*>& nodes);
    QIcon icon(FileSystemItem* item) const;
    QString dateText(FileSystemItem* item) const;
    /// The size shown in the Size column for a file.
    static qint64 size(FileSystemItem* item);
    /// Whether @p left sorts before @p right in @p column by the values this model shows
    /// (the date column by time); both are files, or both folders.
    bool lessThan(FileSystemItem* left, FileSystemItem* right, int column, Qt::CaseSensitivity cs,
        bool localeAware) const;
    /// Forgets the cached texts and icons when the language or locale changed since they were
    /// made.
    void checkTextGeneration() const;
    /// Forgets every cached text and icon, those of the nodes included.
    void clearTextCaches() const;
    /// Forgets the type and icon of @p item, so that they are looked up again.
    static void forgetType(FileSystemItem* item);
    static void forgetTypes(FileSystemItem* item);

    /// Lists @p folder in a worker and takes the listing in the main thread: in parts, each
    /// shown as it comes, when @p inParts, else at once, like a reading of the folder. A
    /// filter the worker cannot apply reads the folder here and now instead.
    void readInBackground(FileSystemItem* folder, bool inParts);
    /// The order in which the rows of a folder read in parts arrive: that of a sort proxy over
    /// this model, when one sorts by a value the listing holds. A proxy inserts a part
    /// whose rows are neighbours in its order as one run; rows scattered over its order cost
    /// it one insertion each, and each insertion a pass over every row it already shows.
    struct PartOrder
    {
        // -1 for the listing's own order.
        int column = -1;
        Qt::SortOrder order = Qt::AscendingOrder;
        Qt::CaseSensitivity cs = Qt::CaseSensitive;
        bool localeAware = false;
    };
    PartOrder partOrder() const;
    /// Sorts @p entries as a FileSystemSortProxyModel sorting by @p order sorts their rows.
    static void sortListing(std::vector<detail::ScanEntry>& entries, const PartOrder& order);
    /// Takes a part of the listing of @p folder, or the rest of it when @p last, which is
    /// first @p sorted in partOrder() when it is to be shown in parts.
    void takeListing(FileSystemItem* folder, quint64 ticket, detail::FolderListing part, bool last,
        bool sorted = false);
    /// Shows the next entries listed for @p folder, as many as take the main thread a moment.
    void showListed(FileSystemItem* folder);
    void scheduleShowing(FileSystemItem* folder);

    /// Starts following @p folder, just read, on disk when the model watches.
    void watchFolder(FileSystemItem* folder);
    /// Whether @p folder was read and may have changed since without the model knowing.
    bool isStale(const FileSystemItem* folder) const
    {
        return watching && folder->m_populated && !(folder->m_state & FileSystemItem::Watched);
    }
    /// Stops following @p item and every folder below it.
    void unwatchTree(FileSystemItem* item);
    void unwatchAll();
    void folderChanged(const QString& path);
    /// Reads again every folder that changed since the last call.
    void applyChanges();

    /// Answers whether @p folder, not read yet, holds an entry, as a view asks for every row
    /// it shows: a folder of at most readAheadSize entries is listed whole while the budget
    /// allows, and its rows are added before a view opens it (see showReadAheads()). -1 when
    /// the answer is left to FileSystemItem::hasChildren(), else 0 or 1.
    int readAhead(FileSystemItem* folder);
    /// Adds the rows of the folders readAhead() listed, each as one insertion into a folder
    /// that views show closed.
    void showReadAheads();
    /// Whether @p folder holds rows read ahead that nobody has entered yet: entering reads it
    /// again, so that what a view opens is what is on disk at that moment.
    bool isReadAhead(const FileSystemItem* folder) const
    {
        return !readAheadFolders.empty() && readAheadFolders.count(folder) > 0;
    }
    /// Reads @p folder, read ahead, again after its parent found it changed: its rows stay
    /// read ahead, or leave when it has grown too large for that.
    void readAheadAgain(FileSystemItem* folder);
    /// Adds the rows of @p listing, read ahead, to @p folder, which is not followed on disk
    /// while views show it closed.
    void showReadAhead(FileSystemItem* folder, detail::FolderListing& listing);
    /// Forgets the listing read ahead for @p folder that waits to be shown, or every one
    /// when @p folder is null.
    void dropWaitingListing(const FileSystemItem* folder);
    /// Lists @p folder into @p listing unless it holds more than readAheadSize entries the
    /// filters accept; false then.
    bool listSmallFolder(const FileSystemItem* folder, const detail::EntryFilter& accepted,
        detail::FolderListing& listing) const;
    /// Reads @p folder, read before, again in the next turn of the event loop: a view asks
    /// for it in the middle of its layout, which must not see rows go under it, and the rows
    /// it shows meanwhile are those of the last reading.
    void readEnteredLater(FileSystemItem* folder);
    /// Forgets that @p folder was read ahead, as it is read for itself or leaves the tree.
    void leaveReadAhead(const FileSystemItem* folder);

    FileSystemModel* const q;
    FileSystemItem* root = nullptr;

    // Folders read are followed through inotify; their changes are gathered for a moment and
    // then read at once, so that a burst of changes costs one reading of each folder.
    bool watching = true;
    // Not children of the model, whose QObject children are the application's.
    std::unique_ptr<QFileSystemWatcher> watcher;
    QHash<QString, FileSystemItem*> watched;
    QSet<QString> changedFolders;
    std::unique_ptr<QTimer> changeTimer;
    // The most folders watched at once; beyond the system's limit (or this one, which
    // WYL_FS_WATCH_LIMIT sets for a process that wants to leave watches to others) folders
    // are read again when entered.
    int watchLimit = -1;
    bool watchesExhausted = false;
    bool toldExhausted = false;
    QString currentPath;
    QStringList headers;
    QFileIconProvider* iconProvider = nullptr;
    QDir::Filters filter;
    QStringList nameFilters;
    bool nameFilterDisabled = false;
    FileSytemProgress* progressInfo = nullptr;

    // While the model resets, rows are not announced one by one.
    bool resetting = false;
    // Changes whenever the cached texts are emptied, which changes the type texts of every
    // node without a change of any row to announce.
    quint64 textVersion = 0;
    // Nonzero while the views are being told of a change.
    int announcing = 0;
    // A view lays out every row it shows again whenever rows arrive in a folder it shows
    // open, so each folder opened after its rows came costs a layout of everything shown.
    // Small folders whose "has children" is asked are therefore listed there and then (the
    // folder is open for the question anyway), and their rows added while views show them
    // closed. Such a folder is not watched, and it is read again when it is entered. At most
    // readAheadLimit rows (WYL_FS_READ_AHEAD_LIMIT, 0 switches it off) wait in folders nobody
    // entered: about 27 MB at the most, what a sort proxy keeps for them included.
    static constexpr size_t readAheadSize = 128;
    qsizetype readAheadLimit = qsizetype(1) << 17;
    qsizetype readAheadRows = 0;
    std::unordered_map<const FileSystemItem*, qsizetype> readAheadFolders;
    std::unordered_map<FileSystemItem*, detail::FolderListing> readAheadListings;
    bool readAheadScheduled = false;
    // Folders read before and entered, waiting for their reading in the next turn; only
    // compared, never followed, as a node may be gone by then.
    QSet<const FileSystemItem*> enteredLater;
    // While a folder is read, its new children are gathered here and announced together.
    FileSystemItem* collecting = nullptr;
    QList<FileSystemItem*> collected;
    // The path and name of the entry a node is being made for while a folder is read.
    QString pendingPath;
    const QString* pendingName = nullptr;

    // The type, icon and date columns dominate reading a large folder. Each node keeps the
    // positions of its type text and icon in the tables below, so that the icon provider and
    // the MIME database are asked once per node at most. With the default provider the
    // answer for a regular file depends only on its MIME type (and for the icon on whether it
    // is a link), and a file whose name settles its MIME type (see SuffixTypes) is not looked
    // up at all; a provider set by the application is asked once for each node.
    bool defaultIconProvider = true;
    QLocale systemLocale;
    bool datesBySecond = true;
    mutable detail::DateTexts dateTexts;
    mutable int textGeneration = -1;
    // Files whose type waits for a worker's look at their content, with the ticket of their
    // request: an answer counts only for the node and the request it was made for. A node
    // leaves this table before it is deleted or taken out of the tree.
    mutable QHash<FileSystemItem*, quint64> typeTickets;
    // A request names its file by the node's own name, which it shares, and the path of the
    // folder, which the requests of one folder share: a path of its own for each of many
    // thousand files waiting would cost more than their nodes' names.
    struct TypeRequest
    {
        FileSystemItem* node;
        quint64 ticket;
        QString name;
    };
    struct TypeTask
    {
        const FileSystemItem* folderNode = nullptr;
        QString folder;
        std::vector<TypeRequest> requests;
    };
    // Tasks of at most typeTaskSize files, so that none grows beyond what one worker takes.
    static constexpr size_t typeTaskSize = 2048;
    mutable std::vector<TypeTask> typeRequests;
    void findTypes(TypeTask task);
    mutable quint64 nextTicket = 0;
    // Types found and not yet shown. Each showing costs a sorting proxy a look at every row
    // it announces, and the rows of a large folder's types are spread all over it, so types
    // are shown together, the less often the more a showing costs: the main thread spends a
    // small share of its time on them, and a folder's types cost it what its rows cost,
    // however many parts the workers send.
    std::vector<RefinedType> foundTypes;
    std::unique_ptr<QTimer> typeTimer;
    qint64 typeShowingCost = 0;
    // Folders a worker lists, with what it has listed and not yet shown. An answer counts
    // only for the reading it was asked for, and a node leaves this table before it is
    // deleted, taken out of the tree or read here.
    struct FolderRead
    {
        quint64 ticket = 0;
        bool inParts = false;
        bool done = false;
        bool scheduled = false;
        // The folder changed while it was listed: read it again once this reading is shown.
        bool again = false;
        detail::FolderListing listed;
        size_t shown = 0;
        // Entries shown in one turn of the event loop, from what the last part cost per row
        // and how long the event loop took after it.
        size_t partSize = 256;
        double nsPerRow = 0;
        size_t lastCount = 0;
        QElapsedTimer clock;
        qint64 partEnded = 0;
    };
    // The time a part and the views' work after it may take the main thread, in ns, short of
    // what a user notices as a stall.
    static constexpr qint64 turnBudget = 30'000'000;
    std::unordered_map<FileSystemItem*, FolderRead> folderReads;
    bool backgroundReading = false;
    // The sort proxies over this model; each adds itself when it takes the model as source.
    QList<QPointer<const QSortFilterProxyModel>> sortProxies;
    // Replies of workers arrive through the channel at the receiver, which the model owns.
    std::unique_ptr<QObject> receiver;
    std::shared_ptr<detail::ReplyChannel> channel;
    // Whether any node holds a position in the tables.
    mutable bool nodesIndexed = false;
    mutable QMimeDatabase mimeDatabase;
    mutable QList<QString> typeTexts;
    // For each type text the MIME type it stands for, empty for the others.
    mutable QList<QString> typeMimes;
    mutable QHash<QString, quint16> typeByMime;
    mutable QHash<QString, quint16> typeByText;
    // Type text positions by the MIME types of SuffixTypes.
    mutable std::vector<quint16> typeBySuffix;
    mutable quint16 folderType = 0;
    mutable quint16 unknownType = 0;
    mutable QList<QIcon> icons;
    // Icons of the default provider by type text position, for files and links to files.
    mutable std::vector<quint16> iconByType[2];
    mutable quint16 folderIcon[2] = { 0, 0 };
    mutable int iconOptions = 0;
    mutable QHash<qint64, quint16> iconByKey;
    mutable QHash<qint64, QString> dateTextBySecond;
    mutable qint64 lastDateSecond = 0;
    mutable QString lastDateText;
};

} // namespace wyl
