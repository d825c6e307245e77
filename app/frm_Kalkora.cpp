// SPDX-License-Identifier: MIT

#include "app/frm_Kalkora.h"

#include "app/frm_Kalkora_ui.h"
#include "platform/message_dialog.h"
#include "platform/widgets/tahoma_font.h"
#include "util/cmod_string.h"

#include <QDir>
#include <QEvent>
#include <QFont>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOptionComplex>
#include <QStyleOptionFrame>

namespace {

// The style of the window's group boxes: their captions stand a little in
// from the frame's left edge instead of flush with it.
class GroupBoxCaptionStyle : public QProxyStyle {
public:
    static constexpr int kInset = 6;

    // On a style of the application's kind (the proxy owns it).
    GroupBoxCaptionStyle() : QProxyStyle(QStyleFactory::create(QApplication::style()->name())) {}

    QRect subControlRect(ComplexControl control, const QStyleOptionComplex *option, SubControl subControl,
                         const QWidget *widget) const override
    {
        QRect rect = QProxyStyle::subControlRect(control, option, subControl, widget);
        if (control == CC_GroupBox && (subControl == SC_GroupBoxLabel || subControl == SC_GroupBoxCheckBox))
            rect.translate(kInset, 0);
        return rect;
    }
};

// The form's font: Tahoma with a height of -11, that is 11 pixels to the em
// (8 point at 96 dpi).  A .ui file stores font sizes in points only, so the
// pixel height is set in code and does not follow the screen's dpi.
constexpr int kFontPixelHeight = 11;

// The line edit shows only part of the text: it is wider than the room
// between the frame and the text margins (QLineEdit keeps 2 pixels more on
// either side).
bool cutOff(const QLineEdit *edit, const QString &text)
{
    if (text.isEmpty())
        return false;
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.rect = edit->contentsRect();
    option.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit) : 0;
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    const QRect contents = edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit);
    const QMargins margins = edit->textMargins();
    const int room = contents.width() - margins.left() - margins.right() - 2 * 2;
    return edit->fontMetrics().horizontalAdvance(text) > room;
}

// What a currency field shows when it is not being edited, where it does not
// fit; empty where it does.
QString wholeTextWhereCutOff(const Tqzm_EDC_ *field)
{
    const qz::CurrencyEdit *edit = field->Editor();
    if (!edit || edit->hasInvalidText())
        return QString();   // typed text that is no number has the error tooltip
    const QString shown = edit->displayText();
    return cutOff(edit, shown) ? shown : QString();
}

bool isEnterKey(const QKeyEvent *key)
{
    return (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
           && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

} // namespace

TForm3::TForm3(QWidget *parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::TForm3>()), m_sGeneratorDir(qz::feeTableDirectory()),
      m_sGeneratorOutputDir(qz::feeTableOutputDirectory())
{
    qz::ensureTahomaFont();
    m_bBuilding = true;
    m_ui->setupUi(this);
    m_bBuilding = false;
    qz::notifyLoaded(this);   // the kit's controls finish once their properties are set
    applyFontPixelHeight();   // in case the layout set no font

    const Ui::TForm3 &ui = *m_ui;
    m_rows = {{
        {"034", ui.GroupBox1, ui.qzm_EDC_034_ak, ui.qzm_EDI_034_HOZ, ui.qzm_EDC_034_HOS, ui.Button2, GetHonorarsatz034},
        {"043", ui.GroupBox2, ui.qzm_EDC_043_ak, ui.qzm_EDI_043_HOZ, ui.qzm_EDC_043_HOS, ui.Button3, GetHonorarsatz043},
        {"054", ui.GroupBox3, ui.qzm_EDC_054_ak, ui.qzm_EDI_054_HOZ, ui.qzm_EDC_054_HOS, ui.Button4, GetHonorarsatz054},
        {"207", ui.GroupBox4, ui.qzm_EDC_207_ak, ui.qzm_EDI_207_HOZ, ui.qzm_EDC_207_HOS, ui.Button5, GetHonorarsatz207},
        {"AHO", ui.GroupBox5, ui.qzm_EDC_AHO_ak, ui.qzm_EDI_AHO_HOZ, ui.qzm_EDC_AHO_HOS, ui.Button6, GetHonorarsatzAHO},
    }};
    for (std::size_t i = 0; i < m_rows.size(); ++i)
        showApproximation(i);
    auto *captionStyle = new GroupBoxCaptionStyle;
    captionStyle->setParent(this);
    for (const FeeRow &row : m_rows)
        row.GroupBox->setStyle(captionStyle);
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        const FeeRow &row = m_rows[i];
        connect(row.Button, &QPushButton::clicked, this, [this, i] { Calculate(m_rows[i]); });
        connect(row.ak, &Tqzm::OnChange, this, [this, i] { updateToolTips(i); });
        // Return reaches the field's control once its editor has taken the
        // text (and left the key unused); Alt+letter reaches the group box.
        row.ak->installEventFilter(this);
        row.HOZ->installEventFilter(this);
        row.GroupBox->installEventFilter(this);
        m_captions[i] = {row.ak->GetLabel_Caption(), row.HOZ->GetLabel_Caption(), row.HOS->GetLabel_Caption(),
                         row.Button->text()};
    }
    showMnemonicsIn(0);   // the first row has the focus when the window opens
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) { followFocus(now); });
    qzm_PAN_Bottom1 = ui.qzm_PAN_Bottom1;
    Button1 = ui.Button1;
    connect(Button1, &QPushButton::clicked, this, &TForm3::Button1Click);
}

TForm3::~TForm3() = default;

void TForm3::showApproximation(std::size_t iRow)
{
    const FeeRow &row = m_rows[iRow];
    const qz::FeeTable *table = qz::findFeeTable(row.key);
    if (!table || table->isComplete())
        return;
    row.GroupBox->setTitle(row.GroupBox->title() + QStringLiteral(" (Näherungswerte)"));
    m_approximation[iRow] = QStringLiteral("Die Tabelle nach %1 enthält nur %2 von %3 Zeilen: Honorare zwischen den "
                                           "vorhandenen Zeilen sind Näherungswerte, nicht die veröffentlichten Werte.")
                                .arg(QString::fromUtf8(table->title))
                                .arg(table->rows)
                                .arg(table->publishedRows);
    updateToolTips(iRow);
}

void TForm3::updateToolTips(std::size_t iRow)
{
    const FeeRow &row = m_rows[iRow];
    row.ak->setToolTip(wholeTextWhereCutOff(row.ak));

    QStringList lines;
    const bool feeShown = row.HOS->Editor() && !row.HOS->Editor()->isEmpty();
    if (feeShown) {
        if (const QString whole = wholeTextWhereCutOff(row.HOS); !whole.isEmpty())
            lines << whole;
        if (m_range[iRow] == qz::FeeRange::BelowFirstRow)
            lines << QStringLiteral("aK unter der ersten Tafelzeile: Honorar der ersten Zeile");
        else if (m_range[iRow] == qz::FeeRange::AboveLastRow)
            lines << QStringLiteral("aK über der letzten Tafelzeile: Honorar der letzten Zeile");
    }
    if (!m_approximation[iRow].isEmpty())
        lines << m_approximation[iRow];
    row.HOS->setToolTip(lines.join(QLatin1Char('\n')));
}

void TForm3::showMnemonicsIn(std::size_t iRow)
{
    m_iMnemonicRow = iRow;
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        const FeeRow &row = m_rows[i];
        const RowCaptions &stored = m_captions[i];
        const auto shown = [own = i == iRow](const QString &caption) {
            return own ? caption : qz::withoutMnemonics(caption);
        };
        row.ak->SetLabel_Caption(shown(stored.ak));
        row.HOZ->SetLabel_Caption(shown(stored.HOZ));
        row.HOS->SetLabel_Caption(shown(stored.HOS));
        row.Button->setText(shown(stored.Button));
    }
}

void TForm3::followFocus(QWidget *now)
{
    if (!now || now->window() != this)
        return;
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i].GroupBox->isAncestorOf(now)) {
            if (i != m_iMnemonicRow)
                showMnemonicsIn(i);
            return;
        }
    }
}

bool TForm3::eventFilter(QObject *watched, QEvent *event)
{
    for (const FeeRow &row : m_rows) {
        if (event->type() == QEvent::KeyPress && (watched == row.ak || watched == row.HOZ)
            && isEnterKey(static_cast<QKeyEvent *>(event))) {
            Calculate(row);
            return true;
        }
        // QGroupBox gives the focus to its first field only while none of its
        // children has had it; the caption's letter always leads to aK.
        if (event->type() == QEvent::Shortcut && watched == row.GroupBox) {
            row.ak->EditControl()->setFocus(Qt::ShortcutFocusReason);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TForm3::applyFontPixelHeight()
{
    QFont formFont = font();
    formFont.setPixelSize(kFontPixelHeight);
    setFont(formFont);   // no change when the font has it already
}

void TForm3::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // The stored layout sets the form's font first of all, before any of its
    // widgets exist: the pixel height given right then reaches each widget as
    // it is created, instead of being passed down through all of them later.
    if (m_bBuilding && event->type() == QEvent::FontChange && font().pixelSize() != kFontPixelHeight)
        applyFontPixelHeight();
}

void TForm3::Calculate(const FeeRow &row)
{
    std::size_t iRow = 0;
    while (iRow < m_rows.size() && m_rows[iRow].Button != row.Button)
        ++iRow;
    if (iRow == m_rows.size())
        return;   // no row of this window
    // Typed text that is no number would count as 0 and give a fee nobody
    // asked for: the row says which field it is and shows no fee.
    for (Tqzm *field : {static_cast<Tqzm *>(row.ak), static_cast<Tqzm *>(row.HOZ)}) {
        const QString error = field->QzmInputError();
        if (error.isEmpty())
            continue;
        if (row.HOS->Editor())
            row.HOS->Editor()->clearValue();
        updateToolTips(iRow);
        qz::showMessage(qz::MessageKind::Warning, QStringLiteral("Berechnen"),
                        QStringLiteral("%1, Feld \"%2\": %3.\nBitte korrigieren Sie die Eingabe; es wurde nichts berechnet.")
                            .arg(qz::withoutMnemonics(row.GroupBox ? row.GroupBox->title() : QString()),
                                 qz::withoutMnemonics(field->GetLabel_Caption()), error));
        field->SetFocus();
        return;
    }
    const double rAK = row.ak->QzmValue();       // an empty field reads 0
    const int iHOZ = row.HOZ->QzmValue();        // 0 when the text is no whole number
    const qz::FeeTable *table = qz::findFeeTable(row.key);
    // Outside the table the lookup keeps to its end rows; the tooltip says so.
    m_range[iRow] = table ? qz::feeRangeOf(*table, rAK) : qz::FeeRange::Within;
    row.HOS->SetQzmValue(row.lookup(iHOZ, rAK)); // the lookup clamps the zone
    updateToolTips(iRow);
}

void TForm3::Button1Click()
{
    QStringList warnings;
    const QString error = qz::generateFeeTableSource(m_sGeneratorDir, m_sGeneratorOutputDir, &warnings);
    if (!error.isEmpty()) {
        qz::showMessage(qz::MessageKind::Error, QStringLiteral("Fehler"), error);
        return;
    }
    // The file lies in the user's data folder, not beside the tables: say where.
    const QString written = QStringLiteral("%1 geschrieben.").arg(QDir::toNativeSeparators(
        QDir(m_sGeneratorOutputDir).filePath(QLatin1String(qz::kFeeTableOutputName))));
    if (!warnings.isEmpty())
        qz::showMessage(qz::MessageKind::Warning, QStringLiteral("Warnung"),
                        warnings.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n") + written);
    else
        qz::showMessage(qz::MessageKind::Information, QStringLiteral("Tabellenerstellung"), written);
}
