// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <QWidget>

#include <memory>

class QLabel;
class QLineEdit;
class QProgressBar;
class QTreeView;

namespace wyl {
class DirBrowser;
class FileSystemModel;
class FileSystemSortProxyModel;
} // namespace wyl

class FolderProgress;

/// Browses the file system two ways: a tree of the drives, opened at the home folder and sorted
/// with folders first, and a directory browser beside it; a progress bar follows the reading of
/// large folders.
class FsPanel : public QWidget
{
    Q_OBJECT
public:
    explicit FsPanel(QWidget* parent = nullptr);
    ~FsPanel() override;

private:
    void goToPath();
    void showInBrowser(const QModelIndex& treeIndex);

    wyl::FileSystemModel* m_model;
    wyl::FileSystemSortProxyModel* m_proxy;
    QTreeView* m_tree;
    wyl::DirBrowser* m_browser;
    QLineEdit* m_path;
    QProgressBar* m_progressBar;
    QLabel* m_progressLabel;
    std::unique_ptr<FolderProgress> m_progress;
};
