// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <wyl/wyl_export.h>

#include <QColor>
#include <QWidget>

#include <memory>

namespace wyl {

/// A small square widget that shows indeterminate progress: a ring of twelve rounded bars whose
/// opacity fades around the ring, the opaque head stepping 30 degrees clockwise on every tick.
///
/// It paints with QPainter only, in a colour of the caller's choice, and by default paints
/// nothing while stopped, so it may sit in a layout permanently. Assistive technology sees it
/// as a progress bar named "Busy indicator" (or the widget's accessible name) that is busy
/// while it runs.
///
/// Use it beside a task whose length is not known, such as a download or the reading of a
/// large folder; for a task that can tell how far it is, a QProgressBar says more.
///
/// @snippet widgets/busyindicator.cpp busy
///
/// @picture{widget-busy-indicator.png,Running: in the palette's colour and smaller in another}
///
/// A widget of the main thread; it animates with a timer of its own, so the event loop must
/// run while it turns. Its parent (or the layout it is put in) owns it.
///
/// @see PhotoFormatComboBox, FileSytemProgress
class WYL_EXPORT BusyIndicator : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QColor color READ color WRITE setColor)
    Q_PROPERTY(int animationDelay READ animationDelay WRITE setAnimationDelay)
    Q_PROPERTY(bool hideWhenStopped READ hideWhenStopped WRITE setHideWhenStopped)

public:
    /// A stopped indicator with bars in the palette's text colour, a delay of 154 ms, hidden while
    /// stopped, of fixed size and taking no focus.
    explicit BusyIndicator(QWidget* parent = nullptr);
    ~BusyIndicator() override;

    /// The colour of the bars: the one set with setColor(), else the text colour of the
    /// widget's palette (black in the default light palette); its alpha is replaced while
    /// painting.
    QColor color() const;
    /// The time between two steps of the animation, in milliseconds.
    int animationDelay() const;
    /// True if the indicator paints nothing while it is stopped.
    bool hideWhenStopped() const;
    /// True while the animation timer runs.
    bool isRunning() const;
    /// The direction of the opaque head bar in degrees clockwise from twelve o'clock: 0 to
    /// 330 in steps of 30.
    int angle() const;

    /// Gives the widget the fixed size @p width by @p height; the ring takes the smaller side.
    void setSize(int width, int height);

    /// 48 by 48 pixels.
    QSize sizeHint() const override;
    /// @p width: the indicator is square.
    int heightForWidth(int width) const override;

public Q_SLOTS:
    /// Sets the colour of the bars and repaints; an invalid colour goes back to the palette's.
    void setColor(const QColor& color);
    /// Sets the time between two steps and (re)starts the timer with it, so that this also
    /// starts a stopped indicator; the angle stays. A negative delay counts as 0.
    void setAnimationDelay(int delay);
    /// Sets whether the indicator paints nothing while stopped, and repaints.
    void setHideWhenStopped(bool hide);
    /// Turns the head back to twelve o'clock and starts the timer unless it runs already.
    /// The picture changes with the first tick.
    void start();
    /// Stops the timer and repaints.
    void stop();

protected:
    /// Steps the head 30 degrees on each tick of the animation timer; timers that a subclass
    /// starts on the widget go on to QWidget.
    void timerEvent(QTimerEvent* event) override;
    /// Paints the ring around the centre, sized by the smaller side, unless it is hidden.
    void paintEvent(QPaintEvent* event) override;

private:
    void startTimerWithDelay();
    void notifyRunningChanged();

    class Private;
    std::unique_ptr<Private> const d;
};

} // namespace wyl
