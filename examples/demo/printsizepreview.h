// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <QWidget>

/// A sheet of A4 paper, turned to suit the photo, with the photo placed on it as it would print
/// at the given resolution, scaled down if it does not fit within the margins.
class PrintSizePreview : public QWidget
{
    Q_OBJECT
public:
    explicit PrintSizePreview(QWidget* parent = nullptr);

    /// The photo's size in pixels; an empty size shows the sheet alone.
    void setPhotoSize(const QSize& pixels);
    void setResolution(int pixelsPerInch);

    /// The photo's printed size in millimetres, at the resolution, before any scaling.
    QSizeF printedSize() const;
    /// The factor by which the photo is scaled down to fit the sheet; 1 when it fits.
    double fitFactor() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QSizeF sheet() const;

    QSize m_photo;
    int m_resolution = 300;
};
