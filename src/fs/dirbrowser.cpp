// SPDX-License-Identifier: LGPL-2.1-or-later
#include <wyl/dirbrowser.h>

#include <wyl/filesystemmodel.h>

#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>

namespace wyl {

class WYL_NO_EXPORT DirBrowser::Private
{
public:
    FileSystemModel* model = nullptr;
    FileSystemSortProxyModel* proxy = nullptr;
};

DirBrowser::DirBrowser(QWidget* parent)
    : QTableView(parent)
    , d(std::make_unique<Private>())
{
    // Keys come through the focus like for any other view: grabbing the keyboard would take
    // every key press of the whole desktop.
    setFocusPolicy(Qt::StrongFocus);
    setTabKeyNavigation(false);

    d->model = new FileSystemModel(this);
    d->proxy = new FileSystemSortProxyModel(this);
    d->proxy->setSourceModel(d->model);

    setShowGrid(false);
    verticalHeader()->hide();
    setModel(d->proxy);
    // Start by name from A to Z; a header keeps descending order as its default otherwise.
    horizontalHeader()->setSortIndicator(0, Qt::AscendingOrder);
    setSortingEnabled(true);

    connect(this, &QAbstractItemView::doubleClicked, this, &DirBrowser::handleDirItemDoubleClicked);
}

DirBrowser::~DirBrowser() = default;

FileSystemModel* DirBrowser::fileSystemModel() const
{
    return d->model;
}

FileSystemSortProxyModel* DirBrowser::sortModel() const
{
    return d->proxy;
}

void DirBrowser::updateCurrentPath(const QModelIndex& index)
{
    if (!index.isValid())
        return;
    const QModelIndex source = d->proxy->mapToSource(index);
    const QString path = d->model->absolutePath(source);
    // The folder left is no longer shown: it is not followed on disk and is read again when
    // the browser comes back to it.
    const QModelIndex left = d->proxy->mapToSource(rootIndex());
    if (left.isValid())
        d->model->unwatchFolder(left);
    d->model->setCurrentPath(path);
    setRootIndex(d->proxy->mapFromSource(d->model->index(d->model->currentPath(), 0)));
}

bool DirBrowser::setCurrentPath(const QString& path)
{
    const QFileInfo folder(path);
    if (path.isEmpty() || !folder.isDir())
        return false;
    const QModelIndex left = d->proxy->mapToSource(rootIndex());
    if (left.isValid())
        d->model->unwatchFolder(left);
    const QModelIndex shown = d->model->setCurrentPath(folder.absoluteFilePath());
    if (!shown.isValid())
        return false;
    setRootIndex(d->proxy->mapFromSource(shown));
    return true;
}

QString DirBrowser::currentPath() const
{
    const QModelIndex root = d->proxy->mapToSource(rootIndex());
    // Children of the base folder "/" have paths that begin with "//".
    return root.isValid() ? QDir::cleanPath(d->model->absolutePath(root)) : QString();
}

void DirBrowser::handleDirItemDoubleClicked(const QModelIndex& index)
{
    if (d->model->isDir(d->proxy->mapToSource(index)))
        updateCurrentPath(index);
}

void DirBrowser::keyPressEvent(QKeyEvent* event)
{
    if (event->key() != Qt::Key_Backspace) {
        // Neither navigation nor type-ahead search: the key goes on to the parent widgets.
        event->ignore();
        return;
    }
    const QModelIndex root = rootIndex();
    if (root.model() && root.parent().isValid()) {
        updateCurrentPath(root.parent());
    } else {
        setRootIndex(d->proxy->mapFromSource(d->model->setCurrentPath(QString())));
    }
    event->accept();
}

} // namespace wyl
