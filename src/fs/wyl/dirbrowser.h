// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <wyl/wyl_export.h>

#include <QTableView>

#include <memory>

namespace wyl {

class FileSystemModel;
class FileSystemSortProxyModel;

/// A table that browses the file system one folder at a time, folders first: a double click
/// on a folder enters it and Backspace goes up a level, up to the drives of the system. It
/// takes the keyboard focus like any other view and leaves other keys to its parents.
///
/// Use it where the user picks a document from a folder in the window itself rather than in a
/// file dialog. It brings its own FileSystemModel and FileSystemSortProxyModel; what a double
/// click on a file means is the application's:
///
/// @snippet fs/dirbrowser.cpp folder pane
///
/// @picture{widget-dir-browser.png,The browser over a folder of sample files}
///
/// A widget of the main thread, owned by its parent or its layout. It owns its two models;
/// fileSystemModel() and sortModel() hand them out for settings and signals, not for
/// deleting.
///
/// @see FileSystemModel, FileSystemSortProxyModel, FileUtils
class WYL_EXPORT DirBrowser : public QTableView
{
    Q_OBJECT
public:
    /// A browser over the drives of the system, showing the first of them.
    explicit DirBrowser(QWidget* parent = nullptr);
    ~DirBrowser() override;

    /// Shows the folder of @p index, an index of the view's (sorting) model; invalid indexes
    /// are ignored.
    void updateCurrentPath(const QModelIndex& index);
    /// Shows the folder @p path. False, and the browser stays where it is, when @p path is not
    /// an existing folder.
    bool setCurrentPath(const QString& path);
    /// The absolute path of the folder shown; empty while the drives of the system are shown.
    QString currentPath() const;

    /// The file-system model the view shows.
    FileSystemModel* fileSystemModel() const;
    /// The sorting model between fileSystemModel() and the view.
    FileSystemSortProxyModel* sortModel() const;

protected:
    /// Backspace goes up one level; other keys work as in any table view.
    void keyPressEvent(QKeyEvent* event) override;

private Q_SLOTS:
    void handleDirItemDoubleClicked(const QModelIndex& index);

private:
    class Private;
    std::unique_ptr<Private> const d;
};

} // namespace wyl
