// SPDX-License-Identifier: LGPL-2.1-or-later
#include <wyl/helpmanager.h>
#include <wyl/menubar.h>
#include <wyl/settings.h>

#include <QFileDialog>
#include <QMainWindow>
#include <QMenu>
#include <QSettings>

namespace {

//! [command ids]
// The application's own commands, numbered from the first id the library leaves free.
enum EditorCommand
{
    NewDocument = wyl::MenuBar::FirstApplicationId,
    ExportDocument,
};
//! [command ids]

//! [menu bar]
class EditorMenuBar : public wyl::MenuBar
{
    Q_OBJECT
public:
    explicit EditorMenuBar(QWidget* parent)
        : wyl::MenuBar(parent)
    {
        registerActions();
        QMenu* file = createMenu(1, tr("&File"));
        file->addAction(action(NewDocument));
        file->addAction(action(ExportDocument));
        file->addAction(action(Separator));
        file->addAction(action(Quit));

        QMenu* windows = createWindowMenu();
        windows->addAction(action(Minimize));
        windows->addAction(action(Zoom));
        windows->addAction(action(BringAllToFront));

        // The application's help, the newsletter, "Check for Updates...", the maker's pages,
        // feedback and About.
        wyl::HelpManager::instance()->helpMenu(this, true);
    }

    void registerActions() override
    {
        wyl::MenuBar::registerActions();
        auto* create = new QAction(tr("&New"), this);
        create->setShortcut(QKeySequence::New);
        addAction(NewDocument, create);
        addAction(ExportDocument, new QAction(tr("&Export..."), this));
    }
};
//! [menu bar]

//! [connect command]
class EditorWindow : public QMainWindow
{
    Q_OBJECT
public:
    EditorWindow()
    {
        // Each main window has a menu bar of its own; the one registered last is the shared one.
        auto* bar = new EditorMenuBar(this);
        setMenuBar(bar);
        wyl::MenuBar::registerSharedInstance(bar);
        // Only this window's menus call it; the command is posted to the application as well.
        bar->connectCommand(ExportDocument, this, &EditorWindow::exportDocument);
    }

    void exportDocument()
    {
        const QString target = QFileDialog::getSaveFileName(this, tr("Export"));
        if (!target.isEmpty())
            setWindowFilePath(target);
    }
};
//! [connect command]

//! [menu event]
class EditorApplication : public wyl::Application
{
    Q_OBJECT
public:
    EditorApplication(int& argc, char** argv)
        : wyl::Application(argc, argv)
    {
    }

    QSettings* applicationSettings() override { return &m_settings; }

protected:
    // The commands of every window in one place: "New" opens another window.
    bool event(QEvent* event) override
    {
        if (event->type() == wyl::MenuBarEvent::ActionTriggered) {
            if (static_cast<wyl::MenuBarEvent*>(event)->actionId() == NewDocument) {
                auto* window = new EditorWindow;
                window->setAttribute(Qt::WA_DeleteOnClose);
                window->show();
            }
            return true;
        }
        return wyl::Application::event(event);
    }

private:
    QSettings m_settings { QStringLiteral("Example"), QStringLiteral("Editor") };
};
//! [menu event]

} // namespace

int runEditor(int argc, char** argv)
{
    EditorApplication application(argc, argv);
    auto* window = new EditorWindow;
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    return application.exec();
}

#include "menubar.moc"
