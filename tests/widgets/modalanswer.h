// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace wyl::test {

/// Answers the next modal dialog once it is shown. A dialog that the answer leaves open is
/// rejected a few seconds later with a warning, so that a wrong answer fails a test instead of
/// hanging it.
inline void whenModal(std::function<void(QDialog*)> answer)
{
    auto* timer = new QTimer(qApp);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, answer] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        QPointer<QDialog> guard = dialog;
        answer(dialog);
        QTimer::singleShot(3000, dialog, [guard] {
            if (guard && guard->isVisible()) {
                qWarning("the test's answer did not close the dialog");
                guard->reject();
            }
        });
    });
    timer->start();
}

} // namespace wyl::test
