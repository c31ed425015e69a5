// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include "readability.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QHash>
#include <QImage>
#include <QKeyEvent>
#include <QPixmap>
#include <QStringList>
#include <QWidget>

#include <algorithm>

namespace wyl::test {

/// The contrast of the text inside @p part, as the shown @p window paints it: the window is
/// grabbed whole, so that a background painted by the window (a style sheet's, say) counts,
/// not the one the part's own palette would give. @p area, in the part's coordinates, narrows
/// the pixels read (a group box's title row); the whole part by default. The background is
/// the area's most frequent colour, the text the pixel that differs most from it.
inline double contrastWithin(QWidget* window, const QWidget* part, QRect area = QRect())
{
    if (area.isNull())
        area = part->rect();
    const QPixmap shot = window->grab();
    const qreal ratio = shot.devicePixelRatio();
    const QRect logical(part->mapTo(window, area.topLeft()), area.size());
    const QRect device(
        (QPointF(logical.topLeft()) * ratio).toPoint(), (QSizeF(logical.size()) * ratio).toSize());
    return imageContrast(shot.toImage().copy(device));
}

/// Gives the whole application the dark palette of a desktop theme while it lives, as a dark
/// theme does: a palette set on one window does not reach what a style sheet paints.
class DarkApplicationPalette
{
public:
    explicit DarkApplicationPalette(bool on = true)
        : m_before(QApplication::palette())
        , m_on(on)
    {
        if (m_on)
            QApplication::setPalette(darkPalette());
    }
    ~DarkApplicationPalette()
    {
        if (m_on)
            QApplication::setPalette(m_before);
    }
    Q_DISABLE_COPY_MOVE(DarkApplicationPalette)

private:
    const QPalette m_before;
    const bool m_on;
};

/// The combo boxes inside the shown @p window that are too small for their longest entry.
inline QStringList clippedPopups(const QWidget* window)
{
    QStringList clipped;
    for (const QComboBox* box : window->findChildren<QComboBox*>()) {
        if (!box->isVisibleTo(window))
            continue;
        const QSize needed = box->sizeHint();
        if (needed.width() > box->width() || needed.height() > box->height()) {
            clipped << QStringLiteral("%1: %2x%3 for %4x%5")
                           .arg(box->objectName(), QString::number(box->width()),
                               QString::number(box->height()), QString::number(needed.width()),
                               QString::number(needed.height()));
        }
    }
    return clipped;
}

/// The controls inside @p window that the keyboard reaches (and so a screen reader) but that
/// have no accessible name.
inline QStringList unnamedControls(const QWidget* window)
{
    QStringList unnamed;
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        if (!widget->isVisibleTo(window) || !(widget->focusPolicy() & Qt::TabFocus))
            continue;
        // A combo box's inner line edit or a view's viewport is part of its owner.
        if (widget->focusProxy())
            continue;
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
        if (!accessible || accessible->text(QAccessible::Name).trimmed().isEmpty())
            unnamed << widget->objectName() + QLatin1Char(' ')
                    + QLatin1String(widget->metaObject()->className());
    }
    return unnamed;
}

/// The object names of the controls that Tab (or Shift+Tab with @p backwards) visits from
/// @p start, which has the focus, until the focus comes back to it.
inline QStringList tabChain(QWidget* start, bool backwards)
{
    QStringList names { start->objectName() };
    QWidget* const window = start->window();
    for (int step = 0; step < 50; ++step) {
        QWidget* focused = window->focusWidget();
        if (!focused)
            break;
        QKeyEvent press(QEvent::KeyPress, backwards ? Qt::Key_Backtab : Qt::Key_Tab,
            backwards ? Qt::ShiftModifier : Qt::NoModifier);
        QCoreApplication::sendEvent(focused, &press);
        QWidget* next = window->focusWidget();
        if (!next || next == start)
            break;
        names << next->objectName();
    }
    return names;
}

/// The object names of the controls inside @p window that Tab should visit, in the order a
/// reader meets them on the screen: by rows from the top, each from the left.
inline QStringList screenOrder(QWidget* window)
{
    QList<QWidget*> controls;
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        if (widget->isVisibleTo(window) && widget->isEnabled()
            && (widget->focusPolicy() & Qt::TabFocus) && !widget->focusProxy())
            controls << widget;
    }
    std::stable_sort(controls.begin(), controls.end(), [window](QWidget* a, QWidget* b) {
        const QRect ra(a->mapTo(window, QPoint()), a->size());
        const QRect rb(b->mapTo(window, QPoint()), b->size());
        // One row when either is level with the other's middle.
        const bool sameRow = (ra.top() <= rb.center().y() && rb.center().y() <= ra.bottom())
            || (rb.top() <= ra.center().y() && ra.center().y() <= rb.bottom());
        return sameRow ? ra.left() < rb.left() : ra.top() < rb.top();
    });
    QStringList names;
    for (const QWidget* widget : controls)
        names << widget->objectName();
    return names;
}

} // namespace wyl::test
