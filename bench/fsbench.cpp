// SPDX-License-Identifier: LGPL-2.1-or-later
//
// Compares reading one large folder with wyl::FileSystemModel and with QFileSystemModel.
//
//   fsbench [--runs N] [--files N] [--folders N] [--base DIR]
//
// builds a folder of N files and N sub-folders in a temporary directory below DIR (default:
// the system's temporary folder), removes it at the end, and runs every measurement in a
// child process of its own, so that each model's peak memory is its own:
//   floor  a plain readdir + lstat walk of the folder;
//   wyl    FileSystemModel: list every row, sort through FileSystemSortProxyModel by name,
//          read every cell of the four columns once, then read the folder again;
//   qfs    QFileSystemModel: the same phases with a folders-first QSortFilterProxyModel.
// It prints the medians over the runs and their ratios.

#include <wyl/filesystemitem.h>
#include <wyl/filesystemmodel.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileSystemModel>
#include <QMap>
#include <QProcess>
#include <QSortFilterProxyModel>
#include <QTemporaryDir>
#include <QTextStream>

#include <dirent.h>
#include <fcntl.h>
#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

namespace {

using Figures = QMap<QString, double>;

double seconds(const QElapsedTimer& timer)
{
    return timer.nsecsElapsed() / 1e9;
}

// Resident set figures of this process from /proc/self/status, in bytes.
qint64 statusValue(const char* key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray prefix = QByteArray(key) + ':';
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').first().toLongLong() * 1024;
    }
    return -1;
}

qint64 heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return qint64(info.uordblks + info.hblkhd);
}

void print(const Figures& figures)
{
    QTextStream out(stdout);
    for (auto it = figures.begin(); it != figures.end(); ++it)
        out << it.key() << '=' << QString::number(it.value(), 'g', 10) << ' ';
    out << '\n';
}

int floorWalk(const QString& folder)
{
    QElapsedTimer timer;
    timer.start();
    const QByteArray path = QFile::encodeName(folder);
    DIR* dir = ::opendir(path.constData());
    if (!dir)
        return 1;
    const int fd = ::dirfd(dir);
    long entries = 0;
    qint64 bytes = 0;
    while (const dirent* entry = ::readdir(dir)) {
        struct stat st;
        if (::fstatat(fd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0) {
            bytes += st.st_size;
            ++entries;
        }
    }
    ::closedir(dir);
    print({ { QStringLiteral("floor"), seconds(timer) },
        { QStringLiteral("entries"), double(entries) } });
    return 0;
}

// Reads every cell of the four columns once, in the order the proxy shows them.
qint64 readCells(const QAbstractItemModel& model, const QModelIndex& parent)
{
    qint64 characters = 0;
    const int rows = model.rowCount(parent);
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < 4; ++column)
            characters += model.index(row, column, parent).data().toString().size();
    }
    return characters;
}

// The phases both models share once every row is listed: sorting through a folders-first
// proxy by name, then reading every cell once. False when the proxy does not show every row.
bool sortAndReadCells(QSortFilterProxyModel& proxy, QAbstractItemModel& model,
    const QModelIndex& base, int expected, const QElapsedTimer& total, qint64 rssBefore, Figures& f)
{
    QElapsedTimer timer;
    timer.start();
    proxy.setSourceModel(&model);
    proxy.sort(0, Qt::AscendingOrder);
    const QModelIndex proxyBase = proxy.mapFromSource(base);
    if (proxy.rowCount(proxyBase) != expected)
        return false;
    f[QStringLiteral("sort")] = seconds(timer);

    timer.restart();
    f[QStringLiteral("chars")] = double(readCells(proxy, proxyBase));
    f[QStringLiteral("cells")] = seconds(timer);
    f[QStringLiteral("total")] = seconds(total);
    f[QStringLiteral("rss_per_entry")] = double(statusValue("VmHWM") - rssBefore) / expected;
    return true;
}

int measureWyl(const QString& folder, int expected)
{
    Figures f;
    const qint64 rssBefore = statusValue("VmRSS");
    const qint64 heapBefore = heapInUse();
    QElapsedTimer total;
    total.start();

    QElapsedTimer timer;
    timer.start();
    wyl::FileSystemModel model(QStringList { folder });
    const QModelIndex base = model.index(0, 0);
    model.fetchMore(base);
    f[QStringLiteral("list")] = seconds(timer);
    if (model.rowCount(base) != expected) {
        qWarning("wyl: %d rows instead of %d", model.rowCount(base), expected);
        return 1;
    }
    f[QStringLiteral("heap_per_entry")] = double(heapInUse() - heapBefore) / expected;

    wyl::FileSystemSortProxyModel proxy;
    if (!sortAndReadCells(proxy, model, base, expected, total, rssBefore, f))
        return 1;

    timer.restart();
    model.populateItem(model.item(base));
    f[QStringLiteral("reread")] = seconds(timer);
    if (model.rowCount(base) != expected)
        return 1;
    f[QStringLiteral("node_size")] = double(sizeof(wyl::FileSystemItem));
    print(f);
    return 0;
}

class FoldersFirstProxy : public QSortFilterProxyModel
{
protected:
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override
    {
        const auto* model = static_cast<const QFileSystemModel*>(sourceModel());
        const bool leftDir = model->isDir(left);
        const bool rightDir = model->isDir(right);
        if (leftDir != rightDir)
            return sortOrder() == Qt::AscendingOrder ? leftDir : rightDir;
        return QSortFilterProxyModel::lessThan(left, right);
    }
};

int measureQfs(const QString& folder, int expected)
{
    Figures f;
    const qint64 rssBefore = statusValue("VmRSS");
    QElapsedTimer total;
    total.start();

    QElapsedTimer timer;
    timer.start();
    QFileSystemModel model;
    const QModelIndex base = model.setRootPath(folder);
    // QFileSystemModel reads in a thread and adds rows in batches from the event loop.
    while (model.rowCount(base) < expected) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        if (model.canFetchMore(base))
            model.fetchMore(base);
        if (timer.elapsed() > 600000) {
            qWarning("qfs: %d rows after ten minutes", model.rowCount(base));
            return 1;
        }
    }
    f[QStringLiteral("list")] = seconds(timer);

    FoldersFirstProxy proxy;
    if (!sortAndReadCells(proxy, model, base, expected, total, rssBefore, f))
        return 1;
    print(f);
    return 0;
}

bool buildTree(const QString& folder, int files, int folders)
{
    static const char* const suffixes[] = { ".jpg", ".png", ".txt", ".pdf", ".tif" };
    QDir dir(folder);
    for (int i = 0; i < folders; ++i) {
        if (!dir.mkdir(QStringLiteral("folder_%1").arg(i, 4, 10, QLatin1Char('0'))))
            return false;
    }
    const QByteArray prefix = QFile::encodeName(folder) + '/';
    for (int i = 0; i < files; ++i) {
        const QByteArray path
            = prefix + "photo_" + QByteArray::number(i).rightJustified(6, '0') + suffixes[i % 5];
        const int fd = ::open(path.constData(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
        if (fd < 0)
            return false;
        // A few bytes, so that sizes differ.
        const QByteArray content(i % 97, 'x');
        const bool written = ::write(fd, content.constData(), content.size()) == content.size();
        ::close(fd);
        if (!written)
            return false;
    }
    return true;
}

Figures parse(const QByteArray& line)
{
    Figures figures;
    for (const QByteArray& pair : line.trimmed().split(' ')) {
        const int eq = pair.indexOf('=');
        if (eq > 0)
            figures[QString::fromLatin1(pair.left(eq))] = pair.mid(eq + 1).toDouble();
    }
    return figures;
}

double median(QList<double> values)
{
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    const int n = values.size();
    return n % 2 ? values.at(n / 2) : (values.at(n / 2 - 1) + values.at(n / 2)) / 2;
}

int drive(const QStringList& args)
{
    int runs = 3;
    int files = 100000;
    int folders = 1000;
    QString baseDir = QDir::tempPath();
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args.at(i) == QLatin1String("--runs"))
            runs = args.at(i + 1).toInt();
        else if (args.at(i) == QLatin1String("--files"))
            files = args.at(i + 1).toInt();
        else if (args.at(i) == QLatin1String("--folders"))
            folders = args.at(i + 1).toInt();
        else if (args.at(i) == QLatin1String("--base"))
            baseDir = args.at(i + 1);
    }
    QTemporaryDir tmp(baseDir + QStringLiteral("/fsbench-XXXXXX"));
    if (!tmp.isValid())
        return 1;
    const QString folder = tmp.path() + QStringLiteral("/big");
    QDir().mkpath(folder);
    QTextStream out(stdout);
    out << "Building " << files << " files and " << folders << " folders in " << folder << "\n";
    out.flush();
    if (!buildTree(folder, files, folders)) {
        qWarning("could not build the folder");
        return 1;
    }
    const int expected = files + folders;

    auto child = [&](const QString& mode) -> Figures {
        QProcess process;
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(QCoreApplication::applicationFilePath(),
            { QStringLiteral("--child"), mode, folder, QString::number(expected) });
        if (!process.waitForFinished(-1) || process.exitCode() != 0) {
            qWarning("%s run failed", qPrintable(mode));
            return {};
        }
        return parse(process.readAllStandardOutput());
    };

    child(QStringLiteral("floor")); // warm the cache
    QMap<QString, QMap<QString, QList<double>>> all;
    const QStringList modes { QStringLiteral("floor"), QStringLiteral("wyl"),
        QStringLiteral("qfs") };
    for (int run = 0; run < runs; ++run) {
        for (int m = 0; m < modes.size(); ++m) {
            // Rotate the order from run to run, so that none always runs first.
            const QString mode = modes.at((m + run) % modes.size());
            const Figures figures = child(mode);
            if (figures.isEmpty())
                return 1;
            for (auto it = figures.begin(); it != figures.end(); ++it)
                all[mode][it.key()].append(it.value());
            out << "run " << run + 1 << ' ' << mode << ':';
            for (auto it = figures.begin(); it != figures.end(); ++it)
                out << ' ' << it.key() << '=' << QString::number(it.value(), 'g', 4);
            out << '\n';
            out.flush();
        }
    }

    auto med = [&](const QString& mode, const QString& key) { return median(all[mode][key]); };
    const double floorTime = med(QStringLiteral("floor"), QStringLiteral("floor"));
    out << "\nMedians of " << runs << " runs, " << expected << " entries, Qt " << qVersion()
        << "\n";
    out << QStringLiteral("floor (readdir + lstat)       %1 s\n").arg(floorTime, 0, 'f', 3);
    out << QStringLiteral("%1 %2 %3 %4\n")
               .arg(QString(), -29)
               .arg(QStringLiteral("wyl"), 10)
               .arg(QStringLiteral("QFileSystemModel"), 18)
               .arg(QStringLiteral("wyl/QFSM"), 10);
    for (const QString& key : { QStringLiteral("list"), QStringLiteral("sort"),
             QStringLiteral("cells"), QStringLiteral("total") }) {
        const double w = med(QStringLiteral("wyl"), key);
        const double q = med(QStringLiteral("qfs"), key);
        out << QStringLiteral("%1 %2 s %3 s %4\n")
                   .arg(key + QStringLiteral(" (s)"), -29)
                   .arg(w, 8, 'f', 3)
                   .arg(q, 16, 'f', 3)
                   .arg(w / q, 10, 'f', 2);
    }
    const double wRss = med(QStringLiteral("wyl"), QStringLiteral("rss_per_entry"));
    const double qRss = med(QStringLiteral("qfs"), QStringLiteral("rss_per_entry"));
    out << QStringLiteral("%1 %2 B %3 B %4\n")
               .arg(QStringLiteral("peak RSS growth per entry"), -29)
               .arg(wRss, 8, 'f', 0)
               .arg(qRss, 16, 'f', 0)
               .arg(wRss / qRss, 10, 'f', 2);
    out << "\nwyl listing / floor            " << med("wyl", "list") / floorTime
        << "   (goal <= 4.5)\n";
    out << "wyl end to end / floor         " << med("wyl", "total") / floorTime << "   (aim 5)\n";
    out << "wyl end to end / QFSM          " << med("wyl", "total") / med("qfs", "total")
        << "   (goal <= 0.5)\n";
    out << "QFSM end to end / floor        " << med("qfs", "total") / floorTime << "\n";
    out << "wyl re-read / first read       " << med("wyl", "reread") / med("wyl", "list")
        << "   (goal <= 1.2)\n";
    out << "wyl memory / QFSM memory       " << wRss / qRss << "   (goal <= 0.67)\n";
    out << "wyl heap per entry (malloc)    " << med("wyl", "heap_per_entry") << " B, of which "
        << med("wyl", "node_size") << " B the node object\n";
    out << "cells text length wyl / QFSM   " << med("wyl", "chars") << " / " << med("qfs", "chars")
        << "\n";
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() >= 5 && args.at(1) == QLatin1String("--child")) {
        const QString mode = args.at(2);
        const QString folder = args.at(3);
        const int expected = args.at(4).toInt();
        if (mode == QLatin1String("floor"))
            return floorWalk(folder);
        if (mode == QLatin1String("wyl"))
            return measureWyl(folder, expected);
        if (mode == QLatin1String("qfs"))
            return measureQfs(folder, expected);
        return 2;
    }
    return drive(args);
}
