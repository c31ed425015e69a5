// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <QByteArray>
#include <QLocalServer>
#include <QLocalSocket>
#include <QSemaphore>
#include <QString>
#include <QThread>
#include <QtEndian>

#include <atomic>

/// A print scheduler on a Unix socket that answers every IPP request with the status a test
/// chose, whatever that status is. It runs on a thread of its own, since libcups asks it from
/// the test's thread and waits there. Each answer lists the one printer "alpha" ("Alpha");
/// a question for the default printer is answered "not found".
class FakeScheduler : public QThread
{
public:
    explicit FakeScheduler(const QString& socketPath)
        : m_path(socketPath)
    {
    }
    ~FakeScheduler() override
    {
        m_stop = true;
        wait();
    }

    /// Starts the thread and waits until it listens; false when it cannot.
    bool listen()
    {
        start();
        m_ready.acquire();
        return m_listening;
    }
    void setStatus(int status) { m_status = status; }
    /// How many IPP requests were answered so far.
    int answered() const { return m_answered; }

    /// The answer to the request @p operation with the id @p requestId.
    static QByteArray answer(int operation, quint32 requestId, int status)
    {
        constexpr int getDefault = 0x4001;
        constexpr int notFound = 0x0406;
        QByteArray ipp;
        ipp.append(char(2)).append(char(0));
        appendNumber(&ipp, quint16(operation == getDefault ? notFound : status));
        char id[4];
        qToBigEndian(requestId, id);
        ipp.append(id, 4);
        ipp.append(char(0x01));
        appendAttribute(&ipp, 0x47, "attributes-charset", "utf-8");
        appendAttribute(&ipp, 0x48, "attributes-natural-language", "en");
        if (operation != getDefault) {
            ipp.append(char(0x04));
            appendAttribute(&ipp, 0x42, "printer-name", "alpha");
            appendAttribute(&ipp, 0x41, "printer-info", "Alpha");
        }
        ipp.append(char(0x03));
        return ipp;
    }

    /// Reads from @p connection into @p buffer until @p enough says the buffer holds what is
    /// wanted; false when the peer went away or @p stop was set first. The socket may already
    /// hold bytes that no wait reported: waiting for an answer to be written reads what the
    /// client sent meanwhile (its next request), and waitForReadyRead() waits only for bytes
    /// still to come. So what is there is taken before each wait.
    template<typename Enough>
    static bool readUntil(
        QLocalSocket* connection, QByteArray* buffer, Enough enough, const std::atomic<bool>& stop)
    {
        for (;;) {
            buffer->append(connection->readAll());
            if (enough(*buffer))
                return true;
            if (stop || connection->state() != QLocalSocket::ConnectedState)
                return false;
            connection->waitForReadyRead(50);
        }
    }

protected:
    void run() override
    {
        QLocalServer server;
        m_listening = server.listen(m_path);
        m_ready.release();
        if (!m_listening)
            return;
        while (!m_stop) {
            if (!server.waitForNewConnection(50))
                continue;
            while (QLocalSocket* connection = server.nextPendingConnection()) {
                serve(connection);
                delete connection;
            }
        }
    }

private:
    static void appendNumber(QByteArray* out, quint16 value)
    {
        char bytes[2];
        qToBigEndian(value, bytes);
        out->append(bytes, 2);
    }
    static void appendAttribute(
        QByteArray* out, char tag, const QByteArray& name, const QByteArray& value)
    {
        out->append(tag);
        appendNumber(out, quint16(name.size()));
        out->append(name);
        appendNumber(out, quint16(value.size()));
        out->append(value);
    }

    // One HTTP request after another on the same connection, as libcups sends them.
    void serve(QLocalSocket* connection)
    {
        QByteArray buffer;
        for (;;) {
            const auto hasHeaders = [](const QByteArray& b) { return b.contains("\r\n\r\n"); };
            if (!readUntil(connection, &buffer, hasHeaders, m_stop))
                return;
            const qsizetype headerEnd = buffer.indexOf("\r\n\r\n") + 4;
            const QByteArray headers = buffer.left(headerEnd).toLower();
            buffer.remove(0, headerEnd);
            if (headers.contains("expect: 100-continue"))
                write(connection, "HTTP/1.1 100 Continue\r\n\r\n");
            qsizetype length = 0;
            const qsizetype field = headers.indexOf("content-length:");
            if (field >= 0) {
                const qsizetype end = headers.indexOf("\r\n", field);
                length = headers.mid(field + 15, end - field - 15).trimmed().toLongLong();
            }
            const auto hasBody = [length](const QByteArray& b) { return b.size() >= length; };
            if (!readUntil(connection, &buffer, hasBody, m_stop))
                return;
            const QByteArray request = buffer.left(length);
            buffer.remove(0, length);
            // Too short for the version, operation and request id: nothing to answer.
            if (request.size() < 8)
                return;
            // Byte by byte rather than qFromBigEndian, whose inlined copy GCC's bounds check
            // cannot see past the size test above.
            const auto byte = [&request](int i) { return quint32(quint8(request.at(i))); };
            const int operation = int(byte(2) << 8 | byte(3));
            const quint32 requestId = byte(4) << 24 | byte(5) << 16 | byte(6) << 8 | byte(7);
            const QByteArray ipp = answer(operation, requestId, m_status);
            // Counted before the client can read it, so that the test never sees it uncounted.
            ++m_answered;
            write(connection,
                "HTTP/1.1 200 OK\r\nContent-Type: application/ipp\r\nContent-Length: "
                    + QByteArray::number(ipp.size()) + "\r\n\r\n" + ipp);
        }
    }

    static void write(QLocalSocket* connection, const QByteArray& data)
    {
        connection->write(data);
        while (connection->bytesToWrite() > 0 && connection->waitForBytesWritten(1000)) { }
    }

    const QString m_path;
    QSemaphore m_ready;
    bool m_listening = false;
    std::atomic<bool> m_stop { false };
    std::atomic<int> m_status { 0 };
    std::atomic<int> m_answered { 0 };
};
