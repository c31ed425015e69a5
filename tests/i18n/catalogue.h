// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <QFile>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

// Reading and writing Qt Linguist catalogues (.ts), and compiling them, for the tests.
namespace catalogue {

// One message of a catalogue. With numerus set, read() puts the text into numerusForms and leaves
// translation empty; otherwise it is the other way round.
struct Message
{
    QString context;
    QString source;
    QString comment;
    QString translation;
    QString type; // "unfinished", "vanished", "obsolete" or empty when finished
    bool numerus = false;
    QStringList numerusForms;
};

// What read() returns. An empty error means the whole file was parsed; after a parse error,
// messages still holds those completed before it.
struct Catalogue
{
    QString language;
    QList<Message> messages;
    QString error;
};

// Goes through the file once. A context's name comes before its messages, so the last name seen is
// kept and copied into each message that follows.
inline Catalogue read(const QString& path)
{
    Catalogue result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.error = file.errorString();
        return result;
    }
    QXmlStreamReader xml(&file);
    QString context;
    Message message;
    while (!xml.atEnd()) {
        xml.readNext();
        // A message is stored only at its end tag, once its child elements have filled it in, so
        // one cut off by a parse error is left out.
        if (xml.isEndElement() && xml.name() == QLatin1String("message")) {
            result.messages.append(message);
            continue;
        }
        if (!xml.isStartElement())
            continue;
        const auto name = xml.name();
        const QXmlStreamAttributes attributes = xml.attributes();
        if (name == QLatin1String("TS")) {
            result.language = attributes.value(QLatin1String("language")).toString();
        } else if (name == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (name == QLatin1String("message")) {
            // Starting afresh keeps a comment or plural forms of the previous message from leaking
            // into one that has none.
            message = Message();
            message.context = context;
            message.numerus = attributes.value(QLatin1String("numerus")) == QLatin1String("yes");
        } else if (name == QLatin1String("source")) {
            message.source = xml.readElementText();
        } else if (name == QLatin1String("comment")) {
            message.comment = xml.readElementText();
        } else if (name == QLatin1String("translation")) {
            // For a plural message, readElementText() would stop with an error at the first child
            // element, so the loop moves on and collects the forms itself.
            message.type = attributes.value(QLatin1String("type")).toString();
            // A plural message keeps its forms in <numerusform> children.
            if (!message.numerus)
                message.translation = xml.readElementText();
        } else if (name == QLatin1String("numerusform")) {
            message.numerusForms.append(xml.readElementText());
        }
    }
    // A parse error also makes atEnd() true, so the loop ends on either and only this check tells
    // them apart.
    if (xml.hasError())
        result.error = xml.errorString();
    return result;
}

// Whatever the type says, having one means not finished. A plural needs text in each form: "%n
// file" beside an empty form gives false.
inline bool isFinished(const Message& message)
{
    if (!message.type.isEmpty())
        return false;
    if (message.numerus) {
        // Without this, the loop below would find nothing empty and report a plural without forms
        // as finished.
        if (message.numerusForms.isEmpty())
            return false;
        for (const QString& form : message.numerusForms) {
            if (form.isEmpty())
                return false;
        }
        return true;
    }
    return !message.translation.isEmpty();
}

// Writes a finished catalogue of @p messages and compiles it into @p qmPath with lrelease.
inline bool compile(const QString& lrelease, const QString& language,
    const QList<Message>& messages, const QString& tsPath, const QString& qmPath)
{
    QFile file(tsPath);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QXmlStreamWriter xml(&file);
    xml.writeStartDocument();
    xml.writeDTD(QStringLiteral("<!DOCTYPE TS>"));
    xml.writeStartElement(QStringLiteral("TS"));
    xml.writeAttribute(QStringLiteral("version"), QStringLiteral("2.1"));
    xml.writeAttribute(QStringLiteral("language"), language);
    // Each message gets a context element of its own, even when names repeat. Type and plural
    // forms are not written.
    for (const Message& message : messages) {
        xml.writeStartElement(QStringLiteral("context"));
        xml.writeTextElement(QStringLiteral("name"), message.context);
        xml.writeStartElement(QStringLiteral("message"));
        xml.writeTextElement(QStringLiteral("source"), message.source);
        if (!message.comment.isEmpty())
            xml.writeTextElement(QStringLiteral("comment"), message.comment);
        xml.writeTextElement(QStringLiteral("translation"), message.translation);
        xml.writeEndElement();
        xml.writeEndElement();
    }
    // Also closes the TS element, still open here.
    xml.writeEndDocument();
    // Flushes the text to disk before lrelease, a separate process, reads it.
    file.close();
    QProcess process;
    process.start(lrelease, { QStringLiteral("-silent"), tsPath, QStringLiteral("-qm"), qmPath });
    // False too when lrelease cannot start or takes over 60 seconds; the exit code counts only
    // after a normal exit.
    return process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit
        && process.exitCode() == 0 && QFile::exists(qmPath);
}

} // namespace catalogue
