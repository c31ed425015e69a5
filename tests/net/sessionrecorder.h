// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <wyl/updatesession.h>

#include <QList>
#include <QObject>
#include <QStringList>

namespace wyl::test {

/// Everything an update session reports, in order: "finished(true)", "finished(false)" or
/// "cancelled" in events, and each progress percentage.
struct SessionRecorder
{
    explicit SessionRecorder(UpdateSession* session)
    {
        QObject::connect(session, &UpdateSession::notifySessionFinished, [this](bool success) {
            events << (success ? QStringLiteral("finished(true)")
                               : QStringLiteral("finished(false)"));
        });
        QObject::connect(session, &UpdateSession::notifySessionCanceled,
            [this] { events << QStringLiteral("cancelled"); });
        QObject::connect(session, &UpdateSession::notifySessionProgress,
            [this](int percent) { progress << percent; });
    }
    QStringList events;
    QList<int> progress;
};

} // namespace wyl::test
