// SPDX-License-Identifier: LGPL-2.1-or-later
// The language-specific files and folders of the application bundle, looked up by a name
// pattern and a language that may come from the command line or the settings.
#include "fuzzsupport.h"

#include <wyl/fileutils.h>
#include <wyl/i18nsupport.h>

#include <QFileInfo>

#include <fuzzer/FuzzedDataProvider.h>

namespace {
// The folder the present files are created in, and the prefix that the checks on full paths
// expect.
QString resources;
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    wyl::fuzz::startApplication();
    resources = wyl::FileUtils::applicationResourceFolder();
    // Some of the names the patterns may reach.
    const char* const present[] = { "Help_de", "Help_fr/index.html", "License_de.txt",
        "License_en.txt", "de.lproj/Credits.html" };
    for (const char* name : present) {
        const QString path = resources + QLatin1Char('/') + QLatin1String(name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        // The suffix decides the kind: "License_de.txt" becomes a file of one byte, while
        // "Help_de" has none and becomes a folder. Parent folders such as "de.lproj" are made
        // beforehand.
        if (!QFileInfo(path).suffix().isEmpty())
            wyl::fuzz::writeFile(path, reinterpret_cast<const uint8_t*>("x"), 1);
        else
            QDir().mkpath(path);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider input(data, size);
    // Captures the input by reference, so each call goes on where the last one stopped. The order
    // of the three calls below therefore fixes the meaning of the bytes.
    auto text = [&input](size_t most) {
        const std::string bytes = input.ConsumeRandomLengthString(most);
        return wyl::fuzz::anyText(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    };
    const QString language = text(32);
    const QString pattern = text(128);
    const QString fallback = text(128);

    wyl::I18NSupport support;
    support.setSystemLanguage(language);
    // Works on a copy, since replace changes the string in place. "License_%1.txt" with "de" gives
    // "License_de.txt"; a pattern without "%1" stays as it is.
    const QString local = QString(pattern).replace(QLatin1String("%1"), language);

    const QString name = support.localName(pattern, fallback);
    // The fallback may be missing on disk; only a localized name has to exist. A relative name is
    // looked up from the working directory here, not from the resource folder.
    wyl::fuzz::check(name == fallback || (name == local && QFileInfo::exists(local)),
        "the local name exists, or it is the fallback");

    const QString resource = support.localResourceWithName(pattern, fallback);
    const QString folder = resources + QLatin1Char('/');
    wyl::fuzz::check(resource.startsWith(folder), "a path in the resource folder");
    // The same rule as for the plain name, but with the resource folder in front of both
    // candidates.
    wyl::fuzz::check(resource == folder + fallback
            || (resource == folder + local && QFileInfo::exists(resource)),
        "the local resource exists, or it is the fallback");
    return 0;
}
