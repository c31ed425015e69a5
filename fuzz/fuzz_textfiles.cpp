// SPDX-License-Identifier: LGPL-2.1-or-later
// The About box's credits and the licence texts: files of the application bundle that anyone
// may have edited, read as the dialogs read them.
#include "fuzzsupport.h"

#include "widgets/textfile_p.h"

#include <wyl/aboutdialog.h>
#include <wyl/euladialog.h>

#include <QStringDecoder>

namespace {
QString textPath;

// What the bytes give as UTF-8 text, a byte order mark at the start dropped.
QString expectedText(QByteArray bytes, bool stopAtNul)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    if (stopAtNul) {
        const qsizetype end = bytes.indexOf('\0');
        if (end >= 0)
            bytes.truncate(end);
    }
    // Only one mark is dropped: a second one is text.
    QStringDecoder decoder(QStringDecoder::Utf8,
        QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    return decoder(bytes);
}

void checkRead(const QByteArray& bytes, bool stopAtNul)
{
    QFile file(textPath);
    bool ok = false;
    const QString text = wyl::detail::readUtf8(file, stopAtNul, &ok);
    wyl::fuzz::check(ok, "a written file is read");
    wyl::fuzz::check(!file.isOpen(), "the file is closed again");
    if (stopAtNul)
        wyl::fuzz::check(!text.contains(QChar(0)), "no NUL in the text before the first NUL");
    // Invalid bytes become U+FFFD as Qt's decoder makes them, a sequence cut off at the very
    // end included: that one is a broken sequence too, not the start of text still to come.
    wyl::fuzz::check(text == expectedText(bytes, stopAtNul), "the text the bytes hold");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    wyl::fuzz::startApplication();
    textPath = wyl::fuzz::homePath() + QLatin1String("/text.txt");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    wyl::fuzz::writeFile(textPath, data, size);
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    checkRead(bytes, true);
    checkRead(bytes, false);

    wyl::AboutDialog about;
    about.setCreditsPath(textPath);

    wyl::EulaDialog eula;
    eula.setLicenseFile(QStringLiteral("en"), textPath, true);
    eula.licenseText(QStringLiteral("en"));
    return 0;
}
