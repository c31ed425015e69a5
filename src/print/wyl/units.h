// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <wyl/wyl_export.h>

#include <QRectF>
#include <QString>

namespace wyl {

/// The unit a length was given in. The numbers are stable: they are part of stored and
/// printed forms. Any other int (such as -1 or 42 read from a file) is a valid value too and
/// counts as no known unit.
///
/// The functions below convert lengths by way of PostScript points and read lengths as users
/// type them:
///
/// @snippet print/units.cpp units
///
/// @see PageMargins, PageFormat
enum Unit : int
{
    Point = 0,
    Pixel = 1,
    Inch = 2,
    Millimeter = 3,
    Centimeter = 4,
    Decimeter = 5,
    Pica = 6,
    Didot = 7,
    Cicero = 8,
    /// A length without a recognised unit; it converts like a point.
    Custom = 9
};

/// Conversions between one unit and PostScript points (1/72 inch). Pixel conversions take
/// the resolution in pixels per inch; the library itself always passes 72.
WYL_EXPORT double pixelToPoint(double value, double resolution = 72.0);
WYL_EXPORT double pointToPixel(double value, double resolution = 72.0);
WYL_EXPORT double inchToPoint(double value);
WYL_EXPORT double pointToInch(double value);
WYL_EXPORT double mmToPoint(double value);
WYL_EXPORT double pointToMm(double value);
WYL_EXPORT double cmToPoint(double value);
WYL_EXPORT double pointToCm(double value);
WYL_EXPORT double dmToPoint(double value);
WYL_EXPORT double pointToDm(double value);
WYL_EXPORT double piToPoint(double value);
WYL_EXPORT double pointToPi(double value);
WYL_EXPORT double ddToPoint(double value);
WYL_EXPORT double pointToDd(double value);
WYL_EXPORT double ccToPoint(double value);
WYL_EXPORT double pointToCc(double value);

/// @p value given in @p unit, in points. Point, Custom and unknown units return it unchanged.
WYL_EXPORT double toPoint(double value, Unit unit, double resolution = 72.0);
/// @p value given in points, in @p unit. Point, Custom and unknown units return it unchanged.
WYL_EXPORT double fromPoint(double value, Unit unit, double resolution = 72.0);
/// @p value converted from @p from to @p to, always by way of points.
WYL_EXPORT double convertUnitValue(double value, Unit from, Unit to, double resolution = 72.0);

/// The abbreviation ("pt", "mm", ...); empty for Custom and unknown units.
WYL_EXPORT QString unitAbreviation(Unit unit);
/// The English name ("Point", "Millimeter", ...); empty for unknown units.
WYL_EXPORT QString unitName(Unit unit);
/// The unit an abbreviation stands for, in any letter case; Custom for anything else.
WYL_EXPORT Unit unitWithAbreviation(const QString& text);
/// Reads a length such as "2.5cm" or "12 pt": the leading number (0 if there is none), and
/// in @p unit, if given, the unit that follows it (Custom if none is recognised).
WYL_EXPORT double parseUnitValue(const QString& text, Unit* unit = nullptr);

/// A rectangle of the size of @p rect centred in @p parent, then moved by the position of
/// @p rect.
WYL_EXPORT QRectF centerInParent(const QRectF& rect, const QRectF& parent);

} // namespace wyl
