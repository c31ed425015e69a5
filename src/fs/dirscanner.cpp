// SPDX-License-Identifier: LGPL-2.1-or-later
#include "dirscanner_p.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>

namespace wyl::detail {

namespace {

// Expects the mode of a link's target: a link's own mode would come out as Other, so next() sorts
// links out before it calls this.
ScanEntry::Kind kindOf(mode_t mode)
{
    if (S_ISREG(mode))
        return ScanEntry::File;
    if (S_ISDIR(mode))
        return ScanEntry::Dir;
    return ScanEntry::Other;
}

void takeStat(ScanEntry& entry, const struct stat& st)
{
    entry.statKnown = true;
    entry.size = st.st_size;
    // Whole milliseconds, the rest of the nanoseconds cut off: 5 s and 1999999 ns give 5001. The
    // widening comes before the product, so a 32-bit time_t cannot overflow it.
    entry.modified = qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000;
}

// Decodes a name as QFile::decodeName() does, and tells whether it comes back unchanged.
// ASCII, which most names are, is taken as it is and always comes back; the rest is decoded
// and checked byte for byte.
QString decodeName(const char* raw, bool* representable)
{
    const char* c = raw;
    // Where char is signed, bytes from 0x80 up are negative and would pass for ASCII without the
    // cast.
    while (*c && uchar(*c) < 0x80)
        ++c;
    if (!*c) {
        *representable = true;
        return QString::fromLatin1(raw, c - raw);
    }
    QString decoded = QFile::decodeName(raw);
    *representable = QFile::encodeName(decoded) == raw;
    return decoded;
}

} // namespace

DirScanner::DirScanner(const QString& path)
{
    // With an empty path or a failed opendir() the handle stays null, and next() then reports the
    // end at once.
    if (!path.isEmpty())
        m_dir = ::opendir(QFile::encodeName(path).constData());
}

DirScanner::~DirScanner()
{
    if (m_dir)
        ::closedir(m_dir);
}

bool DirScanner::next(ScanEntry& entry)
{
    if (!m_dir)
        return false;
    const dirent* de = ::readdir(m_dir);
    // Points into storage that the next readdir() or closedir() may overwrite or free, so
    // statLast() must run before next() is called again. At the end it becomes null, which turns
    // statLast() into a no-op.
    m_last = de;
    if (!de)
        return false;
    // Callers reuse one entry, and listFolder() moves from it; without the reset, statKnown or
    // isLink of the previous file would carry over.
    entry = ScanEntry();
    entry.name = decodeName(de->d_name, &entry.representable);
    const int fd = ::dirfd(m_dir);
    struct stat st;
    unsigned char type = de->d_type;
    // Some file systems leave the type out. The link itself is looked at first, so that a link
    // still reaches the DT_LNK case below and has its target resolved there.
    if (type == DT_UNKNOWN) {
        if (::fstatat(fd, de->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
            entry.kind = ScanEntry::Missing;
            // An entry that vanished since readdir() is still handed out, as false would end the
            // listing early.
            return true;
        }
        if (S_ISLNK(st.st_mode)) {
            type = DT_LNK;
        } else {
            entry.kind = kindOf(st.st_mode);
            takeStat(entry, st);
            return true;
        }
    }
    switch (type) {
    case DT_REG:
        entry.kind = ScanEntry::File;
        break;
    case DT_DIR:
        entry.kind = ScanEntry::Dir;
        break;
    case DT_LNK:
        entry.isLink = true;
        // Flags of 0 follow the link: one to a folder becomes a Dir with isLink set, and one whose
        // target cannot be reached becomes Missing.
        if (::fstatat(fd, de->d_name, &st, 0) == 0) {
            entry.kind = kindOf(st.st_mode);
            takeStat(entry, st);
        } else {
            entry.kind = ScanEntry::Missing;
        }
        break;
    default:
        entry.kind = ScanEntry::Other;
        break;
    }
    return true;
}

void DirScanner::statLast(ScanEntry& entry)
{
    if (entry.statKnown || !m_last || entry.kind == ScanEntry::Missing)
        return;
    struct stat st;
    // Links were resolved by next() already, so the entry itself is no link here.
    if (::fstatat(::dirfd(m_dir), m_last->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0)
        takeStat(entry, st);
}

EntryFilter::EntryFilter(const QStringList& nameFilters, QDir::Filters filters)
    : m_filters(filters)
{
    // Permission filters need access checks per entry; leave those to QDirIterator.
    if (filters & QDir::PermissionMask)
        m_supported = false;
    const Qt::CaseSensitivity cs
        = (filters & QDir::CaseSensitive) ? Qt::CaseSensitive : Qt::CaseInsensitive;
    m_patterns.reserve(nameFilters.size());
    for (const QString& pattern : nameFilters) {
        // The expression is anchored to the whole name: "*.txt" takes "a.txt" but not "a.txt.bak".
        QRegularExpression re = QRegularExpression::fromWildcard(pattern, cs);
        re.optimize();
        m_patterns.push_back(std::move(re));
    }
}

EntryFilter EntryFilter::qdirDefault()
{
    // Without Hidden and System, dot files and broken links are not counted, while "." and ".."
    // are.
    return EntryFilter(QStringList(), QDir::AllEntries);
}

bool EntryFilter::accepts(const ScanEntry& e) const
{
    const bool dotOrDotDot = e.isDotOrDotDot();
    if ((m_filters & QDir::NoDot) && e.name == QLatin1String("."))
        return false;
    if ((m_filters & QDir::NoDotDot) && e.name == QLatin1String(".."))
        return false;
    const bool isDir = e.kind == ScanEntry::Dir;
    const bool isFile = e.kind == ScanEntry::File;
    // One matching pattern is enough, and AllDirs exempts folders from the patterns.
    if (!m_patterns.empty() && !((m_filters & QDir::AllDirs) && isDir)) {
        bool matched = false;
        for (const QRegularExpression& re : m_patterns) {
            if (re.match(e.name).hasMatch()) {
                matched = true;
                break;
            }
        }
        if (!matched)
            return false;
    }
    const bool includeSystem = m_filters & QDir::System;
    if ((m_filters & QDir::NoSymLinks) && e.isLink) {
        // A broken link is kept only as a system entry.
        if (!includeSystem || e.exists())
            return false;
    }
    if (!(m_filters & QDir::Hidden) && !dotOrDotDot && e.name.startsWith(QLatin1Char('.')))
        return false;
    // Without System, a socket or a broken link is dropped here, but a working link to a device
    // passes.
    if (!includeSystem && (!(isFile || isDir || e.isLink) || (e.isLink && !e.exists())))
        return false;
    if (!(m_filters & (QDir::Dirs | QDir::AllDirs)) && isDir)
        return false;
    if (!(m_filters & QDir::Files) && isFile)
        return false;
    return true;
}

} // namespace wyl::detail
