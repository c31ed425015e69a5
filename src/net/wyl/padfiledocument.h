// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <wyl/wyl_export.h>

#include <QString>

#include <memory>

namespace wyl {

/// A PAD file (Portable Application Description, the XML format in which publishers describe
/// a program and its current version), read from text and asked for its elements by name.
///
/// Text that is not well-formed XML, and elements nested deeper than MaximumDepth, give a
/// document without elements: every value() is then its default. Reading costs time in
/// proportion to the text's length. The document is not copied.
///
/// UpdateService reads the PAD file an UpdateSession downloaded with it; use it directly to
/// show more of what a PAD file says, from a download or a file:
/// @snippet net/padfiledocument.cpp read
///
/// A document is no QObject and shares nothing with other documents: it may be made and read
/// on any thread, one thread at a time for each document.
///
/// @see UpdateSession, UpdateService
class WYL_EXPORT PADFileDocument
{
public:
    /// The deepest nesting of elements read; real PAD files use fewer than ten levels.
    static constexpr int MaximumDepth = 256;

    /// Reads @p content; a parse failure is not reported.
    explicit PADFileDocument(const QString& content);
    virtual ~PADFileDocument();

    PADFileDocument(const PADFileDocument&) = delete;
    PADFileDocument& operator=(const PADFileDocument&) = delete;

    /// The text of the first element named @p elementName (case-sensitive, at any depth, in
    /// document order), all its text joined with white space kept; @p defaultValue when the
    /// document has no such element. An element that is present but empty gives "".
    QString value(const QString& elementName, const QString& defaultValue) const;

    /// The program's version, value("Program_Version", "0").
    QString programVersion() const;

private:
    class Private;
    std::unique_ptr<Private> const d;
};

} // namespace wyl
