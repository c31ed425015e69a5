// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <wyl/wyl_export.h>

#include <QList>
#include <QSizeF>
#include <QString>

#include <optional>

namespace wyl::platform {

/// One print queue as the printing system lists it.
struct SystemPrinter
{
    QString id;
    QString name;
    bool isDefault = false;
};

/// The two questions the printer information asks of the printing system. The real one is
/// CUPS; tests may install a double with setPrinterBackend().
class WYL_EXPORT PrinterBackend
{
public:
    virtual ~PrinterBackend();

    /// The printers in the system's order; nullopt when the system could not be asked (an
    /// empty list means it answered that there are none).
    virtual std::optional<QList<SystemPrinter>> printers() = 0;

    /// Width and height in points of each paper of the printer @p id, in the printer's order;
    /// nullopt when there is no such printer or it cannot be reached.
    virtual std::optional<QList<QSizeF>> paperSizes(const QString& id) = 0;
};

/// Talks to the CUPS scheduler that libcups is configured for (CUPS_SERVER, client.conf).
class WYL_EXPORT CupsPrinterBackend : public PrinterBackend
{
public:
    std::optional<QList<SystemPrinter>> printers() override;
    std::optional<QList<QSizeF>> paperSizes(const QString& id) override;
};

/// The backend in use: CUPS unless another one was installed.
WYL_EXPORT PrinterBackend* printerBackend();
/// Puts @p backend (not owned) in place of CUPS; nullptr goes back to CUPS.
WYL_EXPORT void setPrinterBackend(PrinterBackend* backend);

} // namespace wyl::platform
