#pragma once
// SPDX-License-Identifier: MIT
// The records of the window Honorarermittlung.  A calculation is one row of
// HON_Honorare (FeeRecord: key and permanent identifier, office, client and
// whether the client is a consumer, project, the Umsatzsteuer, the net and
// gross amounts as the form computed them, the correction columns) and one
// row of HLB_Leistungsbilder per Leistungsbild it holds (FeePartRecord),
// tied to it by the calculation's key and its permanent identifier and kept
// in their order: the Leistungsbild (a code of the form's list), zone or
// points, the key (aK in €, ha or VE), the rate, per phase whether it is
// commissioned, at which percentage and which share of it, the
// Umbauzuschlag, the Nebenkosten as a percentage or an amount, and the
// Leistungsbild's net amount.

#include "records/field_table_record.h"

#include <QString>
#include <vector>

class TSQX;

namespace qz::honorar {

class FeeRecord : public FieldTableRecord {
public:
    enum FieldNr {
        Id = 1,
        IdPerm,
        Buero,
        Auftraggeber,
        Verbraucher,
        Projekt,
        USt,
        Netto,
        Brutto,
        Standkorr,
        KrzKorr,
        FieldCount = KrzKorr
    };

    FeeRecord();

    static QString tableName() { return QStringLiteral("HON_Honorare"); }
    // The table in the compact form of fCreateTableStatement.
    static QString tableDescription();

    QString ClassGetObjectName() const override { return QStringLiteral("FeeRecord"); }

private:
    static const std::vector<FieldSpec> &fields();
};

class FeePartRecord : public FieldTableRecord {
public:
    // The phases the form offers (a Leistungsbild has at most nine).
    static constexpr int kPhaseRows = 9;

    enum FieldNr {
        Id = 1,
        IdPerm,
        HonId,                                    // HLB_HON_ID: the calculation's key
        HonIdPerm,                                // HLB_HON_ID_PERM: and its permanent identifier
        Nr,                                       // HLB_Nr: its place in the calculation, from 1
        Leistungsbild,
        Zone,
        Punkte,
        aK,
        Satz,
        Phase1,                                   // HLB_LPH1 ... HLB_LPH9: commissioned
        Percent1 = Phase1 + kPhaseRows,           // HLB_LPH1P ... HLB_LPH9P: its percentage of the fee
        Share1 = Percent1 + kPhaseRows,           // HLB_LPH1T ... HLB_LPH9T: the share of the phase (§ 8 Abs. 2)
        Umbau = Share1 + kPhaseRows,
        UmbauProzent,
        Nebenkosten,                              // per cent, or the amount in € (NebenkostenBetrag)
        NebenkostenBetrag,                        // the Nebenkosten are an amount
        Netto,
        Standkorr,
        KrzKorr,
        FieldCount = KrzKorr
    };

    FeePartRecord();

    static QString tableName() { return QStringLiteral("HLB_Leistungsbilder"); }
    static QString tableDescription();

    QString ClassGetObjectName() const override { return QStringLiteral("FeePartRecord"); }

    // The same inputs (every field but the keys, the place, the net amount
    // and the correction columns).
    bool sameInputs(const FeePartRecord &other) const;

    // "INSERT INTO HLB_Leistungsbilder (...) VALUES (...)" of every field with
    // the key iId, and "UPDATE ... SET ... WHERE HLB_ID=<key>" of every field
    // but the key, in the component's dialect.
    QString insertStatement(TSQX &sqx, int iId) const;
    QString updateStatement(TSQX &sqx) const;

private:
    static const std::vector<FieldSpec> &fields();
    QString literal(TSQX &sqx, int nr) const;
};

} // namespace qz::honorar
