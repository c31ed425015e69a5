// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <QWidget>

class QLabel;

/// The help manager's addresses as the distributor file left them, and buttons that show the
/// library's save question and message boxes.
class MenuPanel : public QWidget
{
    Q_OBJECT
public:
    explicit MenuPanel(QWidget* parent = nullptr);

private:
    void askToSave();
    void showMessages();

    QLabel* m_answer;
};
