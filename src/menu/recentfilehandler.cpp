// SPDX-License-Identifier: LGPL-2.1-or-later
#include <wyl/recentfilehandler.h>
#include <wyl/settings.h>

#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <QPointer>

namespace wyl {

class WYL_NO_EXPORT RecentFileHandler::Private
{
public:
    // The actions belong to the handler's parent, which may delete them first.
    QPointer<QAction> separator;
    QPointer<QAction> clearAction;
    QPointer<QAction> fileActions[MaximumFiles];
    // Without a parent nobody else could ever delete the actions, so the handler takes them
    // along when it goes.
    bool ownsActions = false;
};

RecentFileHandler::RecentFileHandler(QObject* parent)
    : QObject(parent)
    , d(std::make_unique<Private>())
{
    d->ownsActions = !parent;
    d->clearAction = new QAction(tr("Clear Menu"), parent);
    d->clearAction->setToolTip(tr("Clear the recent files list"));
    d->clearAction->setIconVisibleInMenu(false);
    connect(d->clearAction, &QAction::triggered, this, &RecentFileHandler::clearRecentFileList);

    for (QPointer<QAction>& file : d->fileActions) {
        file = new QAction(parent);
        file->setVisible(false);
        connect(file, &QAction::triggered, this, &RecentFileHandler::openRecentFile);
    }
}

RecentFileHandler::~RecentFileHandler()
{
    if (!d->ownsActions)
        return;
    delete d->clearAction.data();
    for (const QPointer<QAction>& file : d->fileActions)
        delete file.data();
}

void RecentFileHandler::populateRecentFilesMenu(QMenu* menu)
{
    if (!menu)
        return;
    for (const QPointer<QAction>& file : d->fileActions) {
        if (file)
            menu->addAction(file);
    }
    d->separator = menu->addSeparator();
    if (d->clearAction)
        menu->addAction(d->clearAction);
    validateActions();
}

void RecentFileHandler::prependRecentFile(QString fileName)
{
    // An empty entry would show as a blank menu item that opens nothing.
    if (fileName.isEmpty()) {
        qWarning("wyl::RecentFileHandler: not adding an empty file name to the recent files");
        return;
    }
    Settings* settings = Settings::instance();
    QStringList files = settings->recentFiles();
    files.removeAll(fileName);
    files.prepend(fileName);
    while (files.size() > MaximumFiles)
        files.removeLast();
    settings->setRecentFiles(files);
    validateActions();
}

void RecentFileHandler::validateActions()
{
    const QStringList files = Settings::instance()->recentFiles();
    const int shown = std::min(int(files.size()), int(MaximumFiles));
    for (int i = 0; i < MaximumFiles; ++i) {
        QAction* file = d->fileActions[i];
        if (!file)
            continue;
        if (i < shown) {
            // A lone "&" in a menu text marks a mnemonic and would vanish from the name.
            file->setText(
                QFileInfo(files.at(i)).fileName().replace(QLatin1Char('&'), QLatin1String("&&")));
            file->setData(files.at(i));
            file->setVisible(true);
        } else {
            file->setVisible(false);
        }
    }
    if (d->separator)
        d->separator->setVisible(shown > 0);
    if (d->clearAction)
        d->clearAction->setEnabled(shown > 0);
}

void RecentFileHandler::clearRecentFileList()
{
    Settings::instance()->setRecentFiles(QStringList());
    validateActions();
}

void RecentFileHandler::openRecentFile()
{
    if (auto* action = qobject_cast<QAction*>(sender()))
        Q_EMIT notifyOpenRecentFile(action->data().toString());
}

} // namespace wyl
