// SPDX-License-Identifier: MIT

#include "controls/cprg_QZ_Controls_base.h"

#include "platform/widgets/accessible_texts.h"
#include "util/cmod_string.h"
#include "util/user_locale.h"

#include <QApplication>
#include <QEvent>
#include <QHash>
#include <QLineEdit>
#include <QLabel>
#include <QMetaProperty>
#include <QPushButton>
#include <QResizeEvent>

namespace {

// Width in pixels of the strip at the right edge that holds the selection button. The button
// starts 2 pixels inside it, so it is 19 wide when the control has room.
constexpr int kAuswahlPanelSize = 21;

// The text property of an editor class ("text", else "plainText"), looked up once
// per class: controls read and write their editor's text on every value access.
QMetaProperty textProperty(const QMetaObject *meta)
{
    // An index of -1 is stored as well, so a class with neither property is not searched again on
    // each access. The key is the class's meta-object, so all editors of one class share an entry.
    static QHash<const QMetaObject *, int> indexes;
    auto it = indexes.constFind(meta);
    if (it == indexes.constEnd()) {
        int index = meta->indexOfProperty("text");
        if (index < 0)
            index = meta->indexOfProperty("plainText");
        it = indexes.insert(meta, index);
    }
    return it.value() >= 0 ? meta->property(it.value()) : QMetaProperty();
}

// No editor, an editor without a text property and an empty field all give an empty string; a
// caller cannot tell them apart.
QString metaText(const QWidget *editor)
{
    if (!editor)
        return QString();
    const QMetaProperty property = textProperty(editor->metaObject());
    if (!property.isValid())
        return QString();
    // An editor that keeps QLineEdit's own text property is asked directly.
    if (property.enclosingMetaObject() == &QLineEdit::staticMetaObject)
        return static_cast<const QLineEdit *>(editor)->text();
    return property.read(editor).toString();
}

void setMetaText(QWidget *editor, const QString &text)
{
    if (!editor)
        return;
    // Writing through the property reaches the setter that the editor's own class declares,
    // whatever that class is. Without an editor or a property the text is dropped silently.
    const QMetaProperty property = textProperty(editor->metaObject());
    if (property.isValid())
        property.write(editor, text);
}

void setBold(QWidget *widget, bool bold)
{
    QFont font = widget->font();
    // A widget that has the wanted weight already is left alone, because UpdateLabel runs often
    // and would otherwise set the font each time.
    if (font.bold() != bold) {
        font.setBold(bold);
        widget->setFont(font);
    }
}

// Save and undo are enabled while something changed, exit while nothing did;
// then the manager reports the change.
void showChangeOnButtons(Tqzm *sender, const QPointer<qz::ControlManager> manager, bool changed)
{
    // The callers have checked the manager; each button may still be null, and then just that step
    // is skipped.
    if (QPushButton *button = manager->QzmButtonSpeichern())
        button->setEnabled(changed);
    if (QPushButton *button = manager->QzmButtonRueck())
        button->setEnabled(changed);
    if (QPushButton *button = manager->QzmButtonExit())
        button->setEnabled(!changed);
    // Last, so that whoever is told about the change finds the three buttons in their new state.
    manager->QzmNotifyChangeClick(sender, changed);
}

// The control whose part `widget` is: the nearest control among its parents
// within its window.
Tqzm *owningControl(QWidget *widget)
{
    // A window is still tested itself, but the walk ends there: a popup or dialog opened from a
    // control does not count as its part. A null widget, as when the application loses the focus,
    // gives null at once.
    for (; widget; widget = widget->isWindow() ? nullptr : widget->parentWidget()) {
        if (auto *control = qobject_cast<Tqzm *>(widget))
            return control;
    }
    return nullptr;
}

// Every focus change of the application moves the focus frame: off the
// control the focus left, onto the editor that took it.
void followFocus(QWidget *old, QWidget *now)
{
    // Either side can be null. When the focus moves between two editors of one control, before
    // equals after, so the frame moves directly and is not taken off first.
    Tqzm *before = owningControl(old);
    Tqzm *after = owningControl(now);
    if (before && before != after)
        before->QzmShowFocus(nullptr);
    if (after)
        after->QzmShowFocus(now);
}

void followFocusOfApplication()
{
    // One connection serves all controls, however many are made. The guarded pointer turns null
    // when the application object is destroyed, so a later QApplication is connected anew.
    static QPointer<QApplication> followed;
    if (!qApp || followed == qApp)
        return;
    followed = qApp;
    QObject::connect(qApp, &QApplication::focusChanged, qApp, &followFocus);
}

} // namespace

// No editor exists after construction; QzmBuildControl makes the editors. Until then the part
// pointers are null, which is why the methods below test them before use.
Tqzm::Tqzm(QWidget *parent) : QWidget(parent)
{
    resize(300, 21);
    followFocusOfApplication();
}

Tqzm::~Tqzm()
{
    // The parts are deleted by QWidget after this destructor: make sure none of
    // them reaches a handler of the half-destroyed control on the way.
    for (QWidget *part : {m_Edit.data(), m_Edit2.data(), m_Edit3.data(),
                          static_cast<QWidget *>(m_Auswahl.data()), static_cast<QWidget *>(m_LabelButton.data())}) {
        // Cuts only the connections that lead to this control; those to other receivers stay until
        // the part is deleted.
        if (part)
            part->disconnect(this);
    }
}

// Can run again to rebuild the control: the old editors go first and their guarded pointers turn
// null, then CreateEditControl supplies new ones. Caption and read-only state are applied after
// that because they work on the editors that exist, and AfterCreateEdit comes last, when the parts
// are in place.
void Tqzm::QzmBuildControl()
{
    delete m_Edit;
    delete m_Edit2;
    delete m_Edit3;
    CreateEditControl(this);
    // Give the editors their place before they are shown: a widget shown
    // without a size of its own is first sized to its size hint, which for a
    // spin box costs more than the whole arrangement.
    QzmArrangeParts();
    for (QWidget *editor : {m_Edit.data(), m_Edit2.data(), m_Edit3.data()}) {
        // QWidget::setParent hides the widget it moves, so show() has to come after it.
        if (editor && editor->parentWidget() != this)
            editor->setParent(this);
        if (editor)
            editor->show();
    }
    if (m_Edit3 && m_bDesigning)
        m_Edit3->hide();
    if (m_Edit) {
        // The control takes the focus only through its first editor: setFocus on the control lands
        // there, and the copied policy makes Tab and mouse clicks treat both alike.
        setFocusProxy(m_Edit);
        setFocusPolicy(m_Edit->focusPolicy());
    }
    // The build starts from a plain caption label; UpdateLabel then swaps it for the button or
    // removes it, as the label properties demand.
    removeCaptionButton();
    if (!m_Label)
        createCaptionLabel();
    UpdateLabel();
    QzmApplyReadOnly();
    AfterCreateEdit();
}

void Tqzm::setDesigning(bool bDesigning)
{
    m_bDesigning = bDesigning;
    if (m_Edit3 && bDesigning)
        m_Edit3->hide();
    // The kind decides again which editor is shown: a list-bound combo built
    // for display mode would otherwise show neither of its two in a designer.
    QzmApplyReadOnly();
    // Must come after QzmApplyReadOnly: whether m_Edit2 is hidden decides if the area is split,
    // and design mode gives m_Edit3 a width of 0.
    QzmArrangeParts();
}

void Tqzm::SetFocus()
{
    if (m_Edit)
        m_Edit->setFocus();
}

// ---- caption, unit and selection button ----

void Tqzm::SetLabel_Width(int Value)
{
    setCaptionPart(m_Label_Width, Value);
}

void Tqzm::SetLabel_Height(int Value)
{
    setCaptionPart(m_Label_Height, Value);
}

void Tqzm::SetLabel_AutoSize(bool Value)
{
    setCaptionPart(m_Label_AutoSize, Value);
}

void Tqzm::SetLabel_Pos(TLabelPos Value)
{
    setCaptionPart(m_Label_Pos, Value);
}

void Tqzm::SetLabel_Bold(bool Value)
{
    setCaptionPart(m_Label_Bold, Value);
}

void Tqzm::SetLabel_Button(bool Value)
{
    setCaptionPart(m_Label_Button, Value);
}

void Tqzm::SetLabel_Caption(const QString &Value)
{
    setCaptionPart(m_Label_Caption, Value);
}

void Tqzm::SetAuswahl_Visible(bool Value)
{
    setCaptionPart(m_Auswahl_Visible, Value);
}

void Tqzm::SetEinheit_Caption(const QString &Value)
{
    setCaptionPart(m_Einheit_Caption, Value);
}

void Tqzm::removeCaptionLabel()
{
    delete m_Label;
}

void Tqzm::removeCaptionButton()
{
    // Cut off first, so that nothing the button emits while it is being deleted reaches
    // LabelButtonClick.
    if (m_LabelButton)
        m_LabelButton->disconnect(this);
    delete m_LabelButtonPanel;   // deletes the button with it
}

void Tqzm::createCaptionLabel()
{
    auto *label = new QLabel(this);
    label->setObjectName(QStringLiteral("qzmCaption"));
    // Markup in a caption is shown as typed. Plain text is also what QLabel needs for a shortcut
    // marked with & to lead to its buddy, the first editor.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
    if (m_Edit)
        label->setBuddy(m_Edit);
    // A child added to a control that is already visible stays hidden until it is shown itself.
    label->show();
    m_Label = label;
}

void Tqzm::createCaptionButton()
{
    // QzmArrangeParts places the panel like a caption label, while UpdateLabel places the button
    // inside it. The panel is what leaves a gap of 4 pixels between button and editor.
    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("qzmCaptionPanel"));
    panel->setFocusPolicy(Qt::NoFocus);
    auto *button = new QPushButton(panel);
    button->setObjectName(QStringLiteral("qzmCaptionButton"));
    button->setFocusPolicy(Qt::StrongFocus);
    connect(button, &QPushButton::clicked, this, [this, button] { LabelButtonClick(button); });
    panel->show();
    m_LabelButtonPanel = panel;
    m_LabelButton = button;
}

QColor Tqzm::captionTextColor() const
{
    // The Active group is read whatever state the control is in, so disabling it cannot change
    // which of the two branches is taken.
    const QColor window = palette().color(QPalette::Active, QPalette::Window);
    // On a light window the captions are black, gray when disabled.
    if (qz::readableTextColor(window) == QColor(Qt::black))
        return GetEnabled() ? QColor(Qt::black) : qz::toQColor(0x808080);
    // A dark window (a dark desktop palette) has light text colours of its
    // own: black or gray would not read there.
    if (GetEnabled())
        return qz::readableOn(palette().color(QPalette::Active, QPalette::WindowText), window);
    // The palette's own disabled colour is kept only if its contrast with the window reaches 3.0;
    // a fainter one is replaced.
    const QColor disabled = palette().color(QPalette::Disabled, QPalette::WindowText);
    return qz::contrastRatio(disabled, window) >= 3.0 ? disabled : qz::readableDisabledTextColor(window);
}

// Colours the caption label and the unit label only; the caption button and the selection button
// keep the colours of their palette.
void Tqzm::applyCaptionColors()
{
    const QColor color = captionTextColor();
    if (m_Label)
        qz::paintCaptionColor(m_Label, color);
    if (m_Einheit)
        qz::paintCaptionColor(m_Einheit, color);
}

// m_Edit3 takes the place of the other editors and therefore gets the same name as m_Edit. The
// second editor is told apart by a suffix: a spoken name "Beginn" makes it "Beginn: Uhrzeit", an
// empty one just "Uhrzeit".
void Tqzm::applyAccessibleTexts()
{
    const QString name = qz::spokenCaption(m_Label_Caption);
    qz::setAccessibleTexts(m_Edit, name, m_sHint);
    qz::setAccessibleTexts(m_Edit3, name, m_sHint);
    qz::setAccessibleTexts(m_Edit2, name.isEmpty() ? QStringLiteral("Uhrzeit") : name + QStringLiteral(": Uhrzeit"),
                           m_sHint);
}

// The focus may sit on an inner widget of an editor, such as the line edit of a spin box, so
// ancestors count too. With null, in design mode, or when a button of the control has the focus,
// no editor is found and the frame is taken off. The frame object is made at the first real need.
void Tqzm::QzmShowFocus(QWidget *focused)
{
    QWidget *editor = nullptr;
    if (focused && !m_bDesigning) {
        for (QWidget *part : {m_Edit.data(), m_Edit2.data(), m_Edit3.data()}) {
            if (part && (part == focused || part->isAncestorOf(focused))) {
                editor = part;
                break;
            }
        }
    }
    if (!editor) {
        if (m_focusFrame)
            m_focusFrame->frame(nullptr);
        return;
    }
    if (!m_focusFrame)
        m_focusFrame = new qz::FocusFrame(this);
    m_focusFrame->frame(editor);
}

// Brings the parts around the editors in line with the properties: it creates or deletes them,
// sets text, weight and enabled state, and then arranges everything. It can be called at any time
// and reuses parts that exist already.
void Tqzm::UpdateLabel()
{
    // A width or height of 0 or less means no caption at all. The caption text still reaches the
    // editors as their accessible name.
    if (m_Label_Height <= 0 || m_Label_Width <= 0) {
        removeCaptionLabel();
        removeCaptionButton();
        applyAccessibleTexts();
        QzmArrangeParts();
        return;
    }
    // After this step exactly one of label and button exists, which QzmArrangeParts relies on when
    // it picks the caption widget.
    if (m_Label_Button) {
        removeCaptionLabel();
        if (!m_LabelButton)
            createCaptionButton();
    } else {
        removeCaptionButton();
        if (!m_Label)
            createCaptionLabel();
    }

    if (m_Label) {
        m_Label->setEnabled(GetEnabled());
        setBold(m_Label, m_Label_Bold);
        // "Name" on the left or on top is shown as "Name : "; on the right or below it stays
        // "Name". An empty caption gets no lone colon.
        const bool withColon = m_Label_Pos == lpLeft || m_Label_Pos == lpTop;
        QString text = m_Label_Caption;
        if (withColon && !text.isEmpty())
            text += QStringLiteral(" : ");
        m_Label->setText(text);
        switch (m_Label_Pos) {
        case lpLeft: m_Label->setAlignment(Qt::AlignRight | Qt::AlignVCenter); break;
        case lpTop: m_Label->setAlignment(Qt::AlignLeft | Qt::AlignTop); break;
        case lpRight: m_Label->setAlignment(Qt::AlignLeft | Qt::AlignTop); break;
        case lpBottom: m_Label->setAlignment(Qt::AlignLeft | Qt::AlignBottom); break;
        }
    }

    if (m_LabelButton) {
        m_LabelButton->setEnabled(GetEnabled());
        setBold(m_LabelButton, m_Label_Bold);
        m_LabelButton->setText(m_Label_Caption);
        // The button leaves 4 pixels free on the side of the editor. With a label height of 15 it
        // is 21 high; on top or below, captionHeight gives the panel 25, and the remaining 4 are
        // that gap.
        QRect button(0, 0, m_Label_Width, m_Label_Height + 6);
        if (m_Label_Pos == lpLeft)
            button.setWidth(m_Label_Width - 4);
        else if (m_Label_Pos == lpRight)
            button = QRect(4, 0, m_Label_Width - 4, m_Label_Height + 6);
        else if (m_Label_Pos == lpBottom)
            button.moveTop(4);
        m_LabelButton->setGeometry(button);
    }

    // Selection button and unit label are made or removed first: a new unit label still needs its
    // colour, and the arrangement at the end has to see the final set of parts.
    updateAuswahl();
    updateEinheit();
    applyCaptionColors();
    applyAccessibleTexts();
    QzmArrangeParts();
}

void Tqzm::updateAuswahl()
{
    // The selection button exists only beside a caption on the left. Deleting the panel deletes
    // the button too, and both pointers turn null, so a later call builds them afresh.
    if (!m_Auswahl_Visible || m_Label_Pos != lpLeft) {
        if (m_Auswahl)
            m_Auswahl->disconnect(this);
        delete m_AuswahlPanel;
        return;
    }
    if (!m_Auswahl) {
        auto *panel = new QWidget(this);
        panel->setObjectName(QStringLiteral("qzmAuswahlPanel"));
        panel->setFocusPolicy(Qt::NoFocus);
        auto *button = new QPushButton(QStringLiteral("..."), panel);
        button->setObjectName(QStringLiteral("qzmAuswahl"));
        button->setFocusPolicy(Qt::StrongFocus);
        setBold(button, true);
        connect(button, &QPushButton::clicked, this, [this, button] { AuswahlClick(button); });
        panel->show();
        m_AuswahlPanel = panel;
        m_Auswahl = button;
    }
    m_Auswahl->setEnabled(GetEnabled());
}

void Tqzm::updateEinheit()
{
    // Same condition as for the selection button: a unit is shown only with the caption on the
    // left, and an empty text removes the label.
    if (m_Einheit_Caption.isEmpty() || m_Label_Pos != lpLeft) {
        delete m_Einheit;
        return;
    }
    if (!m_Einheit) {
        auto *label = new QLabel(this);
        label->setObjectName(QStringLiteral("qzmEinheit"));
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        label->show();
        m_Einheit = label;
    }
    m_Einheit->setText(m_Einheit_Caption);
    m_Einheit->setEnabled(GetEnabled());
}

// The parts are placed in this order: caption first (top, bottom, left or right),
// then the right-aligned selection button at the outer edge and the unit label
// inside it, and the editors fill what is left.
void Tqzm::QzmArrangeParts()
{
    // Each part cuts its share off area. QRect::right() is left + width - 1, hence the + 1 below.
    // Example: 300 wide, caption 100 on the left, selection button, no unit. The caption takes 0
    // to 99, the button panel starts at 299 - 21 + 1 = 279, and the editor gets 100 to 278, which
    // is 179 pixels.
    QRect area = rect();
    QWidget *caption = m_Label ? static_cast<QWidget *>(m_Label.data()) : m_LabelButtonPanel.data();
    if (caption) {
        const bool isLabel = caption == m_Label;
        switch (m_Label_Pos) {
        case lpLeft:
        case lpRight: {
            int width = m_Label_Width;
            if (isLabel && m_Label_AutoSize)
                width = m_Label->sizeHint().width();
            // Limiting each part to what is left keeps the widths from going negative in a very
            // narrow control; the editor then shrinks to nothing.
            width = qMin(width, area.width());
            if (m_Label_Pos == lpLeft) {
                caption->setGeometry(area.left(), area.top(), width, area.height());
                area.setLeft(area.left() + width);
            } else {
                caption->setGeometry(area.right() - width + 1, area.top(), width, area.height());
                area.setRight(area.right() - width);
            }
            break;
        }
        case lpTop:
        case lpBottom: {
            const int height = qMin(captionHeight(), area.height());
            if (m_Label_Pos == lpTop) {
                caption->setGeometry(area.left(), area.top(), area.width(), height);
                area.setTop(area.top() + height);
            } else {
                caption->setGeometry(area.left(), area.bottom() - height + 1, area.width(), height);
                area.setBottom(area.bottom() - height);
            }
            break;
        }
        }
    }
    if (m_AuswahlPanel) {
        const int width = qMin(kAuswahlPanelSize, area.width());
        m_AuswahlPanel->setGeometry(area.right() - width + 1, area.top(), width, area.height());
        m_Auswahl->setGeometry(2, 0, qMax(0, width - 2), area.height());
        area.setRight(area.right() - width);
    }
    if (m_Einheit) {
        // The unit label is as wide as its text plus 4 pixels, measured in its own font, so a font
        // change calls for a new arrangement.
        const int width = qMin(m_Einheit->fontMetrics().horizontalAdvance(m_Einheit_Caption) + 4, area.width());
        m_Einheit->setGeometry(area.right() - width + 1, area.top(), width, area.height());
        area.setRight(area.right() - width);
    }
    // isHidden and not isVisible: an editor that was shown inside a control not yet on screen is
    // not visible, but must get its place. The kind proposes the width of the first editor, and
    // qBound keeps it within the area: of 179 pixels a proposal of 200 gives 179 and 0.
    if (m_Edit2 && !m_Edit2->isHidden()) {
        const int width = qBound(0, QzmEditWidthBesideSecond(area.width()), area.width());
        if (m_Edit)
            m_Edit->setGeometry(area.left(), area.top(), width, area.height());
        m_Edit2->setGeometry(area.left() + width, area.top(), area.width() - width, area.height());
    } else if (m_Edit) {
        m_Edit->setGeometry(area);
    }
    // The third editor lies over the whole area of the other two, not beside them.
    if (m_Edit3)
        m_Edit3->setGeometry(m_bDesigning ? QRect(area.topLeft(), QSize(0, area.height())) : area);
    // After all geometry is set, so that the frame goes by the editor's new place.
    if (m_focusFrame)
        m_focusFrame->follow();
}

void Tqzm::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    QzmArrangeParts();
}

void Tqzm::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Label size hints and the unit's text width depend on the font, so the parts have to be
    // placed again.
    if (event->type() == QEvent::FontChange)
        QzmArrangeParts();
    // The desktop's palette changed (light to dark): the captions follow it.
    if (event->type() == QEvent::PaletteChange)
        applyCaptionColors();
}

// Height the caption adds above or below the editor; 0 for a caption at the side, which shares the
// editor's row. For a button it is the button's 6 extra pixels plus the gap of 4.
int Tqzm::captionHeight() const
{
    if (m_Label_Pos != lpTop && m_Label_Pos != lpBottom)
        return 0;
    if (m_Label)
        return m_Label->sizeHint().height();
    return m_LabelButtonPanel ? m_Label_Height + 10 : 0;
}

// An editor row of 21 pixels plus the caption: a label on top with a hint of 16 gives 37, a
// caption at the side leaves 21.
int Tqzm::QzmLoadedHeight() const
{
    return 21 + captionHeight();
}

QSize Tqzm::sizeHint() const
{
    return QSize(300, QzmLoadedHeight());
}

QSize Tqzm::minimumSizeHint() const
{
    // Far below the size hint, so a layout may squeeze the control; QzmArrangeParts copes with the
    // lack of room.
    return QSize(20, 10);
}

// ---- enabled state, hints ----

bool Tqzm::GetEnabled() const
{
    // The control's own flag, not isEnabled(), which is also false while a parent is disabled.
    return m_bEnabled;
}

void Tqzm::SetEnabled(bool Value)
{
    if (Value == m_bEnabled)
        return;
    m_bEnabled = Value;
    setEnabled(Value);
    if (m_Edit)
        m_Edit->setEnabled(Value);
    // Kinds that disable their editor out of edit mode (combo box, radio
    // group) must not come back choosable in display mode.
    if (Value)
        QzmApplyReadOnly();
    // Caption, selection button and unit take their state from GetEnabled here, so the flag has to
    // be set before.
    UpdateLabel();
}

void Tqzm::SetHint(const QString &Value)
{
    m_sHint = Value;
    applyHint();
}

void Tqzm::SetShowHint(bool Value)
{
    m_bShowHint = Value;
    applyHint();
}

void Tqzm::applyHint()
{
    // An input error is told whether or not hints are shown.
    const QString tip = !m_sShownInputError.isEmpty() ? m_sShownInputError : m_bShowHint ? m_sHint : QString();
    for (QWidget *editor : {m_Edit.data(), m_Edit2.data(), m_Edit3.data()}) {
        if (editor)
            editor->setToolTip(tip);
    }
    // Assistive texts are given m_sHint even while hints are switched off and the tooltip is
    // empty.
    applyAccessibleTexts();
}

// ---- text and its conversions ----

QString Tqzm::GetText() const
{
    return metaText(m_Edit);
}

void Tqzm::SetText(const QString &Value)
{
    setMetaText(m_Edit, Value);
}

int Tqzm::AsInteger() const
{
    // Text that is no integer counts as 0, so 0 does not prove that a number was entered.
    return TextToIntDef(GetText(), 0);
}

void Tqzm::SetAsInteger(int Value)
{
    SetText(QString::number(Value));
}

bool Tqzm::AsBoolean() const
{
    const QString text = GetText();
    // Only empty text and exactly "0" are false; "00", " 0" and "false" all count as true.
    return !(text.isEmpty() || text == QLatin1String("0"));
}

void Tqzm::SetAsBoolean(bool Value)
{
    SetText(Value ? QStringLiteral("1") : QStringLiteral("0"));
}

long double Tqzm::AsFloat() const
{
    // Reads by the user's locale: with German settings "1,5" gives 1.5. Empty or unreadable text
    // gives 0, and the precision is that of a double despite the wider return type.
    bool ok = false;
    const double value = qz::userLocale().toDouble(GetText().trimmed(), &ok);
    return ok ? value : 0.0L;
}

void Tqzm::SetAsFloat(long double Value)
{
    // Writes as few digits as are needed to read the same double back, without group separators:
    // 1234.5 becomes "1234,5" with German settings.
    QLocale locale = qz::userLocale();
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    SetText(locale.toString(double(Value), 'g', QLocale::FloatingPointShortest));
}

TDateTime Tqzm::AsDateTime() const
{
    return TextToDateTime(GetText());
}

void Tqzm::SetAsDateTime(TDateTime Value)
{
    SetText(DateTimeToText(false, Value));
}

// ---- edit mode, state colour, reference rule ----

void Tqzm::SetQzmEditMode(bool Value)
{
    // Sets the two flags, which are kept opposite, and nothing more: the editors and the colour
    // follow through QzmApplyReadOnly and UpdateQzmColor.
    m_bQzmEditMode = Value;
    m_bReadOnly = !Value;
}

void Tqzm::SetQzmAusgabeFeld(bool Value)
{
    if (Value == m_bQzmAusgabeFeld)
        return;
    m_bQzmAusgabeFeld = Value;
    // An output field is never editable, whatever order a stored form sets
    // its properties in.
    QzmApplyReadOnly();
}

TColor Tqzm::QzmRoleColor(int iNr) const
{
    // Without a manager the default colours apply; with one, an unknown number falls back to its
    // disabled colour.
    if (!m_oQZM)
        return qz::defaultStateColor(iNr);
    switch (iNr) {
    case QzmColorNrEnabled: return m_oQZM->QzmColorEnabled();
    case QzmColorNrChanged: return m_oQZM->QzmColorChanged();
    case QzmColorNrChangedDis: return m_oQZM->QzmColorChangedDis();
    case QzmColorNrForced: return m_oQZM->QzmColorForced();
    case QzmColorNrDisabled:
    default: return m_oQZM->QzmColorDisabled();
    }
}

TColor Tqzm::QzmStartColor() const
{
    // Looks at edit mode alone; forced fields and output fields get their own colours from
    // UpdateQzmColor.
    return QzmRoleColor(m_bQzmEditMode ? QzmColorNrEnabled : QzmColorNrDisabled);
}

// Works out m_iColor and the error hint but paints nothing. An input error is only cleared here;
// it becomes due in QzmInputLeft. So a half-typed value is not marked, while a marked one stays so
// until it is valid.
void Tqzm::UpdateQzmColor()
{
    const QString error = QzmInputError();
    if (error.isEmpty())
        m_bInputErrorDue = false;
    const QString shown = m_bInputErrorDue && m_bQzmEditMode && !m_bQzmAusgabeFeld ? error : QString();
    // The tooltips are set again only when the shown error differs, as this runs with each
    // recolouring.
    if (shown != m_sShownInputError) {
        m_sShownInputError = shown;
        applyHint();
    }
    if (!shown.isEmpty()) {
        m_iColor = qz::kInvalidInputColor;
        return;
    }
    // The output field is tested first, so edit mode and the forced flag do not matter for it. A
    // forced field in edit mode has the forced colour while unmodified and the changed colour
    // afterwards.
    int role = QzmColorNrDisabled;
    if (m_bQzmAusgabeFeld)
        role = GetQzmModified() ? QzmColorNrChangedDis : QzmColorNrDisabled;
    else if (m_bQzmEditMode && m_bQzmZwang)
        role = GetQzmModified() ? QzmColorNrChanged : QzmColorNrForced;
    else if (m_bQzmEditMode)
        role = GetQzmModified() ? QzmColorNrChanged : QzmColorNrEnabled;
    m_iColor = QzmRoleColor(role);
}

void Tqzm::QzmInputLeft()
{
    // Leaving is an editor event like a change: it recolours only in edit
    // mode.  Out of edit mode a field keeps the colour its last write gave it
    // (a fee written into an output field stays in the disabled colour when
    // the focus passes through).
    if (isDesigning() || !m_bQzmEditMode)
        return;
    m_bInputErrorDue = !QzmInputError().isEmpty();
    UpdateQzmColor();
}

// The call itself uses up m_bFirstTime: the first one gives true and the next false, so asking
// twice for one write gives two answers. Design mode gives true each time and leaves the flag
// alone.
bool Tqzm::QzmTakeReference()
{
    if (m_bDesigning)
        return true;
    if (!m_bFirstTime)
        return false;
    m_bFirstTime = false;
    return true;
}

// ---- editor and button events ----

void Tqzm::EditClick(QObject *Sender)
{
    Q_UNUSED(Sender);
    if (m_bDesigning)
        return;
    // The signal goes out first, so the button state worked out below includes whatever a handler
    // changed.
    emit OnClick(this);
    m_Edit_Modified = true;
    QzmSetNotifyButtons();
}

void Tqzm::EditChange(QObject *Sender)
{
    Q_UNUSED(Sender);
    if (m_bDesigning)
        return;
    emit OnChange(this);
    m_Edit_Modified = true;
    QzmSetNotifyButtons();
}

// Takes the signal to send as a member pointer, so several editor events can share this sequence.
// Outside edit mode and in design mode nothing is sent.
void Tqzm::QzmEditModeEvent(void (Tqzm::*event)(Tqzm *))
{
    if (m_bDesigning || !m_bQzmEditMode)
        return;
    QPointer<Tqzm> self(this);
    emit(this->*event)(this);
    if (!self)
        return;   // a handler removed the control
    UpdateQzmColor();
    QzmSetNotifyButtons();
}

void Tqzm::AuswahlClick(QObject *Sender)
{
    Q_UNUSED(Sender);
    // Without a connected handler the click does nothing, and DoAuswahl is not reached either. A
    // handler stops it by setting DoCancel, and may even delete the control, which self reveals.
    if (m_bDesigning || !isSignalConnected(QMetaMethod::fromSignal(&Tqzm::OnAuswahlClick)))
        return;
    QPointer<Tqzm> self(this);
    bool DoCancel = false;
    emit OnAuswahlClick(this, DoCancel);
    if (self && !DoCancel)
        DoAuswahl();
}

void Tqzm::LabelButtonClick(QObject *Sender)
{
    Q_UNUSED(Sender);
    // Same rules as AuswahlClick: a handler must be connected, may cancel, and may delete the
    // control before DoLabelButton would run.
    if (m_bDesigning || !isSignalConnected(QMetaMethod::fromSignal(&Tqzm::OnLabelButtonClick)))
        return;
    QPointer<Tqzm> self(this);
    bool DoCancel = false;
    emit OnLabelButtonClick(this, DoCancel);
    if (self && !DoCancel)
        DoLabelButton();
}

// ---- manager ----

void Tqzm::QzmSetNotifyButtons()
{
    if (m_oQZM)
        showChangeOnButtons(this, m_oQZM, m_oQZM->QzmIsChanged());
}

void Tqzm::QzmSetNotifyButtonsAll()
{
    // Differs from QzmSetNotifyButtons only in the question put to the manager: QzmIsChangedAll
    // instead of QzmIsChanged.
    if (m_oQZM)
        showChangeOnButtons(this, m_oQZM, m_oQZM->QzmIsChangedAll());
}

void Tqzm::SetEnableButtons(bool Value)
{
    // Holds only until the next UpdateLabel, which sets both buttons from GetEnabled again.
    if (m_Auswahl)
        m_Auswahl->setEnabled(Value);
    if (m_LabelButton)
        m_LabelButton->setEnabled(Value);
}

QString Tqzm::GetQzmCalcFieldName() const
{
    // An explicit field name wins. Otherwise it is what follows the second underscore of the
    // object name: "EDT_A_Kunde_Nr" gives "Kunde_Nr", while "EDT_Kunde" has only one underscore
    // and gives an empty string.
    if (!m_sQzmFieldname.trimmed().isEmpty())
        return m_sQzmFieldname;
    const QString name = objectName();
    const int first = name.indexOf(QLatin1Char('_'));
    if (first < 0)
        return QString();
    const int second = name.indexOf(QLatin1Char('_'), first + 1);
    if (second < 0)
        return QString();
    return name.mid(second + 1);
}

// ---- literals ----

QString Tqzm::QzmTextSQL(const QString &sDbTyp) const
{
    Q_UNUSED(sDbTyp);
    // The dialect comes from the manager, not from sDbTyp. Without a manager or a dialect the
    // result is an empty string, not an SQL literal.
    const qz::SqlDialect *d = m_oQZM ? m_oQZM->QzmDialect() : nullptr;
    return d ? QzmValueSQL(*d) : QString();
}

QString Tqzm::QzmValueSQL(const qz::SqlDialect &d) const
{
    return QzmStringToSQL(d, GetQzmText());
}

bool Tqzm::QzmReferenceValue(const qz::SqlDialect &, qz::LoadedValue &) const
{
    // At this level there is no reference value: the answer is false and the output argument stays
    // untouched.
    return false;
}

QString Tqzm::QzmShownValueOf(TSQX &oSQX, const QString &sColumn, qz::FieldType type) const
{
    return qz::shownValue(oSQX, sColumn, type);
}

// ---- helpers of the kinds ----

Qt::Alignment Tqzm::QzmQtAlignment(TAlignment Value)
{
    switch (Value) {
    case taRightJustify: return Qt::AlignRight | Qt::AlignVCenter;
    case taCenter: return Qt::AlignHCenter | Qt::AlignVCenter;
    case taLeftJustify:
    default: return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

void Tqzm::QzmLoadedStart()
{
    // Keeps the width and sets the height from the caption. The start colour is painted straight
    // onto the first two editors; m_iColor is not changed.
    resize(width(), QzmLoadedHeight());
    const TColor color = QzmStartColor();
    for (QWidget *editor : {m_Edit.data(), m_Edit2.data()})
        qz::paintEditorColor(editor, color);
}

namespace qz {

void notifyLoaded(QWidget *form)
{
    if (!form)
        return;
    // findChildren does not return the form itself, so a form that is a control is handled here,
    // before its children. The child list is gathered once, so controls created during a Loaded
    // call are not visited.
    if (auto *control = qobject_cast<Tqzm *>(form))
        control->Loaded();
    for (Tqzm *control : form->findChildren<Tqzm *>())
        control->Loaded();
}

} // namespace qz
