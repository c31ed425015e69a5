// SPDX-License-Identifier: LGPL-2.1-or-later
// The page-format text form: "@page" blocks, "size" and "margin" values.
#include "fuzzsupport.h"
#include "platform/cupsprinters.h"

#include <wyl/pageformat.h>
#include <wyl/pagemargins.h>

namespace {

// One default printer with two papers, so that a "size" value also meets a printer's list.
class FixedPrinters : public wyl::platform::PrinterBackend
{
public:
    std::optional<QList<wyl::platform::SystemPrinter>> printers() override
    {
        return QList<wyl::platform::SystemPrinter> { { QStringLiteral("office"),
            QStringLiteral("Office"), true } };
    }
    std::optional<QList<QSizeF>> paperSizes(const QString& id) override
    {
        if (id != QLatin1String("office"))
            return std::nullopt;
        return QList<QSizeF> { QSizeF(595, 842), QSizeF(612, 792) };
    }
};

void touch(const wyl::PageFormat& format)
{
    for (int u = wyl::Point; u <= wyl::Custom; ++u) {
        const auto unit = wyl::Unit(u);
        (void)format.paperSize(unit);
        (void)format.printRect(QPageLayout::Landscape, unit);
        (void)format.pageBoundingRect(QPageLayout::Portrait, unit);
    }
    (void)format.pageLayout();
    (void)format.localizedPaperName();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    wyl::fuzz::startApplication();
    static FixedPrinters printers;
    wyl::platform::setPrinterBackend(&printers);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = wyl::fuzz::anyText(data, size);

    const wyl::PageFormat format = wyl::PageFormat::fromString(text);
    touch(format);
    // What the library writes, it must read back as the same format.
    const QString written = format.toString();
    const wyl::PageFormat again = wyl::PageFormat::fromString(written);
    wyl::fuzz::check(again.toString() == written, "toString() of a read format reads back");

    touch(wyl::PageFormat::fromSizeCSS(text));
    const wyl::PageMargins margins = wyl::PageFormat::fromMarginsCSS(text);
    (void)margins.top(wyl::Millimeter);
    (void)wyl::PageFormat::orientationWithName(text);
    return 0;
}
