// SPDX-License-Identifier: LGPL-2.1-or-later
// The file-system model's date texts, made from pieces of a locale's date format: a format is
// the locale's data, which the system's locale settings choose and which a platform's own
// locale may give in any form.
#include "fuzzsupport.h"

#include "fs/datetexts_p.h"

#include <QLocale>

#include <fuzzer/FuzzedDataProvider.h>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    wyl::fuzz::startApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider input(data, size);
    static const char* const locales[]
        = { "C", "en_US", "de_DE", "ar_EG", "ko_KR", "fa_IR", "ru_RU", "ja_JP", "hi_IN", "he_IL" };
    const QLocale locale(QString::fromLatin1(
        locales[input.ConsumeIntegralInRange<size_t>(0, std::size(locales) - 1)]));
    std::vector<qint64> times;
    for (int i = 0; i < 8 && input.remaining_bytes() > 16; ++i) {
        // Files carry times from long before 1900 to far beyond 2200.
        times.push_back(
            input.ConsumeIntegralInRange<qint64>(-8'000'000'000'000LL, 32'000'000'000'000LL));
    }
    const std::string formatBytes = input.ConsumeRemainingBytesAsString();
    const QString format = wyl::fuzz::anyText(
        reinterpret_cast<const uint8_t*>(formatBytes.data()), formatBytes.size());

    // Wherever the pieces answer, they say what QLocale says for the whole format.
    wyl::detail::DateTexts texts;
    texts.reset(locale, format);
    for (const qint64 msecs : times) {
        const QString fast = texts.text(msecs);
        if (!fast.isNull())
            wyl::fuzz::check(fast == texts.slowText(msecs), "the text QLocale gives");
    }
    return 0;
}
