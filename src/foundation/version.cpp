// SPDX-License-Identifier: LGPL-2.1-or-later
#include <wyl/version.h>

namespace wyl {

// Compiled into the library, so that these answer for the library that is loaded, whatever
// headers the caller saw.
unsigned int version()
{
    return WYL_VERSION;
}

const char* versionString()
{
    return WYL_VERSION_STRING;
}

} // namespace wyl
