#pragma once
// SPDX-License-Identifier: MIT
// The kit's pictures (controls/resources, compiled into the library).

#include <QPixmap>

namespace qz {

// The picture of that name, read as the PNG it is by Qt's own reader: left to
// find the format, Qt first loads every image-format plugin (and the libraries
// behind them) to ask whether one of them reads it.  A null pixmap when there
// is none.
QPixmap kitPicture(const char *name);

} // namespace qz
