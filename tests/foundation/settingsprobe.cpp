// SPDX-License-Identifier: LGPL-2.1-or-later
// Stores every value of wyl::Settings in one run and reports them in the next, so that the
// tests see what survives a restart: "settingsprobe ini|native write|change|sync|read FILE FOLDER
// [UID]"; "change" stores another language over the one read from the file, "sync" does too
// and prints whether Settings::sync() said it reached the disk ("synced=1" or "synced=0").
// With UID (as root), the probe runs as that user, to see files it may not write.
// All modes print what Settings reads back, one "key=value" per line.
#include <wyl/settings.h>

#include <QCoreApplication>
#include <QSettings>
#include <QTextStream>

#include <cstdlib>
#include <memory>

#include <grp.h>
#include <unistd.h>

namespace {

void report(const wyl::Settings& s)
{
    QTextStream out(stdout);
    out << "version=" << s.applicationVersion() << '\n'
        << "language=" << s.language() << '\n'
        << "recentFiles=" << s.recentFiles().join(QLatin1Char('|')) << '\n'
        << "hasSubscribed=" << s.hasSubscribed() << '\n'
        << "lastFileDirectory=" << s.lastFileDirectory() << '\n';
    for (int location = 0; location <= 10; ++location) {
        out << "location" << location << '='
            << s.lastFileDirectory(QStandardPaths::StandardLocation(location)) << '\n';
    }
    out << "position=" << s.mainWindowPosition().x() << ',' << s.mainWindowPosition().y() << '\n'
        << "size=" << s.mainWindowSize().width() << 'x' << s.mainWindowSize().height() << '\n'
        << "maximized=" << s.isMainWindowMaximized() << '\n'
        << "geometry=" << s.mainWindowGeometry().toHex() << '\n'
        << "state=" << s.mainWindowState().toHex() << '\n'
        << "custom=" << s.value(QStringLiteral("/general/custom/deeper")).toString() << '\n';
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 6) {
        const auto user = uid_t(std::atoi(argv[5]));
        if (::setgroups(0, nullptr) != 0 || ::setgid(user) != 0 || ::setuid(user) != 0)
            return 3;
    }
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 5 && args.size() != 6)
        return 2;
    const bool ini = args.at(1) == QLatin1String("ini");
    const bool write = args.at(2) == QLatin1String("write");
    const bool sync = args.at(2) == QLatin1String("sync");
    const bool change = sync || args.at(2) == QLatin1String("change");
    const QString folder = args.at(4);
    std::unique_ptr<QSettings> store = ini
        ? std::make_unique<QSettings>(args.at(3), QSettings::IniFormat)
        : std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
            QStringLiteral("Example"), QStringLiteral("SettingsProbe"));
    wyl::Settings settings(store.get());
    if (write) {
        settings.setApplicationVersion(QStringLiteral("2.5"));
        settings.setLanguage(QStringLiteral("de"));
        settings.setRecentFiles(
            { folder + QStringLiteral("/a b.jpg"), QStringLiteral("/c,d.png") });
        settings.setHasSubscribed(true);
        settings.setLastFileDirectory(folder);
        for (int location = 0; location <= 10; ++location)
            settings.setLastFileDirectory(QStandardPaths::StandardLocation(location), folder);
        settings.setMainWindowPosition(QPoint(-5, 7));
        settings.setMainWindowSize(QSize(640, 480));
        settings.setIsMainWindowMaximized(true);
        settings.setMainWindowGeometry(QByteArray("\x01\x02geometry", 10));
        settings.setMainWindowState(QByteArray("state\x00\xff", 7));
        settings.setValue(QStringLiteral("/general/custom/deeper"), QStringLiteral("nested"));
        settings.sync();
    }
    bool synced = true;
    if (change) {
        settings.setLanguage(QStringLiteral("fr"));
        synced = settings.sync();
    }
    report(settings);
    if (sync)
        QTextStream(stdout) << "synced=" << synced << '\n';
    return store->status() == QSettings::NoError ? 0 : 1;
}
