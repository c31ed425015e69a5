// SPDX-License-Identifier: LGPL-2.1-or-later
#include "subscriptiondemo.h"

#include "demoshots.h"

#include <wyl/fileutils.h>
#include <wyl/helpmanager.h>
#include <wyl/subscriptiondialog.h>
#include <wyl/subscriptionservice.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

namespace {

// Runs a small HTTP server inside the demo so that the newsletter dialog has something to answer
// it, and registers screenshots of the dialog, a success and a failure. The constructor starts the
// server first, then chooses the library's default address: the distributor file's if it has one,
// else the local server's. runSubscription() drives a real dialog through a whole request. Server
// and dialog share one thread, so the answer depends on events being processed meanwhile.
const QByteArray subscribePath = "/tServices/subscribe.php";

// Looked up when a dialog opens, not at construction; without a main window the dialog gets a null
// parent.
QWidget* mainWindow()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (qobject_cast<QMainWindow*>(widget))
            return widget;
    }
    return nullptr;
}

// A missing file or a missing key both give an empty address, which the constructor takes as not
// configured.
QUrl distributorSubscriptionUrl()
{
    const QString path
        = wyl::FileUtils::applicationResourceFolder() + QStringLiteral("/distributor.info");
    if (!QFile::exists(path))
        return QUrl();
    return QUrl(QSettings(path, QSettings::IniFormat)
                    .value(QStringLiteral("SubscriptionURL"))
                    .toString());
}

QByteArray answer(int status, const QByteArray& reason)
{
    // The reason serves as status text and as body, so its size is the content length: 2 for OK, 9
    // for Not Found.
    return "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason
        + "\r\nContent-Type: text/plain\r\nContent-Length: " + QByteArray::number(reason.size())
        + "\r\nConnection: close\r\n\r\n" + reason;
}

} // namespace

SubscriptionDemo::SubscriptionDemo()
    : m_server(new QTcpServer(this))
{
    // The port is known only once the server listens, so this precedes building the address.
    serve();
    const QUrl configured = distributorSubscriptionUrl();
    if (configured.isValid() && !configured.isEmpty()) {
        wyl::SubscriptionService::setDefaultUrl(configured);
    } else if (m_server->isListening()) {
        wyl::SubscriptionService::setDefaultUrl(QUrl(QStringLiteral("http://127.0.0.1:%1%2")
                .arg(m_server->serverPort())
                .arg(QString::fromLatin1(subscribePath))));
    }
    // Asked for from the menu, the dialog comes even to a user who has subscribed already.
    connect(wyl::HelpManager::instance(), &wyl::HelpManager::requestSubscribeNesletter, this,
        [] { wyl::SubscriptionDialog::showDialog(true, mainWindow()); });

    DemoShots& shots = DemoShots::instance();
    shots.addDialog(QStringLiteral("dialog-newsletter"),
        [](QWidget* parent) { return new wyl::SubscriptionDialog(parent); });
    // The success goes where the menu's dialog sends, so that tools/demo's server sees it too.
    shots.addModal(QStringLiteral("dialog-newsletter-subscribed"),
        [this] { runSubscription(wyl::SubscriptionService::defaultUrl()); });
    // The path differs from subscribePath, so the server answers 404 and the dialog meets a
    // refusal, not a dead connection.
    shots.addModal(QStringLiteral("dialog-newsletter-failed"), [this] {
        runSubscription(QUrl(
            QStringLiteral("http://127.0.0.1:%1/tServices/closed.php").arg(m_server->serverPort())));
    });
}

// The subscription form is answered with 200 when it is whole; any other address is not found.
void SubscriptionDemo::serve()
{
    connect(m_server, &QTcpServer::newConnection, this, [this] {
        // One signal may stand for several waiting connections.
        while (QTcpSocket* socket = m_server->nextPendingConnection()) {
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QTcpSocket::readyRead, socket, [socket] {
                if (socket->property("answered").toBool())
                    return socket->readAll(), void();
                // A request can arrive in pieces, so the bytes are gathered on the socket until
                // head and body are complete.
                const QByteArray data = socket->property("data").toByteArray() + socket->readAll();
                socket->setProperty("data", data);
                const qsizetype end = data.indexOf("\r\n\r\n");
                if (end < 0)
                    return;
                // Header names may come in any case. Only this copy is lowered; the method and
                // path are compared as sent.
                const QByteArray head = data.left(end).toLower();
                const qsizetype length = head.indexOf("content-length:");
                // The 15 is the length of the searched name with its colon. Without that header no
                // body is expected.
                const qsizetype expected = length < 0
                    ? 0
                    : head.mid(length + 15, head.indexOf('\r', length) - length - 15)
                          .trimmed()
                          .toLongLong();
                // The 4 bytes are the blank line's; a head ending at 200 with 50 bytes expected
                // needs 254 in all.
                if (data.size() - end - 4 < expected)
                    return;
                socket->setProperty("answered", true);
                const QList<QByteArray> request = data.left(data.indexOf('\r')).split(' ');
                // value() yields an empty array for a missing part, so a malformed request line
                // ends in 404. The body's content is not examined.
                const bool form = request.value(0) == "POST" && request.value(1) == subscribePath;
                socket->write(form ? answer(200, "OK") : answer(404, "Not Found"));
                // The socket closes only after the pending answer has been written.
                socket->disconnectFromHost();
            });
        }
    });
    // With no port given the system picks a free one, and only this machine can connect.
    m_server->listen(QHostAddress::LocalHost);
}

// Fills in the dialog as a user would, subscribes at @p url and returns once the answer's
// message has been dismissed; the message is what the headless run renders.
void SubscriptionDemo::runSubscription(const QUrl& url)
{
    wyl::SubscriptionDialog dialog(mainWindow());
    dialog.service()->setUrl(url);
    // show() returns at once, unlike exec(), so the fields can be filled in below. They are found
    // by object name, which must match the names in the library's dialog.
    dialog.show();
    dialog.findChild<QLineEdit*>(QStringLiteral("emailEdit"))
        ->setText(QStringLiteral("ann.example@example.org"));
    dialog.findChild<QLineEdit*>(QStringLiteral("nameEdit"))->setText(QStringLiteral("Ann Example"));
    dialog.findChild<QPushButton*>(QStringLiteral("subscribeButton"))->click();

    const auto messageShown = [] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (qobject_cast<QMessageBox*>(widget) && widget->isVisible())
                return true;
        }
        return false;
    };
    const QDeadlineTimer deadline(15000);
    // Waits through the request and then the message box. After 15 seconds the loop ends even if
    // one of them is still pending, so a headless run is not held here by a silent server.
    while ((dialog.service()->isActive() || messageShown()) && !deadline.hasExpired())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
}
