// SPDX-License-Identifier: MIT

#include "platform/widgets/accessible_texts.h"

#include "platform/widgets/date_edit.h"
#include "util/cmod_string.h"

#include <QLineEdit>
#include <QToolButton>
#include <QWidget>

namespace qz {

QString spokenCaption(const QString &caption)
{
    QString spoken = withoutMnemonics(caption).trimmed();
    if (spoken.endsWith(QLatin1Char(':')))
        spoken.chop(1);
    return spoken.trimmed();
}

namespace {

void nameWidget(QWidget *widget, const QString &name, const QString &description)
{
    if (widget->accessibleName() != name)
        widget->setAccessibleName(name);
    if (widget->accessibleDescription() != description)
        widget->setAccessibleDescription(description);
}

} // namespace

void setAccessibleTexts(QWidget *editor, const QString &name, const QString &description)
{
    if (!editor)
        return;
    nameWidget(editor, name, description);
    if (auto *date = qobject_cast<DateEdit *>(editor)) {
        nameWidget(date->lineEdit(), name, description);
        nameWidget(date->dropDownButton(),
                   name.isEmpty() ? QStringLiteral("Kalender öffnen") : name + QStringLiteral(": Kalender öffnen"),
                   QString());
        return;
    }
    // The text field of a spin box or an editable combo box is its own
    // accessible object: it is announced by the same name.
    for (QLineEdit *line : editor->findChildren<QLineEdit *>(Qt::FindDirectChildrenOnly))
        nameWidget(line, name, description);
}

} // namespace qz
