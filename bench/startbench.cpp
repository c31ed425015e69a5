// SPDX-License-Identifier: LGPL-2.1-or-later
//
// Compares the start of an application on WYLUtils with that of a bare Qt application that
// shows the same menus and main window.
//
//   startbench [--runs N] [--bare PROGRAM] [--wyl PROGRAM]
//
// It runs startbare and startwyl (by default the ones beside it) N times each (default 11),
// alternating which of the two goes first, headless (QT_QPA_PLATFORM=offscreen) with a
// temporary home so that no settings of the user are read. Each run is timed from just
// before its process starts to the end of its main window's first paint; the resident memory
// and the number of shared libraries mapped are taken at that point. It prints the medians
// and the ratios of the application on WYLUtils to the bare one. First it checks that both
// show the same menus.

#include <QCoreApplication>
#include <QList>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTextStream>

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <optional>

namespace {

struct Run
{
    double milliseconds = 0;
    double residentMegabytes = 0;
    int libraries = 0;
};

qint64 monotonicNanoseconds()
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

QProcessEnvironment benchEnvironment(const QString& home)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("QT_ACCESSIBILITY"), QStringLiteral("0"));
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/.cache"));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home);
    return environment;
}

std::optional<QByteArray> output(const QString& program, const QStringList& arguments,
    const QProcessEnvironment& environment, qint64* started = nullptr)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    if (started)
        *started = monotonicNanoseconds();
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0) {
        std::fprintf(stderr, "startbench: %s did not run to its end: %s\n", qPrintable(program),
            qPrintable(process.errorString()));
        return std::nullopt;
    }
    return process.readAllStandardOutput();
}

std::optional<Run> runOnce(const QString& program, const QProcessEnvironment& environment)
{
    qint64 started = 0;
    const std::optional<QByteArray> line = output(program, {}, environment, &started);
    if (!line)
        return std::nullopt;
    // "painted NS rss KB libraries N"
    const QList<QByteArray> fields = line->trimmed().split(' ');
    if (fields.size() != 6 || fields.at(0) != "painted") {
        std::fprintf(stderr, "startbench: %s reported \"%s\"\n", qPrintable(program),
            line->trimmed().constData());
        return std::nullopt;
    }
    Run run;
    run.milliseconds = (fields.at(1).toLongLong() - started) / 1e6;
    run.residentMegabytes = fields.at(3).toLongLong() / 1024.0;
    run.libraries = fields.at(5).toInt();
    return run;
}

template<typename Value> double median(const QList<Run>& runs, Value Run::*field)
{
    QList<double> values;
    for (const Run& run : runs)
        values.append(double(run.*field));
    std::sort(values.begin(), values.end());
    const qsizetype n = values.size();
    return n % 2 ? values.at(n / 2) : (values.at(n / 2 - 1) + values.at(n / 2)) / 2;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    const auto option = [&arguments](const QString& name, const QString& fallback) {
        const qsizetype at = arguments.indexOf(name);
        return at >= 0 && at + 1 < arguments.size() ? arguments.at(at + 1) : fallback;
    };
    const QString folder = QCoreApplication::applicationDirPath();
    const QString bare = option(QStringLiteral("--bare"), folder + QStringLiteral("/startbare"));
    const QString wyl = option(QStringLiteral("--wyl"), folder + QStringLiteral("/startwyl"));
    const int runs = qMax(1, option(QStringLiteral("--runs"), QStringLiteral("11")).toInt());

    QTemporaryDir home;
    if (!home.isValid()) {
        std::fprintf(stderr, "startbench: no temporary folder\n");
        return 1;
    }
    const QProcessEnvironment environment = benchEnvironment(home.path());

    const std::optional<QByteArray> bareMenus
        = output(bare, { QStringLiteral("--menus") }, environment);
    const std::optional<QByteArray> wylMenus
        = output(wyl, { QStringLiteral("--menus") }, environment);
    if (!bareMenus || !wylMenus)
        return 1;
    if (*bareMenus != *wylMenus) {
        std::fprintf(stderr, "startbench: the two programs show different menus:\n%s\n%s",
            bareMenus->constData(), wylMenus->constData());
        return 1;
    }

    QList<Run> bareRuns;
    QList<Run> wylRuns;
    for (int i = 0; i < runs; ++i) {
        // Each pair in the other order, so that neither always runs with the caches the
        // other just warmed.
        const bool bareFirst = i % 2 == 0;
        for (int turn = 0; turn < 2; ++turn) {
            const bool isBare = (turn == 0) == bareFirst;
            const std::optional<Run> run = runOnce(isBare ? bare : wyl, environment);
            if (!run)
                return 1;
            (isBare ? bareRuns : wylRuns).append(*run);
        }
    }

    QTextStream out(stdout);
    out << "medians of " << runs << " alternating pairs, offscreen\n";
    out << qSetFieldWidth(14) << Qt::left << "" << qSetFieldWidth(16) << Qt::right
        << "first paint ms"
        << "RSS MB"
        << "libraries" << qSetFieldWidth(0) << '\n';
    const auto row = [&out](const char* name, const QList<Run>& list) {
        out << qSetFieldWidth(14) << Qt::left << name << qSetFieldWidth(16) << Qt::right
            << QString::number(median(list, &Run::milliseconds), 'f', 1)
            << QString::number(median(list, &Run::residentMegabytes), 'f', 1)
            << QString::number(median(list, &Run::libraries), 'f', 0) << qSetFieldWidth(0) << '\n';
    };
    row("bare Qt", bareRuns);
    row("WYLUtils", wylRuns);
    const double time = median(wylRuns, &Run::milliseconds) / median(bareRuns, &Run::milliseconds);
    const double memory
        = median(wylRuns, &Run::residentMegabytes) - median(bareRuns, &Run::residentMegabytes);
    out << "start-up ratio WYLUtils / bare: " << QString::number(time, 'f', 2) << "x\n";
    out << "memory: " << QString::number(memory, 'f', 1) << " MB more ("
        << QString::number(
               median(wylRuns, &Run::residentMegabytes) / median(bareRuns, &Run::residentMegabytes),
               'f', 2)
        << "x)\n";
    out << "libraries: "
        << QString::number(
               median(wylRuns, &Run::libraries) - median(bareRuns, &Run::libraries), 'f', 0)
        << " more\n";
    return 0;
}
