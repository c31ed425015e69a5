// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

namespace wyl::test {

/// A tiny file system of its own (tmpfs) on a new folder, for the life of the object, which a
/// test fills to see what a write does when the disk is full. Mounting needs root; the test
/// decides what to do when isMounted() is false (WYL_SERVICE_MISSING).
class FullDisk
{
public:
    explicit FullDisk(const QString& folder, int kibibytes = 16)
        : m_folder(folder)
    {
        QDir().mkpath(folder);
        const QByteArray options = "size=" + QByteArray::number(kibibytes) + 'k';
        if (::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, options.constData())
            == 0) {
            m_mounted = true;
        } else {
            m_error = QString::fromLocal8Bit(std::strerror(errno));
        }
    }
    ~FullDisk()
    {
        if (m_mounted)
            ::umount2(QFile::encodeName(m_folder).constData(), MNT_DETACH);
        QDir().rmdir(m_folder);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    bool isMounted() const { return m_mounted; }
    /// Why the file system could not be mounted.
    QString errorString() const { return m_error; }
    QString folder() const { return m_folder; }

    /// Mounts the file system again read-only, which no user can write, not even root.
    bool makeReadOnly()
    {
        return m_mounted
            && ::mount(nullptr, QFile::encodeName(m_folder).constData(), nullptr,
                   MS_REMOUNT | MS_RDONLY, nullptr)
            == 0;
    }

    /// Takes the rest of the space with one file, to the last byte, so that the next write of
    /// a new file fails with ENOSPC. False when the disk did not fill up that way.
    bool fill()
    {
        const QByteArray path = QFile::encodeName(m_folder + QStringLiteral("/.filler"));
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        if (fd < 0)
            return false;
        const QByteArray block(4096, 'f');
        bool ok = true;
        for (qsizetype size = block.size(); size > 0 && ok; size /= 2) {
            for (;;) {
                const ssize_t written = ::write(fd, block.constData(), size_t(size));
                if (written == ssize_t(size))
                    continue;
                // A short write or ENOSPC: less than @c size is left; try smaller pieces.
                ok = written >= 0 || errno == ENOSPC;
                break;
            }
        }
        ::close(fd);
        return ok && probeIsFull();
    }

    /// Frees the space that fill() took.
    bool makeRoom() { return QFile::remove(m_folder + QStringLiteral("/.filler")); }

private:
    bool probeIsFull() const
    {
        QFile probe(m_folder + QStringLiteral("/.probe"));
        const bool full
            = probe.open(QIODevice::WriteOnly | QIODevice::Unbuffered) && probe.write("x", 1) != 1;
        probe.remove();
        return full;
    }

    QString m_folder;
    QString m_error;
    bool m_mounted = false;
};

} // namespace wyl::test
