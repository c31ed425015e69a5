// SPDX-License-Identifier: LGPL-2.1-or-later
// The user's folders in ~/.config/user-dirs.dirs, a file the user may have edited by hand.
#include "fuzzsupport.h"
#include "platform/xdgfolders.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    wyl::fuzz::startApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray text
        = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString home = QStringLiteral("/home/fuzz");
    for (const char* name : { "DESKTOP", "DOCUMENTS", "MUSIC", "VIDEOS", "PICTURES" }) {
        const QString folder = wyl::platform::userDirectoryIn(text, name, home);
        if (!folder.isEmpty()) {
            wyl::fuzz::check(folder.startsWith(QLatin1Char('/')), "a folder is an absolute path");
            wyl::fuzz::check(folder == QLatin1String("/") || !folder.endsWith(QLatin1Char('/')),
                "a folder has no slash at its end");
            wyl::fuzz::check(!folder.contains(QChar(0)), "a folder has no NUL");
        }
        // One more line break changes nothing, and a line added at the end wins.
        wyl::fuzz::check(wyl::platform::userDirectoryIn(text + '\n', name, home) == folder,
            "a line break at the end changes nothing");
        const QByteArray later = text + "\nXDG_" + name + "_DIR=\"$HOME/later\"\n";
        wyl::fuzz::check(
            wyl::platform::userDirectoryIn(later, name, home) == home + QLatin1String("/later"),
            "the last line wins");
    }
    return 0;
}
