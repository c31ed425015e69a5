// SPDX-License-Identifier: LGPL-2.1-or-later
#include <wyl/subscriptiondialog.h>

#include "ui_subscriptiondialog.h"

#include <wyl/settings.h>
#include <wyl/subscriptionservice.h>
#include <wyl/uistylehandler.h>
#include <wyl/utils.h>

#include <QMessageBox>
#include <QPixmap>

namespace wyl {

SubscriptionDialog::SubscriptionDialog(QWidget* parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::SubscriptionDialog>())
    , m_service(new SubscriptionService(this))
{
    ui->setupUi(this);
    ui->infoTitleLabel->setFont(
        UIStyleHandler(ui->infoTitleLabel->font()).fontWithWeight(QFont::Bold));
    const QFont emailFont = ui->emailLabel->font();
    const QFont fieldLabels
        = UIStyleHandler(emailFont).fontSmaller(1.0, QFont::Weight(emailFont.weight()));
    ui->emailLabel->setFont(fieldLabels);
    ui->nameLabel->setFont(fieldLabels);
    const QFont hintFont = ui->hintLabel->font();
    ui->hintLabel->setFont(
        UIStyleHandler(hintFont).fontSmaller(2.0, QFont::Weight(hintFont.weight())));

    ui->emailEdit->setFocus();
    // The layout's wish, kept within the form's bounds: a short text must not shrink the dialog
    // below its picture column, and a long translation may only grow it downwards.
    setFixedSize(sizeHint().expandedTo(minimumSize()).boundedTo(maximumSize()));

    connect(ui->emailEdit, &QLineEdit::textChanged, this, &SubscriptionDialog::onEmailDataChanged);
    connect(m_service, &SubscriptionService::notifyErrorOccured, this,
        &SubscriptionDialog::onServiceFailed);
    connect(m_service, &SubscriptionService::notifyRequestDone, this,
        &SubscriptionDialog::onServiceDone);
}

SubscriptionDialog::~SubscriptionDialog() = default;

SubscriptionService* SubscriptionDialog::service() const
{
    return m_service;
}

void SubscriptionDialog::showDialog(bool force, QWidget* parent)
{
    if (!force && Settings::instance()->hasSubscribed())
        return;
    SubscriptionDialog dialog(parent);
    dialog.setWindowFlags(
        dialog.windowFlags() | Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint);
    dialog.exec();
}

void SubscriptionDialog::onServiceDone()
{
    QMessageBox box(this);
    box.setIconPixmap(QPixmap(QStringLiteral(":/wyl/images/news.png")));
    box.setWindowTitle(tr("Newsletter"));
    box.setText(tr("You have successfully subscribed to the Newsletter."));
    box.setInformativeText(tr("Thank you."));
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
    Settings::instance()->setHasSubscribed(true);
    Settings::instance()->sync();
    accept();
}

void SubscriptionDialog::onServiceFailed(const QString& msgHint)
{
    Utils::displayErrorMessage(this, tr("Sorry, subscribing the newsletter failed."), msgHint);
}

void SubscriptionDialog::onEmailDataChanged(const QString& text)
{
    ui->subscribeButton->setEnabled(!text.trimmed().isEmpty());
}

void SubscriptionDialog::on_subscribeButton_clicked()
{
    m_service->subscribe(ui->emailEdit->text().trimmed(), ui->nameEdit->text().trimmed());
}

void SubscriptionDialog::on_cancelButton_clicked()
{
    reject();
}

} // namespace wyl
