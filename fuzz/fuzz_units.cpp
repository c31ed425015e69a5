// SPDX-License-Identifier: LGPL-2.1-or-later
// Lengths with units as users and files write them ("2.5cm", "-3 in", "12pt").
#include "fuzzsupport.h"

#include <wyl/units.h>

#include <cmath>

// Reads the input as a length with a unit, checks the number and the unit, then converts the
// length to every unit and back. The range checks and the loop count on Point being the first
// enumerator and Custom the last.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    wyl::fuzz::startApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = wyl::fuzz::anyText(data, size);

    // A known starting unit keeps the range check meaningful even if the parser leaves it alone.
    wyl::Unit unit = wyl::Point;
    const double value = wyl::parseUnitValue(text, &unit);
    wyl::fuzz::check(unit >= wyl::Point && unit <= wyl::Custom, "a read unit is a known unit");
    wyl::fuzz::check(!std::isnan(value), "a read length is a number");
    wyl::fuzz::check(wyl::unitWithAbreviation(text) >= wyl::Point
            && wyl::unitWithAbreviation(text) <= wyl::Custom,
        "a unit abbreviation reads as a known unit");

    // Every unit's abbreviation names that unit again.
    const wyl::Unit named = wyl::unitWithAbreviation(wyl::unitAbreviation(unit));
    // Custom is exempt: its abbreviation need not lead back to it.
    wyl::fuzz::check(unit == wyl::Custom || named == unit, "an abbreviation reads back");
    (void)wyl::unitName(unit);

    for (int u = wyl::Point; u <= wyl::Custom; ++u) {
        const double converted = wyl::convertUnitValue(value, unit, wyl::Unit(u));
        (void)wyl::convertUnitValue(converted, wyl::Unit(u), unit, 300.0);
    }
    return 0;
}
