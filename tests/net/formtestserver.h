// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

#include <functional>

namespace wyl::test {

/// An HTTP server on loopback that reads each request whole, head and body (by its
/// Content-Length), records it, and lets the test answer it, or not.
class FormTestServer : public QObject
{
    Q_OBJECT
public:
    struct Request
    {
        QByteArray method;
        QByteArray path;
        QByteArray head;
        QByteArray body;
        /// The value of header @p name (case-insensitive), without surrounding blanks.
        QByteArray header(const QByteArray& name) const
        {
            const QList<QByteArray> lines = head.split('\n');
            for (const QByteArray& line : lines) {
                const qsizetype colon = line.indexOf(':');
                // Trimming the value also drops the carriage return that splitting on '\n' leaves
                // behind. The first matching line wins when a header is repeated, and an absent
                // header looks the same as one with an empty value.
                if (colon > 0 && line.left(colon).trimmed().toLower() == name.toLower())
                    return line.mid(colon + 1).trimmed();
            }
            return QByteArray();
        }
    };
    using Responder = std::function<void(QTcpSocket* socket, const Request& request)>;

    explicit FormTestServer(Responder responder = ok())
        : m_responder(std::move(responder))
    {
        connect(&m_server, &QTcpServer::newConnection, this, &FormTestServer::accept);
        // No port is given, so the system picks a free one and parallel tests do not collide;
        // url() asks the server for it afterwards.
        m_server.listen(QHostAddress::LocalHost);
    }

    QUrl url(const QString& path = QStringLiteral("/tServices/subscribe.php")) const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path));
    }

    QList<Request> requests;

    static QByteArray response(
        int status, const QByteArray& body = "OK", const QByteArray& headers = QByteArray())
    {
        return "HTTP/1.1 " + QByteArray::number(status) + " Status\r\n" + headers
            + "Content-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n"
            + body;
    }
    static Responder answer(const QByteArray& bytes)
    {
        return [bytes](QTcpSocket* socket, const Request&) {
            socket->write(bytes);
            // The close waits until the bytes just written have gone out, so the client gets the
            // whole answer.
            socket->disconnectFromHost();
        };
    }
    static Responder ok() { return answer(response(200)); }
    /// Takes the request and never answers.
    static Responder silent()
    {
        return [](QTcpSocket*, const Request&) {};
    }

private Q_SLOTS:
    void accept()
    {
        while (QTcpSocket* socket = m_server.nextPendingConnection()) {
            // Sockets now belong to this object and stay until it is destroyed, even after the
            // client has disconnected.
            socket->setParent(this);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
        }
    }

private:
    void read(QTcpSocket* socket)
    {
        // A request can arrive in several pieces, so the bytes so far are kept on the socket and
        // parsed again from the start each time.
        QByteArray data = socket->property("data").toByteArray() + socket->readAll();
        socket->setProperty("data", data);
        if (socket->property("answered").toBool())
            return;
        const qsizetype end = data.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        Request request;
        request.head = data.left(end + 4);
        // The request line "POST /a HTTP/1.1" splits into the method "POST" and the path "/a";
        // value() yields an empty array if a part is absent.
        const QList<QByteArray> first = request.head.left(request.head.indexOf('\r')).split(' ');
        request.method = first.value(0);
        request.path = first.value(1);
        // Without a Content-Length the conversion of the empty value gives 0, so the request
        // counts as complete once its head is in.
        const qsizetype length = request.header("Content-Length").toLongLong();
        // With a head of 120 bytes and a Content-Length of 30, nothing is recorded until 150 bytes
        // have come.
        if (data.size() - request.head.size() < length)
            return;
        request.body = data.mid(request.head.size(), length);
        // Marked and recorded before the responder runs, so one connection yields at most one
        // request, and the test finds it in the list by the time the client sees an answer.
        socket->setProperty("answered", true);
        requests.append(request);
        m_responder(socket, request);
    }

    QTcpServer m_server;
    Responder m_responder;
};

} // namespace wyl::test
