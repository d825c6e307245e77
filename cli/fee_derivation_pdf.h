#pragma once
// SPDX-License-Identifier: MIT
// The fee derivation as a document people keep: A4 pages of PDF, laid out
// from HTML by QTextDocument and written by Qt's own PDF writer.  Needs Qt Gui
// for the fonts; no window is shown, so it runs without a display.

#include <QString>

namespace qz {

// Writes sHtml as a PDF of as many A4 pages as it needs to sPath, replacing the file in one step.
// Returns an empty text on success, else a German error text; the old file,
// if any, then stays as it was.
QString writeDerivationPdf(const QString &sPath, const QString &sTitle, const QString &sHtml);

} // namespace qz
