// SPDX-License-Identifier: LGPL-2.1-or-later
#include <wyl/settings.h>

#include <QMainWindow>

void restoreAndSaveTheMainWindow(QMainWindow* window)
{
    //! [window state]
    wyl::Settings::instance()->restoreWindowState(window);
    window->show();
    // ... and when the window closes:
    wyl::Settings::instance()->saveWindowState(window);
    //! [window state]
}
