// SPDX-License-Identifier: LGPL-2.1-or-later
// The language list "i18n.dat" of the application's language folder, read against a language.
#include "fuzzsupport.h"

#include <wyl/fileutils.h>
#include <wyl/i18nsupport.h>

#include <QComboBox>

#include <fuzzer/FuzzedDataProvider.h>

namespace {
// Set once at start-up; every run overwrites the file at this path with its own list.
QString listPath;
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    wyl::fuzz::startApplication();
    const QString folder = wyl::FileUtils::applicationResourceFolder() + QLatin1String("/i18n");
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "fuzz: cannot create %s\n", qPrintable(folder));
        // Without the folder no list could be written, and every run would pass without testing
        // one.
        std::abort();
    }
    listPath = folder + QLatin1String("/i18n.dat");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The first line is the user's language, the rest the list.
    FuzzedDataProvider input(data, size);
    // At most 16 bytes are taken. A backslash followed by any other character than a backslash
    // ends the text earlier, and both are consumed, so the list starts right after them.
    const QString language = QString::fromStdString(input.ConsumeRandomLengthString(16));
    const std::vector<uint8_t> list = input.ConsumeRemainingBytes<uint8_t>();
    wyl::fuzz::writeFile(listPath, list.data(), list.size());

    wyl::I18NSupport support;
    support.setSystemLanguage(language);
    const QStringList lines = support.supportedLanguages();
    for (const QString& line : lines)
        wyl::fuzz::check(!line.isEmpty(), "no empty language line");
    const QString chosen = support.supportedUILanguage();
    // "en" is accepted even when the list does not contain it, as with an empty list; any other
    // answer must be supported.
    wyl::fuzz::check(chosen == QLatin1String("en") || support.isSupported(chosen),
        "the interface language is English or a listed one");

    QComboBox box;
    support.populateSupportedLanguageComboBox(&box);
    for (int i = 0; i < box.count(); ++i) {
        // The item's text is the name shown and its data is the code, so neither may be empty.
        wyl::fuzz::check(!box.itemText(i).isEmpty() && !box.itemData(i).toString().isEmpty(),
            "every offered language has a name and a code");
    }
    support.init();
    return 0;
}
