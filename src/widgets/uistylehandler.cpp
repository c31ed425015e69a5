// SPDX-License-Identifier: LGPL-2.1-or-later
#include <wyl/uistylehandler.h>

#include <QFile>

namespace wyl {

// Derives fonts from one base font and builds HTML snippets for links and coloured text. The font
// methods all end in createFont(), which copies the base font and replaces its size and weight, so
// family and other attributes carry over. The link methods fill a template read from the resources
// on each call.
UIStyleHandler::UIStyleHandler(const QFont& baseFont)
    : m_baseFont(baseFont)
{
}

QFont UIStyleHandler::baseFont() const
{
    return m_baseFont;
}

QFont UIStyleHandler::createFont(double pointSize, QFont::Weight weight) const
{
    QFont font(m_baseFont);
    font.setPointSizeF(pointSize);
    font.setWeight(weight);
    return font;
}

QFont UIStyleHandler::fontWithWeight(QFont::Weight weight) const
{
    return createFont(m_baseFont.pointSizeF(), weight);
}

QFont UIStyleHandler::fontBigger(double delta, QFont::Weight weight) const
{
    // A base of 13 points and a delta of 2 give 15.
    return createFont(m_baseFont.pointSizeF() + delta, weight);
}

QFont UIStyleHandler::fontSmaller(double delta, QFont::Weight weight) const
{
    return createFont(m_baseFont.pointSizeF() - delta, weight);
}

QFont UIStyleHandler::fontWithSize(double pointSize, QFont::Weight weight) const
{
    return createFont(pointSize, weight);
}

QString UIStyleHandler::linkTemplate()
{
    QFile file(QStringLiteral(":/wyl/template/Url.template"));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QByteArray bytes = file.readAll();
    // The template ends at its first NUL byte, if it has one; the rest is dropped before decoding.
    const qsizetype end = bytes.indexOf('\0');
    if (end >= 0)
        bytes.truncate(end);
    return QString::fromUtf8(bytes);
}

QString UIStyleHandler::makeLink(
    const QString& url, const QString& text, const QFont& font, const QString& color, bool bold)
{
    const QString linkTemplate = UIStyleHandler::linkTemplate();
    // Without a template the result is the bare address, and text, font and colour are ignored.
    if (linkTemplate.isEmpty())
        return url;
    // All markers in one pass, so that a "%3" inside an address or a text stays as it is. The
    // size keeps its shortest form (13 rather than 13.0).
    return linkTemplate.arg(font.family(), QString::number(font.pointSizeF(), 'g', 6),
        bold ? QStringLiteral("bold") : QStringLiteral("normal"), url, color, text);
}

QString UIStyleHandler::makeLink(
    const QString& address, const QFont& font, const QString& color, bool bold)
{
    // The address is shown without the scheme that is put before it in the link target.
    return makeLink(QLatin1String("http://") + address, address, font, color, bold);
}

QString UIStyleHandler::makeColoredText(const QString& text, const QString& color)
{
    // Both values go in with one arg() call, so a "%2" within the colour is not replaced by the
    // text.
    return QStringLiteral("<span style=\"color:%1;\">%2</span>").arg(color, text);
}

} // namespace wyl
