#pragma once
// SPDX-License-Identifier: MIT
// The sheet an office hands its client: office, client, project and date, each
// Leistungsbild with its commissioned phases, the surcharges, net amount,
// Umsatzsteuer and gross amount, the notice of § 7 Abs. 2 HOAI when the client
// is a consumer, and the derivation of every amount as an annex.  One HTML
// text from the calculation's one value type, laid out on A4 pages for the
// PDF and for the printer alike.

#include "app/fee_calculation.h"

#include <QDate>
#include <QString>

class QPrinter;

namespace qz::honorar {

struct FeeSheet {
    QString office;      // Büro
    QString client;      // Auftraggeber
    bool consumer = false;
    QString project;
    QDate date;
    FeeCalculation calculation;
};

// The notice an office owes a consumer before the fee is agreed (§ 7 Abs. 2 HOAI 2021).
QString consumerNotice();

// The sheet as HTML: the client's pages, then the annex on a page of its own.
QString feeSheetHtml(const FeeSheet &sheet);

// Writes the sheet as a PDF through the checked file writer (the old file
// stays on any failure).  Empty on success, else a German error text.
QString writeFeeSheetPdf(const QString &sPath, const FeeSheet &sheet);

// Prints the sheet on the printer as it is set up (a print dialog's choice, or
// a PDF file for a test).  Empty on success, else a German error text.
QString printFeeSheet(QPrinter &printer, const FeeSheet &sheet);

} // namespace qz::honorar
