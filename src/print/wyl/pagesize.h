// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <wyl/wyl_export.h>

#include <QPageSize>

namespace wyl {

/// The named paper sizes. The numbers are stable: they are those applications stored with
/// earlier versions of the library, which differ from the numbers of QPageSize::PageSizeId.
enum class PageSize : int
{
    A4 = 0,
    B5 = 1,
    Letter = 2,
    Legal = 3,
    Executive = 4,
    A0 = 5,
    A1 = 6,
    A2 = 7,
    A3 = 8,
    A5 = 9,
    A6 = 10,
    A7 = 11,
    A8 = 12,
    A9 = 13,
    B0 = 14,
    B1 = 15,
    B10 = 16,
    B2 = 17,
    B3 = 18,
    B4 = 19,
    B6 = 20,
    B7 = 21,
    B8 = 22,
    B9 = 23,
    C5E = 24,
    Comm10E = 25,
    DLE = 26,
    Folio = 27,
    Ledger = 28,
    Tabloid = 29,
    /// A size given by its width and height.
    Custom = 30
};

/// The QPageSize id of @p size, to hand a size to QPrinter or QPageLayout; QPageSize::Custom
/// for PageSize::Custom and unknown values.
WYL_EXPORT QPageSize::PageSizeId toQPageSizeId(PageSize size);
/// The PageSize of a QPageSize id; PageSize::Custom for ids that have no PageSize.
WYL_EXPORT PageSize pageSizeFromQPageSizeId(QPageSize::PageSizeId id);

} // namespace wyl
