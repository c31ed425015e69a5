// SPDX-License-Identifier: LGPL-2.1-or-later
#include "filetypes_p.h"

#include <QFile>
#include <QMimeDatabase>
#include <QMimeType>
#include <QStandardPaths>

namespace wyl::detail {

namespace {

bool isWildcard(QChar c)
{
    return c == QLatin1Char('*') || c == QLatin1Char('?') || c == QLatin1Char('[');
}

// The literal pieces of a glob between its wildcards ("*", "?" and "[...]").
QStringList literalPieces(const QString& glob)
{
    QStringList pieces;
    QString piece;
    for (int i = 0; i < glob.size(); ++i) {
        const QChar c = glob.at(i);
        if (!isWildcard(c)) {
            piece.append(c);
            continue;
        }
        if (!piece.isEmpty())
            pieces.append(std::exchange(piece, QString()));
        if (c == QLatin1Char('[')) {
            const int end = glob.indexOf(QLatin1Char(']'), i + 1);
            i = end < 0 ? glob.size() : end;
        }
    }
    if (!piece.isEmpty())
        pieces.append(piece);
    return pieces;
}

bool hasWildcard(const QString& glob)
{
    return std::any_of(glob.begin(), glob.end(), isWildcard);
}

char16_t asciiLower(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c;
}

// Whether @p name holds @p lower (lower case) at @p at, compared as Qt::CaseInsensitive
// does. Every name is compared with all the globs, so ASCII, which file names mostly are,
// is compared here without a call per character.
bool holdsAt(QStringView name, qsizetype at, const QString& lower)
{
    if (name.size() - at < lower.size())
        return false;
    for (qsizetype k = 0; k < lower.size(); ++k) {
        const char16_t c = name.at(at + k).unicode();
        const char16_t p = lower.at(k).unicode();
        if (c >= 128 || p >= 128)
            return name.mid(at, lower.size()).compare(lower, Qt::CaseInsensitive) == 0;
        if (asciiLower(c) != p)
            return false;
    }
    return true;
}

} // namespace

const SuffixTypes& SuffixTypes::instance()
{
    // The glob patterns come from the "globs2" files that update-mime-database writes beside
    // the cache the database reads. Asking QMimeType::globPatterns() of every type instead
    // makes the database parse the description of every type it knows, with all its
    // translations: some 50 ms and 8 MB. Without such files (a database built into Qt) the
    // table stays empty and every name is asked of the database.
    static const SuffixTypes table = [] {
        QHash<QString, QStringList> globs;
        const QStringList files = QStandardPaths::locateAll(
            QStandardPaths::GenericDataLocation, QStringLiteral("mime/globs2"));
        for (const QString& path : files) {
            QFile file(path);
            if (file.open(QIODevice::ReadOnly))
                readGlobs(&file, &globs);
        }
        return SuffixTypes(globs);
    }();
    return table;
}

void SuffixTypes::readGlobs(QIODevice* device, QHash<QString, QStringList>* globsByType)
{
    // Lines read "weight:type:glob[:flags]".
    while (!device->atEnd()) {
        const QByteArray line = device->readLine().trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        const QList<QByteArray> fields = line.split(':');
        if (fields.size() < 3 || fields.at(2) == "__NOGLOBS__")
            continue;
        (*globsByType)[QString::fromUtf8(fields.at(1))].append(QString::fromUtf8(fields.at(2)));
    }
}

SuffixTypes::SuffixTypes(const QHash<QString, QStringList>& globsByType)
{
    for (auto it = globsByType.begin(); it != globsByType.end(); ++it) {
        for (const QString& glob : it.value()) {
            const QString lower = glob.toLower();
            const QString rest = lower.mid(2);
            if (lower.startsWith(QLatin1String("*.")) && !rest.isEmpty() && !hasWildcard(rest)) {
                const int dot = rest.lastIndexOf(QLatin1Char('.'));
                if (dot < 0) {
                    // A suffix claimed by two types settles neither: it keeps no type. A set
                    // of types per suffix would cost a table of its own for each of about a
                    // thousand suffixes, while the table is made.
                    const auto known = m_bySuffix.find(rest);
                    if (known == m_bySuffix.end())
                        m_bySuffix.insert(rest, it.key());
                    else if (*known != it.key())
                        known->clear();
                } else {
                    m_longer[rest.mid(dot + 1)].append(lower.mid(1));
                }
            } else if (lower.startsWith(QLatin1String("*.")) && !rest.contains(QLatin1Char('.'))
                && !rest.contains(QLatin1Char('*'))) {
                m_suffixPatterns.push_back(QRegularExpression::fromWildcard(rest));
            } else if (!hasWildcard(lower)) {
                m_names.append(lower);
            } else if (!isWildcard(lower.at(0))) {
                m_prefixes.append(lower.left(
                    int(std::find_if(lower.begin(), lower.end(), isWildcard) - lower.begin())));
            } else {
                const QStringList pieces = literalPieces(lower);
                if (pieces.isEmpty()) {
                    // A glob of wildcards only may match any name.
                    m_prefixes.append(QString());
                } else {
                    m_pieces.append(*std::max_element(pieces.begin(), pieces.end(),
                        [](const QString& a, const QString& b) { return a.size() < b.size(); }));
                }
            }
        }
    }
    m_names.removeDuplicates();
    m_prefixes.removeDuplicates();
    m_pieces.removeDuplicates();
    auto byStart = [this](const QStringList& list, std::array<QStringList, 128>& table) {
        for (const QString& start : list) {
            const char16_t first = start.isEmpty() ? 0xffff : start.at(0).unicode();
            if (first < 128)
                table[first].append(start);
            else
                m_otherNameStarts = true;
        }
    };
    byStart(m_names, m_namesByStart);
    byStart(m_prefixes, m_prefixesByStart);
    for (const QString& piece : std::as_const(m_pieces)) {
        const char16_t first = piece.at(0).unicode();
        if (first < 128)
            m_piecesByStart[first].append(piece);
        else
            m_otherPieces.append(piece);
    }
}

QString SuffixTypes::decideSuffix(const QString& suffix) const
{
    const QString lower = suffix.toLower();
    const QString type = m_bySuffix.value(lower);
    if (type.isEmpty())
        return type;
    for (const QRegularExpression& pattern : m_suffixPatterns) {
        if (pattern.match(lower).hasMatch())
            return QString();
    }
    // Some globs match in one case only ("*.gs" but not "*.GS"), which the glob patterns do
    // not tell; the database's own matching of a name with this suffix, as written, does.
    const QList<QMimeType> matched
        = QMimeDatabase().mimeTypesForFileName(QStringLiteral("x.") + suffix);
    if (matched.size() != 1 || matched.first().name() != type)
        return QString();
    return type;
}

int SuffixTypes::typeId(QStringView fileName) const
{
    // A glob "*.png" wants something before its dot: the database does not give a hidden
    // file called ".png" the type of its suffix.
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    if (dot <= 0 || dot == fileName.size() - 1)
        return -1;
    const char16_t start = fileName.at(0).unicode();
    const bool allStarts = m_otherNameStarts || start >= 128;
    for (const QString& name : allStarts ? m_names : m_namesByStart[asciiLower(start)]) {
        if (name.size() == fileName.size() && holdsAt(fileName, 0, name))
            return -1;
    }
    for (const QString& prefix : allStarts ? m_prefixes : m_prefixesByStart[asciiLower(start)]) {
        if (holdsAt(fileName, 0, prefix))
            return -1;
    }
    // The pieces are looked for only where one of their first characters stands.
    for (qsizetype i = 0; i < fileName.size(); ++i) {
        const char16_t u = fileName.at(i).unicode();
        const char16_t c = u < 128 ? asciiLower(u) : fileName.at(i).toLower().unicode();
        if (c >= 128)
            continue;
        for (const QString& piece : m_piecesByStart[c]) {
            if (holdsAt(fileName, i, piece))
                return -1;
        }
    }
    for (const QString& piece : m_otherPieces) {
        if (fileName.contains(piece, Qt::CaseInsensitive))
            return -1;
    }

    const QStringView suffix = fileName.mid(dot + 1);
    int verdict = -1;
    for (const Recent& recent : m_recent) {
        if (recent.verdict >= 0 && recent.suffix.size() == suffix.size()
            && recent.suffix.at(0) == suffix.at(0) && recent.suffix == suffix) {
            verdict = recent.verdict;
            break;
        }
    }
    if (verdict < 0) {
        const QString key = suffix.toString();
        auto it = m_decided.constFind(key);
        if (it == m_decided.constEnd()) {
            Verdict decided;
            const QString type = decideSuffix(key);
            if (!type.isEmpty()) {
                decided.id = int(m_typeNames.indexOf(type));
                if (decided.id < 0) {
                    decided.id = int(m_typeNames.size());
                    m_typeNames.append(type);
                }
                decided.longer = m_longer.value(key.toLower());
            }
            m_verdicts.push_back(decided);
            it = m_decided.insert(key, int(m_verdicts.size()) - 1);
        }
        verdict = it.value();
        m_recent[m_nextRecent] = { key, verdict };
        m_nextRecent = (m_nextRecent + 1) % int(m_recent.size());
    }
    const Verdict& decided = m_verdicts[size_t(verdict)];
    for (const QString& ending : decided.longer) {
        if (fileName.endsWith(ending, Qt::CaseInsensitive))
            return -1;
    }
    return decided.id;
}

} // namespace wyl::detail
