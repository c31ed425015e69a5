// SPDX-License-Identifier: LGPL-2.1-or-later
// The application bundle's Info.plist, an XML property list.
#include "fuzzsupport.h"
#include "platform/propertylist.h"

// Parses the fuzzer's bytes as a property list and holds the parser to one contract: a valid
// result carries no error text, while a broken one carries an error text and no values.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    wyl::fuzz::startApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // fromRawData() makes no copy, so text must not be used after this call returns the buffer to
    // the fuzzer.
    const QByteArray text
        = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const wyl::platform::PropertyList list = wyl::platform::PropertyList::parse(text);
    if (list.isValid()) {
        wyl::fuzz::check(list.errorString().isEmpty(), "a valid list has no error");
        (void)list.value(QStringLiteral("CFBundleIdentifier")).toString();
        const QVariantMap values = list.values();
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            (void)it.value().toString();
    } else {
        wyl::fuzz::check(list.values().isEmpty(), "a broken list gives no values");
        wyl::fuzz::check(!list.errorString().isEmpty(), "a broken list says why");
    }
    return 0;
}
