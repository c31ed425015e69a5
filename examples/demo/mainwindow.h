// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <QMainWindow>

class QTabWidget;

/// The demo's main window: one tab per subsystem of the library.
class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    QTabWidget* tabs() const { return m_tabs; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void addPanel(QWidget* panel, const QString& title);
    void restoreWindowState();
    void saveWindowState();

    QTabWidget* m_tabs;
};
