// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <QAbstractButton>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QWidget>

#include <cmath>

namespace wyl::test {

/// The relative luminance of @p colour, as the Web Content Accessibility Guidelines define it.
inline double luminance(const QColor& colour)
{
    const auto channel
        = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF())
        + 0.0722 * channel(colour.blueF());
}

/// The contrast ratio of two colours, from 1 (the same) to 21 (black on white).
inline double contrast(const QColor& a, const QColor& b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}

/// The contrast of the text in @p image against its background: the background is its most
/// frequent colour, the text the pixel that differs most from it. 1 for a single colour.
inline double imageContrast(const QImage& image)
{
    QHash<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ++counts[image.pixel(x, y)];
    QRgb background = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most) {
            most = it.value();
            background = it.key();
        }
    }
    double best = 1.0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        best = qMax(best, contrast(QColor(background), QColor(it.key())));
    return best;
}

/// The contrast of the text that @p widget shows against its background, read from the pixels
/// it renders (imageContrast()).
inline double renderedContrast(QWidget* widget)
{
    QImage image(widget->size(), QImage::Format_ARGB32);
    image.fill(widget->palette().color(widget->backgroundRole()));
    widget->render(
        &image, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    return imageContrast(image);
}

/// How far apart two pictures of the same size are: the mean difference per colour channel,
/// 0 for the same picture, 255 for black against white.
inline double pictureDistance(const QImage& a, const QImage& b)
{
    const QImage x = a.convertToFormat(QImage::Format_ARGB32);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32);
    double sum = 0;
    for (int row = 0; row < x.height(); ++row) {
        for (int column = 0; column < x.width(); ++column) {
            const QRgb p = x.pixel(column, row);
            const QRgb q = y.pixel(column, row);
            sum += qAbs(qRed(p) - qRed(q)) + qAbs(qGreen(p) - qGreen(q)) + qAbs(qBlue(p) - qBlue(q))
                + qAbs(qAlpha(p) - qAlpha(q));
        }
    }
    return sum / (4.0 * x.width() * x.height());
}

/// A palette as dark desktop themes have it: light text on dark grey, light blue links.
inline QPalette darkPalette()
{
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(0x2d, 0x2d, 0x2d));
    dark.setColor(QPalette::WindowText, QColor(0xee, 0xee, 0xee));
    dark.setColor(QPalette::Base, QColor(0x1e, 0x1e, 0x1e));
    dark.setColor(QPalette::AlternateBase, QColor(0x35, 0x35, 0x35));
    dark.setColor(QPalette::Text, QColor(0xee, 0xee, 0xee));
    dark.setColor(QPalette::Button, QColor(0x3a, 0x3a, 0x3a));
    dark.setColor(QPalette::ButtonText, QColor(0xee, 0xee, 0xee));
    dark.setColor(QPalette::Link, QColor(0x8a, 0xb4, 0xf8));
    dark.setColor(QPalette::Highlight, QColor(0x3d, 0x8b, 0xd9));
    dark.setColor(QPalette::HighlightedText, Qt::white);
    return dark;
}

/// The mnemonic letter of @p text ("&Close" gives "c"), or an empty string.
inline QString mnemonic(const QString& text)
{
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text.at(i) != QLatin1Char('&'))
            continue;
        if (text.at(i + 1) == QLatin1Char('&')) {
            ++i;
            continue;
        }
        return text.mid(i + 1, 1).toLower();
    }
    return {};
}

/// The buttons and the labels with a buddy inside @p window whose texts lack a mnemonic, or
/// share it with another: "text: why" for each.
inline QStringList mnemonicFaults(const QWidget* window)
{
    QStringList faults;
    QHash<QString, QString> taken;
    const auto check = [&](const QString& text) {
        const QString key = mnemonic(text);
        if (key.isEmpty())
            faults << text + QStringLiteral(": no mnemonic");
        else if (taken.contains(key))
            faults << text + QStringLiteral(": same as ") + taken.value(key);
        else
            taken.insert(key, text);
    };
    for (const QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        if (button->isVisibleTo(window) && !button->text().isEmpty())
            check(button->text());
    }
    for (const QLabel* label : window->findChildren<QLabel*>()) {
        if (label->buddy() && label->isVisibleTo(window))
            check(label->text());
    }
    return faults;
}

} // namespace wyl::test
