// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include "platform/cupsprinters.h"

#include <QHash>

/// A printing system whose answers the test chooses. Installed for the life of the object.
class FakePrinterBackend : public wyl::platform::PrinterBackend
{
public:
    // The object registers its own address, so it must stay in place while printers are looked up;
    // the destructor passes null to withdraw it.
    FakePrinterBackend() { wyl::platform::setPrinterBackend(this); }
    ~FakePrinterBackend() override { wyl::platform::setPrinterBackend(nullptr); }

    std::optional<QList<wyl::platform::SystemPrinter>> printers() override
    {
        // Counted before the reachability check, so queries that fail count too.
        ++printerQueries;
        if (!reachable)
            return std::nullopt;
        return printerList;
    }

    std::optional<QList<QSizeF>> paperSizes(const QString& id) override
    {
        // An id without an entry gives nullopt, while an entry with an empty list gives that empty
        // list.
        if (!reachable || !papers.contains(id))
            return std::nullopt;
        return papers.value(id);
    }

    bool reachable = true;
    int printerQueries = 0;
    QList<wyl::platform::SystemPrinter> printerList;
    QHash<QString, QList<QSizeF>> papers;
};
