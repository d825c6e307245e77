#include "app/frm_Kalkora.h"

#include "app/kit_form_loader.h"
#include "platform/message_dialog.h"
#include "platform/widgets/tahoma_font.h"

#include <QFont>

// The stored layout is a resource of this static library: registered on first use.
static void initStoredFormResource()
{
    static const bool registered = [] {
        Q_INIT_RESOURCE(frm_Kalkora);
        return true;
    }();
    Q_UNUSED(registered);
}

namespace {

// The form's font: Tahoma with a height of -11, that is 11 pixels to the em
// (8 point at 96 dpi).  A .ui file stores font sizes in points only, so the
// pixel height is set after loading and does not follow the screen's dpi.
constexpr int kFontPixelHeight = 11;

} // namespace

TForm3::TForm3(QWidget *parent) : QWidget(parent), m_sGeneratorDir(QString::fromUtf8(qz::kFeeTableDir))
{
    initStoredFormResource();
    qz::ensureTahomaFont();
    const QString error = qz::loadStoredForm(this, QString::fromLatin1(kStoredForm));
    if (!error.isEmpty())
        qFatal("TForm3: %s", qPrintable(error));   // the layout is compiled in: a build fault

    QFont formFont = font();
    formFont.setPixelSize(kFontPixelHeight);
    setFont(formFont);

    static constexpr const char *keys[] = {"034", "043", "054", "207", "AHO"};
    static constexpr double (*lookups[])(int, double) = {GetHonorarsatz034, GetHonorarsatz043, GetHonorarsatz054,
                                                         GetHonorarsatz207, GetHonorarsatzAHO};
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        FeeRow &row = m_rows[i];
        const QString key = QString::fromLatin1(keys[i]);
        row.key = keys[i];
        row.GroupBox = control<QGroupBox>(QStringLiteral("GroupBox%1").arg(i + 1));
        row.ak = control<Tqzm_EDC_>(QStringLiteral("qzm_EDC_%1_ak").arg(key));
        row.HOZ = control<Tqzm_EDI_>(QStringLiteral("qzm_EDI_%1_HOZ").arg(key));
        row.HOS = control<Tqzm_EDC_>(QStringLiteral("qzm_EDC_%1_HOS").arg(key));
        row.Button = control<QPushButton>(QStringLiteral("Button%1").arg(i + 2));
        row.lookup = lookups[i];
        connect(row.Button, &QPushButton::clicked, this, [this, i] { Calculate(m_rows[i]); });
    }
    qzm_PAN_Bottom1 = control<Tqzm_PAN_Bottom>(QStringLiteral("qzm_PAN_Bottom1"));
    Button1 = control<QPushButton>(QStringLiteral("Button1"));
    connect(Button1, &QPushButton::clicked, this, &TForm3::Button1Click);
}

template <class T>
T *TForm3::control(const QString &name) const
{
    T *found = findChild<T *>(name);
    if (!found)
        qFatal("TForm3: the stored form has no %s named %s", T::staticMetaObject.className(), qPrintable(name));
    return found;
}

void TForm3::Calculate(const FeeRow &row)
{
    const double rAK = row.ak->QzmValue();       // an empty field reads 0
    const int iHOZ = row.HOZ->QzmValue();        // 0 when the text is no whole number
    row.HOS->SetQzmValue(row.lookup(iHOZ, rAK)); // the lookup clamps the zone
}

void TForm3::Button1Click()
{
    const QString error = qz::generateFeeTableSource(m_sGeneratorDir);
    if (!error.isEmpty())
        qz::showMessage(qz::MessageKind::Error, QStringLiteral("Fehler"), error);
}
