// SPDX-License-Identifier: LGPL-2.1-or-later
// File-name cleaning and unique names, for names that come from users, documents and the web.
#include "fuzzsupport.h"

#include <wyl/fileutils.h>

#include <QFileInfo>

#include <algorithm>

#include <fuzzer/FuzzedDataProvider.h>

namespace {
// Filled once at start-up and shared by every input. Nothing here empties it between inputs, so
// entries added by one run are still there for the next.
QString folder;

// The limit counts bytes, not characters. A bool drawn after the bytes decides how they are read:
// as UTF-8, or directly as UTF-16 units, which can give lone surrogates. The second way halves the
// length and drops an odd last byte, so 5 bytes give 2 units.
QString takeText(FuzzedDataProvider& input, size_t most)
{
    const std::string bytes = input.ConsumeRandomLengthString(most);
    return input.ConsumeBool()
        ? QString::fromUtf8(bytes.data(), qsizetype(bytes.size()))
        : QString(reinterpret_cast<const QChar*>(bytes.data()), qsizetype(bytes.size() / 2));
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    wyl::fuzz::startApplication();
    // A folder whose entries make the counting go on for a while.
    folder = wyl::fuzz::homePath() + QLatin1String("/names");
    QDir().mkpath(folder);
    // The last entry ends in the largest 32-bit int, so counting on from it cannot simply add one.
    const char* taken[]
        = { "scan.txt", "scan 1.txt", "scan 2.txt", "scan12.tar.gz", "scan 12.tar.gz",
              "scan 13.tar.gz", "photo", "photo 1", "photo 2", "report 7", "a 2147483647.txt" };
    for (const char* name : taken)
        wyl::fuzz::writeFile(folder + QLatin1Char('/') + QLatin1String(name), nullptr, 0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider input(data, size);
    const QString name = takeText(input, 512);

    const QString clean = wyl::FileUtils::cleanFileName(name);
    (void)wyl::FileUtils::isCleanFileName(name);
    wyl::fuzz::check(!clean.contains(QLatin1Char('/')), "a clean name holds no \"/\"");
    // Only the codes below 0x20 count as control characters here; 0x7F is not checked.
    wyl::fuzz::check(
        std::none_of(clean.cbegin(), clean.cend(), [](QChar c) { return c.unicode() < 0x20; }),
        "a clean name holds no control character");
    wyl::fuzz::check(clean != QLatin1String(".") && clean != QLatin1String(".."),
        "a clean name is not a dot entry");
    (void)wyl::FileUtils::decodeFileName(wyl::FileUtils::encodeFileName(name));

    const QString extension = takeText(input, 16);
    const QString baseName = takeText(input, 64);
    // The whole int range is drawn, so negative counters and the largest int occur too.
    const int counter = input.ConsumeIntegral<int>();
    const QString counted
        = wyl::FileUtils::uniqueCountedFileName(folder, extension, baseName, counter);
    (void)wyl::FileUtils::uniqueCountedFilePath(folder, extension, baseName, counter);

    const QString unique = wyl::FileUtils::createUniqueFileName(folder, name);
    // An empty result passes as "no name found", and an empty input name is exempt, so only a
    // non-empty answer to a non-empty name must be free on disk.
    wyl::fuzz::check(unique.isEmpty() || !QFileInfo::exists(unique) || name.isEmpty(),
        "a unique file name is free");
    (void)wyl::FileUtils::createUniqueDirectory(folder + QLatin1Char('/') + name);
    (void)counted;
    return 0;
}
