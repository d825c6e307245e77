// SPDX-License-Identifier: MIT

#include "honorar/fee_sheet.h"

#include "cli/fee_pdf_pages.h"
#include "util/file_write.h"

#include <QAbstractTextDocumentLayout>
#include <QPrinter>
#include <QTextDocument>

namespace qz::honorar {
namespace {

// Builds the client's sheet as one HTML text and turns it into a PDF file or printed pages.
// feeSheetHtml writes the head, then for a calculation with a fee one section per Leistungsbild
// through partHtml and the totals, then the consumer's notice and the annex. A calculation without
// a fee shows its message where the sections and totals would stand. writeFeeSheetPdf and
// printFeeSheet both start from feeSheetHtml, so file and paper carry the same text. Amounts are
// taken from the FeeCalculation as they stand and are only formatted here.
QString esc(const QString &text)
{
    return text.toHtmlEscaped();
}

// Gives the trimmed text, or a dash for blank input, so "  Neubau " becomes "Neubau" and "   "
// becomes "–". Callers that write into the HTML apply esc to the result.
QString orDash(const QString &text)
{
    return text.trimmed().isEmpty() ? QStringLiteral("–") : text.trimmed();
}

// Needs a part whose input.table is set, as it is dereferenced at once; feeSheetHtml calls it only
// when the calculation's outcome is Fee. With several set, the section ends with the part's own
// net amount.
QString partHtml(const FeePart &part, bool several)
{
    const FeeRangeTable &table = *part.input.table;
    QString html;
    const ServiceProfile *profile = part.profile();
    // Without a profile the heading falls back to the title of the Honorartafel.
    html += QStringLiteral("<h3>Leistungsbild %1</h3>")
                .arg(esc(profile ? QString::fromUtf8(profile->name) + QStringLiteral(" (") + QString::fromUtf8(profile->provision)
                                       + QLatin1Char(')')
                                 : QString::fromUtf8(table.title)));
    html += QStringLiteral("<p>%1<br>").arg(esc(feeTableName(table)));
    // Only the key "aK" is spelled out as Anrechenbare Kosten; another key is captioned with its
    // own name from the table.
    html += QStringLiteral("%1: %2, Honorarzone %3, ")
                .arg(table.keyName == QLatin1String("aK") ? QStringLiteral("Anrechenbare Kosten")
                                                          : QString::fromLatin1(table.keyName),
                     esc(feeKeyText(table, part.input.keyMicros)), romanZone(part.zone));
    const QString rate = germanDecimal(part.input.rateMicros);
    html += part.input.rateName.isEmpty() ? QStringLiteral("Honorarsatz p = %1").arg(rate)
                                          : QStringLiteral("%1 (p = %2)").arg(esc(part.input.rateName), rate);
    html += QStringLiteral("<br>Honorar nach der Honorartafel: %1</p>").arg(germanEuros(part.fee));

    // The head row is repeated where the table goes on over a page break.
    html += QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"4\" width=\"100%\">"
                           "<thead><tr><th align=\"left\">LPH</th><th align=\"left\">Leistungsphase</th>"
                           "<th align=\"right\">Prozent</th><th align=\"right\">Betrag</th></tr></thead>");
    // Appends one table row. The six texts go into a single arg call, which replaces all places in
    // one pass, so a "%1" inside a name stays as it is. Places %2 and %4 are used twice: name and
    // amount turn bold together, while the percentage stays plain.
    const auto row = [&html](const QString &lph, const QString &name, const QString &percent, const QString &amount,
                             bool bold) {
        const QString b = bold ? QStringLiteral("<b>") : QString(), e = bold ? QStringLiteral("</b>") : QString();
        html += QStringLiteral("<tr><td>%1</td><td>%2%3%4</td><td align=\"right\">%5</td>"
                               "<td align=\"right\">%2%6%4</td></tr>")
                    .arg(esc(lph), b, esc(name), e, esc(percent), esc(amount));
    };
    for (const PhaseLine &phase : part.phases) {
        // The share is shown only where the phase is not commissioned in full: a phase of 25 %
        // with half of it ordered reads as 25 % × 50 %, with a share of 100 * kMicro only the 25 %
        // stands.
        QString percent = germanPercent(phase.percentMicros);
        if (phase.shareMicros != 100 * kMicro)
            percent += QStringLiteral(" × ") + germanPercent(phase.shareMicros);
        row(phase.lph, phase.name, percent, germanEuros(phase.amount), false);
    }
    row(QString(), QStringLiteral("Leistungsphasen zusammen"), QString(), germanEuros(part.phasesAmount), true);
    if (part.input.surcharge)
        row(QString(), QStringLiteral("Umbau-/Modernisierungszuschlag"), germanPercent(part.surchargeMicros),
            germanEuros(part.surcharge), false);
    // A percentage shows its rate beside the amount; a fixed amount leaves the percent column
    // empty. Any other kind writes no row.
    if (part.input.nebenkosten == NebenkostenKind::Percent)
        row(QString(), QStringLiteral("Nebenkosten"), germanPercent(part.input.nebenkostenMicros),
            germanEuros(part.nebenkosten), false);
    else if (part.input.nebenkosten == NebenkostenKind::Amount)
        row(QString(), QStringLiteral("Nebenkosten (pauschal)"), QString(), germanEuros(part.nebenkosten), false);
    if (several)
        row(QString(), QStringLiteral("Leistungsbild netto"), QString(), germanEuros(part.net), true);
    html += QStringLiteral("</table>");
    return html;
}

} // namespace

// Plain text without markup; feeSheetHtml escapes it before it goes into the page.
QString consumerNotice()
{
    return QStringLiteral("Hinweis nach § 7 Abs. 2 HOAI: Ein höheres oder niedrigeres Honorar als die in den "
                          "Honorartafeln der HOAI enthaltenen Werte kann vereinbart werden.");
}

QString feeSheetHtml(const FeeSheet &sheet)
{
    const FeeCalculation &calculation = sheet.calculation;
    QString html = QStringLiteral("<html><body>");
    html += QStringLiteral("<table width=\"100%\"><tr><td><b>%1</b></td><td align=\"right\">%2</td></tr></table>")
                .arg(esc(orDash(sheet.office)), sheet.date.toString(QStringLiteral("dd.MM.yyyy")));
    // The edition in the title comes from the first part's table. A refused calculation may hold a
    // part without a table, as those built in HonorarForm::calculation do, so the pointer is
    // tested before use and 2021 stands in.
    const int edition = calculation.parts.isEmpty() || !calculation.parts.first().input.table
                            ? 2021
                            : calculation.parts.first().input.table->edition;
    html += QStringLiteral("<h2>Honorarermittlung nach HOAI %1</h2>").arg(edition);
    html += QStringLiteral("<table cellpadding=\"2\"><tr><td>Auftraggeber:</td><td>%1</td></tr>"
                           "<tr><td>Projekt:</td><td>%2</td></tr></table>")
                .arg(esc(orDash(sheet.client)), esc(orDash(sheet.project)));

    // The sections are built only in the other branch, because partHtml relies on each part having
    // its table and amounts. The notice and the annex below are written in both cases.
    if (calculation.outcome() != FeeOutcome::Fee) {
        html += QStringLiteral("<p><b>Kein Honorar ermittelt:</b> %1</p>").arg(esc(calculation.message()));
    } else {
        const bool several = calculation.parts.size() > 1;
        for (const FeePart &part : calculation.parts)
            html += partHtml(part, several);
        html += QStringLiteral("<h3>Zusammenstellung</h3>"
                               "<table border=\"1\" cellspacing=\"0\" cellpadding=\"4\" width=\"100%\">");
        // Label and amount are filled in by one arg call, so the percent sign within the
        // Umsatzsteuer label is not taken for a place to fill.
        const auto total = [&html](const QString &label, const QString &amount, bool bold) {
            const QString b = bold ? QStringLiteral("<b>") : QString(), e = bold ? QStringLiteral("</b>") : QString();
            html += QStringLiteral("<tr><td>%1%2%3</td><td align=\"right\">%1%4%3</td></tr>")
                        .arg(b, esc(label), e, esc(amount));
        };
        total(QStringLiteral("Honorar netto"), germanEuros(calculation.net), false);
        total(QStringLiteral("Umsatzsteuer %1").arg(germanPercent(calculation.vatMicros)), germanEuros(calculation.vat),
              false);
        total(QStringLiteral("Honorar brutto"), germanEuros(calculation.gross), true);
        html += QStringLiteral("</table>");
    }
    if (sheet.consumer)
        html += QStringLiteral("<p style=\"margin-top:12pt\"><b>%1</b></p>").arg(esc(consumerNotice()));

    // The annex begins on a page of its own.
    html += QStringLiteral("<h2 style=\"page-break-before: always\">Anlage: Herleitung</h2>"
                           "<p>Jeder Schritt ist auf volle Cent gerundet (kaufmännisch) und aus den gedruckten "
                           "Beträgen davor gerechnet.</p>");
    for (const QString &line : calculation.derivation())
        html += QStringLiteral("<p style=\"margin:1pt 0\">%1</p>").arg(esc(line));
    html += QStringLiteral("</body></html>");
    return html;
}

// The PDF is first rendered whole into memory. If that fails, the function returns before
// replaceFileWhole is reached, so the file at sPath is touched only with finished bytes.
QString writeFeeSheetPdf(const QString &sPath, const FeeSheet &sheet)
{
    QByteArray bytes;
    const QString error = renderHtmlPdf(QStringLiteral("Honorarermittlung – %1").arg(orDash(sheet.project)),
                                        feeSheetHtml(sheet), QStringLiteral("hoai-honorar"), bytes);
    if (!error.isEmpty())
        return error;
    return replaceFileWhole(sPath, bytes);
}

QString printFeeSheet(QPrinter &printer, const FeeSheet &sheet)
{
    QTextDocument document;
    // Device and default font are set before the HTML, so the text is measured with the printer's
    // resolution and the 10.5 point font from the start.
    document.documentLayout()->setPaintDevice(&printer);
    QFont font = document.defaultFont();
    font.setPointSizeF(10.5);
    document.setDefaultFont(font);
    document.setHtml(feeSheetHtml(sheet));
    const QString error = paintDocumentPages(document, printer);
    // The caller gets one fixed German sentence for any failure; the text from paintDocumentPages
    // is used only to tell success from failure.
    return error.isEmpty() ? QString() : QStringLiteral("Das Blatt konnte nicht gedruckt werden.");
}

} // namespace qz::honorar
