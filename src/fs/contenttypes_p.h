// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <QHash>
#include <QMimeDatabase>
#include <QMimeType>
#include <QString>

namespace wyl::detail {

/// Finds the MIME types of the files of one folder, each as QMimeDatabase::mimeTypeForFile()
/// gives it, for many files in a row, in a worker thread.
///
/// The database answers one caller at a time, spends most of its time on such names trying
/// every glob on them, and reads the file while others wait. Here the globs are asked about
/// once for all names of the same shape: names that differ only in their ASCII digits are
/// matched alike by every glob without digits, '?' or '[', and the few other globs of the
/// database are tried on each name here. A name no glob matches gets the type of its content,
/// read here first, which is what the database gives it then; one that only globs of a
/// single type match gets that type, as from the database, without a look at its content.
class ContentTypes
{
public:
    /// For the files of the folder @p folder (its absolute path).
    explicit ContentTypes(const QString& folder);
    ~ContentTypes();
    ContentTypes(const ContentTypes&) = delete;
    ContentTypes& operator=(const ContentTypes&) = delete;

    /// The type of the file called @p name in the folder.
    QMimeType typeOf(const QString& name);

    /// What decides whether a glob of the database matches @p name: equal for two names
    /// exactly when every glob matches both or neither.
    static QString shapeOf(const QString& name);

private:
    // What the names of one shape need for their type.
    struct Shape
    {
        enum Kind
        {
            ByContent,
            ByName,
            ByBoth
        } kind;
        QMimeType type;
    };
    Shape judge(const QString& name);

    QString m_prefix;
    int m_folderFd = -1;
    QMimeDatabase m_database;
    QHash<QString, Shape> m_shapes;
};

} // namespace wyl::detail
