// SPDX-License-Identifier: LGPL-2.1-or-later
// Stores every value of wyl::Settings in one run and reports them in the next, so that the
// tests see what survives a restart: "settingsprobe ini|native write|change|read FILE FOLDER";
// "change" stores another language over the one read from the file.
// Both modes print what Settings reads back, one "key=value" per line.
#include <wyl/settings.h>

#include <QCoreApplication>
#include <QSettings>
#include <QTextStream>

#include <memory>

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
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 5)
        return 2;
    const bool ini = args.at(1) == QLatin1String("ini");
    const bool write = args.at(2) == QLatin1String("write");
    const bool change = args.at(2) == QLatin1String("change");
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
    if (change) {
        settings.setLanguage(QStringLiteral("fr"));
        settings.sync();
    }
    report(settings);
    return store->status() == QSettings::NoError ? 0 : 1;
}
