// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <QDir>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <dirent.h>

#include <vector>

namespace wyl::detail {

/// One entry of a folder as the directory scan sees it, with its type resolved the way
/// QFileInfo resolves it (symbolic links followed).
struct ScanEntry
{
    enum Kind : quint8
    {
        File,
        Dir,
        Other,
        Missing
    };
    QString name;
    Kind kind = Other;
    bool isLink = false;
    // Filled when a stat was needed anyway to resolve the type (links, unknown types).
    bool statKnown = false;
    qint64 size = 0;
    qint64 modified = 0;
    // The entry's number among those the reader of the folder lists.
    int number = 0;
    // For a folder, whether it holds an entry the listing's filter accepts, when a worker
    // looked (childrenKnown).
    bool childrenKnown = false;
    bool hasChildren = false;
    // False when the name on disk does not come back from its QString: another file's name
    // (invalid UTF-8 becomes U+FFFD) or none, so no path made from the name reaches it.
    bool representable = true;

    bool isDotOrDotDot() const { return name == QLatin1String(".") || name == QLatin1String(".."); }
    bool exists() const { return kind != Missing; }
};

/// Reads a folder with readdir, resolving types from the directory entries and stat-ing only
/// links and entries of unknown type. It applies the same entry filters as QDirIterator, so
/// that a folder is read once instead of once for counting and once for listing.
class DirScanner
{
public:
    explicit DirScanner(const QString& path);
    ~DirScanner();
    DirScanner(const DirScanner&) = delete;
    DirScanner& operator=(const DirScanner&) = delete;

    bool isOpen() const { return m_dir != nullptr; }
    /// The next entry in directory order; false at the end.
    bool next(ScanEntry& entry);
    /// Fills the size and modification time of @p entry, the one next() gave last, with a
    /// stat relative to the open folder (links followed).
    void statLast(ScanEntry& entry);

private:
    DIR* m_dir = nullptr;
    const dirent* m_last = nullptr;
};

/// The entry filters and name patterns of a QDirIterator, evaluated on scan entries.
class EntryFilter
{
public:
    EntryFilter(const QStringList& nameFilters, QDir::Filters filters);
    /// False for filters that need file permissions; QDirIterator handles those itself.
    bool isSupported() const { return m_supported; }
    bool accepts(const ScanEntry& entry) const;
    /// The filter of a plain QDir(path), as QDir::count() applies it.
    static EntryFilter qdirDefault();

private:
    QDir::Filters m_filters;
    std::vector<QRegularExpression> m_patterns;
    bool m_supported = true;
};

/// What a worker found in a folder, or a part of it: the entries the filter accepts, in the
/// order the folder lists them, each with its size and time.
struct FolderListing
{
    /// Whether the folder could be read at all.
    bool opened = false;
    /// The entries QDir::count() counts, and those of them left out for their names.
    int total = 0;
    int leftOut = 0;
    std::vector<ScanEntry> entries;
};

/// Lists @p path with @p filter (one that isSupported()) into @p listing, stat-ing every
/// entry it accepts; safe in any thread. @p part is called with the listing whenever
/// @p wantsPart says so for the entries gathered, and may take them; it returns false to
/// stop the reading.
template<typename WantsPart, typename Part>
void listFolder(const QString& path, const EntryFilter& filter, FolderListing& listing,
    WantsPart wantsPart, Part part)
{
    const EntryFilter countFilter = EntryFilter::qdirDefault();
    DirScanner scanner(path);
    listing.opened = scanner.isOpen();
    ScanEntry entry;
    while (scanner.next(entry)) {
        const bool counted = countFilter.accepts(entry);
        if (counted)
            ++listing.total;
        if (!entry.representable) {
            if (counted)
                ++listing.leftOut;
            continue;
        }
        if (!filter.accepts(entry))
            continue;
        scanner.statLast(entry);
        listing.entries.push_back(std::move(entry));
        if (wantsPart(listing.entries.size()) && !part(listing))
            return;
    }
}

} // namespace wyl::detail
