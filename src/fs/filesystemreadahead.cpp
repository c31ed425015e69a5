// SPDX-License-Identifier: LGPL-2.1-or-later
#include "filesystemmodel_p.h"

#include <QMetaObject>
#include <QPersistentModelIndex>

namespace wyl {

int FileSystemModel::Private::readAhead(FileSystemItem* folder)
{
    if (readAheadLimit <= 0 || resetting || !folder || folder == root || folder->m_populated)
        return -1;
    const detail::EntryFilter accepted(q->nameFilters(), filter);
    if (!accepted.isSupported())
        return -1;
    // Asked again, the folder may have changed since: a listing still waiting is replaced.
    dropWaitingListing(folder);
    detail::FolderListing listing;
    const bool small = listSmallFolder(folder, accepted, listing);
    if (listing.entries.empty())
        return 0;
    // Names left out are reported when the folder is entered, not while a view only shows it.
    const qsizetype rows = qsizetype(listing.entries.size());
    if (!small || listing.leftOut > 0 || readAheadRows + rows > readAheadLimit)
        return 1;
    readAheadRows += rows;
    readAheadListings[folder] = std::move(listing);
    // Added in a turn of their own: the question comes in the middle of a view's layout, which
    // must not see rows change under it.
    if (!std::exchange(readAheadScheduled, true)) {
        QMetaObject::invokeMethod(
            receiver.get(), [this] { showReadAheads(); }, Qt::QueuedConnection);
    }
    return 1;
}

bool FileSystemModel::Private::listSmallFolder(const FileSystemItem* folder,
    const detail::EntryFilter& accepted, detail::FolderListing& listing) const
{
    // The question opens the folder anyway, and a small folder comes whole with the first
    // read of its entries; sizes and times are left to the reading when it is entered.
    const detail::EntryFilter counted = detail::EntryFilter::qdirDefault();
    detail::DirScanner scanner(folder->absoluteFilePath());
    listing.opened = scanner.isOpen();
    detail::ScanEntry entry;
    while (scanner.next(entry)) {
        const bool counts = counted.accepts(entry);
        if (counts)
            ++listing.total;
        if (!entry.representable) {
            if (counts)
                ++listing.leftOut;
            continue;
        }
        if (!accepted.accepts(entry))
            continue;
        if (listing.entries.size() == readAheadSize)
            return false;
        listing.entries.push_back(std::move(entry));
    }
    return true;
}

void FileSystemModel::Private::readAheadAgain(FileSystemItem* folder)
{
    const detail::EntryFilter accepted(q->nameFilters(), filter);
    detail::FolderListing listing;
    const auto known = readAheadFolders.find(folder);
    if (known == readAheadFolders.end())
        return;
    const bool small = accepted.isSupported() && folder->isDir()
        && listSmallFolder(folder, accepted, listing) && listing.leftOut == 0;
    if (!small) {
        // Left to be read when it is entered, as any folder not read.
        leaveReadAhead(folder);
        QList<int> rows;
        // Nodes made for a path below stay, as a reading keeps them.
        for (int row = 0; row < folder->childCount(); ++row) {
            if (folder->childAt(row)->m_state & FileSystemItem::SeenOnDisk)
                rows.append(row);
        }
        qDeleteAll(removeChildRows(folder, rows));
        folder->m_populated = false;
        folder->m_state &= quint8(~(FileSystemItem::ChildrenAsked | FileSystemItem::ChildrenFound));
        return;
    }
    showReadAhead(folder, listing);
}

void FileSystemModel::Private::showReadAhead(FileSystemItem* folder, detail::FolderListing& listing)
{
    // Shown closed, the folder is not followed on disk; entering it reads it again.
    const bool watchingNow = std::exchange(watching, false);
    folder->populateFrom(&listing, true);
    watching = watchingNow;
    // The reading took the folder out of the table.
    const qsizetype rows = folder->childCount();
    readAheadRows += rows;
    readAheadFolders[folder] = rows;
}

void FileSystemModel::Private::showReadAheads()
{
    readAheadScheduled = false;
    // One at a time from the table itself: receivers of an insertion may remove nodes, and
    // leaving the tree takes a node out of the table (see leaveReadAhead()).
    while (!readAheadListings.empty()) {
        const auto next = readAheadListings.begin();
        FileSystemItem* folder = next->first;
        detail::FolderListing listing = std::move(next->second);
        readAheadListings.erase(next);
        const qsizetype rows = qsizetype(listing.entries.size());
        readAheadRows -= rows;
        if (folder->m_populated || !isAttached(folder))
            continue;
        showReadAhead(folder, listing);
    }
}

void FileSystemModel::Private::readEnteredLater(FileSystemItem* folder)
{
    if (enteredLater.contains(folder))
        return;
    enteredLater.insert(folder);
    QMetaObject::invokeMethod(
        receiver.get(),
        [this, folder, later = QPersistentModelIndex(indexOf(folder))] {
            enteredLater.remove(folder);
            if (later.isValid() && later.internalPointer() == folder)
                folder->populate();
        },
        Qt::QueuedConnection);
}

void FileSystemModel::Private::dropWaitingListing(const FileSystemItem* folder)
{
    if (!folder) {
        for (const auto& [waiting, listing] : readAheadListings)
            readAheadRows -= qsizetype(listing.entries.size());
        readAheadListings.clear();
        return;
    }
    const auto listed = readAheadListings.find(const_cast<FileSystemItem*>(folder));
    if (listed != readAheadListings.end()) {
        readAheadRows -= qsizetype(listed->second.entries.size());
        readAheadListings.erase(listed);
    }
}

void FileSystemModel::Private::leaveReadAhead(const FileSystemItem* folder)
{
    // Read or gone, the folder waits for no reading of the next turn; should the node's
    // memory serve another folder, that one is read when it is entered.
    enteredLater.remove(folder);
    if (readAheadFolders.empty() && readAheadListings.empty())
        return;
    dropWaitingListing(folder);
    const auto shown = readAheadFolders.find(folder);
    if (shown != readAheadFolders.end()) {
        readAheadRows -= shown->second;
        readAheadFolders.erase(shown);
    }
}

} // namespace wyl
