// SPDX-License-Identifier: LGPL-2.1-or-later
// A settings file edited by hand: any bytes as the INI file, read through every getter.
#include "fuzzsupport.h"

#include <wyl/settings.h>

#include <QMainWindow>
#include <QSettings>

namespace {
QString settingsPath;
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    wyl::fuzz::startApplication();
    settingsPath = wyl::fuzz::homePath() + QLatin1String("/settings.ini");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    wyl::fuzz::writeFile(settingsPath, data, size);
    QSettings file(settingsPath, QSettings::IniFormat);
    wyl::Settings settings(&file);

    settings.applicationVersion();
    settings.language();
    const QStringList recent = settings.recentFiles();
    for (const QString& path : recent)
        wyl::fuzz::check(!path.isEmpty(), "no empty recent file");
    settings.hasSubscribed();
    settings.lastFileDirectory();
    for (int location = QStandardPaths::DesktopLocation;
         location <= QStandardPaths::AppConfigLocation; ++location) {
        settings.lastFileDirectory(QStandardPaths::StandardLocation(location));
    }
    const QPoint fallbackPosition(17, 23);
    const QSize fallbackSize(640, 480);
    settings.mainWindowPosition(fallbackPosition);
    settings.mainWindowSize(fallbackSize);
    settings.isMainWindowMaximized();
    settings.mainWindowGeometry();
    settings.mainWindowState();
    // The stored geometry and state are any bytes to Qt's readers.
    QMainWindow window;
    window.resize(fallbackSize);
    settings.restoreWindowState(&window);
    wyl::fuzz::check(window.width() >= 0 && window.height() >= 0, "the window has a size");

    // What a getter gives back, written and read again, is what it gave.
    const QString language = settings.language();
    settings.setLanguage(language);
    wyl::fuzz::check(settings.language() == language, "the language reads back");
    const QStringList files = settings.recentFiles();
    settings.setRecentFiles(files);
    wyl::fuzz::check(settings.recentFiles() == files, "the recent files read back");
    const QString accepted = settings.acceptedLicenseVersion();
    settings.setAcceptedLicenseVersion(accepted);
    wyl::fuzz::check(
        settings.acceptedLicenseVersion() == accepted, "the licence version reads back");
    return 0;
}
