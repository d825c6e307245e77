#pragma once
// SPDX-License-Identifier: MIT
// The Honorarermittlung: from the Honorartafel of the current HOAI to the fee
// an office offers its client, for one or several Leistungsbilder.  One value
// type holds the inputs, every intermediate amount and the German derivation,
// so the command line, its JSON, the PDF and a window all show the same cents.
//
// Money is held in whole cents and rounded half up at each step, in this order:
//   von and bis, each interpolated between the rows that enclose the key (§ 13);
//   fee          = von + p · (bis − von);
//   each phase   = fee × its percentage (× its share of the phase, § 8 Abs. 2);
//   Umbauzuschlag = sum of the phases × its percentage (§ 6 Abs. 2);
//   Nebenkosten  = (sum of the phases + Umbauzuschlag) × percentage, or an amount;
//   net          = sum of the phases + Umbauzuschlag + Nebenkosten;
//   Umsatzsteuer = net × rate;   gross = net + Umsatzsteuer.
// Every step is computed from the rounded amounts before it, so each printed
// formula gives exactly the printed result.  GUI-free: Qt Core only.

#include "app/fee_decimal.h"
#include "app/fee_range_table.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace qz {

// The Leistungsbild of a table with this key ("gebaeude", "innenraeume",
// "technische-ausruestung": the name in small letters, umlauts written out,
// blanks as "-"); -1 when the table serves none of that key.
int findServiceProfile(const FeeRangeTable &table, QStringView key);
QString serviceProfileKey(const ServiceProfile &profile);

// The largest Umbau- or Modernisierungszuschlag the regulation allows for a
// Leistungsbild of a table, in millionths of a per cent, and where it says so;
// nullopt when it gives no range for it (Flächenplanung, Geotechnik, ...).
struct SurchargeLimit {
    qint64 maxMicros;
    const char *provision;   // "§ 36 Abs. 1"
};
std::optional<SurchargeLimit> surchargeLimit(const FeeRangeTable &table, const ServiceProfile &profile);
// What an Umbauzuschlag agreed without a value amounts to (§ 6 Abs. 2 Satz 4).
inline constexpr qint64 kDefaultSurchargeMicros = 20 * kMicro;
inline constexpr qint64 kDefaultVatMicros = 19 * kMicro;

// How one Leistungsphase is commissioned: at the file's percentage, at an
// agreed percentage of the fee (where a rule of the regulation allows one), and
// in part: a share of that percentage (§ 8 Abs. 2, 100 % = the whole phase).
struct PhaseOrder {
    QString lph;                               // "5", "a"
    std::optional<qint64> agreedMicros;        // per cent of the fee
    qint64 shareMicros = 100 * kMicro;         // per cent of the phase
};

// Parses a phase list: "1-8", "1,2,3,5", "1-9,8=40" (phase 8 at 40 % of the
// fee), "5=50%" (half of phase 5's share).  Numbers with a decimal point
// ("8=40.5"), since the comma separates the phases.  An empty text when it is
// read, else the German reason.
QString parsePhaseList(QStringView text, const ServiceProfile &profile, QList<PhaseOrder> &orders);

enum class NebenkostenKind { None, Percent, Amount };

// The inputs for one Leistungsbild.
struct FeePartInput {
    const FeeRangeTable *table = nullptr;
    int profile = -1;                    // index into table->profiles; -1: not chosen
    int zone = 0;                        // 1 .. table->zones (unless zoneFromPoints)
    bool zoneFromPoints = false;         // the zone follows from the points
    QList<int> points;                   // one per Bewertungsmerkmal, with zoneFromPoints
    qint64 keyMicros = 0;                // aK in €, ha or VE, in millionths
    qint64 rateMicros = 0;               // p from 0 to kMicro
    QString rateName;                    // "Mittelsatz"; empty for a number
    bool rateGiven = false;
    bool phasesGiven = false;            // false: every phase of the Leistungsbild
    QList<PhaseOrder> phases;
    bool surcharge = false;              // an Umbau- or Modernisierungszuschlag is agreed
    std::optional<qint64> surchargeMicros;   // its percentage; none: kDefaultSurchargeMicros
    NebenkostenKind nebenkosten = NebenkostenKind::None;
    qint64 nebenkostenMicros = 0;        // per cent (Percent)
    Cents nebenkostenAmount = 0;         // (Amount)
    // True when more than the fee of the table is asked for (phases, surcharges, costs).
    bool wantsPhases() const { return phasesGiven || surcharge || nebenkosten != NebenkostenKind::None; }
};

struct PhaseLine {
    QString lph;
    QString name;
    qint64 filePercentMicros = 0;
    qint64 percentMicros = 0;            // the file's or the agreed one
    QString rule;                        // where an agreed percentage is allowed; empty otherwise
    qint64 shareMicros = 100 * kMicro;
    Cents amount = 0;
    double effectivePercent() const;     // percent × share / 100
};

enum class FeeOutcome {
    Fee,             // every amount is there
    OutsideTable,    // the key lies outside the table: no Orientierungswert, the fee is to be agreed
    Refused,         // an input the calculation does not take (message says which)
    ProfileMissing,  // the table serves several Leistungsbilder and none is chosen
};

// One Leistungsbild of a Honorarermittlung, computed.
struct FeePart {
    FeePartInput input;
    FeeOutcome outcome = FeeOutcome::Refused;
    QString message;                     // German, for every outcome but Fee
    int zone = 0;
    int pointsSum = 0;
    int lowerRow = 0, upperRow = 0;
    Cents von = 0, bis = 0, fee = 0;
    bool withPhases = false;             // the amounts below are there (input.wantsPhases(), or a total is made)
    QList<PhaseLine> phases;
    Cents phasesAmount = 0;
    qint64 surchargeMicros = 0;
    Cents surcharge = 0;
    Cents nebenkosten = 0;
    Cents net = 0;

    const ServiceProfile *profile() const;
    double phasesPercent() const;        // the effective percentages added up
};

// A Honorarermittlung: one or several Leistungsbilder, the Umsatzsteuer on
// their net amount, and the gross amount.  With one Leistungsbild its net,
// Umsatzsteuer and gross are the whole's.
class FeeCalculation {
public:
    // With vatGiven (or several parts) the phases, net, Umsatzsteuer and gross are
    // worked out even when no part asks for more than its fee.
    static FeeCalculation compute(const QList<FeePartInput> &parts, qint64 vatMicros = kDefaultVatMicros,
                                  bool vatGiven = false);

    QList<FeePart> parts;
    qint64 vatMicros = kDefaultVatMicros;
    Cents net = 0, vat = 0, gross = 0;

    // Fee when every part has its fee; else the first part's other outcome.
    FeeOutcome outcome() const;
    QString message() const;
    // The derivation in German, one line per step with its formula and result.
    QStringList derivation() const;
};

// The table as people name it: "Honorartafel zu § 35 Abs. 1 HOAI 2021 – Gebäude und Innenräume".
QString feeTableName(const FeeRangeTable &table);
// A key of the table with its unit: "500.000,00 €", "0,5 ha", "20 VE".
QString feeKeyText(const FeeRangeTable &table, qint64 micros);
// The same named as a line of the derivation does: "aK 500.000,00 €", "0,5 ha", "20 VE".
QString feeKeyLabel(const FeeRangeTable &table, qint64 micros);
QString romanZone(int zone);

} // namespace qz
