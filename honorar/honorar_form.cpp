// SPDX-License-Identifier: MIT

#include "honorar/honorar_form.h"

#include "app/fee_range_lookup.h"
#include "controls/cprg_QZ_Controls.h"
#include "database/cprg_QZ_SQX_component.h"
#include "database/cprg_QZ_SQX_schema.h"
#include "honorar/honorar_form_ui.h"
#include "platform/application_log.h"
#include "platform/message_dialog.h"
#include "Sys/cprg_UserLogin.h"
#include "util/cmod_date.h"
#include "util/cmod_string.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QStandardPaths>
#include <QUuid>

#include <algorithm>
#include <optional>

#include <cmath>

namespace qz::honorar {
namespace {

// Runs the window in which a fee calculation is entered, computed, stored, copied, deleted,
// printed and written as a PDF. m_parts holds all Leistungsbilder in memory while the controls
// show just one, m_parts[m_iPart]; m_baseParts is the state against which changes are measured. A
// change by the user passes through controlChanged, which takes the shown part back into m_parts,
// recalculates and updates the buttons and state line. While the code itself fills controls it
// raises the counter m_iUpdating, so those changes are not handled as input. The calculation's own
// row goes through the manager, the Leistungsbilder through their own statements, both in one
// transaction in save.
const QString kTitle = QStringLiteral("Honorarermittlung");
// Compared without regard to case with a control's field name in open(), to tell the controls of a
// Leistungsbild from those of the calculation.
const QString kPartPrefix = QStringLiteral("HLB_");

// The zone code of the list "Honorarzone" that takes the zone from the points.
constexpr int kZoneFromPoints = 9;
// A new calculation: zone III, Basissatz (§ 7 Abs. 1: without an agreement the
// Basishonorarsatz applies), Umbauzuschlag 20 % once agreed, USt 19 %.
constexpr int kDefaultZone = 3;
// Rate codes count from 1, so code 1 is kNamedRates[0] in partInput.
constexpr int kDefaultRate = 1;

void showError(const QString &sText)
{
    showMessage(MessageKind::Warning, kTitle,
                QStringLiteral("Es ist ein Fehler aufgetreten:\n") + marksAsParagraphs(logLineMessage(sText)));
}

// Amounts and percentages of the kit's double fields as exact millionths: the
// fields hold at most four decimals, so the value is rounded there first.
qint64 microsOf(double value)
{
    // Rounds to ten-thousandths and scales up in whole numbers: 12.3456 becomes 123456 and then
    // 12345600 millionths. This drops the binary remainder of the double before the exact
    // calculation begins.
    return std::llround(value * 10000.0) * 100;
}

// Rounds a percentage to four decimals, so 8.12346 becomes 8.1235; microsOf then makes 8123500 of
// it.
double percentOf(double percent)
{
    return std::round(percent * 1e4) / 1e4;
}

// The form's manager: besides its controls, the Leistungsbilder not shown,
// added or removed count as a change (for "Speichern", "Rückgängig" and the
// question before changes are lost).
class CalculationManager : public TQZM_ {
public:
    using TQZM_::TQZM_;
    // Set by open(). The test before the call matters, because calling an empty std::function
    // throws.
    std::function<bool()> partsChanged;
    bool QzmIsChanged() const override { return TQZM_::QzmIsChanged() || (partsChanged && partsChanged()); }
};

// A caption and unit set anew lay the control out anew: only where they change.
void setCaptions(Tqzm *control, const QString &sCaption, const QString &sUnit)
{
    if (control->GetLabel_Caption() != sCaption)
        control->SetLabel_Caption(sCaption);
    if (control->GetEinheit_Caption() != sUnit)
        control->SetEinheit_Caption(sUnit);
}

} // namespace

// Lists every profile of every Honorartafel in table order. The code of a Leistungsbild, in the
// combo box and in the stored HLB_Leistungsbild, is its position here plus one. Entries must
// therefore keep their places: one put in the middle would give stored calculations after it
// another Leistungsbild.
const QList<ServiceChoice> &serviceChoices()
{
    // Built once and never changed afterwards. chosenService hands out pointers into this list,
    // and the position is worked out from them by subtraction, so the list must not be rebuilt or
    // copied for that purpose.
    static const QList<ServiceChoice> choices = [] {
        QList<ServiceChoice> list;
        for (const FeeRangeTable &table : feeRangeTables()) {
            const QString title = QString::fromUtf8(table.title);
            for (int p = 0; p < table.profileCount; ++p) {
                const QString name = QString::fromUtf8(table.profiles[p]->name);
                // A table with one profile of a different name shows both as "title (name)"; with
                // several profiles, or where the names agree, the profile's name is enough.
                const QString shown = table.profileCount > 1 || name == title
                                          ? name
                                          : QStringLiteral("%1 (%2)").arg(title, name);
                list.append({&table, p, QStringLiteral("%1 – %2").arg(QString::fromUtf8(table.section), shown)});
            }
        }
        return list;
    }();
    return choices;
}

// Returns a code counted from 1, not an index. If no table of paragraph 35 has the profile
// "gebaeude", the first entry is taken.
int defaultServiceCode()
{
    const QList<ServiceChoice> &choices = serviceChoices();
    for (qsizetype i = 0; i < choices.size(); ++i) {
        const ServiceChoice &c = choices.at(i);
        if (c.table->paragraph == 35 && serviceProfileKey(*c.table->profiles[c.profile]) == QLatin1String("gebaeude"))
            return int(i) + 1;
    }
    return 1;
}

// Finds a control by its object name in the stored form and gives null if name or type do not
// match. Many callers use the result without a test, so renaming a control in the form means
// changing its name here too.
template <class T>
T *HonorarForm::control(const QString &sName) const
{
    return findChild<T *>(sName);
}

// Both dialogs are stored as functions, so a caller can replace them and run the PDF and print
// paths without a window. The result of open() is kept in m_sOpenError, as a constructor cannot
// return it.
HonorarForm::HonorarForm(TUserLogin *profile, qz::ApplicationLog *log, QWidget *parent)
    : QWidget(parent), m_oProfile(profile), m_oLog(log)
{
    m_fnPdfPath = [this](const QString &sSuggested) {
        return QFileDialog::getSaveFileName(this, QStringLiteral("Blatt für den Auftraggeber speichern"), sSuggested,
                                            QStringLiteral("PDF-Dateien (*.pdf)"));
    };
    m_fnPrintDialog = [this](QPrinter &printer) {
        QPrintDialog dialog(&printer, this);
        dialog.setWindowTitle(QStringLiteral("Blatt für den Auftraggeber drucken"));
        return dialog.exec() == QDialog::Accepted;
    };
    m_sOpenError = open();
}

HonorarForm::~HonorarForm() = default;

void HonorarForm::setPdfPathChooser(std::function<QString(const QString &)> chooser)
{
    m_fnPdfPath = std::move(chooser);
}

void HonorarForm::setPrintDialog(std::function<bool(QPrinter &)> dialog)
{
    m_fnPrintDialog = std::move(dialog);
}

// Sets up the form in an order that matters: the controls and their codes, the database component,
// the manager with its controls, the connections, the tables, and last the first empty
// calculation. Returns an error text if a table cannot be created; the list and the calculation
// are then not filled.
QString HonorarForm::open()
{
    // The stored form is compiled in; the kit's controls finish once their properties are set.
    Ui::HonorarForm layout;
    layout.setupUi(this);
    qz::notifyLoaded(this);
    m_lstSaved = layout.lstErmittlungen;
    m_lstParts = layout.lstLeistungsbilder;
    m_btnRemovePart = layout.btnEntfernen;
    m_txtDerivation = layout.txtHerleitung;
    m_lblState = layout.lblStand;

    // The Leistungsbilder of every Honorartafel, before any value is taken as a reference.
    QStringList codes;
    const QList<ServiceChoice> &choices = serviceChoices();
    for (qsizetype i = 0; i < choices.size(); ++i)
        codes.append(QStringLiteral("%1;%2").arg(i + 1).arg(choices.at(i).text));
    layout.qzm_CMB_HLB_Leistungsbild->QzmFillCodes(codes);

    m_oSQX = new TSQX(this);
    m_oSQX->SetUserLogin(m_oProfile);
    m_oSQX->SetAppConnection(m_oLog);

    auto *manager = new CalculationManager(this);
    manager->partsChanged = [this] { return partsChanged(); };
    m_oManager = manager;
    m_oManager->SetQzmMaskenName(objectName());
    m_oManager->SetQzmTableName(FeeRecord::tableName());
    m_oManager->SetUserLogin(m_oProfile);
    m_oManager->SetQzmButtonSpeichern(layout.btnSpeichern);
    m_oManager->SetQzmButtonRueck(layout.btnRueck);
    // Every control is tied to the manager and reports to controlChanged, those of a Leistungsbild
    // too. The latter are also collected in m_partControls, which is where invalid text is looked
    // for before another part is shown or a fee computed.
    for (Tqzm *c : findChildren<Tqzm *>()) {
        c->SetQZM(m_oManager);
        connect(c, &Tqzm::OnChange, this, &HonorarForm::controlChanged);
        // The controls of a Leistungsbild are written to its own table, not with the calculation's row.
        if (c->GetQzmCalcFieldName().startsWith(kPartPrefix, Qt::CaseInsensitive))
            m_partControls.append(c);
    }

    connect(layout.btnNeu, &QPushButton::clicked, this, &HonorarForm::newCalculation);
    connect(layout.btnOeffnen, &QPushButton::clicked, this, &HonorarForm::openSelected);
    connect(layout.btnKopieren, &QPushButton::clicked, this, &HonorarForm::copySelected);
    connect(layout.btnLoeschen, &QPushButton::clicked, this, &HonorarForm::deleteSelected);
    connect(layout.btnHinzufuegen, &QPushButton::clicked, this, &HonorarForm::addPart);
    connect(layout.btnEntfernen, &QPushButton::clicked, this, &HonorarForm::removePart);
    connect(layout.btnSpeichern, &QPushButton::clicked, this, &HonorarForm::save);
    connect(layout.btnRueck, &QPushButton::clicked, this, &HonorarForm::undo);
    connect(layout.btnPdf, &QPushButton::clicked, this, &HonorarForm::choosePdf);
    connect(layout.btnDrucken, &QPushButton::clicked, this, &HonorarForm::choosePrinter);
    connect(layout.btnBeenden, &QPushButton::clicked, this, &QWidget::close);
    connect(m_lstSaved, &QListWidget::itemActivated, this, [this] { openSelected(); });
    connect(m_lstParts, &QListWidget::currentRowChanged, this, [this](int iRow) {
        // Row -1 means that no row is current, and the row already shown needs no work. While
        // m_iUpdating is raised the form is moving the selection itself.
        if (m_iUpdating || iRow < 0 || iRow == m_iPart)
            return;
        if (!showPart(iRow)) {
            // The one shown holds text that is no number: it stays chosen.
            QSignalBlocker block(m_lstParts);
            m_lstParts->setCurrentRow(m_iPart);
        }
    });

    QStringList tablesThere;
    // Each step runs only if the one before left sError empty, so the first failure is the one
    // returned.
    QString sError = createFrameworkTables(*m_oSQX, {}, nullptr, nullptr, &tablesThere);
    if (sError.isEmpty())
        sError = createTableUnlessThere(*m_oSQX, FeeRecord::tableName(), FeeRecord::tableDescription(), nullptr,
                                        &tablesThere);
    if (sError.isEmpty())
        sError = createTableUnlessThere(*m_oSQX, FeePartRecord::tableName(), FeePartRecord::tableDescription(),
                                        nullptr, &tablesThere);
    if (!sError.isEmpty())
        return sError;
    switchOnAuditLog(*m_oSQX);
    reloadList(0);
    newCalculation();
    return QString();
}

QList<int> HonorarForm::savedIds() const
{
    QList<int> ids;
    for (int i = 0; i < m_lstSaved->count(); ++i)
        ids.append(m_lstSaved->item(i)->data(Qt::UserRole).toInt());
    return ids;
}

// Gives copies of the parts as last taken from the controls. What stands in the controls of the
// shown part is included once takeShownPart has run, which controlChanged does at each change.
QList<FeePartRecord> HonorarForm::parts() const
{
    QList<FeePartRecord> list;
    for (const PartRow &row : m_parts)
        list.append(row.current);
    return list;
}

// Reads the controls back into the part they belong to. It must run while m_iPart still names the
// part on screen, or the values would land in another one. showPart does not call it and relies on
// controlChanged having done so.
void HonorarForm::takeShownPart()
{
    if (m_iPart >= 0 && m_iPart < m_parts.size())
        m_parts[m_iPart].current.PullFromMask(this);
}

// Fills the list from the database in the order of the keys and selects iSelectId if it is among
// them; 0 stands for no selection. If the query fails, the list stays empty.
void HonorarForm::reloadList(int iSelectId)
{
    m_lstSaved->clear();
    if (!m_oSQX->QueryOpen(QStringLiteral("SELECT HON_ID, HON_Projekt, HON_Auftraggeber, HON_Brutto FROM HON_Honorare "
                                          "ORDER BY HON_ID"))
             .isEmpty())
        return;
    for (; !m_oSQX->Eof(); m_oSQX->Next()) {
        const int iId = m_oSQX->gI(QStringLiteral("HON_ID"));
        const QString sProject = m_oSQX->gS(QStringLiteral("HON_Projekt")).trimmed();
        const QString sClient = m_oSQX->gS(QStringLiteral("HON_Auftraggeber")).trimmed();
        // The stored amount is a double and is rounded to whole cents: 1234.56 becomes 123456.
        const Cents gross = std::llround(m_oSQX->gR(QStringLiteral("HON_Brutto")) * 100);
        // deleteSelected takes the name back out of this text: the first line, after the first ".
        // ". A change of the format must be made there as well.
        QString sText = QStringLiteral("%1. %2").arg(iId).arg(sProject.isEmpty() ? QStringLiteral("(ohne Projekt)") : sProject);
        if (!sClient.isEmpty())
            sText += QStringLiteral("\n    ") + sClient;
        sText += QStringLiteral("\n    brutto ") + germanEuros(gross);
        auto *item = new QListWidgetItem(sText, m_lstSaved);
        item->setData(Qt::UserRole, iId);
        if (iId == iSelectId)
            m_lstSaved->setCurrentItem(item);
    }
    m_oSQX->QueryClose();
}

// Returns 0 when nothing is selected. The current item alone is not enough, since clearSelection
// leaves it current; newCalculation relies on this to end with nothing chosen.
int HonorarForm::selectedId() const
{
    const QListWidgetItem *item = m_lstSaved->currentItem();
    return item && item->isSelected() ? item->data(Qt::UserRole).toInt() : 0;
}

// Null when the code lies outside the list, for example when nothing is chosen. The pointer leads
// into the static list of serviceChoices and stays valid.
const ServiceChoice *HonorarForm::chosenService() const
{
    const int code = control<Tqzm_CMB_>(QStringLiteral("qzm_CMB_HLB_Leistungsbild"))->QzmValue();
    const QList<ServiceChoice> &choices = serviceChoices();
    return code >= 1 && code <= choices.size() ? &choices.at(code - 1) : nullptr;
}

// The starting values of a new Leistungsbild: every phase the default profile has is commissioned
// at the percentage of its profile and with a share of 100. Rows beyond the profile's phaseCount
// are off and at 0 per cent. The key is not set, so the user has to enter it.
FeePartRecord HonorarForm::defaultPart() const
{
    FeePartRecord part;
    part.SetInt(FeePartRecord::Leistungsbild, defaultServiceCode());
    part.SetInt(FeePartRecord::Zone, kDefaultZone);
    part.SetInt(FeePartRecord::Satz, kDefaultRate);
    const ServiceChoice &service = serviceChoices().at(defaultServiceCode() - 1);
    const ServiceProfile &profile = *service.table->profiles[service.profile];
    for (int i = 0; i < FeePartRecord::kPhaseRows; ++i) {
        const bool there = i < profile.phaseCount;
        part.SetBool(FeePartRecord::Phase1 + i, there);
        part.SetDouble(FeePartRecord::Percent1 + i, there ? profile.phases[i].percent : 0);
        part.SetDouble(FeePartRecord::Share1 + i, 100);
    }
    part.SetDouble(FeePartRecord::UmbauProzent, microsToDouble(kDefaultSurchargeMicros));
    return part;
}

// Puts the part at iIndex into the controls; the index must be valid. It overwrites what the
// controls held, so callers check or take over the earlier input first.
void HonorarForm::pushPart(int iIndex)
{
    ++m_iUpdating;
    m_iPart = iIndex;
    PartRow &row = m_parts[iIndex];
    // The reference first, so the manager colours what differs from it.
    row.reference.PushIntoMask(this);
    // Has to follow the push, because it reads the chosen Leistungsbild from its control. With
    // false it adapts rows and captions but leaves the record's percentages alone.
    applyService(false);
    // Makes the values now shown the reference of each control. Pushing the current values
    // afterwards is what lets them stand out as changed.
    for (Tqzm *c : std::as_const(m_partControls))
        c->QzmExecute_ValToOrg();
    // An unchanged part needs no second push. For a changed one the Leistungsbild may differ from
    // the reference's, so rows and captions are adapted again.
    if (!row.current.sameInputs(row.reference)) {
        row.current.PushIntoMask(this);
        applyService(false);
    }
    {
        const QSignalBlocker block(m_lstParts);
        m_lstParts->setCurrentRow(iIndex);
    }
    m_btnRemovePart->setEnabled(m_parts.size() > 1);
    --m_iUpdating;
}

// Makes one numbered entry per part; recalculate adds names and net amounts. m_iPart must already
// be set to a part that exists, and the callers follow with pushPart and recalculate.
void HonorarForm::rebuildPartList()
{
    const QSignalBlocker block(m_lstParts);
    m_lstParts->clear();
    for (qsizetype i = 0; i < m_parts.size(); ++i)
        new QListWidgetItem(QStringLiteral("%1.").arg(i + 1), m_lstParts);
    m_lstParts->setCurrentRow(m_iPart);
    m_btnRemovePart->setEnabled(m_parts.size() > 1);
}

// Switches the controls to another part. True also when that part is already shown, false for an
// index out of range or when the shown part holds invalid text.
bool HonorarForm::showPart(int iIndex)
{
    if (iIndex < 0 || iIndex >= m_parts.size())
        return false;
    if (iIndex == m_iPart)
        return true;
    // Text that is no valid value cannot be kept in the record, so it would be lost once the
    // controls show another part. The switch is refused until it is corrected.
    for (Tqzm *c : std::as_const(m_partControls))
        if (!c->QzmInputError().isEmpty()) {
            m_oManager->refuseInvalidInput(false);
            return false;
        }
    pushPart(iIndex);
    recalculate();
    updateState();
    return true;
}

void HonorarForm::addPart()
{
    if (!m_oManager->QzmIsEditing())
        return;
    for (Tqzm *c : std::as_const(m_partControls))
        if (!c->QzmInputError().isEmpty()) {
            m_oManager->refuseInvalidInput(false);
            return;
        }
    PartRow row;
    // Current and reference are equal, so no field of the new part is coloured as changed. That
    // the part is new shows in partsChanged instead.
    row.current = row.reference = defaultPart();
    // The serial tells parts apart that hold the same inputs. If one of two parts is removed and
    // an equal one added, the count is the same as before, but the serial differs and the
    // calculation counts as changed.
    row.serial = m_iNextSerial++;
    m_parts.append(row);
    m_iPart = int(m_parts.size()) - 1;
    rebuildPartList();
    pushPart(m_iPart);
    recalculate();
    updateState();
    control<Tqzm>(QStringLiteral("qzm_CMB_HLB_Leistungsbild"))->SetFocus();
}

// Removes the shown part from memory only; its row is deleted by save, and undo brings it back.
// The last remaining part cannot be removed.
bool HonorarForm::removePart()
{
    if (!m_oManager->QzmIsEditing() || m_parts.size() < 2)
        return false;
    m_parts.removeAt(m_iPart);
    // The part after the removed one moves up and is shown. After the last it is the one before:
    // with three parts and index 2 removed, two remain and the index becomes 1.
    m_iPart = qMin(m_iPart, int(m_parts.size()) - 1);
    rebuildPartList();
    pushPart(m_iPart);
    recalculate();
    updateState();
    m_lstParts->setFocus();
    return true;
}

// Compares m_parts with m_baseParts by count, then place by place by serial and inputs. The
// references inside the rows play no part here; they serve the colouring.
bool HonorarForm::partsChanged() const
{
    // While the form puts values into its controls the question is asked
    // after each one; the answer counts once they are all there.
    if (m_iUpdating || !m_oManager || !m_oManager->QzmIsEditing())
        return false;
    if (m_parts.size() != m_baseParts.size())
        return true;
    for (qsizetype i = 0; i < m_parts.size(); ++i)
        if (m_parts.at(i).serial != m_baseParts.at(i).serial
            || !m_parts.at(i).current.sameInputs(m_baseParts.at(i).current))
            return true;
    return false;
}

// Shows m_oRecord and m_parts, which the caller has filled, and begins editing. bNew tells the
// manager whether saving will insert a row. Any earlier editing is ended first.
void HonorarForm::showRecord(bool bNew)
{
    ++m_iUpdating;
    if (m_oManager->QzmIsEditing())
        m_oManager->QzmEndeEdit();
    m_oRecord.PushIntoMask(this);
    if (m_parts.isEmpty()) {
        // A calculation holds at least one Leistungsbild.
        PartRow row;
        row.current = row.reference = defaultPart();
        row.serial = m_iNextSerial++;
        m_parts.append(row);
    }
    // Taken after the default part has been added, so that part does not count as a change by the
    // user.
    m_baseParts = m_parts;
    m_iPart = 0;
    rebuildPartList();
    pushPart(0);
    // Taking the values shown as the reference values is part of beginning to edit.
    m_oManager->QzmBeginEdit(bNew, false);
    --m_iUpdating;
    // Needs the controls filled and the parts listed, as it reads the former and writes the texts
    // of the latter.
    recalculate();
    // The computed amounts are part of what is shown, not a change by the user.
    m_oManager->QzmBeginReset(false);
    updateState();
}

// True when nothing would be lost or the user agrees to lose it. It is asked before another
// calculation is shown and before the window closes.
bool HonorarForm::mayDiscard()
{
    if (!m_oManager->QzmIsEditing() || !m_oManager->QzmIsChanged())
        return true;
    MessageRequest request;
    request.kind = MessageKind::Confirmation;
    request.title = kTitle;
    request.text = QStringLiteral("Die Änderungen an der Honorarermittlung \"%1\" wurden nicht gespeichert. Verwerfen?")
                       .arg(calculationName());
    request.buttons = MessageButtons::YesNo;
    request.defaultButton = MessageResult::No;   // Return keeps the changes
    return showMessage(request) == MessageResult::Yes;
}

// False when the user keeps unsaved changes. The parts are emptied here and showRecord adds the
// default one; m_iCurrentId 0 marks a calculation that is not stored.
bool HonorarForm::newCalculation()
{
    if (!mayDiscard())
        return false;
    m_oRecord.clear();
    m_oRecord.SetDouble(FeeRecord::USt, microsToDouble(kDefaultVatMicros));
    m_parts.clear();
    m_iCurrentId = 0;
    m_lstSaved->clearSelection();
    showRecord(true);
    if (auto *first = control<Tqzm>(QStringLiteral("qzm_EDT_HON_Buero")))
        first->SetFocus();
    return true;
}

// False when the user keeps unsaved changes, a query fails or no row has this key. Only a failed
// query is reported with a message.
bool HonorarForm::openCalculation(int iId)
{
    if (!mayDiscard())
        return false;
    QString sError =
        m_oSQX->QueryOpen(QStringLiteral("SELECT * FROM HON_Honorare WHERE HON_ID=") + m_oSQX->vI(iId));
    if (!sError.isEmpty() || m_oSQX->Eof()) {
        m_oSQX->QueryClose();
        if (!sError.isEmpty())
            showError(sError);
        return false;
    }
    m_oRecord.clear();
    m_oRecord.FillFromDbRecord(m_oSQX);
    m_oSQX->QueryClose();
    // Its Leistungsbilder in their order.
    QList<PartRow> rows;
    // HLB_Nr gives the place in the calculation and the key settles equal numbers, so the order is
    // the same at every opening.
    sError = m_oSQX->QueryOpen(QStringLiteral("SELECT * FROM HLB_Leistungsbilder WHERE HLB_HON_ID=") + m_oSQX->vI(iId)
                               + QStringLiteral(" ORDER BY HLB_Nr, HLB_ID"));
    for (; sError.isEmpty() && !m_oSQX->Eof(); m_oSQX->Next()) {
        PartRow row;
        row.current.FillFromDbRecord(m_oSQX);
        row.reference = row.current;
        row.serial = m_iNextSerial++;
        rows.append(row);
    }
    m_oSQX->QueryClose();
    if (!sError.isEmpty()) {
        showError(sError);
        return false;
    }
    // The parts are gathered in a list of their own and taken over only after the whole query has
    // succeeded. Reference and current value are the same for each, so nothing shows as changed.
    m_parts = rows;
    m_iCurrentId = iId;
    showRecord(false);
    return true;
}

bool HonorarForm::openSelected()
{
    const int iId = selectedId();
    return iId != 0 && openCalculation(iId);
}

// Copies the selected calculation, or what the form holds if that one is shown or nothing is
// selected; unsaved input then goes into the copy. Opening another one first may ask about
// changes, and a refusal ends the copying.
bool HonorarForm::copySelected()
{
    const int iId = selectedId();
    if (iId != 0 && iId != m_iCurrentId && !openCalculation(iId))
        return false;
    // What the form shows becomes a new calculation; the manager compares it
    // with nothing stored, so every field counts as entered.  Its
    // Leistungsbilder go along, as new ones of the copy.
    ++m_iUpdating;
    takeShownPart();
    const QList<FeePartRecord> shown = parts();
    m_oRecord.clear();
    m_oRecord.PullFromMask(this);
    --m_iUpdating;
    // Key and permanent identifier are emptied here and for each part below, so the copy shares no
    // identity with its source and save gives it new ones.
    m_oRecord.SetInt(FeeRecord::Id, 0);
    m_oRecord.SetString(FeeRecord::IdPerm, QString());
    m_parts.clear();
    for (FeePartRecord part : shown) {
        for (int nr : {FeePartRecord::Id, FeePartRecord::HonId})
            part.SetInt(nr, 0);
        for (int nr : {FeePartRecord::IdPerm, FeePartRecord::HonIdPerm})
            part.SetString(nr, QString());
        PartRow row;
        row.current = row.reference = part;
        row.serial = m_iNextSerial++;
        m_parts.append(row);
    }
    m_iCurrentId = 0;
    m_lstSaved->clearSelection();
    showRecord(true);
    auto *project = control<Tqzm_EDT_>(QStringLiteral("qzm_EDT_HON_Projekt"));
    // Done after showRecord has set the reference values, so the new name differs from them.
    project->SetQzmValue(project->QzmValue().trimmed() + QStringLiteral(" (Kopie)"));
    project->SetFocus();
    updateState();
    return true;
}

// The name used in questions, file names and print jobs: the project, else "Nr. 7" for a stored
// calculation with key 7, else "neu".
QString HonorarForm::calculationName() const
{
    const QString sProject = control<Tqzm_EDT_>(QStringLiteral("qzm_EDT_HON_Projekt"))->QzmValue().trimmed();
    if (!sProject.isEmpty())
        return sProject;
    return m_iCurrentId ? QStringLiteral("Nr. %1").arg(m_iCurrentId) : QStringLiteral("neu");
}

bool HonorarForm::deleteSelected()
{
    const int iId = selectedId();
    if (iId == 0)
        return false;
    // Takes the name from the list entry: of "7. Haus A. Nord" and the lines below it, the first
    // line is kept and all after the first ". " gives "Haus A. Nord".
    QString sName = m_lstSaved->currentItem()->text().section(u'\n', 0, 0);
    sName = sName.section(QStringLiteral(". "), 1);
    MessageRequest request;
    request.kind = MessageKind::Confirmation;
    request.title = kTitle;
    request.text = QStringLiteral("Soll die Honorarermittlung \"%1\" gelöscht werden?").arg(sName);
    request.buttons = MessageButtons::YesNo;
    request.defaultButton = MessageResult::No;   // Return keeps the calculation
    if (showMessage(request) != MessageResult::Yes)
        return false;
    bool bMissing = false;
    // The calculation, its Leistungsbilder and the audit line go together.
    const QString sError = m_oSQX->runTransaction([&]() -> QString {
        const QString sStep = m_oSQX->Execute(QStringLiteral("DELETE FROM HLB_Leistungsbilder WHERE HLB_HON_ID=")
                                              + m_oSQX->vI(iId));
        if (!sStep.isEmpty())
            return sStep;
        return m_oSQX->deleteRow(FeeRecord::tableName(), QStringLiteral("HON_ID"), iId, sName, &bMissing);
    });
    if (!bMissing && !sError.isEmpty()) {
        showMessage(MessageKind::Warning, kTitle,
                    QStringLiteral("Die Honorarermittlung \"%1\" wurde nicht gelöscht, es ist nichts verloren gegangen.\n")
                            .arg(sName)
                        + marksAsParagraphs(logLineMessage(sError)));
        return false;
    }
    if (bMissing)
        showMessage(MessageKind::Information, kTitle,
                    QStringLiteral("Die Honorarermittlung \"%1\" gibt es nicht mehr; sie wurde inzwischen an einem "
                                   "anderen Arbeitsplatz gelöscht.")
                        .arg(sName));
    // Also reached when the row was already missing, so the stale entry leaves the list; the
    // result is false in that case.
    reloadList(0);
    if (iId == m_iCurrentId) {
        // The calculation shown is gone: what the form holds stays, as a new
        // one, its Leistungsbilder as new ones too.
        m_iCurrentId = 0;
        for (PartRow &row : m_parts)
            row.current.SetInt(FeePartRecord::Id, 0);
        m_oManager->SetQzmNewRecordModus(true);
        updateState();
    }
    return !bMissing;
}

// Checks the input, collects everything to be written, stores it in one transaction and then reads
// the calculation back. False when nothing is being edited, the input is refused or storing fails.
bool HonorarForm::save()
{
    if (!m_oManager->QzmIsEditing())
        return false;
    if (m_oManager->refuseSaving(false))
        return false;
    const QString sTable = FeeRecord::tableName();
    // Must come before changedColumns, parts and calculation, which are to see the latest input.
    // All of them are read before the transaction, so a second run writes the same values.
    takeShownPart();
    QStringList changed = m_oManager->changedColumns(false);
    if (partsChanged())
        changed.append(FeePartRecord::tableName());
    const QString sChanged = changed.join(QLatin1Char(','));
    const QList<FeePartRecord> rows = parts();
    const FeeCalculation calc = calculation();
    // A calculation without a stored key is inserted in any case, whatever mode the manager is in.
    const bool bNew = m_oManager->QzmNewRecordModus() || m_iCurrentId == 0;
    if (bNew) {
        m_oRecord.clear();
        m_oRecord.PullFromMask(this);
    }
    // The Leistungsbilder stored before that the calculation no longer holds.
    QList<int> removed;
    if (!bNew)
        for (const PartRow &base : std::as_const(m_baseParts)) {
            const int iPart = base.current.GetInt(FeePartRecord::Id);
            if (iPart != 0 && std::none_of(rows.cbegin(), rows.cend(), [iPart](const FeePartRecord &r) {
                    return r.GetInt(FeePartRecord::Id) == iPart;
                }))
                removed.append(iPart);
        }
    // Taken once, so all parts stored by this save carry the same time and user.
    const TDateTime now = fromQDateTime(QDateTime::currentDateTime());
    const QString sUser = m_oSQX->correctionUserName();
    int iId = 0;
    bool bShown = false;     // the manager has told the user why nothing was saved
    bool bMissing = false;   // the calculation was deleted at another workstation meanwhile
    // The calculation, every Leistungsbild and the audit line are stored
    // together or not at all; when the server ends the transaction (a
    // deadlock) it runs again from its start.
    const QString sError = m_oSQX->runTransaction([&]() -> QString {
        QString sStep;
        QString sPerm;
        if (bNew) {
            iId = m_oManager->insertRecord(&m_oRecord, m_oSQX, &sStep);
            // No key and no error text means that the manager has spoken to the user itself. The
            // text returned makes the transaction fail, and bShown prevents a second message.
            if (iId == 0 && sStep.isEmpty()) {
                bShown = true;
                return QStringLiteral("Nicht gespeichert.");
            }
            if (!sStep.isEmpty())
                return sStep;
            // The parts need the permanent identifier of the new row, so it is read back within
            // the same transaction. For an existing calculation it comes from the record loaded.
            sStep = m_oSQX->QueryOpen(QStringLiteral("SELECT HON_ID_PERM FROM HON_Honorare WHERE HON_ID=") + m_oSQX->vI(iId));
            if (sStep.isEmpty())
                sPerm = m_oSQX->gS(QStringLiteral("HON_ID_PERM"));
            m_oSQX->QueryClose();
            if (!sStep.isEmpty())
                return sStep;
        } else {
            QString sSQL;
            iId = m_oManager->QzmSQLUpdate(sSQL, m_iCurrentId, false, true);
            if (iId == 0) {
                bShown = true;
                return QStringLiteral("Nicht gespeichert.");
            }
            // If the row is gone, bMissing is set, and the message after the transaction says so
            // instead of a general error.
            sStep = m_oSQX->executeRowUpdate(sSQL, sTable, QStringLiteral("HON_ID"), iId, &bMissing);
            if (!sStep.isEmpty())
                return sStep;
            sPerm = m_oRecord.GetString(FeeRecord::IdPerm);
        }
        for (const int iPart : std::as_const(removed)) {
            sStep = m_oSQX->Execute(QStringLiteral("DELETE FROM HLB_Leistungsbilder WHERE HLB_ID=") + m_oSQX->vI(iPart));
            if (!sStep.isEmpty())
                return sStep;
        }
        for (qsizetype i = 0; i < rows.size(); ++i) {
            // Works on a copy, so rows stays unchanged and a repeated transaction starts from the
            // same values.
            FeePartRecord part = rows.at(i);
            part.SetInt(FeePartRecord::HonId, iId);
            part.SetString(FeePartRecord::HonIdPerm, sPerm);
            // Numbers the parts anew from 1 in their order on screen, which closes gaps left by
            // removed ones.
            part.SetInt(FeePartRecord::Nr, int(i) + 1);
            // A calculation without a fee can be stored too, with net amounts of 0. The bound on i
            // is needed because a refused calculation holds a single part, however many rows there
            // are.
            const bool bComputed = calc.outcome() == FeeOutcome::Fee && i < calc.parts.size();
            part.SetDouble(FeePartRecord::Netto, bComputed ? centsToDouble(calc.parts.at(i).net) : 0);
            part.SetDate(FeePartRecord::Standkorr, now);
            part.SetString(FeePartRecord::KrzKorr, sUser);
            // Under a new calculation each part is inserted. Otherwise its key decides: 0 means it
            // has not been stored yet, any other key is updated.
            if (bNew || part.GetInt(FeePartRecord::Id) == 0) {
                part.SetString(FeePartRecord::IdPerm, QUuid::createUuid().toString(QUuid::WithBraces).toUpper());
                sStep = m_oSQX->insertWithNewKey(FeePartRecord::tableName(), QStringLiteral("HLB_ID"), [&](qint32 iKey) {
                    return part.insertStatement(*m_oSQX, iKey);
                });
            } else {
                sStep = m_oSQX->Execute(part.updateStatement(*m_oSQX));
            }
            if (!sStep.isEmpty())
                return sStep;
        }
        const QString sLogError =
            m_oSQX->writeAuditLine(bNew ? QStringLiteral("INSERT") : QStringLiteral("UPDATE"), sChanged, sTable, iId);
        // Without transactions the calculation stands and the lost line is in the error log.
        return m_oSQX->inTransaction() ? sLogError : QString();
    });
    // Tested before the error text, since a missing row may come with one and has its own message.
    if (bMissing) {
        showMessage(MessageKind::Warning, kTitle, TSQX::rowMissingText(sTable, m_iCurrentId));
        return false;
    }
    if (!sError.isEmpty()) {
        if (!bShown)
            showError(sError);
        return false;
    }
    reloadList(iId);
    // Ends the editing first, so mayDiscard in openCalculation does not ask about changes just
    // stored. Reading the calculation back gives new parts their keys; without these the next save
    // would insert them again.
    m_oManager->QzmEndeEdit();
    m_iCurrentId = 0;
    return openCalculation(iId);
}

// Lets the manager reset the controls, then restores the parts from m_baseParts. Added parts
// vanish and removed ones return, since nothing was written yet.
void HonorarForm::undo()
{
    ++m_iUpdating;
    m_oManager->QzmRueckEdit(false);
    m_parts = m_baseParts;
    // The shown part may lie beyond the restored list: with the third of three chosen and two
    // stored, the second is shown.
    m_iPart = qMin(m_iPart, int(m_parts.size()) - 1);
    rebuildPartList();
    pushPart(m_iPart);
    --m_iUpdating;
    recalculate();
    updateState();
}

// Fits the phase rows, captions and units to the chosen Leistungsbild. With true, for a
// Leistungsbild newly picked by the user, each visible phase gets the profile's percentage, a
// share of 100 and its tick. With false the values stay, as when a record is shown.
void HonorarForm::applyService(bool bResetPercentages)
{
    const ServiceChoice *service = chosenService();
    const ServiceProfile *profile = service ? service->table->profiles[service->profile] : nullptr;
    ++m_iUpdating;
    for (int i = 0; i < FeePartRecord::kPhaseRows; ++i) {
        auto *check = control<Tqzm_CHK_>(QStringLiteral("qzm_CHK_HLB_LPH%1").arg(i + 1));
        auto *percent = control<Tqzm_EDC_>(QStringLiteral("qzm_EDC_HLB_LPH%1P").arg(i + 1));
        auto *share = control<Tqzm_EDC_>(QStringLiteral("qzm_EDC_HLB_LPH%1T").arg(i + 1));
        // Rows the profile does not have are only hidden; their controls keep their values, and
        // partInput stops at phaseCount, so these do not enter the fee.
        const bool shown = profile && i < profile->phaseCount;
        check->setVisible(shown);
        percent->setVisible(shown);
        share->setVisible(shown);
        if (!shown)
            continue;
        const FeePhase &phase = profile->phases[i];
        const QString lph = QString::fromUtf8(phase.lph);
        const QString name = QString::fromUtf8(phase.name);
        // A long name ("Objektüberwachung – Bauüberwachung und Dokumentation")
        // is captioned by its first part, so the row's number stays in sight;
        // the whole name is the tooltip and the accessible name.
        QString shortName = name;
        if (shortName.size() > 34 && shortName.contains(QStringLiteral(" – ")))
            shortName = shortName.section(QStringLiteral(" – "), 0, 0);
        // Alt with the row's digit reaches the phase, whatever the phase is called.
        const QString caption = lph == QString::number(i + 1)
                                    ? QStringLiteral("LPH &%1  %2").arg(i + 1).arg(shortName)
                                    : QStringLiteral("&%1  Teil %2: %3").arg(i + 1).arg(lph, shortName);
        // A new caption lays the row out anew: only where it changes.
        if (check->GetLabel_Caption() != caption)
            check->SetLabel_Caption(caption);
        check->setToolTip(QStringLiteral("Leistungsphase %1: %2").arg(lph, name));
        check->setAccessibleName(QStringLiteral("Leistungsphase %1 %2").arg(lph, name));
        percent->setAccessibleName(QStringLiteral("Prozentsatz der Leistungsphase %1").arg(lph));
        share->setAccessibleName(QStringLiteral("Beauftragter Teil der Leistungsphase %1").arg(lph));
        if (bResetPercentages) {
            percent->SetQzmValue(phase.percent);
            share->SetQzmValue(100);
            check->SetQzmValue(true);
        }
    }
    if (service) {
        // The key "aK" is an amount in euros; any other key name serves as the unit itself.
        const QString unit = QString::fromLatin1(service->table->keyName);
        auto *key = control<Tqzm_EDC_>(QStringLiteral("qzm_EDC_HLB_aK"));
        setCaptions(key, unit == QLatin1String("aK") ? QStringLiteral("Anre&chenbare Kosten")
                                                     : QStringLiteral("Anre&chenbare Größe"),
                    unit == QLatin1String("aK") ? QStringLiteral("€") : unit);
    }
    applyNebenkostenKind();
    // Remembers the code that rows and captions now stand for, 0 for none. controlChanged compares
    // with it to see whether the Leistungsbild has really changed.
    m_iShownService = service ? int(service - serviceChoices().constData()) + 1 : 0;
    --m_iUpdating;
}

// One field serves for both kinds, so its caption, unit and decimals follow the tick: two decimals
// for an amount, four for a percentage. The value itself is not converted.
void HonorarForm::applyNebenkostenKind()
{
    const bool amount = control<Tqzm_CHK_>(QStringLiteral("qzm_CHK_HLB_NKBetrag"))->QzmValue();
    auto *field = control<Tqzm_EDC_>(QStringLiteral("qzm_EDC_HLB_Nebenkosten"));
    setCaptions(field, amount ? QStringLiteral("Nebenk&ostenbetrag") : QStringLiteral("Nebenk&ostensatz"),
                amount ? QStringLiteral("€") : QStringLiteral("%"));
    const QString format = amount ? QStringLiteral(",0.00;-,0.00") : QStringLiteral("0.00##;-0.00##");
    if (field->GetQzmDblDisplayFormat() != format) {
        field->SetQzmDblDisplayFormat(format);
        field->SetQzmDblDecimals(amount ? 2 : 4);
    }
}

// The path of every change by the user. The order counts: controls that depend on the changed one
// are adapted first, then the part is taken from the controls, then the fee is computed from the
// parts.
void HonorarForm::controlChanged(Tqzm *changed)
{
    if (m_iUpdating)
        return;
    if (changed && changed->objectName() == QLatin1String("qzm_CMB_HLB_Leistungsbild")) {
        const ServiceChoice *service = chosenService();
        // The same Leistungsbild reported again must not reset the phases, or percentages agreed
        // by hand would be lost.
        if (service && int(service - serviceChoices().constData()) + 1 != m_iShownService)
            applyService(true);
    }
    if (changed && changed->objectName() == QLatin1String("qzm_CHK_HLB_NKBetrag")) {
        ++m_iUpdating;
        applyNebenkostenKind();
        --m_iUpdating;
    }
    // The Leistungsbild shown holds what its controls hold, before the
    // manager asks whether anything changed.
    if (changed && m_partControls.contains(changed))
        takeShownPart();
    recalculate();
    updateState();
}

// Turns a stored part into the input of the calculation. Returns a German message at the first
// value that cannot be used; part is then only partly filled and is dropped by calculation().
QString HonorarForm::partInput(const FeePartRecord &record, FeePartInput &part) const
{
    const int code = record.GetInt(FeePartRecord::Leistungsbild);
    const QList<ServiceChoice> &choices = serviceChoices();
    if (code < 1 || code > choices.size())
        return QStringLiteral("Bitte ein Leistungsbild wählen.");
    const ServiceChoice &service = choices.at(code - 1);
    part.table = service.table;
    part.profile = service.profile;
    const ServiceProfile &profile = *service.table->profiles[service.profile];

    const int zone = record.GetInt(FeePartRecord::Zone);
    if (zone == kZoneFromPoints) {
        part.zoneFromPoints = true;
        const QString text = record.GetString(FeePartRecord::Punkte);
        // Commas, semicolons and blanks separate the points, and empty pieces are skipped: "4,
        // 6;3" gives 4, 6 and 3, while "4, 5x" is refused with "5x" named. An empty text gives no
        // points and is no error at this place.
        for (const QString &piece : text.split(QRegularExpression(QStringLiteral("[,;\\s]+")), Qt::SkipEmptyParts)) {
            bool ok = false;
            const int points = piece.toInt(&ok);
            if (!ok)
                return QStringLiteral("Punkte: „%1“ ist keine ganze Zahl.").arg(piece);
            part.points.append(points);
        }
    } else if (zone < 1 || zone > service.table->zones) {
        return QStringLiteral("Die %1 hat die Honorarzonen I bis %2; bitte eine davon wählen.")
            .arg(feeTableName(*service.table), romanZone(service.table->zones));
    } else {
        part.zone = zone;
    }

    if (record.GetDouble(FeePartRecord::aK) <= 0)
        return service.table->keyName == QLatin1String("aK")
                   ? QStringLiteral("Bitte die anrechenbaren Kosten (größer als 0) eingeben.")
                   : QStringLiteral("Bitte die anrechenbare Größe (größer als 0) eingeben.");
    part.keyMicros = microsOf(record.GetDouble(FeePartRecord::aK));

    const int rate = record.GetInt(FeePartRecord::Satz);
    // A code outside the list leaves rateGiven as it was, so no rate is passed on as given.
    if (rate >= 1 && rate <= int(kNamedRates.size())) {
        part.rateMicros = std::llround(kNamedRates[std::size_t(rate - 1)].rate * kMicro);
        part.rateName = QString::fromUtf8(kNamedRates[std::size_t(rate - 1)].name);
        part.rateGiven = true;
    }

    // The percentages: the one of the regulation or an agreed one, and the share of the phase.
    const auto percent = [&record](int nr, const QString &name, qint64 &micros) -> QString {
        // Shared check for all percentages: a negative value gives a message with the field's name
        // and leaves micros untouched, others are rounded to four decimals.
        const double value = record.GetDouble(nr);
        if (value < 0)
            return QStringLiteral("%1: kein negativer Prozentsatz").arg(name);
        micros = microsOf(percentOf(value));
        return QString();
    };
    part.phasesGiven = true;
    // Only ticked phases are ordered, and their percentages are the only ones checked; a wrong
    // value in a row not commissioned does not block the calculation.
    for (int i = 0; i < FeePartRecord::kPhaseRows && i < profile.phaseCount; ++i) {
        if (!record.GetBool(FeePartRecord::Phase1 + i))
            continue;
        PhaseOrder order;
        order.lph = QString::fromUtf8(profile.phases[i].lph);
        qint64 micros = 0;
        if (QString error = percent(FeePartRecord::Percent1 + i, QStringLiteral("Prozentsatz der Leistungsphase %1").arg(order.lph), micros);
            !error.isEmpty())
            return error;
        // A percentage counts as agreed only where it differs from the profile's. With 25 in the
        // profile, an entry of 25 gives 25000000 on both sides and is not marked, 24.5 gives
        // 24500000 and is.
        if (micros != std::llround(profile.phases[i].percent * kMicro))
            order.agreedMicros = micros;
        if (QString error = percent(FeePartRecord::Share1 + i, QStringLiteral("Beauftragter Teil der Leistungsphase %1").arg(order.lph),
                                    order.shareMicros);
            !error.isEmpty())
            return error;
        part.phases.append(order);
    }
    // The tick decides, not the rate: with 0 per cent the surcharge still counts as agreed.
    if (record.GetBool(FeePartRecord::Umbau)) {
        part.surcharge = true;
        qint64 micros = 0;
        if (QString error = percent(FeePartRecord::UmbauProzent, QStringLiteral("Zuschlagssatz"), micros); !error.isEmpty())
            return error;
        part.surchargeMicros = micros;
    }
    const double nebenkosten = record.GetDouble(FeePartRecord::Nebenkosten);
    if (record.GetBool(FeePartRecord::NebenkostenBetrag)) {
        if (nebenkosten < 0)
            return QStringLiteral("Nebenkostenbetrag: kein negativer Betrag");
        // An amount of 0 leaves the kind as it was, so it counts as not entered; the percentage
        // below is treated alike. Amounts are kept in whole cents: 150.50 becomes 15050.
        if (nebenkosten > 0) {
            part.nebenkosten = NebenkostenKind::Amount;
            part.nebenkostenAmount = std::llround(nebenkosten * 100);
        }
    } else {
        qint64 micros = 0;
        if (QString error = percent(FeePartRecord::Nebenkosten, QStringLiteral("Nebenkostensatz"), micros); !error.isEmpty())
            return error;
        if (micros > 0) {
            part.nebenkosten = NebenkostenKind::Percent;
            part.nebenkostenMicros = micros;
        }
    }
    return QString();
}

// Computes from the parts in memory, not from their controls; only invalid text and the
// Umsatzsteuer are looked up on screen. Any obstacle gives a calculation with one refused part
// that carries the message, so callers need not handle a separate error.
FeeCalculation HonorarForm::calculation() const
{
    const auto refused = [](const QString &message) {
        FeeCalculation c;
        FeePart p;
        p.outcome = FeeOutcome::Refused;
        p.message = message;
        c.parts.append(p);
        return c;
    };
    const QList<FeePartRecord> records = parts();
    // Which Leistungsbild a message is about, where there are several.
    const auto of = [&records](qsizetype i, const QString &message) {
        return records.size() > 1 ? QStringLiteral("Leistungsbild %1: %2").arg(i + 1).arg(message) : message;
    };
    // Text in a field of the Leistungsbild shown that is no number is no value of it.
    for (const Tqzm *c : m_partControls)
        if (const QString error = c->QzmInputError(); !error.isEmpty())
            return refused(of(m_iPart, QStringLiteral("%1: %2").arg(
                withoutMnemonics(c->GetLabel_Caption().isEmpty() ? c->accessibleName() : c->GetLabel_Caption()), error)));
    QList<FeePartInput> inputs;
    for (qsizetype i = 0; i < records.size(); ++i) {
        FeePartInput input;
        if (const QString error = partInput(records.at(i), input); !error.isEmpty())
            return refused(of(i, error));
        inputs.append(input);
    }
    auto *vatField = control<Tqzm_EDC_>(QStringLiteral("qzm_EDC_HON_USt"));
    // Without this test, text that is no number would be computed as some value the user did not
    // enter.
    if (const QString error = vatField->QzmInputError(); !error.isEmpty())
        return refused(QStringLiteral("Umsatzsteuer: %1").arg(error));
    if (vatField->QzmValue() < 0)
        return refused(QStringLiteral("Umsatzsteuer: kein negativer Prozentsatz"));
    FeeCalculation c = FeeCalculation::compute(inputs, microsOf(percentOf(vatField->QzmValue())), true);
    // Messages from the calculation get the number of their part as well, unless they already
    // begin with it.
    if (records.size() > 1)
        for (qsizetype i = 0; i < c.parts.size(); ++i)
            if (c.parts[i].outcome != FeeOutcome::Fee && !c.parts[i].message.startsWith(QStringLiteral("Leistungsbild ")))
                c.parts[i].message = of(i, c.parts[i].message);
    return c;
}

// Takes the values on screen, so the sheet shows unsaved input too. Its date is the day it is
// made, not the day of saving.
FeeSheet HonorarForm::sheet() const
{
    FeeSheet s;
    s.office = control<Tqzm_EDT_>(QStringLiteral("qzm_EDT_HON_Buero"))->QzmValue();
    s.client = control<Tqzm_EDT_>(QStringLiteral("qzm_EDT_HON_Auftraggeber"))->QzmValue();
    s.consumer = control<Tqzm_CHK_>(QStringLiteral("qzm_CHK_HON_Verbraucher"))->QzmValue();
    s.project = control<Tqzm_EDT_>(QStringLiteral("qzm_EDT_HON_Projekt"))->QzmValue();
    s.date = QDate::currentDate();
    s.calculation = calculation();
    return s;
}

QString HonorarForm::derivationText() const
{
    return m_txtDerivation->toPlainText();
}

// Computes the fee and writes it to the derivation, the two amount fields and the list of parts.
// The list must already have an entry for each part, as only the texts are set here.
void HonorarForm::recalculate()
{
    const FeeCalculation c = calculation();
    QStringList lines;
    // With several Leistungsbilder each one's steps are headed by its number,
    // and the total stands apart: a part's steps begin with its table's name.
    qsizetype next = 0;
    // A line that begins with the table name of the part awaited opens that part's section, and
    // next moves on. Two parts of the same table therefore get the headings 1 and 2 in turn.
    for (const QString &line : c.derivation()) {
        if (c.parts.size() > 1 && next < c.parts.size() && c.parts.at(next).input.table
            && line.startsWith(feeTableName(*c.parts.at(next).input.table) + QLatin1Char(':'))) {
            if (next > 0)
                lines.append(QString());
            const ServiceProfile *profile = c.parts.at(next).profile();
            lines.append(QStringLiteral("Leistungsbild %1: %2").arg(next + 1).arg(profile ? QString::fromUtf8(profile->name)
                                                                                          : QString()));
            ++next;
        } else if (c.parts.size() > 1 && line.startsWith(QStringLiteral("Summe netto"))) {
            lines.append(QString());
        }
        lines.append(line);
    }
    if (lines.isEmpty())
        lines.append(c.message());
    const bool ok = c.outcome() == FeeOutcome::Fee;
    if (ok)
        lines << QString() << QStringLiteral("Honorar netto: %1").arg(germanEuros(c.net))
              << QStringLiteral("Umsatzsteuer %1: %2").arg(germanPercent(c.vatMicros), germanEuros(c.vat))
              << QStringLiteral("Honorar brutto: %1").arg(germanEuros(c.gross));
    m_txtDerivation->setPlainText(lines.join(u'\n'));
    // Without the raised counter, setting the amounts would lead through controlChanged back into
    // recalculate. A calculation without a fee shows 0 in both fields.
    ++m_iUpdating;
    control<Tqzm_EDC_>(QStringLiteral("qzm_EDC_HON_Netto"))->SetQzmValue(ok ? centsToDouble(c.net) : 0);
    control<Tqzm_EDC_>(QStringLiteral("qzm_EDC_HON_Brutto"))->SetQzmValue(ok ? centsToDouble(c.gross) : 0);
    --m_iUpdating;

    // Each Leistungsbild in the list with its net amount.
    const QList<FeePartRecord> records = parts();
    const QList<ServiceChoice> &choices = serviceChoices();
    for (qsizetype i = 0; i < records.size() && i < m_lstParts->count(); ++i) {
        const int code = records.at(i).GetInt(FeePartRecord::Leistungsbild);
        QString sText = QStringLiteral("%1. %2").arg(i + 1).arg(code >= 1 && code <= choices.size()
                                                                   ? choices.at(code - 1).text
                                                                   : QStringLiteral("(kein Leistungsbild)"));
        // A refused calculation may hold one part for several records, so the places match only if
        // the counts agree. Otherwise each entry shows a dash.
        const bool computed = c.parts.size() == records.size() && c.parts.at(i).outcome == FeeOutcome::Fee;
        sText += QStringLiteral("\n    netto ") + (computed ? germanEuros(c.parts.at(i).net) : QStringLiteral("–"));
        if (m_lstParts->item(int(i))->text() != sText)
            m_lstParts->item(int(i))->setText(sText);
    }
}

void HonorarForm::updateState()
{
    // The manager sets its buttons after a change of a control; a
    // Leistungsbild added, removed or shown is no such change.
    if (m_oManager->QzmIsEditing()) {
        const bool bChanged = m_oManager->QzmIsChanged();
        for (QPushButton *button : {m_oManager->QzmButtonSpeichern(), m_oManager->QzmButtonRueck()})
            if (button)
                button->setEnabled(bChanged);
    }
    QString sText = m_iCurrentId ? QStringLiteral("Ermittlung Nr. %1").arg(m_iCurrentId) : QStringLiteral("Neue Ermittlung");
    if (m_oManager->QzmIsChanged())
        sText += QStringLiteral(" – geändert, nicht gespeichert");
    m_lblState->setText(sText);
}

// Shows a failure to the user and returns it as well; empty means the file was written.
QString HonorarForm::writePdf(const QString &sPath)
{
    const QString sError = writeFeeSheetPdf(sPath, sheet());
    if (!sError.isEmpty())
        showMessage(MessageKind::Warning, kTitle, sError);
    return sError;
}

QString HonorarForm::print(QPrinter &printer)
{
    const QString sError = printFeeSheet(printer, sheet());
    if (!sError.isEmpty())
        showMessage(MessageKind::Warning, kTitle, sError);
    return sError;
}

void HonorarForm::choosePdf()
{
    QString sName = calculationName();
    // Characters that file names may not contain on Windows become underscores: "A/B: Neubau" is
    // suggested as "A_B_ Neubau".
    sName.replace(QRegularExpression(QStringLiteral("[/\\\\:*?\"<>|]")), QStringLiteral("_"));
    const QString sSuggested = QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
                                   .filePath(QStringLiteral("Honorarermittlung %1.pdf").arg(sName));
    // An empty path means the dialog was cancelled, and nothing is written.
    const QString sPath = m_fnPdfPath ? m_fnPdfPath(sSuggested) : QString();
    if (!sPath.isEmpty())
        writePdf(sPath);
}

void HonorarForm::choosePrinter()
{
    QPrinter printer(QPrinter::HighResolution);
    // Page size and margins (20 mm at the sides, 18 mm above and below) are set before the dialog
    // opens, so the user's choice there comes last.
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageMargins(QMarginsF(20, 18, 20, 18), QPageLayout::Millimeter);
    printer.setDocName(QStringLiteral("Honorarermittlung %1").arg(calculationName()));
    if (m_fnPrintDialog && m_fnPrintDialog(printer))
        print(printer);
}

// Also reached by the button btnBeenden, which calls close(). Ignoring the event keeps the window
// open with its changes.
void HonorarForm::closeEvent(QCloseEvent *event)
{
    if (!mayDiscard()) {
        event->ignore();
        return;
    }
    event->accept();
}

} // namespace qz::honorar
