// SPDX-License-Identifier: LGPL-2.1-or-later
#include <wyl/pageformat.h>

#include <QPrinter>
#include <QSettings>

wyl::PageFormat storedFormat(const QSettings& settings)
{
    //! [store]
    // Saved as text such as "@page {size: A4 Portrait; margin: 1cm 2.5cm 1cm 2.5cm; }"; any
    // text, a damaged one too, reads back as a format.
    return wyl::PageFormat::fromString(settings.value(QStringLiteral("print/page")).toString());
    //! [store]
}

void printOnA5Landscape(QPrinter* printer, QSettings* settings)
{
    //! [format]
    wyl::PageFormat format(
        wyl::PrinterInfo::defaultPrinter(), wyl::PageSize::A5, QPageLayout::Landscape);
    wyl::PageMargins margins;
    margins.setLeft(15, wyl::Millimeter);
    margins.setRight(15, wyl::Millimeter);
    margins.setTop(0.5, wyl::Inch);
    margins.setBottom(0.5, wyl::Inch);
    format.setMargins(margins);

    // The area to lay the document out in, in the unit the layout works in.
    const QRectF area = format.printRect(wyl::Millimeter);
    qDebug() << "printing on" << format.localizedPaperName(format.orientation()) << area;

    printer->setPageLayout(format.pageLayout());
    settings->setValue(QStringLiteral("print/page"), format.toString());
    //! [format]
}
