// SPDX-License-Identifier: MIT

#include "app/frm_Kalkora.h"

#include "app/frm_Kalkora_ui.h"
#include "platform/message_dialog.h"
#include "platform/widgets/tahoma_font.h"

#include <QDir>
#include <QEvent>
#include <QFont>
#include <QApplication>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOptionComplex>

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
    for (const FeeRow &row : m_rows)
        showApproximation(row);
    auto *captionStyle = new GroupBoxCaptionStyle;
    captionStyle->setParent(this);
    for (const FeeRow &row : m_rows)
        row.GroupBox->setStyle(captionStyle);
    for (std::size_t i = 0; i < m_rows.size(); ++i)
        connect(m_rows[i].Button, &QPushButton::clicked, this, [this, i] { Calculate(m_rows[i]); });
    qzm_PAN_Bottom1 = ui.qzm_PAN_Bottom1;
    Button1 = ui.Button1;
    connect(Button1, &QPushButton::clicked, this, &TForm3::Button1Click);
}

TForm3::~TForm3() = default;

void TForm3::showApproximation(const FeeRow &row)
{
    const qz::FeeTable *table = qz::findFeeTable(row.key);
    if (!table || table->isComplete())
        return;
    row.GroupBox->setTitle(row.GroupBox->title() + QStringLiteral(" (Näherungswerte)"));
    row.HOS->setToolTip(QStringLiteral("Die Tabelle nach %1 enthält nur %2 von %3 Zeilen: Honorare zwischen den "
                                       "vorhandenen Zeilen sind Näherungswerte, nicht die veröffentlichten Werte.")
                            .arg(QString::fromUtf8(table->title))
                            .arg(table->rows)
                            .arg(table->publishedRows));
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
    // Typed text that is no number would count as 0 and give a fee nobody
    // asked for: the row says which field it is and shows no fee.
    for (Tqzm *field : {static_cast<Tqzm *>(row.ak), static_cast<Tqzm *>(row.HOZ)}) {
        const QString error = field->QzmInputError();
        if (error.isEmpty())
            continue;
        if (row.HOS->Editor())
            row.HOS->Editor()->clearValue();
        qz::showMessage(qz::MessageKind::Warning, QStringLiteral("Berechnen"),
                        QStringLiteral("%1, Feld \"%2\": %3.\nBitte korrigieren Sie die Eingabe; es wurde nichts berechnet.")
                            .arg(row.GroupBox ? row.GroupBox->title() : QString(), field->GetLabel_Caption(), error));
        field->SetFocus();
        return;
    }
    const double rAK = row.ak->QzmValue();       // an empty field reads 0
    const int iHOZ = row.HOZ->QzmValue();        // 0 when the text is no whole number
    row.HOS->SetQzmValue(row.lookup(iHOZ, rAK)); // the lookup clamps the zone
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
