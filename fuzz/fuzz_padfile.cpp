// SPDX-License-Identifier: LGPL-2.1-or-later
// A downloaded PAD file, read the way the update check reads it.
#include "fuzzsupport.h"

#include <wyl/padfiledocument.h>
#include <wyl/utils.h>

#include <cstring>

namespace {

// What the update session makes of the bytes it received: UTF-8 up to a first zero byte.
QString receivedText(const uint8_t* data, size_t size)
{
    const auto* bytes = static_cast<const uint8_t*>(std::memchr(data, 0, size));
    return wyl::fuzz::utf8Text(data, bytes ? size_t(bytes - data) : size);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    wyl::fuzz::startApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The first byte chooses between the session's decoding and raw UTF-16, which reaches the
    // parser with lone surrogates and every control character.
    const QString text = size > 0 && (data[0] & 1) ? wyl::fuzz::utf16Text(data + 1, size - 1)
                                                   : receivedText(data + 1, size ? size - 1 : 0);
    const wyl::PADFileDocument document(text);

    const QString marker = QStringLiteral("\x01not found");
    const QString found = document.value(QStringLiteral("Program_Version"), marker);
    const QString version = document.programVersion();
    wyl::fuzz::check(version == (found == marker ? QStringLiteral("0") : found),
        "programVersion() is the element's text, or 0 without one");
    wyl::fuzz::check(
        document.value(QStringLiteral("Program_Version"), QString()) == version || found == marker,
        "a found element does not depend on the default");

    // Any element of the text lies too deep once the text is wrapped in as many elements as
    // the reader allows.
    if (found != marker) {
        const int depth = wyl::PADFileDocument::MaximumDepth;
        const wyl::PADFileDocument wrapped(
            QStringLiteral("<w>").repeated(depth) + text + QStringLiteral("</w>").repeated(depth));
        wyl::fuzz::check(wrapped.value(QStringLiteral("w"), marker) == marker
                && wrapped.programVersion() == QStringLiteral("0"),
            "no element is read below the depth limit");
    }

    // The update service compares what it found with the running version.
    const QString latest = version.trimmed();
    const int order = wyl::Utils::compareVersionStrings(QStringLiteral("1.0.0"), latest);
    wyl::fuzz::check(order >= -1 && order <= 1, "the comparison is -1, 0 or 1");
    wyl::fuzz::check(wyl::Utils::splitVersionString(latest).size() >= 3, "three numbers at least");

    // Other elements an application may ask for, some of them by names that no PAD file uses.
    for (const char* name : { "Program_Name", "Company_Name", "XML_DIZ_INFO",
             "Primary_Download_URL", "program_version", "" })
        (void)document.value(QLatin1String(name), QStringLiteral("-"));
    return 0;
}
