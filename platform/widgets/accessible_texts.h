#pragma once
// SPDX-License-Identifier: MIT
// What screen readers announce for an editor: its name (the caption of the
// field) and its description (the field's hint).

#include <QString>

class QWidget;

namespace qz {

// A caption as it is read out: without its mnemonic marks ("&Name" reads
// "Name", "&&" is one "&") and without the " : " a caption label adds.
QString spokenCaption(const QString &caption);

// Gives an editor its accessible name and description.  A composite editor
// passes them on to its parts: the text field inside a spin box or combo box
// gets the same name, the date editor's text field the name and its calendar
// button "<name>: Kalender öffnen".
void setAccessibleTexts(QWidget *editor, const QString &name, const QString &description);

} // namespace qz
