// SPDX-License-Identifier: LGPL-2.1-or-later
#include <wyl/pageformat.h>
#include <wyl/printerinfo.h>

#include <QComboBox>

void fillPrinterChoice(QComboBox* printers, QComboBox* papers)
{
    //! [printers]
    // Each call asks the print server again; fill the choices when the dialog opens, not on
    // every repaint.
    printers->clear();
    for (const wyl::PrinterInfo& printer : wyl::PrinterInfo::availablePrinters(true))
        printers->addItem(printer.printerName(), printer.printerId());

    const wyl::PrinterInfo chosen
        = wyl::PrinterInfo::printerInfo(printers->currentData().toString());
    papers->clear();
    for (wyl::PageSize size : chosen.supportedPaperSizes()) {
        const QRectF paper = wyl::PrinterInfo::defaultPaperRect(size, wyl::Millimeter);
        papers->addItem(QStringLiteral("%1 (%2 x %3 mm)")
                            .arg(wyl::PageFormat::localizedPaperName(size),
                                QString::number(paper.width()), QString::number(paper.height())),
            static_cast<int>(size));
    }
    //! [printers]
}
