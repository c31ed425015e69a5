// SPDX-License-Identifier: LGPL-2.1-or-later
#include <wyl/utils.h>

#include <QPointer>

namespace wyl {

// Shows a modal message box with a single OK button and blocks in a nested event loop until the
// user closes it. The info, warning and error variants below differ only in the icon they pass
// here.
void Utils::displayMessage(
    QWidget* parent, const QString& text, const QString& informativeText, QMessageBox::Icon icon)
{
    // On the heap: a parent deleted while the box is open deletes the box too.
    const QPointer<QMessageBox> box(new QMessageBox(parent));
    box->setIcon(icon);
    box->setText(text);
    box->setInformativeText(informativeText);
    box->setStandardButtons(QMessageBox::Ok);
    box->exec();
    // Null if the parent took the box with it during exec(); deleting null does nothing.
    delete box.data();
}

void Utils::displayInfoMessage(QWidget* parent, const QString& text, const QString& informativeText)
{
    displayMessage(parent, text, informativeText, QMessageBox::Information);
}

void Utils::displayWarningMessage(
    QWidget* parent, const QString& text, const QString& informativeText)
{
    displayMessage(parent, text, informativeText, QMessageBox::Warning);
}

void Utils::displayErrorMessage(
    QWidget* parent, const QString& text, const QString& informativeText)
{
    displayMessage(parent, text, informativeText, QMessageBox::Critical);
}

} // namespace wyl
