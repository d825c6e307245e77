#pragma once
// SPDX-License-Identifier: MIT
// Documents as A4 pages: HTML laid out by QTextDocument and painted page
// after page on a PDF writer or a printer.  Needs Qt Gui for the fonts; no
// window is shown.  hoai-fee's PDF module and hoai-honorar's client sheet
// both lay out their pages here.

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

} // namespace qz
