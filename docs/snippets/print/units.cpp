// SPDX-License-Identifier: LGPL-2.1-or-later
#include <wyl/units.h>

#include <QString>

double marginInPoints(const QString& typed)
{
    //! [units]
    // "2.5cm", "1 in" or "12": the number, and the unit the user wrote (Custom for none).
    wyl::Unit unit = wyl::Custom;
    const double value = wyl::parseUnitValue(typed, &unit);
    if (unit == wyl::Custom)
        unit = wyl::Millimeter; // the field's own unit
    return wyl::toPoint(value, unit);
    //! [units]
}
