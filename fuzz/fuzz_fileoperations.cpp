// SPDX-License-Identifier: LGPL-2.1-or-later
// Copying, removing and trashing folders whose entries have any names the system allows, valid
// UTF-8 or not: an entry no QString path can name must never make an operation act on another.
#include "fuzzsupport.h"

#include <wyl/fileutils.h>

#include <QSet>

#include <algorithm>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fuzzer/FuzzedDataProvider.h>

namespace {
// Kept as encoded bytes, because the entries made below it may have names that no QString can
// carry to the system calls.
QByteArray work;

// Reads the names straight from the system, without Qt's decoding. They are sorted because readdir
// promises no order and the callers compare whole lists with ==. A folder that cannot be opened
// gives an empty list, the same as an empty one.
QList<QByteArray> rawEntries(const QByteArray& folder)
{
    QList<QByteArray> names;
    if (DIR* stream = ::opendir(folder.constData())) {
        while (const dirent* entry = ::readdir(stream)) {
            const QByteArray name(entry->d_name);
            if (name != "." && name != "..")
                names.append(name);
        }
        ::closedir(stream);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// lstat does not follow links, so a link to a folder counts as a plain entry and no recursion goes
// through it. A path that does not exist gives false.
bool isFolder(const QByteArray& path)
{
    // The keyword "struct" is needed, since the function stat hides the type of the same name.
    struct stat status
    {
    };
    return ::lstat(path.constData(), &status) == 0 && S_ISDIR(status.st_mode);
}

// Paths relative to @p folder; folders end with "/".
QList<QByteArray> rawTree(const QByteArray& folder, const QByteArray& prefix = QByteArray())
{
    // Each folder comes before its contents: a folder "b" holding a file "c" gives "b/", then
    // "b/c". The trailing "/" is what tells a folder from a file later on.
    QList<QByteArray> tree;
    for (const QByteArray& name : rawEntries(folder)) {
        if (isFolder(folder + '/' + name)) {
            tree.append(prefix + name + '/');
            tree.append(rawTree(folder + '/' + name, prefix + name + '/'));
        } else {
            tree.append(prefix + name);
        }
    }
    return tree;
}

// Contents go first, since rmdir takes only empty folders. Results are ignored: a missing path
// falls to unlink, which just fails, so the first run needs no special case.
void removeRawTree(const QByteArray& path)
{
    if (isFolder(path)) {
        for (const QByteArray& name : rawEntries(path))
            removeRawTree(path + '/' + name);
        ::rmdir(path.constData());
    } else {
        ::unlink(path.constData());
    }
}

bool nameless(const QByteArray& name)
{
    // A name has a path only if it survives the way to QString and back. In a UTF-8 locale a lone
    // byte 0xFF decodes to U+FFFD, which encodes to three other bytes, so such a name is nameless.
    return QFile::encodeName(QFile::decodeName(name)) != name;
}

// What removeDir leaves of @p tree: hidden entries and those no path names, with everything in
// them and the folders on the way to them.
QSet<QByteArray> expectedLeft(const QList<QByteArray>& tree)
{
    QSet<QByteArray> left;
    for (const QByteArray& entry : tree) {
        // Without the "/" cut off, "b/" would split into "b" and an empty part.
        const QList<QByteArray> parts = entry.chopped(entry.endsWith('/') ? 1 : 0).split('/');
        // Stops at the first part that is hidden or nameless. One such part anywhere on the way
        // keeps the entry, so for "a/.b/c" the file "c" stays because of ".b".
        qsizetype kept = -1;
        for (qsizetype i = 0; i < parts.size() && kept < 0; ++i) {
            if (parts.at(i).startsWith('.') || nameless(parts.at(i)))
                kept = i;
        }
        if (kept < 0)
            continue;
        left.insert(entry);
        QByteArray folder;
        // The folders above a kept entry must stay as well: "a/.b/c" adds "a/" and "a/.b/". The
        // last part is left out because the entry itself is already in the set.
        for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
            folder += parts.at(i) + '/';
            left.insert(folder);
        }
    }
    return left;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    wyl::fuzz::startApplication();
    work = QFile::encodeName(wyl::fuzz::homePath()) + "/operations";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider input(data, size);
    removeRawTree(work);
    // The trash must start empty, because the check further down expects exactly one entry in it.
    removeRawTree(QFile::encodeName(wyl::fuzz::homePath()) + "/.local/share/Trash");
    const QByteArray album = work + "/album";
    ::mkdir(work.constData(), 0700);
    ::mkdir(album.constData(), 0700);

    // Only folders that were really created are added, so every parent drawn from this list
    // exists, and folders can nest.
    QList<QByteArray> folders { album };
    const int entries = input.ConsumeIntegralInRange(1, 8);
    for (int i = 0; i < entries && input.remaining_bytes() > 0; ++i) {
        const bool folder = input.ConsumeBool();
        const QByteArray parent
            = folders.at(input.ConsumeIntegralInRange<qsizetype>(0, folders.size() - 1));
        const std::string bytes = input.ConsumeRandomLengthString(255);
        QByteArray name(bytes.data(), qsizetype(bytes.size()));
        // A "/" would turn the name into a path of several parts, and a NUL would end the C string
        // early.
        name.replace('/', '_');
        name.replace('\0', '_');
        if (name.isEmpty() || name == "." || name == "..")
            continue;
        const QByteArray path = parent + '/' + name;
        if (folder) {
            if (::mkdir(path.constData(), 0700) == 0)
                folders.append(path);
        } else {
            // O_EXCL makes a repeated name fail instead of overwriting the earlier file; the entry
            // is then skipped.
            const int descriptor = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
            if (descriptor >= 0) {
                const bool written
                    = ::write(descriptor, name.constData(), size_t(name.size())) == name.size();
                // close comes first in the condition, so the descriptor is closed even when the
                // write fell short.
                wyl::fuzz::check(::close(descriptor) == 0 && written, "a file is written");
            }
        }
    }

    // Read back from the disk rather than recorded above, since some entries may have failed to be
    // created.
    const QList<QByteArray> tree = rawTree(album);
    const bool named = std::none_of(tree.cbegin(), tree.cend(), [](const QByteArray& entry) {
        // A folder's entry ends with "/", so its last part is empty. An empty name survives the
        // round trip and does not count as nameless.
        const QList<QByteArray> parts = entry.split('/');
        return std::any_of(parts.cbegin(), parts.cend(), nameless);
    });
    const QString albumPath = QFile::decodeName(album);

    const bool copied = wyl::FileUtils::duplicateFileSystemItem(albumPath);
    // One nameless entry at any depth must make the whole copy fail, while hidden entries must be
    // copied like the others.
    wyl::fuzz::check(copied == named, "a folder is copied exactly when every name has a path");
    wyl::fuzz::check(rawTree(album) == tree, "the original stays as it was");
    if (copied) {
        wyl::fuzz::check(rawTree(album + " (copy)") == tree, "the copy holds every entry");
        removeRawTree(album + " (copy)");
    }
    // This holds for both outcomes: a successful copy was removed just above, and a failed one
    // must have left nothing beside the album.
    wyl::fuzz::check(rawEntries(work) == QList<QByteArray> { "album" }, "no partial copy stays");

    // A file at the top, trashed: its entry names its path byte for byte.
    const auto top = std::find_if(tree.cbegin(), tree.cend(),
        [](const QByteArray& entry) { return !entry.contains('/') && !nameless(entry); });
    QList<QByteArray> rest = tree;
    if (top != tree.cend()) {
        const QByteArray path = album + '/' + *top;
        wyl::fuzz::check(wyl::FileUtils::moveToTrash(QFile::decodeName(path)), "a file is trashed");
        const QByteArray trash = QFile::encodeName(wyl::fuzz::homePath()) + "/.local/share/Trash";
        const QList<QByteArray> infos = rawEntries(trash + "/info");
        wyl::fuzz::check(infos.size() == 1, "one trash entry");
        QFile info(QFile::decodeName(trash + "/info/" + infos.first()));
        wyl::fuzz::check(info.open(QIODevice::ReadOnly), "the trash entry reads");
        const QList<QByteArray> lines = info.readAll().split('\n');
        // The text ends with a line break, so splitting three lines gives four parts, the last one
        // empty.
        wyl::fuzz::check(lines.size() == 4 && lines.at(0) == "[Trash Info]"
                && lines.at(1).startsWith("Path=") && lines.at(2).startsWith("DeletionDate=")
                && lines.at(3).isEmpty(),
            "the trash entry has its three lines");
        // The first 5 characters are "Path="; the rest is percent-encoded, which lets the bytes be
        // compared exactly.
        wyl::fuzz::check(QByteArray::fromPercentEncoding(lines.at(1).mid(5)) == path,
            "the trash entry names the file");
        // The trashed file has left the album. If it was hidden, expectedLeft would otherwise
        // still count it as kept.
        rest.removeOne(*top);
    }

    // Must be worked out before removeDir runs, from the list taken earlier, as the disk no longer
    // tells afterwards.
    const QSet<QByteArray> left = expectedLeft(rest);
    const bool removed = wyl::FileUtils::removeDir(albumPath);
    wyl::fuzz::check(removed == left.isEmpty(), "removeDir is true exactly when all went");
    // If the album itself is gone, this list is empty, which matches an empty expected set.
    const QList<QByteArray> after = rawTree(album);
    wyl::fuzz::check(QSet<QByteArray>(after.cbegin(), after.cend()) == left,
        "removeDir keeps hidden and unnamed entries only");
    return 0;
}
