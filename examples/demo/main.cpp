// SPDX-License-Identifier: LGPL-2.1-or-later
#include "aboutdemo.h"
#include "demoapplication.h"
#include "demoshots.h"
#include "mainwindow.h"
#include "subscriptiondemo.h"
#include "updatedemo.h"

#include <wyl/authenticationdialog.h>
#include <wyl/helpmanager.h>
#include <wyl/menubar.h>
#include <wyl/proxyservice.h>
#include <wyl/updateservice.h>
#include <wyl/utils.h>

#include <wyl/i18nsupport.h>
#include <wyl/settings.h>

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QGuiApplication>
#include <QPalette>
#include <QTextStream>

namespace {

// Light text on dark grey, as dark desktop themes have it, so that every window of the
// library can be seen in such a theme.
void useDarkPalette(QApplication& app)
{
    QApplication::setStyle(QStringLiteral("Fusion"));
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(0x2d, 0x2d, 0x2d));
    dark.setColor(QPalette::WindowText, QColor(0xee, 0xee, 0xee));
    dark.setColor(QPalette::Base, QColor(0x1e, 0x1e, 0x1e));
    dark.setColor(QPalette::AlternateBase, QColor(0x35, 0x35, 0x35));
    dark.setColor(QPalette::Text, QColor(0xee, 0xee, 0xee));
    dark.setColor(QPalette::Button, QColor(0x3a, 0x3a, 0x3a));
    dark.setColor(QPalette::ButtonText, QColor(0xee, 0xee, 0xee));
    dark.setColor(QPalette::ToolTipBase, QColor(0x3a, 0x3a, 0x3a));
    dark.setColor(QPalette::ToolTipText, QColor(0xee, 0xee, 0xee));
    dark.setColor(QPalette::PlaceholderText, QColor(0x9a, 0x9a, 0x9a));
    dark.setColor(QPalette::Link, QColor(0x8a, 0xb4, 0xf8));
    dark.setColor(QPalette::Highlight, QColor(0x3d, 0x8b, 0xd9));
    dark.setColor(QPalette::HighlightedText, Qt::white);
    dark.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x80, 0x80, 0x80));
    dark.setColor(QPalette::Disabled, QPalette::Text, QColor(0x80, 0x80, 0x80));
    dark.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x80, 0x80, 0x80));
    app.setPalette(dark);
}

} // namespace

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
    const QCommandLineOption language(
        QStringLiteral("lang"), QStringLiteral("Interface language code."), QStringLiteral("code"));
    const QCommandLineOption palette(QStringLiteral("palette"),
        QStringLiteral("Colours of the windows: \"light\" (the desktop's) or \"dark\"."),
        QStringLiteral("light|dark"));
    parser.addOption(screenshots);
    parser.addOption(language);
    parser.addOption(palette);
    parser.process(app);
    if (parser.value(palette) == QLatin1String("dark"))
        useDarkPalette(app);

    // Before any window exists, so that every text is translated: "-lang <code>" (or
    // "--lang <code>", as --help shows it) wins, then the preference stored by the Language tab,
    // then the system's language.
    wyl::I18NSupport* languages = wyl::I18NSupport::instance();
    const QString preferred = wyl::Settings::instance()->language();
    if (parser.isSet(language))
        languages->setSystemLanguage(parser.value(language));
    else if (!preferred.isEmpty())
        languages->setSystemLanguage(preferred);
    languages->init();

    // The proxy choice and login, before the first network request.
    wyl::ProxyService::instance()->init(wyl::Settings::instance()->settings());
    DemoShots::instance().addDialog(QStringLiteral("dialog-proxy-login"), [](QWidget* parent) {
        auto* dialog = new wyl::AuthenticationDialog(parent);
        dialog->setUsername(QStringLiteral("photographer"));
        return dialog;
    });

    // The help manager reads the distributor file before any menu exists. Until the Help
    // window exists, its request shows a note.
    wyl::HelpManager* help = wyl::HelpManager::instance();
    const auto placeholder = [](const QString& what) {
        return [what] {
            wyl::Utils::displayInfoMessage(QApplication::activeWindow(), what,
                QStringLiteral("This window is not part of the demo yet."));
        };
    };
    AboutDemo::showAboutOnRequest(&app);
    QObject::connect(help, &wyl::HelpManager::requestHelpDialog, &app,
        placeholder(QStringLiteral("Photo Tool Help")));

    // "Check for Updates..." in the help menu; the schedule is written when it goes.
    const UpdateDemo updates;
    // "Subscribe to Free Newsletter..." in the help menu, answered on loopback.
    const SubscriptionDemo newsletter;

    MainWindow window;
    AboutDemo::addScreenshots();
    DemoShots::instance().addLibraryWidgets();
    wyl::UpdateService::instance()->checkForUpdatesInBackground();

    QString shotFolder = parser.value(screenshots);
    if (shotFolder.isEmpty() && QGuiApplication::platformName() == QLatin1String("offscreen"))
        shotFolder = QDir::current().absoluteFilePath(QStringLiteral("demo-screenshots"));
    if (!shotFolder.isEmpty()) {
        QTextStream out(stdout);
        const QStringList files
            = DemoShots::instance().renderAll(&window, window.tabs(), shotFolder);
        for (const QString& file : files)
            out << file << '\n';
        return files.isEmpty() ? 1 : 0;
    }

    // The licence agreement comes first, once; who disagrees does not get to the window.
    if (!AboutDemo::agreeAtFirstStart(&window))
        return 0;
    window.show();
    return app.exec();
}
