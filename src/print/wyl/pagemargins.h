// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <wyl/units.h>
#include <wyl/wyl_export.h>

#include <QPointF>

class QDebug;

namespace wyl {

/// The four margins of a page. Each keeps the value and the unit it was set in, and is only
/// converted when it is read in another unit.
///
/// Use it with PageFormat::setMargins(); a margin set in millimetres reads back as exactly the
/// same millimetres, however often the format is stored and read:
///
/// @snippet print/pageformat.cpp format
///
/// A value class, usable from any thread.
///
/// @see PageFormat, Unit
class WYL_EXPORT PageMargins
{
public:
    /// All four margins 0 points.
    PageMargins();

    /// True when all four values are 0, whatever their units.
    bool isNull() const;

    ///@{
    /// Sets one margin to @p value, kept in @p unit.
    void setLeft(double value, Unit unit);
    void setTop(double value, Unit unit);
    void setRight(double value, Unit unit);
    void setBottom(double value, Unit unit);
    ///@}

    ///@{
    /// The unit each margin was set in.
    Unit leftUnit() const { return m_leftUnit; }
    Unit topUnit() const { return m_topUnit; }
    Unit rightUnit() const { return m_rightUnit; }
    Unit bottomUnit() const { return m_bottomUnit; }
    ///@}

    ///@{
    /// A margin in @p unit: the stored value itself if it was set in @p unit, else converted
    /// by way of points (pixels at 72 per inch).
    double left(Unit unit) const;
    double top(Unit unit) const;
    double right(Unit unit) const;
    double bottom(Unit unit) const;
    ///@}

    ///@{
    /// (left, top) and (right, bottom) in @p unit.
    QPointF topLeft(Unit unit) const;
    QPointF bottomRight(Unit unit) const;
    ///@}

private:
    double m_left = 0.0;
    double m_right = 0.0;
    double m_top = 0.0;
    double m_bottom = 0.0;
    Unit m_leftUnit = Point;
    Unit m_rightUnit = Point;
    Unit m_topUnit = Point;
    Unit m_bottomUnit = Point;
};

/// Writes "PageMargins(left, top, right, bottom)", each value directly followed by the
/// number of its unit.
WYL_EXPORT QDebug operator<<(QDebug debug, const PageMargins& margins);

} // namespace wyl
