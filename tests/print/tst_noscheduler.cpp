// SPDX-License-Identifier: LGPL-2.1-or-later
#include "wyltest.h"

#include <wyl/pageformat.h>
#include <wyl/printerinfo.h>

#include <QPrinterInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace wyl;

// Checks what printer lookups and page formats give when CUPS cannot be reached. initTestCase
// points CUPS_SERVER at a socket path without a listener, and the tests then ask for lists, single
// printers, paper sizes and a format. Each expected warning is announced before the call that
// causes it: Qt Test fails a test whose announced message never comes, so the announcements also
// count the failed queries.
Q_DECLARE_METATYPE(wyl::PageSize)

// The printer information when no CUPS scheduler answers.
class tst_NoScheduler : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void printerList();
    void lookupsFallBack();
    void paperSizes();
    void pageFormats();

private:
    // A fresh directory kept for the life of the test object, so the socket path in it cannot
    // belong to a real scheduler.
    QTemporaryDir m_dir;
};

void tst_NoScheduler::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // A socket that nobody listens on; set before anything in the process asks CUPS.
    qputenv("CUPS_SERVER", QFile::encodeName(m_dir.filePath(QStringLiteral("nobody.sock"))));
}

void tst_NoScheduler::printerList()
{
    const char* warning = "Warning: No printers found on the machine.";
    QTest::ignoreMessage(QtWarningMsg, warning);
    QVERIFY(PrinterInfo::availablePrinters(false).isEmpty());
    QTest::ignoreMessage(QtWarningMsg, warning);
    // With true the list gets the any-printer added, so there is one entry even though the query
    // failed.
    const QList<PrinterInfo> printers = PrinterInfo::availablePrinters(true);
    QCOMPARE(printers.size(), 1);
    QCOMPARE(printers.first().printerId(), QStringLiteral("__ANY__"));
}

void tst_NoScheduler::lookupsFallBack()
{
    QTest::ignoreMessage(QtWarningMsg, "Warning: No printers found on the machine.");
    // The default lookup gives a null printer, while the lookups by id and by name below give the
    // any-printer.
    QVERIFY(PrinterInfo::defaultPrinter().isNull());
    QTest::ignoreMessage(QtWarningMsg, "Warning: No printers found on the machine.");
    QCOMPARE(PrinterInfo::printerInfo(QStringLiteral("x")).printerId(), QStringLiteral("__ANY__"));
    QTest::ignoreMessage(QtWarningMsg, "Warning: No printers found on the machine.");
    QCOMPARE(PrinterInfo::printerInfoWithName(QStringLiteral("x")).printerName(),
        QStringLiteral("Any Printer"));
    // Even a null QPrinterInfo costs one query, hence one warning.
    QTest::ignoreMessage(QtWarningMsg, "Warning: No printers found on the machine.");
    QVERIFY(PrinterInfo(QPrinterInfo()).isNull());
}

void tst_NoScheduler::paperSizes()
{
    QTest::ignoreMessage(QtWarningMsg, "\"Warning: Printer not available: alpha\"");
    QVERIFY(PrinterInfo(QStringLiteral("Alpha"), QStringLiteral("alpha"), true)
                .supportedPaperSizes()
                .isEmpty());
    // The any-printer offers its 30 sizes without a scheduler.
    QCOMPARE(PrinterInfo::anyPrinter().supportedPaperSizes().size(), 30);
}

void tst_NoScheduler::pageFormats()
{
    // Looking for the default printer, then for the first one: two failed queries.
    QTest::ignoreMessage(QtWarningMsg, "Warning: No printers found on the machine.");
    QTest::ignoreMessage(QtWarningMsg, "Warning: No printers found on the machine.");
    const PageFormat format = PageFormat::fromString(
        QStringLiteral("@page {size: A3 Landscape; margin: 1cm 1cm 1cm 1cm; }"));
    QCOMPARE(format.printerId(), QStringLiteral("__ANY__"));
    QCOMPARE(format.isoPaperSize(), PageSize::A3);
    QCOMPARE(format.orientation(), QPageLayout::Landscape);
    QVERIFY(format.isValid());
}

WYL_TEST_MAIN(tst_NoScheduler)
#include "tst_noscheduler.moc"
