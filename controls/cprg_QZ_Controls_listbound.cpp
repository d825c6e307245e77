// SPDX-License-Identifier: MIT

#include "controls/cprg_QZ_Controls_listbound.h"

#include "database/cprg_QZ_SQX_component.h"
#include "platform/widgets/combo_box.h"
#include "platform/widgets/text_edit.h"
#include "util/cmod_string.h"

namespace qz {

ListBoundCombo::ListBoundCombo(QWidget *parent) : ComboCodeListControl(parent)
{
    setQzmFieldCode(7);
}

qz::TextEdit *ListBoundCombo::DisplayField() const
{
    return qobject_cast<qz::TextEdit *>(m_Edit3.data());
}

void ListBoundCombo::CreateEditControl(QWidget *Owner)
{
    createComboEditor(Owner, true);

    auto *display = new qz::TextEdit(Owner);
    display->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    connect(display, &qz::TextEdit::clicked, this, [this, display] { EditClick(display); });
    connect(display, &QLineEdit::textEdited, this, [this, display] { EditChange(display); });
    m_Edit3 = display;
}

void ListBoundCombo::setDisplayText(const QString &sText)
{
    if (qz::TextEdit *display = DisplayField())
        display->setText(sText);
}

QString ListBoundCombo::QzmGetTextZuCode(int iCode) const
{
    return m_codes.text(indexOfCode(iCode));
}

void ListBoundCombo::SetQzmText(const QString &Value)
{
    if (setTextAndReference(Value))
        setDisplayText(Value);
    UpdateQzmColor();
}

void ListBoundCombo::SetQzmValue(int Value)
{
    const int iIndex = itemOrNone(indexOfValue(Value));
    selectShown(iIndex);
    // The display field shows the chosen text; nothing chosen clears both.
    setDisplayText(iIndex >= 0 ? ComboBox()->itemText(iIndex) : QString());
    UpdateQzmColor();
}

void ListBoundCombo::QzmExecute_ValToOrg()
{
    if (takeChosenAsReference() < 0)
        setDisplayText(QString());
    UpdateQzmColor();
}

void ListBoundCombo::QzmExecute_OrgToVal()
{
    chooseReferenceAgain();
    setDisplayText(m_sValueOrg);
    UpdateQzmColor();
}

void ListBoundCombo::QzmApplyReadOnly()
{
    qz::ComboBox *combo = ComboBox();
    qz::TextEdit *display = DisplayField();
    if (!combo || !display)
        return;
    if (isDesigning()) {
        // The designer works on the combo box; the display field stays hidden.
        combo->setEnabled(true);
        combo->show();
        display->hide();
        return;
    }
    // R: the field is shown, not edited (display mode or output field).
    const bool bR = GetQzmAusgabeFeld() || !QzmEditMode();
    if (bR)
        display->setText(combo->text());
    combo->setEnabled(!bR);
    combo->setVisible(!bR);
    display->setReadOnly(bR);
    display->setVisible(bR);
    setFocusProxy(bR ? static_cast<QWidget *>(display) : combo);
}

void ListBoundCombo::SetFocus()
{
    QWidget *editor = QzmEditMode() ? static_cast<QWidget *>(ComboBox()) : DisplayField();
    if (editor)
        editor->setFocus();
}

void ListBoundCombo::UpdateQzmColor()
{
    Tqzm::UpdateQzmColor();
    paintComboColor(m_Edit, QzmColor());
    paintEditorColor(m_Edit3, QzmColor());
}

void ListBoundCombo::Loaded()
{
    CodeListControl::Loaded();
    resize(width(), QzmLoadedHeight());
    applyLoadedStyle();
    // Show the combo box in edit mode, else the display field with the chosen
    // text; an output field keeps showing the display field.
    QzmApplyReadOnly();
    const TColor color = QzmStartColor();
    paintComboColor(m_Edit, color);
    paintEditorColor(m_Edit3, color);
    m_bListLoaded = false;
}

} // namespace qz

// ---- Tqzm_CMX_ ----

Tqzm_CMX_::Tqzm_CMX_(QWidget *parent) : qz::ListBoundCombo(parent)
{
    QzmBuildControl();
}

int Tqzm_CMX_::QzmValueOrg() const
{
    return TextToIntDef(m_codes.code(m_iValueOrgIndex), 0);
}

void Tqzm_CMX_::SetQzmValueOrg(int Value)
{
    const int iIndex = itemOrNone(indexOfValue(Value));
    m_iValueOrgIndex = iIndex;
    m_sValueOrg = m_codes.text(iIndex).trimmed();
    UpdateQzmColor();
}

QString Tqzm_CMX_::QzmGetWertZuCode(int iCode) const
{
    return m_codes.wert(indexOfCode(iCode));
}

void Tqzm_CMX_::QzmSetTextZuCode(int iCode, const QString &sText)
{
    const int iIndex = indexOfCode(iCode);
    if (iIndex < 0)
        return;
    m_codes.setText(iIndex, sText);
    if (qz::ComboBox *combo = ComboBox(); combo && iIndex < combo->count())
        combo->setItemText(iIndex, sText);
}

namespace {

// List names are matched in the program, with Qt's full Unicode upper case on
// both sides ("Straße" = "STRASSE", "Gebäude" = "GEBÄUDE"): the databases'
// UPPER differ (SQLite's knows ASCII only, none turns "ß" into "SS").
QString listNameKey(const QString &sName)
{
    return sName.trimmed().toUpper();
}

} // namespace

void Tqzm_CMX_::QzmLixFill(TSQX *poSQX, bool bMitMinus, int iMax)
{
    if (!poSQX)
        return;
    const QString sKey = listNameKey(m_sListname);
    // First the names as they are stored that match the list name.  Every row's name is
    // read: DISTINCT under a loose collation would keep one of "Straße" and "Strase".
    if (!poSQX->QueryOpen(QStringLiteral("SELECT LIX_LIV_Kuerzel FROM LIX_Listen")).isEmpty())
        return;
    QStringList stored;
    while (!poSQX->Eof()) {
        const QString sName = poSQX->gS(QStringLiteral("LIX_LIV_Kuerzel"));
        if (listNameKey(sName) == sKey && !stored.contains(sName))
            stored.append(sName);
        if (!poSQX->Next().isEmpty()) {
            poSQX->QueryClose();
            return;
        }
    }
    poSQX->QueryClose();

    // Rows are collected first and appended only when the whole query could be
    // read, so that a failing cursor leaves the list as it was (and a cursor
    // that cannot move does not loop for ever).
    struct Row {
        QString sId, sText, sWert;
    };
    QList<Row> rows;
    QString sCaption;
    if (!stored.isEmpty()) {
        QStringList literals;
        for (const QString &sName : std::as_const(stored))
            literals.append(poSQX->vS(sName));
        const QString sSQL = QStringLiteral("SELECT LIX_LIS_ID,LIX_LIS_Wert,LIX_LIS_Kurzbeschreibung,LIX_LIV_Beschriftung,"
                                            "LIX_LIV_Kuerzel FROM LIX_Listen WHERE LIX_LIV_Kuerzel IN (")
                             + literals.join(QLatin1Char(',')) + QStringLiteral(") ORDER BY LIX_Lfd");
        if (!poSQX->QueryOpen(sSQL).isEmpty())
            return;
        bool bFailed = false;
        while (!poSQX->Eof()) {
            if (iMax > 0 && rows.size() >= iMax)
                break;
            // A server comparing by a loose collation may add names that only look alike.
            if (listNameKey(poSQX->gS(QStringLiteral("LIX_LIV_Kuerzel"))) == sKey) {
                const Row row{poSQX->gS(QStringLiteral("LIX_LIS_ID")), poSQX->gS(QStringLiteral("LIX_LIS_Kurzbeschreibung")),
                              poSQX->gS(QStringLiteral("LIX_LIS_Wert"))};
                if (sCaption.isEmpty())
                    sCaption = poSQX->gS(QStringLiteral("LIX_LIV_Beschriftung"));
                rows.append(row);
            }
            if (!poSQX->Next().isEmpty()) {
                bFailed = true;
                break;
            }
        }
        poSQX->QueryClose();
        if (bFailed)
            return;
    }

    if (bMitMinus) {
        m_codes.addWithWert(QStringLiteral("0"), QStringLiteral("---"), QString());
        addShownItem(QStringLiteral("---"));
    }
    for (const Row &row : rows) {
        m_codes.addWithWert(row.sId, row.sText, row.sWert);
        addShownItem(row.sText);
    }
    if (!sCaption.isEmpty())
        SetLabel_Caption(sCaption);
}

// ---- Tqzm_CMZ_ ----

Tqzm_CMZ_::Tqzm_CMZ_(QWidget *parent) : qz::ListBoundCombo(parent)
{
    QzmBuildControl();
}

void Tqzm_CMZ_::applyLoadedStyle()
{
    if (qz::ComboBox *combo = ComboBox())
        combo->setComboStyle(m_bNoTextEditing ? qz::DropDownList : qz::DropDown);
}
