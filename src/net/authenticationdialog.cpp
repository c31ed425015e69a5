// SPDX-License-Identifier: LGPL-2.1-or-later
#include <wyl/authenticationdialog.h>

#include "ui_authenticationdialog.h"

#include <wyl/uistylehandler.h>

namespace wyl {

namespace {

// Longer names would push the form's fields out of the dialog's fixed size.
constexpr int longestShownName = 40;

// A name from the network as one line of plain text of bounded length.
QString shownName(const QString& text)
{
    QString line;
    for (qsizetype i = 0; i < text.size() && line.size() <= longestShownName; ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            line += c;
            line += text.at(++i);
            continue;
        }
        const QChar::Category category = c.category();
        if (category == QChar::Other_Control || category == QChar::Other_Format
            || category == QChar::Separator_Line || category == QChar::Separator_Paragraph)
            continue;
        line += c.isSurrogate() ? QChar(QChar::ReplacementCharacter) : c;
    }
    if (line.size() > longestShownName) {
        line.truncate(longestShownName - 1);
        if (line.back().isHighSurrogate())
            line.chop(1);
        line += QChar(0x2026);
    }
    return line;
}

} // namespace

AuthenticationDialog::AuthenticationDialog(QWidget* parent)
    : QDialog(parent, Qt::WindowFlags())
    , ui(std::make_unique<Ui::AuthenticationDialog>())
{
    ui->setupUi(this);
    ui->m_label2->setFont(UIStyleHandler(font()).fontSmaller(2.0, QFont::Normal));
    // The proxy's name and realm come from the network.
    ui->label->setTextFormat(Qt::PlainText);
}

AuthenticationDialog::~AuthenticationDialog() = default;

void AuthenticationDialog::setProxyServer(const QString& host, int port, const QString& realm)
{
    const QString name = shownName(host);
    const QString portText = QString::number(port);
    const QString realmText = shownName(realm);
    ui->label->setText(realmText.isEmpty()
            ? tr("To continue, you must log in to the HTTP proxy server %1 on port %2.")
                  .arg(name, portText)
            : tr("To continue, you must log in to the HTTP proxy server %1 on port %2 for "
                 "“%3”.")
                  .arg(name, portText, realmText));
}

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
