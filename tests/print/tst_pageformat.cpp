// SPDX-License-Identifier: LGPL-2.1-or-later
#include "fakeprinterbackend.h"
#include "wyltest.h"

#include <wyl/pageformat.h>

#include <QLocale>
#include <QTest>

#include <algorithm>
#include <cmath>

using namespace wyl;

// Tests page formats: their defaults by locale, their geometry when turned, their CSS-like text
// form and the printer picked for them. Before each test function and each data row, init creates
// an empty fake printer backend and sets a metric default locale; cleanup undoes both, so a test
// may change either freely. The text tests send formats through toString and fromString and
// compare what comes back, including for broken or enormous input. Expected values are written out
// as literals, so a change in defaults, name order or number format shows up here.
Q_DECLARE_METATYPE(wyl::PageSize)
Q_DECLARE_METATYPE(wyl::Unit)

namespace {

// The two locales stand for the two measurement systems: centimetres with A4, and inches with
// Letter.
const QLocale metric(QLocale::German, QLocale::Germany);
const QLocale imperial(QLocale::English, QLocale::UnitedStates);

// The tolerance grows with b but is at least 1e-6: against 297 a difference of 0.000297 still
// passes, against 0 only 0.000001. A NaN is near nothing, since the comparison is then false.
bool near(double a, double b)
{
    // Paper sizes come from single-precision millimetres.
    return qAbs(a - b) <= 1e-6 * qMax(1.0, qAbs(b));
}

// Each of the four numbers is judged at its own scale, so a large height does not loosen the check
// of a small x.
bool near(const QRectF& a, const QRectF& b)
{
    return near(a.x(), b.x()) && near(a.y(), b.y()) && near(a.width(), b.width())
        && near(a.height(), b.height());
}

// Gives the failure messages readable numbers, which a plain near() check would not show.
QString describe(const QRectF& r)
{
    return QStringLiteral("(%1, %2, %3 x %4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// Takes the sides in the order of the CSS margin property: top, right, bottom, left.
PageMargins margins(double top, Unit topUnit, double right, Unit rightUnit, double bottom,
    Unit bottomUnit, double left, Unit leftUnit)
{
    PageMargins m;
    m.setTop(top, topUnit);
    m.setRight(right, rightUnit);
    m.setBottom(bottom, bottomUnit);
    m.setLeft(left, leftUnit);
    return m;
}

// A failing QCOMPARE returns from this helper only: the test is recorded as failed, but the
// calling function runs on.
void compareMargins(const PageMargins& actual, const PageMargins& expected)
{
    QCOMPARE(int(actual.topUnit()), int(expected.topUnit()));
    QCOMPARE(int(actual.rightUnit()), int(expected.rightUnit()));
    QCOMPARE(int(actual.bottomUnit()), int(expected.bottomUnit()));
    QCOMPARE(int(actual.leftUnit()), int(expected.leftUnit()));
    // Each side is read in its own unit, already known to be equal, so the numbers are compared as
    // they were set and not after a conversion.
    QCOMPARE(actual.top(actual.topUnit()), expected.top(expected.topUnit()));
    QCOMPARE(actual.right(actual.rightUnit()), expected.right(expected.rightUnit()));
    QCOMPARE(actual.bottom(actual.bottomUnit()), expected.bottom(expected.bottomUnit()));
    QCOMPARE(actual.left(actual.leftUnit()), expected.left(expected.leftUnit()));
}

} // namespace

class tst_PageFormat : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test finds these slots by name: init and cleanup run around each test function and data
    // row, and a slot ending in _data supplies the rows for the slot without that ending.
    void init();
    void cleanup();
    void defaults_data();
    void defaults();
    void a4WhateverTheLocale();
    void orientation();
    void rectangles();
    void customSizes();
    void names_data();
    void names();
    void orientationWithName_data();
    void orientationWithName();
    void fromString_data();
    void fromString();
    void roundTripNamed_data();
    void roundTripNamed();
    void roundTripCustom_data();
    void roundTripCustom();
    void hostileText_data();
    void hostileText();
    void printerChoice();
    void pageLayout();

private:
    // Exists only between init and cleanup; tests that need printers fill its lists.
    std::unique_ptr<FakePrinterBackend> m_printers;
};

void tst_PageFormat::init()
{
    // No printers unless a test adds some: the any-printer serves every size.
    m_printers = std::make_unique<FakePrinterBackend>();
    // The default locale belongs to the whole process and decides the default size, units and
    // margins, so each test must start from a known one.
    QLocale::setDefault(metric);
}

void tst_PageFormat::cleanup()
{
    m_printers.reset();
    QLocale::setDefault(QLocale::c());
}

// Column names and types must match the QFETCH calls in defaults(). The imperial margins are round
// inch values, not converted centimetres: 0.4in is 1.016cm.
void tst_PageFormat::defaults_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<PageSize>("size");
    QTest::addColumn<Unit>("unit");
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("height");
    QTest::addColumn<QString>("text");
    QTest::newRow("metric") << metric << PageSize::A4 << Centimeter << 21.0 << 29.7
                            << "@page {size: A4 Portrait; margin: 1cm 2.5cm 1cm 2.5cm; }\n";
    QTest::newRow("imperial") << imperial << PageSize::Letter << Inch << 8.5 << 11.0
                              << "@page {size: Letter Portrait; margin: 0.4in 1in 0.4in 1in; }\n";
}

void tst_PageFormat::defaults()
{
    QFETCH(QLocale, locale);
    QFETCH(PageSize, size);
    QFETCH(Unit, unit);
    QFETCH(double, width);
    QFETCH(double, height);
    QFETCH(QString, text);
    // Replaces the locale from init, and has to come before the format is constructed, which takes
    // its defaults from it.
    QLocale::setDefault(locale);

    QCOMPARE(PrinterInfo::customDefaultPaperSize(), size);
    const PageFormat format;
    QVERIFY(format.isValid());
    QCOMPARE(format.isoPaperSize(), size);
    QCOMPARE(format.orientation(), QPageLayout::Portrait);
    QCOMPARE(format.widthUnit(), unit);
    QCOMPARE(format.heightUnit(), unit);
    // An absolute bound is enough here, as the sides are at most 29.7 in their unit.
    QVERIFY(qAbs(format.width(unit) - width) < 1e-5);
    QVERIFY(qAbs(format.height(unit) - height) < 1e-5);
    QCOMPARE(format.printerId(), QStringLiteral("__ANY__"));
    QCOMPARE(format.printerName(), QStringLiteral("Any Printer"));
    const bool inches = unit == Inch;
    compareMargins(format.margins(),
        margins(inches ? 0.4 : 1.0, unit, inches ? 1.0 : 2.5, unit, inches ? 0.4 : 1.0, unit,
            inches ? 1.0 : 2.5, unit));
    QCOMPARE(format.toString(), text);
}

// A format built from a real printer starts as A4 even in a US locale, where a format built
// without one starts as Letter. Units and margins still follow the locale.
void tst_PageFormat::a4WhateverTheLocale()
{
    QLocale::setDefault(imperial);
    const PrinterInfo printer(QStringLiteral("Office"), QStringLiteral("office"), false);
    const PageFormat format(printer);
    QVERIFY(format.isValid());
    QCOMPARE(format.isoPaperSize(), PageSize::A4);
    QCOMPARE(format.widthUnit(), Inch);
    // The side is kept in inches, but can be read in any unit asked for.
    QVERIFY(near(format.width(Millimeter), 210));
    QCOMPARE(format.margins().left(Inch), 1.0);
    QCOMPARE(format.printerId(), QStringLiteral("office"));
    QCOMPARE(format.toString(),
        QStringLiteral("@page {size: A4 Portrait; margin: 0.4in 1in 0.4in 1in; }\n"));
}

// Turning swaps the sides and leaves the margins where they are: A4 goes from 21 x 29.7 to 29.7 x
// 21, while the left margin stays 2.5cm.
void tst_PageFormat::orientation()
{
    PageFormat format;
    format.setOrientation(QPageLayout::Landscape);
    QCOMPARE(format.orientation(), QPageLayout::Landscape);
    QVERIFY(near(format.width(Centimeter), 29.7));
    QVERIFY(near(format.height(Centimeter), 21));
    QCOMPARE(format.margins().left(Centimeter), 2.5);
    const QString landscape
        = QStringLiteral("@page {size: A4 Landscape; margin: 1cm 2.5cm 1cm 2.5cm; }\n");
    QCOMPARE(format.toString(), landscape);
    // Setting the orientation it already has must change nothing; a swap on every call would bring
    // the width back to 21.
    format.setOrientation(QPageLayout::Landscape);
    QVERIFY(near(format.width(Centimeter), 29.7));
    QCOMPARE(format.toString(), landscape);

    // The units turn with the sides.
    format.setWidth(100, Millimeter);
    format.setHeight(4, Inch);
    // Number and unit move together: 100mm x 4in becomes 4in x 100mm.
    format.setOrientation(QPageLayout::Portrait);
    QCOMPARE(format.widthUnit(), Inch);
    QCOMPARE(format.width(Inch), 4.0);
    QCOMPARE(format.heightUnit(), Millimeter);
    QCOMPARE(format.height(Millimeter), 100.0);

    // Ledger is 17in x 11in in portrait, so its landscape form is higher than wide. Landscape
    // means swapped sides, not a wide page.
    const PageFormat built(PrinterInfo::anyPrinter(), PageSize::Ledger, QPageLayout::Landscape);
    QVERIFY(near(built.width(Inch), 11));
    QVERIFY(near(built.height(Inch), 17));
}

void tst_PageFormat::rectangles()
{
    PageFormat format;
    // A4 less its margins: the width is 21 - 2.5 - 2.5 = 16 and the height 29.7 - 1 - 1 = 27.7,
    // starting at left 2.5 and top 1.
    QVERIFY2(near(format.printRect(Centimeter), QRectF(2.5, 1, 16, 27.7)),
        qPrintable(describe(format.printRect(Centimeter))));
    QVERIFY(near(format.pageRect(Millimeter), QRectF(0, 0, 210, 297)));
    QCOMPARE(format.paperSize(Centimeter), format.pageRect(Centimeter).size());
    // Asks for the other orientation without changing the format, which stays portrait until
    // setOrientation below.
    QVERIFY(near(format.pageRect(QPageLayout::Landscape, Millimeter), QRectF(0, 0, 297, 210)));
    // The margins do not turn with the paper.
    QVERIFY(near(format.printRect(QPageLayout::Landscape, Centimeter), QRectF(2.5, 1, 24.7, 19)));
    QVERIFY(
        near(format.pageBoundingRect(QPageLayout::Landscape, Millimeter), QRectF(0, 0, 297, 210)));
    QVERIFY(
        near(format.pageBoundingRect(QPageLayout::Portrait, Millimeter), QRectF(0, 0, 210, 297)));

    // The same questions again from a landscape format: the answer depends on the orientation
    // asked for, so the sides are swapped only when it differs from the format's own.
    format.setOrientation(QPageLayout::Landscape);
    QVERIFY(
        near(format.pageBoundingRect(QPageLayout::Portrait, Millimeter), QRectF(0, 0, 210, 297)));
    QVERIFY(
        near(format.pageBoundingRect(QPageLayout::Landscape, Millimeter), QRectF(0, 0, 297, 210)));
    QVERIFY(near(format.pageRect(QPageLayout::Portrait, Millimeter), QRectF(0, 0, 210, 297)));

    // Sorted sides even for a custom page that is wider than high in portrait.
    format.setWidth(300, Millimeter);
    format.setHeight(100, Millimeter);
    // pageBoundingRect goes by length, not by a swap: landscape puts the longer side across,
    // portrait the shorter.
    QCOMPARE(format.pageBoundingRect(QPageLayout::Landscape, Millimeter), QRectF(0, 0, 300, 100));
    QCOMPARE(format.pageBoundingRect(QPageLayout::Portrait, Millimeter), QRectF(0, 0, 100, 300));
}

void tst_PageFormat::customSizes()
{
    // Built as Custom, a format has no size to start from: both sides and the margins are 0pt and
    // it is not valid.
    const PageFormat custom(PrinterInfo::anyPrinter(), PageSize::Custom, QPageLayout::Portrait);
    QVERIFY(!custom.isValid());
    QCOMPARE(custom.width(Point), 0.0);
    QCOMPARE(custom.height(Point), 0.0);
    QCOMPARE(custom.widthUnit(), Point);
    QVERIFY(custom.margins().isNull());
    QCOMPARE(custom.toString(),
        QStringLiteral("@page {size: 0pt 0pt Portrait; margin: 0pt 0pt 0pt 0pt; }\n"));

    // A named format stays valid when it is given its own size.
    PageFormat format;
    format.setWidth(100, Millimeter);
    QCOMPARE(format.isoPaperSize(), PageSize::Custom);
    QVERIFY(format.isValid());
    QCOMPARE(format.width(Millimeter), 100.0);
    // Only the width was set; the height is still that of A4, although the size now counts as
    // Custom.
    QVERIFY(near(format.height(Millimeter), 297));
    format.setHeight(150, Millimeter);
    format.setMargins(margins(10, Millimeter, 10, Millimeter, 10, Millimeter, 10, Millimeter));
    QCOMPARE(format.toString(),
        QStringLiteral("@page {size: 100mm 150mm Portrait; margin: 10mm 10mm 10mm 10mm; }\n"));
}

// Ties each PageSize value to its name. The values matter beyond this test, because fromString
// tries the names in value order.
void tst_PageFormat::names_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<QString>("name");
    // The index is the enum value, so A4 is 0, B5 is 1 and A0 is 5. Inserting a name would shift
    // the ones after it.
    const char* const names[] = { "A4", "B5", "Letter", "Legal", "Executive", "A0", "A1", "A2",
        "A3", "A5", "A6", "A7", "A8", "A9", "B0", "B1", "B10", "B2", "B3", "B4", "B6", "B7", "B8",
        "B9", "Envelope C5E", "Envelope #10", "Envelope DL", "Folio", "Ledger", "Tabloid", "Custom",
        "Custom" };
    // The count must match the array above. Values 30 and 31 have no paper name of their own and
    // read as Custom.
    for (int i = 0; i < 32; ++i)
        QTest::addRow("%d", i) << i << QString::fromLatin1(names[i]);
    // A value below the range gives Custom too, rather than reading outside a table.
    QTest::newRow("-1") << -1 << "Custom";
}

void tst_PageFormat::names()
{
    QFETCH(int, size);
    QFETCH(QString, name);
    QCOMPARE(PageFormat::paperFormat(PageSize(size)), name);
    // The expected localized names are the English ones, so the test relies on no translation
    // being active.
    QCOMPARE(PageFormat::localizedPaperName(PageSize(size)), name);
    QCOMPARE(PageFormat::localizedPaperName(PageSize(size), QPageLayout::Landscape),
        name + QStringLiteral(" (Landscape)"));
    // Only values 0 to 29 name a paper that a format can be built from. Without an argument the
    // name has no suffix; with one, even Portrait is spelled out.
    if (size >= 0 && size < 30) {
        const PageFormat format(PrinterInfo::anyPrinter(), PageSize(size), QPageLayout::Portrait);
        QCOMPARE(format.localizedPaperName(), name);
        QCOMPARE(
            format.localizedPaperName(QPageLayout::Portrait), name + QStringLiteral(" (Portrait)"));
    }
}

// The text must begin with the whole word "landscape", in any case. More may follow it, but a
// leading blank or a shortened word gives Portrait, as does anything else.
void tst_PageFormat::orientationWithName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("landscape");
    QTest::newRow("Landscape") << "Landscape" << true;
    QTest::newRow("upper case") << "LANDSCAPE" << true;
    QTest::newRow("with more") << "Landscape left" << true;
    QTest::newRow("prefix only") << "land" << false;
    QTest::newRow("leading blank") << " landscape" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("Portrait") << "Portrait" << false;
}

void tst_PageFormat::orientationWithName()
{
    QFETCH(QString, name);
    QFETCH(bool, landscape);
    QCOMPARE(PageFormat::orientationWithName(name),
        landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    // QPageLayout numbers Portrait 0 and Landscape 1, so the casts give the real enum values.
    QCOMPARE(PageFormat::paperOrientation(QPageLayout::Orientation(landscape ? 1 : 0)),
        landscape ? QStringLiteral("Landscape") : QStringLiteral("Portrait"));
}

// Each row gives the input, the text the format writes afterwards and whether it is valid. The
// written text shows in one line what was understood and what was dropped.
void tst_PageFormat::fromString_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("written");
    QTest::addColumn<bool>("valid");
    const QString metricDefault
        = QStringLiteral("@page {size: A4 Portrait; margin: 1cm 2.5cm 1cm 2.5cm; }\n");

    // Without a size to read, this row and the next two give the whole default format, margins
    // included.
    QTest::newRow("empty") << "" << metricDefault << true;
    QTest::newRow("no @page") << "size: A4;" << metricDefault << true;
    QTest::newRow("empty block") << "@page { }" << metricDefault << true;
    // Once a size is given, missing margins become zero and not the locale's 1cm and 2.5cm.
    QTest::newRow("no margin") << "@page {size: A4 Portrait;}"
                               << "@page {size: A4 Portrait; margin: 0pt 0pt 0pt 0pt; }\n"
                               << true;
    // Here the word must be spelled "Landscape", unlike in orientationWithName; the lower-case
    // word is passed over and the format is Portrait.
    QTest::newRow("orientation is case-sensitive")
        << "@page {size: A4 landscape; margin: 1cm 1cm 1cm 1cm;}"
        << "@page {size: A4 Portrait; margin: 1cm 1cm 1cm 1cm; }\n"
        << true;
    // The CSS shorthand with two values is not expanded: fewer than four parts leave all the
    // margins zero.
    QTest::newRow("two margins") << "@page {size: A5 Portrait; margin: 1cm 2cm;}"
                                 << "@page {size: A5 Portrait; margin: 0pt 0pt 0pt 0pt; }\n"
                                 << true;
    // A custom size is read in full and yet not valid, as for a format built as Custom. Validity
    // therefore does not tell whether the lengths were understood.
    QTest::newRow("custom") << "@page {size: 100mm 150mm Portrait; margin: 1cm 1cm 1cm 1cm; }"
                            << "@page {size: 100mm 150mm Portrait; margin: 1cm 1cm 1cm 1cm; }\n"
                            << false;
    // A custom size needs width, height and orientation. With only two parts both lengths are lost
    // and become 0pt, while the margins are still read.
    QTest::newRow("custom without orientation")
        << "@page {size: 100mm 150mm; margin: 1cm 1cm 1cm 1cm; }"
        << "@page {size: 0pt 0pt Portrait; margin: 1cm 1cm 1cm 1cm; }\n"
        << false;
    // Names match as whole words. B1 (15) is tried before B10 (16), so a plain substring search
    // would stop at B1.
    QTest::newRow("B10 is not B1") << "@page {size: B10 Landscape; margin: 1mm 2mm 3mm 4mm; }"
                                   << "@page {size: B10 Landscape; margin: 1mm 2mm 3mm 4mm; }\n"
                                   << true;
    // The order in the text does not count: A4 has value 0 and Letter 2, so A4 is found first.
    QTest::newRow("first name in value order")
        << "@page {size: Letter A4 Portrait;}"
        << "@page {size: A4 Portrait; margin: 0pt 0pt 0pt 0pt; }\n"
        << true;
    // B5 (1) comes before A0 (5) among the values, after it in the paper table.
    QTest::newRow("value order, not table order")
        << "@page {size: A0 B5 Portrait;}"
        << "@page {size: B5 Portrait; margin: 0pt 0pt 0pt 0pt; }\n"
        << true;
    // Blanks around the braces and colons are optional, text outside the block is ignored and a
    // fifth margin is dropped.
    QTest::newRow("tight and surrounded")
        << "x @page{size:Letter Landscape;margin:1in 2in 3in 4in 5in;} y"
        << "@page {size: Letter Landscape; margin: 1in 2in 3in 4in; }\n"
        << true;
    // Line breaks count as blanks, so a size may be split from its orientation by one.
    QTest::newRow("block over several lines")
        << "@page {\r\n  size: Letter\nLandscape;\r\n  margin: 1in 2in 3in 4in;\r\n}\r\n"
        << "@page {size: Letter Landscape; margin: 1in 2in 3in 4in; }\n"
        << true;
    // Tabs do not split margins: the four lengths count as one part, which is too few, and all
    // become zero.
    QTest::newRow("margins split by tabs")
        << "@page {size: A4 Portrait; margin: 1cm\t2cm\t3cm\t4cm;}"
        << "@page {size: A4 Portrait; margin: 0pt 0pt 0pt 0pt; }\n"
        << true;
    // Two blanks in a row enclose an empty part, which counts as 0 without a unit. The parts are
    // 1cm, nothing, 2cm and 3cm, so the right margin is 0 and the later values keep their places.
    QTest::newRow("empty margin part") << "@page {size: A4 Portrait; margin: 1cm  2cm 3cm;}"
                                       << "@page {size: A4 Portrait; margin: 1cm 0 2cm 3cm; }\n"
                                       << true;
    // An unknown or missing unit costs only the unit: 7furlong is kept as a bare 7.
    QTest::newRow("unknown units") << "@page {size: 7furlong 3 Portrait; margin: 1em 2 3ex 4;}"
                                   << "@page {size: 7 3 Portrait; margin: 1 2 3 4; }\n"
                                   << false;
    // The block reaches to the last closing brace in the text, so the margins after the first one
    // still belong to it.
    QTest::newRow("last brace closes") << "@page {size: A3 Portrait;} margin: 1cm 1cm 1cm 1cm; }"
                                       << "@page {size: A3 Portrait; margin: 1cm 1cm 1cm 1cm; }\n"
                                       << true;
    // An "@page" that is not followed by a brace is passed over together with its size, A3.
    QTest::newRow("first @page with a brace")
        << "@page size: A3; @page {size: A5 Portrait;}"
        << "@page {size: A5 Portrait; margin: 0pt 0pt 0pt 0pt; }\n"
        << true;
    // The declaration names must match whole, so "sizes" and "margins" are not taken for "size"
    // and "margin".
    QTest::newRow("declaration name inside a word")
        << "@page {sizes: A3; size: A5 Portrait; margins: 1cm; margin: 2mm 2mm 2mm 2mm;}"
        << "@page {size: A5 Portrait; margin: 2mm 2mm 2mm 2mm; }\n"
        << true;
    // The exponent must stay with the number and not be taken for the start of a unit. 1E3 is
    // accepted but written back as 1000.
    QTest::newRow("exponents")
        << "@page {size: 1e-05mm 2.5e+07in Portrait; margin: 1e-05cm 0cm 1E3mm 0cm; }"
        << "@page {size: 1e-05mm 2.5e+07in Portrait; margin: 1e-05cm 0cm 1000mm 0cm; }\n"
        << false;
}

void tst_PageFormat::fromString()
{
    QFETCH(QString, text);
    QFETCH(QString, written);
    QFETCH(bool, valid);
    const PageFormat format = PageFormat::fromString(text);
    QCOMPARE(format.toString(), written);
    QCOMPARE(format.isValid(), valid);
    // The fake backend has no printers here, so every row ends at the any-printer.
    QCOMPARE(format.printerId(), QStringLiteral("__ANY__"));
}

// Crosses both locales with every size below Custom and both orientations. A row is named after
// its three values, such as "metric A4 Portrait".
void tst_PageFormat::roundTripNamed_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<PageSize>("size");
    QTest::addColumn<QPageLayout::Orientation>("orientation");
    for (const QLocale& locale : { metric, imperial }) {
        const char* system = locale == metric ? "metric" : "imperial";
        for (int s = 0; s < int(PageSize::Custom); ++s) {
            for (auto o : { QPageLayout::Portrait, QPageLayout::Landscape }) {
                QTest::addRow("%s %s %s", system, qPrintable(PageFormat::paperFormat(PageSize(s))),
                    qPrintable(PageFormat::paperOrientation(o)))
                    << locale << PageSize(s) << o;
            }
        }
    }
}

void tst_PageFormat::roundTripNamed()
{
    QFETCH(QLocale, locale);
    QFETCH(PageSize, size);
    QFETCH(QPageLayout::Orientation, orientation);
    // The locale stays the same for writing and reading, since it sets the unit of a named size.
    QLocale::setDefault(locale);

    PageFormat format(PrinterInfo::anyPrinter(), size, orientation);
    // Four different numbers in four different units, so that two sides mixed up on the way cannot
    // go unnoticed.
    format.setMargins(margins(1.25, Centimeter, 0.5, Inch, 12, Point, 3, Cicero));
    const PageFormat read = PageFormat::fromString(format.toString());
    QCOMPARE(read.isoPaperSize(), size);
    QCOMPARE(read.orientation(), orientation);
    QVERIFY(read.isValid());
    QCOMPARE(read.widthUnit(), format.widthUnit());
    // The text holds only the paper's name, so equal sides show that reading looks up the same
    // size again.
    QCOMPARE(read.width(read.widthUnit()), format.width(format.widthUnit()));
    QCOMPARE(read.height(read.heightUnit()), format.height(format.heightUnit()));
    compareMargins(read.margins(), format.margins());
    QCOMPARE(read.toString(), format.toString());
}

void tst_PageFormat::roundTripCustom_data()
{
    QTest::addColumn<Unit>("unit");
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("height");
    QTest::addColumn<QPageLayout::Orientation>("orientation");
    // Runs through Custom as well, the unit of numbers without a known unit name, so a bare number
    // has to survive too.
    for (int u = Point; u <= Custom; ++u) {
        const QByteArray name = unitName(Unit(u)).toLatin1();
        QTest::addRow("%s", name.constData()) << Unit(u) << 100.5 << 150.0 << QPageLayout::Portrait;
        // Width far below height although landscape: the sides must come back as set, not sorted
        // to fit the orientation.
        QTest::addRow("%s landscape", name.constData())
            << Unit(u) << 0.25 << 12345.6 << QPageLayout::Landscape;
    }
    // This row and the next need exponents in the text, in both directions: 1e-05 and 1e+300.
    QTest::newRow("tiny") << Millimeter << 1e-05 << 0.0001234 << QPageLayout::Portrait;
    QTest::newRow("huge") << Inch << 2.5e+07 << 1e+300 << QPageLayout::Portrait;
    // Negative lengths are not refused or clamped; they come back as they were.
    QTest::newRow("negative") << Centimeter << -3.0 << -0.5 << QPageLayout::Landscape;
}

void tst_PageFormat::roundTripCustom()
{
    QFETCH(Unit, unit);
    QFETCH(double, width);
    QFETCH(double, height);
    QFETCH(QPageLayout::Orientation, orientation);

    // The orientation is given before the sides are set, because turning the format afterwards
    // would swap them.
    PageFormat format(PrinterInfo::anyPrinter(), PageSize::Custom, orientation);
    format.setWidth(width, unit);
    format.setHeight(height, unit);
    // Besides ordinary values the margins take in a very small one and zero, in the row's own
    // unit.
    format.setMargins(margins(width / 10, unit, 2, unit, 1e-05, unit, 0, unit));
    const PageFormat read = PageFormat::fromString(format.toString());
    QCOMPARE(read.isoPaperSize(), PageSize::Custom);
    QCOMPARE(read.orientation(), orientation);
    QCOMPARE(read.widthUnit(), unit);
    QCOMPARE(read.heightUnit(), unit);
    // QCOMPARE allows doubles to differ by about one part in 10^12, so the text must carry nearly
    // full precision, not the usual six digits.
    QCOMPARE(read.width(unit), width);
    QCOMPARE(read.height(unit), height);
    compareMargins(read.margins(), format.margins());
    QCOMPARE(read.printerId(), QStringLiteral("__ANY__"));
}

void tst_PageFormat::hostileText_data()
{
    // What the text reads as: the default format (no whole "@page" block), a named size, or a
    // custom size where the size cannot be read.
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("isDefault");
    QTest::addColumn<PageSize>("size");
    const PageSize a4 = PageSize::A4;
    const PageSize custom = PageSize::Custom;
    QTest::newRow("empty") << QString() << true << a4;
    QTest::newRow("only @page") << "@page" << true << a4;
    // Without a closing brace there is no block. The next two rows lack the opening brace or have
    // the closing one too early.
    QTest::newRow("unbalanced open") << "@page {{{size: A4 Portrait;" << true << a4;
    QTest::newRow("unbalanced close") << "}}} @page size: A4; }" << true << a4;
    QTest::newRow("brace before @page") << "} @page {" << true << a4;
    // A block that has a size declaration but nothing usable in it gives an empty custom size, not
    // the default.
    QTest::newRow("nothing but separators") << "@page {size: ;;;; margin: ;:;:}" << false << custom;
    QTest::newRow("non-ASCII") << QString::fromUtf8(
        "@page {size: Ä4 Ländscape; margin: 1㎝ 2cm 3cm 4㎝;} ✓")
                               << false << custom;
    QTest::newRow("lone surrogates") << QString(QChar(0xd800)) + QStringLiteral("@page {size: ")
            + QChar(0xdc00) + QStringLiteral("mm 2mm P; margin: 1 2 3 4;}")
                                     << false << custom;
    // The length 37 is passed because a plain C string would end at the first NUL. The A4 between
    // the NULs is still found as a word.
    QTest::newRow("NUL characters")
        << QString::fromLatin1("@page {size:\0 A4\0;margin: \0 1 2 3 4;}", 37) << false << a4;
    QTest::newRow("1e308") << "1e308" << true << a4;
    QTest::newRow("nan") << "nan" << true << a4;
    // 9e999 lies beyond the largest double, about 1.8e308, and 1e-999 below the smallest. 1e308dm
    // fits as it stands but would overflow if turned into points.
    QTest::newRow("huge numbers")
        << "@page {size: 1e308mm 1e308dm Portrait; margin: 1e308cc 9e999in 1e-999mm -0pt;}" << false
        << custom;
    // QString's own number conversion takes nan and inf as numbers, so they have to be kept out of
    // the lengths separately.
    QTest::newRow("nan and inf") << "@page {size: nanmm infmm Landscape; margin: nan inf -inf NaN;}"
                                 << false << custom;
    // 5000 nines make a number far too large for a double, without any exponent to give it away.
    QTest::newRow("long digits") << QStringLiteral("@page {size: ")
            + QString(5000, QLatin1Char('9')) + QStringLiteral("mm 1mm Portrait; margin: 1 2 3 4;}")
                                 << false << custom;
    // 700000 characters with no closing brace. A search that ran to the end again from each
    // "@page" would take quadratic time; this row and the next ones would make that show.
    QTest::newRow("many blocks without a close")
        << QStringLiteral("@page {").repeated(100000) << true << a4;
    QTest::newRow("many declarations without a semicolon") << QStringLiteral("@page {")
            + QStringLiteral("size: margin: ").repeated(100000)
            + QStringLiteral("}") << false << custom;
    QTest::newRow("long blank runs") << QStringLiteral("@page") + QString(200000, QLatin1Char(' '))
            + QStringLiteral("x {size") + QString(200000, QLatin1Char('\t')) + QStringLiteral("}")
                                     << true << a4;
    // Only the first four of the 200000 parts are used, and the named size is unaffected by the
    // rest.
    QTest::newRow("many margin parts") << QStringLiteral("@page {size: A4 Portrait; margin: ")
            + QStringLiteral("1mm ").repeated(200000) + QStringLiteral(";}")
                                       << false << a4;
}

void tst_PageFormat::hostileText()
{
    QFETCH(QString, text);
    QFETCH(bool, isDefault);
    QFETCH(PageSize, size);
    const PageFormat format = PageFormat::fromString(text);
    const QString written = format.toString();
    // The default is recognised by its text, as written by a fresh format under the same locale.
    QCOMPARE(written == PageFormat().toString(), isDefault);
    QCOMPARE(format.isoPaperSize(), size);
    QCOMPARE(format.isValid(), size != PageSize::Custom);

    // Every length is a finite number in its own unit, and so is every number written.
    const PageMargins margins = format.margins();
    // Each length is read in its own unit, as a conversion could itself overflow: 1e308dm is
    // finite but its value in points is not.
    for (double length : { format.width(format.widthUnit()), format.height(format.heightUnit()),
             margins.left(margins.leftUnit()), margins.top(margins.topUnit()),
             margins.right(margins.rightUnit()), margins.bottom(margins.bottomUnit()) }) {
        QVERIFY2(std::isfinite(length), qPrintable(written));
    }
    // No paper name, unit or keyword expected in the text contains "nan" or "inf", so finding
    // either means a number went wrong.
    QVERIFY2(!written.contains(QLatin1String("nan"), Qt::CaseInsensitive)
            && !written.contains(QLatin1String("inf"), Qt::CaseInsensitive),
        qPrintable(written));
    // Only printable text goes out, however broken the text that came in.
    QVERIFY(QStringView(written).isValidUtf16());
    // The newline is let through because toString ends its text with one.
    QVERIFY(std::none_of(written.cbegin(), written.cend(),
        [](QChar c) { return c.unicode() < 0x20 && c != QLatin1Char('\n'); }));
    // Whatever was read, its text form reads back to itself.
    QCOMPARE(PageFormat::fromString(written).toString(), written);
}

void tst_PageFormat::printerChoice()
{
    // Each entry is id, name and whether it is the default printer; the default is deliberately
    // second, so that being first cannot explain the choice.
    m_printers->printerList = { { QStringLiteral("first"), QStringLiteral("First"), false },
        { QStringLiteral("office"), QStringLiteral("Office"), true } };
    // Papers are stored under the printer's id, in points: 595 x 842 is A4 and 842 x 1191 is A3.
    m_printers->papers.insert(QStringLiteral("first"), { QSizeF(595, 842), QSizeF(842, 1191) });
    m_printers->papers.insert(QStringLiteral("office"), { QSizeF(595, 842) });

    QCOMPARE(PageFormat::fromString(QStringLiteral("@page {size: A4 Portrait;}")).printerId(),
        QStringLiteral("office"));
    // Only the default printer is asked. It has no A3, so the any-printer is used, although the
    // other printer has that size.
    QCOMPARE(PageFormat::fromString(QStringLiteral("@page {size: A3 Portrait;}")).printerId(),
        QStringLiteral("__ANY__"));
    // fromSizeCSS takes the bare value of the size declaration. Lengths make a custom size, which
    // goes to the any-printer even when they equal A4.
    QCOMPARE(PageFormat::fromSizeCSS(QStringLiteral("210mm 297mm Portrait")).printerId(),
        QStringLiteral("__ANY__"));

    // Without a default printer the first one is asked.
    m_printers->printerList[1].isDefault = false;
    // The changed list takes effect at once, and the first printer has A3.
    QCOMPARE(PageFormat::fromSizeCSS(QStringLiteral("A3 Landscape")).printerId(),
        QStringLiteral("first"));
}

void tst_PageFormat::pageLayout()
{
    PageFormat format;
    format.setOrientation(QPageLayout::Landscape);
    // QPageLayout keeps the paper upright and the orientation beside it, so the turned format must
    // still be recognised as A4.
    QPageLayout layout = format.pageLayout();
    QVERIFY(layout.isValid());
    QCOMPARE(layout.pageSize().id(), QPageSize::A4);
    QCOMPARE(layout.orientation(), QPageLayout::Landscape);
    QCOMPARE(layout.units(), QPageLayout::Point);
    // The layout counts in points: 2.5cm is about 70.87pt. The left margin stays on the left in
    // landscape here as well.
    QVERIFY(qAbs(layout.margins().left() - cmToPoint(2.5)) < 1e-9);
    QVERIFY(qAbs(layout.margins().top() - cmToPoint(1)) < 1e-9);

    // The format holds the sides as they lie, 150 x 100, but QPageLayout swaps the sides of a
    // landscape page itself. They must be handed over as 100 x 150, or the full rectangle would
    // come out upright.
    PageFormat custom(PrinterInfo::anyPrinter(), PageSize::Custom, QPageLayout::Landscape);
    custom.setWidth(150, Millimeter);
    custom.setHeight(100, Millimeter);
    layout = custom.pageLayout();
    QVERIFY(layout.isValid());
    QCOMPARE(layout.orientation(), QPageLayout::Landscape);
    const QRectF full = layout.fullRect(QPageLayout::Millimeter);
    // Half a millimetre leaves room for sides rounded to whole points, one point being about
    // 0.35mm: 150mm is 425.2pt, and 425pt is 149.93mm.
    QVERIFY2(qAbs(full.width() - 150) < 0.5 && qAbs(full.height() - 100) < 0.5,
        qPrintable(describe(full)));
}

// The moc output is included after this line because the Q_OBJECT class is defined in this source
// file and not in a header.
WYL_TEST_MAIN(tst_PageFormat)
#include "tst_pageformat.moc"
