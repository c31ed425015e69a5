// SPDX-License-Identifier: LGPL-2.1-or-later
#include <wyl/authenticationdialog.h>

#include "ui_authenticationdialog.h"

#include <wyl/uistylehandler.h>

namespace wyl {

AuthenticationDialog::AuthenticationDialog(QWidget* parent)
    : QDialog(parent, Qt::WindowFlags())
    , ui(std::make_unique<Ui::AuthenticationDialog>())
{
    ui->setupUi(this);
    ui->m_label2->setFont(UIStyleHandler(font()).fontSmaller(2.0, QFont::Normal));
}

AuthenticationDialog::~AuthenticationDialog() = default;

void AuthenticationDialog::setUsername(const QString& username)
{
    ui->usernameField->setText(username);
}

QString AuthenticationDialog::username() const
{
    return ui->usernameField->text().trimmed();
}

QString AuthenticationDialog::password() const
{
    return ui->passwordField->text();
}

bool AuthenticationDialog::rememberPassword() const
{
    return ui->rememberPasswordCheckBox->isChecked();
}

} // namespace wyl
