// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <wyl/pagesize.h>
#include <wyl/units.h>
#include <wyl/wyl_export.h>

#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>

class QPrinter;
class QPrinterInfo;

namespace wyl {

/// A printer of the system (its name, its id and whether it is the default printer) and the
/// named paper sizes it offers. The any-printer (anyPrinter()) stands for no particular
/// printer and offers every named size. The class also knows the size of every named paper.
///
/// Nothing is cached: every lookup asks the printing system again.
///
/// Use it to offer the user the printers and the paper they have, and to name the printer a
/// PageFormat is meant for:
///
/// @snippet print/printerinfo.cpp printers
///
/// Ask the print server from the main thread, at moments the user expects it (opening a print
/// or page setup dialog): a lookup gives up after about five seconds for the connection and
/// three for the answer when the server does not respond, and then finds no printer. The paper
/// sizes (anyPaperSizes(), defaultPaperRect()) need no server and may be used from any thread.
/// A value class, copied freely.
///
/// @see PageFormat, PageSize
class WYL_EXPORT PrinterInfo
{
public:
    /// A null printer: empty name and id.
    PrinterInfo();
    /// The printer @p id of the printing system, shown as @p name; @p isDefault when it is the
    /// system's default.
    PrinterInfo(const QString& name, const QString& id, bool isDefault);
    ///@{
    /// The system's printer that @p info (or @p printer) stands for; a null printer if the
    /// system has no such printer.
    explicit PrinterInfo(const QPrinterInfo& info);
    explicit PrinterInfo(const QPrinter* printer);
    ///@}
    /// A copy of @p other.
    PrinterInfo(const PrinterInfo& other);
    /// Makes this a copy of @p other.
    PrinterInfo& operator=(const PrinterInfo& other);
    virtual ~PrinterInfo();

    /// The name shown to the user.
    QString printerName() const;
    /// The system's id of the printer (the CUPS queue name); "__ANY__" for the any-printer.
    QString printerId() const;
    /// True for an object that names no real printer, the any-printer included.
    bool isNull() const;
    /// True if the system reported this printer as its default one.
    bool isDefault() const;

    /// Qt's description of this printer, to print on it; an empty one if Qt does not know it.
    QPrinterInfo qPrinterInfo() const;

    /// The named sizes the printer has paper for, in the printer's order, each once.
    QList<PageSize> supportedPaperSizes() const;
    /// Whether supportedPaperSizes() holds @p size; never for PageSize::Custom.
    bool supportsPaperSize(PageSize size) const;
    /// The named size of a paper of @p sizeInPoints (portrait means portrait), within a
    /// millimetre; PageSize::Custom if there is none.
    PageSize paperSizeWithSize(const QSizeF& sizeInPoints) const;

    /// The system's printers, after the any-printer if @p withAnyPrinter is true.
    static QList<PrinterInfo> availablePrinters(bool withAnyPrinter);
    /// The system's default printer; a null printer if it has none.
    static PrinterInfo defaultPrinter();
    /// The printer with @p id; the any-printer if there is none.
    static PrinterInfo printerInfo(const QString& id);
    /// The printer shown as @p name; the any-printer if there is none.
    static PrinterInfo printerInfoWithName(const QString& name);
    /// The pseudo printer "Any Printer" with the id "__ANY__".
    static PrinterInfo anyPrinter();
    /// Every named size (all but PageSize::Custom), from A0 to Comm10E.
    static QList<PageSize> anyPaperSizes();
    /// Letter where the default locale measures in inches, A4 elsewhere.
    static PageSize customDefaultPaperSize();
    /// The portrait paper of @p size in @p unit, at the origin; all 0 for PageSize::Custom.
    static QRectF defaultPaperRect(const PageSize& size, Unit unit);
    /// The portrait paper of @p size in points, at the origin; all 0 for PageSize::Custom.
    static QRectF actualPaperRect(const PageSize& size);

private:
    QString m_printerName;
    QString m_printerId;
    bool m_isNull = true;
    bool m_isDefault = false;
};

} // namespace wyl
