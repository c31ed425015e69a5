// SPDX-License-Identifier: LGPL-2.1-or-later
#include "safesave_p.h"

#include <QSaveFile>

#include <cerrno>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace wyl::detail {

bool saveWhole(const QString& path, const QByteArray& bytes, QString* reason)
{
    QSaveFile file(path);
    // Unbuffered, so that a full disk fails the write itself: a buffered QSaveFile flushes only
    // in commit(), and Qt 6.4's commit() ignores a failed flush and renames the short file over
    // the old one.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        *reason = file.errorString();
        return false;
    }
    const auto fail = [&](const QString& why) {
        *reason = why;
        file.cancelWriting();
        return false;
    };
    if (file.write(bytes) != bytes.size() || file.error() != QFileDevice::NoError)
        return fail(file.errorString());
    if (!file.flush())
        return fail(file.errorString());
#ifdef Q_OS_UNIX
    // Some file systems (network ones, or those that allocate late) report a full disk only
    // when the data reaches it; commit() syncs too but ignores what the sync says. EINVAL
    // means the file cannot be synced at all, which is no failure of this save.
    if (::fsync(file.handle()) != 0 && errno != EINVAL)
        return fail(qt_error_string(errno));
#endif
    if (!file.commit()) {
        *reason = file.errorString();
        return false;
    }
    return true;
}

} // namespace wyl::detail
