// SPDX-License-Identifier: LGPL-2.1-or-later
#include <wyl/dirbrowser.h>
#include <wyl/filesystemmodel.h>

#include <QDir>
#include <QHeaderView>
#include <QVBoxLayout>

void openPhoto(const QString& path);

QWidget* makeFolderPane(QWidget* parent)
{
    //! [folder pane]
    auto* pane = new QWidget(parent);
    auto* browser = new wyl::DirBrowser; // the layout hands it to the pane
    auto* layout = new QVBoxLayout(pane);
    layout->addWidget(browser);

    browser->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    if (!browser->setCurrentPath(QDir::homePath()))
        qWarning("the home folder cannot be shown");
    // A double click enters a folder by itself; one on a file is the application's to handle.
    // The view's indexes are those of the sorting model, so map them to the file-system model.
    QObject::connect(
        browser, &QAbstractItemView::doubleClicked, pane, [browser](const QModelIndex& index) {
            wyl::FileSystemModel* files = browser->fileSystemModel();
            const QModelIndex entry = browser->sortModel()->mapToSource(index);
            if (!files->isDir(entry))
                openPhoto(files->absolutePath(entry));
        });
    //! [folder pane]
    return pane;
}
