// SPDX-License-Identifier: LGPL-2.1-or-later
#include <wyl/commandstorage.h>

#include <QCoreApplication>
#include <QMainWindow>
#include <QMenu>
#include <QStatusBar>
#include <QToolBar>

namespace {

//! [storage]
enum EditorCommand
{
    ShowTips = wyl::CommandStorage::FirstApplicationId,
};

// Names, icons and shortcuts of the application's commands; the library's own come from the
// base class.
class EditorCommands : public wyl::CommandStorage
{
public:
    QString getName(int id) override
    {
        if (id == ShowTips)
            return QCoreApplication::translate("EditorCommands", "Show &Tips");
        return wyl::CommandStorage::getName(id);
    }

    QIcon getIcon(int id) override
    {
        if (id == ShowTips)
            return QIcon::fromTheme(QStringLiteral("help-hint"));
        return wyl::CommandStorage::getIcon(id);
    }
};
//! [storage]

} // namespace

void addTipsCommand(QMainWindow* window, QMenu* viewMenu, QToolBar* toolBar)
{
    //! [register]
    // Once at start-up, before the help menu is built; the registry owns the storage.
    wyl::CommandStorage::registerInstance(new EditorCommands);

    wyl::CommandStorage* commands = wyl::CommandStorage::instance();
    commands->registerCommand(ShowTips, window, [window] {
        window->statusBar()->showMessage(QObject::tr("Drag a file here to open it."));
    });
    // One action, shown in a menu and in a tool bar.
    viewMenu->addAction(commands->action(ShowTips));
    toolBar->addAction(commands->action(ShowTips));
    //! [register]
}
