// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <wyl/wyl_export.h>

#include <QList>
#include <QString>

namespace wyl {

/// Version strings, URL encoding, the system's name and version, default programs, messages.
/// Static functions only.
class WYL_EXPORT Utils
{
public:
    // ---- Versions, URLs, system --------------------------------------------------------------

    // ---- Messages --------------------------------------------------------------------------
};

/// The login and full name of the user running the program.
class WYL_EXPORT AccountInformation
{
public:
};

} // namespace wyl
