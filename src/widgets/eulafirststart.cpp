// SPDX-License-Identifier: LGPL-2.1-or-later
#include <wyl/euladialog.h>
#include <wyl/settings.h>

#include <QCoreApplication>
#include <QMessageBox>
#include <QPointer>

namespace wyl {

// Asks for agreement to the licence once for each application version and returns whether it was
// given. The version last agreed to is kept in the settings and compared for equality, so going
// back to an older version asks again too. Refusing or closing the dialog stores nothing.
bool EulaDialog::acceptAtFirstStart(EulaDialog* dialog, const QString& version)
{
    const QString wanted = version.isEmpty() ? QCoreApplication::applicationVersion() : version;
    if (wanted.isEmpty())
        qWarning("wyl::EulaDialog: the application has no version; its licence agreement is "
                 "asked for at every start");
    Settings* const settings = Settings::instance();
    // Tested before the dialog is looked at, so a null dialog does no harm once this version has
    // been agreed to.
    if (!wanted.isEmpty() && settings->acceptedLicenseVersion() == wanted)
        return true;
    if (!dialog) {
        qWarning("wyl::EulaDialog: acceptAtFirstStart() has no dialog to show; the licence is "
                 "not agreed to");
        return false;
    }
    if (dialog->exec() != QDialog::Accepted)
        return false;

    if (wanted.isEmpty())
        return true;
    settings->setAcceptedLicenseVersion(wanted);
    // Writing at once brings a failure to light while the user is still there to be told; the
    // agreement counts either way.
    if (!settings->sync()) {
        // The user agreed; only the memory of it is lost, which the user should hear of before
        // being asked again.
        const QPointer<QMessageBox> box(new QMessageBox(dialog->parentWidget()));
        box->setIcon(QMessageBox::Warning);
        box->setWindowTitle(tr("Licence Agreement"));
        box->setTextFormat(Qt::PlainText);
        box->setText(tr("Your agreement to the licence could not be saved."));
        box->setInformativeText(tr("The licence agreement will be shown again at the next "
                                   "start. Check that the disk has room and that your settings "
                                   "can be written."));
        box->setStandardButtons(QMessageBox::Ok);
        box->exec();
        delete box.data();
    }
    return true;
}

} // namespace wyl
