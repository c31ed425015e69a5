// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <QObject>

class QTcpServer;

/// The update check of the demo: "Check for Updates..." in the help menu runs a visible check.
/// The PAD file comes from the address the distributor file names (tools/demo serves one
/// there); without one, from a small HTTP server on loopback inside the demo, which also
/// serves the checks that the headless run renders.
class UpdateDemo : public QObject
{
    Q_OBJECT
public:
    UpdateDemo();
    /// Destroys the update service, which writes its schedule into the settings.
    ~UpdateDemo() override;

private:
    void serve();
    void runCheck(const QString& padFile);

    QTcpServer* m_server;
};
