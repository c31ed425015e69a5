// SPDX-License-Identifier: LGPL-2.1-or-later
#include "wyltest.h"

#include "platform/cupsprinters.h"

#include <wyl/pageformat.h>
#include <wyl/printerinfo.h>

#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPrinterInfo>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <vector>

using namespace wyl;
using wyl::platform::CupsPrinterBackend;

namespace {

// The bounds the backend promises, written out here so that a bound that grew fails the waits
// below as well as the comparison.
constexpr qint64 connectBoundMs = 5000;
constexpr qint64 answerBoundMs = 3000;

// What a loaded machine may add to a bound before the wait counts as not bounded.
constexpr qint64 marginMs = 2000;

// libcups waits a second for the scheduler's "100 Continue" before it sends the request anyway.
constexpr qint64 continueWaitMs = 1000;

// One question to a scheduler that never answers ends within the answer's bound.
constexpr qint64 oneQuestionMs = continueWaitMs + answerBoundMs + marginMs;

} // namespace

Q_DECLARE_METATYPE(wyl::PageSize)

// The printer information when the scheduler accepts connections and never answers.
class tst_HungScheduler : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void defaultBounds();
    void printerList();
    void paperSizes();
    void pageFormat();
    void qtPrinterInfo();

private:
    QTemporaryDir m_dir;
    QLocalServer m_server;
    std::vector<std::unique_ptr<QLocalSocket>> m_silent;
};

void tst_HungScheduler::initTestCase()
{
    QVERIFY(m_dir.isValid());
    const QString socket = m_dir.filePath(QStringLiteral("hung.sock"));
    QVERIFY2(m_server.listen(socket), qPrintable(m_server.errorString()));
    // Set before anything in the process asks CUPS.
    qputenv("CUPS_SERVER", QFile::encodeName(socket));
}

// Connections wait in the listening queue until taken; take them and keep them open, silent.
void tst_HungScheduler::init()
{
    while (QLocalSocket* connection = m_server.nextPendingConnection())
        m_silent.emplace_back(connection);
}

// A bound that grew only a little would still pass the waits below, which leave a margin.
void tst_HungScheduler::defaultBounds()
{
    QCOMPARE(qint64(CupsPrinterBackend::connectTimeout.count()), connectBoundMs);
    QCOMPARE(qint64(CupsPrinterBackend::answerTimeout.count()), answerBoundMs);
}

void tst_HungScheduler::printerList()
{
    QElapsedTimer timer;
    timer.start();
    QTest::ignoreMessage(QtWarningMsg, "Warning: No printers found on the machine.");
    QVERIFY(PrinterInfo::availablePrinters(false).isEmpty());
    // Bounded by the request's time-out, not libcups' minute.
    QVERIFY2(timer.elapsed() < oneQuestionMs, qPrintable(QString::number(timer.elapsed())));
    // The scheduler was reached and kept silent; no refused connection ended the wait early.
    QVERIFY(timer.elapsed() >= answerBoundMs);
    QVERIFY(m_server.waitForNewConnection(1000));
}

void tst_HungScheduler::paperSizes()
{
    QElapsedTimer timer;
    timer.start();
    QTest::ignoreMessage(QtWarningMsg, "\"Warning: Printer not available: alpha\"");
    QVERIFY(PrinterInfo(QStringLiteral("Alpha"), QStringLiteral("alpha"), true)
                .supportedPaperSizes()
                .isEmpty());
    QVERIFY2(timer.elapsed() < oneQuestionMs, qPrintable(QString::number(timer.elapsed())));
    QVERIFY(timer.elapsed() >= answerBoundMs);
}

void tst_HungScheduler::pageFormat()
{
    QElapsedTimer timer;
    timer.start();
    // Looking for the default printer, then for the first one: two failed queries.
    QTest::ignoreMessage(QtWarningMsg, "Warning: No printers found on the machine.");
    QTest::ignoreMessage(QtWarningMsg, "Warning: No printers found on the machine.");
    const PageFormat format = PageFormat::fromString(
        QStringLiteral("@page {size: A3 Landscape; margin: 1cm 1cm 1cm 1cm; }"));
    QCOMPARE(format.printerId(), QStringLiteral("__ANY__"));
    QCOMPARE(format.isoPaperSize(), PageSize::A3);
    QVERIFY2(timer.elapsed() < 2 * oneQuestionMs, qPrintable(QString::number(timer.elapsed())));
}

// Qt's own printer lookup would wait for libcups' default minute; it is not asked.
void tst_HungScheduler::qtPrinterInfo()
{
    QElapsedTimer timer;
    timer.start();
    QVERIFY(PrinterInfo(QStringLiteral("Alpha"), QStringLiteral("alpha"), true)
                .qPrinterInfo()
                .isNull());
    QVERIFY2(timer.elapsed() < oneQuestionMs, qPrintable(QString::number(timer.elapsed())));
}

WYL_TEST_MAIN(tst_HungScheduler)
#include "tst_hungscheduler.moc"
