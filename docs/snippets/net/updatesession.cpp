// SPDX-License-Identifier: LGPL-2.1-or-later
#include <wyl/padfiledocument.h>
#include <wyl/updatesession.h>

#include <QLabel>

void showLatestVersion(QLabel* label)
{
    //! [session]
    // One download of the PAD file, without any message to the user. The label owns the
    // session; it is deleted once it has reported.
    auto* session = new wyl::UpdateSession(QStringLiteral("Editor_pad.xml"), label);
    session->setTransferTimeout(10000);
    QObject::connect(
        session, &wyl::UpdateSession::notifySessionFinished, label, [session, label](bool success) {
            if (success)
                label->setText(wyl::PADFileDocument(session->result()).programVersion());
            else
                label->setText(QObject::tr("No answer from %1").arg(session->url().host()));
            session->deleteLater();
        });
    session->checkForUpdate();
    //! [session]
}
