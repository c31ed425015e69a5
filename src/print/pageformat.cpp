// SPDX-License-Identifier: LGPL-2.1-or-later
#include <wyl/pageformat.h>

#include "units_p.h"

#include <QLocale>
#include <QMarginsF>
#include <QObject>
#include <QPrinterInfo>

namespace wyl {

namespace {

// Indexed by PageSize.
const char* const paperNames[] = {
    "A4",
    "B5",
    "Letter",
    "Legal",
    "Executive",
    "A0",
    "A1",
    "A2",
    "A3",
    "A5",
    "A6",
    "A7",
    "A8",
    "A9",
    "B0",
    "B1",
    "B10",
    "B2",
    "B3",
    "B4",
    "B6",
    "B7",
    "B8",
    "B9",
    "Envelope C5E",
    "Envelope #10",
    "Envelope DL",
    "Folio",
    "Ledger",
    "Tabloid",
};
constexpr int namedCount = int(sizeof(paperNames) / sizeof(paperNames[0]));
// Checks the count alone: the names must also stand in the order of the enum, with Custom right
// after the last named size, since the index is the enum value.
static_assert(namedCount == int(PageSize::Custom), "one name per named size");

// Portrait is 0 in Qt, so every other value counts as landscape.
bool isLandscape(QPageLayout::Orientation orientation)
{
    return int(orientation) != 0;
}

// Equal units return the value untouched, so it picks up no rounding error; otherwise the
// conversion goes through points.
double valueIn(double value, Unit own, Unit wanted)
{
    if (own == wanted)
        return value;
    return fromPoint(toPoint(value, own, 72.0), wanted, 72.0);
}

// Six significant digits with trailing zeros dropped, always with a decimal point whatever the
// locale: 21.0 gives "21", 29.7 gives "29.7". Beyond six digits the text holds a rounded value.
QString number(double value)
{
    return QString::number(value, 'g', 6);
}

// Returns text.size() when only white space is left, so callers check the index before they read a
// character.
qsizetype skipSpaces(const QString& text, qsizetype i)
{
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    return i;
}

// The two searches below find what the greedy patterns "@page\s*\{(.*)\}" and
// "NAME\s*:\s*([^;]*);" find when searched from the start of the text, with white space as
// QChar::isSpace() sees it.

// The text between the first "@page {" and the last "}".
QString pageBody(const QString& text)
{
    const QLatin1String keyword("@page");
    qsizetype at = 0;
    qsizetype open = -1;
    while ((at = text.indexOf(keyword, at)) >= 0) {
        const qsizetype i = skipSpaces(text, at + keyword.size());
        if (i < text.size() && text.at(i) == QLatin1Char('{')) {
            open = i;
            break;
        }
        // The keyword cannot overlap itself, so skipping all of it misses no match. In "@page
        // :first {a} @page {b}" the first hit fails on the colon and the second one is taken.
        at += keyword.size();
    }
    if (open < 0)
        return QString();
    // A later "@page {" starts after this one, so if no "}" follows this one none follows it.
    const qsizetype close = text.lastIndexOf(QLatin1Char('}'));
    // Also covers a text without "}", where close is -1. Since the last "}" counts, "@page {a} b
    // {c}" gives "a} b {c".
    if (close <= open)
        return QString();
    return text.mid(open + 1, close - open - 1);
}

// The value of the first "NAME:" that a ";" follows, up to that ";".
QString declaration(const QString& body, QLatin1String name)
{
    // The name is found inside longer words too: "page-size: A4;" answers to "size". "margin-top:
    // 1;" does not answer to "margin", because a hyphen follows the name instead of a colon.
    qsizetype at = 0;
    while ((at = body.indexOf(name, at)) >= 0) {
        qsizetype i = skipSpaces(body, at + name.size());
        if (i < body.size() && body.at(i) == QLatin1Char(':')) {
            i = skipSpaces(body, i + 1);
            const qsizetype semicolon = body.indexOf(QLatin1Char(';'), i);
            // With no ";" after this point, a later declaration could not be closed either, so the
            // search ends here.
            if (semicolon < 0)
                return QString();
            return body.mid(i, semicolon - i);
        }
        ++at;
    }
    return QString();
}

} // namespace

PageFormat::PageFormat()
    : m_pageSize(PrinterInfo::customDefaultPaperSize())
    , m_printerInfo(PrinterInfo::anyPrinter())
{
    initPaperRect();
}

PageFormat::PageFormat(const PrinterInfo& printer)
    : m_pageSize(PageSize::A4)
    , m_printerInfo(printer)
{
    initPaperRect();
}

PageFormat::PageFormat(
    const PrinterInfo& printer, PageSize size, QPageLayout::Orientation orientation)
    : m_pageSize(size)
    , m_orientation(orientation)
    , m_printerInfo(printer)
{
    initPaperRect();
}

// Derives sides and margins from m_pageSize and m_orientation, so both must be set before the
// call. When the paper has no known size, the format stays invalid and the sides and margins are
// left as they were.
void PageFormat::initPaperRect()
{
    m_valid = false;
    // ImperialSystem is Qt's name for the US system; a locale with the UK system gets centimetres.
    const Unit unit = QLocale().measurementSystem() == QLocale::ImperialSystem ? Inch : Centimeter;
    const QRectF paper = PrinterInfo::defaultPaperRect(m_pageSize, unit);
    if (paper.width() == 0.0 && paper.height() == 0.0)
        return;

    // The sides are stored as turned: A4 in landscape has width 29.7 and height 21 in centimetres.
    if (isLandscape(m_orientation)) {
        m_width = paper.height();
        m_height = paper.width();
    } else {
        m_width = paper.width();
        m_height = paper.height();
    }
    m_widthUnit = unit;
    m_heightUnit = unit;

    const bool inches = unit == Inch;
    // The wider margins go left and right in both orientations; they do not turn with the paper.
    m_margins.setLeft(inches ? 1.0 : 2.5, unit);
    m_margins.setTop(inches ? 0.4 : 1.0, unit);
    m_margins.setRight(inches ? 1.0 : 2.5, unit);
    m_margins.setBottom(inches ? 0.4 : 1.0, unit);
    m_valid = true;
}

bool PageFormat::isValid() const
{
    return m_valid;
}

PageSize PageFormat::isoPaperSize() const
{
    return m_pageSize;
}

QPageLayout::Orientation PageFormat::orientation() const
{
    return m_orientation;
}

void PageFormat::setOrientation(QPageLayout::Orientation orientation)
{
    // Needed because the swap below is a toggle: setting the same orientation twice would
    // otherwise turn the page back.
    if (orientation == m_orientation)
        return;
    m_orientation = orientation;
    std::swap(m_width, m_height);
    // Each side carries its own unit, so the units must move along with the values. Margins and
    // page size stay as they are.
    std::swap(m_widthUnit, m_heightUnit);
}

PageMargins PageFormat::margins() const
{
    return m_margins;
}

void PageFormat::setMargins(const PageMargins& margins)
{
    m_margins = margins;
}

// Even a width equal to the present one makes the size Custom, after which pageLayout() and
// toString() use the stored sides instead of a paper name. The orientation is not adjusted, even
// if the width now exceeds the height.
void PageFormat::setWidth(double value, Unit unit)
{
    m_width = value;
    m_widthUnit = unit;
    m_pageSize = PageSize::Custom;
}

void PageFormat::setHeight(double value, Unit unit)
{
    m_height = value;
    m_heightUnit = unit;
    m_pageSize = PageSize::Custom;
}

Unit PageFormat::widthUnit() const
{
    return m_widthUnit;
}

Unit PageFormat::heightUnit() const
{
    return m_heightUnit;
}

// Converts on each call and leaves the stored value in its own unit, so repeated reads in
// different units add up no error.
double PageFormat::width(Unit unit) const
{
    return valueIn(m_width, m_widthUnit, unit);
}

double PageFormat::height(Unit unit) const
{
    return valueIn(m_height, m_heightUnit, unit);
}

QSizeF PageFormat::paperSize(Unit unit) const
{
    return QSizeF(width(unit), height(unit));
}

QRectF PageFormat::pageRect(Unit unit) const
{
    return QRectF(0.0, 0.0, width(unit), height(unit));
}

QRectF PageFormat::pageRect(QPageLayout::Orientation orientation, Unit unit) const
{
    if (orientation == m_orientation)
        return pageRect(unit);
    // The stored sides belong to m_orientation; for the other orientation they trade places.
    return QRectF(0.0, 0.0, height(unit), width(unit));
}

QRectF PageFormat::printRect(Unit unit) const
{
    return printRect(m_orientation, unit);
}

// Margins keep their sides when the page is turned. A4 with 2.5 cm left and right and 1 cm top and
// bottom leaves 16 x 27.7 cm in portrait and 24.7 x 19 cm in landscape. Margins larger than the
// page give a negative size.
QRectF PageFormat::printRect(QPageLayout::Orientation orientation, Unit unit) const
{
    const QRectF page = pageRect(orientation, unit);
    const QPointF topLeft = m_margins.topLeft(unit);
    const QPointF bottomRight = m_margins.bottomRight(unit);
    return QRectF(page.x() + topLeft.x(), page.y() + topLeft.y(),
        page.width() - topLeft.x() - bottomRight.x(),
        page.height() - topLeft.y() - bottomRight.y());
}

// Goes by the lengths of the sides, unlike pageRect(): a custom page 30 wide and 20 high marked as
// portrait is 30 x 20 there, but 20 x 30 here.
QRectF PageFormat::pageBoundingRect(QPageLayout::Orientation orientation, Unit unit) const
{
    const QRectF page = pageRect(orientation, unit);
    const double shorter = qMin(page.width(), page.height());
    const double longer = qMax(page.width(), page.height());
    if (orientation == QPageLayout::Landscape)
        return QRectF(0.0, 0.0, longer, shorter);
    return QRectF(0.0, 0.0, shorter, longer);
}

PrinterInfo PageFormat::printerInfo() const
{
    return m_printerInfo;
}

// Paper size and margins stay, whether or not the new printer supports them.
void PageFormat::setPrinterInfo(const PrinterInfo& printer)
{
    m_printerInfo = printer;
}

QString PageFormat::printerName() const
{
    return m_printerInfo.printerName();
}

QString PageFormat::printerId() const
{
    return m_printerInfo.printerId();
}

QPrinterInfo PageFormat::qPrinterInfo() const
{
    return m_printerInfo.qPrinterInfo();
}

QPageLayout PageFormat::pageLayout() const
{
    QPageSize size;
    if (m_pageSize == PageSize::Custom) {
        // QPageSize wants the paper upright; the layout turns it.
        QSizeF upright(width(Point), height(Point));
        if (isLandscape(m_orientation))
            upright.transpose();
        // ExactMatch keeps Qt from replacing a size that is merely close to a standard one with
        // that standard size.
        size = QPageSize(upright, QPageSize::Point, QString(), QPageSize::ExactMatch);
    } else {
        size = QPageSize(toQPageSizeId(m_pageSize));
    }
    // In points, like the unit given to the layout below; QMarginsF takes left, top, right,
    // bottom, not the CSS order used in toString().
    const QMarginsF margins(m_margins.left(Point), m_margins.top(Point), m_margins.right(Point),
        m_margins.bottom(Point));
    return QPageLayout(size,
        isLandscape(m_orientation) ? QPageLayout::Landscape : QPageLayout::Portrait, margins,
        QPageLayout::Point);
}

// These untranslated names are what toString() writes and fromSizeCSS() searches for, so changing
// one makes texts saved earlier unreadable.
QString PageFormat::paperFormat(PageSize size)
{
    const int index = int(size);
    if (index >= 0 && index < namedCount)
        return QString::fromLatin1(paperNames[index]);
    return QStringLiteral("Custom");
}

QString PageFormat::paperOrientation(QPageLayout::Orientation orientation)
{
    return isLandscape(orientation) ? QStringLiteral("Landscape") : QStringLiteral("Portrait");
}

QString PageFormat::localizedPaperName(const PageSize& size)
{
    const int index = int(size);
    if (index >= 0 && index < namedCount)
        return QString::fromLatin1(paperNames[index]);
    // The one name that is translated; paper names are the same in every language here.
    return QObject::tr("Custom");
}

QString PageFormat::localizedPaperName(const PageSize& size, QPageLayout::Orientation orientation)
{
    const QString name = localizedPaperName(size);
    if (name.isEmpty())
        return name;
    return name + QStringLiteral(" (%1)").arg(paperOrientation(orientation));
}

QString PageFormat::localizedPaperName() const
{
    return localizedPaperName(m_pageSize);
}

QString PageFormat::localizedPaperName(QPageLayout::Orientation orientation) const
{
    return localizedPaperName(m_pageSize, orientation);
}

// Ignores case and whatever follows the word, so "LANDSCAPE left" is landscape; other names, the
// empty one included, give portrait.
QPageLayout::Orientation PageFormat::orientationWithName(const QString& name)
{
    return name.toLower().startsWith(QLatin1String("landscape")) ? QPageLayout::Landscape
                                                                 : QPageLayout::Portrait;
}

// A4 gives for example "@page {size: A4 Portrait; margin: 1u 2.5u 1u 2.5u; }" and a line break,
// with u for the unit. fromString() depends on this form: each declaration ends in ";" and single
// spaces part the values.
QString PageFormat::toString() const
{
    QString text = QStringLiteral("@page {size: ");
    if (m_pageSize == PageSize::Custom) {
        // Width and height are written as already turned, so reading them back needs no swap.
        text += number(m_width) + unitAbreviation(m_widthUnit) + QLatin1Char(' ') + number(m_height)
            + unitAbreviation(m_heightUnit);
    } else {
        text += paperFormat(m_pageSize);
    }
    text += QLatin1Char(' ') + paperOrientation(m_orientation) + QStringLiteral("; margin: ");
    // CSS order: top, right, bottom, left, each in its own unit.
    text += number(m_margins.top(m_margins.topUnit())) + unitAbreviation(m_margins.topUnit());
    text += QLatin1Char(' ') + number(m_margins.right(m_margins.rightUnit()))
        + unitAbreviation(m_margins.rightUnit());
    text += QLatin1Char(' ') + number(m_margins.bottom(m_margins.bottomUnit()))
        + unitAbreviation(m_margins.bottomUnit());
    text += QLatin1Char(' ') + number(m_margins.left(m_margins.leftUnit()))
        + unitAbreviation(m_margins.leftUnit());
    text += QStringLiteral("; }\n");
    return text;
}

PageFormat PageFormat::fromString(const QString& text)
{
    PageFormat result;
    const QString body = pageBody(text).trimmed();
    if (body.isEmpty())
        return result;
    result = fromSizeCSS(declaration(body, QLatin1String("size")).trimmed());
    // Must follow the size, because the assignment above replaces the whole format, margins
    // included. Without a usable margin declaration, default-constructed PageMargins take the
    // place of the locale's.
    result.setMargins(fromMarginsCSS(declaration(body, QLatin1String("margin")).trimmed()));
    return result;
}

PageFormat PageFormat::fromSizeCSS(const QString& text)
{
    // Case matters here, unlike in orientationWithName().
    const QPageLayout::Orientation orientation = text.contains(QLatin1String("Landscape"))
        ? QPageLayout::Landscape
        : QPageLayout::Portrait;

    // "B10" before "B1", which it contains; otherwise in the order of the values.
    PageSize size = PageSize::Custom;
    // The first name contained in the text wins. For "B10 Portrait" the turn of B1 tries "B10" and
    // matches; "B1 Portrait" fails there and matches at the turn of B10.
    for (int i = 0; i < namedCount; ++i) {
        int candidate = i;
        if (i == int(PageSize::B1))
            candidate = int(PageSize::B10);
        else if (i == int(PageSize::B10))
            candidate = int(PageSize::B1);
        if (text.contains(QLatin1String(paperNames[candidate]))) {
            size = PageSize(candidate);
            break;
        }
    }

    PrinterInfo printer = PrinterInfo::defaultPrinter();
    if (printer.isNull()) {
        const QList<PrinterInfo> printers = PrinterInfo::availablePrinters(false);
        printer = printers.isEmpty() ? PrinterInfo::anyPrinter() : printers.first();
    }
    // A real printer is kept only if it can take the paper; otherwise the format is tied to the
    // generic one.
    if (!printer.supportsPaperSize(size))
        printer = PrinterInfo::anyPrinter();

    PageFormat result(printer, size, orientation);
    if (size == PageSize::Custom) {
        // Expects width, height and orientation, as in "10u 20u Portrait". Two spaces in a row
        // would make an empty part and shift the values. With fewer than three parts, the sides
        // stay as the constructor left them.
        const QStringList parts = text.split(QLatin1Char(' '));
        if (parts.size() >= 3) {
            Unit unit = Custom;
            double value = readLength(parts.at(0), &unit, true);
            result.setWidth(value, unit);
            value = readLength(parts.at(1), &unit, true);
            result.setHeight(value, unit);
        }
    }
    return result;
}

// Reads top, right, bottom, left. The CSS short forms with one to three values are not expanded
// but give default-constructed margins; parts after the fourth are ignored.
PageMargins PageFormat::fromMarginsCSS(const QString& text)
{
    PageMargins margins;
    const QStringList parts = text.split(QLatin1Char(' '));
    if (parts.size() < 4)
        return margins;
    Unit unit = Custom;
    double value = readLength(parts.at(0), &unit, true);
    margins.setTop(value, unit);
    value = readLength(parts.at(1), &unit, true);
    margins.setRight(value, unit);
    value = readLength(parts.at(2), &unit, true);
    margins.setBottom(value, unit);
    value = readLength(parts.at(3), &unit, true);
    margins.setLeft(value, unit);
    return margins;
}

} // namespace wyl
