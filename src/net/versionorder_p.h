// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <QString>

namespace wyl {

/// Orders versions as people write them: dotted numbers of any length, then an optional
/// pre-release suffix. It is a total order; texts that name the same version compare equal.
///
/// | first       | second      | compare() | why                                               |
/// |-------------|-------------|-----------|---------------------------------------------------|
/// | 1.9         | 1.10        | -1        | numbers, not text                                 |
/// | 1.2         | 1.2.0       | 0         | missing numbers count as 0                        |
/// | 1.2.3       | 1.2.3.9     | -1        | every number counts, not only the first three     |
/// | 2.0.0-rc1   | 2.0.0       | -1        | a suffix marks a pre-release of that version      |
/// | 2.0b        | 2.0         | -1        | also without a separator                          |
/// | 2.0 Beta 3  | 2.0 RC 1    | -1        | dev < alpha (a) < beta (b) < pre (preview) < rc   |
/// | 2.0-rc2     | 2.0-rc10    | -1        | numbers in the suffix are numbers too             |
/// | 2.0-rc      | 2.0-rc.1    | -1        | a longer suffix that starts alike comes later     |
/// | 2.0-gamma   | 2.0-rc      | 1         | other words come after rc, in alphabetical order  |
/// | v2.1        | 2.1         | 0         | a leading "v" is no part of the version           |
/// | 2.1+build.7 | 2.1         | 0         | build metadata after "+" is ignored               |
/// | 007.1       | 7.1         | 0         | leading zeros are ignored                         |
/// | 99999999999 | 100000000000| -1        | numbers of any size                               |
/// | (empty)     | 0.0.1       | -1        | no number at all counts as 0                      |
class VersionOrder
{
public:
    /// -1 when @p first is the older version, 1 when it is the newer one, 0 when both name the
    /// same version.
    static int compare(const QString& first, const QString& second);
};

} // namespace wyl
