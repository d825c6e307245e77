// SPDX-License-Identifier: MIT

#include "platform/widgets/combo_box.h"

#include <QLineEdit>
#include <QPainter>
#include <QSignalBlocker>
#include <QStyleOptionComboBox>
#include <QStylePainter>

namespace qz {

// Wraps QComboBox so that user actions are reported through Qt's activated and textEdited signals,
// which code-made changes do not emit. The setters for items, index and text also block the box's
// own signals while they work. The style is not stored: it is read back from isEditable(), and
// each switch to editable needs connectLineEdit() afterwards, because the line edit exists only in
// that state. Painting is left to Qt for the editable form and done here for the list form.
ComboBox::ComboBox(QWidget *parent) : ComboBox(DropDown, parent) {}

ComboBox::ComboBox(ComboStyle style, QWidget *parent) : QComboBox(parent)
{
    if (style == DropDown) {
        setEditable(true);
        // Without NoInsert, pressing Return would add the typed text to the items.
        setInsertPolicy(QComboBox::NoInsert);
        connectLineEdit();
    }
    // Qt picks the item first, then the click and the change are reported.
    connect(this, &QComboBox::activated, this, [this] {
        // Qt sends activated even when the current item is picked again, so both signals then fire
        // without a new index.
        emit clicked();
        emit changed();
    });
}

void ComboBox::connectLineEdit()
{
    if (QLineEdit *edit = lineEdit())
        connect(edit, &QLineEdit::textEdited, this, &ComboBox::changed);
}

void ComboBox::setComboStyle(ComboStyle style)
{
    const bool bEditable = style == DropDown;
    // Leaving early also keeps the existing line edit from being connected a second time.
    if (bEditable == isEditable())
        return;
    const int iIndex = currentIndex();
    setEditable(bEditable);
    if (bEditable) {
        setInsertPolicy(QComboBox::NoInsert);
        connectLineEdit();
    }
    // The index decides the text after a switch: with item 2 current and "abc" typed over it, item
    // 2's text is shown; with index -1 the text is empty.
    setItemIndex(iIndex);
}

QStringList ComboBox::items() const
{
    QStringList lItems;
    lItems.reserve(count());
    for (int i = 0; i < count(); ++i)
        lItems.append(itemText(i));
    return lItems;
}

void ComboBox::setItems(const QStringList &lItems)
{
    const QSignalBlocker blocker(this);
    // Saved first, because clear() empties the line edit as well.
    const QString sText = isEditable() ? currentText() : QString();
    clear();
    addItems(lItems);
    // Replacing the items leaves nothing selected; typed text stays.
    setCurrentIndex(-1);
    if (isEditable())
        setEditText(sText);
}

void ComboBox::setItemIndex(int iIndex)
{
    const QSignalBlocker blocker(this);
    // With three items, -1 and 3 both end here and mean no selection.
    if (iIndex < 0 || iIndex >= count()) {
        setCurrentIndex(-1);
        if (isEditable())
            setEditText(QString());
        return;
    }
    setCurrentIndex(iIndex);
    if (isEditable())
        setEditText(itemText(iIndex));
}

void ComboBox::setText(const QString &sText)
{
    const QSignalBlocker blocker(this);
    if (isEditable()) {
        setEditText(sText);
        return;
    }
    const int iIndex = findText(sText, Qt::MatchExactly | Qt::MatchCaseSensitive);
    // Without an exact, case-sensitive match the selection stays as it was.
    if (iIndex >= 0)
        setCurrentIndex(iIndex);
}

void ComboBox::paintEvent(QPaintEvent *event)
{
    if (isEditable()) {
        QComboBox::paintEvent(event);
        return;
    }
    // Drawn as the editable form is: the frame and button of an editable
    // combo box around a flat field of the Base colour, then the chosen text.
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // Changes only this local option, not the widget; the edit field's rectangle below must be
    // computed while it is set, to match the frame drawn.
    option.editable = true;
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    painter.fillRect(field, palette().brush(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Base));
    if (option.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect focus;
        // initFrom() sets the rectangle to the whole widget, so the field is assigned after it.
        focus.initFrom(this);
        focus.rect = field;
        focus.backgroundColor = palette().color(QPalette::Base);
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
    // Qt's common style draws the label text only for a non-editable option.
    option.editable = false;
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

} // namespace qz
