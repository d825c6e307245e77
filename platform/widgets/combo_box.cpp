#include "platform/widgets/combo_box.h"

#include <QLineEdit>
#include <QSignalBlocker>

namespace qz {

ComboBox::ComboBox(QWidget *parent) : QComboBox(parent)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    connectLineEdit();
    // Qt picks the item first, then the click and the change are reported.
    connect(this, &QComboBox::activated, this, [this] {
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
    if (bEditable == isEditable())
        return;
    const int iIndex = currentIndex();
    setEditable(bEditable);
    if (bEditable) {
        setInsertPolicy(QComboBox::NoInsert);
        connectLineEdit();
    }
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
    if (iIndex >= 0)
        setCurrentIndex(iIndex);
}

} // namespace qz
