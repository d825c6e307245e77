#pragma once
// SPDX-License-Identifier: MIT
// The fee derivation as a document people keep: A4 pages of PDF, laid out
// from HTML by QTextDocument and written by Qt's own PDF writer.
//
// Qt Gui, the fonts and the platform stack behind them are needed for the PDF
// alone, so they live in a module of their own (hoai-fee-pdf.so, built from
// fee_derivation_pdf_module.cpp) that hoai-fee loads only when a PDF is asked
// for; every other command starts with Qt Core alone.  The module lies at a
// fixed path relative to the program, in the build tree as where it is
// installed (QZ_PDF_MODULE_RELATIVE_PATH, cli/CMakeLists.txt).

#include <QByteArray>
#include <QString>

namespace qz {

// The module's one entry point, exported unmangled under kRenderDerivationPdfSymbol:
// renders sHtml as A4 pages of PDF into bytes.  Returns an empty text on
// success, else a German error text.  No window is shown, so it runs without a display.
using RenderDerivationPdf = QString (*)(const QString &sTitle, const QString &sHtml, QByteArray &bytes);
inline constexpr char kRenderDerivationPdfSymbol[] = "qz_render_derivation_pdf";

// Writes sHtml as a PDF of as many A4 pages as it needs to sPath, replacing the file in one step.
// Returns an empty text on success, else a German error text; the old file,
// if any, then stays as it was.
QString writeDerivationPdf(const QString &sPath, const QString &sTitle, const QString &sHtml);

} // namespace qz
