// SPDX-License-Identifier: LGPL-2.1-or-later
#include <wyl/printerinfo.h>

#include "platform/cupsprinters.h"

#include <QDebug>
#include <QLocale>
#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>
#include <cmath>

namespace wyl {

namespace {

// Finds the system's printers through the platform backend and translates between named papers and
// measured sizes with one millimetre table. Lookups by id, name or default flag scan the list that
// systemPrinters() builds, and a miss yields either a null printer or the any-printer, depending
// on the call. Papers reported in points are matched to table rows to get names, while the
// rectangle functions go from name to row to measurements. The any-printer is recognised by this
// id and answers paper questions without the backend.
const QString anyPrinterId = QStringLiteral("__ANY__");

// One named paper and its sides. paperOf() finds a row by name and paperSizeWithSize() by
// measurements, so a row serves both directions.
struct Paper
{
    PageSize size;
    // Single precision on purpose: matching compares in single precision, and stored
    // rectangles were made from these very numbers.
    float width;
    float height;
};

// Portrait sizes in millimetres, in the order in which reported papers are matched.
constexpr Paper paperTable[] = {
    { PageSize::A0, 841.0f, 1189.0f },
    { PageSize::A1, 594.0f, 841.0f },
    { PageSize::A2, 420.0f, 594.0f },
    { PageSize::A3, 297.0f, 420.0f },
    { PageSize::A4, 210.0f, 297.0f },
    { PageSize::A5, 148.0f, 210.0f },
    { PageSize::A6, 105.0f, 148.0f },
    { PageSize::A7, 74.0f, 105.0f },
    { PageSize::A8, 52.0f, 74.0f },
    { PageSize::A9, 37.0f, 52.0f },
    { PageSize::B0, 1000.0f, 1414.0f },
    { PageSize::B1, 707.0f, 1000.0f },
    { PageSize::B2, 500.0f, 707.0f },
    { PageSize::B3, 353.0f, 500.0f },
    { PageSize::B4, 250.0f, 353.0f },
    { PageSize::B5, 176.0f, 250.0f },
    { PageSize::B6, 125.0f, 176.0f },
    { PageSize::B7, 88.0f, 125.0f },
    { PageSize::B8, 62.0f, 88.0f },
    { PageSize::B9, 44.0f, 62.0f },
    { PageSize::B10, 31.0f, 44.0f },
    { PageSize::Letter, 215.9f, 279.4f },
    { PageSize::Legal, 215.9f, 355.6f },
    { PageSize::Executive, 190.5f, 254.0f },
    { PageSize::C5E, 163.0f, 229.0f },
    { PageSize::Comm10E, 105.0f, 241.0f },
    { PageSize::DLE, 110.0f, 220.0f },
    { PageSize::Folio, 210.0f, 330.0f },
    { PageSize::Ledger, 431.8f, 279.4f },
    { PageSize::Tabloid, 279.4f, 431.8f },
};

// The pointer leads into the static table, so it stays valid and must not be deleted. It is null
// for Custom, which callers turn into an all-zero rectangle.
const Paper* paperOf(PageSize size)
{
    for (const Paper& paper : paperTable) {
        if (paper.size == size)
            return &paper;
    }
    return nullptr;
}

QList<PrinterInfo> systemPrinters()
{
    QList<PrinterInfo> result;
    const std::optional<QList<platform::SystemPrinter>> printers
        = platform::printerBackend()->printers();
    // No value means the query failed and is logged; an empty list passes silently. Callers get an
    // empty list in both cases.
    if (!printers) {
        qWarning() << "Warning: No printers found on the machine.";
        return result;
    }
    result.reserve(printers->size());
    for (const platform::SystemPrinter& printer : *printers)
        result.append(PrinterInfo(printer.name, printer.id, printer.isDefault));
    return result;
}

// Ids are compared exactly, letter case included. A miss gives a null printer, which printerInfo()
// replaces with the any-printer and the Qt constructors pass on.
PrinterInfo systemPrinterWithId(const QString& id)
{
    const QList<PrinterInfo> printers = systemPrinters();
    for (const PrinterInfo& printer : printers) {
        if (printer.printerId() == id)
            return printer;
    }
    return PrinterInfo();
}

} // namespace

PrinterInfo::PrinterInfo() = default;

// Clears the null flag whatever the arguments are, even for an empty name or id; anyPrinter() has
// to set it again afterwards.
PrinterInfo::PrinterInfo(const QString& name, const QString& id, bool isDefault)
    : m_printerName(name)
    , m_printerId(id)
    , m_isNull(false)
    , m_isDefault(isDefault)
{
}

// On CUPS Qt names a printer by its queue name, which is our id.
PrinterInfo::PrinterInfo(const QPrinterInfo& info)
    : PrinterInfo(systemPrinterWithId(info.printerName()))
{
}

// A null pointer gives a null printer without querying the backend.
PrinterInfo::PrinterInfo(const QPrinter* printer)
    : PrinterInfo(printer ? systemPrinterWithId(printer->printerName()) : PrinterInfo())
{
}

PrinterInfo::PrinterInfo(const PrinterInfo& other) = default;
PrinterInfo& PrinterInfo::operator=(const PrinterInfo& other) = default;
PrinterInfo::~PrinterInfo() = default;

QString PrinterInfo::printerName() const
{
    return m_printerName;
}

QString PrinterInfo::printerId() const
{
    return m_printerId;
}

bool PrinterInfo::isNull() const
{
    return m_isNull;
}

bool PrinterInfo::isDefault() const
{
    return m_isDefault;
}

QPrinterInfo PrinterInfo::qPrinterInfo() const
{
    // Qt asks the print server with libcups' default time-out of about a minute. Our own query
    // gives up after seconds; where it finds no such printer, Qt would find none either.
    const std::optional<QList<platform::SystemPrinter>> known
        = platform::printerBackend()->printers();
    // An empty list leaves here too, since none_of is true for an empty range.
    if (!known
        || std::none_of(known->cbegin(), known->cend(),
            [this](const platform::SystemPrinter& printer) { return printer.id == m_printerId; }))
        return QPrinterInfo();
    // Qt's list comes from a separate query, so the printer may be gone by now; the empty result
    // below covers that.
    const QList<QPrinterInfo> printers = QPrinterInfo::availablePrinters();
    for (const QPrinterInfo& info : printers) {
        if (info.printerName() == m_printerId)
            return info;
    }
    return QPrinterInfo();
}

QList<PageSize> PrinterInfo::supportedPaperSizes() const
{
    // Must come before the backend call, because this id is a placeholder and not a queue the
    // system reported.
    if (m_printerId == anyPrinterId)
        return anyPaperSizes();

    QList<PageSize> result;
    const std::optional<QList<QSizeF>> papers = platform::printerBackend()->paperSizes(m_printerId);
    if (!papers) {
        qWarning() << QString(QStringLiteral("Warning: Printer not available: ") + m_printerId);
        return result;
    }
    for (const QSizeF& paper : *papers) {
        const PageSize size = paperSizeWithSize(paper);
        // Papers without a name are dropped, and a repeated size keeps its first place, which
        // preserves the printer's order.
        if (size != PageSize::Custom && !result.contains(size))
            result.append(size);
    }
    return result;
}

bool PrinterInfo::supportsPaperSize(PageSize size) const
{
    // Testing Custom first also spares a printer query for it.
    return size != PageSize::Custom && supportedPaperSizes().contains(size);
}

PageSize PrinterInfo::paperSizeWithSize(const QSizeF& sizeInPoints) const
{
    // Truncated in double precision: converting a huge or NaN double straight to an integer
    // would be undefined; NaN then simply matches no row.
    const float width = float(std::trunc(pointToMm(sizeInPoints.width())));
    const float height = float(std::trunc(pointToMm(sizeInPoints.height())));
    for (const Paper& paper : paperTable) {
        // Because the measured sides were truncated, the tolerance is lopsided: a 210 mm row
        // accepts lengths from 209 up to just under 212. A4 reported as 595 x 842 points is 209.9
        // x 297.04 mm, truncated to 209 x 297, and matches 210 x 297. The sides are not swapped,
        // so 842 x 595 gives Custom, and the same rule keeps Ledger apart from Tabloid.
        if (paper.width >= width - 1.0f && paper.width <= width + 1.0f
            && paper.height >= height - 1.0f && paper.height <= height + 1.0f) {
            return paper.size;
        }
    }
    return PageSize::Custom;
}

QList<PrinterInfo> PrinterInfo::availablePrinters(bool withAnyPrinter)
{
    QList<PrinterInfo> result;
    // The any-printer goes in first and independently of the query, so the list still has this one
    // entry when the query fails.
    if (withAnyPrinter)
        result.append(anyPrinter());
    result.append(systemPrinters());
    return result;
}

PrinterInfo PrinterInfo::defaultPrinter()
{
    const QList<PrinterInfo> printers = systemPrinters();
    for (const PrinterInfo& printer : printers) {
        if (printer.isDefault())
            return printer;
    }
    // Unlike the lookups by id and by name, a miss here gives a null printer with an empty id, not
    // the any-printer.
    return PrinterInfo();
}

PrinterInfo PrinterInfo::printerInfo(const QString& id)
{
    if (id == anyPrinterId)
        return anyPrinter();
    const PrinterInfo printer = systemPrinterWithId(id);
    // The fallback is null as well, so a caller can detect a miss with isNull() although name and
    // id are filled in.
    return printer.isNull() ? anyPrinter() : printer;
}

PrinterInfo PrinterInfo::printerInfoWithName(const QString& name)
{
    // Nothing here requires names to be unique; the first printer with this name wins, so the id
    // is the more precise key.
    const QList<PrinterInfo> printers = systemPrinters();
    for (const PrinterInfo& printer : printers) {
        if (printer.printerName() == name)
            return printer;
    }
    return anyPrinter();
}

PrinterInfo PrinterInfo::anyPrinter()
{
    PrinterInfo any(QStringLiteral("Any Printer"), anyPrinterId, false);
    // The constructor marked it as a real printer; this restores the null state while keeping the
    // name and id.
    any.m_isNull = true;
    return any;
}

QList<PageSize> PrinterInfo::anyPaperSizes()
{
    // A list of its own, in a different order from the paper table; a new named size has to be
    // added to both.
    return { PageSize::A0, PageSize::A1, PageSize::A2, PageSize::A3, PageSize::A4, PageSize::A5,
        PageSize::A6, PageSize::A7, PageSize::A8, PageSize::A9, PageSize::B0, PageSize::B1,
        PageSize::B2, PageSize::B3, PageSize::B4, PageSize::B5, PageSize::B6, PageSize::B7,
        PageSize::B8, PageSize::B9, PageSize::B10, PageSize::Executive, PageSize::Folio,
        PageSize::Ledger, PageSize::Legal, PageSize::Letter, PageSize::Tabloid, PageSize::C5E,
        PageSize::DLE, PageSize::Comm10E };
}

PageSize PrinterInfo::customDefaultPaperSize()
{
    // In Qt, ImperialSystem means the US system, so a locale with the UK imperial system gets A4.
    return QLocale().measurementSystem() == QLocale::ImperialSystem ? PageSize::Letter
                                                                    : PageSize::A4;
}

QRectF PrinterInfo::defaultPaperRect(const PageSize& size, Unit unit)
{
    const Paper* paper = paperOf(size);
    if (!paper)
        return QRectF(0.0, 0.0, 0.0, 0.0);
    // Millimetres come straight from the table, without the rounding of a trip through points.
    // Other units take that trip, with pixels at 72 per inch: the A4 width of 210 mm becomes
    // 595.28 points, then 8.27 inches.
    if (unit == Millimeter)
        return QRectF(0.0, 0.0, paper->width, paper->height);
    return QRectF(0.0, 0.0, fromPoint(mmToPoint(paper->width), unit, 72.0),
        fromPoint(mmToPoint(paper->height), unit, 72.0));
}

QRectF PrinterInfo::actualPaperRect(const PageSize& size)
{
    const Paper* paper = paperOf(size);
    if (!paper)
        return QRectF(0.0, 0.0, 0.0, 0.0);
    // Points are not rounded to whole numbers: A4 gives about 595.28 x 841.89. Letter's 215.9 is
    // held in single precision, so its width comes out a trace under 612.
    return QRectF(0.0, 0.0, mmToPoint(paper->width), mmToPoint(paper->height));
}

} // namespace wyl
