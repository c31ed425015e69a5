// SPDX-License-Identifier: LGPL-2.1-or-later
// Stores every value of wyl::Settings in one run and reports them in the next, so that the
// tests see what survives a restart: "settingsprobe ini|native write|change|sync|read FILE FOLDER
// [UID]"; "change" stores another language over the one read from the file, "sync" does too
// and prints whether Settings::sync() said it reached the disk ("synced=1" or "synced=0").
// With UID (as root), the probe runs as that user, to see files it may not write.
// All modes print what Settings reads back, one "key=value" per line.
//
// "settingsprobe window save|restore FILE [maximized]" builds a main window with a tool bar and
// a dock widget in an INI file's settings: "save" moves, sizes and rearranges it (and maximizes
// it) and calls Settings::saveWindowState(); "restore" builds it afresh and calls
// restoreWindowState(). Both then print how the window is laid out.
#include <wyl/settings.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDockWidget>
#include <QLabel>
#include <QMainWindow>
#include <QSettings>
#include <QTextStream>
#include <QToolBar>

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
        << "custom=" << s.value(QStringLiteral("/general/custom/deeper")).toString() << '\n'
        << "acceptedLicenseVersion=" << s.acceptedLicenseVersion() << '\n';
}

void reportWindow(const QMainWindow& window, const QToolBar* tools, const QDockWidget* dock)
{
    const QRect normal = window.isMaximized() ? window.normalGeometry() : window.geometry();
    QTextStream(stdout) << "normalGeometry=" << normal.x() << ',' << normal.y() << ','
                        << normal.width() << 'x' << normal.height() << '\n'
                        << "maximized=" << window.isMaximized() << '\n'
                        << "toolBarVisible=" << tools->isVisibleTo(&window) << '\n'
                        << "toolBarArea=" << int(window.toolBarArea(tools)) << '\n'
                        << "dockArea=" << int(window.dockWidgetArea(const_cast<QDockWidget*>(dock)))
                        << '\n'
                        << "dockFloating=" << dock->isFloating() << '\n';
}

int windowProbe(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 4)
        return 2;
    QSettings store(args.at(3), QSettings::IniFormat);
    wyl::Settings settings(&store);
    const bool save = args.at(2) == QLatin1String("save");
    const bool maximized = args.size() > 4 && args.at(4) == QLatin1String("maximized");

    QMainWindow window;
    window.setCentralWidget(new QLabel(QStringLiteral("document")));
    auto* tools = new QToolBar(QStringLiteral("Tools"));
    tools->setObjectName(QStringLiteral("tools"));
    tools->addAction(QStringLiteral("Open"));
    window.addToolBar(Qt::TopToolBarArea, tools);
    auto* dock = new QDockWidget(QStringLiteral("Folders"));
    dock->setObjectName(QStringLiteral("folders"));
    dock->setWidget(new QLabel(QStringLiteral("folders")));
    window.addDockWidget(Qt::LeftDockWidgetArea, dock);
    window.resize(300, 200);

    bool result = false;
    if (save) {
        window.setGeometry(70, 80, 520, 390);
        window.show();
        window.removeToolBar(tools);
        window.addToolBar(Qt::BottomToolBarArea, tools);
        tools->show();
        window.addDockWidget(Qt::RightDockWidgetArea, dock);
        if (maximized)
            window.showMaximized();
        else
            tools->hide();
        QCoreApplication::processEvents();
        result = settings.saveWindowState(&window);
    } else {
        result = settings.restoreWindowState(&window);
        window.show();
        QCoreApplication::processEvents();
    }
    QTextStream(stdout) << (save ? "saved=" : "restored=") << result << '\n';
    reportWindow(window, tools, dock);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 2 && qstrcmp(argv[1], "window") == 0)
        return windowProbe(argc, argv);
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
        settings.setAcceptedLicenseVersion(QStringLiteral("2.5.1"));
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
