// SPDX-License-Identifier: LGPL-2.1-or-later
#include <wyl/pagemargins.h>

#include <QDebug>

namespace wyl {

namespace {

// Holds four page margins as raw numbers, each beside its own unit, and converts only on reading.
// A setter stores value and unit together, so nothing is rounded until a getter asks for another
// unit; this helper then goes through points at 72 pixels per inch. The paired getters and the
// debug output rest on the four single getters.
double valueIn(double value, Unit own, Unit wanted)
{
    // Equal units skip the arithmetic, because a trip through points and back can change the last
    // bit.
    if (own == wanted)
        return value;
    return fromPoint(toPoint(value, own, 72.0), wanted, 72.0);
}

} // namespace

PageMargins::PageMargins() = default;

bool PageMargins::isNull() const
{
    return m_left == 0.0 && m_right == 0.0 && m_top == 0.0 && m_bottom == 0.0;
}

void PageMargins::setLeft(double value, Unit unit)
{
    m_left = value;
    m_leftUnit = unit;
}

void PageMargins::setTop(double value, Unit unit)
{
    m_top = value;
    m_topUnit = unit;
}

void PageMargins::setRight(double value, Unit unit)
{
    m_right = value;
    m_rightUnit = unit;
}

void PageMargins::setBottom(double value, Unit unit)
{
    m_bottom = value;
    m_bottomUnit = unit;
}

double PageMargins::left(Unit unit) const
{
    return valueIn(m_left, m_leftUnit, unit);
}

double PageMargins::top(Unit unit) const
{
    return valueIn(m_top, m_topUnit, unit);
}

double PageMargins::right(Unit unit) const
{
    return valueIn(m_right, m_rightUnit, unit);
}

double PageMargins::bottom(Unit unit) const
{
    return valueIn(m_bottom, m_bottomUnit, unit);
}

QPointF PageMargins::topLeft(Unit unit) const
{
    return QPointF(left(unit), top(unit));
}

QPointF PageMargins::bottomRight(Unit unit) const
{
    // These are distances from the right and bottom edges, not the position of a corner on the
    // page.
    return QPointF(right(unit), bottom(unit));
}

QDebug operator<<(QDebug debug, const PageMargins& margins)
{
    // Asking for each margin in its own unit prints the stored number unconverted: 2.5 mm appears
    // as "2.53", 3 being the millimetre's number.
    debug.nospace() << "PageMargins(" << margins.left(margins.leftUnit()) << int(margins.leftUnit())
                    << ", " << margins.top(margins.topUnit()) << int(margins.topUnit()) << ", "
                    << margins.right(margins.rightUnit()) << int(margins.rightUnit()) << ", "
                    << margins.bottom(margins.bottomUnit()) << int(margins.bottomUnit()) << ")";
    return debug.space();
}

} // namespace wyl
