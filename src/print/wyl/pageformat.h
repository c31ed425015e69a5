// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <wyl/pagemargins.h>
#include <wyl/pagesize.h>
#include <wyl/printerinfo.h>
#include <wyl/units.h>
#include <wyl/wyl_export.h>

#include <QPageLayout>
#include <QRectF>
#include <QSizeF>
#include <QString>

class QPrinterInfo;

namespace wyl {

/// The page a document is laid out and printed on: a named or custom paper size, an
/// orientation, margins and the printer it is meant for. Lengths keep the unit they were set
/// in. The format is saved as a CSS-like "@page" text (toString(), fromString()).
///
/// New formats take their paper size, lengths and margins from the default locale: Letter in
/// inches with 1 in and 0.4 in margins where it measures in inches, A4 in centimetres with
/// 2.5 cm and 1 cm margins elsewhere.
///
/// Use it for a document's page setup: build or read the format, lay the document out in
/// printRect(), hand pageLayout() to QPrinter, and store toString() with the document or in
/// the settings:
///
/// @snippet print/pageformat.cpp format
/// @snippet print/pageformat.cpp store
///
/// A value class, copied freely. The calls that ask the print server about the printer a
/// format is meant for (a PrinterInfo lookup, qPrinterInfo(), fromString() and fromSizeCSS())
/// belong to the main thread and may take a few seconds when the server does not answer; the
/// rest may be used from any thread.
///
/// @see PageMargins, PrinterInfo, PageSize, Unit
class WYL_EXPORT PageFormat
{
public:
    /// The locale's paper, portrait, for the any-printer.
    PageFormat();
    /// A4, portrait, for @p printer.
    explicit PageFormat(const PrinterInfo& printer);
    /// @p size in @p orientation for @p printer; a PageSize::Custom format starts with a size
    /// of 0 and is not valid.
    PageFormat(const PrinterInfo& printer, PageSize size, QPageLayout::Orientation orientation);

    /// True when the format was built for a named size.
    bool isValid() const;
    /// The named size, or PageSize::Custom once a width or height was set.
    PageSize isoPaperSize() const;

    /// Portrait or landscape, as the paper lies now.
    QPageLayout::Orientation orientation() const;
    /// Turns the paper: width and height (with their units) change places. Margins stay.
    void setOrientation(QPageLayout::Orientation orientation);

    ///@{
    /// The four margins, each kept in the unit it was set in; they do not turn with the paper.
    PageMargins margins() const;
    void setMargins(const PageMargins& margins);
    ///@}

    ///@{
    /// The paper's width or height as it lies now; makes the format a custom one.
    void setWidth(double value, Unit unit);
    void setHeight(double value, Unit unit);
    ///@}
    ///@{
    /// The unit the width or height is kept in.
    Unit widthUnit() const;
    Unit heightUnit() const;
    ///@}
    ///@{
    /// Width or height in @p unit: the stored value if it was set in @p unit, else converted.
    double width(Unit unit) const;
    double height(Unit unit) const;
    ///@}
    /// Width and height together, in @p unit.
    QSizeF paperSize(Unit unit) const;

    ///@{
    /// The paper at the origin, as it lies now or as it would lie in @p orientation.
    QRectF pageRect(Unit unit) const;
    QRectF pageRect(QPageLayout::Orientation orientation, Unit unit) const;
    ///@}
    ///@{
    /// The page rectangle less the margins (which do not turn with the paper).
    QRectF printRect(Unit unit) const;
    QRectF printRect(QPageLayout::Orientation orientation, Unit unit) const;
    ///@}
    /// The paper in @p orientation with its sides sorted: wider than high for landscape.
    QRectF pageBoundingRect(QPageLayout::Orientation orientation, Unit unit) const;

    ///@{
    /// The printer the format is meant for; printerName(), printerId() and qPrinterInfo()
    /// answer for that printer (see PrinterInfo).
    PrinterInfo printerInfo() const;
    void setPrinterInfo(const PrinterInfo& printer);
    QString printerName() const;
    QString printerId() const;
    QPrinterInfo qPrinterInfo() const;
    ///@}

    /// The format as Qt's page layout, in points, to hand to QPrinter::setPageLayout().
    QPageLayout pageLayout() const;

    /// The English name of a paper size ("A4", "Envelope #10"); "Custom" for any other value.
    static QString paperFormat(PageSize size);
    /// "Landscape" or "Portrait".
    static QString paperOrientation(QPageLayout::Orientation orientation);
    /// The paper's name for the user; "Custom" is translated.
    static QString localizedPaperName(const PageSize& size);
    /// The paper's name for the user followed by the orientation, as in "A4 (Portrait)".
    static QString localizedPaperName(const PageSize& size, QPageLayout::Orientation orientation);
    ///@{
    /// The user's name of the format's own paper, without and with the orientation.
    QString localizedPaperName() const;
    QString localizedPaperName(QPageLayout::Orientation orientation) const;
    ///@}
    /// Landscape if @p name starts with "landscape" in any letter case, else portrait.
    static QPageLayout::Orientation orientationWithName(const QString& name);

    /// The "@page" text of the format, as in
    /// "@page {size: A4 Portrait; margin: 1cm 2.5cm 1cm 2.5cm; }" and a line feed.
    QString toString() const;
    /// The format written in @p text; the default format for text without an "@page" block.
    /// Any text gives a format.
    static PageFormat fromString(const QString& text);
    /// The format of a "size" value ("A4 Landscape", "100mm 150mm Portrait"), for the
    /// default printer if it has that paper, else for the any-printer.
    static PageFormat fromSizeCSS(const QString& text);
    /// The margins of a "margin" value of four lengths: top, right, bottom, left.
    static PageMargins fromMarginsCSS(const QString& text);

private:
    void initPaperRect();

    bool m_valid = false;
    PageSize m_pageSize = PageSize::A4;
    PageMargins m_margins;
    QPageLayout::Orientation m_orientation = QPageLayout::Portrait;
    PrinterInfo m_printerInfo;
    double m_width = 0.0;
    double m_height = 0.0;
    Unit m_widthUnit = Point;
    Unit m_heightUnit = Point;
};

} // namespace wyl
