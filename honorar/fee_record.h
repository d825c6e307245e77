#pragma once
// SPDX-License-Identifier: MIT
// The record of the window Honorarermittlung: one calculation of the table
// HON_Honorare.  Its field table is the class description TQZRecord works
// on: the key and permanent identifier, office, client (and whether the
// client is a consumer), project, the Leistungsbild (a code of the form's
// list), zone or points, the key (aK in €, ha or VE), the rate, per phase
// whether it is commissioned and at which percentage, Umbauzuschlag,
// Nebenkosten, Umsatzsteuer, the net and gross amounts as the form computed
// them, and the two correction columns.

#include "records/cpas_QZ_odv_record.h"

#include <QString>
#include <array>

namespace qz::honorar {

class FeeRecord : public TQZRecord {
public:
    // The phases the form offers (a Leistungsbild has at most nine).
    static constexpr int kPhaseRows = 9;

    enum FieldNr {
        Id = 1,
        IdPerm,
        Buero,
        Auftraggeber,
        Verbraucher,
        Projekt,
        Leistungsbild,
        Zone,
        Punkte,
        aK,
        Satz,
        Phase1,                                   // HON_LPH1 ... HON_LPH9: commissioned
        Percent1 = Phase1 + kPhaseRows,           // HON_LPH1P ... HON_LPH9P: its percentage
        Umbau = Percent1 + kPhaseRows,
        UmbauProzent,
        Nebenkosten,
        USt,
        Netto,
        Brutto,
        Standkorr,
        KrzKorr,
        FieldCount = KrzKorr
    };

    static QString tableName() { return QStringLiteral("HON_Honorare"); }
    // The table in the compact form of fCreateTableStatement.
    static QString tableDescription();

    QString ClassGetObjectName() const override { return QStringLiteral("FeeRecord"); }
    int ClassGetVarCount() const override { return FieldCount; }
    QString ClassGetNamByNr(int Nr) const override;
    QString ClassGetTypByNr(int Nr) const override;
    QString ClassGetSizByNr(int Nr) const override;

    int GetInt(int Nr) const override;
    TDateTime GetDate(int Nr) const override;
    double GetDouble(int Nr) const override;
    QString GetString(int Nr) const override;
    bool GetBool(int Nr) const override;
    void SetInt(int Nr, int Value) override;
    void SetDate(int Nr, TDateTime Value) override;
    void SetDouble(int Nr, double Value) override;
    void SetString(int Nr, const QString &Value) override;
    void SetBool(int Nr, bool Value) override;

    // Reads the current row of the component's working query.
    void FillFromDbRecord(TSQX *p_SQX) override;
    // Every field back to its empty value.
    void clear();

private:
    struct Value {
        int i = 0;
        double r = 0;
        TDateTime d = 0;
        QString s;
        bool b = false;
    };
    Value *value(int Nr);
    const Value *value(int Nr) const;

    std::array<Value, FieldCount + 1> m_values{};
};

} // namespace qz::honorar
