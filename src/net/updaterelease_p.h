// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <QDate>
#include <QString>

namespace wyl {

class PADFileDocument;

/// What a PAD file says about the release it announces, in the shape the new-version box
/// shows it: the version as written, the version as its four number elements give it, the
/// release date and the change information as plain text of a bounded size.
class UpdateRelease
{
public:
    /// The most lines of change information shown; more are cut with an ellipsis.
    static constexpr int MaximumNoteLines = 20;
    /// The longest line of change information shown; a longer one is cut with an ellipsis.
    static constexpr int MaximumLineLength = 240;

    UpdateRelease() = default;
    /// Reads Program_Version, Program_Version_Major, _Minor, _Patch and _Build,
    /// Program_Release_Year, _Month and _Day and Program_Change_Info of @p pad.
    explicit UpdateRelease(const PADFileDocument& pad);

    /// Program_Version without the white space around it.
    QString version() const { return m_version; }
    /// "major.minor.patch.build" from the four number elements, missing ones as 0; empty when
    /// the file has no Program_Version_Major or one of the four is no number.
    QString numberedVersion() const { return m_numberedVersion; }
    /// The release date; invalid when the file names none, or one that does not exist.
    QDate date() const { return m_date; }
    /// The change information as shapeNotes() makes it; empty when the file has none.
    QString notes() const { return m_notes; }

    /// @p text as plain text of at most MaximumNoteLines lines of at most MaximumLineLength
    /// characters: line ends of every kind become "\n", tabs spaces; control characters,
    /// the characters that reorder text (bidirectional overrides and isolates) and lone
    /// surrogates are dropped; white space at the ends of lines and of the text and runs of
    /// empty lines are removed. Markup stays as it is written.
    static QString shapeNotes(const QString& text);
    /// The date that the year, month and day elements name; invalid unless each is a plain
    /// number and together they name a day from 1970 to 9999.
    static QDate dateOf(const QString& year, const QString& month, const QString& day);

private:
    QString m_version;
    QString m_numberedVersion;
    QDate m_date;
    QString m_notes;
};

} // namespace wyl
