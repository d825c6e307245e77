// SPDX-License-Identifier: MIT
// hoai-fee: the fee lookups and the table generator on the command line.
//
//   hoai-fee TABLE ZONE AK             the fee as a plain number ("2370", "6425.8")
//   hoai-fee --explain TABLE ZONE AK   the same with the clamped zone, the enclosing rows, t and the formula
//   hoai-fee --generate DIR            writes DIR/HOT.pas from DIR/HOT034.csv ... HOTAHO.csv
//   hoai-fee --hoai 2021 ...           the current HOAI's Honorartafeln (cli/hoai_fee_ranges.h)
//
// TABLE is 034, 043, 054, 207 or AHO.  Exit codes: 0 done, 1 the generator
// failed, 2 wrong arguments (one line on stderr).

#include "app/frm_Kalkora_fees.h"
#include "app/frm_Kalkora_generator.h"
#include "cli/help_language.h"
#include "cli/hoai_fee_help.h"
#include "cli/hoai_fee_output.h"
#include "cli/hoai_fee_ranges.h"
#include "cli/stdout_written.h"
#include "util/cmod_string.h"

#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <optional>

namespace {

using namespace qz::hoaifee;

// Accepts a leading '+', which the --hoai commands refuse. The range is not checked here: a zone
// beyond the table is clamped by the interpolation, and explain reports the clamping.
std::optional<int> parseZone(const QString &text)
{
    return wholeNumber(text, true);
}

// Replays a result that interpolateFee has already produced: the fee and t come from step, and the
// table is read again just to show the figures behind them. Nothing here changes the fee, so both
// forms of the lookup give the same number.
void explain(const qz::FeeTable &table, int zone, double aK, const qz::FeeInterpolation &step)
{
    const QString title = QString::fromUtf8(table.title);
    print(stdout, QStringLiteral("Tabelle HS%1 (%2), %3 Zeilen, Zonen 1 bis %4")
                      .arg(QLatin1String(table.key), title).arg(table.rows).arg(table.zones));
    QString zoneLine = QStringLiteral("Zone %1").arg(step.zone);
    // step.zone is the zone used and zone the one typed. They differ when the typed zone was
    // clamped, for example 7 in a table of 5 zones, and the user is told so.
    if (step.zone != zone)
        zoneLine += QStringLiteral(" (angegeben %1, begrenzt auf 1 bis %2)").arg(zone).arg(table.zones);
    print(stdout, zoneLine + QStringLiteral(", aK %1").arg(number(aK)));

    const auto row = [&](const QString &label, int r) {
        print(stdout, QStringLiteral("%1 %2: aK %3, Honorar %4")
                          .arg(label).arg(r).arg(number(table.aK(r)), number(table.fee(r, step.zone))));
    };
    // Equal rows mean that nothing was interpolated and the fee of a single row holds. Returning
    // here also keeps the t formula below from showing a division by zero.
    if (step.lowerRow == step.upperRow) {
        // The row number alone does not settle the case: in a table of one row the last row is
        // also the first, so aK is compared as well.
        if (step.lowerRow == table.rows && aK >= table.aK(table.rows))
            print(stdout, QStringLiteral("aK liegt auf oder über dem aK der letzten Zeile: Honorar der Zeile %1")
                              .arg(step.lowerRow));
        else
            print(stdout, QStringLiteral("aK liegt nicht über dem aK der ersten Zeile: Honorar der Zeile 1"));
        row(QStringLiteral("Zeile"), step.lowerRow);
        print(stdout, QStringLiteral("Honorar = %1").arg(number(step.fee)));
        return;
    }
    row(QStringLiteral("untere Zeile"), step.lowerRow);
    row(QStringLiteral("obere Zeile"), step.upperRow);
    const double lowAK = table.aK(step.lowerRow), highAK = table.aK(step.upperRow);
    const double lowFee = table.fee(step.lowerRow, step.zone), highFee = table.fee(step.upperRow, step.zone);
    // With rows at aK 1000 and 2000 and an aK of 1250, t is (1250 - 1000) / (2000 - 1000) = 0.25;
    // fees of 100 and 200 then give 100 + (200 - 100) * 0.25 = 125.
    print(stdout, QStringLiteral("t = (%1 - %2) / (%3 - %2) = %4")
                      .arg(number(aK), number(lowAK), number(highAK), number(step.t)));
    print(stdout, QStringLiteral("Honorar = %1 + (%2 - %1) * %3 = %4")
                      .arg(number(lowFee), number(highFee), number(step.t), number(step.fee)));
}

// Checks the arguments from left to right and stops at the first that fails, so the user gets one
// reason on stderr and nothing on stdout.
int lookup(const QStringList &args, bool withExplanation)
{
    if (args.size() != 3)
        return usageError(args.size() < 3 ? QStringLiteral("es fehlen Argumente")
                                          : QStringLiteral("zu viele Argumente"));
    const qz::FeeTable *table = qz::findFeeTable(args.at(0));
    if (!table)
        return usageError(QStringLiteral("unbekannte Tabelle „%1“").arg(args.at(0)));
    const std::optional<int> zone = parseZone(args.at(1));
    if (!zone)
        return usageError(QStringLiteral("die Zone „%1“ ist keine ganze Zahl").arg(args.at(1)));
    double aK = 0;
    if (!TryTextToFloat(args.at(2), aK))
        return usageError(QStringLiteral("der Betrag „%1“ ist keine Zahl").arg(args.at(2)));

    // The note goes to stderr so that a script reading stdout still gets the bare number. It does
    // not alter the exit code.
    if (!table->isComplete())
        print(stderr, QStringLiteral("Hinweis: Die Tabelle %1 enthält nur %2 von %3 Zeilen; Honorare "
                                     "zwischen den vorhandenen Zeilen sind Näherungswerte.")
                          .arg(QString::fromUtf8(table->title)).arg(table->rows).arg(table->publishedRows));

    const qz::FeeInterpolation step = qz::interpolateFee(*table, *zone, aK);
    if (withExplanation)
        explain(*table, *zone, aK, step);
    else
        print(stdout, number(step.fee));
    return 0;
}

int generate(const QStringList &args)
{
    if (args.size() != 1)
        return usageError(args.isEmpty() ? QStringLiteral("es fehlt das Verzeichnis")
                                         : QStringLiteral("zu viele Argumente"));
    // Warnings are printed whether or not the generator succeeds, and before its error. On their
    // own they leave the exit code at 0; a non-empty error text decides failure.
    QStringList warnings;
    const QString error = qz::generateFeeTableSource(args.at(0), &warnings);
    for (const QString &warning : std::as_const(warnings))
        print(stderr, QStringLiteral("hoai-fee: %1").arg(warning));
    if (!error.isEmpty()) {
        print(stderr, QStringLiteral("hoai-fee: %1").arg(error));
        return kExitFailed;
    }
    print(stdout, QStringLiteral("%1 geschrieben.").arg(args.at(0) + u'/' + QLatin1String(qz::kFeeTableOutputName)));
    return 0;
}

// The order of the tests matters: help and version come first, then the --hoai commands, then the
// options that must stand first. What remains is taken as a plain lookup.
int run(const QStringList &args)
{
    const auto isHelp = [](const QString &arg) { return arg == QLatin1String("--help") || arg == QLatin1String("-h"); };
    // A --hoai command, whose options may stand anywhere, takes --help anywhere too.
    const bool rangeCommand = qz::isFeeRangeCommand(args);
    if ((!args.isEmpty() && isHelp(args.first())) || (rangeCommand && std::any_of(args.cbegin(), args.cend(), isHelp))) {
        // The help constants are UTF-8, so they are converted to the terminal's encoding before
        // they are written.
        std::fputs(QString::fromUtf8(qz::helpText(qz::help::kGerman, qz::help::kEnglish)).toLocal8Bit().constData(), stdout);
        return 0;
    }
    if (!args.isEmpty() && args.first() == QLatin1String("--version")) {
        std::fputs(qz::versionText("hoai-fee").constData(), stdout);
        return 0;
    }
    // Must come before the tests for --generate and --explain, since "--explain --hoai 2021 ..."
    // starts with an option that the table lookup knows too. The arguments are passed whole
    // because the range parser reads --hoai itself.
    if (rangeCommand)
        return qz::runFeeRangeCommand(args);
    if (!args.isEmpty() && args.first() == QLatin1String("--generate"))
        return generate(args.mid(1));
    if (!args.isEmpty() && args.first() == QLatin1String("--explain"))
        return lookup(args.mid(1), true);
    // Two dashes mark an option; a single dash does not, so "-5" goes on to the lookup as an
    // ordinary argument.
    if (!args.isEmpty() && args.first().startsWith(QLatin1String("--")))
        return usageError(QStringLiteral("unbekannte Option „%1“").arg(args.first()));
    return lookup(args, false);
}

} // namespace

int main(int argc, char **argv)
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args.append(QString::fromLocal8Bit(argv[i]));
    // The check of stdout wraps the finished command, so output that could not be written turns a
    // successful run into a failure.
    return qz::withStdoutWritten("hoai-fee", run(args));
}
