// SPDX-License-Identifier: LGPL-2.1-or-later
// What a downloaded PAD file says about its release, shaped for the new-version box, and its
// versions in the order people write them.
#include "fuzzsupport.h"

#include "net/updaterelease_p.h"
#include "net/versionorder_p.h"

#include <wyl/padfiledocument.h>

#include <QStringList>

#include <cstring>

// Reads the input up to its first NUL as a PAD document, then checks the release notes and the
// order of versions. Notes from the document and notes shaped from the raw text pass the same
// checks. The raw text's lines also serve as the versions to compare, with the release's own
// values in place of a missing second or third line.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    wyl::fuzz::startApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // memchr() gives null when there is no NUL, and then the whole input is used.
    const auto* zero = static_cast<const uint8_t*>(std::memchr(data, 0, size));
    const QString text = wyl::fuzz::utf8Text(data, zero ? size_t(zero - data) : size);
    const wyl::UpdateRelease release { wyl::PADFileDocument(text) };

    // The notes as the box shows them, and any text shaped as notes.
    for (const QString& notes : { release.notes(), wyl::UpdateRelease::shapeNotes(text) }) {
        const QStringList lines = notes.split(QLatin1Char('\n'));
        wyl::fuzz::check(lines.size() <= wyl::UpdateRelease::MaximumNoteLines, "20 lines at most");
        for (const QString& line : lines) {
            wyl::fuzz::check(
                line.size() <= wyl::UpdateRelease::MaximumLineLength, "no line is too long");
            for (qsizetype i = 0; i < line.size(); ++i) {
                const QChar c = line.at(i);
                wyl::fuzz::check(c.category() != QChar::Other_Control, "no control character");
                if (c.isHighSurrogate()) {
                    wyl::fuzz::check(i + 1 < line.size() && line.at(i + 1).isLowSurrogate(),
                        "surrogates in pairs");
                    // Steps over the low half just checked; otherwise the next pass would report
                    // it as a lone one.
                    ++i;
                } else {
                    wyl::fuzz::check(!c.isLowSurrogate(), "no lone low surrogate");
                }
            }
        }
        // Shaping text that is already shaped must change nothing.
        wyl::fuzz::check(wyl::UpdateRelease::shapeNotes(notes) == notes, "shaped once for all");
    }
    wyl::fuzz::check(
        !release.date().isValid() || release.date().year() >= 1970, "a release date from 1970 on");

    // Three versions from the text: the order is antisymmetric and transitive.
    const QStringList parts = text.split(QLatin1Char('\n'));
    // split() returns at least one part, so a comes from the text even when that is empty.
    const QString a = parts.value(0);
    const QString b = parts.value(1, release.version());
    const QString c = parts.value(2, release.numberedVersion());
    const int ab = wyl::VersionOrder::compare(a, b);
    wyl::fuzz::check(ab >= -1 && ab <= 1, "the comparison is -1, 0 or 1");
    wyl::fuzz::check(ab == -wyl::VersionOrder::compare(b, a), "antisymmetric");
    wyl::fuzz::check(wyl::VersionOrder::compare(a, a) == 0, "reflexive");
    const int bc = wyl::VersionOrder::compare(b, c);
    // If either comparison is 1, the two results say nothing about a and c.
    if (ab <= 0 && bc <= 0)
        wyl::fuzz::check(wyl::VersionOrder::compare(a, c) <= 0, "transitive");
    return 0;
}
