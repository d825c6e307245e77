// SPDX-License-Identifier: MIT

#include "cli/fee_pdf_pages.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextDocument>

namespace qz {

// Treats the document as one tall strip cut into page-high slices. The early returns leave it to
// the painter's destructor to end painting.
QString paintDocumentPages(QTextDocument &document, QPagedPaintDevice &device)
{
    // The device must be set before the page size, so that text is measured in the same pixels as
    // the page and breaks fall correctly.
    document.documentLayout()->setPaintDevice(&device);
    document.setPageSize(device.pageLayout().paintRectPixels(device.logicalDpiX()).size());
    QPainter painter;
    if (!painter.begin(&device))
        return QStringLiteral("Das Dokument kann nicht erzeugt werden.");
    const QSizeF page = document.pageSize();
    for (int p = 0; p < document.pageCount(); ++p) {
        // The device begins with a first page of its own; calling newPage for it too would leave a
        // blank sheet in front.
        if (p > 0 && !device.newPage())
            return QStringLiteral("Das Dokument kann nicht erzeugt werden.");
        painter.save();
        // With a page height of 3000, page index 2 covers 6000 to 9000 of the strip and moves up
        // by 6000.
        painter.translate(0, -p * page.height());
        document.drawContents(&painter, QRectF(QPointF(0, p * page.height()), page));
        painter.restore();
    }
    if (!painter.end())
        return QStringLiteral("Das Dokument kann nicht erzeugt werden.");
    return {};
}

QString renderHtmlPdf(const QString &sTitle, const QString &sHtml, const QString &sCreator, QByteArray &bytes)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(20, 18, 20, 18), QPageLayout::Millimeter));
    writer.setResolution(300);
    writer.setTitle(sTitle);
    writer.setCreator(sCreator);

    QTextDocument document;
    document.documentLayout()->setPaintDevice(&writer);
    QFont font = document.defaultFont();
    font.setPointSizeF(10.5);
    document.setDefaultFont(font);
    document.setHtml(sHtml);
    const QString error = paintDocumentPages(document, writer);
    // An empty buffer counts as failure even when painting reported none.
    if (!error.isEmpty() || bytes.isEmpty())
        return QStringLiteral("Das PDF kann nicht erzeugt werden.");
    return {};
}

} // namespace qz
