// SPDX-License-Identifier: LGPL-2.1-or-later
// The recent-files list as it is read back from a settings file that anything may have
// written: another version of the application, the user, a broken disk.
#include "fuzzsupport.h"

#include <wyl/recentfilehandler.h>
#include <wyl/settings.h>

#include <QAction>
#include <QMenu>
#include <QSettings>

namespace {
// Feeds the fuzzer's bytes to the recent-files handler as an INI file, triggers the menu entries
// built from it and prepends one more path. The path below is set once at start; each input
// rewrites the file before QSettings opens it.
QString settingsPath;
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    wyl::fuzz::startApplication();
    settingsPath = wyl::fuzz::homePath() + QLatin1String("/recent.ini");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    wyl::fuzz::writeFile(settingsPath, data, size);
    {
        QSettings file(settingsPath, QSettings::IniFormat);
        // Registered before the handler exists, because the handler is given no settings of its
        // own.
        wyl::Settings::registerInstance(new wyl::Settings(&file));

        // Declared before the handler, so that it outlives the connection that writes to it by
        // reference.
        QString opened;
        wyl::RecentFileHandler handler(nullptr);
        QObject::connect(&handler, &wyl::RecentFileHandler::notifyOpenRecentFile,
            [&opened](const QString& name) { opened = name; });
        QMenu menu;
        handler.populateRecentFilesMenu(&menu);
        int entries = 0;
        const QList<QAction*> actions = menu.actions();
        for (QAction* action : actions) {
            if (action->isSeparator() || !action->isVisible() || action->data().isNull())
                continue;
            ++entries;
            // The check after this relies on the signal arriving while trigger() runs.
            action->trigger();
            wyl::fuzz::check(opened == action->data().toString(), "an entry opens its file");
        }
        wyl::fuzz::check(entries <= wyl::RecentFileHandler::MaximumFiles, "at most ten entries");

        const QString added = wyl::fuzz::homePath() + QLatin1String("/new file.txt");
        handler.prependRecentFile(added);
        const QStringList files = wyl::Settings::instance()->recentFiles();
        wyl::fuzz::check(
            !files.isEmpty() && files.first() == added, "a prepended file comes first");
        wyl::fuzz::check(files.size() <= wyl::RecentFileHandler::MaximumFiles, "at most ten");
        // Done while file is still alive, since the registered instance was built on a pointer to
        // it.
        wyl::Settings::registerInstance(nullptr);
    }
    return 0;
}
