// SPDX-License-Identifier: MIT

#include "cli/fee_derivation_pdf.h"

#include "app/frm_Kalkora_generator.h"

#include <QDir>
#include <QFileInfo>
#include <QLibrary>

namespace qz {

namespace {

// The module beside the program: sProgramDir/QZ_PDF_MODULE_RELATIVE_PATH.
QString derivationPdfModulePath(const QString &sProgramDir)
{
    return QDir::cleanPath(QDir(sProgramDir).filePath(QStringLiteral(QZ_PDF_MODULE_RELATIVE_PATH)));
}

} // namespace

QString writeDerivationPdf(const QString &sPath, const QString &sTitle, const QString &sHtml)
{
    // hoai-fee runs without a QCoreApplication, so its own path comes from the kernel.
    const QString program = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    QLibrary module(derivationPdfModulePath(QFileInfo(program).absolutePath()));
    // Never unloaded: Qt Gui keeps its fonts and platform plugin until the process ends.
    const auto render = reinterpret_cast<RenderDerivationPdf>(module.resolve(kRenderDerivationPdfSymbol));
    if (!render)
        return QStringLiteral("Das PDF kann nicht erzeugt werden: Das Modul %1 lässt sich nicht laden.")
            .arg(QDir::toNativeSeparators(module.fileName()));

    QByteArray bytes;
    const QString error = render(sTitle, sHtml, bytes);
    if (!error.isEmpty())
        return error;
    return replaceFileAtomically(sPath, bytes);
}

} // namespace qz
