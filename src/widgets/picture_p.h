// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

namespace wyl::detail {

/// The library's picture @p path (":/wyl/images/NAME.png") for a device with @p ratio device
/// pixels per logical pixel. Above a ratio of 1 it comes from the "@2x" copy beside it, scaled
/// smoothly to the device's own pixels, so that it stays sharp at 1.5 as well as at 2; its
/// logical size is always the one of the plain picture.
QPixmap picture(const QString& path, qreal ratio);

/// An icon that draws picture() at whatever size and ratio a view asks for. Qt's own icons
/// pick the plain picture at ratios between 1 and 2 and blow it up.
QIcon pictureIcon(const QString& path);

} // namespace wyl::detail
