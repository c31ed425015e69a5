// SPDX-License-Identifier: LGPL-2.1-or-later
#include <wyl/updateservice.h>

#include <QAction>

namespace wyl {

namespace {
UpdateService* s_serviceInstance = nullptr;
}

class UpdateService::Private
{
public:
};

UpdateService::UpdateService()
    : d(std::make_unique<Private>())
{
}

UpdateService::~UpdateService()
{
    if (s_serviceInstance == this)
        s_serviceInstance = nullptr;
}

UpdateService* UpdateService::instance()
{
    if (!s_serviceInstance)
        registerInstance(new UpdateService);
    return s_serviceInstance;
}

void UpdateService::registerInstance(UpdateService* service)
{
    if (s_serviceInstance && s_serviceInstance != service)
        delete s_serviceInstance;
    s_serviceInstance = service;
}

QAction* UpdateService::checkForUpdateAction(
    int commandId, QObject* receiver, const QString& member)
{
    auto* action = new QAction(tr("Check for Updates..."), receiver);
    action->setEnabled(true);
    action->setToolTip(tr("Check for software updates."));
    action->setData(QVariant(commandId));
    if (!member.isEmpty())
        connect(action, SIGNAL(triggered()), receiver, member.toLocal8Bit().constData());
    return action;
}

} // namespace wyl
