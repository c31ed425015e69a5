// SPDX-License-Identifier: LGPL-2.1-or-later
#include "widgetspanel.h"

#include "demopreferencepages.h"
#include "demoshots.h"
#include "printsizepreview.h"

#include <wyl/busyindicator.h>
#include <wyl/i18nsupport.h>
#include <wyl/photoformats.h>

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// Lets the user pick a photo size and resolution, shows how large the photo prints, and plays an
// export at that size. Changes to the format, the custom fields or the resolution lead to
// showSize(), which updates the preview first and then writes the caption from the preview's
// results. chosenSize() is the one place that turns the selection into pixels, for both the
// preview and the export dialog. That dialog touches no files: a timer counts through made-up file
// names until the last photo or until it is stopped.
constexpr int photosToExport = 12;
} // namespace

// Leaves the dialog idle; the caller has to call start() to set the indicator and the timer going.
ExportDialog::ExportDialog(const QSize& size, QWidget* parent)
    : QDialog(parent)
    , m_indicator(new wyl::BusyIndicator)
    , m_status(new QLabel)
    , m_stop(new QPushButton(tr("Stop")))
    , m_timer(new QTimer(this))
    , m_size(size)
{
    setWindowTitle(tr("Export Photos"));
    m_indicator->setAccessibleName(tr("Exporting photos"));
    m_indicator->setColor(palette().color(QPalette::WindowText));
    // Reserves room for a typical status line, so that the dialog need not change its width from
    // photo to photo.
    m_status->setMinimumWidth(m_status->fontMetrics().averageCharWidth() * 56);
    m_status->setWordWrap(true);
    m_timer->setInterval(700);
    connect(m_timer, &QTimer::timeout, this, &ExportDialog::step);

    auto* title = new QLabel(tr("Exporting %1 photos").arg(photosToExport));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    auto* texts = new QVBoxLayout;
    texts->addWidget(title);
    texts->addWidget(m_status);
    auto* task = new QHBoxLayout;
    task->addWidget(m_indicator, 0, Qt::AlignTop);
    task->addLayout(texts, 1);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    // The action role keeps the dialog open when Stop is pressed; only Close leads to reject().
    buttons->addButton(m_stop, QDialogButtonBox::ActionRole);
    connect(m_stop, &QPushButton::clicked, this, &ExportDialog::stop);
    connect(buttons, &QDialogButtonBox::rejected, this, &ExportDialog::reject);
    // Ends the timer however the dialog is closed, by button or by Escape. After a completed
    // export this call does nothing.
    connect(this, &QDialog::finished, this, &ExportDialog::stop);

    // Setting the layout on the dialog also makes it the parent of the widgets created above
    // without one.
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(task);
    layout->addStretch(1);
    layout->addWidget(buttons);
}

void ExportDialog::start()
{
    m_done = 0;
    m_indicator->start();
    m_timer->start();
    m_stop->setEnabled(true);
    // Shows the first photo at once instead of after the first interval. The twelfth follows at
    // about 7.7 seconds and the closing message at 8.4.
    step();
}

void ExportDialog::stop()
{
    // The running timer marks an export in progress. Without this check, closing the dialog after
    // the last photo would replace "All photos are exported." with a message about stopping.
    if (!m_timer->isActive())
        return;
    m_timer->stop();
    m_indicator->stop();
    m_stop->setEnabled(false);
    m_status->setText(tr("Stopped after %1 of %2 photos.")
                          .arg(QString::number(m_done), QString::number(photosToExport)));
}

void ExportDialog::step()
{
    // Tested before counting on, so the last photo stays on show for a full interval before the
    // closing message replaces it.
    if (m_done == photosToExport) {
        m_timer->stop();
        m_indicator->stop();
        m_stop->setEnabled(false);
        m_status->setText(tr("All photos are exported."));
        return;
    }
    ++m_done;
    // Pads the number to four digits: photo 7 becomes IMG_0007.jpg.
    const QString file = QStringLiteral("IMG_%1.jpg").arg(m_done, 4, 10, QLatin1Char('0'));
    const QString size = m_size.isEmpty()
        ? tr("their original size")
        : tr("%1 × %2 pixels")
              .arg(QString::number(m_size.width()), QString::number(m_size.height()));
    // Passing all four texts in one arg() call fills the places in a single pass, so a "%" in an
    // inserted text is never taken for a place marker.
    m_status->setText(
        tr("Photo %1 of %2: %3 at %4")
            .arg(QString::number(m_done), QString::number(photosToExport), file, size));
}

WidgetsPanel::WidgetsPanel(QWidget* parent)
    : QWidget(parent)
    , m_formats(new wyl::PhotoFormatComboBox)
    , m_offerOriginal(new QCheckBox(tr("Offer \"Original size\"")))
    , m_width(new QSpinBox)
    , m_height(new QSpinBox)
    , m_resolution(new QSpinBox)
    , m_caption(new QLabel)
    , m_preview(new PrintSizePreview)
{
    m_offerOriginal->setChecked(true);
    for (QSpinBox* box : { m_width, m_height }) {
        // The lower limit of 1 means that a custom size is never empty.
        box->setRange(1, 20000);
        box->setSuffix(tr(" px"));
    }
    m_width->setValue(2400);
    m_height->setValue(1600);
    m_resolution->setRange(72, 1200);
    m_resolution->setSuffix(tr(" ppi"));
    m_caption->setWordWrap(true);

    auto* custom = new QHBoxLayout;
    custom->addWidget(m_width);
    custom->addWidget(new QLabel(QStringLiteral("×")));
    custom->addWidget(m_height);
    custom->addStretch(1);

    auto* printSize = new QGroupBox(tr("Print size"));
    auto* form = new QFormLayout;
    form->addRow(tr("Photo format:"), m_formats);
    form->addRow(QString(), m_offerOriginal);
    form->addRow(tr("Custom size:"), custom);
    form->addRow(tr("Resolution:"), m_resolution);
    form->addRow(m_caption);
    auto* sizeLayout = new QHBoxLayout(printSize);
    sizeLayout->addLayout(form, 3);
    sizeLayout->addWidget(m_preview, 2);

    auto* busy = new QGroupBox(tr("Busy indicator"));
    auto* exportButton = new QPushButton(tr("Export Photos..."));
    connect(exportButton, &QPushButton::clicked, this, &WidgetsPanel::exportPhotos);
    auto* busyNote = new QLabel(tr("Exports twelve photos at the print size above; a busy "
                                   "indicator turns beside the task while it runs."));
    busyNote->setWordWrap(true);
    auto* busyLayout = new QHBoxLayout(busy);
    busyLayout->addWidget(exportButton, 0, Qt::AlignTop);
    busyLayout->addWidget(busyNote, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(printSize, 1);
    layout->addWidget(busy);

    connect(
        m_formats, &wyl::PhotoFormatComboBox::photoFormatChanged, this, &WidgetsPanel::showSize);
    connect(
        m_offerOriginal, &QCheckBox::toggled, m_formats, &wyl::PhotoFormatComboBox::setHasOriginal);
    for (QSpinBox* box : { m_width, m_height, m_resolution })
        connect(box, &QSpinBox::valueChanged, this, &WidgetsPanel::showSize);
    // Comes after the connections and ends in showSize(), so the caption and the preview are
    // filled before the panel is first shown.
    readPreferences();

    // The list of formats as the combo box opens it, headings included.
    DemoShots::instance().addDialog(QStringLiteral("list-photo-formats"), [](QWidget* owner) {
        auto* dialog = new QDialog(owner);
        dialog->setWindowTitle(tr("Photo Formats"));
        // Never shown, this combo box only supplies the model. As a child of the dialog it lives
        // as long as the list that reads from it.
        auto* formats = new wyl::PhotoFormatComboBox(dialog);
        formats->hide();
        auto* list = new QListView;
        list->setModel(formats->model());
        list->setCurrentIndex(formats->model()->index(formats->currentIndex(), 0));
        // Wide enough for the longest name beside the scroll bar, and high enough for the
        // whole first group with the heading of the next one.
        int width = 0;
        for (int row = 0; row < formats->count(); ++row)
            width = std::max(width, list->fontMetrics().horizontalAdvance(formats->itemText(row)));
        int height = 0;
        for (int row = 0; row <= 14; ++row)
            height += list->sizeHintForRow(row);
        // The fixed size set below includes the frame, which takes its width on both sides.
        const int frame = 2 * list->frameWidth();
        list->setFixedSize(
            width + frame + 16 + list->style()->pixelMetric(QStyle::PM_ScrollBarExtent),
            height + frame);
        auto* column = new QVBoxLayout(dialog);
        column->addWidget(list);
        return dialog;
    });
    // The size is read when the shot is made, not now. The function holds on to this panel, which
    // therefore has to exist whenever it is called.
    DemoShots::instance().addDialog(
        QStringLiteral("dialog-export-photos"), [this](QWidget* owner) {
            auto* dialog = new ExportDialog(chosenSize(), owner);
            dialog->start();
            return dialog;
        });
}

void WidgetsPanel::setOriginalSize(const QSize& size)
{
    // Without a usable size the previous one stays, at first the 3000 × 2000 of the member's
    // initial value.
    if (size.isEmpty())
        return;
    m_original = size;
    showSize();
}

void WidgetsPanel::readPreferences()
{
    m_resolution->setValue(PrintPreferencePage::resolution());
    m_formats->setCurrentPhotoFormat(PrintPreferencePage::defaultPrintSize());
    // Setting a value that is already current sends no change signal, so the display is refreshed
    // here in any case.
    showSize();
}

QSize WidgetsPanel::chosenSize() const
{
    const QSize format = m_formats->currentPhotoFormat();
    // The combo box reports two special sizes: 0 × 0 for the original and an invalid size for a
    // custom one. QSize counts 0 × 0 as valid, so it needs its own test before the format is
    // returned as it is.
    if (format == QSize(0, 0))
        return m_original;
    if (!format.isValid())
        return QSize(m_width->value(), m_height->value());
    return format;
}

void WidgetsPanel::showSize()
{
    // The fields accept input only while they decide the size; under another format they keep
    // their numbers for later.
    const bool custom = !m_formats->currentPhotoFormat().isValid();
    m_width->setEnabled(custom);
    m_height->setEnabled(custom);

    const QSize pixels = chosenSize();
    // Resolution and size both have to be set before printedSize() and fitFactor() are read below,
    // or the caption would describe the previous choice.
    m_preview->setResolution(m_resolution->value());
    m_preview->setPhotoSize(pixels);
    // From millimetres to the centimetres of the caption: 2400 pixels at 300 ppi are 203.2 mm,
    // written as 20.3 cm.
    const QSizeF printed = m_preview->printedSize() / 10.0;
    // Numbers as the interface language writes them.
    const QLocale locale(wyl::I18NSupport::instance()->supportedUILanguage());
    QString caption = tr("%1 × %2 pixels print at %3 × %4 cm.")
                          .arg(QString::number(pixels.width()), QString::number(pixels.height()),
                              locale.toString(printed.width(), 'f', 1),
                              locale.toString(printed.height(), 'f', 1));
    const double fit = m_preview->fitFactor();
    // A factor of 0.5 adds a sentence with "50%"; a photo that fits at its real size gets none.
    if (fit < 1.0) {
        caption += QLatin1Char(' ')
            + tr("The preview scales them to %1% to fit an A4 sheet.")
                  .arg(locale.toString(fit * 100.0, 'f', 0));
    }
    m_caption->setText(caption);
}

// The dialog is not modal, so the panel stays usable meanwhile. The export keeps the size chosen
// at the click, and the dialog deletes itself once closed.
void WidgetsPanel::exportPhotos()
{
    auto* dialog = new ExportDialog(chosenSize(), this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
    dialog->start();
}
