// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <QString>
#include <QTest>

// QCOMPARE takes doubles as equal when they agree to about 12 digits; these checks are about
// the last bit.
#define COMPARE_EXACTLY(actual, expected)                                                          \
    do {                                                                                           \
        const double a = (actual);                                                                 \
        const double e = (expected);                                                               \
        QVERIFY2(a == e,                                                                           \
            qPrintable(QStringLiteral("%1 is not %2").arg(a, 0, 'g', 17).arg(e, 0, 'g', 17)));     \
    } while (false)
