// SPDX-License-Identifier: LGPL-2.1-or-later
#include "exactcompare.h"
#include "wyltest.h"

#include <wyl/units.h>

#include <QTest>

#include <type_traits>

using namespace wyl;

// Checks unit conversion, unit names, the parsing of lengths and the centring of rectangles,
// mostly through tables: a slot ending in _data() fills rows that the slot without that ending
// fetches by column name. Units travel through the tables as plain ints and are cast to Unit at
// the call, so that rows can also hold numbers outside the enum, such as 42 and -1. Conversions
// are checked once with a tolerance, for the right value, and once bit for bit, for the right
// order of arithmetic. The slots share no state, so each can run alone.
class tst_Units : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void outOfRangeUnitsAreValues();
    void toPoint_data();
    void toPoint();
    void pixelsFollowTheResolution();
    void orderOfOperations_data();
    void orderOfOperations();
    void pixelOrderOfOperations();
    void convertingNeverTakesAShortcut();
    void names_data();
    void names();
    void unitWithAbreviation_data();
    void unitWithAbreviation();
    void parseUnitValue_data();
    void parseUnitValue();
    void parseWithoutUnitPointer();
    void parseLongHostileText();
    void centerInParent_data();
    void centerInParent();
};

// Units read from files may be any number; without a fixed underlying type only 0 to 15 would
// be values of the enum, and converting others would be undefined.
void tst_Units::outOfRangeUnitsAreValues()
{
    // The inner parentheses keep the comma between the template arguments from splitting the
    // macro's argument in two.
    QVERIFY((std::is_same_v<std::underlying_type_t<wyl::Unit>, int>));
    QCOMPARE(int(static_cast<wyl::Unit>(-1)), -1);
    QCOMPARE(int(static_cast<wyl::Unit>(42)), 42);
}

void tst_Units::toPoint_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("unit");
    QTest::addColumn<double>("points");
    QTest::newRow("point") << 7.0 << int(Point) << 7.0;
    QTest::newRow("inch") << 1.0 << int(Inch) << 72.0;
    // 25.4 mm, 2.54 cm and 0.254 dm are all one inch, so these three rows expect the same 72
    // points.
    QTest::newRow("millimetre") << 25.4 << int(Millimeter) << 72.0;
    QTest::newRow("centimetre") << 2.54 << int(Centimeter) << 72.0;
    QTest::newRow("decimetre") << 0.254 << int(Decimeter) << 72.0;
    QTest::newRow("pica") << 1.0 << int(Pica) << 12.0;
    // A didot counts as 0.375 mm, which makes 0.375 * 72 / 25.4, about 1.063 points. Twelve of
    // them are the 4.5 mm of the cicero row, about 12.756 points.
    QTest::newRow("didot") << 1.0 << int(Didot) << 0.375 * 72.0 / 25.4;
    QTest::newRow("cicero, 12 didot, 4.5 mm") << 1.0 << int(Cicero) << 4.5 * 72.0 / 25.4;
    // Custom and numbers that are no unit have no factor: the value passes through unchanged in
    // both directions.
    QTest::newRow("custom") << 7.0 << int(Custom) << 7.0;
    QTest::newRow("out of range") << 7.0 << 42 << 7.0;
    QTest::newRow("negative out of range") << 7.0 << -1 << 7.0;
}

void tst_Units::toPoint()
{
    QFETCH(double, value);
    QFETCH(int, unit);
    QFETCH(double, points);
    // The comparison is relative, since steps such as 25.4 * 72 / 25.4 may round. A row expecting
    // 0 would therefore pass only on an exact 0. The resolution of 72 has no bearing here, as no
    // row uses pixels.
    QVERIFY(qFuzzyCompare(wyl::toPoint(value, Unit(unit), 72), points));
    QVERIFY(qFuzzyCompare(wyl::fromPoint(points, Unit(unit), 72), value));
    QVERIFY(qFuzzyCompare(convertUnitValue(value, Unit(unit), Point, 72), points));
}

void tst_Units::pixelsFollowTheResolution()
{
    QCOMPARE(wyl::toPoint(10, Pixel, 72), 10.0);
    // At 144 pixels to the inch a pixel is half a point: 10 * 72 / 144 = 5, and the way back gives
    // 10 * 144 / 72 = 20.
    QCOMPARE(wyl::toPoint(10, Pixel, 144), 5.0);
    QCOMPARE(wyl::fromPoint(10, Pixel, 144), 20.0);
    QVERIFY(qFuzzyCompare(convertUnitValue(1, Inch, Centimeter, 72), 2.54));
    QVERIFY(qFuzzyCompare(wyl::toPoint(1, Cicero, 72), wyl::toPoint(12, Didot, 72)));
}

using Conversion = double (*)(double);
// Lets a function pointer be the type of a table column, so that one slot can run every conversion
// function.
Q_DECLARE_METATYPE(Conversion)

void tst_Units::orderOfOperations_data()
{
    QTest::addColumn<Conversion>("conversion");
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("expected");
    // For every conversion of more than one step, some other order of the same steps (a
    // folded constant such as 72 / 25.4, 10 * 72 taken first, the division first) differs
    // in the last bit for at least one of these values, so a reordered conversion fails.
    for (const double v : { 2.5, 1.0 / 3.0, 0.1, 12.3, 123.456, 17.0 / 7.0 }) {
        // Seventeen significant digits tell any two doubles apart, so row names stay distinct and
        // a failing value can be typed in again exactly.
        const QByteArray at = QByteArray::number(v, 'g', 17);
        // The expected values rely on C++ evaluating * and / from left to right: v * 72.0 / 25.4
        // is (v * 72.0) / 25.4. Adding parentheses or merging constants here would change what the
        // test demands.
        QTest::addRow("mmToPoint %s", at.constData()) << &mmToPoint << v << v * 72.0 / 25.4;
        QTest::addRow("pointToMm %s", at.constData()) << &pointToMm << v << v * 25.4 / 72.0;
        QTest::addRow("cmToPoint %s", at.constData()) << &cmToPoint << v << v * 10.0 * 72.0 / 25.4;
        QTest::addRow("pointToCm %s", at.constData()) << &pointToCm << v << v * 25.4 / 72.0 / 10.0;
        QTest::addRow("dmToPoint %s", at.constData()) << &dmToPoint << v << v * 100.0 * 72.0 / 25.4;
        QTest::addRow("pointToDm %s", at.constData()) << &pointToDm << v << v * 25.4 / 72.0 / 100.0;
        QTest::addRow("piToPoint %s", at.constData()) << &piToPoint << v << v * 72.0 / 6.0;
        QTest::addRow("pointToPi %s", at.constData()) << &pointToPi << v << v * 6.0 / 72.0;
        QTest::addRow("ddToPoint %s", at.constData()) << &ddToPoint << v << v * 0.375 * 72.0 / 25.4;
        QTest::addRow("pointToDd %s", at.constData()) << &pointToDd << v << v * 25.4 / 72.0 / 0.375;
        QTest::addRow("ccToPoint %s", at.constData())
            << &ccToPoint << v << v * 12.0 * 0.375 * 72.0 / 25.4;
        // The way back undoes the steps one at a time: points to inches to millimetres, then to
        // didot, then to cicero. Dividing once by 4.5 could round differently.
        QTest::addRow("pointToCc %s", at.constData())
            << &pointToCc << v << v * 25.4 / 72.0 / 0.375 / 12.0;
        QTest::addRow("inchToPoint %s", at.constData()) << &inchToPoint << v << v * 72.0;
        QTest::addRow("pointToInch %s", at.constData()) << &pointToInch << v << v / 72.0;
    }
}

// Stored lengths were computed in exactly these orders; other orders differ in the last bit.
void tst_Units::orderOfOperations()
{
    QFETCH(Conversion, conversion);
    QFETCH(double, value);
    QFETCH(double, expected);
    // The tolerance used in toPoint() would hide the very difference in the last bit that this
    // table is built to find.
    COMPARE_EXACTLY(conversion(value), expected);
}

void tst_Units::pixelOrderOfOperations()
{
    // 0.1 * 72 / 96 and 0.1 * (72 / 96) differ in the last bit.
    COMPARE_EXACTLY(pixelToPoint(0.1, 96), 0.1 * 72.0 / 96.0);
    COMPARE_EXACTLY(pointToPixel(0.1, 96), 0.1 * 96.0 / 72.0);
    // The generic functions must give the same bits as the direct ones above, so they may not
    // reach pixels by another sequence of steps.
    COMPARE_EXACTLY(wyl::toPoint(0.1, Pixel, 96), 0.1 * 72.0 / 96.0);
    COMPARE_EXACTLY(wyl::fromPoint(0.1, Pixel, 96), 0.1 * 96.0 / 72.0);
}

void tst_Units::convertingNeverTakesAShortcut()
{
    // The generic conversion goes through points even between equal units; 0.1 Didot does
    // not come back from points as exactly 0.1.
    COMPARE_EXACTLY(convertUnitValue(0.1, Didot, Didot, 72), pointToDd(ddToPoint(0.1)));
    // Gives the comparison above its meaning: if the round trip returned exactly 0.1, a conversion
    // that simply handed back its argument for equal units would pass too.
    QVERIFY(pointToDd(ddToPoint(0.1)) != 0.1);
}

void tst_Units::names_data()
{
    QTest::addColumn<int>("unit");
    QTest::addColumn<QString>("abbreviation");
    QTest::addColumn<QString>("name");
    QTest::newRow("point") << int(Point) << "pt"
                           << "Point";
    QTest::newRow("pixel") << int(Pixel) << "px"
                           << "Pixels";
    QTest::newRow("inch") << int(Inch) << "in"
                          << "Inch";
    QTest::newRow("millimetre") << int(Millimeter) << "mm"
                                << "Millimeter";
    QTest::newRow("centimetre") << int(Centimeter) << "cm"
                                << "Centimeter";
    QTest::newRow("decimetre") << int(Decimeter) << "dm"
                               << "Decimeter";
    QTest::newRow("pica") << int(Pica) << "pi"
                          << "Pica";
    QTest::newRow("didot") << int(Didot) << "dd"
                           << "Didot";
    QTest::newRow("cicero") << int(Cicero) << "cc"
                            << "Cicero";
    // Custom has a name but no abbreviation, while numbers outside the enum, as in the next two
    // rows, have neither.
    QTest::newRow("custom") << int(Custom) << ""
                            << "Custom";
    QTest::newRow("10") << 10 << ""
                        << "";
    QTest::newRow("-1") << -1 << ""
                        << "";
}

void tst_Units::names()
{
    QFETCH(int, unit);
    QFETCH(QString, abbreviation);
    QFETCH(QString, name);
    QCOMPARE(unitAbreviation(Unit(unit)), abbreviation);
    QCOMPARE(unitName(Unit(unit)), name);
    // The way back is checked only for real abbreviations. Custom, 10 and -1 share the empty one,
    // and looking up an empty text gives Custom, so 10 and -1 could not return to themselves.
    if (!abbreviation.isEmpty())
        QCOMPARE(int(wyl::unitWithAbreviation(abbreviation)), unit);
}

// Case is ignored, but otherwise the whole text must be an abbreviation. Blanks are not trimmed
// here, unlike in parseUnitValue(), and full names do not count; whatever does not match gives
// Custom.
void tst_Units::unitWithAbreviation_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("unit");
    QTest::newRow("upper case") << "MM" << int(Millimeter);
    QTest::newRow("mixed case") << "Cc" << int(Cicero);
    QTest::newRow("leading blank") << " mm" << int(Custom);
    QTest::newRow("trailing blank") << "mm " << int(Custom);
    QTest::newRow("empty") << "" << int(Custom);
    QTest::newRow("longer") << "mmm" << int(Custom);
    QTest::newRow("name") << "Inch" << int(Custom);
}

void tst_Units::unitWithAbreviation()
{
    QFETCH(QString, text);
    QFETCH(int, unit);
    QCOMPARE(int(wyl::unitWithAbreviation(text)), unit);
}

// The number and the unit are judged separately: a missing number gives 0 and still lets the unit
// be read, and a missing or unknown unit gives Custom and still keeps the number.
void tst_Units::parseUnitValue_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("unit");
    QTest::newRow("blanks around") << "  2.5cm " << 2.5 << int(Centimeter);
    QTest::newRow("blank before unit") << "12 pt" << 12.0 << int(Point);
    QTest::newRow("negative") << "-1.5in" << -1.5 << int(Inch);
    QTest::newRow("plus sign") << "+3dd" << 3.0 << int(Didot);
    QTest::newRow("leading point") << ".5mm" << 0.5 << int(Millimeter);
    QTest::newRow("trailing point") << "5.px" << 5.0 << int(Pixel);
    QTest::newRow("upper-case unit") << "4PI" << 4.0 << int(Pica);
    QTest::newRow("no unit") << "10" << 10.0 << int(Custom);
    QTest::newRow("no number") << "abc" << 0.0 << int(Custom);
    QTest::newRow("unit only") << "mm" << 0.0 << int(Millimeter);
    QTest::newRow("empty") << "" << 0.0 << int(Custom);
    QTest::newRow("lone sign") << "-cm" << 0.0 << int(Centimeter);
    QTest::newRow("lone point") << "." << 0.0 << int(Custom);
    // A comma is not skipped on the way to the unit, as the digits and points in "1.5.5cm" below
    // are, so the cm behind it does not count.
    QTest::newRow("comma ends the number") << "1,5cm" << 1.0 << int(Custom);
    QTest::newRow("unit ends at a digit") << "3mm5" << 3.0 << int(Millimeter);
    QTest::newRow("unit after second number") << "1.5.5cm" << 1.5 << int(Centimeter);
    QTest::newRow("unit with blank inside") << "3m m" << 3.0 << int(Custom);
    QTest::newRow("no exponent") << "1e308" << 1.0 << int(Custom);
    QTest::newRow("nan") << "nan" << 0.0 << int(Custom);
    // 400 nines exceed the largest double, about 1.8e308. The value becomes 0 rather than
    // infinity, and the unit is still read.
    QTest::newRow("too large for a double")
        << QString(400, QLatin1Char('9')) + QStringLiteral("mm") << 0.0 << int(Millimeter);
    // Unicode digits are no part of the number, and the unit may not start with one.
    QTest::newRow("non-ASCII digit") << QString::fromUtf8("٣mm") << 0.0 << int(Millimeter);
    QTest::newRow("non-ASCII unit") << QString::fromUtf8("2µm") << 2.0 << int(Custom);
}

void tst_Units::parseUnitValue()
{
    QFETCH(QString, text);
    QFETCH(double, value);
    QFETCH(int, unit);
    // Starts as a real unit, so that a parser that left it untouched would fail in the rows that
    // expect another one, Custom among them.
    Unit read = Point;
    QCOMPARE(wyl::parseUnitValue(text, &read), value);
    QCOMPARE(int(read), unit);
}

void tst_Units::parseWithoutUnitPointer()
{
    QCOMPARE(wyl::parseUnitValue(QStringLiteral("3mm"), nullptr), 3.0);
}

// The unit is searched for past long runs of blanks, digits and points.
void tst_Units::parseLongHostileText()
{
    // The tab ends the number at 1, and the unit lies behind some 400,000 characters that must be
    // skipped. A search starting afresh at each of them could need more than 10^11 steps, and one
    // recursing for each could exhaust the stack.
    const QString text = QStringLiteral("1") + QString(200000, QLatin1Char('\t'))
        + QStringLiteral("5") + QString(200000, QLatin1Char('.')) + QStringLiteral("cm");
    Unit unit = Point;
    QCOMPARE(wyl::parseUnitValue(text, &unit), 1.0);
    QCOMPARE(int(unit), int(Centimeter));
}

void tst_Units::centerInParent_data()
{
    QTest::addColumn<QRectF>("rect");
    QTest::addColumn<QRectF>("parent");
    QTest::addColumn<QRectF>("centred");
    QTest::newRow("at the origin")
        << QRectF(0, 0, 10, 10) << QRectF(0, 0, 100, 50) << QRectF(45, 20, 10, 10);
    // The rectangle's own position is kept as an offset from the centre: (100 - 10) / 2 + 5 = 50
    // across and (50 - 10) / 2 + 5 = 25 down.
    QTest::newRow("shifted by its position")
        << QRectF(5, 5, 10, 10) << QRectF(0, 0, 100, 50) << QRectF(50, 25, 10, 10);
    // The parent's corner is added as well: 100 + (40 - 20) / 2 = 110 across and 200 + (30 - 10) /
    // 2 = 210 down.
    QTest::newRow("parent away from the origin")
        << QRectF(0, 0, 20, 10) << QRectF(100, 200, 40, 30) << QRectF(110, 210, 20, 10);
}

void tst_Units::centerInParent()
{
    QFETCH(QRectF, rect);
    QFETCH(QRectF, parent);
    QFETCH(QRectF, centred);
    QCOMPARE(wyl::centerInParent(rect, parent), centred);
}

WYL_TEST_MAIN(tst_Units)
#include "tst_units.moc"
