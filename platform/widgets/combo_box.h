#pragma once
// Stand-in for the platform's combo box: items, an item index (-1 for none,
// which clears the text), a style that allows or forbids typed text, and the
// platform's two events: Click when the user picks an item, Change when the
// user picks an item or edits the text.  Changes made by code raise neither.

#include <QComboBox>
#include <QStringList>

enum TComboBoxStyle { csDropDown, csDropDownList };

class TComboBox : public QComboBox
{
    Q_OBJECT
    Q_PROPERTY(QString Text READ text WRITE setText)
    Q_PROPERTY(int ItemIndex READ itemIndex WRITE setItemIndex)

public:
    explicit TComboBox(QWidget *parent = nullptr);

    TComboBoxStyle comboStyle() const { return isEditable() ? csDropDown : csDropDownList; }
    void setComboStyle(TComboBoxStyle style);

    QStringList items() const;
    void setItems(const QStringList &lItems);

    int itemIndex() const { return currentIndex(); }
    void setItemIndex(int iIndex);

    // The shown text: the typed text (csDropDown) or the selected item's text.
    QString text() const { return currentText(); }
    // csDropDown: shows the text as typed text; csDropDownList: selects the
    // item with that text, if there is one.
    void setText(const QString &sText);

    void setDropDownCount(int iCount) { setMaxVisibleItems(iCount); }

signals:
    void Click();
    void Change();

private:
    void connectLineEdit();
};
