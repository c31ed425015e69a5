// SPDX-License-Identifier: LGPL-2.1-or-later
// The distributor file "distributor.info" of the application's resource folder.
#include "fuzzsupport.h"

#include <wyl/commandstorage.h>
#include <wyl/fileutils.h>
#include <wyl/helpmanager.h>

#include <QMenu>

namespace {
QString distributorPath;
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    wyl::fuzz::startApplication();
    const QString folder = wyl::FileUtils::applicationResourceFolder();
    if (folder.isEmpty() || !QDir().mkpath(folder)) {
        std::fprintf(stderr, "fuzz: cannot create the resource folder\n");
        std::abort();
    }
    distributorPath = folder + QLatin1String("/distributor.info");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    wyl::fuzz::writeFile(distributorPath, data, size);

    // One storage for the whole run, as in an application: a storage leaves its actions alive
    // when it goes, for the menus that may still show them.
    static wyl::CommandStorage storage;
    wyl::HelpManager manager(&storage);
    const QStringList addresses { manager.tarven_WebSite(), manager.tarven_WebURL(),
        manager.tarven_StoreURL(), manager.tarven_SupportURL(), manager.tarven_TutorialsURL(),
        manager.tarven_ProductsFeedURL(), manager.tarven_ProductURL(), manager.tarven_FAQsPageURL(),
        manager.tarven_FeedbackMailURL(), manager.tarven_FacebookURL(), manager.tarven_TwitterURL(),
        manager.tarven_PADFileBaseURL(), manager.tarven_PADFile() };
    (void)addresses.join(QLatin1Char('\n'));

    // The menu shows no address, but building it must not depend on what the file held.
    QMenu* menu = manager.helpMenu(nullptr, false);
    wyl::fuzz::check(menu != nullptr, "the help menu is built");
    delete menu;
    return 0;
}
