// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <QMutex>
#include <QObject>

#include <atomic>
#include <functional>
#include <memory>

namespace wyl::detail {

/// The way back from work done in another thread to an object of the main thread that may be
/// gone by the time the work is done. The object's owner closes the channel before deleting
/// it; replies posted after that are dropped, and the work can see it and stop early.
class ReplyChannel : public std::enable_shared_from_this<ReplyChannel>
{
public:
    explicit ReplyChannel(QObject* receiver)
        : m_receiver(receiver)
    {
    }

    /// Runs @p reply in the receiver's thread, from its event loop, unless the channel is
    /// closed by then; false when it is closed already.
    bool post(std::function<void()> reply);
    /// Whether the receiver went away; work still running should stop.
    bool isClosed() const { return m_closed.load(std::memory_order_acquire); }
    /// Drops every reply not run yet; call it before the receiver is deleted.
    void close();

private:
    QMutex m_lock;
    QObject* m_receiver;
    std::atomic<bool> m_closed { false };
};

/// Runs @p work in one of the few threads the file-system classes keep for reading the disk,
/// so that many folders or files asked for at once do not start as many threads. Work still
/// running when the application object goes is waited for. Work marked @p first starts before
/// any other waiting, for what a user waits for.
void runInBackground(bool first, std::function<void()> work);

} // namespace wyl::detail
