// SPDX-License-Identifier: LGPL-2.1-or-later
#include "demoshots.h"

#include <wyl/busyindicator.h>
#include <wyl/dirbrowser.h>
#include <wyl/networkpreferencepage.h>
#include <wyl/photoformats.h>
#include <wyl/updatepreferencepage.h>

#include <QApplication>
#include <QDateTime>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>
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

// A window around @p content alone, titled @p title, so that the picture shows the widget as
// it sits in a layout.
QDialog* frameAround(QWidget* parent, const QString& title, QWidget* content)
{
    auto* dialog = new QDialog(parent);
    dialog->setWindowTitle(title);
    auto* layout = new QVBoxLayout(dialog);
    layout->addWidget(content);
    return dialog;
}

// A folder of a photographer's sample files for the directory browser, removed with @p owner.
QString sampleFolder(QObject* owner)
{
    auto* folder = new QTemporaryDir;
    QObject::connect(owner, &QObject::destroyed, [folder] { delete folder; });
    if (!folder->isValid())
        return QString();
    QDir dir(folder->path());
    for (const QString& name : { QStringLiteral("Holidays"), QStringLiteral("Portraits") })
        dir.mkdir(name);
    // Sizes of a few kilobytes to a few megabytes, so that the size column shows its units.
    const QList<std::pair<QString, qint64>> files = {
        { QStringLiteral("IMG_0001.jpg"), 2480000 },
        { QStringLiteral("IMG_0002.jpg"), 3120000 },
        { QStringLiteral("IMG_0003.png"), 845000 },
        { QStringLiteral("Print order.pdf"), 96000 },
        { QStringLiteral("Notes.txt"), 1200 },
    };
    // One fixed time for the files, so that their dates do not change with the build's day.
    const QDateTime taken(QDate(2026, 6, 14), QTime(10, 30));
    for (const auto& [name, size] : files) {
        QFile file(dir.filePath(name));
        if (file.open(QIODevice::WriteOnly) && file.resize(size))
            file.setFileTime(taken, QFileDevice::FileModificationTime);
    }
    return dir.path();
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

void DemoShots::addLibraryWidgets()
{
    addDialog(QStringLiteral("widget-busy-indicator"), [](QWidget* parent) {
        auto* row = new QWidget;
        auto* layout = new QHBoxLayout(row);
        // A running indicator in the palette's colour, a smaller one in a colour of its own,
        // and one beside the text of the task it stands for.
        auto* large = new wyl::BusyIndicator;
        auto* small = new wyl::BusyIndicator;
        small->setSize(24, 24);
        small->setColor(QColor(0x3d, 0x8b, 0xd9));
        for (wyl::BusyIndicator* indicator : { large, small }) {
            indicator->start();
            layout->addWidget(indicator);
        }
        layout->addWidget(
            new QLabel(QApplication::translate("DemoShots", "Reading the folder...")));
        return frameAround(parent, QApplication::translate("DemoShots", "Busy Indicator"), row);
    });
    addDialog(QStringLiteral("widget-photo-format-box"), [](QWidget* parent) {
        auto* form = new QWidget;
        auto* layout = new QFormLayout(form);
        auto* formats = new wyl::PhotoFormatComboBox;
        formats->setCurrentPhotoFormat(formats->defaultFormat());
        layout->addRow(QApplication::translate("DemoShots", "Print size:"), formats);
        return frameAround(parent, QApplication::translate("DemoShots", "Photo Formats"), form);
    });
    addDialog(QStringLiteral("widget-dir-browser"), [](QWidget* parent) {
        auto* browser = new wyl::DirBrowser;
        QDialog* dialog = frameAround(
            parent, QApplication::translate("DemoShots", "Directory Browser"), browser);
        browser->setCurrentPath(sampleFolder(dialog));
        browser->setWordWrap(false);
        QHeaderView* header = browser->horizontalHeader();
        header->setSectionResizeMode(QHeaderView::ResizeToContents);
        header->setSectionResizeMode(0, QHeaderView::Stretch);
        browser->setMinimumSize(640, 230);
        return dialog;
    });
    addDialog(QStringLiteral("page-update"), [](QWidget* parent) {
        auto* page = new wyl::UpdatePreferencePage;
        page->init();
        return frameAround(parent, page->name(), page);
    });
    addDialog(QStringLiteral("page-network"), [](QWidget* parent) {
        auto* page = new wyl::NetworkPreferencePage;
        page->init();
        return frameAround(parent, page->name(), page);
    });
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
