// SPDX-License-Identifier: LGPL-2.1-or-later
#include <wyl/units.h>

#include "units_p.h"

namespace wyl {

// Each conversion is written in exactly the order of operations that stored values were
// made with, so that results agree to the last bit.
double pixelToPoint(double value, double resolution)
{
    // The resolution is in pixels per inch and must not be 0, which would give infinity or NaN. At
    // 96, 96 pixels are 72 points.
    return value * 72.0 / resolution;
}

double pointToPixel(double value, double resolution)
{
    return value * resolution / 72.0;
}

double inchToPoint(double value)
{
    return value * 72.0;
}

double pointToInch(double value)
{
    return value / 72.0;
}

double mmToPoint(double value)
{
    return value * 72.0 / 25.4;
}

double pointToMm(double value)
{
    return value * 25.4 / 72.0;
}

double cmToPoint(double value)
{
    // The factor 10 leads to millimetres first: 2.5 cm is 25 mm, or about 70.87 points.
    return value * 10.0 * 72.0 / 25.4;
}

double pointToCm(double value)
{
    return value * 25.4 / 72.0 / 10.0;
}

double dmToPoint(double value)
{
    return value * 100.0 * 72.0 / 25.4;
}

double pointToDm(double value)
{
    return value * 25.4 / 72.0 / 100.0;
}

double piToPoint(double value)
{
    // Six picas make an inch, so one pica is 12 points.
    return value * 72.0 / 6.0;
}

double pointToPi(double value)
{
    return value * 6.0 / 72.0;
}

double ddToPoint(double value)
{
    // A didot is taken as 0.375 mm, about 1.063 points.
    return value * 0.375 * 72.0 / 25.4;
}

double pointToDd(double value)
{
    return value * 25.4 / 72.0 / 0.375;
}

double ccToPoint(double value)
{
    // A cicero is 12 didots, here 4.5 mm or about 12.76 points.
    return value * 12.0 * 0.375 * 72.0 / 25.4;
}

double pointToCc(double value)
{
    return value * 25.4 / 72.0 / 0.375 / 12.0;
}

double toPoint(double value, Unit unit, double resolution)
{
    // The resolution matters for pixels alone; the other units ignore it.
    switch (unit) {
    case Pixel:
        return pixelToPoint(value, resolution);
    case Inch:
        return inchToPoint(value);
    case Millimeter:
        return mmToPoint(value);
    case Centimeter:
        return cmToPoint(value);
    case Decimeter:
        return dmToPoint(value);
    case Pica:
        return piToPoint(value);
    case Didot:
        return ddToPoint(value);
    case Cicero:
        return ccToPoint(value);
    // Point lands here, and so do Custom and unknown values, which are therefore treated as
    // points.
    default:
        return value;
    }
}

double fromPoint(double value, Unit unit, double resolution)
{
    switch (unit) {
    case Pixel:
        return pointToPixel(value, resolution);
    case Inch:
        return pointToInch(value);
    case Millimeter:
        return pointToMm(value);
    case Centimeter:
        return pointToCm(value);
    case Decimeter:
        return pointToDm(value);
    case Pica:
        return pointToPi(value);
    case Didot:
        return pointToDd(value);
    case Cicero:
        return pointToCc(value);
    default:
        return value;
    }
}

double convertUnitValue(double value, Unit from, Unit to, double resolution)
{
    // Points are the hub, so a unit needs just one function each way. Equal units make the round
    // trip too, which can alter the last bit; PageMargins avoids that by comparing units first.
    return fromPoint(toPoint(value, from, resolution), to, resolution);
}

namespace {

struct UnitText
{
    const char* abbreviation;
    const char* name;
};

// Indexed by Unit.
constexpr UnitText unitTexts[] = {
    { "pt", "Point" },
    { "px", "Pixels" },
    { "in", "Inch" },
    { "mm", "Millimeter" },
    { "cm", "Centimeter" },
    { "dm", "Decimeter" },
    { "pi", "Pica" },
    { "dd", "Didot" },
    { "cc", "Cicero" },
    { "", "Custom" },
};
constexpr int unitCount = int(sizeof(unitTexts) / sizeof(unitTexts[0]));

bool isKnownUnit(Unit unit)
{
    // Guards the table index against values cast from outside the enum. Custom passes, having a
    // row with an empty abbreviation.
    return int(unit) >= 0 && int(unit) < unitCount;
}

} // namespace

QString unitAbreviation(Unit unit)
{
    return isKnownUnit(unit) ? QString::fromLatin1(unitTexts[unit].abbreviation) : QString();
}

QString unitName(Unit unit)
{
    return isKnownUnit(unit) ? QString::fromLatin1(unitTexts[unit].name) : QString();
}

Unit unitWithAbreviation(const QString& text)
{
    const QString lower = text.toLower();
    // The lower-cased text must equal an abbreviation in full: "MM" is found, but "mm " with a
    // trailing space gives Custom. The loop stops before Custom's empty row.
    for (int u = Point; u < Custom; ++u) {
        if (lower == QLatin1String(unitTexts[u].abbreviation))
            return Unit(u);
    }
    return Custom;
}

namespace {

// Narrower than QChar::isDigit, which also accepts digits of other scripts; the number scan in
// readLength() takes ASCII digits alone.
bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// The unit text after a number: optional white space, then a first character that is neither
// white space, digit nor point, then every following non-digit; the leftmost such text wins,
// as in a regular-expression search. White space and digits are Unicode (QChar::isSpace,
// QChar::isDigit).
QString unitTextAfter(const QString& text, qsizetype from)
{
    const qsizetype size = text.size();
    qsizetype i = from;
    while (i < size) {
        while (i < size && text.at(i).isSpace())
            ++i;
        // Nothing but white space was left, so the result is empty and the unit becomes Custom.
        if (i == size)
            break;
        const QChar c = text.at(i);
        if (!c.isDigit() && c != QLatin1Char('.')) {
            qsizetype end = i + 1;
            // Only a digit ends the text, so spaces and points inside it stay: "cm 3" yields "cm "
            // with its space.
            while (end < size && !text.at(end).isDigit())
                ++end;
            return text.mid(i, end - i);
        }
        // Steps over one digit or point and tries again, so ". mm" still yields "mm".
        ++i;
    }
    return QString();
}

} // namespace

double parseUnitValue(const QString& text, Unit* unit)
{
    // Without exponents, "1e-05mm" reads as 1, and the unit text "e-" gives Custom.
    return readLength(text, unit, false);
}

double readLength(const QString& text, Unit* unit, bool withExponent)
{
    const QString trimmed = text.trimmed();
    const qsizetype size = trimmed.size();

    // The number is the longest prefix of: optional sign, digits, optional point, digits.
    qsizetype end = 0;
    if (end < size && (trimmed.at(end) == QLatin1Char('-') || trimmed.at(end) == QLatin1Char('+')))
        ++end;
    const qsizetype digitsFrom = end;
    while (end < size && isAsciiDigit(trimmed.at(end)))
        ++end;
    bool hasDigits = end > digitsFrom;
    if (end < size && trimmed.at(end) == QLatin1Char('.'))
        ++end;
    const qsizetype fractionFrom = end;
    while (end < size && isAsciiDigit(trimmed.at(end)))
        ++end;
    // Digits on either side of the point are enough, as in "5." or ".5". A lone sign or point has
    // none, and then no exponent is looked for.
    hasDigits = hasDigits || end > fractionFrom;

    if (withExponent && hasDigits && end < size
        && (trimmed.at(end) == QLatin1Char('e') || trimmed.at(end) == QLatin1Char('E'))) {
        // Scans ahead with a separate index, and the end moves only if digits follow. So "1e-05mm"
        // gives 1e-05 and millimetres, while "2em" stays 2 and leaves "em" as unit text.
        qsizetype exponent = end + 1;
        if (exponent < size
            && (trimmed.at(exponent) == QLatin1Char('-')
                || trimmed.at(exponent) == QLatin1Char('+')))
            ++exponent;
        const qsizetype exponentDigitsFrom = exponent;
        while (exponent < size && isAsciiDigit(trimmed.at(exponent)))
            ++exponent;
        if (exponent > exponentDigitsFrom)
            end = exponent;
    }

    // A number too large for a double reads as 0, like any other unreadable number.
    bool ok = false;
    double value = QStringView(trimmed).left(end).toDouble(&ok);
    if (!ok)
        value = 0.0;

    // The unit is optional for the caller and is set even when the number failed: "mm" alone gives
    // 0 in millimetres.
    if (unit)
        *unit = unitWithAbreviation(unitTextAfter(trimmed, end));
    return value;
}

QRectF centerInParent(const QRectF& rect, const QRectF& parent)
{
    // The position of rect acts as an offset from the centred place. A 50 x 20 rect at (5, 0) in a
    // 200 x 100 parent at the origin lands at (80, 40), its size unchanged.
    return QRectF(parent.x() + parent.width() / 2.0 + rect.x() - rect.width() / 2.0,
        parent.y() + parent.height() / 2.0 + rect.y() - rect.height() / 2.0, rect.width(),
        rect.height());
}

} // namespace wyl
