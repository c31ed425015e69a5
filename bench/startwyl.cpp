// SPDX-License-Identifier: LGPL-2.1-or-later
//
// The start of an application on WYLUtils, for startbench: the library's application object
// with its settings, the standard menu bar with File and Window menus and the library's help
// menu, and a main window; it reports at the window's first paint (see startreport.h).

#include "startreport.h"

#include <wyl/helpmanager.h>
#include <wyl/menubar.h>
#include <wyl/settings.h>

#include <QLabel>
#include <QMainWindow>
#include <QSettings>

#include <memory>

namespace {

enum Command
{
    Open = 2001,
    Print = 2002
};

class BenchApplication : public wyl::Application
{
public:
    BenchApplication(int& argc, char** argv)
        : wyl::Application(argc, argv)
    {
        setApplicationName(QStringLiteral("StartBench"));
        setOrganizationName(QStringLiteral("Example"));
        m_settings = std::make_unique<QSettings>();
    }

    QSettings* applicationSettings() override { return m_settings.get(); }

private:
    std::unique_ptr<QSettings> m_settings;
};

class BenchMenuBar : public wyl::MenuBar
{
public:
    explicit BenchMenuBar(QWidget* parent)
        : wyl::MenuBar(parent)
    {
        registerActions();
        QMenu* file = createMenu(1, QStringLiteral("&File"));
        file->addAction(action(Open));
        file->addMenu(QStringLiteral("Open &Recent"));
        file->addAction(action(Print));
        file->addAction(action(Separator));
        file->addAction(action(Quit));

        QMenu* window = createWindowMenu();
        window->addAction(action(Minimize));
        window->addAction(action(Zoom));
        window->addAction(action(BringAllToFront));

        wyl::HelpManager::instance()->helpMenu(this, true);
    }

    void registerActions() override
    {
        wyl::MenuBar::registerActions();
        auto* open = new QAction(QStringLiteral("&Open..."), this);
        open->setShortcut(QKeySequence::Open);
        addAction(Open, open);
        auto* print = new QAction(QStringLiteral("&Print..."), this);
        print->setShortcut(QKeySequence::Print);
        addAction(Print, print);
    }
};

} // namespace

int main(int argc, char** argv)
{
    BenchApplication app(argc, argv);
    QMainWindow window;
    auto* bar = new BenchMenuBar(&window);
    window.setMenuBar(bar);
    wyl::MenuBar::registerSharedInstance(bar);
    window.setCentralWidget(new QLabel(QStringLiteral("No document")));
    window.resize(640, 480);
    startbench::FirstPaint watcher(&window, bar);
    window.show();
    return app.exec();
}
