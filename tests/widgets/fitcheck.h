// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QStringList>
#include <QWidget>

namespace wyl::test {

/// Gives the application's font @p points points, as users who choose larger fonts have it
/// (0 leaves it as it is), and returns the font it had, for the caller to put back.
inline QFont enlargeApplicationFont(int points)
{
    const QFont before = QApplication::font();
    if (points) {
        QFont large = before;
        large.setPointSize(points);
        QApplication::setFont(large);
    }
    return before;
}

/// The texts of the labels and buttons inside @p window, which is shown and laid out, that do
/// not fit the room their layout gives them.
inline QStringList clippedTexts(const QWidget* window)
{
    QStringList clipped;
    const auto describe = [](const QWidget* widget, const QString& text, QSize room, QSize needed) {
        return QStringLiteral("%1 \"%2\": %3x%4 for %5x%6")
            .arg(widget->objectName(), text.left(40), QString::number(room.width()),
                QString::number(room.height()), QString::number(needed.width()),
                QString::number(needed.height()));
    };
    for (const QLabel* label : window->findChildren<QLabel*>()) {
        if (!label->isVisibleTo(window) || label->text().isEmpty())
            continue;
        const QSize needed = label->wordWrap()
            ? QSize(label->minimumSizeHint().width(), label->heightForWidth(label->width()))
            : label->sizeHint();
        if (needed.width() > label->width() || needed.height() > label->height())
            clipped << describe(label, label->text(), label->size(), needed);
    }
    for (const QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        if (!button->isVisibleTo(window) || button->text().isEmpty())
            continue;
        if (button->sizeHint().width() > button->width())
            clipped << describe(button, button->text(), button->size(), button->sizeHint());
    }
    return clipped;
}

} // namespace wyl::test
