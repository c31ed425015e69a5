// SPDX-License-Identifier: LGPL-2.1-or-later
//
// What both start-up programs report once their main window has been painted the first time:
// the monotonic clock (the runner took it just before starting the process), the resident
// memory and the number of shared libraries mapped, one line on standard output. The same
// code in both, so that neither pays for something the other does not.
#pragma once

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QObject>
#include <QSet>
#include <QTimer>
#include <QWidget>

#include <time.h>

#include <algorithm>
#include <cstdio>

namespace startbench {

inline qint64 monotonicNanoseconds()
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// VmRSS of /proc/self/status in kB.
inline qint64 residentKilobytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> lines = status.readAll().split('\n');
    for (const QByteArray& line : lines) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

// The shared objects mapped into this process, each file once.
inline QSet<QByteArray> mappedLibraries()
{
    QSet<QByteArray> libraries;
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return libraries;
    const QList<QByteArray> lines = maps.readAll().split('\n');
    for (const QByteArray& line : lines) {
        const int slash = line.indexOf('/');
        if (slash < 0)
            continue;
        const QByteArray path = line.mid(slash);
        const QByteArray file = path.mid(path.lastIndexOf('/') + 1);
        if (file.endsWith(".so") || file.contains(".so."))
            libraries.insert(path);
    }
    return libraries;
}

// The menus as "Title: entry | entry", one a line, so that the runner can check that both
// programs show the same.
inline QByteArray menuListing(QMenuBar* bar)
{
    QByteArray listing;
    const QList<QAction*> menus = bar->actions();
    for (QAction* menuAction : menus) {
        listing += menuAction->text().toUtf8() + ':';
        const QList<QAction*> actions
            = menuAction->menu() ? menuAction->menu()->actions() : QList<QAction*>();
        for (QAction* action : actions)
            listing += ' ' + (action->isSeparator() ? QByteArray("-") : action->text().toUtf8());
        listing += '\n';
    }
    return listing;
}

// Reports at the first paint of the window it watches, once that paint is done, and quits.
// With "--menus" the program prints its menus instead, with "--libraries" the libraries
// mapped, one a line.
class FirstPaint : public QObject
{
public:
    FirstPaint(QWidget* window, QMenuBar* bar)
        : m_bar(bar)
    {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !m_painted) {
            m_painted = true;
            // Once this paint event has been handled and the window's contents are there.
            QTimer::singleShot(0, this, [this] { report(); });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void report()
    {
        const qint64 painted = monotonicNanoseconds();
        if (QApplication::arguments().contains(QLatin1String("--menus"))) {
            std::fputs(menuListing(m_bar).constData(), stdout);
        } else if (QApplication::arguments().contains(QLatin1String("--libraries"))) {
            QList<QByteArray> libraries = mappedLibraries().values();
            std::sort(libraries.begin(), libraries.end());
            for (const QByteArray& library : std::as_const(libraries))
                std::printf("%s\n", library.constData());
        } else {
            std::printf("painted %lld rss %lld libraries %lld\n", static_cast<long long>(painted),
                static_cast<long long>(residentKilobytes()),
                static_cast<long long>(mappedLibraries().size()));
        }
        std::fflush(stdout);
        QApplication::quit();
    }

    QMenuBar* m_bar;
    bool m_painted = false;
};

} // namespace startbench
