// SPDX-License-Identifier: LGPL-2.1-or-later
#include "backgroundwork_p.h"

#include <QCoreApplication>
#include <QMutexLocker>
#include <QThreadPool>

#include <utility>

namespace wyl::detail {

namespace {

// A pool of its own: the disk may be slow, and work waiting on it must not hold up the
// application's own use of the global pool. Its destruction at exit waits for the work,
// which stops early once its channel is closed. Made and used from the main thread only.
QThreadPool* pool = nullptr;

void endPool()
{
    // Before the statics the work uses (the MIME database among them) go.
    delete std::exchange(pool, nullptr);
}

QThreadPool* diskPool()
{
    if (!pool) {
        pool = new QThreadPool;
        pool->setMaxThreadCount(4);
        pool->setObjectName(QStringLiteral("wyl::FileSystemModel disk"));
        qAddPostRoutine(endPool);
    }
    return pool;
}

} // namespace

bool ReplyChannel::post(std::function<void()> reply)
{
    QMutexLocker locker(&m_lock);
    if (isClosed())
        return false;
    // The receiver outlives this call while the channel is open: its owner closes the
    // channel, under this lock, before deleting it. A reply queued then is dropped with the
    // receiver's events.
    QMetaObject::invokeMethod(
        m_receiver,
        [self = shared_from_this(), reply = std::move(reply)] {
            if (!self->isClosed())
                reply();
        },
        Qt::QueuedConnection);
    return true;
}

void ReplyChannel::close()
{
    QMutexLocker locker(&m_lock);
    m_closed.store(true, std::memory_order_release);
}

void runInBackground(bool first, std::function<void()> work)
{
    diskPool()->start(std::move(work), first ? 1 : 0);
}

} // namespace wyl::detail
