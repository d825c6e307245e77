#pragma once
// SPDX-License-Identifier: MIT
// Tahoma, the font of the program's forms.  Where it is not installed, the
// metric-compatible Tahoma of Debian's fonts-wine package stands in: that
// package puts tahoma.ttf outside fontconfig's folders, so it is registered
// with the application by hand.

#include <QString>

namespace qz {

// Where fonts-wine installs its Tahoma.
inline constexpr char kWineTahomaPath[] = "/usr/share/wine/fonts/tahoma.ttf";

// Makes the family "Tahoma" available to the application: true when it is
// installed or was registered from sFallbackPath.  Registers at most once per
// process; needs a QGuiApplication.
bool ensureTahomaFont(const QString &sFallbackPath = QString::fromLatin1(kWineTahomaPath));

} // namespace qz
