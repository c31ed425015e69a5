// SPDX-License-Identifier: LGPL-2.1-or-later
//
// Draws every picture of the library's resource file into the folder given as the only
// argument. Only shapes, no text, so that the pictures come out the same whatever fonts the
// machine has.

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTextStream>

#include <cmath>
#include <functional>

namespace {

// Paints each picture with a function that gets a painter and a rectangle in logical units, and
// saves it as PNG at single and double scale. main() pairs names, sizes and painting functions,
// draw() derives the two file names, and drawAt() makes the image. A picture that cannot be
// written does not stop the others; it only changes the exit code. Pen and brush carry over from
// one step to the next within a picture, so the painting functions set them before they draw.
const QColor ink(0x2b, 0x3a, 0x4a);
const QColor sky(0x3d, 0x8b, 0xd9);
const QColor deepSky(0x1f, 0x5f, 0xa8);
const QColor leaf(0x4c, 0xaf, 0x50);

using Painting = std::function<void(QPainter&, const QRectF&)>;

// Returns false only when the file cannot be saved. For a size of 60 by 60 and a scale of 2 the
// image has 120 by 120 pixels, while paint still sees a rectangle of 60 by 60.
bool drawAt(const QString& path, const QSize& size, int scale, const Painting& paint)
{
    // The painting is done in the picture's logical coordinates, so that the copy for
    // high-density screens is drawn afresh rather than blown up from the small one.
    QImage image(size * scale, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels. The fill clears what no shape covers, which for
    // transparent.png is the whole picture.
    image.fill(Qt::transparent);
    {
        // The block ends the painter before the image is saved, so that all drawing is finished by
        // then.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(scale, scale);
        paint(painter, QRectF(QPointF(0, 0), QSizeF(size)));
    }
    if (!image.save(path, "PNG")) {
        QTextStream(stderr) << "cannot write " << path << '\n';
        return false;
    }
    QTextStream(stdout) << path << '\n';
    return true;
}

// Draws NAME.png and, for screens with a scale factor of 2, NAME@2x.png, the name Qt looks for
// when it loads NAME.png on such a screen.
bool draw(const QString& folder, const QString& name, const QSize& size, const Painting& paint)
{
    const QDir dir(folder);
    QString doubled = name;
    doubled.insert(name.lastIndexOf(QLatin1Char('.')), QLatin1String("@2x"));
    // A single & evaluates both sides, so the large copy is drawn even when the small one failed.
    return drawAt(dir.filePath(name), size, 1, paint)
        & drawAt(dir.filePath(doubled), size, 2, paint);
}

// A round badge with a soft top light, the background of both preference icons.
void badge(QPainter& p, const QRectF& r, const QColor& top, const QColor& bottom)
{
    // The margin leaves room for the shadow: at 60 by 60 the disc ends at 57 and the shadow, moved
    // down by 1.5, at 58.5.
    const QRectF disc = r.adjusted(3, 3, -3, -3);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 50));
    p.drawEllipse(disc.translated(0, 1.5));
    QLinearGradient fill(disc.topLeft(), disc.bottomLeft());
    fill.setColorAt(0, top);
    fill.setColorAt(1, bottom);
    p.setBrush(fill);
    p.setPen(QPen(bottom.darker(130), 1));
    p.drawEllipse(disc);
    // Centred a quarter of the way down the disc. Beyond the radius the gradient keeps its last
    // colour, which is fully transparent, so the lower part of the disc is not lightened.
    QRadialGradient light(disc.center().x(), disc.top() + disc.height() * 0.25, disc.width() * 0.5);
    light.setColorAt(0, QColor(255, 255, 255, 110));
    light.setColorAt(1, QColor(255, 255, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(light);
    p.drawEllipse(disc);
}

// Two arrows chasing each other round a circle: software update.
void updateIcon(QPainter& p, const QRectF& r)
{
    badge(p, r, sky.lighter(125), deepSky);
    const QPointF c = r.center();
    const double radius = r.width() * 0.26;
    QPen pen(Qt::white, r.width() * 0.085, Qt::SolidLine, Qt::FlatCap);
    p.setBrush(Qt::NoBrush);
    for (int half = 0; half < 2; ++half) {
        // Angles count counterclockwise from three o'clock, so the negative span runs clockwise:
        // one arc from 200 to 60 degrees, the other from 380 to 240. That leaves gaps of 40
        // degrees for the heads. drawArc() takes sixteenths of a degree, hence the factor 16.
        const double start = 200.0 + half * 180.0;
        const double span = -140.0;
        // Set again in each pass, because drawing the head turns the pen off.
        p.setPen(pen);
        p.drawArc(QRectF(c.x() - radius, c.y() - radius, 2 * radius, 2 * radius), int(start * 16),
            int(span * 16));
        // The head sits at the arc's end and points along the turn.
        const double end = (start + span) * M_PI / 180.0;
        // The sine is subtracted because y grows downwards on the image.
        const QPointF tip(c.x() + radius * std::cos(end), c.y() - radius * std::sin(end));
        // Unit vector of the clockwise turn: at 60 degrees it is about (0.87, 0.5), to the right
        // and down. The next vector points outwards from the centre.
        const QPointF along(std::sin(end), std::cos(end));
        const QPointF across(std::cos(end), -std::sin(end));
        const double h = r.width() * 0.12;
        QPolygonF head;
        // With a width of 60, h is 7.2: the point lies 7.2 ahead of the arc's end and the base
        // 1.44 behind it, so the head overlaps the stroke and no gap shows.
        head << tip + along * h << tip + across * h * 0.85 - along * h * 0.2
             << tip - across * h * 0.85 - along * h * 0.2;
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawPolygon(head);
        p.setBrush(Qt::NoBrush);
    }
}

// A globe with meridians and parallels: network.
void networkIcon(QPainter& p, const QRectF& r)
{
    badge(p, r, QColor(0x6f, 0xc3, 0xe8), QColor(0x1b, 0x6d, 0x9a));
    const QPointF c = r.center();
    const double radius = r.width() * 0.3;
    const QRectF globe(c.x() - radius, c.y() - radius, 2 * radius, 2 * radius);
    p.setPen(QPen(Qt::white, 2.2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(globe);
    p.setPen(QPen(Qt::white, 1.6));
    // Meridians are ellipses of full height and f times the width; at a radius of 18 their half
    // widths are 6.3 and 13.5.
    for (double f : { 0.35, 0.75 })
        p.drawEllipse(globe.adjusted(radius * (1 - f), 0, -radius * (1 - f), 0));
    p.drawLine(QPointF(c.x(), globe.top()), QPointF(c.x(), globe.bottom()));
    p.drawLine(QPointF(globe.left(), c.y()), QPointF(globe.right(), c.y()));
    for (double y : { -0.55, 0.55 }) {
        // Half the chord at this height, so that the parallel ends on the outline: for 0.55 it is
        // about 0.835 of the radius.
        const double half = radius * std::sqrt(1 - y * y);
        p.drawLine(
            QPointF(c.x() - half, c.y() + y * radius), QPointF(c.x() + half, c.y() + y * radius));
    }
}

// A folded newspaper with a headline, a picture and columns of text.
void news(QPainter& p, const QRectF& r)
{
    // From here on the coordinates are relative to the sheet's centre. The transform is not
    // undone, which works because drawAt() makes a new painter for each image.
    p.translate(r.center());
    p.rotate(-8);
    const QRectF sheet(-32, -38, 64, 76);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 60));
    p.drawRoundedRect(sheet.translated(2, 3), 3, 3);
    QLinearGradient paper(sheet.topLeft(), sheet.bottomRight());
    paper.setColorAt(0, QColor(0xfd, 0xfb, 0xf4));
    paper.setColorAt(1, QColor(0xe8, 0xe3, 0xd6));
    p.setBrush(paper);
    p.setPen(QPen(QColor(0xa0, 0x98, 0x88), 1));
    p.drawRoundedRect(sheet, 3, 3);
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawRect(QRectF(-26, -32, 52, 8));
    p.setBrush(sky);
    p.drawRect(QRectF(-26, -19, 24, 18));
    p.setBrush(QColor(0x8a, 0x92, 0x9c));
    for (int line = 0; line < 4; ++line)
        p.drawRect(QRectF(2, -19 + line * 5, 24, 2.2));
    for (int line = 0; line < 6; ++line) {
        p.drawRect(QRectF(-26, 4 + line * 5, 24, 2.2));
        // The last line of the right column is cut to 14, like the end of a paragraph.
        p.drawRect(QRectF(2, 4 + line * 5, line == 5 ? 14 : 24, 2.2));
    }
}

// The flap is drawn over the body, from the top corners to a point 58 percent of the way down. Pen
// width and corner radius do not scale with e, and the painter keeps the pen and brush set here.
void envelope(QPainter& p, const QRectF& e)
{
    p.setPen(QPen(QColor(0x9a, 0xa7, 0xb4), 1.2));
    p.setBrush(Qt::white);
    p.drawRoundedRect(e, 2, 2);
    QPolygonF flap;
    flap << e.topLeft() << QPointF(e.center().x(), e.top() + e.height() * 0.58) << e.topRight();
    p.setBrush(QColor(0xee, 0xf2, 0xf6));
    p.drawPolygon(flap);
}

// The side picture of the newsletter dialog: a tall sky with letters flying up from an open
// envelope.
void subscription(QPainter& p, const QRectF& r)
{
    QLinearGradient fill(r.topLeft(), r.bottomLeft());
    fill.setColorAt(0, deepSky);
    fill.setColorAt(1, sky.lighter(140));
    p.fillRect(r, fill);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 28));
    // The remainders scatter the circles without random numbers, so each run gives the same
    // picture: x goes 20, 57, 94, 41 and so on, while the radius cycles through 14, 20 and 26.
    for (int i = 0; i < 7; ++i)
        p.drawEllipse(QPointF(20 + (i * 37) % 90, 40 + i * 52), 14 + i % 3 * 6, 14 + i % 3 * 6);

    // The letters' trail.
    QPainterPath trail(QPointF(55, 330));
    // The curve starts at the middle of the big envelope's top edge and ends 240 units higher.
    trail.cubicTo(QPointF(10, 250), QPointF(100, 190), QPointF(55, 90));
    p.setPen(QPen(QColor(255, 255, 255, 120), 1.5, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    p.drawPath(trail);
    const double stops[] = { 0.25, 0.55, 0.85 };
    for (double at : stops) {
        const QPointF c = trail.pointAtPercent(at);
        // Saved for each letter, so that its shift and rotation do not add up with the next one's.
        p.save();
        p.translate(c);
        // rotate() turns clockwise but angleAtPercent() counts counterclockwise, so the first two
        // terms give zero where the trail runs straight up. The last term tilts the letters back
        // by 67.5, 40.5 and 13.5 degrees, less the higher they are.
        p.rotate(-trail.angleAtPercent(at) + 90 - 90 * (1 - at));
        // Letters grow on their way up: 24.5, 27.5 and 30.5 wide.
        const double w = 22 + 10 * at;
        envelope(p, QRectF(-w / 2, -w * 0.33, w, w * 0.66));
        p.restore();
    }
    // Drawn after the trail, so that it covers the line where the two meet.
    envelope(p, QRectF(15, 330, 80, 52));
    p.setPen(Qt::NoPen);
    p.setBrush(leaf);
    p.drawEllipse(QPointF(85, 336), 9, 9);
    p.setPen(QPen(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QPolygonF() << QPointF(81, 336) << QPointF(84.5, 339.5) << QPointF(90, 332.5));
}

// The maker's mark: a "W" drawn as one stroke on a rounded square.
void logo(QPainter& p, const QRectF& r)
{
    const QRectF tile = r.adjusted(2, 2, -2, -2);
    QLinearGradient fill(tile.topLeft(), tile.bottomRight());
    fill.setColorAt(0, QColor(0xf5, 0x9e, 0x2b));
    fill.setColorAt(1, QColor(0xd3, 0x4b, 0x1f));
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(tile, 14, 14);
    QPolygonF w;
    // Fixed points for a tile of 72 by 72, mirrored about x = 36; another size in main() needs new
    // points.
    w << QPointF(15, 22) << QPointF(25, 52) << QPointF(36, 30) << QPointF(47, 52)
      << QPointF(57, 22);
    p.setPen(QPen(Qt::white, 7, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(w);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 210));
    p.drawEllipse(QPointF(36, 15), 4, 4);
}

// The style-sheet pieces: fields and buttons a style sheet stretches with border-image.
void field(QPainter& p, const QRectF& r, bool enabled)
{
    // Half a unit inwards, a pen of width 1 covers exactly the outermost pixel row at scale 1
    // instead of blurring over two.
    const QRectF box = r.adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(enabled ? QColor(0x8c, 0x96, 0xa0) : QColor(0xc4, 0xc8, 0xcc), 1));
    p.setBrush(enabled ? QColor(Qt::white) : QColor(0xee, 0xef, 0xf0));
    p.drawRoundedRect(box, 3, 3);
    if (enabled) {
        p.setPen(QPen(QColor(0, 0, 0, 30), 1));
        // Lies in the row just inside the border and stops 3 short of the sides, clear of the
        // rounded corners.
        p.drawLine(QPointF(3, 1.5), QPointF(r.width() - 3, 1.5));
    }
}

void button(
    QPainter& p, const QRectF& r, const QColor& top, const QColor& bottom, const QColor& border)
{
    const QRectF box = r.adjusted(0.5, 0.5, -0.5, -0.5);
    QLinearGradient fill(box.topLeft(), box.bottomLeft());
    fill.setColorAt(0, top);
    // Keeps the upper half close to the top colour, so that most of the change falls in the lower
    // half.
    fill.setColorAt(0.5, top.darker(104));
    fill.setColorAt(1, bottom);
    p.setPen(QPen(border, 1));
    p.setBrush(fill);
    p.drawRoundedRect(box, 4, 4);
    p.setPen(QPen(QColor(255, 255, 255, 120), 1));
    p.drawLine(QPointF(4, 1.5), QPointF(r.width() - 4, 1.5));
}

void closeButton(QPainter& p, const QRectF& r)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x7a, 0x80, 0x88));
    p.drawEllipse(r.adjusted(0.5, 0.5, -0.5, -0.5));
    p.setPen(QPen(Qt::white, 1.8, Qt::SolidLine, Qt::RoundCap));
    // The cross runs from 5 to 11, centred on 8, and so fits only the 16 by 16 size given in
    // main().
    p.drawLine(QPointF(5, 5), QPointF(11, 11));
    p.drawLine(QPointF(11, 5), QPointF(5, 11));
}

// The marker of a toolbar that has more items than room: two small chevrons.
void extension(QPainter& p, const QRectF&)
{
    // The rectangle is ignored: the points are made for 8 by 8, with the chevrons spanning 1 to
    // 3.5 and 4.5 to 7.
    p.setPen(QPen(ink, 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    for (double x : { 1.0, 4.5 })
        p.drawPolyline(QPolygonF() << QPointF(x, 1.5) << QPointF(x + 2.5, 4) << QPointF(x, 6.5));
}

} // namespace

int main(int argc, char** argv)
{
    // Qt removes the options it knows, such as -platform, from argc and argv here, so the count
    // below sees only what is left.
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        QTextStream(stderr) << "usage: drawartwork <output folder>\n";
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(folder))
        return 1;

    const QSize piece(113, 20);
    bool ok = true;
    // The &= still calls draw() when ok is already false, so one failure does not keep the
    // remaining pictures from being drawn.
    ok &= draw(folder, QStringLiteral("PrefUpdateIcon.png"), QSize(60, 60), updateIcon);
    ok &= draw(folder, QStringLiteral("PrefNetworkIcon.png"), QSize(60, 60), networkIcon);
    ok &= draw(folder, QStringLiteral("news.png"), QSize(96, 96), news);
    ok &= draw(folder, QStringLiteral("subscription.png"), QSize(110, 400), subscription);
    ok &= draw(folder, QStringLiteral("logo.png"), QSize(72, 72), logo);
    ok &= draw(folder, QStringLiteral("inputfield.png"), piece,
        [](QPainter& p, const QRectF& r) { field(p, r, true); });
    ok &= draw(folder, QStringLiteral("inputfield_disabled.png"), piece,
        [](QPainter& p, const QRectF& r) { field(p, r, false); });
    ok &= draw(folder, QStringLiteral("pushbutton.png"), piece, [](QPainter& p, const QRectF& r) {
        button(p, r, QColor(0xfa, 0xfa, 0xfb), QColor(0xd9, 0xdc, 0xe0), QColor(0x9a, 0xa0, 0xa8));
    });
    // The default button of a dialog.
    ok &= draw(folder, QStringLiteral("push_button.png"), piece,
        [](QPainter& p, const QRectF& r) { button(p, r, sky.lighter(150), sky, deepSky); });
    ok &= draw(
        folder, QStringLiteral("pushbutton_pressed.png"), piece, [](QPainter& p, const QRectF& r) {
            button(
                p, r, QColor(0xc4, 0xc9, 0xcf), QColor(0xa9, 0xb0, 0xb8), QColor(0x7c, 0x84, 0x8e));
        });
    ok &= draw(folder, QStringLiteral("closebutton.png"), QSize(16, 16), closeButton);
    ok &= draw(folder, QStringLiteral("extension.png"), QSize(8, 8), extension);
    ok &= draw(
        folder, QStringLiteral("transparent.png"), QSize(32, 32), [](QPainter&, const QRectF&) {});
    return ok ? 0 : 1;
}
