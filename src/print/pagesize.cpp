// SPDX-License-Identifier: LGPL-2.1-or-later
#include <wyl/pagesize.h>

namespace wyl {

namespace {

// Indexed by PageSize.
constexpr QPageSize::PageSizeId qtIds[] = {
    QPageSize::A4,
    QPageSize::B5,
    QPageSize::Letter,
    QPageSize::Legal,
    QPageSize::Executive,
    QPageSize::A0,
    QPageSize::A1,
    QPageSize::A2,
    QPageSize::A3,
    QPageSize::A5,
    QPageSize::A6,
    QPageSize::A7,
    QPageSize::A8,
    QPageSize::A9,
    QPageSize::B0,
    QPageSize::B1,
    QPageSize::B10,
    QPageSize::B2,
    QPageSize::B3,
    QPageSize::B4,
    QPageSize::B6,
    QPageSize::B7,
    QPageSize::B8,
    QPageSize::B9,
    QPageSize::C5E,
    QPageSize::Comm10E,
    QPageSize::DLE,
    QPageSize::Folio,
    QPageSize::Ledger,
    QPageSize::Tabloid,
};
constexpr int namedCount = int(sizeof(qtIds) / sizeof(qtIds[0]));
// Custom directly follows the last named size, so a size added before it without a table row stops
// the build. Only the count is checked; the order of the rows must be kept by hand.
static_assert(namedCount == int(PageSize::Custom), "one QPageSize id per named size");

} // namespace

QPageSize::PageSizeId toQPageSizeId(PageSize size)
{
    const int index = int(size);
    // Custom (30), negative and larger values fail the range test and never index the table.
    return index >= 0 && index < namedCount ? qtIds[index] : QPageSize::Custom;
}

PageSize pageSizeFromQPageSizeId(QPageSize::PageSizeId id)
{
    // Searches the same table backwards, so both directions agree; the row index is itself the
    // PageSize value.
    for (int i = 0; i < namedCount; ++i) {
        if (qtIds[i] == id)
            return PageSize(i);
    }
    return PageSize::Custom;
}

} // namespace wyl
