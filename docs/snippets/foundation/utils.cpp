// SPDX-License-Identifier: LGPL-2.1-or-later
#include <wyl/utils.h>

#include <QWidget>

// The published version is the first argument, so a result above zero means that it is the newer
// one; equal or older versions show nothing.
void tellAboutANewerVersion(QWidget* window, const QString& installed, const QString& published)
{
    //! [versions]
    // "2.10.0" is newer than "2.9.3": the numbers are compared, not the texts.
    if (wyl::Utils::compareVersionStrings(published, installed) > 0) {
        wyl::Utils::displayInfoMessage(window, QWidget::tr("A new version is available."),
            QWidget::tr("Version %1 can be downloaded from the web site.").arg(published));
    }
    //! [versions]
}

// Only the question is encoded: an "&" or "#" typed in it would otherwise end the value of q
// early.
void openSupportPage(QWidget* window, const QString& question)
{
    //! [browser]
    const QString url
        = QStringLiteral("https://www.example.com/support?q=") + wyl::Utils::encodeURL(question);
    if (!wyl::Utils::launchDefaultBrowser(url)) {
        wyl::Utils::displayWarningMessage(window, QWidget::tr("No web browser could be opened."),
            QWidget::tr("Please visit %1 yourself.").arg(url));
    }
    //! [browser]
}

QString greeting()
{
    //! [account]
    const QString name = wyl::AccountInformation::fullUsername();
    // An account may have no full name entered, and then the login name stands in for it.
    return name.isEmpty() ? wyl::AccountInformation::username() : name;
    //! [account]
}
