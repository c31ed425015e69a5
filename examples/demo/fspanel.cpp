// SPDX-License-Identifier: LGPL-2.1-or-later
#include "fspanel.h"

#include <wyl/dirbrowser.h>
#include <wyl/filesystemmodel.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QTreeView>
#include <QVBoxLayout>

/// Shows the model's progress in a bar while a folder is read. Reading happens on the main
/// thread, so the bar is repainted now and then from inside the loop.
class FolderProgress : public wyl::FileSytemProgress
{
public:
    FolderProgress(QProgressBar* bar, QLabel* label)
        : m_bar(bar)
        , m_label(label)
    {
    }

    void beginProgress(int minimum, int maximum, bool determinate) override
    {
        m_timer.start();
        m_lastPaint.start();
        m_bar->setRange(minimum, determinate ? maximum : 0);
        m_bar->setValue(minimum);
        m_label->setText(FsPanel::tr("Reading %n entries...", nullptr, maximum));
    }

    void setProgress(int value) override
    {
        // Entries come in by the thousand per millisecond; repaint a few times a second.
        if (m_lastPaint.elapsed() < 40)
            return;
        m_bar->setValue(value);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        m_lastPaint.restart();
    }

    void endProgress() override
    {
        m_bar->setValue(m_bar->maximum());
        m_label->setText(FsPanel::tr("Folder read in %1 ms.").arg(m_timer.elapsed()));
    }

private:
    QProgressBar* m_bar;
    QLabel* m_label;
    QElapsedTimer m_timer;
    QElapsedTimer m_lastPaint;
};

FsPanel::FsPanel(QWidget* parent)
    : QWidget(parent)
    , m_model(new wyl::FileSystemModel(this))
    , m_proxy(new wyl::FileSystemSortProxyModel(this))
    , m_tree(new QTreeView)
    , m_browser(new wyl::DirBrowser)
    , m_path(new QLineEdit)
    , m_progressBar(new QProgressBar)
    , m_progressLabel(new QLabel)
    , m_progress(std::make_unique<FolderProgress>(m_progressBar, m_progressLabel))
{
    m_model->setProgressInfo(m_progress.get());
    m_browser->fileSystemModel()->setProgressInfo(m_progress.get());

    m_proxy->setSourceModel(m_model);
    m_tree->setModel(m_proxy);
    m_tree->setSortingEnabled(true);
    m_tree->sortByColumn(0, Qt::AscendingOrder);
    m_tree->setUniformRowHeights(true);
    // The tree is for finding one's way; the browser beside it shows the other columns.
    for (int column = 1; column < m_proxy->columnCount(); ++column)
        m_tree->hideColumn(column);

    m_browser->setWordWrap(false);
    m_browser->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_browser->horizontalHeader()->setSectionResizeMode(3, QHeaderView::ResizeToContents);

    m_path->setPlaceholderText(tr("Folder to show, for example %1").arg(QDir::homePath()));
    m_path->setText(QDir::homePath());
    auto* go = new QPushButton(tr("Show"));
    connect(go, &QPushButton::clicked, this, &FsPanel::goToPath);
    connect(m_path, &QLineEdit::returnPressed, this, &FsPanel::goToPath);
    connect(m_tree, &QTreeView::activated, this, &FsPanel::showInBrowser);

    auto* pathRow = new QHBoxLayout;
    pathRow->addWidget(new QLabel(tr("Folder:")));
    pathRow->addWidget(m_path, 1);
    pathRow->addWidget(go);

    auto* browserBox = new QWidget;
    auto* browserLayout = new QVBoxLayout(browserBox);
    browserLayout->setContentsMargins(0, 0, 0, 0);
    browserLayout->addWidget(
        new QLabel(tr("Directory browser: double-click a folder to enter it, Backspace goes up.")));
    browserLayout->addWidget(m_browser, 1);

    auto* splitter = new QSplitter;
    splitter->addWidget(m_tree);
    splitter->addWidget(browserBox);
    splitter->setStretchFactor(0, 2);
    splitter->setStretchFactor(1, 3);

    auto* progressRow = new QHBoxLayout;
    progressRow->addWidget(m_progressBar, 1);
    progressRow->addWidget(m_progressLabel, 1);
    m_progressLabel->setText(tr("Large folders report their progress here."));

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(pathRow);
    layout->addWidget(splitter, 1);
    layout->addLayout(progressRow);

    goToPath();
}

FsPanel::~FsPanel()
{
    // The models outlive this object's members otherwise; they must not report to a gone bar.
    m_model->setProgressInfo(nullptr);
    m_browser->fileSystemModel()->setProgressInfo(nullptr);
}

void FsPanel::goToPath()
{
    const QString path = QDir::cleanPath(m_path->text().trimmed());
    if (path.isEmpty())
        return;
    const QPersistentModelIndex target = m_model->setCurrentPath(path);
    if (!target.isValid())
        return;
    // Open the way down from the top: each folder opened may be read now, which adds rows and
    // lets the sorting proxy move its rows, so proxy indexes are mapped afresh every time.
    QList<QPersistentModelIndex> way;
    for (QModelIndex up = target; up.isValid(); up = up.parent())
        way.prepend(up);
    for (const QPersistentModelIndex& folder : std::as_const(way))
        m_tree->expand(m_proxy->mapFromSource(folder));
    const QModelIndex shown = m_proxy->mapFromSource(target);
    m_tree->setCurrentIndex(shown);
    m_tree->scrollTo(shown);
    showInBrowser(shown);
}

void FsPanel::showInBrowser(const QModelIndex& treeIndex)
{
    const QModelIndex source = m_proxy->mapToSource(treeIndex);
    if (!m_model->isDir(source))
        return;
    wyl::FileSystemModel* browserModel = m_browser->fileSystemModel();
    const QModelIndex target = browserModel->setCurrentPath(m_model->absolutePath(source));
    m_browser->updateCurrentPath(m_browser->sortModel()->mapFromSource(target));
}
