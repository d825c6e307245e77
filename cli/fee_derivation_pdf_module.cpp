// SPDX-License-Identifier: MIT
// hoai-fee-pdf.so: the PDF of a fee derivation, the only part of hoai-fee that
// needs Qt Gui.  hoai-fee loads it for --pdf (cli/fee_derivation_pdf.h); the
// module renders the pages in memory and hands the bytes back, the program
// writes the file.

#include "cli/fee_derivation_pdf.h"
#include "cli/fee_pdf_pages.h"

#include <QGuiApplication>
#include <QScopeGuard>

#include <memory>
#include <type_traits>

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

QString renderDerivationPdf(const QString &sTitle, const QString &sHtml, QByteArray &bytes)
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
    return renderHtmlPdf(sTitle, sHtml, QStringLiteral("hoai-fee"), bytes);
}

} // namespace

} // namespace qz

// The entry point hoai-fee resolves by name (kRenderDerivationPdfSymbol).
extern "C" Q_DECL_EXPORT QString qz_render_derivation_pdf(const QString &sTitle, const QString &sHtml, QByteArray &bytes)
{
    return qz::renderDerivationPdf(sTitle, sHtml, bytes);
}
static_assert(std::is_same_v<decltype(&qz_render_derivation_pdf), qz::RenderDerivationPdf>,
              "the entry point has the type hoai-fee calls it by");
