// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <QString>

namespace wyl::test {

/// What a menu shows of an action text: "&" marks a mnemonic and goes, "&&" shows one "&".
inline QString shownMenuText(const QString& text)
{
    QString shown;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('&') && ++i == text.size())
            break;
        shown += text.at(i);
    }
    return shown;
}

} // namespace wyl::test
