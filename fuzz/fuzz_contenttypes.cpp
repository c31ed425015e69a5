// SPDX-License-Identifier: LGPL-2.1-or-later
// The file-system model's workers finding the types of files whose names do not settle them:
// names and contents come from the disk. Two files whose names differ only in their digits
// share what the worker learns of the globs, and each must still get the type the MIME
// database gives it.
#include "fuzzsupport.h"

#include "fs/contenttypes_p.h"

#include <QDir>
#include <QMimeDatabase>
#include <QTemporaryDir>

#include <fuzzer/FuzzedDataProvider.h>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    wyl::fuzz::startApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider input(data, size);
    const std::string nameBytes = input.ConsumeRandomLengthString(128);
    QString name
        = wyl::fuzz::anyText(reinterpret_cast<const uint8_t*>(nameBytes.data()), nameBytes.size());
    // A name on disk holds neither "/" nor NUL, and is not "." or "..".
    name.remove(QLatin1Char('/'));
    name.remove(QChar(0));
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return 0;
    // Nor more than the system allows for one name.
    const QByteArray localName = QFile::encodeName(name);
    if (QFile::decodeName(localName) != name || localName.size() > 255)
        return 0;
    const std::string first = input.ConsumeRandomLengthString(512);
    const std::string second = input.ConsumeRemainingBytesAsString();
    // Its digits turned one further: the same shape, perhaps another type.
    QString sibling = name;
    for (QChar& c : sibling) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            c = QChar(u'0' + (c.unicode() - u'0' + 1) % 10);
    }

    static QTemporaryDir folder(wyl::fuzz::homePath() + QStringLiteral("/contenttypes-XXXXXX"));
    if (!folder.isValid())
        std::abort();
    QDir(folder.path()).removeRecursively();
    QDir().mkpath(folder.path());
    const QString path = folder.path() + QLatin1Char('/') + name;
    const QString siblingPath = folder.path() + QLatin1Char('/') + sibling;
    wyl::fuzz::writeFile(path, reinterpret_cast<const uint8_t*>(first.data()), first.size());
    if (sibling != name) {
        wyl::fuzz::writeFile(
            siblingPath, reinterpret_cast<const uint8_t*>(second.data()), second.size());
    }

    QMimeDatabase database;
    wyl::detail::ContentTypes types(folder.path());
    wyl::fuzz::check(types.typeOf(name) == database.mimeTypeForFile(path), "the type of a file");
    if (sibling != name) {
        wyl::fuzz::check(types.typeOf(sibling) == database.mimeTypeForFile(siblingPath),
            "the type of a file named alike");
    }
    return 0;
}
