// SPDX-License-Identifier: LGPL-2.1-or-later
// An application "Photo Tool" that checks for updates as a user would, from its help menu, and
// prints what it showed. The tests copy it into bundles whose distributor file names the PAD
// address.
//
// updateprobe SETTINGS VERSION check ok|cancel [keep]   checks from the menu, answers each
//                                                     message; "keep" leaves the service alive
//                                                     to the end, as instance() does
// updateprobe SETTINGS VERSION apply on|off DAYS      ticks and picks DAYS on the Updates page,
//                                                     applies, and ends with the service alive
// updateprobe SETTINGS VERSION print                  prints the stored schedule
// updateprobe SETTINGS VERSION auto ok|cancel|skip [offer]
//                                                     runs an automatic check while the user
//                                                     is at the main window, answers its box;
//                                                     "offer" offers "Skip This Version"
#include <wyl/commandstorage.h>
#include <wyl/helpmanager.h>
#include <wyl/updatepreferencepage.h>
#include <wyl/updateservice.h>

#include "messageanswerer.h"
#include "urlcatcher.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QMainWindow>
#include <QMenu>
#include <QSettings>
#include <QTextStream>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 4)
        return 2;
    QCoreApplication::setApplicationName(QStringLiteral("Photo Tool"));
    QCoreApplication::setApplicationVersion(QString::fromLocal8Bit(argv[2]));
    QSettings settings(QString::fromLocal8Bit(argv[1]), QSettings::IniFormat);
    const QString mode = QString::fromLatin1(argv[3]);
    QTextStream out(stdout);

    wyl::UpdateService* service = wyl::UpdateService::instance();
    service->init(&settings);
    if (mode == QLatin1String("print")) {
        out << "automatic=" << service->isAutomaticCheckEnabled() << '\n'
            << "interval=" << int(service->checkInterval()) << '\n'
            << "next=" << service->nextCheckDate().toString(Qt::ISODate) << '\n';
        return 0;
    }
    if (mode == QLatin1String("apply")) {
        if (argc < 6)
            return 2;
        wyl::UpdatePreferencePage page;
        page.init();
        auto* box = page.findChild<QCheckBox*>(QStringLiteral("automaticCheckBox"));
        auto* popup = page.findChild<QComboBox*>(QStringLiteral("checkIntervalPopup"));
        if (!box || !popup)
            return 3;
        box->setChecked(qstrcmp(argv[4], "on") == 0);
        popup->setCurrentIndex(popup->findData(QString::fromLatin1(argv[5]).toInt()));
        page.apply();
        // The service stays, as the one instance() made lives as long as the process.
        return 0;
    }

    const wyl::test::UrlCatcher catcher;
    wyl::test::MessageAnswerer answerer(
        argc > 4 && qstrcmp(argv[4], "cancel") == 0 ? QMessageBox::Cancel : QMessageBox::Ok);
    QMainWindow window;
    window.show();
    if (mode == QLatin1String("auto")) {
        if (argc > 4 && qstrcmp(argv[4], "skip") == 0)
            answerer.buttonText = QStringLiteral("Skip This Version");
        service->setOffersSkipVersion(argc > 5 && qstrcmp(argv[5], "offer") == 0);
        QApplication::setActiveWindow(&window);
        QObject::connect(service, &wyl::UpdateService::notifyCheckFinished,
            [&](wyl::UpdateService::CheckOutcome outcome, const QString& latest) {
                out << "outcome=" << int(outcome) << ' ' << latest << '\n';
            });
        service->checkForUpdates();
        QTimer done;
        QObject::connect(&done, &QTimer::timeout, [&] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                if (qobject_cast<QMessageBox*>(widget) && widget->isVisible())
                    return;
            }
            if (!service->isChecking() && !service->isAnnouncementPending())
                app.quit();
        });
        done.start(100);
        QTimer::singleShot(20000, &app, [&] { app.exit(4); });
        const int code = app.exec();
        for (const QString& message : answerer.messages)
            out << "message=" << message.section(QLatin1Char('|'), 0, 0).trimmed() << '\n';
        for (const QStringList& buttons : answerer.buttonTexts)
            out << "buttons=" << buttons.join(QLatin1Char(',')) << '\n';
        out << "skipped=" << service->skippedVersion() << '\n';
        wyl::UpdateService::registerInstance(nullptr);
        return code;
    }
    wyl::HelpManager* help = wyl::HelpManager::instance();
    QObject::connect(help, &wyl::HelpManager::requestCheckForUpdates, service,
        [&] { service->checkForUpdates(false, &window); });
    QMenu* menu = help->helpMenu(nullptr, true);
    QAction* check = nullptr;
    for (QAction* action : menu->actions()) {
        if (action->data().toInt() == wyl::CommandStorage::CheckForUpdates)
            check = action;
    }
    if (!check)
        return 3;
    out << "menu=" << check->text() << '\n';
    check->trigger();

    // Done once the check has ended and every message has been answered.
    QTimer done;
    QObject::connect(&done, &QTimer::timeout, [&] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (qobject_cast<QMessageBox*>(widget) && widget->isVisible())
                return;
        }
        if (!service->isChecking() && !answerer.messages.isEmpty())
            app.quit();
    });
    done.start(100);
    QTimer::singleShot(20000, &app, [&] { app.exit(4); });
    const int code = app.exec();
    for (const QString& message : answerer.messages)
        out << "message=" << QString(message).replace(QLatin1Char('\n'), QLatin1String("\\n"))
            << '\n';
    for (const QUrl& url : catcher.urls)
        out << "open=" << url.toString() << '\n';
    if (argc <= 5 || qstrcmp(argv[5], "keep") != 0)
        wyl::UpdateService::registerInstance(nullptr);
    delete menu;
    return code;
}
