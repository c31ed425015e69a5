// SPDX-License-Identifier: LGPL-2.1-or-later
#include "fakeprinterbackend.h"
#include "wyltest.h"

#include <wyl/pagesize.h>
#include <wyl/printerinfo.h>

#include <QPrinter>
#include <QPrinterInfo>
#include <QTest>

#include <limits>

using namespace wyl;

// Checks how PrinterInfo finds printers, lists their papers and matches sizes in points to
// PageSize values. Tests about printers put a FakePrinterBackend on the stack, fill it and then
// call the static lookups, which are answered from it; the others need only the paper table. Sizes
// pass from millimetres through points, so the comparisons vary: about a millimetre for matching,
// a small tolerance for rectangles, and equality where the rounding itself is tested. An empty
// PrinterInfo and the any-printer are both null, and only the latter has an id, __ANY__.
Q_DECLARE_METATYPE(wyl::PageSize)

namespace {

QSizeF mm(double width, double height)
{
    return QSizeF(mmToPoint(width), mmToPoint(height));
}

} // namespace

class tst_PrinterInfo : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void construction();
    void anyPrinter();
    void paperSizeWithSize_data();
    void paperSizeWithSize();
    void defaultPaperRect_data();
    void defaultPaperRect();
    void paperRectToTheLastBit_data();
    void paperRectToTheLastBit();
    void supportedPaperSizes();
    void qtPageSizes_data();
    void qtPageSizes();
    void lookups();
    void everyCallAsksAgain();
    void unreachableSystem();
};

void tst_PrinterInfo::construction()
{
    const PrinterInfo null;
    QVERIFY(null.isNull());
    QVERIFY(!null.isDefault());
    QVERIFY(null.printerName().isEmpty());
    QVERIFY(null.printerId().isEmpty());

    const PrinterInfo printer(QStringLiteral("Office"), QStringLiteral("office"), true);
    QVERIFY(!printer.isNull());
    QVERIFY(printer.isDefault());
    PrinterInfo copy;
    copy = printer;
    QCOMPARE(copy.printerName(), QStringLiteral("Office"));
    QCOMPARE(copy.printerId(), QStringLiteral("office"));
    QVERIFY(copy.isDefault());

    FakePrinterBackend backend;
    backend.printerList = { { QStringLiteral("office"), QStringLiteral("Office"), false } };
    // The cast selects the QPrinter overload. Neither a null pointer nor an empty QPrinterInfo may
    // turn into the one printer the backend lists.
    QVERIFY(PrinterInfo(static_cast<const QPrinter*>(nullptr)).isNull());
    QVERIFY(PrinterInfo(QPrinterInfo()).isNull());

    QCOMPARE(toQPageSizeId(PageSize::Custom), QPageSize::Custom);
    // Numbers outside the enum, and Qt sizes without a counterpart such as A10 below, become
    // Custom.
    QCOMPARE(toQPageSizeId(PageSize(-1)), QPageSize::Custom);
    QCOMPARE(pageSizeFromQPageSizeId(QPageSize::Custom), PageSize::Custom);
    QCOMPARE(pageSizeFromQPageSizeId(QPageSize::A10), PageSize::Custom);
}

void tst_PrinterInfo::anyPrinter()
{
    FakePrinterBackend backend;
    const PrinterInfo any = PrinterInfo::anyPrinter();
    // A name and an id do not make it non-null, so code that must tell it from an empty
    // PrinterInfo has to look at the id.
    QVERIFY(any.isNull());
    QVERIFY(!any.isDefault());
    QCOMPARE(any.printerName(), QStringLiteral("Any Printer"));
    QCOMPARE(any.printerId(), QStringLiteral("__ANY__"));

    const QList<PageSize> sizes = any.supportedPaperSizes();
    QCOMPARE(sizes, PrinterInfo::anyPaperSizes());
    QCOMPARE(sizes.size(), 30);
    QCOMPARE(sizes.first(), PageSize::A0);
    // The positions pin the order of the list as well as its length: A0 at 0, B10 at 20, Comm10E
    // at 29.
    QCOMPARE(sizes.at(20), PageSize::B10);
    QCOMPARE(sizes.last(), PageSize::Comm10E);
    QVERIFY(!sizes.contains(PageSize::Custom));
    QVERIFY(!any.supportsPaperSize(PageSize::Custom));
    QVERIFY(any.supportsPaperSize(PageSize::Tabloid));

    // The any-printer is known without asking the printing system.
    backend.reachable = false;
    QCOMPARE(PrinterInfo::printerInfo(QStringLiteral("__ANY__")).printerName(),
        QStringLiteral("Any Printer"));
    QCOMPARE(backend.printerQueries, 0);
}

void tst_PrinterInfo::paperSizeWithSize_data()
{
    QTest::addColumn<QSizeF>("points");
    QTest::addColumn<PageSize>("size");
    // 595 x 842 points are about 209.9 x 297.04 mm, cut to 209 x 297. The table's 210 x 297 lies
    // within one millimetre of that, so sizes in whole points still match.
    QTest::newRow("A4") << QSizeF(595, 842) << PageSize::A4;
    QTest::newRow("Letter") << QSizeF(612, 792) << PageSize::Letter;
    // Orientation counts: Letter with its sides swapped is not Letter, and Ledger and Tabloid
    // below differ in nothing else.
    QTest::newRow("Letter turned") << QSizeF(792, 612) << PageSize::Custom;
    QTest::newRow("Ledger") << QSizeF(1224, 792) << PageSize::Ledger;
    QTest::newRow("Tabloid") << QSizeF(792, 1224) << PageSize::Tabloid;
    QTest::newRow("B10") << mm(31, 44) << PageSize::B10;
    QTest::newRow("A6 before Comm10E") << mm(105, 148) << PageSize::A6;
    QTest::newRow("Comm10E") << mm(104.8, 241.3) << PageSize::Comm10E;
    QTest::newRow("one millimetre off") << mm(211.5, 297.5) << PageSize::A4;
    // 207.9 truncates to 207, whose range ends at 208.
    QTest::newRow("too far off") << mm(207.9, 297) << PageSize::Custom;
    QTest::newRow("Executive of Qt") << mm(184.15, 266.7) << PageSize::Custom;
    QTest::newRow("empty") << QSizeF(0, 0) << PageSize::Custom;
    QTest::newRow("negative") << QSizeF(-595, -842) << PageSize::Custom;
    // C++ leaves the conversion of a huge, infinite or NaN double to an integer undefined, so such
    // sizes have to be sorted out before any such conversion.
    QTest::newRow("huge") << QSizeF(1e308, 1e308) << PageSize::Custom;
    QTest::newRow("infinite") << QSizeF(std::numeric_limits<double>::infinity(), 842)
                              << PageSize::Custom;
    QTest::newRow("NaN") << QSizeF(std::numeric_limits<double>::quiet_NaN(), 842)
                         << PageSize::Custom;
}

void tst_PrinterInfo::paperSizeWithSize()
{
    QFETCH(QSizeF, points);
    QFETCH(PageSize, size);
    QCOMPARE(PrinterInfo().paperSizeWithSize(points), size);
}

void tst_PrinterInfo::defaultPaperRect_data()
{
    QTest::addColumn<PageSize>("size");
    QTest::addColumn<int>("unit");
    QTest::addColumn<QSizeF>("expected");
    QTest::newRow("A4 in cm") << PageSize::A4 << int(Centimeter) << QSizeF(21, 29.7);
    QTest::newRow("Letter in inches") << PageSize::Letter << int(Inch) << QSizeF(8.5, 11);
    QTest::newRow("Ledger is wide") << PageSize::Ledger << int(Inch) << QSizeF(17, 11);
    QTest::newRow("A0 in points") << PageSize::A0 << int(Point)
                                  << QSizeF(mmToPoint(841), mmToPoint(1189));
    QTest::newRow("custom") << PageSize::Custom << int(Millimeter) << QSizeF(0, 0);
    QTest::newRow("out of range") << PageSize(31) << int(Centimeter) << QSizeF(0, 0);
}

void tst_PrinterInfo::defaultPaperRect()
{
    QFETCH(PageSize, size);
    QFETCH(int, unit);
    QFETCH(QSizeF, expected);
    const QRectF rect = PrinterInfo::defaultPaperRect(size, Unit(unit));
    QCOMPARE(rect.topLeft(), QPointF(0, 0));
    // The table holds single-precision numbers: Letter is 8.4999997 inches wide.
    QVERIFY2(qAbs(rect.width() - expected.width()) < 1e-5 * (1 + expected.width())
            && qAbs(rect.height() - expected.height()) < 1e-5 * (1 + expected.height()),
        qPrintable(QStringLiteral("%1 x %2").arg(rect.width()).arg(rect.height())));
}

void tst_PrinterInfo::paperRectToTheLastBit_data()
{
    QTest::addColumn<PageSize>("size");
    QTest::addColumn<int>("unit");
    // The columns are float because a double would hold another number: 215.9f is about
    // 215.899994, and that difference must show in the result.
    QTest::addColumn<float>("width");
    QTest::addColumn<float>("height");
    QTest::newRow("Letter in inches") << PageSize::Letter << int(Inch) << 215.9f << 279.4f;
    QTest::newRow("A4 in centimetres") << PageSize::A4 << int(Centimeter) << 210.0f << 297.0f;
    QTest::newRow("Executive in picas") << PageSize::Executive << int(Pica) << 190.5f << 254.0f;
    QTest::newRow("Ledger in points") << PageSize::Ledger << int(Point) << 431.8f << 279.4f;
    QTest::newRow("B10 in pixels") << PageSize::B10 << int(Pixel) << 31.0f << 44.0f;
}

// Stored rectangles were made from the single-precision millimetres by way of points, so
// Letter is 8.4999997 inches wide, not 8.5.
void tst_PrinterInfo::paperRectToTheLastBit()
{
    QFETCH(PageSize, size);
    QFETCH(int, unit);
    QFETCH(float, width);
    QFETCH(float, height);
    const QRectF rect = PrinterInfo::defaultPaperRect(size, Unit(unit));
    // The expected value takes the same way as the stored one, from float millimetres to points to
    // the unit. A direct division by 25.4 could differ in the last bit and fail the exact
    // comparison.
    const double w = fromPoint(mmToPoint(width), Unit(unit), 72);
    const double h = fromPoint(mmToPoint(height), Unit(unit), 72);
    // QCOMPARE would take doubles that agree to about twelve digits as equal.
    QVERIFY2(rect.width() == w && rect.height() == h,
        qPrintable(QStringLiteral("%1 x %2, not %3 x %4")
                       .arg(rect.width(), 0, 'g', 17)
                       .arg(rect.height(), 0, 'g', 17)
                       .arg(w, 0, 'g', 17)
                       .arg(h, 0, 'g', 17)));
}

void tst_PrinterInfo::supportedPaperSizes()
{
    // In millimetres the single-precision table value comes back unchanged.
    QCOMPARE(PrinterInfo::defaultPaperRect(PageSize::Letter, Millimeter).width(), double(215.9f));
    const QRectF a4 = PrinterInfo::actualPaperRect(PageSize::A4);
    // These points are not rounded, about 595.28 x 841.89, unlike the 595 x 842 a printer may
    // report for A4.
    QCOMPARE(a4.size(), QSizeF(210 * 72 / 25.4, 297 * 72 / 25.4));
    QCOMPARE(PrinterInfo::actualPaperRect(PageSize::Custom), QRectF(0, 0, 0, 0));

    FakePrinterBackend backend;
    backend.printerList = { { QStringLiteral("lab"), QStringLiteral("Lab"), false },
        { QStringLiteral("empty"), QStringLiteral("Empty"), false } };
    // In turn these match A5, A4, nothing (a turned Letter), A4 again, nothing (NaN) and Letter.
    // The expected list therefore shows three rules: unmatched papers are dropped, a repeated size
    // is listed once, and the printer's order is kept.
    backend.papers.insert(QStringLiteral("lab"),
        { mm(148, 210), QSizeF(595, 842), QSizeF(792, 612), mm(209.9, 297.04),
            QSizeF(std::numeric_limits<double>::quiet_NaN(), 1), QSizeF(612, 792) });
    // An empty list is a valid answer. The printer made by hand below has no entry here at all,
    // which counts as a failure.
    backend.papers.insert(QStringLiteral("empty"), {});

    const PrinterInfo lab = PrinterInfo::printerInfo(QStringLiteral("lab"));
    QCOMPARE(lab.supportedPaperSizes(),
        QList<PageSize>({ PageSize::A5, PageSize::A4, PageSize::Letter }));
    QVERIFY(lab.supportsPaperSize(PageSize::A4));
    QVERIFY(!lab.supportsPaperSize(PageSize::A3));
    QVERIFY(!lab.supportsPaperSize(PageSize::Custom));

    // A printer without papers is no failure; a printer that is gone is.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    QVERIFY(PrinterInfo::printerInfo(QStringLiteral("empty")).supportedPaperSizes().isEmpty());
    const PrinterInfo gone(QStringLiteral("Gone"), QStringLiteral("gone \"1\""), false);
    // The outer quotes and the escaped inner ones are how QDebug writes a QString. ignoreMessage
    // exempts this warning from failOnWarning above, and fails the test if the warning does not
    // come.
    QTest::ignoreMessage(QtWarningMsg, "\"Warning: Printer not available: gone \\\"1\\\"\"");
    QVERIFY(gone.supportedPaperSizes().isEmpty());
}

void tst_PrinterInfo::qtPageSizes_data()
{
    QTest::addColumn<PageSize>("size");
    // The rows come from the list itself, so a size added there is tested without a change here.
    for (PageSize size : PrinterInfo::anyPaperSizes())
        QTest::addRow("%d", int(size)) << size;
}

void tst_PrinterInfo::qtPageSizes()
{
    QFETCH(PageSize, size);
    const QPageSize::PageSizeId id = toQPageSizeId(size);
    QVERIFY(id != QPageSize::Custom);
    // The way back must give the same size, so no two sizes may share a Qt id.
    QCOMPARE(pageSizeFromQPageSizeId(id), size);

    // Qt knows the same paper, within the millimetre that papers are matched by.
    const QSizeF qt = QPageSize(id).size(QPageSize::Millimeter);
    const QSizeF ours = PrinterInfo::defaultPaperRect(size, Millimeter).size();
    QVERIFY2(qAbs(qt.width() - ours.width()) <= 1 && qAbs(qt.height() - ours.height()) <= 1,
        qPrintable(QStringLiteral("Qt %1 x %2").arg(qt.width()).arg(qt.height())));
}

void tst_PrinterInfo::lookups()
{
    FakePrinterBackend backend;
    // Two printers share a name, so a lookup by name and one by id can give different answers.
    backend.printerList = { { QStringLiteral("a"), QStringLiteral("First"), false },
        { QStringLiteral("b"), QStringLiteral("Second"), true },
        { QStringLiteral("c"), QStringLiteral("Second"), false } };

    const QList<PrinterInfo> printers = PrinterInfo::availablePrinters(true);
    // The any-printer comes first, ahead of the three from the backend in their own order.
    QCOMPARE(printers.size(), 4);
    QCOMPARE(printers.at(0).printerId(), QStringLiteral("__ANY__"));
    QCOMPARE(printers.at(1).printerId(), QStringLiteral("a"));
    QCOMPARE(printers.at(3).printerId(), QStringLiteral("c"));
    QCOMPARE(PrinterInfo::availablePrinters(false).size(), 3);

    QCOMPARE(PrinterInfo::defaultPrinter().printerId(), QStringLiteral("b"));
    QCOMPARE(PrinterInfo::printerInfo(QStringLiteral("c")).printerName(), QStringLiteral("Second"));
    // Of equal names the first in the list wins, so the printer c has to be looked up by id.
    QCOMPARE(PrinterInfo::printerInfoWithName(QStringLiteral("Second")).printerId(),
        QStringLiteral("b"));
    // The id lookup does not try names: no printer has the id First, so the any-printer comes
    // back.
    QCOMPARE(
        PrinterInfo::printerInfo(QStringLiteral("First")).printerId(), QStringLiteral("__ANY__"));
    QCOMPARE(PrinterInfo::printerInfoWithName(QStringLiteral("Any Printer")).printerId(),
        QStringLiteral("__ANY__"));
    QVERIFY(PrinterInfo::printerInfoWithName(QStringLiteral("Any Printer")).isNull());

    backend.printerList[1].isDefault = false;
    // Without a default the result is an empty PrinterInfo, not the any-printer that an unknown id
    // gives.
    QVERIFY(PrinterInfo::defaultPrinter().isNull());
    QVERIFY(PrinterInfo::defaultPrinter().printerId().isEmpty());
}

void tst_PrinterInfo::everyCallAsksAgain()
{
    FakePrinterBackend backend;
    backend.printerList = { { QStringLiteral("a"), QStringLiteral("First"), false } };
    QCOMPARE(PrinterInfo::printerInfo(QStringLiteral("a")).printerName(), QStringLiteral("First"));
    backend.printerList.clear();
    // An answer kept from the first call would still name the printer that is now gone. The count
    // of two also shows that each lookup asks just once.
    QCOMPARE(PrinterInfo::printerInfo(QStringLiteral("a")).printerId(), QStringLiteral("__ANY__"));
    QCOMPARE(backend.printerQueries, 2);
}

void tst_PrinterInfo::unreachableSystem()
{
    FakePrinterBackend backend;
    backend.reachable = false;
    QTest::ignoreMessage(QtWarningMsg, "Warning: No printers found on the machine.");
    const QList<PrinterInfo> printers = PrinterInfo::availablePrinters(true);
    // The any-printer does not come from the backend, so it is listed even when the printing
    // system fails.
    QCOMPARE(printers.size(), 1);
    QCOMPARE(printers.first().printerId(), QStringLiteral("__ANY__"));

    // An empty answer is no failure.
    backend.reachable = true;
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    // The backend's list was never filled, so once reachable it reports no printers, and this must
    // pass without the warning above.
    QVERIFY(PrinterInfo::availablePrinters(false).isEmpty());
}

WYL_TEST_MAIN(tst_PrinterInfo)
#include "tst_printerinfo.moc"
