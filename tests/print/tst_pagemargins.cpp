// SPDX-License-Identifier: LGPL-2.1-or-later
#include "exactcompare.h"
#include "wyltest.h"

#include <wyl/pagemargins.h>

#include <QDebug>
#include <QTest>

using namespace wyl;

// Checks how PageMargins keeps a value and a unit for each side, and how it converts, tests for
// null and prints them. Each test builds its own objects, so the tests share no state. The debug
// output test runs once for each row of margins and the exact text expected for them.
class tst_PageMargins : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void isNull();
    void keepsTheUnitItWasSetIn();
    void corners();
    void debugOutput_data();
    void debugOutput();
};

void tst_PageMargins::isNull()
{
    // Null depends on the values alone, not on the units: a bottom of 0 Inch is null again
    // although its unit has changed, and a negative left counts as set.
    PageMargins margins;
    QVERIFY(margins.isNull());
    QCOMPARE(int(margins.leftUnit()), int(Point));
    margins.setBottom(0.1, Millimeter);
    QVERIFY(!margins.isNull());
    margins.setBottom(0, Inch);
    QVERIFY(margins.isNull());
    QCOMPARE(int(margins.bottomUnit()), int(Inch));
    margins.setLeft(-3, Point);
    QVERIFY(!margins.isNull());

    const PageMargins copy = margins;
    QCOMPARE(copy.left(Point), -3.0);
    QCOMPARE(int(copy.bottomUnit()), int(Inch));
}

void tst_PageMargins::keepsTheUnitItWasSetIn()
{
    PageMargins margins;
    margins.setLeft(2.5, Centimeter);
    margins.setRight(72, Point);
    margins.setTop(7, Custom);
    margins.setBottom(0.1, Didot);

    COMPARE_EXACTLY(margins.left(Centimeter), 2.5);
    QVERIFY(qFuzzyCompare(margins.left(Millimeter), 25.0));
    // The order of the factors matters in an exact comparison, since another grouping could round
    // the last bit differently.
    COMPARE_EXACTLY(margins.left(Point), 2.5 * 10.0 * 72.0 / 25.4);
    // With no resolution given, a pixel reads as one point, and so does Custom below.
    QCOMPARE(margins.right(Pixel), 72.0);
    QCOMPARE(margins.top(Point), 7.0);
    // Read in its own unit a margin is exactly what was set: 0.1 Didot would not come back
    // from points as exactly 0.1.
    COMPARE_EXACTLY(margins.bottom(Didot), 0.1);
    QCOMPARE(int(margins.leftUnit()), int(Centimeter));
    QCOMPARE(int(margins.rightUnit()), int(Point));
    QCOMPARE(int(margins.topUnit()), int(Custom));
    QCOMPARE(int(margins.bottomUnit()), int(Didot));
}

void tst_PageMargins::corners()
{
    PageMargins margins;
    margins.setLeft(20, Millimeter);
    margins.setTop(1, Centimeter);
    margins.setRight(15, Millimeter);
    margins.setBottom(5, Millimeter);
    const QPointF topLeft = margins.topLeft(Millimeter);
    QCOMPARE(topLeft.x(), 20.0);
    QVERIFY(qFuzzyCompare(topLeft.y(), 10.0));
    QCOMPARE(margins.bottomRight(Millimeter), QPointF(15, 5));
}

void tst_PageMargins::debugOutput_data()
{
    QTest::addColumn<PageMargins>("margins");
    QTest::addColumn<QString>("text");
    QTest::newRow("default") << PageMargins() << "PageMargins(00, 00, 00, 00) ";
    PageMargins metric;
    metric.setLeft(2.5, Centimeter);
    metric.setRight(2.5, Centimeter);
    metric.setTop(1, Centimeter);
    metric.setBottom(1, Centimeter);
    // Each entry is the number directly followed by its unit's enum value, in the order left, top,
    // right, bottom: 2.54 is 2.5 in unit 4.
    QTest::newRow("metric") << metric << "PageMargins(2.54, 14, 2.54, 14) ";
    PageMargins mixed;
    mixed.setLeft(1.0 / 3.0, Inch);
    mixed.setTop(12, Pica);
    mixed.setRight(-4, Custom);
    mixed.setBottom(1234567, Pixel);
    QTest::newRow("mixed") << mixed << "PageMargins(0.3333332, 126, -49, 1.23457e+061) ";
}

void tst_PageMargins::debugOutput()
{
    QFETCH(PageMargins, margins);
    QFETCH(QString, text);
    QString written;
    {
        // The block ends the stream's life before the text is compared.
        QDebug debug(&written);
        debug << margins;
    }
    QCOMPARE(written, text);
}

WYL_TEST_MAIN(tst_PageMargins)
#include "tst_pagemargins.moc"
