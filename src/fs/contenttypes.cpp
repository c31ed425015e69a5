// SPDX-License-Identifier: LGPL-2.1-or-later
#include "contenttypes_p.h"

#include <QByteArray>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

namespace wyl::detail {

namespace {

// As much of a file as the database looks at for its content.
constexpr qsizetype contentSize = 16384;

bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// The globs of the database whose match can tell apart names that differ only in digits:
// those with a digit, a '?' or a character class. Nearly all are a plain "*.suffix", which a
// comparison of the end answers; the rest are tried as patterns.
struct DigitGlobs
{
    QStringList suffixes;
    std::vector<QRegularExpression> patterns;
    // Every glob, matched without regard to case, by the types it stands for: the suffixes of
    // "*.suffix" globs, and the others as patterns.
    QHash<QString, QStringList> typesBySuffix;
    std::vector<std::pair<QRegularExpression, QString>> others;

    DigitGlobs()
    {
        QMimeDatabase database;
        const QList<QMimeType> types = database.allMimeTypes();
        for (const QMimeType& type : types) {
            const QStringList globs = type.globPatterns();
            for (const QString& glob : globs) {
                const QStringView tail = QStringView(glob).mid(2);
                const bool plainSuffix = glob.startsWith(QLatin1String("*."))
                    && !tail.contains(QLatin1Char('*')) && !tail.contains(QLatin1Char('?'))
                    && !tail.contains(QLatin1Char('['));
                if (plainSuffix) {
                    typesBySuffix[tail.toString().toLower()].append(type.name());
                } else {
                    others.emplace_back(
                        QRegularExpression(QRegularExpression::wildcardToRegularExpression(glob),
                            QRegularExpression::CaseInsensitiveOption),
                        type.name());
                }
                const bool sensitive = std::any_of(glob.cbegin(), glob.cend(), [](QChar c) {
                    return c.isDigit() || c == QLatin1Char('?') || c == QLatin1Char('[');
                });
                if (!sensitive)
                    continue;
                if (plainSuffix) {
                    suffixes.append(glob.mid(1));
                    continue;
                }
                // Either case: a glob may be matched with or without regard to case, which
                // the types do not tell.
                const QString expression = QRegularExpression::wildcardToRegularExpression(
                    glob, QRegularExpression::DefaultWildcardConversion);
                patterns.emplace_back(expression);
                patterns.emplace_back(expression, QRegularExpression::CaseInsensitiveOption);
            }
        }
        suffixes.removeDuplicates();
        for (QRegularExpression& pattern : patterns)
            pattern.optimize();
        for (auto& [pattern, type] : others)
            pattern.optimize();
    }

    /// The types of every glob that matches @p name in either case: all that the database
    /// can find for the name, and perhaps more.
    QSet<QString> typesMatching(const QString& name) const
    {
        QSet<QString> found;
        for (qsizetype dot = name.indexOf(QLatin1Char('.')); dot >= 0;
             dot = name.indexOf(QLatin1Char('.'), dot + 1)) {
            const auto it = typesBySuffix.constFind(name.mid(dot + 1).toLower());
            if (it != typesBySuffix.constEnd())
                found.unite(QSet<QString>(it->cbegin(), it->cend()));
        }
        for (const auto& [pattern, type] : others) {
            if (pattern.match(name).hasMatch())
                found.insert(type);
        }
        return found;
    }

    static const DigitGlobs& instance()
    {
        static const DigitGlobs globs;
        return globs;
    }
};

} // namespace

ContentTypes::ContentTypes(const QString& folder)
    : m_prefix(folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/'))
{
    m_folderFd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

ContentTypes::~ContentTypes()
{
    if (m_folderFd >= 0)
        ::close(m_folderFd);
}

QString ContentTypes::shapeOf(const QString& name)
{
    const DigitGlobs& globs = DigitGlobs::instance();
    QString shape = name;
    for (QChar& c : shape) {
        if (isAsciiDigit(c))
            c = QLatin1Char('0');
    }
    // Then which of the globs digits matter to match the name, each in both cases.
    shape += QChar(0);
    for (qsizetype i = 0; i < globs.suffixes.size(); ++i) {
        const QString& suffix = globs.suffixes.at(i);
        if (name.endsWith(suffix, Qt::CaseInsensitive)) {
            shape += QString::number(i);
            shape += name.endsWith(suffix, Qt::CaseSensitive) ? QLatin1Char('s') : QLatin1Char('i');
        }
    }
    shape += QChar(0);
    for (size_t i = 0; i < globs.patterns.size(); ++i) {
        if (globs.patterns[i].match(name).hasMatch()) {
            shape += QString::number(i);
            shape += QLatin1Char(',');
        }
    }
    return shape;
}

ContentTypes::Shape ContentTypes::judge(const QString& name)
{
    const QList<QMimeType> byName = m_database.mimeTypesForFileName(name);
    if (byName.isEmpty())
        return { Shape::ByContent, {} };
    // The database takes the type of the only glob that matches, whatever the content; a
    // name that more globs match, of other types, has its content looked at.
    if (byName.size() == 1
        && DigitGlobs::instance().typesMatching(name) == QSet<QString> { byName.first().name() })
        return { Shape::ByName, byName.first() };
    return { Shape::ByBoth, {} };
}

QMimeType ContentTypes::typeOf(const QString& name)
{
    const QString path = m_prefix + name;
    if (m_folderFd < 0)
        return m_database.mimeTypeForFile(path);
    const QString shape = shapeOf(name);
    auto known = m_shapes.constFind(shape);
    if (known == m_shapes.constEnd())
        known = m_shapes.insert(shape, judge(name));
    const QByteArray localName = QFile::encodeName(name);
    // Anything but a regular file (a folder, a pipe, a device), and one that cannot be read,
    // the database looks at itself.
    if (known->kind == Shape::ByName) {
        struct stat info;
        if (::fstatat(m_folderFd, localName.constData(), &info, 0) == 0 && S_ISREG(info.st_mode))
            return known->type;
        return m_database.mimeTypeForFile(path);
    }
    if (known->kind == Shape::ByBoth)
        return m_database.mimeTypeForFile(path);
    const int fd
        = ::openat(m_folderFd, localName.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return m_database.mimeTypeForFile(path);
    struct stat info;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return m_database.mimeTypeForFile(path);
    }
    QByteArray content(contentSize, Qt::Uninitialized);
    qsizetype got = 0;
    bool failed = false;
    while (got < contentSize) {
        const ssize_t n = ::read(fd, content.data() + got, size_t(contentSize - got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            failed = true;
        if (n <= 0)
            break;
        got += n;
    }
    ::close(fd);
    if (failed)
        return m_database.mimeTypeForFile(path);
    content.truncate(got);
    // With no glob to weigh against, the database gives the type of the content.
    return m_database.mimeTypeForData(content);
}

} // namespace wyl::detail
