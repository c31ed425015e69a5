// SPDX-License-Identifier: LGPL-2.1-or-later
#include <wyl/subscriptiondialog.h>

#include "ui_subscriptiondialog.h"
#include "widgets/picture_p.h"

#include <wyl/settings.h>
#include <wyl/subscriptionservice.h>
#include <wyl/uistylehandler.h>
#include <wyl/utils.h>

#include <QEvent>
#include <QLayout>
#include <QMessageBox>
#include <QPixmap>

namespace wyl {

// Takes an e-mail address and a name in a small form and hands them, trimmed, to a subscription
// service that belongs to the dialog. Success thanks the user, records the subscription in the
// settings and closes the dialog as accepted; failure shows a message and leaves the form open for
// another try. The size the form was designed with is kept apart, since the dialog's fixed size is
// worked out from it at construction and again when the language changes.
class WYL_NO_EXPORT SubscriptionDialog::Private
{
public:
    // The form's size at least; wider only for a text that cannot wrap, and as tall as the
    // texts need at that width, so that a larger font or a longer translation is never cut.
    void fitToTexts(SubscriptionDialog* dialog)
    {
        QLayout* layout = dialog->layout();
        // Every nested layout measures its controls again, not only the outer one.
        layout->invalidate();
        layout->activate();
        // With a form of 400 by 200 and texts that need 450 by 180, the dialog is fixed at 450 by
        // 200.
        const int width = qMax(formSize.width(), layout->totalMinimumSize().width());
        const int height = layout->hasHeightForWidth() ? layout->totalHeightForWidth(width)
                                                       : layout->totalSizeHint().height();
        dialog->setFixedSize(width, qMax(formSize.height(), height));
    }

    Ui::SubscriptionDialog ui;
    SubscriptionService* service = nullptr;
    QSize formSize;
};

SubscriptionDialog::SubscriptionDialog(QWidget* parent)
    : QDialog(parent)
    , d(std::make_unique<Private>())
{
    // The dialog as parent deletes the service and also serves it as the window over which a proxy
    // login is asked for.
    d->service = new SubscriptionService(this);
    Ui::SubscriptionDialog* ui = &d->ui;
    ui->setupUi(this);
    // Read before fitToTexts() sets a fixed size, which replaces this minimum; otherwise the
    // dialog could not shrink again after a language with longer texts.
    d->formSize = minimumSize();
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
    d->fitToTexts(this);

    connect(ui->emailEdit, &QLineEdit::textChanged, this, &SubscriptionDialog::onEmailDataChanged);
    connect(d->service, &SubscriptionService::notifyErrorOccured, this,
        &SubscriptionDialog::onServiceFailed);
    connect(d->service, &SubscriptionService::notifyRequestDone, this,
        &SubscriptionDialog::onServiceDone);
}

SubscriptionDialog::~SubscriptionDialog() = default;

SubscriptionService* SubscriptionDialog::service() const
{
    return d->service;
}

void SubscriptionDialog::showDialog(bool force, QWidget* parent)
{
    if (!force && Settings::instance()->hasSubscribed())
        return;
    SubscriptionDialog dialog(parent);
    dialog.setWindowFlags(
        dialog.windowFlags() | Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint);
    // The result is not needed here: onServiceDone() has already recorded a success.
    dialog.exec();
}

void SubscriptionDialog::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        // The form's texts only: the fields keep what the user typed, the buttons their state.
        d->ui.retranslateUi(this);
        d->fitToTexts(this);
    }
}

void SubscriptionDialog::onServiceDone()
{
    QMessageBox box(this);
    box.setIconPixmap(
        detail::picture(QStringLiteral(":/wyl/images/news.png"), devicePixelRatioF()));
    box.setWindowTitle(tr("Newsletter"));
    box.setText(tr("You have successfully subscribed to the Newsletter."));
    box.setInformativeText(tr("Thank you."));
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
    // From now on showDialog() returns at once unless it is forced.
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
    // Spaces alone count as empty, because the click handler trims the address before it sends it.
    d->ui.subscribeButton->setEnabled(!text.trimmed().isEmpty());
}

void SubscriptionDialog::on_subscribeButton_clicked()
{
    // A click during a running request does nothing, as subscribe() returns while one is active.
    // The service is idle again before it reports a failure, so the next click starts a new
    // request.
    d->service->subscribe(d->ui.emailEdit->text().trimmed(), d->ui.nameEdit->text().trimmed());
}

void SubscriptionDialog::on_cancelButton_clicked()
{
    reject();
}

} // namespace wyl
