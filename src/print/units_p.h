// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <wyl/units.h>

namespace wyl {

// parseUnitValue(), and with @p withExponent also reading an exponent ("1e-05mm"), which
// QString::number() writes for very small and very large values. The page-format text reads
// its numbers this way so that every value it writes reads back.
double readLength(const QString& text, Unit* unit, bool withExponent);

} // namespace wyl
