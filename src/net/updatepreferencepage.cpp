// SPDX-License-Identifier: LGPL-2.1-or-later
#include <wyl/updatepreferencepage.h>

#include "ui_updatepreferencepage.h"

#include <wyl/updateservice.h>

#include <QCoreApplication>

#include <QLayout>

namespace wyl {

UpdatePreferencePage::UpdatePreferencePage(QWidget* parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::UpdatePreferencePage>())
{
    ui->setupUi(this);
    ui->checkIntervalPopup->addItem(tr("Monthly"), int(UpdateService::Monthly));
    ui->checkIntervalPopup->addItem(tr("Weekly"), int(UpdateService::Weekly));
    ui->checkIntervalPopup->addItem(tr("Daily"), int(UpdateService::Daily));
    ui->informationLabel->setText(
        ui->informationLabel->text().arg(QCoreApplication::applicationName()));
    connect(
        ui->checkNowButton, &QPushButton::clicked, this, &UpdatePreferencePage::checkForUpdates);
    // The form's minimum suits the smallest system font only; with larger fonts or longer
    // translations the window must not shrink the page below what its texts need.
    setMinimumSize(minimumSize().expandedTo(layout()->minimumSize()));
}

UpdatePreferencePage::~UpdatePreferencePage() = default;

QString UpdatePreferencePage::name() const
{
    return tr("Updates");
}

QString UpdatePreferencePage::tooltip() const
{
    return tr("Software Update");
}

QIcon UpdatePreferencePage::icon() const
{
    return QIcon(QStringLiteral(":/wyl/images/PrefUpdateIcon.png"));
}

void UpdatePreferencePage::init()
{
    const UpdateService* service = UpdateService::instance();
    ui->automaticCheckBox->setChecked(service->isAutomaticCheckEnabled());
    ui->checkIntervalPopup->setCurrentIndex(
        ui->checkIntervalPopup->findData(int(service->checkInterval())));
}

bool UpdatePreferencePage::apply()
{
    const int interval = ui->checkIntervalPopup->currentData().toInt();
    UpdateService::instance()->serviceSettingsDidChange(
        ui->automaticCheckBox->isChecked(), UpdateService::UpdateInterval(interval));
    return true;
}

void UpdatePreferencePage::checkForUpdates()
{
    UpdateService::instance()->checkForUpdates(false, this);
}

} // namespace wyl
