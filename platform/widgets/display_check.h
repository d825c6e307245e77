#pragma once
// SPDX-License-Identifier: MIT
// Whether a windowed program can open its windows, asked before QApplication
// exists: Qt's own answer to a missing display is an abort (exit 134) with an
// English line about platform plugins.  The programs end instead with one German
// line and exit 1.

#include <QString>

namespace qz {

// The German reason why no window can be shown, or an empty string when the
// platform Qt will use (QT_QPA_PLATFORM, -platform NAME, else wayland or xcb)
// finds what it needs: xcb a DISPLAY, wayland a WAYLAND_DISPLAY; the other
// platforms (offscreen, minimal, vnc, ...) need no display.  The environment is
// read through getenv, so a test can set it.
QString displayUnavailableReason(int argc, char **argv);

// For main() before QApplication: prints "PROGRAM: REASON" and the way to start
// without a display on stderr and exits 1 when displayUnavailableReason() has a
// reason; otherwise, until QApplication is constructed and
// endDisplayStartCheck() is called, turns Qt's fatal error about a display that
// cannot be reached (DISPLAY set, no X server) into the same kind of line and
// exit 1.
void requireDisplay(const char *program, int argc, char **argv);
void endDisplayStartCheck();

} // namespace qz
