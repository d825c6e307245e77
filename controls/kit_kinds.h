#pragma once
// SPDX-License-Identifier: MIT
// The kinds of the control kit in one list: every control kind and the bottom
// panel, each with its class name, the header that declares it, how to make
// one, and what Qt Designer shows of it (palette texts, default object name
// and size of a new one).  The kit form loader makes the kit's classes from
// this list, and the Designer plugin offers the same list in its widget box.

#include <QList>
#include <QSize>
#include <QString>

class QWidget;

namespace qz {

struct KitKind {
    QString className;   // Tqzm_EDT_, ...
    QString includeFile; // the header that declares the class, from the source root
    QString toolTip;
    QString whatsThis;
    QString objectName;  // qzm_<kind>_Feld: the column is the part after the second "_"
    QSize size;          // size of a new one on a form in Designer
    bool isContainer;    // the bottom panel holds the form's buttons
    QWidget *(*create)(QWidget *parent);
};

// Every kind, in the order of Designer's widget box.
const QList<KitKind> &kitKinds();

// The kind of that class name (exact, case-sensitive); nullptr for any other class.
const KitKind *findKitKind(const QString &className);

} // namespace qz
