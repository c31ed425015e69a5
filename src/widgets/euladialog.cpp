// SPDX-License-Identifier: LGPL-2.1-or-later
#include <wyl/euladialog.h>

#include "platform/xdgfolders.h"
#include "safesave_p.h"
#include "textfile_p.h"
#include "ui_euladialog.h"

#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QMap>
#include <QMessageBox>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QStandardPaths>
#include <QTimer>

namespace wyl {

class WYL_NO_EXPORT EulaDialog::Private
{
public:
    void showText(const QString& language)
    {
        // A licence that could not be read cannot be agreed to, printed or saved; the view
        // says why instead, as plain text, since the reason holds a file name.
        const bool readable = texts.contains(language) || !failures.contains(language);
        if (readable)
            ui.m_LicenseView->setText(texts.value(language));
        else
            ui.m_LicenseView->setPlainText(failures.value(language));
        ui.m_AcceptBtn->setEnabled(readable);
        ui.m_PrintBtn->setEnabled(readable);
        ui.m_SaveAsBtn->setEnabled(readable);
        // Setting a text may bring a title of its own; the printed and saved document is "EULA".
        ui.m_LicenseView->document()->setMetaInformation(
            QTextDocument::DocumentTitle, EulaDialog::tr("EULA"));
    }

    // Lists the languages again and selects @p language, else the first one.
    void listLanguages(const QString& language)
    {
        QStringList names = texts.keys();
        for (auto it = failures.cbegin(); it != failures.cend(); ++it) {
            if (!texts.contains(it.key()))
                names << it.key();
        }
        names.sort();
        {
            const QSignalBlocker blocker(ui.m_LanguageList);
            ui.m_LanguageList->clear();
            ui.m_LanguageList->addItems(names);
            const qsizetype index = names.indexOf(language);
            ui.m_LanguageList->setCurrentIndex(
                names.isEmpty() ? -1 : int(qMax<qsizetype>(index, 0)));
        }
        showText(ui.m_LanguageList->currentText());
    }

    // Plain text: a file name may look like markup.
    static void tellSaveFailed(EulaDialog* dialog, const QString& path, const QString& reason)
    {
        const QPointer<QMessageBox> box(new QMessageBox(dialog));
        box->setIcon(QMessageBox::Critical);
        box->setWindowTitle(EulaDialog::tr("Save EULA"));
        box->setTextFormat(Qt::PlainText);
        box->setText(EulaDialog::tr("The licence agreement could not be saved as \"%1\":\n%2")
                         .arg(QDir::toNativeSeparators(path), reason));
        box->setInformativeText(EulaDialog::tr("No file was changed."));
        box->setStandardButtons(QMessageBox::Ok);
        box->exec();
        delete box.data();
    }

    Ui::EulaDialog ui;
    QString defaultLanguage;
    QMap<QString, QString> texts;
    // Why the licence file of a language could not be read, until a text replaces it.
    QMap<QString, QString> failures;
};

EulaDialog::EulaDialog(QWidget* parent)
    : QDialog(parent)
    , d(std::make_unique<Private>())
{
    d->ui.setupUi(this);
    d->showText(QString());
}

EulaDialog::~EulaDialog() = default;

void EulaDialog::setLicenseText(const QString& language, const QString& text)
{
    d->texts.insert(language, text);
    d->failures.remove(language);
    if (isVisible())
        d->listLanguages(d->ui.m_LanguageList->currentText());
}

void EulaDialog::setLicenseFile(const QString& language, QFile& file)
{
    bool ok = false;
    QString reason;
    const QString text = detail::readUtf8(file, false, &ok, &reason);
    if (ok) {
        setLicenseText(language, text);
        return;
    }
    d->failures.insert(language,
        tr("The licence agreement could not be read from \"%1\":\n%2")
            .arg(QDir::toNativeSeparators(file.fileName()), reason));
    if (isVisible())
        d->listLanguages(d->ui.m_LanguageList->currentText());
}

void EulaDialog::setLicenseFile(const QString& language, const QString& path, bool isDefault)
{
    if (isDefault)
        d->defaultLanguage = language;
    QFile file(detail::fileSystemPath(path));
    setLicenseFile(language, file);
}

void EulaDialog::setDefaultLanguage(const QString& language)
{
    d->defaultLanguage = language;
}

QString EulaDialog::defaultLanguage() const
{
    return d->defaultLanguage;
}

QStringList EulaDialog::languages() const
{
    return d->texts.keys();
}

QString EulaDialog::licenseText(const QString& language) const
{
    return d->texts.value(language);
}

void EulaDialog::print(QPrinter* printer) const
{
    d->ui.m_LicenseView->print(printer);
}

void EulaDialog::showEvent(QShowEvent* event)
{
    if (!event->spontaneous()) {
        d->listLanguages(d->defaultLanguage);
        // Window managers may place a new modal window behind the one that was active.
        QTimer::singleShot(200, this, [this] { raise(); });
    }
    QDialog::showEvent(event);
}

void EulaDialog::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        d->ui.retranslateUi(this);
        d->ui.m_LicenseView->document()->setMetaInformation(
            QTextDocument::DocumentTitle, tr("EULA"));
    }
}

void EulaDialog::on_m_PrintBtn_clicked()
{
    QPrinter printer(QPrinter::ScreenResolution);
    QPointer<QPrintDialog> dialog = new QPrintDialog(&printer, this);
    dialog->setWindowTitle(tr("Print EULA"));
    const int result = dialog->exec();
    if (!dialog)
        return; // this dialog was closed and deleted meanwhile
    delete dialog;
    if (result == QDialog::Accepted)
        print(&printer);
}

void EulaDialog::on_m_SaveAsBtn_clicked()
{
    const QString proposed = platform::userDirectory(QStandardPaths::DocumentsLocation)
        + QLatin1String("/tarvenEULA.txt");
    const QString filters = tr("Text File(*.txt);;HTML File(*.html)");
    QString chosenFilter;
    QPointer<EulaDialog> self(this);
    const QString path
        = QFileDialog::getSaveFileName(this, tr("Save EULA"), proposed, filters, &chosenFilter);
    if (!self)
        return;
    if (!path.isEmpty()) {
        const bool html = chosenFilter == filters.section(QLatin1String(";;"), 1, 1);
        const QTextDocument* document = d->ui.m_LicenseView->document();
        const QByteArray bytes = (html ? document->toHtml() : document->toPlainText()).toUtf8();
        // Written whole or not at all, so a failed save never leaves half a file behind.
        QString reason;
        if (!detail::saveWhole(path, bytes, &reason)) {
            qWarning("Cannot save the licence agreement as \"%s\": %s", qPrintable(path),
                qPrintable(reason));
            d->tellSaveFailed(this, path, reason);
            if (!self)
                return;
        }
    }
    activateWindow();
}

void EulaDialog::on_m_LanguageList_currentTextChanged(const QString& language)
{
    d->showText(language);
}

} // namespace wyl
