// SPDX-License-Identifier: LGPL-2.1-or-later
// The file-system model's table of file types: made from the MIME database's glob files, which
// any installed package adds to, and asked about names that come from the disk.
#include "fuzzsupport.h"

#include "fs/filetypes_p.h"

#include <QBuffer>
#include <QMimeDatabase>

#include <fuzzer/FuzzedDataProvider.h>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    wyl::fuzz::startApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using wyl::detail::SuffixTypes;
    FuzzedDataProvider input(data, size);
    const std::string nameBytes = input.ConsumeRandomLengthString(256);
    const QString name = wyl::fuzz::anyText(
        reinterpret_cast<const uint8_t*>(nameBytes.data()), nameBytes.size());
    QByteArray globFile = QByteArray::fromStdString(input.ConsumeRemainingBytesAsString());

    // Where the system's table settles a type from the name alone, it is the one the database
    // gives a file of that name. A name on disk holds neither "/" nor NUL.
    const SuffixTypes& system = SuffixTypes::instance();
    const int id = system.typeId(name);
    if (id >= 0 && !name.contains(QLatin1Char('/')) && !name.contains(QChar(0))) {
        const QString expected
            = QMimeDatabase().mimeTypeForFile(name, QMimeDatabase::MatchExtension).name();
        wyl::fuzz::check(system.typeName(id) == expected, "the type the database gives");
    }

    // A table made of any glob file answers with a type that the file named.
    QBuffer buffer(&globFile);
    buffer.open(QIODevice::ReadOnly);
    QHash<QString, QStringList> globs;
    SuffixTypes::readGlobs(&buffer, &globs);
    const SuffixTypes table(globs);
    const int other = table.typeId(name);
    if (other >= 0)
        wyl::fuzz::check(globs.contains(table.typeName(other)), "a type of the glob file");
    return 0;
}
