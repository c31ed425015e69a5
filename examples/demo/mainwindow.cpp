// SPDX-License-Identifier: LGPL-2.1-or-later
#include "mainwindow.h"

#include "demoapplication.h"
#include "demomenubar.h"
#include "demoshots.h"

#include "foundationpanel.h"
#include "fspanel.h"
#include "languagepanel.h"
#include "menupanel.h"
#include "printpanel.h"
#include "widgetspanel.h"

#include "demopreferencepages.h"
#include "preferencesdialog.h"

#include <wyl/fileutils.h>
#include <wyl/helpmanager.h>
#include <wyl/recentfilehandler.h>
#include <wyl/settings.h>
#include <wyl/utils.h>

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QStatusBar>
#include <QTabWidget>

// Main window of the demo: it holds one tab per panel and handles opening and saving a photo. Menu
// commands, the recent-files menu and the start-up reopening all lead to openFile, which alone
// sets the current file and passes it on to the title, status bar, recent list and widgets panel.
// The constructor therefore reopens the last photo at its very end, when all of these exist.
// Window geometry is restored before that and saved on closing.
MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent)
    , m_tabs(new QTabWidget(this))
    , m_recentFiles(new wyl::RecentFileHandler(this))
{
    setWindowTitle(QStringLiteral("Photo Tool"));
    setObjectName(QStringLiteral("mainWindow"));
    setCentralWidget(m_tabs);

    auto* bar = new DemoMenuBar(m_recentFiles, this);
    setMenuBar(bar);
    wyl::MenuBar::registerSharedInstance(bar);
    connect(
        m_recentFiles, &wyl::RecentFileHandler::notifyOpenRecentFile, this, &MainWindow::openFile);
    // In an application of another class the cast gives null, and the menu commands are simply not
    // connected.
    if (auto* application = qobject_cast<DemoApplication*>(qApp))
        connect(application, &DemoApplication::menuCommand, this, &MainWindow::handleCommand);
    statusBar()->showMessage(tr("No photo open"));

    // Panels, one per subsystem of the library.
    // -- panels begin --
    addPanel(new FoundationPanel(this), tr("Foundation"));
    addPanel(new PrintPanel(this), tr("Printing"));
    addPanel(new LanguagePanel(this), tr("Language"));
    addPanel(new MenuPanel(this), tr("Menus"));
    addPanel(new FsPanel(this), tr("Files"));
    m_widgets = new WidgetsPanel(this);
    addPanel(m_widgets, tr("Widgets"));
    // -- panels end --

    connect(wyl::HelpManager::instance(), &wyl::HelpManager::requestPreferencesDialog, this,
        &MainWindow::showPreferences);
    PreferencesDialog::addScreenshots();

    // These run the real open() and saveAs() while pictures are rendered. The dialogs are
    // dismissed as if cancelled, so both return early and no file is touched. The lambdas hold
    // this window, which must still exist then.
    DemoShots::instance().addModal(QStringLiteral("dialog-open-photo"), [this] { open(); });
    DemoShots::instance().addModal(QStringLiteral("dialog-save-photo-as"), [this] { saveAs(); });

    restoreWindowState();

    const QStringList recent = wyl::Settings::instance()->recentFiles();
    // The empty test guards first(). Checking the file here lets a vanished photo be skipped
    // silently, where openFile would greet the user with a warning.
    if (GeneralPreferencePage::reopensLastPhoto() && !recent.isEmpty()
        && QFileInfo(recent.first()).isFile()) {
        openFile(recent.first());
    }
}

void MainWindow::showPreferences()
{
    PreferencesDialog dialog(this);
    // The connection lets the widgets panel reread the preferences while the dialog is still open;
    // it ends with the dialog, which lives on the stack.
    connect(&dialog, &PreferencesDialog::applied, m_widgets, &WidgetsPanel::readPreferences);
    dialog.exec();
}

MainWindow::~MainWindow() = default;

void MainWindow::handleCommand(int id)
{
    switch (id) {
    case DemoMenuBar::Open:
        open();
        break;
    case DemoMenuBar::SaveAs:
        saveAs();
        break;
    default:
        break;
    }
}

void MainWindow::open()
{
    const QString path = wyl::FileUtils::getOpenFileName(this, QStandardPaths::PicturesLocation,
        tr("Open Photo"), tr("Images (*.png *.jpg *.jpeg *.tif *.tiff *.bmp);;All files (*)"));
    if (!path.isEmpty())
        openFile(path);
}

void MainWindow::openFile(const QString& path)
{
    // Entries of the recent-files menu may point at files that are gone by now.
    if (!QFileInfo(path).isFile()) {
        // Returns before anything is changed, so the previous photo stays current.
        wyl::Utils::displayWarningMessage(this,
            tr("The photo \"%1\" could not be found.").arg(QFileInfo(path).fileName()),
            tr("It may have been moved or deleted."));
        return;
    }
    m_currentFile = path;
    setWindowTitle(tr("%1 - Photo Tool").arg(QFileInfo(path).fileName()));
    statusBar()->showMessage(QDir::toNativeSeparators(path));
    m_recentFiles->prependRecentFile(path);
    // Asks for the image's dimensions without loading its pixels; the size is invalid if the file
    // cannot be read as an image.
    m_widgets->setOriginalSize(QImageReader(path).size());
}

void MainWindow::saveAs()
{
    const QString suggested
        = m_currentFile.isEmpty() ? tr("Untitled.png") : QFileInfo(m_currentFile).fileName();
    const QString target = wyl::FileUtils::getSaveFileName(this, QStandardPaths::PicturesLocation,
        tr("Save Photo As"), tr("Images (*.png *.jpg *.jpeg *.tif *.tiff *.bmp)"), suggested);
    if (target.isEmpty())
        return;
    bool saved = false;
    if (m_currentFile.isEmpty()) {
        // With no photo open there is nothing to copy, so a white picture is written. QImage picks
        // the format from the target's suffix and fails on an unknown one.
        QImage blank(320, 200, QImage::Format_RGB32);
        blank.fill(Qt::white);
        saved = blank.save(target);
    } else if (QFileInfo(target).absoluteFilePath()
        == QFileInfo(m_currentFile).absoluteFilePath()) {
        // Saving onto the photo itself counts as done. The branch below would remove the target
        // first, and with it the only source.
        saved = true;
    } else {
        // The dialog has already asked before replacing an existing file.
        QFile::remove(target);
        // QFile::copy refuses to overwrite, so a target that could not be removed ends in the
        // error message below.
        saved = QFile::copy(m_currentFile, target);
    }
    if (!saved) {
        wyl::Utils::displayErrorMessage(this, tr("The photo could not be saved."),
            tr("Check that the folder is writable and try another name."));
        return;
    }
    // The saved file becomes the current photo, so the next save starts from it.
    openFile(target);
}

void MainWindow::addPanel(QWidget* panel, const QString& title)
{
    // The tab widget takes over the panel as its child, replacing the parent given at
    // construction.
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
    // The plain size is used only when no geometry is stored or Qt rejects it.
    if (geometry.isEmpty() || !restoreGeometry(geometry))
        resize(settings->mainWindowSize(QSize(900, 640)));
    restoreState(settings->mainWindowState());
}

void MainWindow::saveWindowState()
{
    wyl::Settings* settings = wyl::Settings::instance();
    // The geometry is what the next start tries first; the separate size below serves as its
    // fallback.
    settings->setMainWindowGeometry(saveGeometry());
    settings->setMainWindowState(saveState());
    settings->setMainWindowSize(size());
    settings->setMainWindowPosition(pos());
    settings->setIsMainWindowMaximized(isMaximized());
}
