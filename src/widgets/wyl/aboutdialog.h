// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <wyl/wyl_export.h>

#include <QDialog>
#include <QIcon>
#include <QImage>
#include <QString>

#include <memory>

namespace wyl {

/// The standard About window: product picture, name and version, a scrollable credits text,
/// the maker's logo with the copyright line, a link to the maker's web site and a button that
/// opens an acknowledgements document. It fills in the application's name and version and the
/// current year itself, so an application usually adds only its picture and credits.
///
/// Show it for the About command of the help menu (HelpManager::requestAboutDialog()). The
/// credits and the acknowledgements are usually documents of the application's resource
/// folder, so that a distributor can change them without building the program again.
///
/// @snippet widgets/aboutdialog.cpp about
///
/// @picture{dialog-about.png,The About window of the demo application}
///
/// Make and use it on the main thread. It is an ordinary QDialog: its parent owns it, or the
/// caller deletes it (Qt::WA_DeleteOnClose, as above, for a window that is shown and left
/// alone). The texts and pictures handed in are copied.
///
/// @see HelpManager, EulaDialog, FileUtils::resourceWithName()
class WYL_EXPORT AboutDialog : public QDialog
{
    Q_OBJECT
public:
    /// Builds the dialog for the running application (QCoreApplication::applicationName() and
    /// applicationVersion(), copyright in the current year).
    explicit AboutDialog(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
    ~AboutDialog() override;

    /// Shows @p name in the name template ("%0" in English, that is the name alone).
    void setProductName(const QString& name);
    /// Shows @p text as the product name, as it is, without the template.
    void setFullProductName(const QString& text);
    /// Shows @p version in the version template ("Version %1").
    void setProductVersion(const QString& version);
    /// Shows @p years (a year or a range such as "2008-2012") in the copyright line.
    void setCopyrightYears(const QString& years);

    /// Shows @p icon at its largest size up to 220 by 220 pixels, without scaling it further.
    void setProductPicture(const QIcon& icon);
    /// Shows @p image as setProductPicture(const QIcon&) would.
    void setProductPicture(const QImage& image);

    /// Shows @p text in the credits box, as rich text when it looks like HTML, else plain.
    void setCredits(const QString& text);
    /// Shows the contents of the UTF-8 file at @p path as credits (up to a NUL character, if
    /// the file holds one). A file that cannot be read leaves the credits empty.
    void setCreditsPath(const QString& path);

    /// The document that the Acknowledgments button opens with the user's default program.
    void setAcknowledgementsPath(const QString& path);
    /// Makes the Acknowledgments button open @p name in the application's resource folder.
    void setAcknowledgementsFileName(const QString& name);
    /// The document that the Acknowledgments button opens; empty when none was set.
    QString acknowledgementsPath() const;

protected:
    /// On a language change, shows the new translations with the name, version and years given.
    void changeEvent(QEvent* event) override;

private Q_SLOTS:
    void on_m_Acknowledgement_clicked();

private:
    class Private;
    std::unique_ptr<Private> const d;
};

} // namespace wyl
