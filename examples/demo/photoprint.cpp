// SPDX-License-Identifier: LGPL-2.1-or-later
#include "photoprint.h"

#include <wyl/printerinfo.h>

#include <QImage>
#include <QPainter>
#include <QPrinter>

// Sets up the printer in a fixed order, first its name, then the page layout, then the painter,
// because the layout is judged against the chosen printer and must stand before painting starts
// the job.
bool printPhoto(QPrinter& printer, const wyl::PageFormat& format, const QImage& photo)
{
    if (photo.isNull()) {
        qWarning("printPhoto: there is no photo to print");
        return false;
    }
    // The any-printer stands for no printer in particular: the one chosen already stays.
    if (format.printerId() != wyl::PrinterInfo::anyPrinter().printerId()
        && printer.outputFormat() == QPrinter::NativeFormat) {
        // Naming a valid printer would turn a QPrinter set to write a PDF back to native output.
        printer.setPrinterName(format.printerId());
    }
    if (!printer.setPageLayout(format.pageLayout())) {
        qWarning(
            "printPhoto: the printer refuses the page %s", qPrintable(format.toString().trimmed()));
        return false;
    }
    QPainter painter;
    if (!painter.begin(&printer)) {
        qWarning("printPhoto: the printer %s does not start", qPrintable(printer.printerName()));
        return false;
    }
    // The painter's origin is the corner of the printable area.
    const QRect area(
        QPoint(0, 0), printer.pageLayout().paintRectPixels(printer.resolution()).size());
    // A 3000 × 2000 photo on a 4800 × 6800 area becomes 4800 × 3200, with about 1800 pixels left
    // above and below; smaller photos are enlarged likewise.
    QSize size = photo.size();
    size.scale(area.size(), Qt::KeepAspectRatio);
    QRect target(QPoint(0, 0), size);
    target.moveCenter(area.center());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, photo);
    return painter.end();
}
