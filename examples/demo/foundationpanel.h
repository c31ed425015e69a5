// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <QWidget>

/// Shows the folders, bundle name, user and system that the library finds for the demo.
class FoundationPanel : public QWidget
{
    Q_OBJECT
public:
    explicit FoundationPanel(QWidget* parent = nullptr);
};
