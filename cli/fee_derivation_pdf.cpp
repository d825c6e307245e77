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

// The document is rendered in memory first, so a failure never leaves half a file.
QString renderPdf(const QString &sTitle, const QString &sHtml, QByteArray &bytes)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(20, 18, 20, 18), QPageLayout::Millimeter));
    writer.setResolution(300);
    writer.setTitle(sTitle);
    writer.setCreator(QStringLiteral("hoai-fee"));

    QTextDocument document;
    document.documentLayout()->setPaintDevice(&writer);
    QFont font = document.defaultFont();
    font.setPointSizeF(10.5);
    document.setDefaultFont(font);
    document.setHtml(sHtml);
    document.setPageSize(writer.pageLayout().paintRectPixels(writer.resolution()).size());

    // Page after page: the document's layout keeps each line whole on one page.
    QPainter painter;
    if (!painter.begin(&writer))
        return QStringLiteral("Das PDF kann nicht erzeugt werden.");
    const QSizeF page = document.pageSize();
    for (int p = 0; p < document.pageCount(); ++p) {
        if (p > 0 && !writer.newPage())
            return QStringLiteral("Das PDF kann nicht erzeugt werden.");
        painter.save();
        painter.translate(0, -p * page.height());
        document.drawContents(&painter, QRectF(QPointF(0, p * page.height()), page));
        painter.restore();
    }
    if (!painter.end() || bytes.isEmpty())
        return QStringLiteral("Das PDF kann nicht erzeugt werden.");
    return {};
}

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
    const QString error = renderPdf(sTitle, sHtml, bytes);
    if (!error.isEmpty())
        return error;
    return replaceFileAtomically(sPath, bytes);
}

} // namespace qz
