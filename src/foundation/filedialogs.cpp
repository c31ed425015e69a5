// SPDX-License-Identifier: LGPL-2.1-or-later
#include <wyl/fileutils.h>
#include <wyl/settings.h>

#include "filepath_p.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPixmap>
#include <QPointer>

namespace wyl {

namespace {

// The folder a dialog starts in: @p folder, or its nearest parent that exists when it is gone
// (a missing Pictures folder, say). QFileDialog would take a missing folder for a file name and
// start with it typed in.
QString nearestExistingFolder(const QString& folder)
{
    if (folder.isEmpty())
        return folder;
    QString path = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    while (!QFileInfo(path).isDir() && !QDir(path).isRoot())
        path = QFileInfo(path).absolutePath();
    return path;
}

// The open dialogs that need a filter list or the name filter written back are set up from
// empty arguments, the folder and filters given afterwards.
QFileDialog* makeOpenDialog(QWidget* parent, QFileDialog::FileMode mode, const QString& caption,
    const QString& folder, const QStringList& filters, const QString* selectedFilter)
{
    auto* dialog = new QFileDialog(parent, QString(), QString(), QString());
    dialog->setFileMode(mode);
    dialog->setWindowTitle(caption);
    dialog->setDirectory(nearestExistingFolder(folder));
    dialog->setNameFilters(filters);
    if (selectedFilter)
        dialog->selectNameFilter(*selectedFilter);
    return dialog;
}

// Set up the way QFileDialog's static functions set up theirs. Those are not used: in Qt 6.4
// a parent deleted while their dialog runs makes them delete the dialog twice. A @p name
// (relative to @p folder) is filled in as the file name.
QFileDialog* makeQuickDialog(QWidget* parent, QFileDialog::FileMode mode, const QString& caption,
    const QString& folder, const QString& name, const QString& filter,
    const QString* selectedFilter)
{
    const QString start = nearestExistingFolder(folder);
    auto* dialog = new QFileDialog(parent, caption, start, filter);
    dialog->setFileMode(mode);
    if (mode == QFileDialog::AnyFile)
        dialog->setAcceptMode(QFileDialog::AcceptSave);
    if (selectedFilter && !selectedFilter->isEmpty())
        dialog->selectNameFilter(*selectedFilter);
    // Given with its folder: QFileDialog takes a bare name starting with ":" for a resource.
    if (!name.isEmpty())
        dialog->selectFile(detail::childPath(start, name));
    return dialog;
}

struct Answer
{
    bool accepted = false;
    QStringList files;
    QString folder;
    QString nameFilter;
};

// Runs @p created modally and deletes it. A parent deleted meanwhile takes the dialog with it,
// which counts as cancel; then, or once the dialog is gone, the focus goes back to the window
// that asked (some window managers leave it elsewhere) if that still exists.
Answer run(QWidget* parent, QFileDialog* created)
{
    const QPointer<QWidget> window(parent);
    const QPointer<QFileDialog> dialog(created);
    Answer answer;
    if (dialog->exec() == QDialog::Accepted && dialog) {
        answer.accepted = true;
        answer.files = dialog->selectedFiles();
        answer.folder = dialog->directory().absolutePath();
        answer.nameFilter = dialog->selectedNameFilter();
    }
    delete dialog.data();
    if (window)
        window->activateWindow();
    return answer;
}

QString folderOf(const QString& file)
{
    return QFileInfo(file).absolutePath();
}

} // namespace

QStringList FileUtils::getOpenFileNames(QWidget* parent, QStandardPaths::StandardLocation location,
    const QString& caption, const QString& filter, QString* selectedFilter)
{
    Settings* settings = Settings::instance();
    const Answer answer = run(parent,
        makeOpenDialog(parent, QFileDialog::ExistingFiles, caption,
            settings->lastFileDirectory(location), filter.split(QLatin1String(";;")),
            selectedFilter));
    if (!answer.files.isEmpty()) {
        settings->setLastFileDirectory(location, folderOf(answer.files.first()));
        if (selectedFilter)
            *selectedFilter = answer.nameFilter;
    }
    return answer.files;
}

QStringList FileUtils::getOpenFileNames(
    QWidget* parent, const QString& caption, const QString& filter, QString* selectedFilter)
{
    Settings* settings = Settings::instance();
    const Answer answer = run(parent,
        makeQuickDialog(parent, QFileDialog::ExistingFiles, caption, settings->lastFileDirectory(),
            QString(), filter, selectedFilter));
    if (answer.accepted && selectedFilter)
        *selectedFilter = answer.nameFilter;
    if (!answer.files.isEmpty())
        settings->setLastFileDirectory(folderOf(answer.files.first()));
    return answer.files;
}

QString FileUtils::getOpenFileName(QWidget* parent, QStandardPaths::StandardLocation location,
    const QString& caption, const QString& filter, QString* selectedFilter)
{
    Settings* settings = Settings::instance();
    const Answer answer = run(parent,
        makeQuickDialog(parent, QFileDialog::ExistingFile, caption,
            settings->lastFileDirectory(location), QString(), filter, selectedFilter));
    if (answer.accepted && selectedFilter)
        *selectedFilter = answer.nameFilter;
    const QString result = answer.files.value(0);
    if (!result.isEmpty())
        settings->setLastFileDirectory(location, folderOf(result));
    return result;
}

QString FileUtils::getOpenFileName(
    QWidget* parent, const QString& caption, const QString& filter, QString* selectedFilter)
{
    Settings* settings = Settings::instance();
    const Answer answer = run(parent,
        makeQuickDialog(parent, QFileDialog::ExistingFile, caption, settings->lastFileDirectory(),
            QString(), filter, selectedFilter));
    if (answer.accepted && selectedFilter)
        *selectedFilter = answer.nameFilter;
    const QString result = answer.files.value(0);
    if (!result.isEmpty())
        settings->setLastFileDirectory(folderOf(result));
    return result;
}

QString FileUtils::getOpenFileName(QWidget* parent, QStandardPaths::StandardLocation location,
    const QString& caption, const QStringList& filters, QString* selectedFilter)
{
    Settings* settings = Settings::instance();
    const Answer answer = run(parent,
        makeOpenDialog(parent, QFileDialog::ExistingFile, caption,
            settings->lastFileDirectory(location), filters, selectedFilter));
    if (answer.accepted)
        settings->setLastFileDirectory(location, answer.folder);
    return answer.files.value(0);
}

QString FileUtils::getOpenFileName(
    QWidget* parent, const QString& caption, const QStringList& filters, QString* selectedFilter)
{
    Settings* settings = Settings::instance();
    const Answer answer = run(parent,
        makeOpenDialog(parent, QFileDialog::ExistingFile, caption, settings->lastFileDirectory(),
            filters, selectedFilter));
    if (answer.accepted)
        settings->setLastFileDirectory(answer.folder);
    return answer.files.value(0);
}

QString FileUtils::getSaveFileName(QWidget* parent, QStandardPaths::StandardLocation location,
    const QString& caption, const QString& filter, const QString& fileName, QString* selectedFilter)
{
    Settings* settings = Settings::instance();
    QString folder;
    QString name = fileName;
    // A name starting with ":" is a file name, however QFileInfo reads it.
    if (!fileName.isEmpty() && !fileName.startsWith(QLatin1Char(':'))
        && QFileInfo(fileName).isAbsolute()) {
        const QFileInfo file(fileName);
        folder = file.absolutePath();
        name = file.fileName();
    } else {
        // Saving shares the general folder with the open dialogs that name no location; the
        // location only stands in when that folder is gone.
        folder = settings->lastFileDirectory();
        if (!QFileInfo(folder).isDir())
            folder = storageLocation(Location(location));
    }
    const Answer answer = run(parent,
        makeQuickDialog(
            parent, QFileDialog::AnyFile, caption, folder, name, filter, selectedFilter));
    if (answer.accepted && selectedFilter)
        *selectedFilter = answer.nameFilter;
    const QString result = answer.files.value(0);
    if (!result.isEmpty())
        settings->setLastFileDirectory(folderOf(result));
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
    // On the heap: a parent deleted while the question is open deletes the box too.
    const QPointer<QMessageBox> box(new QMessageBox(parent));
    if (icon.isNull())
        box->setIcon(QMessageBox::Question);
    else
        box->setIconPixmap(icon);
    box->setText(QObject::tr("Do you want to save the changes made to the document \"%1\"?")
                     .arg(QFileInfo(fileName).fileName()));
    box->setInformativeText(QObject::tr("Your changes will be lost if you don't save them."));
    box->setStandardButtons(QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
    box->setDefaultButton(QMessageBox::Save);
    const int answer = box->exec();
    if (!box)
        return QMessageBox::Cancel; // nobody answered; keep the document rather than lose it
    delete box.data();
    return answer;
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
