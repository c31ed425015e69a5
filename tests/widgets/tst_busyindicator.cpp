// SPDX-License-Identifier: LGPL-2.1-or-later
#include "wyltest.h"

#include <wyl/busyindicator.h>

#include <QAbstractEventDispatcher>
#include <QAccessible>
#include <QImage>
#include <QMetaProperty>
#include <QTimerEvent>
#include <QTransform>

#include <cmath>

using wyl::BusyIndicator;

namespace {

// The ring as it must be painted for the smaller side of a widget: the head's bar rectangle
// at angle 0, relative to the centre, and its corner radius.
struct Ring
{
    int side;
    int left, top, width, length, corner;
};

QImage paint(BusyIndicator& indicator, qreal ratio = 1.0)
{
    QImage image(indicator.size() * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    indicator.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

int alphaAt(const QImage& image, int x, int y)
{
    return qAlpha(image.pixel(x, y));
}

// The smallest rectangle holding every pixel that is not fully transparent.
QRect paintedArea(const QImage& image)
{
    QRect area;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (alphaAt(image, x, y) > 0)
                area |= QRect(x, y, 1, 1);
        }
    }
    return area;
}

bool isBlank(const QImage& image)
{
    return paintedArea(image).isNull();
}

void tick(BusyIndicator& indicator, int times = 1)
{
    const auto timers = QAbstractEventDispatcher::instance()->registeredTimers(&indicator);
    QCOMPARE(timers.size(), 1);
    for (int i = 0; i < times; ++i) {
        QTimerEvent event(timers.first().timerId);
        QCoreApplication::sendEvent(&indicator, &event);
    }
}

// A subclass with a timer of its own, as applications write them.
class BlinkingIndicator : public BusyIndicator
{
public:
    int ownTimer = startTimer(100000);
    int ownTicks = 0;

protected:
    void timerEvent(QTimerEvent* event) override
    {
        if (event->timerId() == ownTimer)
            ++ownTicks;
        BusyIndicator::timerEvent(event);
    }
};

} // namespace

Q_DECLARE_METATYPE(Ring)

class tst_BusyIndicator : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void defaults();
    void geometry_data();
    void geometry();
    void fallOff_data();
    void fallOff();
    void colourLosesItsAlpha();
    void followsThePaletteUnlessSet();
    void crispAtRatioTwo();
    void crispAtFractionalRatios_data();
    void crispAtFractionalRatios();
    void hideWhenStopped();
    void startAndTicks();
    void otherTimersLeaveTheAngle();
    void animationDelay();
    void realTimerTurnsTheHead();
    void accessibility();
};

void tst_BusyIndicator::initTestCase()
{
    // Run with QT_ACCESSIBILITY=1, as a session with a screen reader has it.
    QCOMPARE(qgetenv("QT_ACCESSIBILITY"), QByteArray("1"));
}

void tst_BusyIndicator::defaults()
{
    BusyIndicator indicator;
    QCOMPARE(indicator.color(), indicator.palette().color(QPalette::WindowText));
    QCOMPARE(indicator.animationDelay(), 154);
    QVERIFY(indicator.hideWhenStopped());
    QVERIFY(!indicator.isRunning());
    QCOMPARE(indicator.angle(), 0);
    QCOMPARE(indicator.sizeHint(), QSize(48, 48));
    QCOMPARE(indicator.heightForWidth(37), 37);
    QCOMPARE(indicator.sizePolicy(), QSizePolicy());
    QCOMPARE(indicator.sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    QCOMPARE(indicator.focusPolicy(), Qt::NoFocus);
    QVERIFY(QAbstractEventDispatcher::instance()->registeredTimers(&indicator).isEmpty());

    // Designer and style sheets reach the three settings as properties.
    const QMetaObject* meta = indicator.metaObject();
    for (const char* name : { "color", "animationDelay", "hideWhenStopped" }) {
        const QMetaProperty property = meta->property(meta->indexOfProperty(name));
        QVERIFY2(property.isValid(), name);
        QVERIFY(property.isReadable() && property.isWritable());
        QVERIFY(property.isDesignable() && property.isScriptable() && property.isStored());
    }
    QVERIFY(indicator.setProperty("color", QColor(Qt::red)));
    QCOMPARE(indicator.color(), QColor(Qt::red));
    QVERIFY(indicator.setProperty("hideWhenStopped", false));
    QVERIFY(!indicator.hideWhenStopped());

    indicator.setSize(30, 40);
    QCOMPARE(indicator.minimumSize(), QSize(30, 40));
    QCOMPARE(indicator.maximumSize(), QSize(30, 40));
}

void tst_BusyIndicator::geometry_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<Ring>("ring");
    QTest::addColumn<QPoint>("centre");

    // side: R = (side - 1) / 2, r = int(R * 0.38), L = int(R) - r, W = int(L * 0.23) above
    // 32 else int(L * 0.35), bar (int(-W / 2), -int(R), W, L), corner radius W / 2.
    QTest::newRow("16") << QSize(16, 16) << Ring { 16, 0, -7, 1, 5, 0 } << QPoint(7, 7);
    QTest::newRow("32") << QSize(32, 32) << Ring { 32, -1, -15, 3, 10, 1 } << QPoint(15, 15);
    QTest::newRow("48") << QSize(48, 48) << Ring { 48, -1, -23, 3, 15, 1 } << QPoint(23, 23);
    QTest::newRow("64") << QSize(64, 64) << Ring { 64, -2, -31, 4, 20, 2 } << QPoint(31, 31);
    QTest::newRow("48 x 100") << QSize(48, 100) << Ring { 48, -1, -23, 3, 15, 1 } << QPoint(23, 49);
    QTest::newRow("100 x 48") << QSize(100, 48) << Ring { 48, -1, -23, 3, 15, 1 } << QPoint(49, 23);
}

void tst_BusyIndicator::geometry()
{
    QFETCH(QSize, size);
    QFETCH(Ring, ring);
    QFETCH(QPoint, centre);

    BusyIndicator indicator;
    indicator.setSize(size.width(), size.height());
    indicator.setHideWhenStopped(false);
    const QImage image = paint(indicator);

    // The head bar at twelve o'clock, fully opaque where no rounded corner cuts it.
    const int x0 = centre.x() + ring.left;
    const int x1 = x0 + ring.width; // one past the bar
    const int y0 = centre.y() + ring.top;
    const int y1 = y0 + ring.length;
    for (int y = y0 + ring.corner; y < y1 - ring.corner; ++y) {
        for (int x = x0; x < x1; ++x)
            QCOMPARE(alphaAt(image, x, y), 255);
        // Beside the outer half; near the hole the neighbouring bars come close.
        if (y < y0 + ring.length / 2) {
            QCOMPARE(alphaAt(image, x0 - 1, y), 0);
            QCOMPARE(alphaAt(image, x1, y), 0);
        }
    }
    for (int x = x0 + ring.corner; x < x1 - ring.corner; ++x) {
        for (int y = y0; y < y1; ++y)
            QCOMPARE(alphaAt(image, x, y), 255);
        // Between the inner end of the bar and the centre lies the hole of the ring.
        for (int y = y1; y <= centre.y(); ++y)
            QCOMPARE(alphaAt(image, x, y), 0);
    }
    if (y0 > 0)
        QCOMPARE(alphaAt(image, x0 + ring.width / 2, y0 - 1), 0);

    // The ring reaches int(R) from the centre in every direction, and no further.
    const int reach = -ring.top;
    QCOMPARE(paintedArea(image),
        QRect(QPoint(centre.x() - reach, centre.y() - reach),
            QPoint(centre.x() + reach - 1, centre.y() + reach - 1)));
}

void tst_BusyIndicator::fallOff_data()
{
    QTest::addColumn<int>("side");
    QTest::addColumn<int>("ticks");
    QTest::newRow("48, head at 0") << 48 << 0;
    QTest::newRow("64, head at 0") << 64 << 0;
    QTest::newRow("64, head at 30") << 64 << 1;
    QTest::newRow("64, head at 150") << 64 << 5;
    QTest::newRow("48, head at 330") << 48 << 11;
}

void tst_BusyIndicator::fallOff()
{
    QFETCH(int, side);
    QFETCH(int, ticks);

    BusyIndicator indicator;
    indicator.setSize(side, side);
    indicator.start();
    tick(indicator, ticks);
    QCOMPARE(indicator.angle(), 30 * ticks);
    const QImage image = paint(indicator);

    // The middle of each bar; bar i points 30 * i degrees counter-clockwise from the head
    // and is i / 12 more transparent.
    const double outer = (side - 1) * 0.5;
    const int inner = int(outer * 0.38);
    const int length = int(outer) - inner;
    const int width = side > 32 ? int(length * 0.23) : int(length * 0.35);
    const QPointF middle(int(-width * 0.5) + width * 0.5, -int(outer) + length * 0.5);
    const int c = (side - 1) / 2;
    int previous = 256;
    for (int i = 0; i < 12; ++i) {
        const QPointF p = QTransform().rotate(30 * ticks - 30 * i).map(middle) + QPointF(c, c);
        const int alpha = alphaAt(image, int(std::floor(p.x())), int(std::floor(p.y())));
        const int expected = qRound(255 * (1.0 - i / 12.0));
        QVERIFY2(std::abs(alpha - expected) <= 2,
            qPrintable(
                QStringLiteral("bar %1: alpha %2, expected %3").arg(i).arg(alpha).arg(expected)));
        QVERIFY(alpha < previous);
        previous = alpha;
    }
}

void tst_BusyIndicator::colourLosesItsAlpha()
{
    BusyIndicator indicator;
    indicator.setSize(48, 48);
    indicator.setColor(QColor(200, 30, 30, 80));
    indicator.setHideWhenStopped(false);
    const QImage image = paint(indicator);
    const QColor head = image.pixelColor(23, 7);
    QCOMPARE(head.alpha(), 255);
    QCOMPARE(head.rgb(), QColor(200, 30, 30).rgb());
    QCOMPARE(indicator.color(), QColor(200, 30, 30, 80));
}

void tst_BusyIndicator::followsThePaletteUnlessSet()
{
    BusyIndicator indicator;
    indicator.setSize(48, 48);
    indicator.setHideWhenStopped(false);
    QPalette dark = indicator.palette();
    dark.setColor(QPalette::Window, QColor(0x2b, 0x2b, 0x2b));
    dark.setColor(QPalette::WindowText, QColor(0xee, 0xee, 0xee));
    indicator.setPalette(dark);
    QCOMPARE(indicator.color(), QColor(0xee, 0xee, 0xee));
    QCOMPARE(paint(indicator).pixelColor(23, 7).rgb(), QColor(0xee, 0xee, 0xee).rgb());

    indicator.setColor(Qt::red);
    QCOMPARE(paint(indicator).pixelColor(23, 7).rgb(), QColor(Qt::red).rgb());
    // An invalid colour hands the bars back to the palette.
    indicator.setColor(QColor());
    QCOMPARE(indicator.color(), QColor(0xee, 0xee, 0xee));
}

void tst_BusyIndicator::crispAtRatioTwo()
{
    BusyIndicator indicator;
    indicator.setSize(48, 48);
    indicator.setHideWhenStopped(false);
    const QImage image = paint(indicator, 2.0);
    QCOMPARE(image.size(), QSize(96, 96));

    // The head bar (-1, -23, 3, 15) around (23, 23) covers device pixels 44 to 49 across and
    // 0 to 29 down; its long edges fall on pixel borders, so they show no blurred column.
    for (int y = 2; y < 28; ++y) {
        for (int x = 42; x < 52; ++x)
            QCOMPARE(alphaAt(image, x, y), x >= 44 && x < 50 ? 255 : 0);
    }
    for (int y = 0; y < 46; ++y)
        QCOMPARE(alphaAt(image, 46, y), y < 30 ? 255 : 0);
    QCOMPARE(paintedArea(image), QRect(QPoint(0, 0), QPoint(91, 91)));
}

void tst_BusyIndicator::crispAtFractionalRatios_data()
{
    QTest::addColumn<qreal>("ratio");
    QTest::newRow("1.25") << 1.25;
    QTest::newRow("1.5") << 1.5;
    QTest::newRow("1.75") << 1.75;
}

// On screens scaled by a fraction, the upright head bar still has sharp long edges: along its
// middle every device pixel across is either fully covered or empty.
void tst_BusyIndicator::crispAtFractionalRatios()
{
    QFETCH(qreal, ratio);
    BusyIndicator indicator;
    indicator.setSize(48, 48);
    indicator.setHideWhenStopped(false);
    const QImage image = paint(indicator, ratio);
    const int width = image.width();
    int covered = 0;
    // Rows 3 to 9 of the bar (-1, -23, 3, 15) about the centre (23, 23), and three pixels each
    // side of it: away from its rounded ends and from the neighbouring bars.
    for (int y = int(3 * ratio); y < int(9 * ratio); ++y) {
        for (int x = width / 2 - int(4 * ratio); x < width / 2 + int(4 * ratio); ++x) {
            const int alpha = alphaAt(image, x, y);
            QVERIFY2(alpha == 0 || alpha == 255,
                qPrintable(QStringLiteral("alpha %1 at %2,%3").arg(alpha).arg(x).arg(y)));
            covered += alpha == 255;
        }
    }
    QVERIFY(covered > 0);
}

void tst_BusyIndicator::hideWhenStopped()
{
    BusyIndicator indicator;
    indicator.setSize(48, 48);
    QVERIFY(isBlank(paint(indicator)));

    indicator.setHideWhenStopped(false);
    const QImage standing = paint(indicator);
    QCOMPARE(alphaAt(standing, 23, 7), 255);

    indicator.setHideWhenStopped(true);
    QVERIFY(isBlank(paint(indicator)));
    indicator.start();
    QCOMPARE(paint(indicator), standing);
    indicator.stop();
    QVERIFY(!indicator.isRunning());
    QVERIFY(isBlank(paint(indicator)));
}

void tst_BusyIndicator::startAndTicks()
{
    BusyIndicator indicator;
    indicator.start();
    QVERIFY(indicator.isRunning());
    auto timers = QAbstractEventDispatcher::instance()->registeredTimers(&indicator);
    QCOMPARE(timers.size(), 1);
    QCOMPARE(timers.first().interval, 154);
    const int id = timers.first().timerId;

    for (int i = 1; i <= 12; ++i) {
        tick(indicator);
        QCOMPARE(indicator.angle(), (30 * i) % 360);
    }
    QCOMPARE(indicator.angle(), 0);

    // A second start turns the head back and keeps the one timer.
    tick(indicator, 4);
    QCOMPARE(indicator.angle(), 120);
    indicator.start();
    QCOMPARE(indicator.angle(), 0);
    timers = QAbstractEventDispatcher::instance()->registeredTimers(&indicator);
    QCOMPARE(timers.size(), 1);
    QCOMPARE(timers.first().timerId, id);

    // Stopping keeps the angle and ends the timer.
    tick(indicator, 2);
    indicator.stop();
    QCOMPARE(indicator.angle(), 60);
    QVERIFY(QAbstractEventDispatcher::instance()->registeredTimers(&indicator).isEmpty());
    indicator.stop();
    QVERIFY(!indicator.isRunning());
}

void tst_BusyIndicator::otherTimersLeaveTheAngle()
{
    BlinkingIndicator indicator;
    indicator.start();
    QTimerEvent own(indicator.ownTimer);
    QCoreApplication::sendEvent(&indicator, &own);
    QCOMPARE(indicator.ownTicks, 1);
    QCOMPARE(indicator.angle(), 0);
}

void tst_BusyIndicator::animationDelay()
{
    BusyIndicator indicator;
    indicator.start();
    tick(indicator, 3);
    indicator.stop();

    // Setting the delay starts a stopped indicator, with the angle where it was.
    indicator.setAnimationDelay(100);
    QVERIFY(indicator.isRunning());
    QCOMPARE(indicator.animationDelay(), 100);
    QCOMPARE(indicator.angle(), 90);
    auto timers = QAbstractEventDispatcher::instance()->registeredTimers(&indicator);
    QCOMPARE(timers.size(), 1);
    QCOMPARE(timers.first().interval, 100);

    // On a running indicator it replaces the timer.
    indicator.setAnimationDelay(250);
    timers = QAbstractEventDispatcher::instance()->registeredTimers(&indicator);
    QCOMPARE(timers.size(), 1);
    QCOMPARE(timers.first().interval, 250);
    QCOMPARE(indicator.angle(), 90);

    QTest::ignoreMessage(
        QtWarningMsg, "wyl::BusyIndicator: negative animation delay -5, using 0 instead");
    indicator.setAnimationDelay(-5);
    QCOMPARE(indicator.animationDelay(), 0);
    QVERIFY(indicator.isRunning());
    timers = QAbstractEventDispatcher::instance()->registeredTimers(&indicator);
    QCOMPARE(timers.size(), 1);
    QCOMPARE(timers.first().interval, 0);
}

void tst_BusyIndicator::realTimerTurnsTheHead()
{
    BusyIndicator indicator;
    indicator.setAnimationDelay(5);
    QTRY_VERIFY(indicator.angle() != 0);
    indicator.stop();
    const int angle = indicator.angle();
    QTest::qWait(30);
    QCOMPARE(indicator.angle(), angle);
}

void tst_BusyIndicator::accessibility()
{
    BusyIndicator indicator;
    indicator.show();
    QVERIFY(QTest::qWaitForWindowExposed(&indicator));
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&indicator);
    QVERIFY(accessible);
    QCOMPARE(accessible->role(), QAccessible::ProgressBar);
    QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("Busy indicator"));
    QVERIFY(!accessible->state().busy);
    QVERIFY(!accessible->state().focusable);
    QVERIFY(accessible->state().invisible);
    // Screen readers tell an indeterminate progress bar by its value interface, whose
    // minimum, maximum and value are all 0, as a busy QProgressBar's are.
    QAccessibleValueInterface* value = accessible->valueInterface();
    QVERIFY(value);
    QCOMPARE(value->minimumValue().toInt(), 0);
    QCOMPARE(value->maximumValue().toInt(), 0);
    QCOMPARE(value->currentValue().toInt(), 0);

    indicator.setHideWhenStopped(false);
    QVERIFY(!accessible->state().busy);
    QVERIFY(!accessible->state().invisible);

    indicator.start();
    QVERIFY(accessible->state().busy);
    QVERIFY(accessible->state().animated);
    indicator.stop();
    QVERIFY(!accessible->state().busy);
    QVERIFY(!accessible->state().animated);
    indicator.setAnimationDelay(50);
    QVERIFY(accessible->state().busy);

    // The application's own name for what it waits for comes first.
    indicator.setAccessibleName(QStringLiteral("Loading the catalogue"));
    QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("Loading the catalogue"));

    // Subclasses are indicators too.
    BlinkingIndicator subclass;
    QAccessibleInterface* inherited = QAccessible::queryAccessibleInterface(&subclass);
    QVERIFY(inherited);
    QCOMPARE(inherited->role(), QAccessible::ProgressBar);
}

WYL_TEST_MAIN(tst_BusyIndicator)
#include "tst_busyindicator.moc"
