// SPDX-License-Identifier: LGPL-2.1-or-later
#include <wyl/fileutils.h>
#include <wyl/settings.h>

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPixmap>

#include <memory>

namespace wyl {

namespace {

// The open dialogs that need a filter list or the name filter written back cannot use
// QFileDialog's static functions, so they are built here.
QFileDialog* makeOpenDialog(QWidget* parent, QFileDialog::FileMode mode, const QString& caption,
    const QString& folder, const QStringList& filters, const QString* selectedFilter)
{
    auto* dialog = new QFileDialog(parent, QString(), QString(), QString());
    dialog->setFileMode(mode);
    dialog->setWindowTitle(caption);
    dialog->setDirectory(folder);
    dialog->setNameFilters(filters);
    if (selectedFilter)
        dialog->selectNameFilter(*selectedFilter);
    return dialog;
}

// Hands the focus back to the window that asked, which some window managers leave elsewhere
// once the dialog is gone.
void reactivate(QWidget* parent)
{
    if (parent)
        parent->activateWindow();
}

QString folderOf(const QString& file)
{
    return QFileInfo(file).absolutePath();
}

QString openOneWithFilters(QWidget* parent, const QString& startFolder, const QString& caption,
    const QStringList& filters, QString* selectedFilter, QString* chosenFolder)
{
    std::unique_ptr<QFileDialog> dialog(makeOpenDialog(
        parent, QFileDialog::ExistingFile, caption, startFolder, filters, selectedFilter));
    QString result;
    if (dialog->exec() == QDialog::Accepted) {
        *chosenFolder = dialog->directory().absolutePath();
        const QStringList files = dialog->selectedFiles();
        if (!files.isEmpty())
            result = files.first();
    }
    dialog.reset();
    reactivate(parent);
    return result;
}

} // namespace

QStringList FileUtils::getOpenFileNames(QWidget* parent, QStandardPaths::StandardLocation location,
    const QString& caption, const QString& filter, QString* selectedFilter)
{
    Settings* settings = Settings::instance();
    std::unique_ptr<QFileDialog> dialog(makeOpenDialog(parent, QFileDialog::ExistingFiles, caption,
        settings->lastFileDirectory(location), filter.split(QLatin1String(";;")), selectedFilter));
    QStringList result;
    if (dialog->exec() == QDialog::Accepted)
        result = dialog->selectedFiles();
    if (!result.isEmpty()) {
        settings->setLastFileDirectory(location, folderOf(result.first()));
        if (selectedFilter)
            *selectedFilter = dialog->selectedNameFilter();
    }
    dialog.reset();
    reactivate(parent);
    return result;
}

QStringList FileUtils::getOpenFileNames(
    QWidget* parent, const QString& caption, const QString& filter, QString* selectedFilter)
{
    Settings* settings = Settings::instance();
    const QStringList result = QFileDialog::getOpenFileNames(
        parent, caption, settings->lastFileDirectory(), filter, selectedFilter);
    if (!result.isEmpty())
        settings->setLastFileDirectory(folderOf(result.first()));
    reactivate(parent);
    return result;
}

QString FileUtils::getOpenFileName(QWidget* parent, QStandardPaths::StandardLocation location,
    const QString& caption, const QString& filter, QString* selectedFilter)
{
    Settings* settings = Settings::instance();
    const QString result = QFileDialog::getOpenFileName(
        parent, caption, settings->lastFileDirectory(location), filter, selectedFilter);
    if (!result.isEmpty())
        settings->setLastFileDirectory(location, folderOf(result));
    reactivate(parent);
    return result;
}

QString FileUtils::getOpenFileName(
    QWidget* parent, const QString& caption, const QString& filter, QString* selectedFilter)
{
    Settings* settings = Settings::instance();
    const QString result = QFileDialog::getOpenFileName(
        parent, caption, settings->lastFileDirectory(), filter, selectedFilter);
    if (!result.isEmpty())
        settings->setLastFileDirectory(folderOf(result));
    reactivate(parent);
    return result;
}

QString FileUtils::getOpenFileName(QWidget* parent, QStandardPaths::StandardLocation location,
    const QString& caption, const QStringList& filters, QString* selectedFilter)
{
    Settings* settings = Settings::instance();
    QString folder;
    const QString result = openOneWithFilters(
        parent, settings->lastFileDirectory(location), caption, filters, selectedFilter, &folder);
    if (!folder.isEmpty())
        settings->setLastFileDirectory(location, folder);
    return result;
}

QString FileUtils::getOpenFileName(
    QWidget* parent, const QString& caption, const QStringList& filters, QString* selectedFilter)
{
    Settings* settings = Settings::instance();
    QString folder;
    const QString result = openOneWithFilters(
        parent, settings->lastFileDirectory(), caption, filters, selectedFilter, &folder);
    if (!folder.isEmpty())
        settings->setLastFileDirectory(folder);
    return result;
}

QString FileUtils::getSaveFileName(QWidget* parent, QStandardPaths::StandardLocation location,
    const QString& caption, const QString& filter, const QString& fileName, QString* selectedFilter)
{
    Settings* settings = Settings::instance();
    QString startPath;
    if (QFileInfo(fileName).isAbsolute() && !fileName.isEmpty()) {
        startPath = fileName;
    } else {
        // Saving shares the general folder with the open dialogs that name no location; the
        // location only stands in when that folder is gone.
        QString folder = settings->lastFileDirectory();
        if (!QFileInfo(folder).isDir())
            folder = storageLocation(Location(location));
        startPath = QDir(folder).absoluteFilePath(fileName);
    }
    const QString result
        = QFileDialog::getSaveFileName(parent, caption, startPath, filter, selectedFilter);
    if (!result.isEmpty())
        settings->setLastFileDirectory(folderOf(result));
    reactivate(parent);
    return result;
}

QString FileUtils::getSaveFileName(QWidget* parent, const QString& caption, const QString& filter,
    const QString& fileName, QString* selectedFilter)
{
    return getSaveFileName(
        parent, QStandardPaths::DocumentsLocation, caption, filter, fileName, selectedFilter);
}

int FileUtils::displaySaveFileMessage(QWidget* parent, const QString& fileName, const QPixmap& icon)
{
    QMessageBox box(parent);
    if (icon.isNull())
        box.setIcon(QMessageBox::Question);
    else
        box.setIconPixmap(icon);
    box.setText(QObject::tr("Do you want to save the changes made to the document \"%1\"?")
                    .arg(QFileInfo(fileName).fileName()));
    box.setInformativeText(QObject::tr("Your changes will be lost if you don't save them."));
    box.setStandardButtons(QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
    box.setDefaultButton(QMessageBox::Save);
    return box.exec();
}

QString FileUtils::stylesheetWithResource(const QString& name)
{
    if (name.isEmpty())
        return QString();
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QByteArray bytes = file.readAll();
    const qsizetype zero = bytes.indexOf('\0');
    if (zero >= 0)
        bytes.truncate(zero);
    return QString::fromUtf8(bytes);
}

} // namespace wyl
