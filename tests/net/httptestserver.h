// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <functional>
#include <memory>

namespace wyl::test {

/// An HTTP server on loopback inside the test process. For every request whose head has arrived
/// it calls the handler, which answers (or does not) on the socket as the test needs.
class HttpTestServer : public QObject
{
    Q_OBJECT
public:
    using Handler = std::function<void(QTcpSocket* socket, const QByteArray& requestHead)>;

    explicit HttpTestServer(Handler handler, QTcpServer* server = nullptr)
        : m_server(server ? server : new QTcpServer)
        , m_handler(std::move(handler))
    {
        m_server->setParent(this);
        connect(m_server, &QTcpServer::pendingConnectionAvailable, this, &HttpTestServer::accept);
        m_server->listen(QHostAddress::LocalHost);
    }

    quint16 port() const { return m_server->serverPort(); }
    QByteArray baseUrl(const char* scheme = "http") const
    {
        return QByteArray(scheme) + "://127.0.0.1:" + QByteArray::number(port()) + "/files";
    }

    /// The heads of the requests received so far.
    QList<QByteArray> requests;
    /// Connections the client has not closed yet.
    int openConnections() const
    {
        int open = 0;
        for (const QPointer<QTcpSocket>& socket : m_sockets)
            open += socket && socket->state() == QAbstractSocket::ConnectedState;
        return open;
    }

    /// An answer with @p status, the given headers, and @p body; Content-Length unless told not.
    static QByteArray response(int status, const QByteArray& body,
        const QByteArray& headers = QByteArray(), bool withLength = true)
    {
        QByteArray out = "HTTP/1.1 " + QByteArray::number(status) + " Status\r\n" + headers;
        if (withLength)
            out += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
        return out + "Connection: close\r\n\r\n" + body;
    }

    /// Answers every request at once with @p bytes and closes the connection.
    static Handler answer(const QByteArray& bytes)
    {
        return [bytes](QTcpSocket* socket, const QByteArray&) {
            socket->write(bytes);
            socket->disconnectFromHost();
        };
    }

    /// Sends @p head at once, then @p body in @p chunks pieces @p intervalMs apart, then closes.
    static Handler trickle(
        const QByteArray& head, const QByteArray& body, int chunks, int intervalMs)
    {
        return [=](QTcpSocket* socket, const QByteArray&) {
            socket->write(head);
            auto* timer = new QTimer(socket);
            auto sent = std::make_shared<int>(0);
            const qsizetype piece = (body.size() + chunks - 1) / chunks;
            QObject::connect(timer, &QTimer::timeout, socket, [=] {
                socket->write(body.mid(*sent * piece, piece));
                if (++*sent >= chunks) {
                    timer->stop();
                    socket->disconnectFromHost();
                }
            });
            timer->start(intervalMs);
        };
    }

private Q_SLOTS:
    void accept()
    {
        while (QTcpSocket* socket = m_server->nextPendingConnection()) {
            m_sockets.append(socket);
            auto head = std::make_shared<QByteArray>();
            auto answered = std::make_shared<bool>(false);
            connect(socket, &QTcpSocket::readyRead, socket, [this, socket, head, answered] {
                const QByteArray data = socket->readAll();
                if (*answered)
                    return;
                *head += data;
                const qsizetype end = head->indexOf("\r\n\r\n");
                if (end < 0)
                    return;
                *answered = true;
                head->truncate(end + 4);
                requests.append(*head);
                m_handler(socket, *head);
            });
        }
    }

private:
    QTcpServer* m_server;
    Handler m_handler;
    QList<QPointer<QTcpSocket>> m_sockets;
};

} // namespace wyl::test
