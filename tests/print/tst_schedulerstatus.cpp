// SPDX-License-Identifier: LGPL-2.1-or-later
#include "fakescheduler.h"
#include "wyltest.h"

#include "platform/cupsprinters.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using wyl::platform::CupsPrinterBackend;
using wyl::platform::SystemPrinter;

// The printer backend against a scheduler that answers with any status at all: the status is
// two bytes of the answer, most of whose values name no status.
class tst_SchedulerStatus : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void status_data();
    void status();
    void heldRequest();

private:
    QTemporaryDir m_dir;
    std::unique_ptr<FakeScheduler> m_scheduler;
};

void tst_SchedulerStatus::initTestCase()
{
    QVERIFY(m_dir.isValid());
    const QString socket = m_dir.filePath(QStringLiteral("scheduler.sock"));
    m_scheduler = std::make_unique<FakeScheduler>(socket);
    QVERIFY(m_scheduler->listen());
    // Set before anything in the process asks CUPS.
    qputenv("CUPS_SERVER", QFile::encodeName(socket));
}

void tst_SchedulerStatus::status_data()
{
    QTest::addColumn<int>("status");
    // -1: nothing (a failure); otherwise the number of printers or papers.
    QTest::addColumn<int>("printers");
    QTest::addColumn<int>("papers");

    QTest::newRow("successful-ok") << 0x0000 << 1 << 0;
    QTest::newRow("successful-ok-ignored-or-substituted-attributes") << 0x0001 << 1 << 0;
    QTest::newRow("successful-ok-events-complete") << 0x0007 << 1 << 0;
    // A code a client does not know counts as the first of its range.
    QTest::newRow("successful, not yet named") << 0x0010 << 1 << 0;
    QTest::newRow("last successful") << 0x00ff << 1 << 0;
    QTest::newRow("informational") << 0x0100 << -1 << -1;
    QTest::newRow("redirection-other-site") << 0x0200 << -1 << -1;
    QTest::newRow("between redirection and client errors") << 0x0300 << -1 << -1;
    QTest::newRow("client-error-bad-request") << 0x0400 << -1 << -1;
    // The scheduler's word for "no queues at all"; for one printer it is a failure.
    QTest::newRow("client-error-not-found") << 0x0406 << 0 << -1;
    QTest::newRow("server-error-internal-error") << 0x0500 << -1 << -1;
    QTest::newRow("cups-authentication-canceled") << 0x1000 << -1 << -1;
    QTest::newRow("above every named status") << 0x4000 << -1 << -1;
    QTest::newRow("largest") << 0xffff << -1 << -1;
}

void tst_SchedulerStatus::status()
{
    QFETCH(int, status);
    QFETCH(int, printers);
    QFETCH(int, papers);
    m_scheduler->setStatus(status);
    const int answeredBefore = m_scheduler->answered();

    CupsPrinterBackend backend;
    const std::optional<QList<SystemPrinter>> list = backend.printers();
    QVERIFY(m_scheduler->answered() > answeredBefore);
    QCOMPARE(list.has_value(), printers >= 0);
    if (list) {
        QCOMPARE(list->size(), printers);
        if (printers > 0) {
            QCOMPARE(list->first().id, QStringLiteral("alpha"));
            QCOMPARE(list->first().name, QStringLiteral("Alpha"));
        }
    }

    const std::optional<QList<QSizeF>> sizes = backend.paperSizes(QStringLiteral("alpha"));
    QCOMPARE(sizes.has_value(), papers >= 0);
    if (sizes)
        QCOMPARE(sizes->size(), papers);
}

// A request can lie in the scheduler's socket unreported: waiting for an answer to be written
// reads what the client sent meanwhile. The scheduler must take it rather than wait for more,
// which the client, waiting for its answer, never sends.
void tst_SchedulerStatus::heldRequest()
{
    QLocalServer server;
    QVERIFY(server.listen(m_dir.filePath(QStringLiteral("held.sock"))));
    QLocalSocket client;
    client.connectToServer(server.fullServerName());
    QVERIFY(client.waitForConnected(5000));
    QVERIFY(server.waitForNewConnection(5000));
    const std::unique_ptr<QLocalSocket> connection(server.nextPendingConnection());
    QVERIFY(connection);

    const QByteArray request = "POST / HTTP/1.1\r\nContent-Length: 8\r\n\r\n";
    client.write(request);
    QVERIFY(client.waitForBytesWritten(5000));
    // The client goes away, so a scheduler that waits for more stops instead of waiting on.
    client.disconnectFromServer();
    while (connection->bytesAvailable() < request.size())
        QVERIFY(connection->waitForReadyRead(5000));

    QByteArray buffer;
    const std::atomic<bool> stop { false };
    QVERIFY(FakeScheduler::readUntil(
        connection.get(), &buffer, [](const QByteArray& b) { return b.endsWith("\r\n\r\n"); },
        stop));
    QCOMPARE(buffer, request);
}

WYL_TEST_MAIN(tst_SchedulerStatus)
#include "tst_schedulerstatus.moc"
