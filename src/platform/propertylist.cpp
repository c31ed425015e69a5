// SPDX-License-Identifier: LGPL-2.1-or-later
#include "platform/propertylist.h"

#include <QDateTime>
#include <QFile>
#include <QXmlStreamReader>

namespace wyl::platform {

namespace {

// Turns the text of an XML property list into a map of QVariants, all or nothing.
// PropertyList::load() reads a file of bounded size and hands its bytes to parse(), which runs a
// Parser over them. The parser walks one forward-only XML stream: readValue() handles a single
// element and calls readDict() or readArray() for containers, which call it again for their
// entries. Each reader must leave the stream on the end tag of its element, or the caller's loop
// loses its place. The first failure is recorded with its line and passed up as false.
class Parser
{
public:
    explicit Parser(const QByteArray& data)
        : m_xml(data)
    {
    }

    bool parse(QVariantMap* result)
    {
        if (!m_xml.readNextStartElement())
            return fail(QStringLiteral("no root element"));
        if (m_xml.name() != QLatin1String("plist"))
            return fail(QStringLiteral("the root element is not <plist>"));
        // Steps from <plist> to its first child; a list with an array at its top is refused here.
        if (!m_xml.readNextStartElement() || m_xml.name() != QLatin1String("dict"))
            return fail(QStringLiteral("the property list does not hold a dictionary"));
        QVariant top;
        if (!readValue(&top))
            return false;
        // Nothing but the closing </plist> may follow the dictionary.
        if (m_xml.readNextStartElement())
            return fail(QStringLiteral("unexpected element <%1> after the dictionary")
                            .arg(m_xml.name().toString()));
        // Reads on past </plist>, so that malformed content after it comes up as a reader error.
        while (!m_xml.atEnd())
            m_xml.readNext();
        if (m_xml.hasError() && m_xml.error() != QXmlStreamReader::PrematureEndOfDocumentError)
            return fail(QString());
        *result = top.toMap();
        return true;
    }

    QString errorString() const { return m_error; }

private:
    bool fail(const QString& reason)
    {
        // The innermost failure is reported first and wins. The reader's own message goes before
        // the given reason, so callers that have just seen hasError() pass an empty one.
        if (m_error.isEmpty()) {
            m_error = m_xml.hasError() ? m_xml.errorString() : reason;
            m_error += QStringLiteral(" (line %1)").arg(m_xml.lineNumber());
        }
        return false;
    }

    // Reads the value element the reader stands on, up to and including its end tag.
    bool readValue(QVariant* value)
    {
        // This view points into the reader's own storage and may not be used once the reader moves
        // on, so flag is worked out before the skip and elementName is a copy.
        const QStringView name = m_xml.name();
        const bool isDict = name == QLatin1String("dict");
        if (isDict || name == QLatin1String("array")) {
            // Each level costs stack; a file nested without end must fail, not crash.
            if (m_depth == maximumDepth)
                return fail(QStringLiteral("the property list is nested too deeply"));
            // The top dictionary raises this to 1, so 256 containers can be open at once and the
            // 257th fails.
            ++m_depth;
            const bool ok = isDict ? readDict(value) : readArray(value);
            --m_depth;
            return ok;
        }
        if (name == QLatin1String("true") || name == QLatin1String("false")) {
            const bool flag = name == QLatin1String("true");
            m_xml.skipCurrentElement();
            *value = flag;
            return !m_xml.hasError() || fail(QString());
        }
        const QString elementName = name.toString();
        // A child element inside a plain value is an error to readElementText(), so
        // <string><b/></string> fails here.
        const QString text = m_xml.readElementText();
        if (m_xml.hasError())
            return fail(QString());
        if (elementName == QLatin1String("string")) {
            *value = text;
        } else if (elementName == QLatin1String("integer")) {
            bool ok = false;
            // Decimal only, and within 64 bits: " 42 " gives 42, while "0x10" and
            // 9223372036854775808 fail.
            const qlonglong number = text.trimmed().toLongLong(&ok);
            if (!ok)
                return fail(QStringLiteral("\"%1\" is not an integer").arg(text));
            *value = number;
        } else if (elementName == QLatin1String("real")) {
            bool ok = false;
            const double number = text.trimmed().toDouble(&ok);
            if (!ok)
                return fail(QStringLiteral("\"%1\" is not a number").arg(text));
            *value = number;
        } else if (elementName == QLatin1String("date")) {
            *value = QDateTime::fromString(text.trimmed(), Qt::ISODate);
        } else if (elementName == QLatin1String("data")) {
            *value = QByteArray::fromBase64(text.toLatin1());
        } else {
            return fail(QStringLiteral("unknown element <%1>").arg(elementName));
        }
        return true;
    }

    bool readDict(QVariant* value)
    {
        QVariantMap map;
        // Ends at this dictionary's own </dict> but also on a reader error; the hasError() test
        // after the loop tells them apart. An empty <dict/> gives an empty map.
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() != QLatin1String("key"))
                return fail(
                    QStringLiteral("<%1> where a <key> was expected").arg(m_xml.name().toString()));
            const QString key = m_xml.readElementText();
            if (m_xml.hasError())
                return fail(QString());
            // False when </dict> comes straight after the key.
            if (!m_xml.readNextStartElement())
                return fail(QStringLiteral("the key \"%1\" has no value").arg(key));
            QVariant entry;
            if (!readValue(&entry))
                return false;
            // A key that appears twice keeps its last value.
            map.insert(key, entry);
        }
        if (m_xml.hasError())
            return fail(QString());
        *value = map;
        return true;
    }

    bool readArray(QVariant* value)
    {
        QVariantList list;
        // Ends at </array> or on a reader error, as in readDict(); entries may differ in type.
        while (m_xml.readNextStartElement()) {
            QVariant entry;
            if (!readValue(&entry))
                return false;
            list.append(entry);
        }
        if (m_xml.hasError())
            return fail(QString());
        *value = list;
        return true;
    }

    // Real lists are a handful of levels deep.
    static constexpr int maximumDepth = 256;

    QXmlStreamReader m_xml;
    QString m_error;
    int m_depth = 0;
};

} // namespace

PropertyList PropertyList::load(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        PropertyList list;
        list.m_error = file.errorString();
        return list;
    }
    // An Info.plist is a few kilobytes; anything far larger is not one.
    constexpr qint64 limit = 4 * 1024 * 1024;
    // The limit is 4194304 bytes, and a file of exactly that size still passes.
    if (file.size() > limit) {
        PropertyList list;
        list.m_error = QStringLiteral("the file is too large for a property list");
        return list;
    }
    // The read is capped too, since size() need not match what the file yields, as with a pipe.
    return parse(file.read(limit));
}

PropertyList PropertyList::parse(const QByteArray& data)
{
    PropertyList list;
    // Caught before the XML reader sees it, so that the message names the real cause instead of a
    // syntax error.
    if (data.startsWith("bplist")) {
        list.m_error = QStringLiteral("binary property lists are not supported");
        return list;
    }
    Parser parser(data);
    QVariantMap values;
    if (parser.parse(&values)) {
        // Values are taken over only after a full parse, so a failed list stays empty and invalid.
        list.m_values = values;
        list.m_valid = true;
    } else {
        list.m_error = parser.errorString();
    }
    return list;
}

QVariant PropertyList::value(const QString& key, const QVariant& defaultValue) const
{
    return m_values.value(key, defaultValue);
}

} // namespace wyl::platform
