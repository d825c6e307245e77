// SPDX-License-Identifier: MIT

#include "controls/kit_kinds.h"

#include "controls/cprg_QZ_Controls.h"

namespace qz {

namespace {

// A constructor has no address that could be stored, so each kit class gets its own instance of
// this function; all of them share the signature of KitKind::create. T needs a constructor that
// takes the parent widget.
template <typename T>
QWidget *createKind(QWidget *parent)
{
    // With a parent, the new widget belongs to it by Qt's rules; with nullptr the caller has to
    // take ownership.
    return new T(parent);
}

// Construction gives every control 300 x 21; the memo and the radio group get
// room for a few lines when they are placed, as one would size them anyway.
constexpr QSize kControlSize(300, 21);

} // namespace

const QList<KitKind> &kitKinds()
{
    // Built on the first call and kept until the program ends, so references and pointers into it
    // stay valid. The rows are filled by position and must follow the member order of KitKind; a
    // new kind needs only a row here to be known to findKitKind and thereby to the form loader.
    // The literals become QString as UTF-8, so the file has to keep that encoding for the umlauts.
    // The size is not applied by create: the form loader leaves a widget's geometry to the stored
    // form.
    static const QList<KitKind> kinds = {
        {"Tqzm_EDT_", "controls/cprg_QZ_Controls_edit.h", "Textfeld",
         "Beschriftetes Eingabefeld für Text", "qzm_EDT_Feld", kControlSize, false,
         &createKind<Tqzm_EDT_>},
        {"Tqzm_EDI_", "controls/cprg_QZ_Controls_edit.h", "Ganzzahlfeld",
         "Beschriftetes Eingabefeld für ganze Zahlen", "qzm_EDI_Feld", kControlSize, false,
         &createKind<Tqzm_EDI_>},
        {"Tqzm_EDC_", "controls/cprg_QZ_Controls_edit.h", "Währungsfeld",
         "Beschriftetes Eingabefeld für Beträge und andere Dezimalzahlen", "qzm_EDC_Feld",
         kControlSize, false, &createKind<Tqzm_EDC_>},
        {"Tqzm_EDD_", "controls/cprg_QZ_Controls_date.h", "Datumsfeld",
         "Beschriftetes Eingabefeld für Datum und Uhrzeit", "qzm_EDD_Feld", kControlSize, false,
         &createKind<Tqzm_EDD_>},
        {"Tqzm_MEM_", "controls/cprg_QZ_Controls_edit.h", "Memofeld",
         "Beschriftetes mehrzeiliges Textfeld", "qzm_MEM_Feld", QSize(300, 63), false,
         &createKind<Tqzm_MEM_>},
        {"Tqzm_CHK_", "controls/cprg_QZ_Controls_check.h", "Kontrollkästchen",
         "Beschriftetes Kontrollkästchen", "qzm_CHK_Feld", kControlSize, false,
         &createKind<Tqzm_CHK_>},
        {"Tqzm_RBN_", "controls/cprg_QZ_Controls_list.h", "Optionsgruppe",
         "Beschriftete Gruppe von Optionsfeldern über einer Codeliste", "qzm_RBN_Feld",
         QSize(300, 80), false, &createKind<Tqzm_RBN_>},
        {"Tqzm_CMB_", "controls/cprg_QZ_Controls_list.h", "Auswahlliste",
         "Beschriftetes Kombinationsfeld über einer festen Codeliste", "qzm_CMB_Feld",
         kControlSize, false, &createKind<Tqzm_CMB_>},
        {"Tqzm_CMX_", "controls/cprg_QZ_Controls_listbound.h", "Liste aus LIX_Listen",
         "Beschriftete Auswahlliste, die sich aus der Listentabelle füllt", "qzm_CMX_Feld",
         kControlSize, false, &createKind<Tqzm_CMX_>},
        {"Tqzm_CMZ_", "controls/cprg_QZ_Controls_listbound.h", "Liste aus LIX_Listen, mit Text",
         "Beschriftete Auswahlliste aus der Listentabelle, wahlweise mit Texteingabe",
         "qzm_CMZ_Feld", kControlSize, false, &createKind<Tqzm_CMZ_>},
        {"Tqzm_LAB_", "controls/cprg_QZ_Controls_label.h", "Anzeigefeld",
         "Beschriftetes Feld, das einen Wert nur anzeigt", "qzm_LAB_Feld", kControlSize, false,
         &createKind<Tqzm_LAB_>},
        {"Tqzm_PAN_Bottom", "controls/cprg_QZ_Controls_panel.h", "Schaltflächenleiste",
         "Leiste am unteren Rand des Formulars für seine Schaltflächen", "qzm_PAN_Bottom",
         QSize(300, 33), true, &createKind<Tqzm_PAN_Bottom>},
    };
    return kinds;
}

// The result points into the static list, so the caller must not delete it and may keep it. The
// form loader relies on nullptr for foreign names: QPushButton, or tqzm_edt_ in the wrong case, is
// then left to QUiLoader.
const KitKind *findKitKind(const QString &className)
{
    // The loop variable has to be a reference, since a copy would make the returned address
    // dangle. A linear search is enough for a dozen kinds.
    for (const KitKind &kind : kitKinds())
        if (kind.className == className)
            return &kind;
    return nullptr;
}

} // namespace qz
