// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <QDialog>
#include <QSize>
#include <QWidget>

class QCheckBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTimer;
class PrintSizePreview;

namespace wyl {
class BusyIndicator;
class PhotoFormatComboBox;
} // namespace wyl

/// Exports a batch of photos in the background, with a busy indicator beside what it does.
class ExportDialog : public QDialog
{
    Q_OBJECT
public:
    ExportDialog(const QSize& size, QWidget* parent = nullptr);

    void start();
    void stop();

private:
    void step();

    wyl::BusyIndicator* m_indicator;
    QLabel* m_status;
    QPushButton* m_stop;
    QTimer* m_timer;
    QSize m_size;
    int m_done = 0;
};

/// The photo formats and the busy indicator: the chosen format sizes a print preview, and an
/// export shows its progress with the indicator.
class WidgetsPanel : public QWidget
{
    Q_OBJECT
public:
    explicit WidgetsPanel(QWidget* parent = nullptr);

    /// The size that "Original size" stands for: the open photo's.
    void setOriginalSize(const QSize& size);
    /// Takes the print size and resolution from the preferences.
    void readPreferences();

private:
    QSize chosenSize() const;
    void showSize();
    void exportPhotos();

    wyl::PhotoFormatComboBox* m_formats;
    QCheckBox* m_offerOriginal;
    QSpinBox* m_width;
    QSpinBox* m_height;
    QSpinBox* m_resolution;
    QLabel* m_caption;
    PrintSizePreview* m_preview;
    QSize m_original = QSize(3000, 2000);
};
