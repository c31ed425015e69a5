// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <wyl/filesystemitem.h>
#include <wyl/filesystemmodel.h>

#include <QHash>
#include <QLocale>
#include <QMimeDatabase>
#include <QObject>

#include <functional>

class QFileIconProvider;

namespace wyl {

/// Forgets cached column texts when the language or locale of the application changes.
class TextCacheGuard : public QObject
{
    Q_OBJECT
public:
    explicit TextCacheGuard(std::function<void()> clear, QObject* parent);
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void()> m_clear;
};

class FileSystemModel::Private
{
public:
    explicit Private(FileSystemModel* model);

    bool isAttached(const FileSystemItem* item) const;
    QModelIndex indexOf(const FileSystemItem* item, int column = 0) const;
    /// Appends @p children to @p parent and tells the views when @p parent is in the tree.
    void appendChildren(FileSystemItem* parent, const QList<FileSystemItem*>& children);
    void removeChildAt(FileSystemItem* parent, int row);

    QString typeText(FileSystemItem* item) const;
    QString dateText(FileSystemItem* item) const;
    void clearTextCaches();

    FileSystemModel* const q;
    FileSystemItem* root = nullptr;
    QString currentPath;
    QStringList headers;
    QFileIconProvider* iconProvider = nullptr;
    QDir::Filters filter;
    QStringList nameFilters;
    bool nameFilterDisabled = false;
    FileSytemProgress* progressInfo = nullptr;

    // While the model resets, rows are not announced one by one.
    bool resetting = false;
    // Nonzero while the views are being told of a change.
    int announcing = 0;
    // While a folder is read, its new children are gathered here and announced together.
    FileSystemItem* collecting = nullptr;
    QList<FileSystemItem*> collected;

    // The type and date columns dominate reading a large folder; both are cached by what
    // their text depends on, so that the texts stay those of QFileIconProvider::type() and
    // of the system locale's short date format.
    bool defaultIconProvider = true;
    QLocale systemLocale;
    bool datesBySecond = true;
    mutable QMimeDatabase mimeDatabase;
    mutable QHash<QString, QString> typeTextByMime;
    mutable QHash<qint64, QString> dateTextBySecond;
};

} // namespace wyl
