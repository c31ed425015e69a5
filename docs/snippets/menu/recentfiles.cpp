// SPDX-License-Identifier: LGPL-2.1-or-later
#include <wyl/recentfilehandler.h>

#include <QFile>
#include <QMainWindow>
#include <QMenu>
#include <QPlainTextEdit>

void addRecentFilesMenu(QMainWindow* window, QMenu* fileMenu, QPlainTextEdit* editor)
{
    //! [recent files]
    // The window owns the handler and its actions.
    auto* recentFiles = new wyl::RecentFileHandler(window);
    recentFiles->populateRecentFilesMenu(fileMenu->addMenu(QObject::tr("Open &Recent")));

    QObject::connect(recentFiles, &wyl::RecentFileHandler::notifyOpenRecentFile, editor,
        [recentFiles, editor](const QString& fileName) {
            QFile file(fileName);
            // An entry may name a file that has gone since.
            if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
                return;
            editor->setPlainText(QString::fromUtf8(file.readAll()));
            // Opened again: first in the list.
            recentFiles->prependRecentFile(fileName);
        });
    //! [recent files]
}
