// SPDX-License-Identifier: LGPL-2.1-or-later
#include <wyl/version.h>

#include <QtGlobal>

bool libraryIsRecentEnough()
{
    //! [version]
#if WYL_VERSION >= WYL_VERSION_CHECK(1, 0, 0)
    // Code that needs what 1.0 brought.
#endif
    // The library found at run time may be newer than the headers, never older.
    if (wyl::version() < WYL_VERSION) {
        qWarning("WYLUtils %s runs, but this program was built against %s", wyl::versionString(),
            WYL_VERSION_STRING);
        return false;
    }
    return true;
    //! [version]
}
