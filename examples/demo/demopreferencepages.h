// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <wyl/preferencespage.h>

#include <QSize>
#include <QWidget>

class QCheckBox;
class QSpinBox;

namespace wyl {
class PhotoFormatComboBox;
}

/// What Photo Tool does when it starts.
class GeneralPreferencePage : public QWidget, public wyl::PreferencesPage
{
    Q_OBJECT
public:
    explicit GeneralPreferencePage(QWidget* parent = nullptr);

    QString name() const override;
    QString tooltip() const override;
    QIcon icon() const override;
    void init() override;
    bool apply() override;

    static bool reopensLastPhoto();

private:
    QCheckBox* m_reopen;
};

/// The print size and resolution the Widgets tab starts with.
class PrintPreferencePage : public QWidget, public wyl::PreferencesPage
{
    Q_OBJECT
public:
    explicit PrintPreferencePage(QWidget* parent = nullptr);

    QString name() const override;
    QString tooltip() const override;
    QIcon icon() const override;
    void init() override;
    bool apply() override;

    /// The stored default print size; the invalid size stands for a size of the user's own.
    static QSize defaultPrintSize();
    static int resolution();

private:
    wyl::PhotoFormatComboBox* m_size;
    QSpinBox* m_resolution;
};
