#pragma once
// SPDX-License-Identifier: MIT
// The combo box of the control kit: items, an item index (-1 for none,
// which clears the text), a style that allows or forbids typed text, and the
// two events: clicked when the user picks an item, changed when the
// user picks an item or edits the text.  Changes made by code raise neither.
// In either style the field is drawn as a flat fill of its Base colour (the
// state colour of the kit) with the drop-down button beside it; the style
// would draw a list-style combo box as a shaded push button instead.

#include <QComboBox>
#include <QStringList>

namespace qz {

enum ComboStyle { DropDown, DropDownList };

class ComboBox : public QComboBox {
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText)
    Q_PROPERTY(int itemIndex READ itemIndex WRITE setItemIndex)

public:
    explicit ComboBox(QWidget *parent = nullptr);
    // Built in the given style from the start: a DropDownList never builds
    // the line edit and completer that an editable combo box carries.
    explicit ComboBox(ComboStyle style, QWidget *parent = nullptr);

    ComboStyle comboStyle() const { return isEditable() ? DropDown : DropDownList; }
    void setComboStyle(ComboStyle style);

    QStringList items() const;
    void setItems(const QStringList &lItems);

    int itemIndex() const { return currentIndex(); }
    void setItemIndex(int iIndex);

    // The shown text: the typed text (DropDown) or the selected item's text.
    QString text() const { return currentText(); }
    // DropDown: shows the text as typed text; DropDownList: selects the
    // item with that text, if there is one.
    void setText(const QString &sText);

    void setDropDownCount(int iCount) { setMaxVisibleItems(iCount); }

signals:
    void clicked();
    void changed();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void connectLineEdit();
};

} // namespace qz
