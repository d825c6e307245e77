#pragma once
// The radio group of the control kit: a group box with one radio button
// per item, laid out in columns, and an item index (-1 for none).  itemClicked is
// raised when the user checks a button; setting the index by code raises none.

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

    QStringList m_lItems;
    int m_iColumns = 1;
    QButtonGroup *m_group;
    QGridLayout *m_layout;
};

} // namespace qz
