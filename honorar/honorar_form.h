#pragma once
// SPDX-License-Identifier: MIT
// The window Honorarermittlung: one fee calculation of the office in the
// framework's controls, laid out in honorar_form.ui (compiled in by uic).
// The form holds the database component TSQX (linked to the user profile),
// the form data manager TQZM_ and the record objects of a calculation: its
// head (table HON_Honorare) and one record per Leistungsbild (table
// HLB_Leistungsbilder).  The list "Leistungsbilder dieser Ermittlung" holds
// them; the controls of a Leistungsbild (table, zone or points, key, rate,
// phases, Umbau, Nebenkosten) show the one chosen there, "Hinzufügen" and
// "Entfernen" add and remove one.  A calculation is always open for editing:
// the manager colours what changed since it was opened or saved, and its
// "Speichern" and "Rückgängig" follow the changes, also those of a
// Leistungsbild not shown and the Leistungsbilder added or removed.  Beside
// the inputs the derivation of every amount is shown as it is typed, from
// the one fee calculation the command line uses, with the total of all
// Leistungsbilder.  The list on the left holds the saved calculations to
// open, copy and delete (after asking); a save or deletion writes the head,
// its Leistungsbilder and the audit line in one transaction.  "PDF …" writes
// the client's sheet, "Drucken …" prints it.

#include "app/fee_calculation.h"
#include "honorar/fee_record.h"
#include "honorar/fee_sheet.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPrinter;
class QPushButton;
class Tqzm;
class TQZM_;
class TSQX;
class TUserLogin;
class QListWidgetItem;

namespace qz {
class ApplicationLog;
}

namespace qz::honorar {

// One choice of the list "Leistungsbild": a Honorartafel and one of its Leistungsbilder.
struct ServiceChoice {
    const FeeRangeTable *table = nullptr;
    int profile = 0;
    QString text;    // "§ 35 Abs. 1 – Gebäude"
};
// Every Leistungsbild of every Honorartafel, in the tables' order; the code
// of an entry in the form's list is its index + 1.
const QList<ServiceChoice> &serviceChoices();
// The code of § 35 Gebäude, which a new calculation starts with.
int defaultServiceCode();

class HonorarForm : public QWidget {
    Q_OBJECT
public:
    // Loads the stored form, opens the database of the profile (creating the
    // table it lacks) and begins a new calculation.  Neither is owned.
    explicit HonorarForm(TUserLogin *profile, qz::ApplicationLog *log = nullptr, QWidget *parent = nullptr);
    ~HonorarForm() override;

    // Empty when the form and the database opened; else what went wrong.
    QString openError() const { return m_sOpenError; }

    TQZM_ *manager() const { return m_oManager; }
    TSQX *database() const { return m_oSQX; }
    // The key of the calculation shown; 0 while a new one is entered.
    int currentId() const { return m_iCurrentId; }
    // The keys of the saved calculations in the list, in its order.
    QList<int> savedIds() const;
    // The Leistungsbilder of the calculation as the form holds them now (the
    // one shown as typed), in their order, and which of them is shown (from 0).
    QList<FeePartRecord> parts() const;
    int shownPart() const { return m_iPart; }

    // The calculation as the form holds it now (what the derivation shows).
    FeeCalculation calculation() const;
    // The client's sheet of it, dated today.
    FeeSheet sheet() const;
    // The derivation shown beside the inputs.
    QString derivationText() const;

    // Where "PDF …" writes (a file dialog by default; an empty path writes
    // nothing), and how "Drucken …" asks for the printer (the print dialog by
    // default; false: nothing is printed).  Tests set both.
    void setPdfPathChooser(std::function<QString(const QString &sSuggested)> chooser);
    void setPrintDialog(std::function<bool(QPrinter &)> dialog);

public slots:
    // A new calculation with the defaults (§ 35 Gebäude, zone III, Basissatz,
    // every phase, USt 19 %); asks first when changes are not saved.
    bool newCalculation();
    // Opens the calculation with that key; false if there is none or the
    // user keeps the unsaved changes.
    bool openCalculation(int iId);
    // Opens the one chosen in the list.
    bool openSelected();
    // A further Leistungsbild with the defaults of a new calculation, shown.
    void addPart();
    // Removes the Leistungsbild shown (the last one stays).
    bool removePart();
    // Shows the Leistungsbild iIndex (from 0); false when the one shown holds
    // text that is no number (the manager names it and it stays shown).
    bool showPart(int iIndex);
    // The calculation chosen in the list (else the one shown) as a new one,
    // its project marked "(Kopie)", not yet saved.
    bool copySelected();
    // Asks "Soll die Honorarermittlung "…" gelöscht werden?" ("Nein" is the
    // default); on "Ja" deletes the calculation chosen in the list with its
    // audit line.
    bool deleteSelected();
    // Writes the calculation (INSERT with the next key, or an UPDATE of the
    // changed fields) and its audit line; false and a message when a field
    // holds text that is no number, the project is empty or the database refused.
    bool save();
    void undo();
    // Writes the client's sheet to sPath; empty on success, else the German error (also shown).
    QString writePdf(const QString &sPath);
    // Prints the client's sheet on the printer as it is set up.
    QString print(QPrinter &printer);
    void choosePdf();
    void choosePrinter();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QString open();
    void reloadList(int iSelectId);
    // Shows the record in the controls and begins editing it (as new when bNew).
    void showRecord(bool bNew);
    // The captions, visibility and unit of the chosen Leistungsbild; with
    // bResetPercentages every phase back to its percentage of the regulation.
    void applyService(bool bResetPercentages);
    // The caption, unit and format of the Nebenkosten field: a percentage or an amount.
    void applyNebenkostenKind();
    // Puts the Leistungsbild iIndex into its controls: first its reference
    // values (as stored, or as it was added), then what it holds now.
    void pushPart(int iIndex);
    void rebuildPartList();
    // The values of the Leistungsbild shown from its controls into its record.
    void takeShownPart();
    // The inputs of one Leistungsbild for the calculation; empty when they
    // can be taken, else the German reason.
    QString partInput(const FeePartRecord &record, FeePartInput &input) const;
    // Whether the Leistungsbilder differ from those the calculation was shown
    // with (added, removed, or an input of one not shown changed).
    bool partsChanged() const;
    FeePartRecord defaultPart() const;
    void controlChanged(Tqzm *control);
    void recalculate();
    void updateState();
    // "Die Änderungen … wurden nicht gespeichert. Verwerfen?"; true when there is nothing to lose.
    bool mayDiscard();
    QString calculationName() const;
    int selectedId() const;
    const ServiceChoice *chosenService() const;

    template <class T>
    T *control(const QString &sName) const;

    TUserLogin *m_oProfile;
    qz::ApplicationLog *m_oLog;
    TSQX *m_oSQX = nullptr;
    TQZM_ *m_oManager = nullptr;
    FeeRecord m_oRecord;
    // A Leistungsbild: what it holds (the one shown: when it was last left or
    // shown), the values its controls compare with, and a number of its own
    // that tells it from the others while the calculation is open.
    struct PartRow {
        FeePartRecord current;
        FeePartRecord reference;
        int serial = 0;
    };
    QList<PartRow> m_parts;
    // The Leistungsbilder as the calculation was opened, begun or saved.
    QList<PartRow> m_baseParts;
    int m_iPart = 0;
    int m_iNextSerial = 1;
    QList<Tqzm *> m_partControls;
    int m_iCurrentId = 0;
    int m_iShownService = 0;
    int m_iUpdating = 0;
    QString m_sOpenError;
    std::function<QString(const QString &)> m_fnPdfPath;
    std::function<bool(QPrinter &)> m_fnPrintDialog;

    QListWidget *m_lstSaved = nullptr;
    QListWidget *m_lstParts = nullptr;
    QPushButton *m_btnRemovePart = nullptr;
    QPlainTextEdit *m_txtDerivation = nullptr;
    QLabel *m_lblState = nullptr;
};

} // namespace qz::honorar
