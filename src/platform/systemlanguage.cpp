// SPDX-License-Identifier: LGPL-2.1-or-later
#include "platform/systemlanguage.h"

#include <QLocale>
#include <QStringList>

namespace wyl::platform {

QString bareLanguageCode(const QString& tag)
{
    int end = 0;
    while (end < tag.size() && tag.at(end).isLetter())
        ++end;
    const QString code = tag.left(end).toLower();
    if (code.isEmpty() || code == QLatin1String("c") || code == QLatin1String("posix"))
        return QStringLiteral("en");
    return code;
}

QString systemLanguage()
{
    const QStringList languages = QLocale::system().uiLanguages();
    return bareLanguageCode(languages.value(0));
}

} // namespace wyl::platform
