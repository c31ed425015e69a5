// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <wyl/wyl_export.h>

#include <QFont>
#include <QString>

namespace wyl {

/// Font variants derived from one base font, so that an application's dialogs share their
/// sizes and weights, and small rich-text snippets (links, coloured text) for Qt labels.
///
/// Use it for titles and notes in a dialog that should follow the user's font size rather
/// than fixed point sizes, and for a link in a label that looks like the library's own:
///
/// @snippet widgets/uistylehandler.cpp fonts
///
/// The texts handed to makeLink() and makeColoredText() become markup as they are: escape
/// text from outside (QString::toHtmlEscaped()) first. A value class; use it on the main
/// thread, as Qt's fonts.
///
/// @see AboutDialog
class WYL_EXPORT UIStyleHandler
{
public:
    /// Keeps a copy of @p baseFont; by default the application's font.
    explicit UIStyleHandler(const QFont& baseFont = QFont());

    /// The font every other font of the handler is made from.
    QFont baseFont() const;

    /// The base font at @p pointSize and @p weight.
    QFont createFont(double pointSize, QFont::Weight weight) const;
    /// The base font at its own size and @p weight.
    QFont fontWithWeight(QFont::Weight weight) const;
    /// The base font @p delta points larger, at @p weight.
    QFont fontBigger(double delta, QFont::Weight weight) const;
    /// The base font @p delta points smaller, at @p weight.
    QFont fontSmaller(double delta, QFont::Weight weight) const;
    /// The base font at @p pointSize and @p weight.
    QFont fontWithSize(double pointSize, QFont::Weight weight) const;

    /// The rich-text link template of the library's resources; empty if it is missing.
    static QString linkTemplate();
    /// A rich-text document showing @p text as an underlined link to @p url in the family and
    /// size of @p font and in @p color (any CSS colour). The texts are inserted as they are, so
    /// they may hold markup; without the template the result is @p url alone.
    static QString makeLink(const QString& url, const QString& text, const QFont& font,
        const QString& color, bool bold);
    /// A link to "http://" + @p address that shows @p address.
    static QString makeLink(
        const QString& address, const QFont& font, const QString& color, bool bold);
    /// @p text in a span of @p color.
    static QString makeColoredText(const QString& text, const QString& color);

private:
    QFont m_baseFont;
};

} // namespace wyl
