#pragma once
// SPDX-License-Identifier: MIT
// The test window TForm3 ("Testprogramm für HOAI und AHO-Tabellen"): one row
// per fee table, in each an aK field, a HOZ field, the output field
// "= Honorarsatz" and a "Berechnen" button that runs the row's lookup; and on
// the bottom panel the hidden button "qz intern: Tabellenerstellung" that runs
// the fee table generator.  The layout is the stored form frm_Kalkora.ui,
// compiled in by uic; the controls are the kit's own, with no form manager,
// database or profile.
//
// The GUI-free parts of the unit: frm_Kalkora_fees.h (the lookups) and
// frm_Kalkora_generator.h (the generator).

#include "app/frm_Kalkora_fees.h"
#include "app/frm_Kalkora_generator.h"
#include "controls/cprg_QZ_Controls.h"

#include <QGroupBox>
#include <QPushButton>
#include <QString>
#include <QWidget>

#include <array>
#include <memory>

namespace Ui {
class TForm3;
}

class TForm3 : public QWidget {
    Q_OBJECT
public:
    explicit TForm3(QWidget *parent = nullptr);
    ~TForm3() override;

    // One row of the window: a group box per fee table.
    struct FeeRow {
        const char *key;                  // "034": the key in the control names
        QGroupBox *GroupBox = nullptr;
        Tqzm_EDC_ *ak = nullptr;          // qzm_EDC_034_ak
        Tqzm_EDI_ *HOZ = nullptr;         // qzm_EDI_034_HOZ
        Tqzm_EDC_ *HOS = nullptr;         // qzm_EDC_034_HOS, the output field
        QPushButton *Button = nullptr;    // "Berechnen"
        double (*lookup)(int iHOZ, double rAK) = nullptr;
    };
    // The rows in the order 034, 043, 054, 207, AHO (GroupBox1 ... GroupBox5).
    const std::array<FeeRow, 5> &rows() const { return m_rows; }

    Tqzm_PAN_Bottom *qzm_PAN_Bottom1 = nullptr;
    QPushButton *Button1 = nullptr;       // hidden: "qz intern: Tabellenerstellung"

    // The directory the hidden button's generator works in:
    // qz::feeTableDirectory(), the installed tables of an installed program,
    // else the fixed directory qz::kFeeTableDir.  Tests point it at a directory
    // of their own.
    QString generatorDirectory() const { return m_sGeneratorDir; }
    void setGeneratorDirectory(const QString &sDir) { m_sGeneratorDir = sDir; }
    // Where it writes HOT.pas: qz::feeTableOutputDirectory(), the user's data folder.
    QString generatorOutputDirectory() const { return m_sGeneratorOutputDir; }
    void setGeneratorOutputDirectory(const QString &sDir) { m_sGeneratorOutputDir = sDir; }

    // A "Berechnen" click: aK and zone from the row's fields, the row's lookup,
    // the fee into the row's output field.  While aK or HOZ holds typed text
    // that cannot be taken (Tqzm::QzmInputError), a German warning names the
    // field, the output field is emptied and nothing is calculated.
    void Calculate(const FeeRow &row);
    // The hidden button's click: runs the generator; a failure is shown in a
    // German error box.
    void Button1Click();

protected:
    void changeEvent(QEvent *event) override;
    // Return or Enter in a row's aK or HOZ field calculates the row, once the
    // field has taken what was typed; Alt with a group box caption's letter
    // goes to the row's aK field.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // While the row's table lacks rows of the published one (the shipped
    // § 207 and AHO files), its fees between the present rows are
    // approximations: the group box caption ends in " (Näherungswerte)" and
    // the output field's tooltip says why.  Complete tables show neither.
    void showApproximation(std::size_t iRow);
    // The tooltips of the row's aK and output fields: the whole amount or fee
    // where the field is too narrow for it, and in the output field whether
    // the amount lay outside the table (the fee of its first or last row)
    // and the approximation note.
    void updateToolTips(std::size_t iRow);

    // Every row has the same captions and button, so their Alt+letter
    // mnemonics ("&Berechnen", ...) are shown in one row only, the row the
    // focus is in; the others show the captions without the mark.  The group
    // box captions have letters of their own and lead into their rows.
    void showMnemonicsIn(std::size_t iRow);
    void followFocus(QWidget *now);
    struct RowCaptions {
        QString ak, HOZ, HOS, Button;   // as stored, with the mnemonic marks
    };
    // Gives the form's font its pixel height (see kFontPixelHeight).
    void applyFontPixelHeight();

    bool m_bBuilding = false;   // while the stored layout is set up
    std::unique_ptr<Ui::TForm3> m_ui;
    std::array<FeeRow, 5> m_rows;
    std::array<RowCaptions, 5> m_captions;
    std::size_t m_iMnemonicRow = 0;
    // Per row: the approximation note (empty for a complete table) and where
    // the amount of the fee shown lay against the table.
    std::array<QString, 5> m_approximation;
    std::array<qz::FeeRange, 5> m_range{};
    QString m_sGeneratorDir;
    QString m_sGeneratorOutputDir;
};
