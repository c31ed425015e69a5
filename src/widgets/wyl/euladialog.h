// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <wyl/wyl_export.h>

#include <QDialog>
#include <QString>
#include <QStringList>

#include <memory>

class QFile;
class QPrinter;

namespace wyl {

/// Shows an application's licence agreement, in one of several languages that the user picks,
/// with Print and Save buttons, and asks for Agree (the dialog ends with QDialog::Accepted) or
/// Disagree (QDialog::Rejected, as does closing the window). The texts, plain or rich text, are
/// handed in per language, under any label the application likes (usually the language's own
/// name); the languages are listed in the order of their labels. A language whose licence file
/// could not be read is listed too: it shows why, and cannot be agreed to, printed or saved.
///
/// Show it at the first start of every new version, before the main window, with
/// acceptAtFirstStart(), which also remembers the answer:
///
/// @snippet widgets/euladialog.cpp first start
///
/// @picture{dialog-license-agreement.png,The licence agreement of the demo application}
///
/// Make and use it on the main thread; it is an ordinary QDialog, owned by its parent or by
/// the caller (a local object, as above). The file passed to setLicenseFile() is only read,
/// and stays the caller's.
///
/// @see AboutDialog, Settings::acceptedLicenseVersion()
class WYL_EXPORT EulaDialog : public QDialog
{
    Q_OBJECT
public:
    /// Builds the dialog; once shown, it comes to the front by itself a moment later.
    explicit EulaDialog(QWidget* parent = nullptr);
    ~EulaDialog() override;

    /// Stores @p text as the agreement in @p language, replacing an earlier text of it.
    void setLicenseText(const QString& language, const QString& text);
    /// Reads the agreement in @p language from @p file, in UTF-8. A file that cannot be read
    /// adds no text (languages() leaves it out), only the reason the dialog shows for it.
    void setLicenseFile(const QString& language, QFile& file);
    /// Reads the agreement in @p language from the UTF-8 file at @p path (always a file, even
    /// when the path starts with ":"); with @p isDefault, @p language is the one shown first.
    void setLicenseFile(const QString& language, const QString& path, bool isDefault);

    /// The language shown first; when no text is stored under it, the first language is.
    void setDefaultLanguage(const QString& language);
    /// The language shown first; empty until one is set.
    QString defaultLanguage() const;
    /// The languages that have a text, in the order the dialog lists them.
    QStringList languages() const;
    /// The text stored for @p language; empty when there is none.
    QString licenseText(const QString& language) const;

    /// Prints the agreement as it is shown on @p printer, without asking.
    void print(QPrinter* printer) const;

protected:
    /// Lists the languages and shows the default one each time the dialog is shown.
    void showEvent(QShowEvent* event) override;
    /// On a language change, shows the new translations of the dialog's own texts.
    void changeEvent(QEvent* event) override;

private Q_SLOTS:
    void on_m_PrintBtn_clicked();
    void on_m_SaveAsBtn_clicked();
    void on_m_LanguageList_currentTextChanged(const QString& language);

private:
    class Private;
    std::unique_ptr<Private> const d;

public:
    /// The licence at first start: true at once when the user agreed to the licence of
    /// @p version (the application's version when empty) in this or an earlier run, as
    /// Settings::acceptedLicenseVersion() keeps it. Otherwise shows @p dialog (kept by the
    /// caller) modally; on Agree stores @p version there, writes the settings to disk and
    /// returns true (if they cannot be written, a message tells the user that the question
    /// will come again). On Disagree, or closing the dialog, stores nothing and returns false:
    /// the application then ends, for example by returning from main(). False with a warning
    /// for a null @p dialog when the question is due.
    static bool acceptAtFirstStart(EulaDialog* dialog, const QString& version = QString());
};

} // namespace wyl
