// SPDX-License-Identifier: LGPL-2.1-or-later
// Version strings as a PAD file or a user may write them, and the URL coding beside them.
#include "fuzzsupport.h"

#include <wyl/utils.h>

#include <fuzzer/FuzzedDataProvider.h>

// Cuts the input into three version strings, checks that comparing them gives a consistent order,
// and then sends the last part through URL encoding and decoding.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    wyl::fuzz::startApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider input(data, size);
    // At most 64 bytes are taken, and the string may end sooner, so a and b can be empty.
    const QString a = QString::fromStdString(input.ConsumeRandomLengthString(64));
    const QString b = QString::fromStdString(input.ConsumeRandomLengthString(64));
    // Used twice: as UTF-8 for the third version and as raw UTF-16 units for the URL text.
    const std::string rest = input.ConsumeRemainingBytesAsString();
    const QString c = QString::fromStdString(rest);

    wyl::fuzz::check(wyl::Utils::splitVersionString(a).size() >= 3, "at least three numbers");
    const int ab = wyl::Utils::compareVersionStrings(a, b);
    const int bc = wyl::Utils::compareVersionStrings(b, c);
    const int ac = wyl::Utils::compareVersionStrings(a, c);
    wyl::fuzz::check(ab >= -1 && ab <= 1, "the comparison is -1, 0 or 1");
    wyl::fuzz::check(wyl::Utils::compareVersionStrings(a, a) == 0, "a version equals itself");
    wyl::fuzz::check(wyl::Utils::compareVersionStrings(b, a) == -ab, "the order is antisymmetric");
    if (ab <= 0 && bc <= 0)
        wyl::fuzz::check(ac <= 0, "the order is transitive");

    // What encodeURL() makes, decodeURL() reads back, for any text UTF-8 can carry.
    const QString raw
        = wyl::fuzz::utf16Text(reinterpret_cast<const uint8_t*>(rest.data()), rest.size());
    const QString encoded = wyl::Utils::encodeURL(raw);
    const QString decoded = wyl::Utils::decodeURL(encoded.toLatin1());
    // A lone surrogate does not survive toUtf8(), so such text differs from its own round trip and
    // is only run through the coding, not compared.
    if (QString::fromUtf8(raw.toUtf8()) == raw)
        wyl::fuzz::check(decoded == raw, "an encoded URL text decodes back");
    return 0;
}
