// SPDX-License-Identifier: LGPL-2.1-or-later
#include "languagepanel.h"

#include <wyl/i18nsupport.h>
#include <wyl/settings.h>
#include <wyl/uistylehandler.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

// Shows which language the interface runs in, lets the user choose one for the next start, and
// displays sample texts and fonts. The constructor fills everything once from the library's
// language support, settings and style handler, so the labels do not follow a later change. The
// only lasting effect is through the combo box: a new choice goes to storePreference, which writes
// it to the settings that main() reads before it creates any window.
LanguagePanel::LanguagePanel(QWidget* parent)
    : QWidget(parent)
    , m_languages(new QComboBox)
{
    wyl::I18NSupport* support = wyl::I18NSupport::instance();

    auto* language = new QGroupBox(tr("Interface language"));
    auto* languageForm = new QFormLayout(language);
    languageForm->addRow(tr("Running in:"), new QLabel(support->supportedUILanguage()));
    languageForm->addRow(tr("Chosen code:"), new QLabel(support->systemLanguage()));
    auto* folder = new QLabel(support->languageSupportPath());
    folder->setTextInteractionFlags(Qt::TextSelectableByMouse);
    languageForm->addRow(tr("Language folder:"), folder);

    // The first entry leaves the choice to "-lang" and the system.
    m_languages->addItem(tr("System language"), QString());
    support->populateSupportedLanguageComboBox(m_languages);
    // findData returns -1 for a stored code that is not in the list; the box then falls back to
    // index 0, the system entry, which therefore has to stay first.
    const int stored = m_languages->findData(wyl::Settings::instance()->language());
    m_languages->setCurrentIndex(stored < 0 ? 0 : stored);
    // Connected only after the stored choice is selected, so that filling the box does not write
    // to the settings.
    connect(m_languages, &QComboBox::currentIndexChanged, this, &LanguagePanel::storePreference);
    languageForm->addRow(tr("Preference:"), m_languages);
    auto* note = new QLabel(tr("A new preference takes effect when Photo Tool starts again."));
    note->setWordWrap(true);
    languageForm->addRow(note);

    // Texts of the library and of Qt, as the installed catalogues give them.
    auto* samples = new QGroupBox(tr("Translated texts"));
    auto* sampleForm = new QFormLayout(samples);
    // Looked up as the library's own menus do; kept out of the demo's catalogue on purpose.
    const struct
    {
        // Context and text together form the lookup key and must match the library's source
        // strings exactly; translate() hands back the text itself when no translation is found.
        const char* context;
        const char* text;
    } libraryTexts[] = {
        { "wyl::MenuBar", "Check for Updates..." },
        { "wyl::RecentFileHandler", "Clear Menu" },
    };
    for (const auto& text : libraryTexts) {
        sampleForm->addRow(
            tr("Library:"), new QLabel(QCoreApplication::translate(text.context, text.text)));
    }
    // The standard buttons get their captions from Qt's own catalogue. They are samples only, with
    // no action connected.
    auto* qtButtons = new QDialogButtonBox(
        QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Discard);
    qtButtons->setCenterButtons(false);
    sampleForm->addRow(tr("Qt:"), qtButtons);

    const wyl::UIStyleHandler style(font());
    auto* styles = new QGroupBox(tr("Text styles"));
    auto* styleForm = new QFormLayout(styles);
    const auto addSample = [styleForm](const QString& title, const QFont& sampleFont) {
        auto* label = new QLabel(tr("The quick brown fox"));
        label->setFont(sampleFont);
        styleForm->addRow(title, label);
    };
    // The sizes in the captions are typed by hand, so they must be changed together with the
    // arguments beside them.
    addSample(tr("3 points bigger, bold:"), style.fontBigger(3.0, QFont::Bold));
    addSample(tr("Base font:"), style.fontWithWeight(QFont::Normal));
    addSample(tr("1 point smaller:"), style.fontSmaller(1.0, QFont::Normal));
    addSample(tr("3 points smaller:"), style.fontSmaller(3.0, QFont::Normal));

    auto* link = new QLabel(wyl::UIStyleHandler::makeLink(QStringLiteral("www.example.org"),
        style.fontSmaller(1.0, QFont::Normal), QStringLiteral("#1f5fa8"), false));
    // Without this, QLabel would only emit linkActivated on a click and leave opening the page to
    // the program.
    link->setOpenExternalLinks(true);
    styleForm->addRow(tr("Link:"), link);
    auto* colored = new QLabel(
        tr("Status: %1")
            .arg(wyl::UIStyleHandler::makeColoredText(tr("Done"), QStringLiteral("#2e7d32"))));
    colored->setTextFormat(Qt::RichText);
    styleForm->addRow(tr("Coloured text:"), colored);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(language);
    layout->addWidget(samples);
    layout->addWidget(styles);
    layout->addStretch();
}

// Stores the code kept as the item's data, not the visible name. The system entry stores an empty
// string, which main() takes as no preference.
void LanguagePanel::storePreference(int index)
{
    wyl::Settings::instance()->setLanguage(m_languages->itemData(index).toString());
}
