// SPDX-License-Identifier: LGPL-2.1-or-later
#include <wyl/aboutdialog.h>

#include <wyl/fileutils.h>
#include <wyl/uistylehandler.h>

#include "picture_p.h"
#include "textfile_p.h"
#include "ui_aboutdialog.h"

#include <QCoreApplication>
#include <QDate>
#include <QDesktopServices>
#include <QEvent>
#include <QFile>
#include <QUrl>

namespace wyl {

class WYL_NO_EXPORT AboutDialog::Private
{
public:
    // Call this only while the labels hold the form's own text, right after setupUi() or
    // retranslateUi(). Once a label is filled its marker is gone, and arg() would have nothing to
    // replace.
    void readTemplates()
    {
        nameTemplate = ui.m_ProductName->text();
        versionTemplate = ui.m_ProductVersion->text();
        copyrightTemplate = ui.m_copyrightLabel->text();
    }

    // Each template is filled in a single pass, so a "%" in a name or version stays as it is.
    void showName() { ui.m_ProductName->setText(fullName ? name : nameTemplate.arg(name)); }
    void showVersion() { ui.m_ProductVersion->setText(versionTemplate.arg(version)); }
    void showCopyright()
    {
        // The years take the lowest-numbered marker and the holder the next one, so a translation
        // may change their order in the sentence but must keep the numbers.
        ui.m_copyrightLabel->setText(
            copyrightTemplate.arg(years, QStringLiteral(WYL_COPYRIGHT_HOLDER)));
    }

    // The maker's home page, shown by its host name in the palette's link colour, so that it
    // reads on dark themes as well as light ones.
    void showSite(const QPalette& palette)
    {
        const QUrl site(QStringLiteral(WYL_DEFAULT_WEB_URL));
        // A URL without a host part, such as a mailto one, is shown whole.
        const QString host = site.host().isEmpty() ? site.toString() : site.host();
        // The visible text is escaped because it becomes part of markup. The colour is written
        // into that markup as a fixed name and does not follow the palette by itself.
        ui.m_tarvenUrl->setText(UIStyleHandler::makeLink(site.toString(), host.toHtmlEscaped(),
            ui.m_tarvenUrl->font(), palette.color(QPalette::Link).name(), false));
    }

    Ui::AboutDialog ui;
    QString nameTemplate;
    QString versionTemplate;
    QString copyrightTemplate;
    QString name;
    // True if name is the complete text to show, without nameTemplate around it.
    bool fullName = false;
    QString version;
    QString years;
    QString acknowledgementsPath;
};

AboutDialog::AboutDialog(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags)
    , d(std::make_unique<Private>())
{
    d->ui.setupUi(this);
    d->readTemplates();
    d->ui.label_3->setPixmap(
        detail::picture(QStringLiteral(":/wyl/images/logo.png"), devicePixelRatioF()));
    // These defaults pass through the public setters, so the stored values and the labels agree
    // from the start.
    setProductName(QCoreApplication::applicationName());
    setProductVersion(QCoreApplication::applicationVersion());
    setCopyrightYears(QDate::currentDate().toString(QStringLiteral("yyyy")));

    const UIStyleHandler style(font());
    d->ui.m_ProductName->setFont(style.fontBigger(3, QFont::Bold));
    d->ui.m_ProductVersion->setFont(style.fontSmaller(1, QFont::Normal));
    const QFont small = style.fontSmaller(3, QFont::Normal);
    d->ui.m_copyrightLabel->setFont(small);
    d->ui.m_internet->setFont(small);
    d->ui.m_tarvenUrl->setFont(small);

    // Comes after the fonts are set, since showSite() hands the label's font to makeLink().
    d->showSite(palette());
}

AboutDialog::~AboutDialog() = default;

void AboutDialog::setProductName(const QString& name)
{
    d->name = name;
    d->fullName = false;
    d->showName();
}

// The text bypasses the template, so it also stays the same when the language changes.
void AboutDialog::setFullProductName(const QString& text)
{
    d->name = text;
    d->fullName = true;
    d->showName();
}

void AboutDialog::setProductVersion(const QString& version)
{
    d->version = version;
    d->showVersion();
}

void AboutDialog::setCopyrightYears(const QString& years)
{
    d->years = years;
    d->showCopyright();
}

// The picture is fitted into 220 by 220 and is not enlarged: one of 440 by 220 is shown at 220 by
// 110, one of 100 by 80 keeps its size.
void AboutDialog::setProductPicture(const QIcon& icon)
{
    const QSize size = icon.actualSize(QSize(220, 220), QIcon::Normal, QIcon::Off);
    d->ui.m_ProductPicture->setPixmap(icon.pixmap(size, QIcon::Normal, QIcon::Off));
}

void AboutDialog::setProductPicture(const QImage& image)
{
    setProductPicture(QIcon(QPixmap::fromImage(image)));
}

void AboutDialog::setCredits(const QString& text)
{
    d->ui.m_Credits->setText(text);
}

void AboutDialog::setCreditsPath(const QString& path)
{
    QFile file(detail::fileSystemPath(path));
    bool ok = false;
    setCredits(detail::readUtf8(file, true, &ok));
}

void AboutDialog::setAcknowledgementsPath(const QString& path)
{
    d->acknowledgementsPath = detail::fileSystemPath(path);
}

void AboutDialog::setAcknowledgementsFileName(const QString& name)
{
    // A name starting with ":" is a file of the resource folder too, not one of Qt's resources.
    d->acknowledgementsPath = name.startsWith(QLatin1Char(':'))
        ? FileUtils::applicationResourceFolder() + QLatin1Char('/') + name
        : FileUtils::resourceWithName(name);
}

QString AboutDialog::acknowledgementsPath() const
{
    return d->acknowledgementsPath;
}

void AboutDialog::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        // The form puts back its templates; fill the new ones with what the labels showed.
        d->ui.retranslateUi(this);
        d->readTemplates();
        d->showName();
        d->showVersion();
        d->showCopyright();
    }
    // A new palette needs a new link because the old colour is part of the label's text.
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::PaletteChange)
        d->showSite(palette());
}

// setupUi() connects this slot by its name, so the name has to keep matching the button's object
// name.
void AboutDialog::on_m_Acknowledgement_clicked()
{
    if (d->acknowledgementsPath.isEmpty())
        return;
    if (!QFile::exists(d->acknowledgementsPath)) {
        qWarning("The acknowledgements \"%s\" do not exist.", qPrintable(d->acknowledgementsPath));
        return;
    }
    QDesktopServices::openUrl(QUrl::fromLocalFile(d->acknowledgementsPath));
}

} // namespace wyl
