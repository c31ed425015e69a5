// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <QHash>
#include <QIODevice>
#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>
#include <vector>

namespace wyl::detail {

/// Tells, from a file name alone, the MIME type that QMimeDatabase::mimeTypeForFile() gives a
/// regular file of that name, wherever the name settles it: when exactly one type's glob
/// "*.suffix" matches the name and no other glob of the database can. For every other name
/// (no suffix, a suffix shared by several types, a longer glob such as "*.tar.gz", or a glob
/// on the whole name such as "README*") the answer depends on more than the name, and the
/// database must be asked for the file itself.
class SuffixTypes
{
public:
    /// The table of the shared MIME database, made on first use.
    static const SuffixTypes& instance();

    /// The MIME type of a regular file called @p fileName, as a position in typeName(), or
    /// -1 when the name alone does not settle it.
    int typeId(QStringView fileName) const;
    /// The name of the MIME type at @p id, a value typeId() gave.
    const QString& typeName(int id) const { return m_typeNames.at(id); }

    /// Adds the glob patterns of a "globs2" file of the MIME database to @p globsByType, by
    /// type name.
    static void readGlobs(QIODevice* device, QHash<QString, QStringList>* globsByType);

    /// Builds the table from the glob patterns of each MIME type, by type name.
    explicit SuffixTypes(const QHash<QString, QStringList>& globsByType);

private:
    QString decideSuffix(const QString& suffix) const;

    // Lower-case suffix (text after the last dot) to the only type whose "*.suffix" glob
    // matches it; an empty value when several do.
    QHash<QString, QString> m_bySuffix;
    // Longer literal suffixes (".tar.gz"), lower case, by their last component ("gz").
    QHash<QString, QStringList> m_longer;
    // Globs on the last suffix with wildcards in it ("*.[1-9]"), as expressions on the suffix.
    std::vector<QRegularExpression> m_suffixPatterns;
    // Names or parts of names that some other glob may match, lower case: whole names
    // ("makefile"), beginnings ("readme"), and literal pieces of globs that begin with a
    // wildcard ("~", ".so.").
    QStringList m_names;
    QStringList m_prefixes;
    QStringList m_pieces;
    // Pieces starting with a character beyond ASCII, looked for everywhere.
    QStringList m_otherPieces;
    // The same by their first character where that is ASCII (in lower case), so that a name
    // is compared only with those that can match it where it stands. A name starting
    // otherwise is compared with all whole names and beginnings, and all of them are when
    // one of them starts otherwise.
    std::array<QStringList, 128> m_namesByStart;
    std::array<QStringList, 128> m_prefixesByStart;
    std::array<QStringList, 128> m_piecesByStart;
    bool m_otherNameStarts = false;

    struct Verdict
    {
        int id = -1;
        // Longer literal suffixes ending with this one, which a name must not end with.
        QStringList longer;
    };
    struct Recent
    {
        QString suffix;
        int verdict = -1;
    };
    // Suffixes as written decided so far, as positions in m_verdicts; the last few are also
    // kept in m_recent, looked up without making a string.
    mutable QStringList m_typeNames;
    mutable std::vector<Verdict> m_verdicts;
    mutable QHash<QString, int> m_decided;
    mutable std::array<Recent, 8> m_recent;
    mutable int m_nextRecent = 0;
};

} // namespace wyl::detail
