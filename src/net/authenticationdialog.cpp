// SPDX-License-Identifier: LGPL-2.1-or-later
#include <wyl/authenticationdialog.h>

#include "ui_authenticationdialog.h"

#include <wyl/uistylehandler.h>

#include <QEvent>
#include <QLayout>

namespace wyl {

namespace {

// A name does not wrap: a longer one would stretch the dialog beyond its form's width.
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

class AuthenticationDialog::Private
{
public:
    // The first line names the proxy in the current language; without a proxy it keeps the
    // form's general text.
    void nameProxy()
    {
        if (!hasProxy)
            return;
        const QString name = shownName(host);
        const QString portText = QString::number(port);
        const QString realmText = shownName(realm);
        ui.label->setText(realmText.isEmpty()
                ? AuthenticationDialog::tr(
                    "To continue, you must log in to the HTTP proxy server %1 on port %2.")
                      .arg(name, portText)
                : AuthenticationDialog::tr("To continue, you must log in to the HTTP proxy "
                                           "server %1 on port %2 for “%3”.")
                      .arg(name, portText, realmText));
    }

    // The form's size at least; wider only for a text that cannot wrap, and as tall as the
    // texts need at that width, so that a larger font or a longer translation is never cut.
    void fitToTexts(AuthenticationDialog* dialog)
    {
        QLayout* layout = dialog->layout();
        // Every nested layout measures its controls again, not only the outer one.
        layout->invalidate();
        layout->activate();
        const int width = qMax(formSize.width(), layout->totalMinimumSize().width());
        const int height = layout->hasHeightForWidth() ? layout->totalHeightForWidth(width)
                                                       : layout->totalSizeHint().height();
        dialog->setFixedSize(width, qMax(formSize.height(), height));
    }

    Ui::AuthenticationDialog ui;
    QString host;
    QString realm;
    int port = 0;
    bool hasProxy = false;
    QSize formSize;
};

AuthenticationDialog::AuthenticationDialog(QWidget* parent)
    : QDialog(parent, Qt::WindowFlags())
    , d(std::make_unique<Private>())
{
    d->ui.setupUi(this);
    d->formSize = maximumSize();
    d->ui.m_label2->setFont(UIStyleHandler(font()).fontSmaller(2.0, QFont::Normal));
    // The proxy's name and realm come from the network.
    d->ui.label->setTextFormat(Qt::PlainText);
    d->fitToTexts(this);
}

AuthenticationDialog::~AuthenticationDialog() = default;

void AuthenticationDialog::setProxyServer(const QString& host, int port, const QString& realm)
{
    d->host = host;
    d->port = port;
    d->realm = realm;
    d->hasProxy = true;
    d->nameProxy();
    d->fitToTexts(this);
}

void AuthenticationDialog::setUsername(const QString& username)
{
    d->ui.usernameField->setText(username);
}

QString AuthenticationDialog::username() const
{
    return d->ui.usernameField->text().trimmed();
}

QString AuthenticationDialog::password() const
{
    return d->ui.passwordField->text();
}

bool AuthenticationDialog::rememberPassword() const
{
    return d->ui.rememberPasswordCheckBox->isChecked();
}

void AuthenticationDialog::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        // The form's texts only: the fields keep what the user typed, the box its state.
        d->ui.retranslateUi(this);
        d->nameProxy();
        d->fitToTexts(this);
    }
}

} // namespace wyl
