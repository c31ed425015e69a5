// SPDX-License-Identifier: LGPL-2.1-or-later
#include <wyl/padfiledocument.h>

#include <QHash>
#include <QList>
#include <QXmlStreamReader>

namespace wyl {

namespace {

// Where the text of an element lies in the document's text: the text below an element is one
// piece of the document's text in document order, so two offsets describe it.
struct Span
{
    qsizetype begin = 0;
    qsizetype end = -1;
};

} // namespace

class WYL_NO_EXPORT PADFileDocument::Private
{
public:
    bool read(const QString& content);

    // Every piece of character data of the document, joined in document order.
    QString text;
    // The first element of each name, in document order: its index in spans.
    QHash<QString, qsizetype> firstElements;
    QList<Span> spans;
};

// One pass over the text, so that the cost grows with its size alone; only the first element
// of each name is remembered, and only the open elements are on the stack, which the depth
// limit bounds.
bool PADFileDocument::Private::read(const QString& content)
{
    QXmlStreamReader reader(content);
    reader.setNamespaceProcessing(false);
    // For each open element, the index of the span it fills in, or -1 when an earlier element
    // of its name came first.
    QList<qsizetype> open;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement: {
            if (open.size() >= MaximumDepth)
                return false;
            const QString name = reader.qualifiedName().toString();
            qsizetype index = -1;
            if (!firstElements.contains(name)) {
                index = spans.size();
                firstElements.insert(name, index);
                spans.append(Span { text.size(), -1 });
            }
            open.append(index);
            break;
        }
        case QXmlStreamReader::EndElement:
            if (open.isEmpty())
                return false;
            if (const qsizetype index = open.takeLast(); index >= 0)
                spans[index].end = text.size();
            break;
        case QXmlStreamReader::Characters:
            // Text that is only white space between elements is layout, not content; in
            // CDATA it is content.
            if (!open.isEmpty() && (reader.isCDATA() || !reader.text().trimmed().isEmpty()))
                text += reader.text();
            break;
        default:
            break;
        }
    }
    return !reader.hasError() && open.isEmpty();
}

PADFileDocument::PADFileDocument(const QString& content)
    : d(std::make_unique<Private>())
{
    // A failed parse leaves the document empty, which is all callers need to know.
    if (!d->read(content)) {
        d->firstElements.clear();
        d->spans.clear();
        d->text.clear();
    }
    d->text.squeeze();
}

PADFileDocument::~PADFileDocument() = default;

QString PADFileDocument::value(const QString& elementName, const QString& defaultValue) const
{
    const auto found = d->firstElements.constFind(elementName);
    if (found == d->firstElements.cend())
        return defaultValue;
    const Span& span = d->spans.at(*found);
    return d->text.mid(span.begin, span.end - span.begin);
}

QString PADFileDocument::programVersion() const
{
    return value(QStringLiteral("Program_Version"), QStringLiteral("0"));
}

} // namespace wyl
