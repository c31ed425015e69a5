// SPDX-License-Identifier: LGPL-2.1-or-later
#include "wyl/busyindicator.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPainter>
#include <QTimerEvent>

#include <algorithm>
#include <cmath>

namespace wyl {

namespace {

// Assistive technology sees a progress bar without a value (the indeterminate kind) that is
// busy while the animation runs. While it is stopped and paints nothing it is invisible too,
// so that a screen reader does not announce an empty square.
// Like a busy QProgressBar, it offers the value interface with minimum, maximum and value 0,
// which is how screen readers recognise an indeterminate progress bar.
class BusyIndicatorAccessible : public QAccessibleWidget, public QAccessibleValueInterface
{
public:
    explicit BusyIndicatorAccessible(QWidget* widget)
        : QAccessibleWidget(widget, QAccessible::ProgressBar)
    {
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QVariant currentValue() const override { return 0; }
    void setCurrentValue(const QVariant&) override { }
    QVariant maximumValue() const override { return 0; }
    QVariant minimumValue() const override { return 0; }
    QVariant minimumStepSize() const override { return 0; }

    QString text(QAccessible::Text t) const override
    {
        QString text = QAccessibleWidget::text(t);
        if (t == QAccessible::Name && text.isEmpty())
            text = BusyIndicator::tr("Busy indicator");
        return text;
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        const auto* indicator = static_cast<const BusyIndicator*>(widget());
        state.focusable = false;
        if (indicator->isRunning()) {
            state.busy = true;
            state.animated = true;
        } else if (indicator->hideWhenStopped()) {
            state.invisible = true;
        }
        return state;
    }
};

QAccessibleInterface* createAccessible(const QString& className, QObject* object)
{
    if (className == QLatin1String("wyl::BusyIndicator") && object && object->isWidgetType())
        return new BusyIndicatorAccessible(static_cast<QWidget*>(object));
    return nullptr;
}

// The geometry of the ring for a widget whose smaller side is side, with truncation toward
// zero at every step to an integer.
struct RingGeometry
{
    explicit RingGeometry(int side)
    {
        const double outerRadius = (side - 1) * 0.5;
        const int innerRadius = int(outerRadius * 0.38);
        const int length = int(outerRadius) - innerRadius;
        const int width = side > 32 ? int(length * 0.23) : int(length * 0.35);
        cornerRadius = width / 2;
        bar = QRectF(int(-width * 0.5), -int(outerRadius), width, length);
    }

    QRectF bar;
    int cornerRadius = 0;
};

} // namespace

class WYL_NO_EXPORT BusyIndicator::Private
{
public:
    // Unset, the bars take the text colour of the widget's palette, so that they show on dark
    // themes as well as light ones.
    QColor color;
    int animationDelay = 154;
    bool hideWhenStopped = true;
    int timerId = -1;
    int angle = 0;
};

BusyIndicator::BusyIndicator(QWidget* parent)
    : QWidget(parent)
    , d(std::make_unique<Private>())
{
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(createAccessible);
        return true;
    }();
    Q_UNUSED(factoryInstalled)
    setSizePolicy(QSizePolicy());
    setFocusPolicy(Qt::NoFocus);
}

BusyIndicator::~BusyIndicator() = default;

QColor BusyIndicator::color() const
{
    return d->color.isValid() ? d->color : palette().color(QPalette::WindowText);
}

int BusyIndicator::animationDelay() const
{
    return d->animationDelay;
}

bool BusyIndicator::hideWhenStopped() const
{
    return d->hideWhenStopped;
}

bool BusyIndicator::isRunning() const
{
    return d->timerId != -1;
}

int BusyIndicator::angle() const
{
    return d->angle;
}

void BusyIndicator::setSize(int width, int height)
{
    setFixedSize(width, height);
}

QSize BusyIndicator::sizeHint() const
{
    return QSize(48, 48);
}

int BusyIndicator::heightForWidth(int width) const
{
    return width;
}

void BusyIndicator::setColor(const QColor& color)
{
    d->color = color;
    update();
}

void BusyIndicator::setAnimationDelay(int delay)
{
    if (delay < 0) {
        qWarning("wyl::BusyIndicator: negative animation delay %d, using 0 instead", delay);
        delay = 0;
    }
    const bool wasRunning = isRunning();
    if (wasRunning)
        killTimer(d->timerId);
    d->timerId = -1;
    d->animationDelay = delay;
    startTimerWithDelay();
    if (wasRunning != isRunning())
        notifyRunningChanged();
}

void BusyIndicator::setHideWhenStopped(bool hide)
{
    const bool changed = d->hideWhenStopped != hide;
    d->hideWhenStopped = hide;
    update();
    if (changed && !isRunning())
        notifyRunningChanged();
}

void BusyIndicator::start()
{
    d->angle = 0;
    if (isRunning())
        return;
    startTimerWithDelay();
    if (isRunning())
        notifyRunningChanged();
}

void BusyIndicator::stop()
{
    const bool wasRunning = isRunning();
    if (wasRunning)
        killTimer(d->timerId);
    d->timerId = -1;
    update();
    if (wasRunning)
        notifyRunningChanged();
}

void BusyIndicator::startTimerWithDelay()
{
    const int id = startTimer(d->animationDelay);
    // startTimer() gives 0 when no timer could be made (for example without an event loop).
    d->timerId = id > 0 ? id : -1;
}

void BusyIndicator::notifyRunningChanged()
{
    QAccessible::State changed;
    changed.busy = true;
    changed.animated = true;
    changed.invisible = true;
    QAccessibleStateChangeEvent event(this, changed);
    QAccessible::updateAccessibility(&event);
}

void BusyIndicator::timerEvent(QTimerEvent* event)
{
    // Timers that a subclass starts on the widget leave the animation alone.
    if (event->timerId() != d->timerId) {
        QWidget::timerEvent(event);
        return;
    }
    d->angle = (d->angle + 30) % 360;
    update();
}

void BusyIndicator::paintEvent(QPaintEvent* /*event*/)
{
    if (d->hideWhenStopped && !isRunning())
        return;

    const RingGeometry ring(std::min(width(), height()));
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // On a screen with a fractional scale (1.25, 1.5) whole logical pixels fall between device
    // pixels; the centre and the bars' edges are put on device pixels so that the upright and
    // level bars keep sharp edges. The painter's own scale is the one of where it paints, also
    // when the widget is rendered into an image.
    const QTransform toDevice = painter.deviceTransform();
    const qreal ratio = toDevice.m11() > 0 ? toDevice.m11() : 1.0;
    const auto onDevicePixel = [ratio](qreal v) { return std::round(v * ratio) / ratio; };
    const QRectF bar(onDevicePixel(ring.bar.left()), onDevicePixel(ring.bar.top()),
        onDevicePixel(ring.bar.width()), onDevicePixel(ring.bar.height()));
    const QPointF onDevice = toDevice.map(QPointF(rect().center()));
    const QPointF centre
        = toDevice.inverted().map(QPointF(std::round(onDevice.x()), std::round(onDevice.y())));
    const QColor head = color();
    for (int i = 0; i < 12; ++i) {
        QColor color = head;
        color.setAlphaF(1.0f - float(i) / 12.0f);
        painter.setBrush(color);
        painter.save();
        painter.translate(centre);
        painter.rotate(d->angle - 30 * i);
        painter.drawRoundedRect(bar, ring.cornerRadius, ring.cornerRadius, Qt::AbsoluteSize);
        painter.restore();
    }
}

} // namespace wyl
