// SPDX-License-Identifier: MIT

#include "cli/fee_derivation_pdf.h"

#include "app/frm_Kalkora_generator.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QScopeGuard>
#include <QTextDocument>

#include <memory>

namespace qz {

namespace {

// Qt's own notes while it sets up fonts without a screen (a missing
// XDG_RUNTIME_DIR and the like) are not for the user of a command-line tool,
// whose stderr carries one German line at most; critical messages still pass.
QtMessageHandler previousHandler = nullptr;

void quietHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if ((type == QtCriticalMsg || type == QtFatalMsg) && previousHandler)
        previousHandler(type, context, message);
}

} // namespace

QString paintDocumentPages(QTextDocument &document, QPagedPaintDevice &device)
{
    document.documentLayout()->setPaintDevice(&device);
    document.setPageSize(device.pageLayout().paintRectPixels(device.logicalDpiX()).size());
    QPainter painter;
    if (!painter.begin(&device))
        return QStringLiteral("Das Dokument kann nicht erzeugt werden.");
    const QSizeF page = document.pageSize();
    for (int p = 0; p < document.pageCount(); ++p) {
        if (p > 0 && !device.newPage())
            return QStringLiteral("Das Dokument kann nicht erzeugt werden.");
        painter.save();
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
    if (!error.isEmpty() || bytes.isEmpty())
        return QStringLiteral("Das PDF kann nicht erzeugt werden.");
    return {};
}

QString writeDerivationPdf(const QString &sPath, const QString &sTitle, const QString &sHtml)
{
    // Fonts need a Gui application; the offscreen platform serves them without a screen.
    previousHandler = qInstallMessageHandler(quietHandler);
    const auto restoreHandler = qScopeGuard([] { qInstallMessageHandler(previousHandler); });
    std::unique_ptr<QGuiApplication> application;
    static int argc = 1;
    static char name[] = "hoai-fee";
    static char *argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        application = std::make_unique<QGuiApplication>(argc, argv);
    }

    QByteArray bytes;
    const QString error = renderHtmlPdf(sTitle, sHtml, QStringLiteral("hoai-fee"), bytes);
    if (!error.isEmpty())
        return error;
    return replaceFileAtomically(sPath, bytes);
}

} // namespace qz
