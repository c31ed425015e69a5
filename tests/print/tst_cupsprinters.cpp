// SPDX-License-Identifier: LGPL-2.1-or-later
#include "cupsfixture.h"
#include "wyltest.h"

#include <wyl/pageformat.h>
#include <wyl/printerinfo.h>

#include <QPrinter>
#include <QPrinterInfo>
#include <QScopeGuard>
#include <QTest>

using namespace wyl;

Q_DECLARE_METATYPE(wyl::PageSize)

// The printer information against a real CUPS scheduler of the test's own.
class tst_CupsPrinters : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QTest runs these in the order they are declared, and they share one scheduler. noQueues()
    // must come before the first call of addQueues(), and listing() before the class is added, as
    // its expected ids hold no class.
    void initTestCase();
    void cleanupTestCase();
    void noQueues();
    void listing();
    void lookups();
    void supportedPaperSizes_data();
    void supportedPaperSizes();
    void unknownPrinter_data();
    void unknownPrinter();
    void fromStringChoosesThePrinter();
    void qtPrinters();
    void classTakesItsMembersPapers();
    void instanceAsDefault();

private:
    void addQueues();

    // One scheduler serves the whole run, so a test that changes the default printer has to put
    // "alpha" back for the tests after it.
    CupsFixture m_cups;
    bool m_queuesAdded = false;
};

void tst_CupsPrinters::initTestCase()
{
    if (!m_cups.start()) {
        // A missing program is reported as a missing service; a scheduler that is there but does
        // not come up is a failure.
        if (m_cups.error().contains(QLatin1String("not installed")))
            WYL_SERVICE_MISSING(qPrintable(m_cups.error()));
        QFAIL(qPrintable(m_cups.error()));
    }
}

void tst_CupsPrinters::cleanupTestCase()
{
    m_cups.stop();
}

void tst_CupsPrinters::addQueues()
{
    // Tests that need queues call this themselves, so one of them can also be run alone. The flag
    // is set last: if a check below fails, the next caller tries again.
    if (m_queuesAdded)
        return;
    // The sample drivers' papers, written out for schedulers that cannot read drivers.
    const bool drivers = CupsFixture::hasDriverCompiler();
    const QByteArray pcl = drivers
        ? QByteArray()
        : CupsFixture::ppd("PCL Laser Printer",
            { { "Letter", 612, 792, 18 }, { "Legal", 612, 1008, 18 }, { "Executive", 522, 756, 18 },
                { "Tabloid", 792, 1224, 18 }, { "A3", 842, 1191, 18 }, { "A4", 595, 842, 18 },
                { "A5", 420, 595, 18 }, { "B5", 516, 729, 18 }, { "EnvISOB5", 499, 709, 18 },
                { "Env10", 297, 684, 18 }, { "EnvC5", 459, 649, 18 }, { "EnvDL", 312, 624, 18 },
                { "EnvMonarch", 279, 540, 18 } });
    const QByteArray ninePin = drivers
        ? QByteArray()
        : CupsFixture::ppd("9-Pin Series",
            { { "Letter", 612, 792, 18 }, { "Legal", 612, 1008, 18 }, { "A4", 595, 842, 18 },
                { "FanFoldUS", 1071, 792, 18 } });
    QVERIFY2(
        m_cups.addQueue(QStringLiteral("alpha"), QStringLiteral("drv:///sample.drv/generpcl.ppd"),
            QStringLiteral("Alpha Laser"), pcl),
        qPrintable(m_cups.error()));
    // The empty description is deliberate input for listing(), which expects this queue to be
    // shown as "beta".
    QVERIFY2(m_cups.addQueue(QStringLiteral("beta"), QStringLiteral("drv:///sample.drv/epson9.ppd"),
                 QString(), ninePin),
        qPrintable(m_cups.error()));
    QVERIFY2(m_cups.addQueue(QStringLiteral("gamma"), QString(), QStringLiteral("Gamma Two A4"),
                 CupsFixture::twoA4Ppd()),
        qPrintable(m_cups.error()));
    // Later tests start from "alpha" as the default.
    QVERIFY2(m_cups.setDefault(QStringLiteral("alpha")), qPrintable(m_cups.error()));
    m_queuesAdded = true;
}

// Runs first: a scheduler without queues answers with an empty list, which is no failure.
void tst_CupsPrinters::noQueues()
{
    // The pattern matches any text, so a single warning about the empty scheduler fails the test.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    QVERIFY(PrinterInfo::availablePrinters(false).isEmpty());
    QVERIFY(PrinterInfo::defaultPrinter().isNull());
    QCOMPARE(PrinterInfo::printerInfoWithName(QStringLiteral("alpha")).printerId(),
        QStringLiteral("__ANY__"));
    // A4 alone does not choose a printer: without a default printer the format belongs to any
    // printer.
    QCOMPARE(PageFormat::fromString(QStringLiteral("@page {size: A4 Portrait;}")).printerId(),
        QStringLiteral("__ANY__"));
}

void tst_CupsPrinters::listing()
{
    addQueues();
    const QList<PrinterInfo> printers = PrinterInfo::availablePrinters(true);
    QStringList ids, names;
    QList<bool> defaults;
    for (const PrinterInfo& printer : printers) {
        ids << printer.printerId();
        names << printer.printerName();
        defaults << printer.isDefault();
        // The entry for any printer is the one null entry; real queues must not be null.
        QCOMPARE(printer.isNull(), printer.printerId() == QLatin1String("__ANY__"));
    }
    // The three lists run in parallel, so position 1 is "alpha", "Alpha Laser" and the default.
    // Passing true is what puts "Any Printer" in front; noQueues() passes false and gets an empty
    // list.
    QCOMPARE(ids,
        QStringList({ QStringLiteral("__ANY__"), QStringLiteral("alpha"), QStringLiteral("beta"),
            QStringLiteral("gamma") }));
    // A queue without a description is shown by its name.
    QCOMPARE(names,
        QStringList({ QStringLiteral("Any Printer"), QStringLiteral("Alpha Laser"),
            QStringLiteral("beta"), QStringLiteral("Gamma Two A4") }));
    QCOMPARE(defaults, QList<bool>({ false, true, false, false }));
}

void tst_CupsPrinters::lookups()
{
    addQueues();
    QCOMPARE(PrinterInfo::defaultPrinter().printerId(), QStringLiteral("alpha"));
    QCOMPARE(PrinterInfo::printerInfo(QStringLiteral("gamma")).printerName(),
        QStringLiteral("Gamma Two A4"));
    QCOMPARE(PrinterInfo::printerInfoWithName(QStringLiteral("Alpha Laser")).printerId(),
        QStringLiteral("alpha"));
    // Ids and names are not mixed up.
    QCOMPARE(PrinterInfo::printerInfoWithName(QStringLiteral("alpha")).printerId(),
        QStringLiteral("__ANY__"));
    QCOMPARE(PrinterInfo::printerInfo(QStringLiteral("Alpha Laser")).printerId(),
        QStringLiteral("__ANY__"));
    QCOMPARE(
        PrinterInfo::printerInfo(QStringLiteral("nope")).printerId(), QStringLiteral("__ANY__"));

    // Nothing is cached: a new default shows at once.
    QVERIFY2(m_cups.setDefault(QStringLiteral("beta")), qPrintable(m_cups.error()));
    QCOMPARE(PrinterInfo::defaultPrinter().printerId(), QStringLiteral("beta"));
    QVERIFY(!PrinterInfo::printerInfo(QStringLiteral("alpha")).isDefault());
    // The tests that follow expect the first default again.
    QVERIFY2(m_cups.setDefault(QStringLiteral("alpha")), qPrintable(m_cups.error()));
}

void tst_CupsPrinters::supportedPaperSizes_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QList<PageSize>>("sizes");
    // The driver's Executive (7.25 x 10.5 in), JIS B5, C5 (162 mm, more than a millimetre
    // from 163) and Monarch have no named size.
    QTest::newRow("PCL laser") << "alpha"
                               << QList<PageSize>({ PageSize::Letter, PageSize::Legal,
                                      PageSize::Tabloid, PageSize::A3, PageSize::A4, PageSize::A5,
                                      PageSize::B5, PageSize::Comm10E, PageSize::DLE });
    // The driver's fourth paper, 1071 x 792 points or 14.875 x 11 inches, has no named size and is
    // left out.
    QTest::newRow("9-pin") << "beta"
                           << QList<PageSize>({ PageSize::Letter, PageSize::Legal, PageSize::A4 });
    // The queue offers A5, A4, A4 without borders and a square of 200 points. Both A4 papers
    // measure 595 x 842 and count once, and the square has no name, so two of four remain.
    QTest::newRow("A4 twice") << "gamma" << QList<PageSize>({ PageSize::A5, PageSize::A4 });
}

void tst_CupsPrinters::supportedPaperSizes()
{
    QFETCH(QString, id);
    QFETCH(QList<PageSize>, sizes);
    addQueues();
    const PrinterInfo printer = PrinterInfo::printerInfo(id);
    // A lookup that fails gives "__ANY__", so this tells a missing queue from wrong paper sizes.
    QCOMPARE(printer.printerId(), id);
    QCOMPARE(printer.supportedPaperSizes(), sizes);
    QVERIFY(printer.supportsPaperSize(sizes.first()));
    // A0 is in none of the rows, and Custom is no paper a printer could list.
    QVERIFY(!printer.supportsPaperSize(PageSize::A0));
    QVERIFY(!printer.supportsPaperSize(PageSize::Custom));
}

void tst_CupsPrinters::unknownPrinter_data()
{
    QTest::addColumn<QString>("id");
    QTest::newRow("unknown") << "nope";
    // In a printer URI the question mark and the hash would end the path, so an id put in
    // unescaped would ask for something else.
    QTest::newRow("path characters") << "../admin?x=1#alpha";
    QTest::newRow("empty") << "";
    QTest::newRow("non-ASCII") << QString::fromUtf8("drücker ✓");
}

void tst_CupsPrinters::unknownPrinter()
{
    QFETCH(QString, id);
    addQueues();
    // Built directly, because PrinterInfo::printerInfo() would turn the unknown id into "__ANY__"
    // and it would never reach the paper query.
    const PrinterInfo printer(QStringLiteral("Gone"), id, false);
    // The quotes belong to the expected message, which has to match in full. It is announced
    // before the call, and the test also fails if the warning does not come.
    const QByteArray warning = "\"Warning: Printer not available: " + id.toUtf8() + "\"";
    QTest::ignoreMessage(QtWarningMsg, warning.constData());
    QVERIFY(printer.supportedPaperSizes().isEmpty());
}

void tst_CupsPrinters::fromStringChoosesThePrinter()
{
    addQueues();
    const auto printerFor = [](const char* size) {
        return PageFormat::fromString(
            QStringLiteral("@page {size: %1; margin: 1mm 1mm 1mm 1mm; }").arg(QLatin1String(size)))
            .printerId();
    };
    QCOMPARE(printerFor("A4 Portrait"), QStringLiteral("alpha"));
    QCOMPARE(printerFor("Tabloid Landscape"), QStringLiteral("alpha"));
    // "alpha" is the default but has no A0, so no printer is chosen.
    QCOMPARE(printerFor("A0 Portrait"), QStringLiteral("__ANY__"));
    // These are the measures of A4, but given as lengths they do not choose a printer as the name
    // does.
    QCOMPARE(printerFor("210mm 297mm Portrait"), QStringLiteral("__ANY__"));

    QVERIFY2(m_cups.setDefault(QStringLiteral("gamma")), qPrintable(m_cups.error()));
    QCOMPARE(printerFor("A5 Portrait"), QStringLiteral("gamma"));
    // "alpha" and "beta" both have Letter, yet the default "gamma" does not: the other queues are
    // not searched.
    QCOMPARE(printerFor("Letter Portrait"), QStringLiteral("__ANY__"));
    QVERIFY2(m_cups.setDefault(QStringLiteral("alpha")), qPrintable(m_cups.error()));
}

// Qt names a CUPS printer by its queue name, which is our id.
void tst_CupsPrinters::qtPrinters()
{
    addQueues();
    const QPrinterInfo beta = QPrinterInfo::printerInfo(QStringLiteral("beta"));
    if (beta.isNull())
        WYL_SERVICE_MISSING("Qt's CUPS printing support is not installed");
    QCOMPARE(PrinterInfo(beta).printerId(), QStringLiteral("beta"));
    QCOMPARE(PrinterInfo::printerInfo(QStringLiteral("alpha")).qPrinterInfo().printerName(),
        QStringLiteral("alpha"));
    QVERIFY(PrinterInfo::anyPrinter().qPrinterInfo().isNull());

    QPrinter printer;
    printer.setPrinterName(QStringLiteral("gamma"));
    // The QPrinter was given the queue name, and the description comes back, so the queue was
    // looked up by its id.
    QCOMPARE(PrinterInfo(&printer).printerName(), QStringLiteral("Gamma Two A4"));
    // Output into a PDF file involves no printer, even though a printer name was set before.
    printer.setOutputFormat(QPrinter::PdfFormat);
    QVERIFY(PrinterInfo(&printer).isNull());
}

// Runs after the tests that list the queues: it adds a class. The scheduler lists no papers for
// a class; they come from its first member that has some.
void tst_CupsPrinters::classTakesItsMembersPapers()
{
    addQueues();
    // An empty paper list makes a PPD without any size, for a member that has nothing to offer.
    QVERIFY2(m_cups.addQueue(
                 QStringLiteral("nopaper"), QString(), QString(), CupsFixture::ppd("No Paper", {})),
        qPrintable(m_cups.error()));
    // The order of joining is the point: "nopaper" comes first and must be passed over, then
    // "gamma" answers. Letter and Legal from "beta" must not appear, so the members' lists are not
    // merged.
    for (const char* member : { "nopaper", "gamma", "beta" })
        QVERIFY2(m_cups.addToClass(QLatin1String(member), QStringLiteral("team")),
            qPrintable(m_cups.error()));
    QVERIFY(PrinterInfo::printerInfo(QStringLiteral("nopaper")).supportedPaperSizes().isEmpty());
    const QList<PageSize> gamma { PageSize::A5, PageSize::A4 };
    QCOMPARE(PrinterInfo::printerInfo(QStringLiteral("team")).supportedPaperSizes(), gamma);

    QVERIFY2(m_cups.setDefault(QStringLiteral("team")), qPrintable(m_cups.error()));
    // A failing check returns from the test at once; the guard still puts the default back.
    const auto restore = qScopeGuard([this] { m_cups.setDefault(QStringLiteral("alpha")); });
    QCOMPARE(PrinterInfo::defaultPrinter().printerId(), QStringLiteral("team"));
    // A5 is a paper of "gamma" but not of "beta", so the class is chosen through the papers it
    // took over.
    QCOMPARE(PageFormat::fromString(QStringLiteral("@page {size: A5 Portrait;}")).printerId(),
        QStringLiteral("team"));
}

// A default given as an instance of a queue prints on that queue, with its papers.
void tst_CupsPrinters::instanceAsDefault()
{
    addQueues();
    // libcups reads the user's default from LPDEST, ahead of the scheduler's own default "alpha".
    // The part after the slash is the instance, so this means the queue "beta" with the instance
    // "draft".
    qputenv("LPDEST", "beta/draft");
    const auto restore = qScopeGuard([] { qunsetenv("LPDEST"); });
    QCOMPARE(PrinterInfo::defaultPrinter().printerId(), QStringLiteral("beta"));
    const QList<PageSize> beta { PageSize::Letter, PageSize::Legal, PageSize::A4 };
    // The id is passed with its instance and without a lookup, so the paper query itself has to
    // find the queue.
    QCOMPARE(PrinterInfo(QStringLiteral("Beta draft"), QStringLiteral("beta/draft"), false)
                 .supportedPaperSizes(),
        beta);
    // The format stores the plain queue id, without the instance.
    QCOMPARE(PageFormat::fromString(QStringLiteral("@page {size: Legal Portrait;}")).printerId(),
        QStringLiteral("beta"));
}

WYL_TEST_MAIN(tst_CupsPrinters)
#include "tst_cupsprinters.moc"
