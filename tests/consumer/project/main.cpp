// SPDX-License-Identifier: LGPL-2.1-or-later
// A program outside the library's tree that uses the installed headers and library.
#include <wyl/fileutils.h>
#include <wyl/settings.h>
#include <wyl/version.h>

#include <QCoreApplication>
#include <QSettings>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    QSettings store(dir.filePath(QStringLiteral("consumer.ini")), QSettings::IniFormat);
    wyl::Settings::registerInstance(new wyl::Settings(&store));
    wyl::Settings::instance()->setLanguage(QStringLiteral("de"));
    const bool ok
        = store.value(QStringLiteral("/general/UILanguage")).toString() == QLatin1String("de")
        && wyl::Settings::instance()->settings() == &store;
    wyl::Settings::registerInstance(nullptr);
    std::printf("settings through the installed library: %s\n", ok ? "ok" : "FAILED");
    // The installed headers and the installed library are the same version.
    const bool sameVersion
        = wyl::version() == WYL_VERSION && WYL_VERSION >= WYL_VERSION_CHECK(1, 0, 0);
    std::printf("version %s: %s\n", wyl::versionString(), sameVersion ? "ok" : "FAILED");
    return ok && sameVersion ? 0 : 1;
}
