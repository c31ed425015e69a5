// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <QString>

namespace wyl::platform {

/// The bare code of the user's preferred interface language, for example "de" for German
/// (Germany); "en" when the system sets no language (the C or POSIX locale).
QString systemLanguage();

/// The bare language code of a language tag such as "de-DE", "pt_BR" or "sr@latin"; "en" for
/// "C", "POSIX" and empty tags.
QString bareLanguageCode(const QString& tag);

} // namespace wyl::platform
