// SPDX-License-Identifier: LGPL-2.1-or-later
#include <wyl/networkpreferencepage.h>
#include <wyl/preferencesdialog.h>
#include <wyl/proxyservice.h>
#include <wyl/updatepreferencepage.h>

#include <QMainWindow>
#include <QNetworkAccessManager>

void showPreferences(QMainWindow* window)
{
    //! [pages]
    // The pages read and store through UpdateService::instance() and ProxyService::instance(),
    // so both services are initialised before the window opens. The dialog owns its pages.
    auto* preferences = new wyl::PreferencesDialog(window);
    preferences->setAttribute(Qt::WA_DeleteOnClose);
    preferences->addPage(new wyl::UpdatePreferencePage);
    preferences->addPage(new wyl::NetworkPreferencePage);
    preferences->show();
    //! [pages]
}

void followProxyChanges(QNetworkAccessManager* manager)
{
    //! [proxy changed]
    // Apply on the network page ends in ProxyService::notiyProxyDidChange(). Connections kept
    // open to the previous proxy are dropped; the next request sets the new one.
    QObject::connect(wyl::ProxyService::instance(),
        &wyl::ProxyService::notifyProxySettingsDidChanged, manager,
        [manager] { manager->clearConnectionCache(); });
    //! [proxy changed]
}
