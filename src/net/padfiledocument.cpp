// SPDX-License-Identifier: LGPL-2.1-or-later
#include <wyl/padfiledocument.h>

#include <QDomDocument>

namespace wyl {

class PADFileDocument::Private
{
public:
    QDomDocument document;
};

PADFileDocument::PADFileDocument(const QString& content)
    : d(std::make_unique<Private>())
{
    // A failed parse leaves the document empty, which is all callers need to know.
    if (!d->document.setContent(content, false))
        d->document.clear();
}

PADFileDocument::~PADFileDocument() = default;

QString PADFileDocument::value(const QString& elementName, const QString& defaultValue) const
{
    const QDomNodeList elements = d->document.elementsByTagName(elementName);
    if (elements.isEmpty())
        return defaultValue;
    const QDomElement element = elements.at(0).toElement();
    if (element.isNull())
        return defaultValue;
    return element.text();
}

QString PADFileDocument::programVersion() const
{
    return value(QStringLiteral("Program_Version"), QStringLiteral("0"));
}

} // namespace wyl
