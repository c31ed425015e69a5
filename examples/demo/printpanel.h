// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <wyl/pageformat.h>

#include <QWidget>

class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QPlainTextEdit;

/// A page setup: the user picks printer, paper, orientation and margins, sees the format's
/// "@page" text and what reading that text gives back, and prints a photo on that page.
class PrintPanel : public QWidget
{
    Q_OBJECT
public:
    explicit PrintPanel(QWidget* parent = nullptr);

private:
    void fillPrinters();
    void fillPapers();
    void showPaperSize();
    wyl::PageFormat currentFormat() const;
    void showFormat();
    void readText();
    void printPhotoFile();

    QComboBox* m_printer;
    QComboBox* m_paper;
    QComboBox* m_orientation;
    QComboBox* m_unit;
    QDoubleSpinBox* m_width;
    QDoubleSpinBox* m_height;
    QDoubleSpinBox* m_top;
    QDoubleSpinBox* m_right;
    QDoubleSpinBox* m_bottom;
    QDoubleSpinBox* m_left;
    QLabel* m_sizes;
    QPlainTextEdit* m_written;
    QPlainTextEdit* m_readBack;
    bool m_updating = false;
};
