// SPDX-License-Identifier: LGPL-2.1-or-later
// The print scheduler's answers, read by libcups from any bytes, as the printer backend reads
// them: the printer list, a printer's papers and a class's members.
#include "fuzzsupport.h"

#include "platform/cupsprinters.h"

#include <cups/cups.h>

#include <cstring>

namespace {

struct Input
{
    const uint8_t* data;
    size_t size;
};

// libcups reads the answer through this instead of a connection.
ssize_t readInput(void* context, ipp_uchar_t* buffer, size_t wanted)
{
    auto* input = static_cast<Input*>(context);
    const size_t count = wanted < input->size ? wanted : input->size;
    std::memcpy(buffer, input->data, count);
    input->data += count;
    input->size -= count;
    return ssize_t(count);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    wyl::fuzz::startApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    namespace answer = wyl::platform::cupsanswer;
    Input input { data, size };
    ipp_t* ipp = ippNew();
    if (ippReadIO(&input, readInput, 1, nullptr, ipp) != IPP_STATE_DATA) {
        ippDelete(ipp);
        return 0;
    }

    const int status = ippGetStatusCode(ipp);
    const auto printers = answer::printers(ipp, QStringLiteral("alpha"));
    if (printers) {
        for (const wyl::platform::SystemPrinter& printer : *printers) {
            wyl::fuzz::check(!printer.id.isEmpty() && !printer.name.isEmpty(),
                "every printer has an id and a name");
            wyl::fuzz::check(printer.isDefault == (printer.id == QLatin1String("alpha")),
                "only the default printer is marked as the default");
        }
    }
    wyl::fuzz::check(printers.has_value() == (answer::isSuccess(status) || status == 0x0406),
        "a list only from a successful answer, or no queues");
    const auto papers = answer::paperSizes(ipp);
    wyl::fuzz::check(
        papers.has_value() == answer::isSuccess(status), "papers only from a successful answer");
    answer::memberNames(ipp);
    ippDelete(ipp);
    return 0;
}
