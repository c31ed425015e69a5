// SPDX-License-Identifier: LGPL-2.1-or-later
#include <wyl/networkpreferencepage.h>

#include "ui_networkpreferencepage.h"
#include "widgets/picture_p.h"

#include <wyl/proxyservice.h>

#include <QEvent>
#include <QIntValidator>
#include <QLayout>
#include <QStyle>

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

class NetworkPreferencePage::Private
{
public:
    // The form's sizes are the least; larger fonts and longer translations get what they need.
    void fitToTexts(NetworkPreferencePage* page)
    {
        // The port field holds the highest port whole, in the font it is shown in: its hint is
        // as wide as a run of "x", of which only the frame and margins are kept.
        QLineEdit* port = ui.webProxyPortField;
        const QFontMetrics metrics(port->font());
        const int frame
            = port->sizeHint().width() - 17 * metrics.horizontalAdvance(QLatin1Char('x'));
        const int cursor = port->style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, port);
        const QSize needed(frame + metrics.horizontalAdvance(QStringLiteral("65535")) + cursor + 1,
            port->sizeHint().height());
        port->setFixedSize(formPortSize.expandedTo(needed));

        QLayout* layout = page->layout();
        // Every nested layout measures its controls again, not only the outer one.
        layout->invalidate();
        layout->activate();
        page->setMinimumSize(formSize.expandedTo(layout->totalMinimumSize()));
    }

    Ui::NetworkPreferencePage ui;
    QSize formSize;
    QSize formPortSize;
};

NetworkPreferencePage::NetworkPreferencePage(QWidget* parent)
    : QWidget(parent)
    , d(std::make_unique<Private>())
{
    Ui::NetworkPreferencePage* ui = &d->ui;
    ui->setupUi(this);
    d->formSize = minimumSize();
    d->formPortSize = ui->webProxyPortField->minimumSize();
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
    d->fitToTexts(this);

    // The window ignores what init() fills in, so every change of a control can be reported.
    connect(ui->proxyConfigGroup, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        if (checked)
            notifyChanged();
    });
    connect(ui->useAuthenticationCheckBox, &QCheckBox::toggled, this, [this] { notifyChanged(); });
    for (QLineEdit* field :
        { ui->webProxyServerField, ui->webProxyPortField, ui->usernameField, ui->passwordField })
        connect(field, &QLineEdit::textEdited, this, [this] { notifyChanged(); });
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
    return detail::pictureIcon(QStringLiteral(":/wyl/images/PrefNetworkIcon.png"));
}

void NetworkPreferencePage::restoreDefaults()
{
    // A new service connects directly and knows no manual proxy.
    d->ui.noProxyRadioButton->setChecked(true);
    d->ui.webProxyServerField->clear();
    d->ui.webProxyPortField->clear();
    d->ui.usernameField->clear();
    d->ui.passwordField->clear();
    d->ui.useAuthenticationCheckBox->setChecked(false);
    onProxyConfigChanged(ProxyService::DirectConnection);
}

bool NetworkPreferencePage::hasDefaults() const
{
    return true;
}

void NetworkPreferencePage::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        // The form's texts only: the controls keep their values and whether they are enabled.
        d->ui.retranslateUi(this);
        d->fitToTexts(this);
    }
}

void NetworkPreferencePage::on_useAuthenticationCheckBox_clicked(bool checked)
{
    d->ui.usernameLabel->setEnabled(checked);
    d->ui.usernameField->setEnabled(checked);
    d->ui.passwordLabel->setEnabled(checked);
    d->ui.passwordField->setEnabled(checked);
}

void NetworkPreferencePage::onProxyConfigChanged(int id)
{
    const bool manual = id == ProxyService::ManualProxy;
    d->ui.webProxyLabel->setEnabled(manual);
    d->ui.webProxyServerField->setEnabled(manual);
    d->ui.webPortLabel->setEnabled(manual);
    d->ui.webProxyPortField->setEnabled(manual);
    d->ui.useAuthenticationCheckBox->setEnabled(manual);
    on_useAuthenticationCheckBox_clicked(manual && d->ui.useAuthenticationCheckBox->isChecked());
}

void NetworkPreferencePage::init()
{
    const ProxyService* service = ProxyService::instance();
    const int mode = service->proxyConfig();

    // A stored mode without a button ticks none, also when the page showed another before.
    if (QAbstractButton* button = d->ui.proxyConfigGroup->button(mode)) {
        button->setChecked(true);
    } else if (QAbstractButton* checked = d->ui.proxyConfigGroup->checkedButton()) {
        d->ui.proxyConfigGroup->setExclusive(false);
        checked->setChecked(false);
        d->ui.proxyConfigGroup->setExclusive(true);
    }
    onProxyConfigChanged(mode);

    d->ui.webProxyServerField->clear();
    d->ui.webProxyPortField->clear();
    d->ui.usernameField->clear();
    d->ui.passwordField->clear();
    d->ui.useAuthenticationCheckBox->setChecked(false);
    if (mode == ProxyService::ManualProxy) {
        d->ui.webProxyServerField->setText(service->proxyWebServer());
        d->ui.webProxyPortField->setText(service->proxyWebServerPort());
        const bool required = service->authenticationRequired();
        d->ui.useAuthenticationCheckBox->setChecked(required);
        if (required) {
            d->ui.usernameField->setText(service->proxyUsername());
            d->ui.passwordField->setText(service->proxyPassword());
        }
    }
    onProxyConfigChanged(mode);
}

bool NetworkPreferencePage::apply()
{
    const int mode = d->ui.proxyConfigGroup->checkedId();
    QString host;
    QString port;
    QString username;
    QString password;
    bool required = false;
    if (mode == ProxyService::ManualProxy) {
        host = d->ui.webProxyServerField->text().trimmed();
        port = d->ui.webProxyPortField->text();
        required = d->ui.useAuthenticationCheckBox->isChecked();
        if (required) {
            username = d->ui.usernameField->text();
            password = d->ui.passwordField->text();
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
