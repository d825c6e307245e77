#include "platform/widgets/combo_box.h"

#include <QLineEdit>
#include <QSignalBlocker>

TComboBox::TComboBox(QWidget *parent) : QComboBox(parent)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    connectLineEdit();
    // The platform picks the item, then reports the click and the change.
    connect(this, &QComboBox::activated, this, [this] {
        emit Click();
        emit Change();
    });
}

void TComboBox::connectLineEdit()
{
    if (QLineEdit *edit = lineEdit())
        connect(edit, &QLineEdit::textEdited, this, &TComboBox::Change);
}

void TComboBox::setComboStyle(TComboBoxStyle style)
{
    const bool bEditable = style == csDropDown;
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

QStringList TComboBox::items() const
{
    QStringList lItems;
    lItems.reserve(count());
    for (int i = 0; i < count(); ++i)
        lItems.append(itemText(i));
    return lItems;
}

void TComboBox::setItems(const QStringList &lItems)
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

void TComboBox::setItemIndex(int iIndex)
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

void TComboBox::setText(const QString &sText)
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
