// SPDX-License-Identifier: LGPL-2.1-or-later
//
// The smallest complete application on WYLUtils: an application object that hands the library
// its settings; the application's own menu commands connected to the window's slots; the language
// chosen and its catalogues installed before the first window; a menu bar with the standard File,
// Window and Help menus (the Window menu's commands and its list of windows come from
// wyl::Application); the licence agreement at the first start of each version; the main window
// where the user left it; and one service of each part of the library (remembered folders and a
// file dialog, the recent-files menu, a page format for printing, a text style, a folder browser).
//
// Run with "--print-to FILE.pdf" it prints its menus, triggers its Print command through the
// File menu like a user would, prints the page into FILE.pdf instead of asking for a printer,
// and quits.

#include <wyl/dirbrowser.h>
#include <wyl/euladialog.h>
#include <wyl/filesystemmodel.h>
#include <wyl/fileutils.h>
#include <wyl/helpmanager.h>
#include <wyl/i18nsupport.h>
#include <wyl/menubar.h>
#include <wyl/pageformat.h>
#include <wyl/proxyservice.h>
#include <wyl/recentfilehandler.h>
#include <wyl/settings.h>
#include <wyl/uistylehandler.h>
#include <wyl/updateservice.h>

#include <QFileInfo>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScopeGuard>
#include <QSettings>
#include <QTextStream>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

namespace {

// The application's own command ids, outside the library's ranges.
enum Command
{
    Open = 2001,
    Print = 2002
};

} // namespace

class MinimalApplication : public wyl::Application
{
    Q_OBJECT
public:
    MinimalApplication(int& argc, char** argv)
        : wyl::Application(argc, argv)
    {
        setApplicationName(QStringLiteral("Minimal"));
        setOrganizationName(QStringLiteral("Example"));
        setOrganizationDomain(QStringLiteral("example.org"));
        setApplicationVersion(QStringLiteral("1.0.0"));
        // Made once the names are set, which decide where the settings are stored.
        m_settings = std::make_unique<QSettings>();
    }

    // The library's Settings::instance() works on this object.
    QSettings* applicationSettings() override { return m_settings.get(); }

private:
    std::unique_ptr<QSettings> m_settings;
};

class MinimalMenuBar : public wyl::MenuBar
{
    Q_OBJECT
public:
    MinimalMenuBar(wyl::RecentFileHandler* recentFiles, QWidget* parent)
        : wyl::MenuBar(parent)
    {
        registerActions();
        QMenu* file = createMenu(1, tr("&File"));
        file->addAction(action(Open));
        recentFiles->populateRecentFilesMenu(file->addMenu(tr("Open &Recent")));
        file->addAction(action(Print));
        file->addAction(action(Separator));
        file->addAction(action(Quit));

        QMenu* window = createWindowMenu();
        window->addAction(action(Minimize));
        window->addAction(action(Zoom));
        window->addAction(action(BringAllToFront));

        // About, Preferences, Help, the maker's web pages and the update check.
        wyl::HelpManager::instance()->helpMenu(this, true);
    }

    void registerActions() override
    {
        wyl::MenuBar::registerActions();
        auto* open = new QAction(tr("&Open..."), this);
        open->setShortcut(QKeySequence::Open);
        addAction(Open, open);
        auto* print = new QAction(tr("&Print..."), this);
        print->setShortcut(QKeySequence::Print);
        addAction(Print, print);
    }
};

class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    MainWindow()
        : m_recentFiles(new wyl::RecentFileHandler(this))
        , m_title(new QLabel)
    {
        auto* bar = new MinimalMenuBar(m_recentFiles, this);
        setMenuBar(bar);
        wyl::MenuBar::registerSharedInstance(bar);
        // The application's own commands, each to its slot.
        bar->connectCommand(Open, this, &MainWindow::openDocument);
        bar->connectCommand(Print, this, &MainWindow::printDocument);

        m_title->setFont(wyl::UIStyleHandler(font()).fontBigger(2, QFont::Bold));
        // The folder of the last file dialog, read one level at a time.
        auto* browser = new wyl::DirBrowser;
        browser->setCurrentPath(wyl::Settings::instance()->lastFileDirectory());
        auto* central = new QWidget;
        auto* layout = new QVBoxLayout(central);
        layout->addWidget(m_title);
        layout->addWidget(browser);
        setCentralWidget(central);
        showDocument(QString());

        connect(m_recentFiles, &wyl::RecentFileHandler::notifyOpenRecentFile, this,
            &MainWindow::showDocument);
        // Documents and settings keep page formats in their text form; without a stored one
        // this is the locale's paper (A4 or Letter) on the default printer.
        m_pageFormat = wyl::PageFormat::fromString(
            wyl::Settings::instance()->value(QStringLiteral("/print/pageFormat")).toString());
    }

    // The Print command writes into @p pdfFile instead of asking for a printer.
    void setPrintTarget(const QString& pdfFile) { m_printTarget = pdfFile; }

    // Prints the page into @p pdfFile, or asks for a printer when it is empty.
    bool print(const QString& pdfFile)
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setPageLayout(m_pageFormat.pageLayout());
        if (!pdfFile.isEmpty()) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdfFile);
        } else if (QPrintDialog(&printer, this).exec() != QDialog::Accepted) {
            return false;
        }
        QPainter painter;
        if (!painter.begin(&printer))
            return false;
        const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
        painter.drawRect(page.translated(-page.topLeft()).adjusted(0, 0, -1, -1));
        painter.drawText(page.translated(-page.topLeft()), Qt::AlignCenter, m_title->text());
        return painter.end();
    }

public Q_SLOTS:
    void openDocument()
    {
        const QString file = wyl::FileUtils::getOpenFileName(
            this, QStandardPaths::DocumentsLocation, tr("Open"), tr("All files (*)"));
        if (!file.isEmpty()) {
            m_recentFiles->prependRecentFile(file);
            showDocument(file);
        }
    }

    void printDocument() { print(m_printTarget); }

private:
    void showDocument(const QString& file)
    {
        m_title->setText(file.isEmpty() ? tr("No document") : QFileInfo(file).fileName());
    }

    wyl::RecentFileHandler* m_recentFiles;
    QLabel* m_title;
    wyl::PageFormat m_pageFormat;
    QString m_printTarget;
};

// Lists the menus and their entries, one a line, for a run without a screen.
void listMenus(QMenuBar* bar, QTextStream& out)
{
    const QList<QAction*> menus = bar->actions();
    for (QAction* menuAction : menus) {
        QStringList entries;
        const QList<QAction*> actions = menuAction->menu()->actions();
        for (QAction* action : actions) {
            if (!action->isSeparator())
                entries << action->text();
        }
        out << menuAction->text() << ": " << entries.join(QStringLiteral(" | ")) << '\n';
    }
}

int main(int argc, char** argv)
{
    MinimalApplication app(argc, argv);
    // "-lang <code>" or the system's language; before the first window, so that every text
    // is translated.
    wyl::I18NSupport::instance()->init();

    // The proxy before the first request; the update schedule is read now and written back
    // when the service goes, so it is unregistered (and deleted) before the settings.
    QSettings* settings = app.applicationSettings();
    wyl::ProxyService::instance()->init(settings);
    wyl::UpdateService::instance()->init(settings);
    const auto unregisterUpdates
        = qScopeGuard([] { wyl::UpdateService::registerInstance(nullptr); });

    wyl::HelpManager* help = wyl::HelpManager::instance();
    QObject::connect(help, &wyl::HelpManager::requestCheckForUpdates, &app, [] {
        wyl::UpdateService::instance()->checkForUpdates(false, QApplication::activeWindow());
    });
    QObject::connect(help, &wyl::HelpManager::requestAboutDialog, &app, [] {
        QMessageBox::about(QApplication::activeWindow(), QApplication::applicationName(),
            QStringLiteral("A minimal application on WYLUtils."));
    });

    MainWindow window;

    const QStringList arguments = QCoreApplication::arguments();
    const int printTo = arguments.indexOf(QLatin1String("--print-to"));
    if (printTo < 0 || printTo + 1 >= arguments.size()) {
        // Once per version: Disagree ends the program.
        wyl::EulaDialog licence;
        licence.setLicenseText(QStringLiteral("English"), QStringLiteral("Use it as you like."));
        if (!wyl::EulaDialog::acceptAtFirstStart(&licence))
            return 0;
        // Where the user left the window last time.
        wyl::Settings::instance()->restoreWindowState(&window);
        window.show();
        wyl::UpdateService::instance()->checkForUpdatesInBackground();
        const int status = app.exec();
        wyl::Settings::instance()->saveWindowState(&window);
        return status;
    }

    // Headless: the Print command goes through the File menu to the window's slot.
    const QFileInfo pdf(arguments.at(printTo + 1));
    window.setPrintTarget(pdf.absoluteFilePath());
    QTextStream out(stdout);
    out << "language: " << wyl::I18NSupport::instance()->systemLanguage() << '\n';
    listMenus(window.menuBar(), out);
    wyl::MenuBar::sharedMenuBar()->action(Print)->trigger();
    QTimer::singleShot(0, &app, &QCoreApplication::quit);
    app.exec();
    const bool printed = QFileInfo(pdf.absoluteFilePath()).size() > 0;
    out << "printed: " << (printed ? pdf.absoluteFilePath() : QStringLiteral("nothing")) << '\n';
    return printed ? 0 : 1;
}

#include "minimal.moc"
