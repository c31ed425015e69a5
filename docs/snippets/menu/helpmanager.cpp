// SPDX-License-Identifier: LGPL-2.1-or-later
#include <wyl/helpmanager.h>
#include <wyl/subscriptiondialog.h>

#include <QApplication>
#include <QDesktopServices>
#include <QMainWindow>
#include <QMessageBox>
#include <QUrl>

void connectHelpRequests(QMainWindow* window)
{
    //! [requests]
    wyl::HelpManager* help = wyl::HelpManager::instance();
    // The menu only asks; the application shows its own windows.
    QObject::connect(help, &wyl::HelpManager::requestAboutDialog, window, [window] {
        QMessageBox::about(
            window, QApplication::applicationName(), QObject::tr("An editor for plain text."));
    });
    QObject::connect(help, &wyl::HelpManager::requestHelpDialog, window, [] {
        QDesktopServices::openUrl(QUrl(QStringLiteral("https://example.com/editor/help/")));
    });
    QObject::connect(help, &wyl::HelpManager::requestSubscribeNesletter, window,
        [window] { wyl::SubscriptionDialog::showDialog(true, window); });
    //! [requests]
}

void useTestAddresses()
{
    //! [addresses]
    // A build for testing fetches its PAD file from a server of its own; init() brings back
    // the defaults and the distributor's addresses.
    wyl::HelpManager* help = wyl::HelpManager::instance();
    help->setTarven_PADFileBaseURL(QStringLiteral("https://example.com/testing/"));
    help->setTarven_PADFile(QStringLiteral("Editor_pad.xml"));
    //! [addresses]
}
