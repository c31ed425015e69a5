// SPDX-License-Identifier: LGPL-2.1-or-later
#include "printsizepreview.h"

#include <QPainter>

#include <algorithm>

namespace {
// Works out a photo's printed size in millimetres from its pixels and the resolution, then paints
// it to scale on an A4 sheet. The setters only store a value and request a repaint; sheet, fit and
// scale are derived anew from m_photo and m_resolution when needed, so they cannot fall out of
// step.
constexpr double millimetresPerInch = 25.4;
constexpr double margin = 10.0; // millimetres on every side
} // namespace

PrintSizePreview::PrintSizePreview(QWidget* parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setMinimumSize(160, 160);
}

void PrintSizePreview::setPhotoSize(const QSize& pixels)
{
    m_photo = pixels;
    update();
}

void PrintSizePreview::setResolution(int pixelsPerInch)
{
    // At least 1, because printedSize() divides by it.
    m_resolution = std::max(1, pixelsPerInch);
    update();
}

QSizeF PrintSizePreview::printedSize() const
{
    if (m_photo.isEmpty())
        return QSizeF();
    // 3000 × 2000 pixels at 300 per inch give 254 × 169.3 mm.
    return QSizeF(m_photo) * (millimetresPerInch / m_resolution);
}

QSizeF PrintSizePreview::sheet() const
{
    // A square photo keeps the upright sheet.
    const bool landscape = !m_photo.isEmpty() && m_photo.width() > m_photo.height();
    return landscape ? QSizeF(297, 210) : QSizeF(210, 297);
}

double PrintSizePreview::fitFactor() const
{
    const QSizeF printed = printedSize();
    if (printed.isEmpty())
        return 1.0;
    const QSizeF room = sheet() - QSizeF(2 * margin, 2 * margin);
    // 508 × 338.7 mm on a landscape sheet has 277 × 190 mm of room; the ratios are 0.545 and
    // 0.561, and the smaller one fits both sides. The 1.0 prevents enlargement.
    return std::min({ 1.0, room.width() / printed.width(), room.height() / printed.height() });
}

QSize PrintSizePreview::sizeHint() const
{
    return QSize(240, 240);
}

void PrintSizePreview::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    // Millimetres to pixels, so that the sheet fills the widget.
    const QSizeF paper = sheet();
    const QRectF area = QRectF(rect()).adjusted(8, 8, -8, -8);
    // A 240 × 240 widget leaves 224 × 224 pixels, so an upright sheet gets 224 / 297, about 0.754
    // pixels per millimetre.
    const double scale = std::min(area.width() / paper.width(), area.height() / paper.height());
    const QSizeF shown = paper * scale;
    const QRectF page(QPointF(area.center().x() - shown.width() / 2, area.top()), shown);

    painter.setPen(QPen(palette().color(QPalette::Mid), 1));
    painter.setBrush(Qt::white);
    // The shifted copy goes first; the page then covers all but its right and bottom edges, like a
    // shadow.
    painter.drawRect(page.translated(2, 2));
    painter.drawRect(page);

    const QSizeF printed = printedSize() * fitFactor() * scale;
    if (printed.isEmpty())
        return;
    // Placed at the top left margin, as a photo printer places a single picture.
    const QRectF photo(page.topLeft() + QPointF(margin, margin) * scale, printed);
    QLinearGradient sky(photo.topLeft(), photo.bottomLeft());
    sky.setColorAt(0, QColor(0x5b, 0x9b, 0xd5));
    // The two close stops make a sharp horizon instead of a gradual blend.
    sky.setColorAt(0.62, QColor(0xc9, 0xe3, 0xf5));
    sky.setColorAt(0.63, QColor(0x6a, 0xa8, 0x4f));
    sky.setColorAt(1, QColor(0x38, 0x76, 0x1d));
    painter.setPen(Qt::NoPen);
    painter.setBrush(sky);
    painter.drawRect(photo);
    painter.setBrush(QColor(0xff, 0xd9, 0x66));
    const double sun = std::min(photo.width(), photo.height()) * 0.12;
    painter.drawEllipse(
        photo.topLeft() + QPointF(photo.width() * 0.75, photo.height() * 0.25), sun, sun);
}
