// SPDX-License-Identifier: LGPL-2.1-or-later
#include <wyl/filesystemitem.h>
#include <wyl/filesystemmodel.h>

#include <QDir>
#include <QProgressBar>
#include <QStatusBar>
#include <QTreeView>

//! [progress]
// Shows in a bar how far a large folder has been read. The model calls it on the main thread
// while it reads, so the bar repaints only when the loop gets a chance.
class BarProgress : public wyl::FileSytemProgress
{
public:
    explicit BarProgress(QProgressBar* bar)
        : m_bar(bar)
    {
    }
    void beginProgress(int minimum, int maximum, bool determinate) override
    {
        m_bar->setRange(minimum, determinate ? maximum : 0);
        m_bar->show();
    }
    void setProgress(int value) override { m_bar->setValue(value); }
    void endProgress() override { m_bar->hide(); }

private:
    QProgressBar* m_bar;
};
//! [progress]

QTreeView* makeFolderTree(QWidget* parent, BarProgress* progress)
{
    //! [tree]
    // The model and its sorting proxy belong to the view; the progress receiver is the
    // caller's and must outlive the model (or be unset first).
    auto* view = new QTreeView(parent);
    auto* files = new wyl::FileSystemModel(QStringList { QDir::homePath() }, view);
    auto* sorted = new wyl::FileSystemSortProxyModel(view);
    files->setFilter(QDir::AllEntries | QDir::NoDotAndDotDot); // hidden files left out
    files->setProgressInfo(progress);
    sorted->setSourceModel(files);
    view->setModel(sorted);
    view->setSortingEnabled(true);
    view->sortByColumn(0, Qt::AscendingOrder);
    // A folder the user closes is no longer followed on disk.
    QObject::connect(view, &QTreeView::collapsed, files, [files, sorted](const QModelIndex& index) {
        files->unwatchFolder(sorted->mapToSource(index));
    });
    //! [tree]
    return view;
}

void readInTheBackground(wyl::FileSystemModel* files, QStatusBar* status)
{
    //! [background]
    // Large folders on slow disks: rows arrive in parts and the window stays responsive.
    files->setBackgroundReading(true);
    QObject::connect(
        files, &wyl::FileSystemModel::directoryLoaded, status, [status](const QString& path) {
            status->showMessage(QDir::toNativeSeparators(path), 2000);
        });
    files->setCurrentPath(QDir::homePath() + QStringLiteral("/Pictures"));
    //! [background]
}

void walk(wyl::FileSystemModel* files, const QString& path)
{
    //! [items]
    // The nodes behind the indexes: read a folder now and look at its entries.
    wyl::FileSystemItem* folder = files->item(files->setCurrentPath(path));
    if (!folder)
        return;
    files->populateItem(folder);
    for (const wyl::FileSystemItem* child : folder->children())
        qDebug() << child->fileInfo().fileName() << child->fileInfo().size();
    //! [items]
}
