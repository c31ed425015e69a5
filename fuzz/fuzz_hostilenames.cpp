// SPDX-License-Identifier: LGPL-2.1-or-later
// The file-system model over a folder of files with hostile names: any bytes but "/" and NUL,
// not valid UTF-8, control characters, very long, looking like "." or "..".
#include "fuzzsupport.h"

#include <wyl/filesystemmodel.h>

#include <QTemporaryDir>

#include <fuzzer/FuzzedDataProvider.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <set>
#include <string>

namespace {

// Walks every row below @p parent, reading what a view reads.
int visit(wyl::FileSystemModel& model, const QModelIndex& parent, int depth)
{
    // A model that loads on demand may report no rows before this, and the loop below would then
    // check nothing.
    if (model.canFetchMore(parent))
        model.fetchMore(parent);
    int rows = 0;
    for (int row = 0; row < model.rowCount(parent); ++row) {
        ++rows;
        for (int column = 0; column < model.columnCount(parent); ++column) {
            const QModelIndex index = model.index(row, column, parent);
            wyl::fuzz::check(index.isValid(), "every row has an index");
            wyl::fuzz::check(model.parent(index) == parent, "the index's parent");
            for (int role : { int(Qt::DisplayRole), int(Qt::DecorationRole), int(Qt::ToolTipRole),
                     int(Qt::EditRole) }) {
                // The value is dropped; the call is made only so that the model has to produce it.
                model.data(index, role);
            }
            model.flags(index);
        }
        const QModelIndex index = model.index(row, 0, parent);
        const QString path = model.absolutePath(index);
        if (!path.isEmpty()) {
            const QModelIndex found = model.index(path);
            // A path that finds no item is accepted, since a name that is not valid text may have
            // no usable path. Finding an item with another path is not.
            wyl::fuzz::check(!found.isValid() || model.absolutePath(found) == path,
                "a path leads back to its own item");
        }
        // The first call has depth 0, so three levels are walked: the model's top rows, the
        // entries below them, and the contents of those.
        if (depth < 2 && model.isDir(index))
            visit(model, index, depth + 1);
    }
    return rows;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    wyl::fuzz::startApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Each input gets a folder of its own, which is removed with its contents at the end of the
    // run. The model is declared later and therefore destroyed before that happens.
    QTemporaryDir dir(wyl::fuzz::homePath() + QLatin1String("/names-XXXXXX"));
    if (!dir.isValid())
        return 0;
    const std::string root = QFile::encodeName(dir.path()).toStdString();

    // Up to 16 names of up to 255 bytes; a first byte with the high bit set makes a folder.
    FuzzedDataProvider input(data, size);
    // Holds names after cleaning, because different inputs can become equal: "a/b" and "ab" both
    // give "ab", and the second is skipped.
    std::set<std::string> names;
    for (int i = 0; i < 16 && input.remaining_bytes() > 0; ++i) {
        const bool folder = input.ConsumeBool();
        std::string name = input.ConsumeRandomLengthString(255);
        std::string clean;
        for (char c : name) {
            if (c != '/' && c != '\0')
                clean += c;
        }
        if (clean.empty() || clean == "." || clean == ".." || !names.insert(clean).second)
            continue;
        const std::string path = root + '/' + clean;
        if (folder) {
            ::mkdir(path.c_str(), 0700);
            // The folder holds a file of its own name, so the same hostile bytes also occur one
            // level deeper and twice in one path.
            const std::string inner = path + "/" + clean;
            const int fd = ::open(inner.c_str(), O_CREAT | O_WRONLY, 0600);
            if (fd >= 0)
                ::close(fd);
        } else {
            const int fd = ::open(path.c_str(), O_CREAT | O_WRONLY, 0600);
            if (fd >= 0) {
                // A failed write is ignored on purpose, since the name matters here and not the
                // content.
                if (::write(fd, clean.data(), clean.size()) < 0) { }
                ::close(fd);
            }
        }
    }

    wyl::FileSystemModel model(QStringList { dir.path() });
    // Hidden is needed for names that begin with a dot; without it they would be left out of the
    // walk.
    model.setFilter(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    visit(model, QModelIndex(), 0);
    model.setCurrentPath(dir.path());
    return 0;
}
