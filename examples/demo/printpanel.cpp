// SPDX-License-Identifier: LGPL-2.1-or-later
#include "printpanel.h"
#include "photoprint.h"

#include <wyl/fileutils.h>
#include <wyl/printerinfo.h>
#include <wyl/utils.h>

#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

using wyl::PageFormat;
using wyl::PageSize;
using wyl::PrinterInfo;

namespace {

// Turns the page setup controls into a PageFormat, writes it as text, parses that text again and
// shows the result, and prints a photo with the same format. A change in a control ends in
// showFormat(), which goes through currentFormat() to the written text and on to readText(). The
// length boxes hold bare numbers in the unit selected in m_unit. Code that sets controls itself
// raises m_updating first, so that the change handlers do not take its changes for the user's.
QDoubleSpinBox* lengthBox()
{
    auto* box = new QDoubleSpinBox;
    // The default maximum of 99.99 would cut the 210 mm width of an A4 sheet, since setValue()
    // clamps to the range.
    box->setRange(0, 10000);
    // Values set from code are rounded to three decimals too: 210 mm shows as 8.268 inches.
    box->setDecimals(3);
    box->setSingleStep(0.5);
    return box;
}

QPlainTextEdit* textBox(bool readOnly)
{
    auto* box = new QPlainTextEdit;
    box->setReadOnly(readOnly);
    box->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // The height is four lines of the fixed font, so the font must be set before it is measured.
    box->setMaximumHeight(box->fontMetrics().lineSpacing() * 4);
    return box;
}

} // namespace

PrintPanel::PrintPanel(QWidget* parent)
    : QWidget(parent)
    , m_printer(new QComboBox)
    , m_paper(new QComboBox)
    , m_orientation(new QComboBox)
    , m_unit(new QComboBox)
    , m_width(lengthBox())
    , m_height(lengthBox())
    , m_top(lengthBox())
    , m_right(lengthBox())
    , m_bottom(lengthBox())
    , m_left(lengthBox())
    , m_sizes(new QLabel)
    , m_written(textBox(false))
    , m_readBack(textBox(true))
{
    // The combo boxes carry the enum values as item data; currentFormat() casts them back, so the
    // order and wording of the items can change freely.
    m_orientation->addItem(tr("Portrait"), int(QPageLayout::Portrait));
    m_orientation->addItem(tr("Landscape"), int(QPageLayout::Landscape));
    for (wyl::Unit unit : { wyl::Millimeter, wyl::Centimeter, wyl::Inch, wyl::Point, wyl::Pica,
             wyl::Didot, wyl::Cicero }) {
        m_unit->addItem(wyl::unitName(unit), int(unit));
    }
    // Start in the unit a new format takes from the locale.
    const PageFormat initial;
    m_unit->setCurrentIndex(m_unit->findData(int(initial.widthUnit())));
    m_sizes->setWordWrap(true);

    auto* setup = new QGroupBox(tr("Page setup"));
    auto* form = new QFormLayout(setup);
    form->addRow(tr("Printer:"), m_printer);
    form->addRow(tr("Paper:"), m_paper);
    auto* size = new QHBoxLayout;
    size->addWidget(m_width);
    size->addWidget(new QLabel(QStringLiteral("×")));
    size->addWidget(m_height);
    form->addRow(tr("Size:"), size);
    form->addRow(tr("Orientation:"), m_orientation);
    form->addRow(tr("Unit:"), m_unit);
    auto* margins = new QGridLayout;
    margins->addWidget(new QLabel(tr("Top")), 0, 0);
    margins->addWidget(m_top, 0, 1);
    margins->addWidget(new QLabel(tr("Right")), 0, 2);
    margins->addWidget(m_right, 0, 3);
    margins->addWidget(new QLabel(tr("Bottom")), 1, 0);
    margins->addWidget(m_bottom, 1, 1);
    margins->addWidget(new QLabel(tr("Left")), 1, 2);
    margins->addWidget(m_left, 1, 3);
    form->addRow(tr("Margins:"), margins);
    form->addRow(tr("Papers of the printer:"), m_sizes);

    auto* text = new QGroupBox(tr("Text form"));
    auto* textLayout = new QVBoxLayout(text);
    textLayout->addWidget(new QLabel(tr("Written (you may edit it):")));
    textLayout->addWidget(m_written);
    auto* read = new QPushButton(tr("Read Text"));
    auto* print = new QPushButton(tr("Print a Photo..."));
    auto* readRow = new QHBoxLayout;
    readRow->addWidget(read);
    readRow->addStretch();
    readRow->addWidget(print);
    textLayout->addLayout(readRow);
    textLayout->addWidget(new QLabel(tr("Read back and written again:")));
    textLayout->addWidget(m_readBack);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(setup);
    layout->addWidget(text);
    layout->addStretch();

    // The printers come first, because fillPapers() asks the selected printer for its sizes. The
    // change handlers are connected further down, so none of this filling runs them.
    fillPrinters();
    fillPapers();
    // The default printer may lack the locale's paper; fillPapers() then chose its first one.
    const int initialPaper = m_paper->findData(int(initial.isoPaperSize()));
    if (initialPaper >= 0)
        m_paper->setCurrentIndex(initialPaper);

    // fillPapers() silences the paper handler while it refills the list, so the size and the text
    // are brought up to date here.
    connect(m_printer, &QComboBox::currentIndexChanged, this, [this] {
        fillPapers();
        showPaperSize();
        showFormat();
    });
    connect(m_paper, &QComboBox::currentIndexChanged, this, [this] {
        // While the list is refilled or a typed size switches to Custom, the shown size stays.
        if (m_updating)
            return;
        showPaperSize();
        showFormat();
    });
    // The shown size turns with the page: 210 × 297 becomes 297 × 210. Without the guard the first
    // setValue() would switch the paper to Custom. The margins stay on their sides.
    connect(m_orientation, &QComboBox::currentIndexChanged, this, [this] {
        m_updating = true;
        const double width = m_width->value();
        m_width->setValue(m_height->value());
        m_height->setValue(width);
        m_updating = false;
        showFormat();
    });
    connect(m_unit, &QComboBox::currentIndexChanged, this, [this] {
        const auto unit = wyl::Unit(m_unit->currentData().toInt());
        // The boxes still hold numbers in the old unit while m_unit already names the new one, so
        // the lengths are taken from the text, which was written before the switch. A width of 210
        // mm becomes 21 in centimetres.
        const PageFormat format = PageFormat::fromString(m_written->toPlainText());
        const wyl::PageMargins written = format.margins();
        // Unguarded, setting width or height would turn a named paper into a custom one.
        m_updating = true;
        m_width->setValue(format.width(unit));
        m_height->setValue(format.height(unit));
        m_top->setValue(written.top(unit));
        m_right->setValue(written.right(unit));
        m_bottom->setValue(written.bottom(unit));
        m_left->setValue(written.left(unit));
        m_updating = false;
        showFormat();
    });
    for (QDoubleSpinBox* box : { m_width, m_height }) {
        connect(box, &QDoubleSpinBox::valueChanged, this, [this] {
            if (m_updating)
                return;
            // A size of one's own makes the paper a custom one.
            m_updating = true;
            // fillPapers() puts Custom in the list for every printer, so this lookup finds an
            // entry.
            m_paper->setCurrentIndex(m_paper->findData(int(PageSize::Custom)));
            m_updating = false;
            showFormat();
        });
    }
    // Margins belong to any paper, so changing them leaves the paper selection alone.
    for (QDoubleSpinBox* box : { m_top, m_right, m_bottom, m_left }) {
        connect(box, &QDoubleSpinBox::valueChanged, this, [this] {
            if (!m_updating)
                showFormat();
        });
    }
    connect(read, &QPushButton::clicked, this, &PrintPanel::readText);
    connect(print, &QPushButton::clicked, this, &PrintPanel::printPhotoFile);

    const auto unit = initial.widthUnit();
    m_updating = true;
    m_width->setValue(initial.width(unit));
    m_height->setValue(initial.height(unit));
    m_top->setValue(initial.margins().top(unit));
    m_right->setValue(initial.margins().right(unit));
    m_bottom->setValue(initial.margins().bottom(unit));
    m_left->setValue(initial.margins().left(unit));
    m_updating = false;
    // The list may stand on another paper than the initial format's, if the printer lacks that
    // one; the size is then replaced by that of the selected paper.
    showPaperSize();
    showFormat();
}

void PrintPanel::fillPrinters()
{
    const QList<PrinterInfo> printers = PrinterInfo::availablePrinters(true);
    for (const PrinterInfo& printer : printers) {
        QString label = printer.printerName();
        if (printer.isDefault())
            label = tr("%1 (default)").arg(label);
        m_printer->addItem(label, printer.printerId());
    }
    // Without a match the first printer stays selected, as a combo box selects the first item
    // added to it.
    const int defaultIndex = m_printer->findData(PrinterInfo::defaultPrinter().printerId());
    if (defaultIndex >= 0)
        m_printer->setCurrentIndex(defaultIndex);
}

void PrintPanel::fillPapers()
{
    const PrinterInfo printer = PrinterInfo::printerInfo(m_printer->currentData().toString());
    const QList<PageSize> sizes = printer.supportedPaperSizes();
    // The selection must be read before clear() loses it. On the first call the list is empty and
    // has no valid data.
    const int previous = m_paper->currentData().isValid() ? m_paper->currentData().toInt() : -1;

    m_updating = true;
    m_paper->clear();
    QStringList names;
    for (PageSize size : sizes) {
        m_paper->addItem(PageFormat::localizedPaperName(size), int(size));
        names << PageFormat::paperFormat(size);
    }
    m_paper->addItem(PageFormat::localizedPaperName(PageSize::Custom), int(PageSize::Custom));
    const int index = m_paper->findData(previous);
    // A paper the new printer also has stays selected, otherwise the first entry is taken; that
    // entry is Custom when the printer names no sizes.
    m_paper->setCurrentIndex(index >= 0 ? index : 0);
    // The flag is a plain bool, not a counter, so this method and showPaperSize() must not be
    // called from within another guarded stretch: they would end its guard early.
    m_updating = false;
    m_sizes->setText(
        names.isEmpty() ? tr("none of the named sizes") : names.join(QStringLiteral(", ")));
}

// A named paper brings its own size; a custom one keeps what was shown.
void PrintPanel::showPaperSize()
{
    const auto size = PageSize(m_paper->currentData().toInt());
    if (size == PageSize::Custom)
        return;
    const auto unit = wyl::Unit(m_unit->currentData().toInt());
    const auto orientation = QPageLayout::Orientation(m_orientation->currentData().toInt());
    // The any-printer is enough here, since only the paper's width and height in the chosen
    // orientation are wanted.
    const PageFormat named(PrinterInfo::anyPrinter(), size, orientation);
    m_updating = true;
    m_width->setValue(named.width(unit));
    m_height->setValue(named.height(unit));
    m_updating = false;
}

// Builds the format from the controls alone; text edited by hand in m_written plays no part.
wyl::PageFormat PrintPanel::currentFormat() const
{
    const auto unit = wyl::Unit(m_unit->currentData().toInt());
    const auto orientation = QPageLayout::Orientation(m_orientation->currentData().toInt());
    const auto size = PageSize(m_paper->currentData().toInt());

    PageFormat format(
        PrinterInfo::printerInfo(m_printer->currentData().toString()), size, orientation);
    // A named paper is defined by its identifier, so the rounded numbers in the boxes are not used
    // for it. Only Custom takes its width and height from them.
    if (size == PageSize::Custom) {
        format.setWidth(m_width->value(), unit);
        format.setHeight(m_height->value(), unit);
    }
    wyl::PageMargins margins;
    margins.setTop(m_top->value(), unit);
    margins.setRight(m_right->value(), unit);
    margins.setBottom(m_bottom->value(), unit);
    margins.setLeft(m_left->value(), unit);
    format.setMargins(margins);
    return format;
}

void PrintPanel::showFormat()
{
    if (m_updating)
        return;
    // This overwrites anything typed into the text box, so edits there last until the next change
    // of a control.
    m_written->setPlainText(currentFormat().toString());
    readText();
}

// The page set up here, with a photo on it, on the chosen printer.
void PrintPanel::printPhotoFile()
{
    const QString file = wyl::FileUtils::getOpenFileName(this, QStandardPaths::PicturesLocation,
        tr("Choose a Photo to Print"), tr("Photos (*.jpg *.jpeg *.png *.bmp *.gif *.tif *.tiff)"));
    // An empty name means that no file was chosen.
    if (file.isEmpty())
        return;
    const QImage photo(file);
    if (photo.isNull()) {
        wyl::Utils::displayWarningMessage(
            this, tr("The photo cannot be read."), QDir::toNativeSeparators(file));
        return;
    }
    const PageFormat format = currentFormat();
    QPrinter printer(QPrinter::HighResolution);
    if (format.printerId() == PrinterInfo::anyPrinter().printerId()) {
        // No printer in particular: the user picks one (or a PDF file) for this paper.
        printer.setPageLayout(format.pageLayout());
        QPrintDialog dialog(&printer, this);
        if (dialog.exec() != QDialog::Accepted)
            return;
    }
    if (!printPhoto(printer, format, photo)) {
        wyl::Utils::displayWarningMessage(this, tr("The photo could not be printed."),
            tr("%1 does not take the page %2.")
                .arg(printer.printerName(), format.localizedPaperName(format.orientation())));
    }
}

// Whatever the text form does not preserve shows up as a difference between the two boxes. Besides
// the button, showFormat() calls this after each rewrite. The controls are left as they are.
void PrintPanel::readText()
{
    const PageFormat read = PageFormat::fromString(m_written->toPlainText());
    m_readBack->setPlainText(read.toString()
        + tr("%1 on %2, printable area %3 × %4 mm")
              .arg(read.localizedPaperName(read.orientation()), read.printerName())
              .arg(read.printRect(wyl::Millimeter).width(), 0, 'f', 1)
              .arg(read.printRect(wyl::Millimeter).height(), 0, 'f', 1));
}
