// SPDX-License-Identifier: LGPL-2.1-or-later
//
// The start of a bare Qt application, for startbench: the same menus and main window as
// startwyl, built with Qt alone; it reports at the window's first paint (see startreport.h).

#include "startreport.h"

#include <QKeySequence>
#include <QLabel>
#include <QMainWindow>
#include <QSettings>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("StartBench"));
    app.setOrganizationName(QStringLiteral("Example"));
    // Like the library's application object, which hands its settings to the library.
    QSettings settings;

    QMainWindow window;
    auto* bar = new QMenuBar(&window);
    const auto add
        = [](QMenu* menu, const QString& text, const QKeySequence& shortcut = QKeySequence()) {
              QAction* action = menu->addAction(text);
              action->setShortcut(shortcut);
              return action;
          };

    QMenu* file = bar->addMenu(QStringLiteral("&File"));
    add(file, QStringLiteral("&Open..."), QKeySequence::Open);
    file->addMenu(QStringLiteral("Open &Recent"));
    add(file, QStringLiteral("&Print..."), QKeySequence::Print);
    file->addSeparator();
    add(file, QStringLiteral("Exit"), QKeySequence(Qt::CTRL | Qt::Key_Q));

    QMenu* windows = bar->addMenu(QStringLiteral("Window"));
    add(windows, QStringLiteral("Minimize"), QKeySequence(Qt::CTRL | Qt::Key_M));
    add(windows, QStringLiteral("Zoom"));
    add(windows, QStringLiteral("Bring All to Front"));

    QMenu* help = bar->addMenu(QStringLiteral("&Help"));
    add(help, QStringLiteral("StartBench &Help..."), QKeySequence::HelpContents);
    help->addSeparator();
    add(help, QStringLiteral("Subscribe to Free Newsletter..."));
    add(help, QStringLiteral("Check for Updates..."));
    help->addSeparator();
    add(help, QStringLiteral("Product Website..."));
    add(help, QStringLiteral("Additional Products..."));
    add(help, QStringLiteral("Product FAQs..."));
    add(help, QStringLiteral("Services && Support..."));
    help->addSeparator();
    add(help, QStringLiteral("Send Feedback..."));
    help->addSeparator();
    add(help, QStringLiteral("About StartBench"));

    window.setMenuBar(bar);
    window.setCentralWidget(new QLabel(QStringLiteral("No document")));
    window.resize(640, 480);
    startbench::FirstPaint watcher(&window, bar);
    window.show();
    return app.exec();
}
