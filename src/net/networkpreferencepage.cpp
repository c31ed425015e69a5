// SPDX-License-Identifier: LGPL-2.1-or-later
#include <wyl/networkpreferencepage.h>

#include "ui_networkpreferencepage.h"

#include <wyl/proxyservice.h>

#include <QIntValidator>

#include <QLayout>

namespace wyl {

namespace {

// Digits only, and no more than a port can be: the proxy service reads the text as a decimal
// number and keeps its low 16 bits, so "70000", "-1" or "8,080" would silently name another
// port. Empty text is fine (no port).
class PortValidator : public QIntValidator
{
public:
    explicit PortValidator(QObject* parent)
        : QIntValidator(0, 65535, parent)
    {
    }

    State validate(QString& input, int&) const override
    {
        if (input.isEmpty())
            return Acceptable;
        for (const QChar c : std::as_const(input)) {
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return Invalid;
        }
        bool ok = false;
        const int value = input.toInt(&ok, 10);
        return ok && value <= top() ? Acceptable : Invalid;
    }
};

} // namespace

NetworkPreferencePage::NetworkPreferencePage(QWidget* parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::NetworkPreferencePage>())
{
    ui->setupUi(this);
    QFont heading = ui->m_proxyLabel->font();
    heading.setWeight(QFont::Bold);
    heading.setPointSizeF(heading.pointSizeF() + 1.0);
    ui->m_proxyLabel->setFont(heading);

    ui->proxyConfigGroup->setExclusive(true);
    ui->proxyConfigGroup->setId(ui->noProxyRadioButton, ProxyService::DirectConnection);
    ui->proxyConfigGroup->setId(ui->autoProxyRadioButton, ProxyService::SystemProxy);
    ui->proxyConfigGroup->setId(ui->manualProxyRadioButton, ProxyService::ManualProxy);
    connect(ui->proxyConfigGroup, &QButtonGroup::idClicked, this,
        &NetworkPreferencePage::onProxyConfigChanged);
    ui->webProxyPortField->setValidator(new PortValidator(ui->webProxyPortField));
    // The form's minimum suits the smallest system font only; with larger fonts or longer
    // translations the window must not shrink the page below what its texts need.
    setMinimumSize(minimumSize().expandedTo(layout()->minimumSize()));
}

NetworkPreferencePage::~NetworkPreferencePage() = default;

QString NetworkPreferencePage::name() const
{
    return tr("Network");
}

QString NetworkPreferencePage::tooltip() const
{
    return tr("Network Settings");
}

QIcon NetworkPreferencePage::icon() const
{
    return QIcon(QStringLiteral(":/wyl/images/PrefNetworkIcon.png"));
}

void NetworkPreferencePage::on_useAuthenticationCheckBox_clicked(bool checked)
{
    ui->usernameLabel->setEnabled(checked);
    ui->usernameField->setEnabled(checked);
    ui->passwordLabel->setEnabled(checked);
    ui->passwordField->setEnabled(checked);
}

void NetworkPreferencePage::onProxyConfigChanged(int id)
{
    const bool manual = id == ProxyService::ManualProxy;
    ui->webProxyLabel->setEnabled(manual);
    ui->webProxyServerField->setEnabled(manual);
    ui->webPortLabel->setEnabled(manual);
    ui->webProxyPortField->setEnabled(manual);
    ui->useAuthenticationCheckBox->setEnabled(manual);
    on_useAuthenticationCheckBox_clicked(manual && ui->useAuthenticationCheckBox->isChecked());
}

void NetworkPreferencePage::init()
{
    const ProxyService* service = ProxyService::instance();
    const int mode = service->proxyConfig();

    // A stored mode without a button ticks none, also when the page showed another before.
    if (QAbstractButton* button = ui->proxyConfigGroup->button(mode)) {
        button->setChecked(true);
    } else if (QAbstractButton* checked = ui->proxyConfigGroup->checkedButton()) {
        ui->proxyConfigGroup->setExclusive(false);
        checked->setChecked(false);
        ui->proxyConfigGroup->setExclusive(true);
    }
    onProxyConfigChanged(mode);

    ui->webProxyServerField->clear();
    ui->webProxyPortField->clear();
    ui->usernameField->clear();
    ui->passwordField->clear();
    ui->useAuthenticationCheckBox->setChecked(false);
    if (mode == ProxyService::ManualProxy) {
        ui->webProxyServerField->setText(service->proxyWebServer());
        ui->webProxyPortField->setText(service->proxyWebServerPort());
        const bool required = service->authenticationRequired();
        ui->useAuthenticationCheckBox->setChecked(required);
        if (required) {
            ui->usernameField->setText(service->proxyUsername());
            ui->passwordField->setText(service->proxyPassword());
        }
    }
    onProxyConfigChanged(mode);
}

bool NetworkPreferencePage::apply()
{
    const int mode = ui->proxyConfigGroup->checkedId();
    QString host;
    QString port;
    QString username;
    QString password;
    bool required = false;
    if (mode == ProxyService::ManualProxy) {
        host = ui->webProxyServerField->text().trimmed();
        port = ui->webProxyPortField->text();
        required = ui->useAuthenticationCheckBox->isChecked();
        if (required) {
            username = ui->usernameField->text();
            password = ui->passwordField->text();
        }
    }

    ProxyService* service = ProxyService::instance();
    service->setProxyConfig(mode);
    service->setAuthenticationRequired(required);
    service->setProxyUsername(username);
    service->setProxyPassword(password);
    service->setProxyWebServer(host);
    service->setProxyWebServerPort(port);
    service->notiyProxyDidChange();
    return true;
}

} // namespace wyl
