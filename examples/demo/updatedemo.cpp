// SPDX-License-Identifier: LGPL-2.1-or-later
#include "updatedemo.h"

#include "demoshots.h"

#include <wyl/fileutils.h>
#include <wyl/helpmanager.h>
#include <wyl/settings.h>
#include <wyl/updateservice.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QMainWindow>
#include <QMessageBox>
#include <QSettings>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace {

// Serves the demo's update checks from a small HTTP server on loopback, whose replies are all
// built from one PAD file in the resources. The constructor starts the server, points the help
// manager at it unless the distributor file names an address, and then sets up the update service.
// A menu request goes straight to that service. The headless shots go through runCheck(), which
// swaps in the server's address and one file name, waits for the check to end and puts both
// settings back. The requested file name alone decides which outcome a check meets.
QByteArray padFile(const QByteArray& version)
{
    QFile file(QStringLiteral(":/demo/pad/Photo_Tool_pad.xml"));
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    QByteArray text = file.readAll();
    // The closing tag in the pattern limits the change to the version element: "1.4.0" turns
    // "2.0.0</Program_Version>" into "1.4.0</Program_Version>". A text without that exact run of
    // bytes comes back unchanged.
    return version.isEmpty()
        ? text
        : text.replace("2.0.0</Program_Version>", version + "</Program_Version>");
}

// Thirty lines of change information, of which the box shows twenty.
QByteArray longNotesPadFile()
{
    QByteArray notes;
    for (int i = 1; i <= 30; ++i)
        notes += "- Fixed: fault number " + QByteArray::number(i) + " of the 1.x series\n";
    QByteArray text = padFile({});
    const qsizetype begin = text.indexOf("<Program_Change_Info>");
    const qsizetype end = text.indexOf("</Program_Change_Info>");
    // Also covers an unreadable resource, whose empty text has neither tag. Past this check the
    // closing tag lies behind the whole opening tag, so the length given to replace() cannot be
    // negative.
    if (begin < 0 || end < begin)
        return text;
    const qsizetype from = begin + qsizetype(qstrlen("<Program_Change_Info>"));
    return text.replace(from, end - from, notes);
}

// The length is counted in bytes of the body, so "Not found" is announced as 9. "Connection:
// close" promises what serve() does after each reply: it closes the socket.
QByteArray answer(int status, const QByteArray& reason, const QByteArray& body)
{
    return "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason
        + "\r\nContent-Type: text/xml\r\nContent-Length: " + QByteArray::number(body.size())
        + "\r\nConnection: close\r\n\r\n" + body;
}

// Looked up anew for each check, so the window may be created after the UpdateDemo. Null when
// there is no main window; with several, whichever Qt lists first.
QMainWindow* mainWindow()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* window = qobject_cast<QMainWindow*>(widget))
            return window;
    }
    return nullptr;
}

bool distributorNamesPadAddress()
{
    const QString path
        = wyl::FileUtils::applicationResourceFolder() + QStringLiteral("/distributor.info");
    // Only the presence of the key counts: an entry with an empty value still keeps the demo's own
    // address from being set.
    return QFile::exists(path)
        && QSettings(path, QSettings::IniFormat).contains(QStringLiteral("PADFileBaseURL"));
}

} // namespace

UpdateDemo::UpdateDemo()
    : m_server(new QTcpServer(this))
{
    // Must come first: the port in the address below is known only once the server listens.
    serve();
    wyl::HelpManager* help = wyl::HelpManager::instance();
    if (!distributorNamesPadAddress() && m_server->isListening()) {
        help->setTarven_PADFileBaseURL(
            QStringLiteral("http://127.0.0.1:%1/files").arg(m_server->serverPort()));
    }
    wyl::UpdateService* service = wyl::UpdateService::instance();
    service->init(wyl::Settings::instance()->settings());
    // The demo shows every choice of the new-version box.
    service->setOffersSkipVersion(true);
    connect(help, &wyl::HelpManager::requestCheckForUpdates, service,
        [service] { service->checkForUpdates(false, mainWindow()); });

    // The headless run renders the progress dialog and the three messages, each from a check
    // against the server inside the demo.
    DemoShots& shots = DemoShots::instance();
    // The slow reply keeps the check running for about four seconds, long enough for the progress
    // dialog to be rendered.
    shots.addModal(QStringLiteral("dialog-update-progress"),
        [this] { runCheck(QStringLiteral("slow_pad.xml")); });
    shots.addModal(QStringLiteral("dialog-update-available"),
        [this] { runCheck(QStringLiteral("Photo_Tool_pad.xml")); });
    shots.addModal(QStringLiteral("dialog-update-release-notes"),
        [this] { runCheck(QStringLiteral("long_notes_pad.xml")); });
    shots.addModal(QStringLiteral("dialog-update-current"),
        [this] { runCheck(QStringLiteral("current_pad.xml")); });
    // No branch in serve() knows this name, so the check gets a 404.
    shots.addModal(QStringLiteral("dialog-update-failed"),
        [this] { runCheck(QStringLiteral("missing_pad.xml")); });
}

UpdateDemo::~UpdateDemo()
{
    // The server is a child object and goes only in the base class destructor, so it still exists
    // while the service is taken down.
    wyl::UpdateService::registerInstance(nullptr);
}

// Photo_Tool_pad.xml announces 2.0.0, long_notes_pad.xml the same with more change
// information than the box shows, current_pad.xml the running version, slow_pad.xml takes
// four seconds to arrive; anything else is not found.
void UpdateDemo::serve()
{
    connect(m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = m_server->nextPendingConnection()) {
            // Deleting the socket also deletes the timer of a slow reply, so a client that leaves
            // early ends it.
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QTcpSocket::readyRead, socket, [socket] {
                // Anything that arrives after the reply has begun is read and dropped. The void()
                // gives the expression the type that this lambda returns.
                if (socket->property("answered").toBool())
                    return socket->readAll(), void();
                // A request may arrive in several pieces, so they are gathered on the socket
                // itself until the blank line that ends the header.
                socket->setProperty(
                    "head", socket->property("head").toByteArray() + socket->readAll());
                const QByteArray head = socket->property("head").toByteArray();
                if (!head.contains("\r\n\r\n"))
                    return;
                socket->setProperty("answered", true);
                // "GET /files/slow_pad.xml HTTP/1.1" yields the middle part. A line without spaces
                // yields an empty path and so a 404.
                const QByteArray path = head.split(' ').value(1);
                if (path == "/files/Photo_Tool_pad.xml") {
                    socket->write(answer(200, "OK", padFile({})));
                } else if (path == "/files/long_notes_pad.xml") {
                    socket->write(answer(200, "OK", longNotesPadFile()));
                } else if (path == "/files/current_pad.xml") {
                    socket->write(answer(
                        200, "OK", padFile(QCoreApplication::applicationVersion().toUtf8())));
                } else if (path == "/files/slow_pad.xml") {
                    const QByteArray whole = answer(200, "OK", padFile({}));
                    auto* timer = new QTimer(socket);
                    QObject::connect(timer, &QTimer::timeout, socket, [socket, timer, whole] {
                        const int sent = socket->property("sent").toInt();
                        // The extra byte makes eight pieces enough for any size: 4000 bytes go out
                        // as seven pieces of 501 and a last one of 493, one every 500 ms.
                        const int piece = int(whole.size() / 8 + 1);
                        socket->write(whole.mid(sent, piece));
                        socket->setProperty("sent", sent + piece);
                        if (sent + piece >= whole.size()) {
                            timer->stop();
                            socket->disconnectFromHost();
                        }
                    });
                    timer->start(500);
                    // Skips the disconnect below, which would end the connection before the first
                    // piece; the timer closes it instead.
                    return;
                } else {
                    socket->write(answer(404, "Not Found", "Not found"));
                }
                // Closes only after the bytes still waiting have been written.
                socket->disconnectFromHost();
            });
        }
    });
    // Without a port argument the system picks a free one, which serverPort() then reports.
    m_server->listen(QHostAddress::LocalHost);
}

// Runs one visible check against the demo's own server and returns once it is over and its
// message has been answered.
void UpdateDemo::runCheck(const QString& padFile)
{
    wyl::HelpManager* help = wyl::HelpManager::instance();
    wyl::UpdateService* service = wyl::UpdateService::instance();
    // Both values are kept so that a later check from the menu uses the usual address and file
    // again.
    const QString base = help->tarven_PADFileBaseURL();
    const QString file = service->padFile();
    help->setTarven_PADFileBaseURL(
        QStringLiteral("http://127.0.0.1:%1/files").arg(m_server->serverPort()));
    service->setPadFile(padFile);
    service->checkForUpdates(false, mainWindow());

    const auto messageShown = [] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (qobject_cast<QMessageBox*>(widget) && widget->isVisible())
                return true;
        }
        return false;
    };
    // An upper limit, so that a message nobody answers cannot hold up the run; after 15 seconds
    // the settings are restored regardless.
    const QDeadlineTimer deadline(15000);
    // The server lives in this same thread, so its replies are sent from these processed events; a
    // plain sleep here would stall the check.
    while ((service->isChecking() || messageShown()) && !deadline.hasExpired())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);

    help->setTarven_PADFileBaseURL(base);
    service->setPadFile(file);
}
