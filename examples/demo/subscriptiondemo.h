// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <QObject>

class QTcpServer;
class QUrl;

/// The newsletter of the demo: "Subscribe to Free Newsletter..." in the help menu opens the
/// subscription dialog. The form goes to the address the distributor file names under
/// "SubscriptionURL" (tools/demo answers there); without one, to a small HTTP server on
/// loopback inside the demo that accepts every subscription, so that nothing leaves the machine.
class SubscriptionDemo : public QObject
{
    Q_OBJECT
public:
    SubscriptionDemo();

private:
    void serve();
    void runSubscription(const QUrl& url);

    QTcpServer* m_server;
};
