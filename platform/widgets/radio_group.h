#pragma once
// SPDX-License-Identifier: MIT
// The radio group of the control kit: a group box with one radio button
// per item, laid out in columns, and an item index (-1 for none).  itemClicked is
// raised when the user checks a button; setting the index by code raises none.
//
// In the tab order the group is one stop, at its own place: the buttons, made
// whenever the items change (for a stored form only once it has been loaded),
// are put right after the group in the focus chain, and only the checked
// button (the first while none is checked) is reached by Tab; the arrow keys
// move between the buttons.  The group is a tab stop itself, with that button
// as its focus proxy, so that a stored tab order can place it.

#include <QGroupBox>
#include <QStringList>

class QButtonGroup;
class QGridLayout;
class QRadioButton;

namespace qz {

class RadioGroup : public QGroupBox {
    Q_OBJECT
    Q_PROPERTY(int itemIndex READ itemIndex WRITE setItemIndex)
    Q_PROPERTY(int columns READ columns WRITE setColumns)

public:
    explicit RadioGroup(QWidget *parent = nullptr);

    QStringList items() const { return m_lItems; }
    void setItems(const QStringList &lItems);   // nothing selected afterwards
    int count() const { return int(m_lItems.size()); }

    int itemIndex() const;
    void setItemIndex(int iIndex);   // outside the items: none

    int columns() const { return m_iColumns; }
    void setColumns(int iColumns);

    QRadioButton *button(int iIndex) const;

signals:
    void itemClicked();

private:
    void rebuild();
    // Only the checked (or first) button takes Tab; it is the focus proxy.
    void updateTabStop();

    QStringList m_lItems;
    int m_iColumns = 1;
    QButtonGroup *m_group;
    QGridLayout *m_layout;
};

} // namespace qz
