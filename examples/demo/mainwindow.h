// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <QMainWindow>

class QTabWidget;
class WidgetsPanel;

namespace wyl {
class RecentFileHandler;
}

/// The demo's main window: one tab per subsystem of the library, and the menu bar whose File
/// menu opens and saves photos through the library's dialogs and its recent-files menu.
class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    QTabWidget* tabs() const { return m_tabs; }

    /// Shows @p path as the current photo and records it in the recent files.
    void openFile(const QString& path);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void addPanel(QWidget* panel, const QString& title);
    void restoreWindowState();
    void saveWindowState();
    void handleCommand(int id);
    void open();
    void saveAs();
    void showPreferences();

    QTabWidget* m_tabs;
    wyl::RecentFileHandler* m_recentFiles;
    WidgetsPanel* m_widgets = nullptr;
    QString m_currentFile;
};
