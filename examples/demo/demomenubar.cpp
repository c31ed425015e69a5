// SPDX-License-Identifier: LGPL-2.1-or-later
#include "demomenubar.h"

#include <wyl/helpmanager.h>
#include <wyl/recentfilehandler.h>

#include <QMenu>

// Fills the File and Window menus with actions looked up by id and has the help manager add the
// Help menu. The ids therefore have to be registered before the first lookup.
DemoMenuBar::DemoMenuBar(wyl::RecentFileHandler* recentFiles, QWidget* parent)
    : wyl::MenuBar(parent)
{
    // A base class constructor cannot reach this class's override, so the call has to be made
    // here.
    registerActions();

    QMenu* file = createMenu(1, tr("&File"));
    file->addAction(action(Open));
    QMenu* recent = file->addMenu(tr("Open &Recent"));
    // The handler is used only during construction and must not be null.
    recentFiles->populateRecentFilesMenu(recent);
    file->addAction(action(Separator));
    file->addAction(action(SaveAs));
    file->addAction(action(Separator));
    file->addAction(action(Preferences));
    file->addAction(action(Separator));
    file->addAction(action(Quit));

    QMenu* window = createWindowMenu();
    window->addAction(action(Minimize));
    window->addAction(action(Zoom));
    window->addAction(action(Separator));
    window->addAction(action(BringAllToFront));

    wyl::HelpManager::instance()->helpMenu(this, true);
}

void DemoMenuBar::registerActions()
{
    wyl::MenuBar::registerActions();
    auto* open = new QAction(tr("&Open..."), this);
    open->setShortcut(QKeySequence::Open);
    addAction(Open, open);
    auto* saveAs = new QAction(tr("Save &As..."), this);
    saveAs->setShortcut(QKeySequence::SaveAs);
    addAction(SaveAs, saveAs);
}
