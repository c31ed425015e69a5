// SPDX-License-Identifier: LGPL-2.1-or-later
#include <wyl/utils.h>

#include "platform/account.h"
#include "platform/opener.h"

#include <QDesktopServices>
#include <QLocale>
#include <QStringList>
#include <QSysInfo>
#include <QUrl>

namespace wyl {

// Pads with zeros to at least three numbers, so that compareVersionStrings() can index 0 to 2
// unchecked: "2.1" gives 2, 1, 0. A part that is not wholly a number, as in "3-beta", counts as 0.
QList<int> Utils::splitVersionString(const QString& version)
{
    QList<int> numbers;
    const QStringList parts = version.split(QLatin1Char('.'), Qt::KeepEmptyParts);
    for (const QString& part : parts)
        numbers.append(part.toInt(nullptr, 10));
    while (numbers.size() < 3)
        numbers.append(0);
    return numbers;
}

int Utils::compareVersionStrings(const QString& first, const QString& second)
{
    const QList<int> a = splitVersionString(first);
    const QList<int> b = splitVersionString(second);
    for (int i = 0; i < 3; ++i) {
        if (a.at(i) != b.at(i))
            return a.at(i) < b.at(i) ? -1 : 1;
    }
    return 0;
}

QString Utils::encodeURL(const QString& text)
{
    // Percent-encoded text is pure ASCII, so Latin-1 loses nothing.
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

QString Utils::decodeURL(const QByteArray& text)
{
    return QUrl::fromPercentEncoding(text);
}

bool Utils::launchDefaultBrowser(const QString& url)
{
    return QDesktopServices::openUrl(QUrl(url));
}

void Utils::launchDefaultApplication(const QString& path)
{
    platform::openWithDefaultApplication(path);
}

std::string Utils::toStdString(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    // Ends at the first null character, which a QString may hold in its middle.
    return std::string(utf8.constData(), qstrnlen(utf8.constData(), utf8.size()));
}

QString Utils::canonicalLanguageKey()
{
    // The English name from the default locale, such as "German", not a code like "de".
    return QLocale::languageToString(QLocale().language());
}

QString Utils::os()
{
    return QStringLiteral("linux");
}

QString Utils::osVersionString()
{
    return QSysInfo::productVersion();
}

QString AccountInformation::username()
{
    return platform::loginName();
}

QString AccountInformation::fullUsername()
{
    return platform::fullName();
}

} // namespace wyl
