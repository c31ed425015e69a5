// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include "proxytestsupport.h"
#include "wyltest.h"

#include <QCoreApplication>
#include <QMap>

/// What the next run of this application reads from the test's settings and Secret Service,
/// as printed by preferencesprobe; "probe" holds the error when it could not run.
inline QMap<QString, QString> readInNextProcess()
{
    QSettings* settings = wyl::test::TestApplication::testSettings();
    settings->sync();
    QByteArray output;
    const int code = runTool(QStringLiteral(WYL_PREFERENCES_PROBE),
        { settings->fileName(), QCoreApplication::organizationDomain(),
            QCoreApplication::applicationName() },
        {}, &output);
    QMap<QString, QString> values;
    if (code != 0) {
        values.insert(QStringLiteral("probe"), QStringLiteral("exit code %1").arg(code));
        return values;
    }
    const QStringList lines = QString::fromUtf8(output).split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals > 0)
            values.insert(line.left(equals), line.mid(equals + 1));
    }
    return values;
}
