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
#include "util/cmod_string.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>

#include <optional>

#include <cmath>

namespace qz::honorar {
namespace {

const QString kTitle = QStringLiteral("Honorarermittlung");

// The zone code of the list "Honorarzone" that takes the zone from the points.
constexpr int kZoneFromPoints = 9;
// A new calculation: zone III, Basissatz (§ 7 Abs. 1: without an agreement the
// Basishonorarsatz applies), Umbauzuschlag 20 % once agreed, USt 19 %.
constexpr int kDefaultZone = 3;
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
    return std::llround(value * 10000.0) * 100;
}

double percentOf(double percent)
{
    return std::round(percent * 1e4) / 1e4;
}

} // namespace

const QList<ServiceChoice> &serviceChoices()
{
    static const QList<ServiceChoice> choices = [] {
        QList<ServiceChoice> list;
        for (const FeeRangeTable &table : feeRangeTables()) {
            const QString title = QString::fromUtf8(table.title);
            for (int p = 0; p < table.profileCount; ++p) {
                const QString name = QString::fromUtf8(table.profiles[p]->name);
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

template <class T>
T *HonorarForm::control(const QString &sName) const
{
    return findChild<T *>(sName);
}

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

QString HonorarForm::open()
{
    // The stored form is compiled in; the kit's controls finish once their properties are set.
    Ui::HonorarForm layout;
    layout.setupUi(this);
    qz::notifyLoaded(this);
    m_lstSaved = layout.lstErmittlungen;
    m_txtDerivation = layout.txtHerleitung;
    m_lblState = layout.lblStand;

    // The Leistungsbilder of every Honorartafel, before any value is taken as a reference.
    QStringList codes;
    const QList<ServiceChoice> &choices = serviceChoices();
    for (qsizetype i = 0; i < choices.size(); ++i)
        codes.append(QStringLiteral("%1;%2").arg(i + 1).arg(choices.at(i).text));
    layout.qzm_CMB_HON_Leistungsbild->QzmFillCodes(codes);

    m_oSQX = new TSQX(this);
    m_oSQX->SetUserLogin(m_oProfile);
    m_oSQX->SetAppConnection(m_oLog);

    m_oManager = new TQZM_(this);
    m_oManager->SetQzmMaskenName(objectName());
    m_oManager->SetQzmTableName(FeeRecord::tableName());
    m_oManager->SetUserLogin(m_oProfile);
    m_oManager->SetQzmButtonSpeichern(layout.btnSpeichern);
    m_oManager->SetQzmButtonRueck(layout.btnRueck);
    for (Tqzm *c : findChildren<Tqzm *>()) {
        c->SetQZM(m_oManager);
        connect(c, &Tqzm::OnChange, this, &HonorarForm::controlChanged);
    }

    connect(layout.btnNeu, &QPushButton::clicked, this, &HonorarForm::newCalculation);
    connect(layout.btnOeffnen, &QPushButton::clicked, this, &HonorarForm::openSelected);
    connect(layout.btnKopieren, &QPushButton::clicked, this, &HonorarForm::copySelected);
    connect(layout.btnLoeschen, &QPushButton::clicked, this, &HonorarForm::deleteSelected);
    connect(layout.btnSpeichern, &QPushButton::clicked, this, &HonorarForm::save);
    connect(layout.btnRueck, &QPushButton::clicked, this, &HonorarForm::undo);
    connect(layout.btnPdf, &QPushButton::clicked, this, &HonorarForm::choosePdf);
    connect(layout.btnDrucken, &QPushButton::clicked, this, &HonorarForm::choosePrinter);
    connect(layout.btnBeenden, &QPushButton::clicked, this, &QWidget::close);
    connect(m_lstSaved, &QListWidget::itemActivated, this, [this] { openSelected(); });

    QString sError = createFrameworkTables(*m_oSQX);
    if (sError.isEmpty())
        sError = createTableUnlessThere(*m_oSQX, FeeRecord::tableName(), FeeRecord::tableDescription());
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
        const Cents gross = std::llround(m_oSQX->gR(QStringLiteral("HON_Brutto")) * 100);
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

int HonorarForm::selectedId() const
{
    const QListWidgetItem *item = m_lstSaved->currentItem();
    return item && item->isSelected() ? item->data(Qt::UserRole).toInt() : 0;
}

const ServiceChoice *HonorarForm::chosenService() const
{
    const int code = control<Tqzm_CMB_>(QStringLiteral("qzm_CMB_HON_Leistungsbild"))->QzmValue();
    const QList<ServiceChoice> &choices = serviceChoices();
    return code >= 1 && code <= choices.size() ? &choices.at(code - 1) : nullptr;
}

void HonorarForm::showRecord(bool bNew)
{
    ++m_iUpdating;
    if (m_oManager->QzmIsEditing())
        m_oManager->QzmEndeEdit();
    m_oRecord.PushIntoMask(this);
    applyService(false);
    m_oManager->QzmBeginReset(false);
    m_oManager->QzmBeginEdit(bNew, false);
    --m_iUpdating;
    recalculate();
    // The computed amounts are part of what is shown, not a change by the user.
    m_oManager->QzmBeginReset(false);
    updateState();
}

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

bool HonorarForm::newCalculation()
{
    if (!mayDiscard())
        return false;
    m_oRecord.clear();
    m_oRecord.SetInt(FeeRecord::Leistungsbild, defaultServiceCode());
    m_oRecord.SetInt(FeeRecord::Zone, kDefaultZone);
    m_oRecord.SetInt(FeeRecord::Satz, kDefaultRate);
    const ServiceChoice &service = serviceChoices().at(defaultServiceCode() - 1);
    const ServiceProfile &profile = *service.table->profiles[service.profile];
    for (int i = 0; i < FeeRecord::kPhaseRows && i < profile.phaseCount; ++i) {
        m_oRecord.SetBool(FeeRecord::Phase1 + i, true);
        m_oRecord.SetDouble(FeeRecord::Percent1 + i, profile.phases[i].percent);
    }
    m_oRecord.SetDouble(FeeRecord::UmbauProzent, microsToDouble(kDefaultSurchargeMicros));
    m_oRecord.SetDouble(FeeRecord::USt, microsToDouble(kDefaultVatMicros));
    m_iCurrentId = 0;
    m_lstSaved->clearSelection();
    showRecord(true);
    if (auto *first = control<Tqzm>(QStringLiteral("qzm_EDT_HON_Buero")))
        first->SetFocus();
    return true;
}

bool HonorarForm::openCalculation(int iId)
{
    if (!mayDiscard())
        return false;
    const QString sError =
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
    m_iCurrentId = iId;
    showRecord(false);
    return true;
}

bool HonorarForm::openSelected()
{
    const int iId = selectedId();
    return iId != 0 && openCalculation(iId);
}

bool HonorarForm::copySelected()
{
    const int iId = selectedId();
    if (iId != 0 && iId != m_iCurrentId && !openCalculation(iId))
        return false;
    // What the form shows becomes a new calculation; the manager compares it
    // with nothing stored, so every field counts as entered.
    ++m_iUpdating;
    m_oRecord.clear();
    m_oRecord.PullFromMask(this);
    --m_iUpdating;
    m_oRecord.SetInt(FeeRecord::Id, 0);
    m_oRecord.SetString(FeeRecord::IdPerm, QString());
    m_iCurrentId = 0;
    m_lstSaved->clearSelection();
    showRecord(true);
    auto *project = control<Tqzm_EDT_>(QStringLiteral("qzm_EDT_HON_Projekt"));
    project->SetQzmValue(project->QzmValue().trimmed() + QStringLiteral(" (Kopie)"));
    project->SetFocus();
    updateState();
    return true;
}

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
    const QString sError = m_oSQX->deleteRow(FeeRecord::tableName(), QStringLiteral("HON_ID"), iId, sName, &bMissing);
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
    reloadList(0);
    if (iId == m_iCurrentId) {
        // The calculation shown is gone: what the form holds stays, as a new one.
        m_iCurrentId = 0;
        m_oManager->SetQzmNewRecordModus(true);
        updateState();
    }
    return !bMissing;
}

bool HonorarForm::save()
{
    if (!m_oManager->QzmIsEditing())
        return false;
    if (m_oManager->refuseInvalidInput(false))
        return false;
    if (m_oManager->refuseMissingMandatory(false))
        return false;
    const QString sTable = FeeRecord::tableName();
    const QString sChanged = m_oManager->changedColumns(false).join(QLatin1Char(','));
    int iId = 0;
    QString sAction;
    QString sError;
    if (m_oManager->QzmNewRecordModus() || m_iCurrentId == 0) {
        m_oRecord.clear();
        m_oRecord.PullFromMask(this);
        iId = m_oManager->insertRecord(&m_oRecord, m_oSQX, &sError);
        if (iId == 0) {
            if (!sError.isEmpty())
                showError(sError);
            return false;
        }
        sAction = QStringLiteral("INSERT");
    } else {
        QString sSQL;
        iId = m_oManager->QzmSQLUpdate(sSQL, m_iCurrentId, false, true);
        if (iId == 0)
            return false;   // the manager has shown why
        bool bMissing = false;
        sError = m_oSQX->executeRowUpdate(sSQL, sTable, QStringLiteral("HON_ID"), iId, &bMissing);
        if (bMissing) {
            showMessage(MessageKind::Warning, kTitle, TSQX::rowMissingText(sTable, iId));
            return false;
        }
        if (!sError.isEmpty()) {
            showError(sError);
            return false;
        }
        sAction = QStringLiteral("UPDATE");
    }
    m_oSQX->SylLog(sAction, sChanged, sTable, iId);
    reloadList(iId);
    m_oManager->QzmEndeEdit();
    m_iCurrentId = 0;
    return openCalculation(iId);
}

void HonorarForm::undo()
{
    ++m_iUpdating;
    m_oManager->QzmRueckEdit(false);
    applyService(false);
    --m_iUpdating;
    recalculate();
    updateState();
}

void HonorarForm::applyService(bool bResetPercentages)
{
    const ServiceChoice *service = chosenService();
    const ServiceProfile *profile = service ? service->table->profiles[service->profile] : nullptr;
    ++m_iUpdating;
    for (int i = 0; i < FeeRecord::kPhaseRows; ++i) {
        auto *check = control<Tqzm_CHK_>(QStringLiteral("qzm_CHK_HON_LPH%1").arg(i + 1));
        auto *percent = control<Tqzm_EDC_>(QStringLiteral("qzm_EDC_HON_LPH%1P").arg(i + 1));
        const bool shown = profile && i < profile->phaseCount;
        check->setVisible(shown);
        percent->setVisible(shown);
        if (!shown)
            continue;
        const FeePhase &phase = profile->phases[i];
        const QString lph = QString::fromUtf8(phase.lph);
        const QString name = QString::fromUtf8(phase.name);
        // A long name ("Objektüberwachung – Bauüberwachung und Dokumentation")
        // is captioned by its first part, so the row's number stays in sight;
        // the whole name is the tooltip and the accessible name.
        QString shortName = name;
        if (shortName.size() > 40 && shortName.contains(QStringLiteral(" – ")))
            shortName = shortName.section(QStringLiteral(" – "), 0, 0);
        // Alt with the row's digit reaches the phase, whatever the phase is called.
        check->SetLabel_Caption(lph == QString::number(i + 1)
                                    ? QStringLiteral("LPH &%1  %2").arg(i + 1).arg(shortName)
                                    : QStringLiteral("&%1  Teil %2: %3").arg(i + 1).arg(lph, shortName));
        check->setToolTip(QStringLiteral("Leistungsphase %1: %2").arg(lph, name));
        check->setAccessibleName(QStringLiteral("Leistungsphase %1 %2").arg(lph, name));
        percent->setAccessibleName(QStringLiteral("Prozentsatz der Leistungsphase %1").arg(lph));
        if (bResetPercentages) {
            percent->SetQzmValue(phase.percent);
            check->SetQzmValue(true);
        }
    }
    if (service) {
        const QString unit = QString::fromLatin1(service->table->keyName);
        auto *key = control<Tqzm_EDC_>(QStringLiteral("qzm_EDC_HON_aK"));
        key->SetEinheit_Caption(unit == QLatin1String("aK") ? QStringLiteral("€") : unit);
        key->SetLabel_Caption(unit == QLatin1String("aK") ? QStringLiteral("Anre&chenbare Kosten")
                                                          : QStringLiteral("Anre&chenbare Größe"));
    }
    m_iShownService = service ? int(service - serviceChoices().constData()) + 1 : 0;
    --m_iUpdating;
}

void HonorarForm::controlChanged(Tqzm *changed)
{
    if (m_iUpdating)
        return;
    if (changed && changed->objectName() == QLatin1String("qzm_CMB_HON_Leistungsbild")) {
        const ServiceChoice *service = chosenService();
        if (service && int(service - serviceChoices().constData()) + 1 != m_iShownService)
            applyService(true);
    }
    recalculate();
    updateState();
}

FeeCalculation HonorarForm::calculation() const
{
    FeePartInput part;
    const ServiceChoice *service = chosenService();
    const auto refused = [](const QString &message) {
        FeeCalculation c;
        FeePart p;
        p.outcome = FeeOutcome::Refused;
        p.message = message;
        c.parts.append(p);
        return c;
    };
    if (!service)
        return refused(QStringLiteral("Bitte ein Leistungsbild wählen."));
    part.table = service->table;
    part.profile = service->profile;
    const ServiceProfile &profile = *service->table->profiles[service->profile];

    const int zone = control<Tqzm_CMB_>(QStringLiteral("qzm_CMB_HON_Zone"))->QzmValue();
    if (zone == kZoneFromPoints) {
        part.zoneFromPoints = true;
        const QString text = control<Tqzm_EDT_>(QStringLiteral("qzm_EDT_HON_Punkte"))->QzmValue();
        for (const QString &piece : text.split(QRegularExpression(QStringLiteral("[,;\\s]+")), Qt::SkipEmptyParts)) {
            bool ok = false;
            const int points = piece.toInt(&ok);
            if (!ok)
                return refused(QStringLiteral("Punkte: „%1“ ist keine ganze Zahl.").arg(piece));
            part.points.append(points);
        }
    } else if (zone < 1 || zone > service->table->zones) {
        return refused(QStringLiteral("Die %1 hat die Honorarzonen I bis %2; bitte eine davon wählen.")
                           .arg(feeTableName(*service->table), romanZone(service->table->zones)));
    } else {
        part.zone = zone;
    }

    auto *key = control<Tqzm_EDC_>(QStringLiteral("qzm_EDC_HON_aK"));
    if (const QString error = key->QzmInputError(); !error.isEmpty())
        return refused(QStringLiteral("%1: %2").arg(withoutMnemonics(key->GetLabel_Caption()), error));
    if (key->QzmValue() <= 0)
        return refused(QStringLiteral("Bitte die anrechenbaren Kosten (größer als 0) eingeben."));
    part.keyMicros = microsOf(key->QzmValue());

    const int rate = control<Tqzm_CMB_>(QStringLiteral("qzm_CMB_HON_Satz"))->QzmValue();
    if (rate >= 1 && rate <= int(kNamedRates.size())) {
        part.rateMicros = std::llround(kNamedRates[std::size_t(rate - 1)].rate * kMicro);
        part.rateName = QString::fromUtf8(kNamedRates[std::size_t(rate - 1)].name);
        part.rateGiven = true;
    }

    // The percentage fields: the one of the regulation, or an agreed one.
    const auto percentField = [this, &refused](const QString &name, qint64 &micros) -> std::optional<FeeCalculation> {
        auto *field = control<Tqzm_EDC_>(name);
        if (const QString error = field->QzmInputError(); !error.isEmpty())
            return refused(QStringLiteral("%1: %2").arg(
                withoutMnemonics(field->GetLabel_Caption().isEmpty() ? field->accessibleName() : field->GetLabel_Caption()),
                error));
        if (field->QzmValue() < 0)
            return refused(QStringLiteral("%1: kein negativer Prozentsatz").arg(withoutMnemonics(field->GetLabel_Caption())));
        micros = microsOf(percentOf(field->QzmValue()));
        return std::nullopt;
    };
    part.phasesGiven = true;
    for (int i = 0; i < FeeRecord::kPhaseRows && i < profile.phaseCount; ++i) {
        if (!control<Tqzm_CHK_>(QStringLiteral("qzm_CHK_HON_LPH%1").arg(i + 1))->QzmValue())
            continue;
        PhaseOrder order;
        order.lph = QString::fromUtf8(profile.phases[i].lph);
        qint64 micros = 0;
        if (auto failed = percentField(QStringLiteral("qzm_EDC_HON_LPH%1P").arg(i + 1), micros))
            return *failed;
        if (micros != std::llround(profile.phases[i].percent * kMicro))
            order.agreedMicros = micros;
        part.phases.append(order);
    }
    if (control<Tqzm_CHK_>(QStringLiteral("qzm_CHK_HON_Umbau"))->QzmValue()) {
        part.surcharge = true;
        qint64 micros = 0;
        if (auto failed = percentField(QStringLiteral("qzm_EDC_HON_UmbauP"), micros))
            return *failed;
        part.surchargeMicros = micros;
    }
    qint64 nebenkosten = 0;
    if (auto failed = percentField(QStringLiteral("qzm_EDC_HON_Nebenkosten"), nebenkosten))
        return *failed;
    if (nebenkosten > 0) {
        part.nebenkosten = NebenkostenKind::Percent;
        part.nebenkostenMicros = nebenkosten;
    }
    qint64 vat = 0;
    if (auto failed = percentField(QStringLiteral("qzm_EDC_HON_USt"), vat))
        return *failed;
    return FeeCalculation::compute({part}, vat, true);
}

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

void HonorarForm::recalculate()
{
    const FeeCalculation c = calculation();
    QStringList lines = c.derivation();
    if (lines.isEmpty())
        lines.append(c.message());
    if (c.outcome() == FeeOutcome::Fee)
        lines << QString() << QStringLiteral("Honorar netto: %1").arg(germanEuros(c.net))
              << QStringLiteral("Umsatzsteuer %1: %2").arg(germanPercent(c.vatMicros), germanEuros(c.vat))
              << QStringLiteral("Honorar brutto: %1").arg(germanEuros(c.gross));
    m_txtDerivation->setPlainText(lines.join(u'\n'));
    const bool ok = c.outcome() == FeeOutcome::Fee;
    ++m_iUpdating;
    control<Tqzm_EDC_>(QStringLiteral("qzm_EDC_HON_Netto"))->SetQzmValue(ok ? centsToDouble(c.net) : 0);
    control<Tqzm_EDC_>(QStringLiteral("qzm_EDC_HON_Brutto"))->SetQzmValue(ok ? centsToDouble(c.gross) : 0);
    --m_iUpdating;
}

void HonorarForm::updateState()
{
    QString sText = m_iCurrentId ? QStringLiteral("Ermittlung Nr. %1").arg(m_iCurrentId) : QStringLiteral("Neue Ermittlung");
    if (m_oManager->QzmIsChanged())
        sText += QStringLiteral(" – geändert, nicht gespeichert");
    m_lblState->setText(sText);
}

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
    sName.replace(QRegularExpression(QStringLiteral("[/\\\\:*?\"<>|]")), QStringLiteral("_"));
    const QString sSuggested = QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
                                   .filePath(QStringLiteral("Honorarermittlung %1.pdf").arg(sName));
    const QString sPath = m_fnPdfPath ? m_fnPdfPath(sSuggested) : QString();
    if (!sPath.isEmpty())
        writePdf(sPath);
}

void HonorarForm::choosePrinter()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageMargins(QMarginsF(20, 18, 20, 18), QPageLayout::Millimeter);
    printer.setDocName(QStringLiteral("Honorarermittlung %1").arg(calculationName()));
    if (m_fnPrintDialog && m_fnPrintDialog(printer))
        print(printer);
}

void HonorarForm::closeEvent(QCloseEvent *event)
{
    if (!mayDiscard()) {
        event->ignore();
        return;
    }
    event->accept();
}

} // namespace qz::honorar
