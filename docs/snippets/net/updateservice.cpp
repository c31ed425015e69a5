// SPDX-License-Identifier: LGPL-2.1-or-later
#include <wyl/helpmanager.h>
#include <wyl/updateservice.h>

#include <QApplication>
#include <QMainWindow>
#include <QSettings>
#include <QStatusBar>

void startUpdates(QSettings* settings, QMainWindow* window)
{
    //! [start-up]
    // After the help manager has its addresses: the PAD file's name comes from it.
    wyl::UpdateService* updates = wyl::UpdateService::instance();
    updates->init(settings);
    updates->setVersionComparison(wyl::UpdateService::AllNumbers);
    updates->setOffersSkipVersion(true);

    // "Check for Updates..." in the help menu: a visible check over the active window.
    QObject::connect(
        wyl::HelpManager::instance(), &wyl::HelpManager::requestCheckForUpdates, window, [] {
            wyl::UpdateService::instance()->checkForUpdates(false, QApplication::activeWindow());
        });
    QObject::connect(updates, &wyl::UpdateService::notifyCheckFinished, window,
        [window](wyl::UpdateService::CheckOutcome outcome, const QString& latest) {
            if (outcome == wyl::UpdateService::NewVersion)
                window->statusBar()->showMessage(QObject::tr("Version %1 is out.").arg(latest));
        });

    // Once the window is shown: a due automatic check runs a minute later.
    updates->checkForUpdatesInBackground();
    //! [start-up]
}

void stopUpdates()
{
    //! [shut-down]
    // Before the settings go: the service writes its schedule into them as it is deleted.
    wyl::UpdateService::registerInstance(nullptr);
    //! [shut-down]
}
