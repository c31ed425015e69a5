// SPDX-License-Identifier: LGPL-2.1-or-later
#include <wyl/helpmanager.h>
#include <wyl/subscriptiondialog.h>
#include <wyl/subscriptionservice.h>

#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QUrl>

void offerNewsletter(QMainWindow* window)
{
    //! [dialog]
    // "Subscribe to Free Newsletter..." in the help menu always shows the dialog ...
    QObject::connect(wyl::HelpManager::instance(), &wyl::HelpManager::requestSubscribeNesletter,
        window, [window] { wyl::SubscriptionDialog::showDialog(true, window); });
    // ... and a reminder a while after the start shows it only until the user subscribed.
    QTimer::singleShot(
        60000, window, [window] { wyl::SubscriptionDialog::showDialog(false, window); });
    //! [dialog]
}

void sendFromOwnForm(QLineEdit* email, QPushButton* subscribe, QStatusBar* status)
{
    //! [service]
    // The dialog's request without the dialog; the button owns the service.
    auto* service = new wyl::SubscriptionService(subscribe);
    service->setUrl(QUrl(QStringLiteral("https://example.com/newsletter/subscribe")));
    QObject::connect(subscribe, &QPushButton::clicked, service,
        [service, email] { service->subscribe(email->text().trimmed(), QString()); });
    QObject::connect(service, &wyl::SubscriptionService::notifyRequestDone, status,
        [status] { status->showMessage(QObject::tr("Subscribed.")); });
    QObject::connect(service, &wyl::SubscriptionService::notifyErrorOccured, status,
        [status](const QString& reason) { status->showMessage(reason); });
    //! [service]
}
