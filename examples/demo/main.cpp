// SPDX-License-Identifier: LGPL-2.1-or-later
#include "demoapplication.h"
#include "demoshots.h"
#include "mainwindow.h"

#include <QCommandLineParser>
#include <QDir>
#include <QGuiApplication>
#include <QTextStream>

int main(int argc, char** argv)
{
    DemoApplication app(argc, argv);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Demonstrates the services of WYLUtils."));
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addHelpOption();
    const QCommandLineOption screenshots(QStringLiteral("screenshots"),
        QStringLiteral("Render every window and dialog to PNG files in <folder> and quit."),
        QStringLiteral("folder"));
    const QCommandLineOption language(QStringLiteral("lang"),
        QStringLiteral("Interface language code."), QStringLiteral("code"));
    parser.addOption(screenshots);
    parser.addOption(language);
    parser.process(app);

    MainWindow window;

    QString shotFolder = parser.value(screenshots);
    if (shotFolder.isEmpty() && QGuiApplication::platformName() == QLatin1String("offscreen"))
        shotFolder = QDir::current().absoluteFilePath(QStringLiteral("demo-screenshots"));
    if (!shotFolder.isEmpty()) {
        QTextStream out(stdout);
        const QStringList files = DemoShots::instance().renderAll(&window, window.tabs(), shotFolder);
        for (const QString& file : files)
            out << file << '\n';
        return files.isEmpty() ? 1 : 0;
    }

    window.show();
    return app.exec();
}
