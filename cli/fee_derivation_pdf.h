#pragma once
// SPDX-License-Identifier: MIT
// The fee derivation as a document people keep: A4 pages of PDF, laid out
// from HTML by QTextDocument and written by Qt's own PDF writer.  Needs Qt Gui
// for the fonts; no window is shown, so it runs without a display.

#include <QByteArray>
#include <QString>

class QPagedPaintDevice;
class QTextDocument;

namespace qz {

// Lays the document out on the device's page (its paint rectangle at its
// resolution) and paints it page after page; the layout keeps each line whole
// on one page.  A PDF writer and a printer alike.  Empty on success, else a
// German error text.
QString paintDocumentPages(QTextDocument &document, QPagedPaintDevice &device);

// sHtml as the bytes of a PDF of A4 pages (20 mm margins left and right, 18 mm
// top and bottom, 10.5 pt), rendered in memory, so a failure never leaves half
// a file.  Needs a Gui application.  Empty on success, else a German error text.
QString renderHtmlPdf(const QString &sTitle, const QString &sHtml, const QString &sCreator, QByteArray &bytes);

// Writes sHtml as a PDF of as many A4 pages as it needs to sPath, replacing the file in one step.
// Returns an empty text on success, else a German error text; the old file,
// if any, then stays as it was.
QString writeDerivationPdf(const QString &sPath, const QString &sTitle, const QString &sHtml);

} // namespace qz
