// SPDX-License-Identifier: LGPL-2.1-or-later
#include "demopreferencepages.h"

#include <wyl/photoformats.h>
#include <wyl/settings.h>

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// The pictures of the list entries, drawn at the size the list shows them.
QIcon drawnIcon(void (*draw)(QPainter&))
{
    QPixmap picture(48, 48);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    // The callback draws in a 48 by 48 space and sets its own pen and brush; antialiasing is
    // already on.
    draw(painter);
    return QIcon(picture);
}

void drawSliders(QPainter& painter)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x44, 0x4c, 0x56));
    painter.drawRoundedRect(QRectF(4, 4, 40, 40), 8, 8);
    // Knob centres along x, one per track; with a radius of 4 they reach from 10 to 34, within the
    // track's 10 to 38.
    const double knobs[] = { 30, 14, 24 };
    for (int i = 0; i < 3; ++i) {
        const double y = 14 + i * 10;
        painter.setBrush(QColor(0xd0, 0xd7, 0xde));
        // The tracks lie at y = 14, 24 and 34; starting 1.5 higher centres the bar of height 3 on
        // its knob.
        painter.drawRoundedRect(QRectF(10, y - 1.5, 28, 3), 1.5, 1.5);
        painter.setBrush(QColor(0x4f, 0x9d, 0xe8));
        painter.drawEllipse(QPointF(knobs[i], y), 4, 4);
    }
}

void drawPrinter(QPainter& painter)
{
    painter.setPen(QPen(QColor(0x44, 0x4c, 0x56), 1.5));
    painter.setBrush(Qt::white);
    painter.drawRect(QRectF(14, 4, 20, 14));
    painter.setBrush(QColor(0x6b, 0x74, 0x7f));
    // The painting order makes the overlaps: the body hides the foot of the upper sheet from y =
    // 16 on, and the lower sheet then covers the body from 28.
    painter.drawRoundedRect(QRectF(4, 16, 40, 18), 4, 4);
    painter.setBrush(Qt::white);
    painter.drawRect(QRectF(12, 28, 24, 16));
    painter.setPen(QPen(QColor(0x4f, 0x9d, 0xe8), 2));
    painter.drawLine(QPointF(16, 34), QPointF(32, 34));
    painter.drawLine(QPointF(16, 39), QPointF(28, 39));
}

// Each key is shared by apply() and a static getter; under a new name, values stored before are no
// longer found.
const QString reopenKey = QStringLiteral("/demo/reopenLastPhoto");
const QString printSizeKey = QStringLiteral("/demo/print/defaultSize");
const QString resolutionKey = QStringLiteral("/demo/print/resolution");
} // namespace

GeneralPreferencePage::GeneralPreferencePage(QWidget* parent)
    : QWidget(parent)
    , m_reopen(new QCheckBox(tr("Reopen the last photo at start")))
{
    auto* note = new QLabel(tr("Photo Tool opens the first photo of the Open Recent menu when it "
                               "starts, if that photo still exists."));
    note->setWordWrap(true);
    auto* layout = new QVBoxLayout(this);
    // The box was made without a parent; adding it to the page's layout makes the page its owner.
    layout->addWidget(m_reopen);
    layout->addWidget(note);
    layout->addStretch(1);
}

QString GeneralPreferencePage::name() const
{
    return tr("General");
}

QString GeneralPreferencePage::tooltip() const
{
    return tr("General Settings");
}

QIcon GeneralPreferencePage::icon() const
{
    return drawnIcon(drawSliders);
}

void GeneralPreferencePage::init()
{
    // Reading through the static getter keeps the page and other callers on the same default, off.
    m_reopen->setChecked(reopensLastPhoto());
}

bool GeneralPreferencePage::apply()
{
    wyl::Settings::instance()->setValue(reopenKey, m_reopen->isChecked());
    return true;
}

bool GeneralPreferencePage::reopensLastPhoto()
{
    return wyl::Settings::instance()->value(reopenKey, false).toBool();
}

PrintPreferencePage::PrintPreferencePage(QWidget* parent)
    : QWidget(parent)
    , m_size(new wyl::PhotoFormatComboBox)
    , m_resolution(new QSpinBox)
{
    // There is no photo to take an original size from yet.
    m_size->setHasOriginal(false);
    // resolution() repeats these limits; change both together, or a value accepted here may be
    // read back as 300.
    m_resolution->setRange(72, 1200);
    m_resolution->setSuffix(tr(" ppi"));
    auto* form = new QFormLayout(this);
    form->addRow(tr("Default print size:"), m_size);
    form->addRow(tr("Resolution:"), m_resolution);
    auto* note = new QLabel(tr("The Widgets tab starts with this size and resolution."));
    note->setWordWrap(true);
    form->addRow(note);
}

QString PrintPreferencePage::name() const
{
    return tr("Printing");
}

QString PrintPreferencePage::tooltip() const
{
    return tr("Print Size and Resolution");
}

QIcon PrintPreferencePage::icon() const
{
    return drawnIcon(drawPrinter);
}

void PrintPreferencePage::init()
{
    m_size->setCurrentPhotoFormat(defaultPrintSize());
    m_resolution->setValue(resolution());
}

bool PrintPreferencePage::apply()
{
    wyl::Settings* settings = wyl::Settings::instance();
    settings->setValue(printSizeKey, m_size->currentPhotoFormat());
    settings->setValue(resolutionKey, m_resolution->value());
    return true;
}

QSize PrintPreferencePage::defaultPrintSize()
{
    const QVariant stored = wyl::Settings::instance()->value(printSizeKey);
    // isValid() asks whether a value was stored, not whether the size is valid: a stored QSize()
    // comes back invalid, meaning a size of the user's own, and only a missing key gives the
    // default format.
    return stored.isValid() ? stored.toSize() : wyl::PhotoFormats().defaultFormat();
}

int PrintPreferencePage::resolution()
{
    const int stored = wyl::Settings::instance()->value(resolutionKey, 300).toInt();
    // Values out of range are replaced, not clamped: 2400 gives 300, not 1200. Text that is no
    // number becomes 0 in toInt() and so gives 300 too.
    return stored >= 72 && stored <= 1200 ? stored : 300;
}
