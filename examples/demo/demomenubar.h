// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <wyl/menubar.h>

namespace wyl {
class RecentFileHandler;
}

/// The demo's menu bar: File, Window and the library's Help menu. Open and Save As reach the
/// application object as menu events; the recent files fill the Open Recent submenu.
class DemoMenuBar : public wyl::MenuBar
{
    Q_OBJECT
public:
    /// The demo's own command ids, outside the library's ranges.
    enum Command
    {
        Open = 2001,
        SaveAs = 2002
    };

    DemoMenuBar(wyl::RecentFileHandler* recentFiles, QWidget* parent = nullptr);

    void registerActions() override;
};
