// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QList>
#include <QMessageBox>
#include <QPointer>
#include <QStringList>
#include <QTimer>

namespace wyl::test {

/// Answers every message box that comes up, modal or not, for as long as it exists: records its
/// texts and the box itself, then presses @p answer (or the only button the box has).
class MessageAnswerer : public QObject
{
    Q_OBJECT
public:
    explicit MessageAnswerer(QMessageBox::StandardButton answer = QMessageBox::Ok)
        : answer(answer)
    {
        connect(&m_timer, &QTimer::timeout, this, &MessageAnswerer::look);
        m_timer.start(20);
    }

    QMessageBox::StandardButton answer;
    /// When set, the button with this text is pressed instead of @p answer where a box has one.
    QString buttonText;
    /// "text | informative text" of each box answered, in order.
    QStringList messages;
    QList<QPointer<QMessageBox>> boxes;
    QStringList windowTitles;
    QList<Qt::TextFormat> textFormats;
    /// The texts of each box's buttons, in the order the box holds them.
    QList<QStringList> buttonTexts;

private Q_SLOTS:
    void look()
    {
        const QWidgetList windows = QApplication::topLevelWidgets();
        for (QWidget* window : windows) {
            auto* box = qobject_cast<QMessageBox*>(window);
            if (!box || !box->isVisible())
                continue;
            messages << box->text() + QStringLiteral(" | ") + box->informativeText();
            boxes << box;
            windowTitles << box->windowTitle();
            textFormats << box->textFormat();
            QStringList texts;
            QAbstractButton* button = nullptr;
            const QList<QAbstractButton*> buttons = box->buttons();
            for (QAbstractButton* each : buttons) {
                texts << each->text();
                if (!buttonText.isEmpty() && each->text() == buttonText)
                    button = each;
            }
            buttonTexts << texts;
            if (!button)
                button = box->button(answer);
            if (!button && box->buttons().size() == 1)
                button = box->buttons().first();
            if (button)
                button->click();
            else
                box->done(QMessageBox::Cancel);
        }
    }

private:
    QTimer m_timer;
};

} // namespace wyl::test
