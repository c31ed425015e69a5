// SPDX-License-Identifier: LGPL-2.1-or-later
#include "demoshots.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QTabWidget>
#include <QTimer>
#include <QWidget>

namespace {

QString grabTo(QWidget* widget, const QDir& folder, const QString& name)
{
    widget->show();
    // Layouts and style polish are applied through posted events; let them run first.
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
    const QString path = folder.absoluteFilePath(name + QStringLiteral(".png"));
    return widget->grab().save(path) ? path : QString();
}

QString fileNameOf(const QString& title)
{
    QString name = title.toLower().remove(QLatin1Char('&'));
    for (QChar& c : name) {
        if (!c.isLetterOrNumber())
            c = QLatin1Char('-');
    }
    return name;
}

} // namespace

DemoShots& DemoShots::instance()
{
    static DemoShots shots;
    return shots;
}

void DemoShots::addDialog(const QString& name, DialogFactory make)
{
    m_dialogs.append({ name, std::move(make) });
}

void DemoShots::addModal(const QString& name, ModalRun run)
{
    m_modals.append({ name, std::move(run) });
}

QStringList DemoShots::renderAll(QWidget* mainWindow, QTabWidget* tabs, const QString& folder) const
{
    QDir dir(folder);
    dir.mkpath(QStringLiteral("."));
    QStringList written;
    const auto keep = [&](const QString& path) {
        if (!path.isEmpty())
            written.append(path);
    };
    if (tabs->count() == 0)
        keep(grabTo(mainWindow, dir, QStringLiteral("mainwindow")));
    for (int i = 0; i < tabs->count(); ++i) {
        tabs->setCurrentIndex(i);
        keep(grabTo(mainWindow, dir, QStringLiteral("mainwindow-") + fileNameOf(tabs->tabText(i))));
    }
    if (auto* window = qobject_cast<QMainWindow*>(mainWindow)) {
        const QList<QAction*> menus = window->menuBar()->actions();
        for (QAction* action : menus) {
            QMenu* menu = action->menu();
            if (!menu)
                continue;
            emit menu->aboutToShow();
            keep(grabTo(menu, dir, QStringLiteral("menu-") + fileNameOf(action->text())));
            menu->hide();
        }
    }
    for (const Modal& modal : m_modals) {
        // The call blocks in the dialog's own event loop; a timer in that loop renders each
        // dialog as it comes up and dismisses it.
        int shown = 0;
        QTimer watcher;
        watcher.setInterval(50);
        QObject::connect(&watcher, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible())
                return;
            ++shown;
            const QString name
                = shown == 1 ? modal.name : modal.name + QLatin1Char('-') + QString::number(shown);
            keep(grabTo(dialog, dir, name));
            dialog->done(QDialog::Rejected);
        });
        watcher.start();
        modal.run();
        watcher.stop();
    }
    for (const Dialog& dialog : m_dialogs) {
        QWidget* widget = dialog.make(mainWindow);
        if (!widget)
            continue;
        keep(grabTo(widget, dir, dialog.name));
        widget->close();
        delete widget;
    }
    return written;
}
