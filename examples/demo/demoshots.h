// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <QList>
#include <QString>

#include <functional>

class QWidget;
class QTabWidget;

/// Renders the demo's windows and dialogs to PNG files when there is no display to show them on.
class DemoShots
{
public:
    using DialogFactory = std::function<QWidget*(QWidget* parent)>;
    using ModalRun = std::function<void()>;

    static DemoShots& instance();

    /// Registers a dialog to be rendered as "<name>.png"; @p make builds it on @p parent.
    void addDialog(const QString& name, DialogFactory make);

    /// Registers a call that runs one or more modal dialogs of its own (the library's message
    /// boxes and file dialogs); each is rendered as "<name>.png", "<name>-2.png", ... and
    /// then dismissed, as if the user had cancelled it.
    void addModal(const QString& name, ModalRun run);

    /// Registers the library's widgets on their own, each in a small window: the busy
    /// indicator, the photo-format box, the directory browser over a folder of sample files, and
    /// the update and network preferences pages. The reference shows these pictures.
    void addLibraryWidgets();

    /// Writes the main window once per tab, its menus, and every registered dialog into
    /// @p folder and returns the paths of the files written.
    QStringList renderAll(QWidget* mainWindow, QTabWidget* tabs, const QString& folder) const;

private:
    struct Dialog
    {
        QString name;
        DialogFactory make;
    };
    struct Modal
    {
        QString name;
        ModalRun run;
    };
    QList<Dialog> m_dialogs;
    QList<Modal> m_modals;
};
