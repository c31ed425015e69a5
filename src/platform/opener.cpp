// SPDX-License-Identifier: LGPL-2.1-or-later
#include "platform/opener.h"

#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QtGlobal>

namespace wyl::platform {

bool openWithDefaultApplication(const QString& pathOrUrl)
{
    if (pathOrUrl.isEmpty())
        return false;
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty()) {
        qWarning("wyl: cannot open \"%s\": there is no xdg-open on PATH", qPrintable(pathOrUrl));
        return false;
    }
    // xdg-open takes a leading "-" as an option and knows no "--", so a relative path such as
    // "-x.txt" is handed over as "./-x.txt", the same file.
    QString argument = pathOrUrl;
    if (argument.startsWith(QLatin1Char('-')))
        argument.prepend(QLatin1String("./"));
    return QProcess::startDetached(opener, QStringList { argument });
}

} // namespace wyl::platform
