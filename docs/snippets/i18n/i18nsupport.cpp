// SPDX-License-Identifier: LGPL-2.1-or-later
#include <wyl/i18nsupport.h>
#include <wyl/settings.h>

#include <QComboBox>
#include <QDesktopServices>
#include <QUrl>

void chooseLanguageAtStart()
{
    //! [start-up]
    // Once the application object exists and before the first window: the language the user
    // chose last time, else "-lang <code>" or the system's.
    wyl::I18NSupport* i18n = wyl::I18NSupport::instance();
    const QString chosen = wyl::Settings::instance()->language();
    if (!chosen.isEmpty())
        i18n->setSystemLanguage(chosen);
    i18n->init();
    //! [start-up]
}

void fillLanguageBox(QComboBox* languages)
{
    //! [language box]
    wyl::I18NSupport* i18n = wyl::I18NSupport::instance();
    i18n->populateSupportedLanguageComboBox(languages);
    languages->setCurrentIndex(languages->findData(i18n->supportedUILanguage()));
    QObject::connect(languages, &QComboBox::currentIndexChanged, languages, [languages](int index) {
        const QString code = languages->itemData(index).toString();
        wyl::I18NSupport::instance()->setSystemLanguage(code);
        // Every window that handles QEvent::LanguageChange shows the new texts at once.
        wyl::I18NSupport::instance()->installTranslations(code);
        wyl::Settings::instance()->setLanguage(code);
    });
    //! [language box]
}

void openLocalHelp()
{
    //! [local resource]
    // "help/index_de.html" for German where the bundle has it, else the English page.
    const QString page = wyl::I18NSupport::instance()->localResourceWithName(
        QStringLiteral("help/index_%1.html"), QStringLiteral("help/index.html"));
    QDesktopServices::openUrl(QUrl::fromLocalFile(page));
    //! [local resource]
}
