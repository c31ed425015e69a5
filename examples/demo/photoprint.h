// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <wyl/pageformat.h>

class QImage;
class QPrinter;

/// Prints @p photo on one page of @p format: @p printer takes the format's paper, orientation
/// and margins (and the format's printer, unless that is the any-printer), and the photo is
/// scaled to the printable area, keeping its proportions, and centred there. False, with a
/// warning, when the printer refuses the page layout or cannot start; a null photo prints
/// nothing and gives false.
bool printPhoto(QPrinter& printer, const wyl::PageFormat& format, const QImage& photo);
