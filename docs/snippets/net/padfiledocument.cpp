// SPDX-License-Identifier: LGPL-2.1-or-later
#include <wyl/padfiledocument.h>

#include <QFile>
#include <QObject>
#include <QString>

QString describeRelease(const QString& padFilePath)
{
    //! [read]
    QFile file(padFilePath);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    const wyl::PADFileDocument pad(QString::fromUtf8(file.readAll()));
    // Every element has a default, also when the text was no PAD file at all.
    return QObject::tr("%1 %2, released %3")
        .arg(pad.value(QStringLiteral("Program_Name"), QObject::tr("The program")),
            pad.programVersion(),
            pad.value(QStringLiteral("Program_Release_Year"), QObject::tr("some time ago")));
    //! [read]
}
