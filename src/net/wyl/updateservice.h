// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <wyl/wyl_export.h>

#include <QObject>
#include <QString>

#include <memory>

class QAction;

namespace wyl {

/// Looks for newer versions of the application and tells the user about them.
class WYL_EXPORT UpdateService : public QObject
{
    Q_OBJECT
public:
    UpdateService();
    ~UpdateService() override;

    /// The registered service; creates and registers one without parent on first use.
    static UpdateService* instance();
    /// Installs @p service (null lets the next instance() create a default one) and deletes the
    /// previously registered service unless it is @p service itself.
    static void registerInstance(UpdateService* service);

    /// A new "Check for Updates..." action owned by @p receiver, carrying @p commandId as its
    /// data, its triggered() connected to @p member of @p receiver when @p member is not empty
    /// (written as SLOT() writes it). The caller registers it with the command storage.
    QAction* checkForUpdateAction(int commandId, QObject* receiver, const QString& member);

private:
    class Private;
    std::unique_ptr<Private> const d;
};

} // namespace wyl
