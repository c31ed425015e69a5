// SPDX-License-Identifier: LGPL-2.1-or-later
#include <wyl/fileutils.h>

#include <QMessageBox>
#include <QPixmap>
#include <QWidget>

QString exportFolder()
{
    //! [folders]
    // The application's own folder in the user's data folder, made on first use.
    const QString support = wyl::FileUtils::userApplicationSupportFolder(true);
    return support + QStringLiteral("exports");
    //! [folders]
}

QString fileForTitle(const QString& folder, const QString& title)
{
    //! [names]
    // A title typed by the user, made fit for a file name ("Summer: Best of" gives
    // "Summer_ Best of"), then a counted name beside it if that file exists already.
    QString name = wyl::FileUtils::cleanFileName(title);
    if (name.isEmpty())
        name = QStringLiteral("Untitled");
    return wyl::FileUtils::createUniqueFileName(folder, name + QStringLiteral(".jpg"));
    //! [names]
}

QStringList askForPhotos(QWidget* window)
{
    //! [dialogs]
    // Opens in the folder the user last took pictures from, and remembers the new one.
    return wyl::FileUtils::getOpenFileNames(window, QStandardPaths::PicturesLocation,
        QWidget::tr("Open Photos"), QWidget::tr("Images (*.jpg *.png);;All files (*)"));
    //! [dialogs]
}

bool closeDocument(QWidget* window, const QString& path, bool modified)
{
    //! [save question]
    if (!modified)
        return true;
    switch (wyl::FileUtils::displaySaveFileMessage(window, path, QPixmap())) {
    case QMessageBox::Save:
        return false; // save first, then close
    case QMessageBox::Discard:
        return true;
    default:
        return false; // Cancel: the document stays open
    }
    //! [save question]
}

bool throwAway(const QString& path)
{
    //! [operations]
    // The user can take the file back from the trash; nothing is deleted for good.
    if (!wyl::FileUtils::moveToTrash(path)) {
        qWarning("could not move the file to the trash; it stays where it is");
        return false;
    }
    return true;
    //! [operations]
}
