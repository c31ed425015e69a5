// SPDX-License-Identifier: LGPL-2.1-or-later
#include "mainwindow.h"

#include "foundationpanel.h"
#include "printpanel.h"

#include <wyl/settings.h>

#include <QCloseEvent>
#include <QTabWidget>

MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent)
    , m_tabs(new QTabWidget(this))
{
    setWindowTitle(QStringLiteral("Photo Tool"));
    setObjectName(QStringLiteral("mainWindow"));
    setCentralWidget(m_tabs);

    // Panels, one per subsystem of the library.
    // -- panels begin --
    addPanel(new FoundationPanel(this), tr("Foundation"));
    addPanel(new PrintPanel(this), tr("Printing"));
    // -- panels end --

    restoreWindowState();
}

MainWindow::~MainWindow() = default;

void MainWindow::addPanel(QWidget* panel, const QString& title)
{
    m_tabs->addTab(panel, title);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    saveWindowState();
    QMainWindow::closeEvent(event);
}

void MainWindow::restoreWindowState()
{
    wyl::Settings* settings = wyl::Settings::instance();
    const QByteArray geometry = settings->mainWindowGeometry();
    if (geometry.isEmpty() || !restoreGeometry(geometry))
        resize(settings->mainWindowSize(QSize(900, 640)));
    restoreState(settings->mainWindowState());
}

void MainWindow::saveWindowState()
{
    wyl::Settings* settings = wyl::Settings::instance();
    settings->setMainWindowGeometry(saveGeometry());
    settings->setMainWindowState(saveState());
    settings->setMainWindowSize(size());
    settings->setMainWindowPosition(pos());
    settings->setIsMainWindowMaximized(isMaximized());
}
