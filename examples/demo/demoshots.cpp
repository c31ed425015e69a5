// SPDX-License-Identifier: LGPL-2.1-or-later
#include "demoshots.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QTabWidget>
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
    QString name = title.toLower();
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
