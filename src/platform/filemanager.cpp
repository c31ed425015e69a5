// SPDX-License-Identifier: LGPL-2.1-or-later
#include "platform/filemanager.h"

#include "platform/opener.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QFileInfo>
#include <QUrl>

namespace wyl::platform {

// Shows an item selected in the desktop's file manager over D-Bus, and falls back to opening the
// folder that holds it. revealItem() checks that the path names something and passes its absolute
// form to showItemInFileManager(), which sends the request without waiting. The reply comes back
// later through the event loop and reaches a callback, which opens the folder if the request
// failed.
void showItemInFileManager(
    const QDBusConnection& bus, const QString& path, const std::function<void(bool)>& answered)
{
    if (!bus.isConnected()) {
        // Without a connection the callback runs here, before the function returns, so the
        // fallback starts at once.
        answered(false);
        return;
    }
    QDBusMessage call
        = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.FileManager1"),
            QStringLiteral("/org/freedesktop/FileManager1"),
            QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    call << QStringList { QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded) } << QString();
    // A file manager that is only activatable may take a while to start, so the answer is
    // awaited in the event loop rather than by blocking the caller's window.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, 10000));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
        [answered](QDBusPendingCallWatcher* finished) {
            const QDBusPendingReply<> reply = *finished;
            if (reply.isError())
                qDebug("wyl: no file manager showed the item: %s",
                    qPrintable(reply.error().message()));
            answered(!reply.isError());
            finished->deleteLater();
        });
}

bool revealItem(const QString& path, const QDBusConnection& bus, const FolderOpener& openFolder)
{
    if (path.isEmpty()) {
        qWarning("wyl: cannot reveal an empty path");
        return false;
    }
    const QFileInfo item(path);
    // exists() follows links, so a link whose target is gone needs the second test to be shown.
    if (!item.exists() && !item.isSymLink()) {
        qWarning("wyl: cannot reveal \"%s\": it does not exist", qPrintable(path));
        return false;
    }
    const QString absolute = item.absoluteFilePath();
    const QString folder = item.absolutePath();
    // The reply comes after this function has returned, so the lambda holds copies.
    showItemInFileManager(bus, absolute, [folder, openFolder](bool shown) {
        if (!shown && openFolder && !openFolder(folder))
            qWarning("wyl: cannot open the folder \"%s\"", qPrintable(folder));
    });
    // True means that the request was made, not that anything was shown.
    return true;
}

bool revealItem(const QString& path)
{
    return revealItem(path, QDBusConnection::sessionBus(), &openWithDefaultApplication);
}

} // namespace wyl::platform
