// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <wyl/wyl_export.h>

#include <QObject>
#include <QStringList>

#include <memory>

class QComboBox;

namespace wyl {

/// Chooses the interface language, knows the languages the application ships in the
/// "i18n.dat" list of its language folder, and installs their translation catalogues.
///
/// The language folder is "i18n/" inside the application's resource folder. The list holds one
/// language a line, as "Display name :: code"; the catalogues are "qt_<code>.qm" for Qt's own
/// texts and "wyl_<code>.qm" for the library's and the application's texts. The library's own
/// texts are also translated by the catalogue the installed package put in
/// `share/wylutils/translations`, so a language folder may hold the application's texts only;
/// where both translate a text, the language folder's wording wins.
///
/// A language list, "i18n/i18n.dat" in the resource folder, could read:
/// @code{.unparsed}
/// English :: en
/// Deutsch :: de
/// @endcode
///
/// Choose the language once the application object exists and before the first window, so
/// that every text is translated. The object does not remember a choice across runs; the
/// application keeps it in its settings:
/// @snippet i18n/i18nsupport.cpp start-up
/// A language box in the preferences lists the shipped languages and switches at once; every
/// window that handles QEvent::LanguageChange shows the new texts:
/// @snippet i18n/i18nsupport.cpp language box
/// A resource of the chosen language, with a fallback:
/// @snippet i18n/i18nsupport.cpp local resource
///
/// Ownership: the registry owns the registered object and deletes it when another one is
/// registered. The catalogues it installs belong to it and leave the application when it is
/// deleted. Use it from the GUI thread only, as it installs translators into the application.
///
/// @see Settings::language(), FileUtils::applicationResourceFolder()
class WYL_EXPORT I18NSupport : public QObject
{
    Q_OBJECT
public:
    /// Takes the language from the "-lang <code>" argument or, without one, from the system.
    /// Installs nothing yet.
    I18NSupport();
    ~I18NSupport() override;

    /// The registered object; creates and registers a default one on first use.
    static I18NSupport* instance();
    /// Makes @p support the registered object, deleting a different one registered before
    /// (which removes its catalogues from the application).
    static void registerInstance(I18NSupport* support);

    /// The chosen language code, for example "de".
    QString systemLanguage() const;
    /// Replaces the chosen language; takes effect with the next init() or installTranslations().
    void setSystemLanguage(const QString& language);

    /// Installs the catalogues of the chosen language when the language list names it; call it
    /// once the application object exists and before the first window is built.
    void init();

    /// Loads and installs "qt_<language>" and "wyl_<language>" from the language folder, and
    /// the library's "wyl_<language>" from the installed package beneath the language folder's;
    /// a catalogue that is missing is skipped. Returns true when at least one was installed.
    /// Override it to install further catalogues of an application.
    virtual bool installTranslations(const QString& language);

    /// The language folder, ending in "/"; empty while the application object does not exist.
    QString languageSupportPath() const;
    /// The lines of the language list, with white space simplified and empty lines left out;
    /// empty when the list cannot be read.
    QStringList supportedLanguages() const;
    /// True when a line of the language list has the code @p language (case matters).
    bool isSupported(const QString& language) const;
    /// The chosen language when the list names it, else "en".
    QString supportedUILanguage() const;

    /// Appends one item per "Name :: code" line of the language list: the name as text and the
    /// code (a QString) as user data. Neither clears the box nor selects an item.
    void populateSupportedLanguageComboBox(QComboBox* comboBox);

    /// @p pattern with %1 replaced by the language when a file or folder of that path exists,
    /// else @p fallback unchanged.
    QString localName(const QString& pattern, const QString& fallback) const;
    /// The path of @p pattern (%1 replaced by the language) in the resource folder when it
    /// exists, else the path of @p fallbackName there, whether that exists or not.
    QString localResourceWithName(const QString& pattern, const QString& fallbackName) const;

private:
    class Private;
    std::unique_ptr<Private> const d;
};

} // namespace wyl
