// SPDX-License-Identifier: LGPL-2.1-or-later
#include "versionorder_p.h"

#include <QList>
#include <QStringView>

namespace wyl {

namespace {

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool isLetter(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
        || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

// A run of digits without its leading zeros, so that numbers of any size compare by length
// first and then digit by digit.
QStringView number(QStringView digits)
{
    while (digits.size() > 1 && digits.front() == QLatin1Char('0'))
        digits = digits.mid(1);
    return digits;
}

int compareNumbers(QStringView a, QStringView b)
{
    a = number(a);
    b = number(b);
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    const int order = a.compare(b);
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

// The rank of a pre-release word; words that are none of these come after them.
int stageOf(const QString& word)
{
    static const QList<QStringList> stages {
        { QStringLiteral("dev"), QStringLiteral("snapshot"), QStringLiteral("nightly") },
        { QStringLiteral("alpha"), QStringLiteral("a") },
        { QStringLiteral("beta"), QStringLiteral("b") },
        { QStringLiteral("pre"), QStringLiteral("preview") },
        { QStringLiteral("rc"), QStringLiteral("c"), QStringLiteral("cr") },
    };
    for (int i = 0; i < stages.size(); ++i) {
        if (stages.at(i).contains(word))
            return i;
    }
    return int(stages.size());
}

struct Parsed
{
    QList<QStringView> release;
    // Runs of digits and runs of letters (in lower case) of the suffix, in order.
    QStringList suffix;
};

Parsed parse(const QString& text)
{
    Parsed parsed;
    QStringView rest = QStringView(text).trimmed();
    if (rest.size() > 1 && (rest.front() == QLatin1Char('v') || rest.front() == QLatin1Char('V'))
        && isDigit(rest.at(1)))
        rest = rest.mid(1);
    qsizetype i = 0;
    while (i < rest.size() && isDigit(rest.at(i))) {
        const qsizetype start = i;
        while (i < rest.size() && isDigit(rest.at(i)))
            ++i;
        parsed.release.append(rest.mid(start, i - start));
        if (i + 1 < rest.size() && rest.at(i) == QLatin1Char('.') && isDigit(rest.at(i + 1)))
            ++i;
        else
            break;
    }
    rest = rest.mid(i);
    if (const qsizetype plus = rest.indexOf(QLatin1Char('+')); plus >= 0)
        rest = rest.left(plus);
    for (qsizetype j = 0; j < rest.size();) {
        const QChar c = rest.at(j);
        if (!isDigit(c) && !isLetter(c)) {
            ++j;
            continue;
        }
        const bool digits = isDigit(c);
        const qsizetype start = j;
        while (j < rest.size() && (digits ? isDigit(rest.at(j)) : isLetter(rest.at(j))))
            ++j;
        const QStringView run = rest.mid(start, j - start);
        parsed.suffix.append(digits ? number(run).toString() : run.toString().toLower());
    }
    return parsed;
}

int compareIdentifiers(const QString& a, const QString& b)
{
    const bool aNumber = isDigit(a.front());
    const bool bNumber = isDigit(b.front());
    if (aNumber && bNumber)
        return compareNumbers(a, b);
    // A number comes before a word, as in semantic versioning.
    if (aNumber != bNumber)
        return aNumber ? -1 : 1;
    const int stageA = stageOf(a);
    const int stageB = stageOf(b);
    if (stageA != stageB)
        return stageA < stageB ? -1 : 1;
    // Two spellings of one stage ("b", "beta") are the same stage.
    if (stageA < stageOf(QString()))
        return 0;
    const int order = a.compare(b);
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

} // namespace

int VersionOrder::compare(const QString& first, const QString& second)
{
    const Parsed a = parse(first);
    const Parsed b = parse(second);
    static const QString zero = QStringLiteral("0");
    const qsizetype numbers = qMax(a.release.size(), b.release.size());
    for (qsizetype i = 0; i < numbers; ++i) {
        const int order = compareNumbers(i < a.release.size() ? a.release.at(i) : QStringView(zero),
            i < b.release.size() ? b.release.at(i) : QStringView(zero));
        if (order != 0)
            return order;
    }
    // The release itself comes after all of its pre-releases.
    if (a.suffix.isEmpty() != b.suffix.isEmpty())
        return a.suffix.isEmpty() ? 1 : -1;
    const qsizetype common = qMin(a.suffix.size(), b.suffix.size());
    for (qsizetype i = 0; i < common; ++i) {
        if (const int order = compareIdentifiers(a.suffix.at(i), b.suffix.at(i)); order != 0)
            return order;
    }
    if (a.suffix.size() != b.suffix.size())
        return a.suffix.size() < b.suffix.size() ? -1 : 1;
    return 0;
}

} // namespace wyl
