// SPDX-License-Identifier: MIT

#include "platform/widgets/radio_group.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>

namespace qz {

// Builds radio buttons from a list of strings and uses each item's index as its button id, so the
// button group itself holds the selection. setItems() and setColumns() both go through rebuild(),
// which discards the old buttons and the checked state with them. Checking a button or clearing
// the selection leads to updateTabStop(), which moves the single Tab stop and the focus proxy.
RadioGroup::RadioGroup(QWidget *parent)
    : QGroupBox(parent), m_group(new QButtonGroup(this)), m_layout(new QGridLayout(this))
{
    m_layout->setContentsMargins(6, 2, 6, 2);
    m_layout->setSpacing(2);
    setFocusPolicy(Qt::TabFocus);
    connect(m_group, &QButtonGroup::buttonClicked, this, &RadioGroup::itemClicked);
    connect(m_group, &QButtonGroup::buttonToggled, this, [this](QAbstractButton *, bool checked) {
        if (checked)
            updateTabStop();
    });
}

void RadioGroup::setItems(const QStringList &lItems)
{
    m_lItems = lItems;
    rebuild();
}

void RadioGroup::setColumns(int iColumns)
{
    iColumns = qMax(1, iColumns);
    if (iColumns == m_iColumns)
        return;
    // rebuild() deletes the checked button, so the index is read before it and set again
    // afterwards.
    const int iIndex = itemIndex();
    m_iColumns = iColumns;
    rebuild();
    setItemIndex(iIndex);
}

void RadioGroup::rebuild()
{
    for (QAbstractButton *b : m_group->buttons()) {
        m_group->removeButton(b);
        delete b;
    }
    // Items fill the first column top to bottom, then the next one.
    const int n = count();
    // Rounded up: 7 items in 3 columns give 3 rows, and item 4 lands in row 1, column 1.
    const int rows = (n + m_iColumns - 1) / m_iColumns;
    for (int i = 0; i < n; ++i) {
        auto *b = new QRadioButton(m_lItems[i], this);
        m_group->addButton(b, i);
        m_layout->addWidget(b, rows ? i % rows : 0, rows ? i / rows : 0);
    }
    // New widgets join the focus chain at the window's end; the buttons
    // belong where the group is.
    setFocusProxy(nullptr);
    QWidget *previous = this;
    for (QAbstractButton *b : m_group->buttons()) {
        QWidget::setTabOrder(previous, b);
        previous = b;
    }
    updateTabStop();
}

void RadioGroup::updateTabStop()
{
    const QList<QAbstractButton *> buttons = m_group->buttons();
    QAbstractButton *stop = m_group->checkedButton();
    if (!stop && !buttons.isEmpty())
        stop = buttons.first();
    for (QAbstractButton *b : buttons)
        b->setFocusPolicy(b == stop ? Qt::StrongFocus : Qt::ClickFocus);
    // Without items this is null, which leaves the group without a proxy.
    setFocusProxy(stop);
}

QRadioButton *RadioGroup::button(int iIndex) const
{
    return qobject_cast<QRadioButton *>(m_group->button(iIndex));
}

int RadioGroup::itemIndex() const
{
    return m_group->checkedId();
}

void RadioGroup::setItemIndex(int iIndex)
{
    if (QAbstractButton *b = m_group->button(iIndex)) {
        b->setChecked(true);
        return;
    }
    // An exclusive group keeps one button checked; lift that to clear it.
    m_group->setExclusive(false);
    for (QAbstractButton *b : m_group->buttons())
        b->setChecked(false);
    m_group->setExclusive(true);
    // Unchecking reports checked as false, which the constructor's lambda ignores, so the Tab stop
    // is moved back to the first button here.
    updateTabStop();
}

} // namespace qz
