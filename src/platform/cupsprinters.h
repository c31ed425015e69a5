// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include "wyl_test_export.h"

#include <QList>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <chrono>
#include <optional>

typedef struct _ipp_s ipp_t;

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
class WYL_TEST_EXPORT PrinterBackend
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
class WYL_TEST_EXPORT CupsPrinterBackend : public PrinterBackend
{
public:
    /// How long a question may wait for the scheduler to take the connection, and then for
    /// each part of the answer it owes.
    static constexpr std::chrono::milliseconds connectTimeout { 5000 };
    static constexpr std::chrono::milliseconds answerTimeout { 3000 };

    std::optional<QList<SystemPrinter>> printers() override;
    std::optional<QList<QSizeF>> paperSizes(const QString& id) override;
};

/// Reading the scheduler's answers. The answer is whatever the peer sent, so nothing in it is
/// trusted: a status outside every range, attributes of any type, in any group and number.
namespace cupsanswer {

/// Whether @p status, as the answer carried it, is one of the successful ones.
WYL_TEST_EXPORT bool isSuccess(int status);

/// The printers of an answer to CUPS-Get-Printers; @p defaultId marks the default one. Nullopt
/// when the answer reports a failure; "not found" is the scheduler's word for no queues at all.
WYL_TEST_EXPORT std::optional<QList<SystemPrinter>> printers(
    ipp_t* answer, const QString& defaultId);

/// The papers of an answer to Get-Printer-Attributes, in the printer's order; nullopt when
/// the answer reports a failure.
WYL_TEST_EXPORT std::optional<QList<QSizeF>> paperSizes(ipp_t* answer);

/// The queues of a class, from the same answer; none for a printer.
WYL_TEST_EXPORT QStringList memberNames(ipp_t* answer);

} // namespace cupsanswer

/// The backend in use: CUPS unless another one was installed.
WYL_TEST_EXPORT PrinterBackend* printerBackend();
/// Puts @p backend (not owned) in place of CUPS; nullptr goes back to CUPS.
WYL_TEST_EXPORT void setPrinterBackend(PrinterBackend* backend);

} // namespace wyl::platform
