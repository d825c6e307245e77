#pragma once
// SPDX-License-Identifier: MIT
// State colours of the control kit.  Colours are kept as TColor values in the
// stored layout $00BBGGRR (red in the low byte) and converted to QColor only
// where a widget is painted.

#include <QColor>
#include <QPalette>
#include <QWidget>

using TColor = qint32;

// The five colour roles and their built-in defaults, looked up by number.
inline constexpr int QzmColorNrDisabled = 1;     // display and output fields  $C8D0D4
inline constexpr int QzmColorNrEnabled = 2;      // input fields               $F5F5F5
inline constexpr int QzmColorNrChanged = 3;      // changed input              $C0FFFF
inline constexpr int QzmColorNrChangedDis = 4;   // changed output field       $80E0E0
inline constexpr int QzmColorNrForced = 5;       // mandatory input            $F4DEA4

namespace qz {

// The colour of a field whose typed text cannot be taken (no number, no
// date): light red $C0C0FF, the same with and without a form manager.
inline constexpr TColor kInvalidInputColor = 0xC0C0FF;

// The default colour of a role; any other number gives the disabled colour.
TColor defaultStateColor(int iNr);

QColor toQColor(TColor color);
TColor fromQColor(const QColor &color);

// Relative luminance of a colour (WCAG 2: 0 for black, 1 for white) and the
// contrast ratio of two colours (1 to 21).  Text reads on a background from a
// ratio of 4.5 on.
double relativeLuminance(const QColor &color);
double contrastRatio(const QColor &first, const QColor &second);
inline constexpr double kReadableContrast = 4.5;

// The text colour that reads on a background: black on light colours (all
// state colours of the kit), white on dark ones.
QColor readableTextColor(const QColor &background);
// The text colour of a disabled editor on the background: the readable colour
// moved towards the background as far as it still reads.
QColor readableDisabledTextColor(const QColor &background);

// `preferred` where it reads on `background`, else the readable text colour.
QColor readableOn(const QColor &preferred, const QColor &background, double minimum = kReadableContrast);

// Paints an editor's background through its palette (Base for text editors,
// Window for containers such as a radio group), so the widget style keeps
// drawing frames and focus.  Its text (Text, WindowText and the placeholder)
// gets a colour that reads on that background: the light state
// colours stay readable under a dark desktop palette, whose own text colour
// is light.
void paintEditorColor(QWidget *editor, TColor color);

// Sets a caption's text colour (WindowText and ButtonText in every colour
// group) unless its own palette holds it already.
void paintCaptionColor(QWidget *caption, const QColor &color);

// True when the widget's own palette already holds `color` as a plain brush
// for both roles in every colour group, so setting the same colours again
// would change nothing (and only cost a palette copy and its propagation).
bool paletteHolds(const QWidget *widget, const QColor &color, QPalette::ColorRole first,
                  QPalette::ColorRole second);

} // namespace qz
