#pragma once
// The widgets the Designer plugin offers: every kind of the control kit and the
// bottom panel, each with the header that declares it, its palette texts and
// the default object name and size of a new one.

#include <QList>
#include <QSize>
#include <QString>

class QWidget;

namespace qz {

struct ControlKitKind {
    QString className;   // Tqzm_EDT_, ...
    QString includeFile; // the header that declares the class, from the source root
    QString toolTip;
    QString whatsThis;
    QString objectName;  // qzm_<kind>_Feld: the column is the part after the second "_"
    QSize size;          // size of a new one on the form
    bool isContainer;    // the bottom panel holds the form's buttons
    QWidget *(*create)(QWidget *parent);
};

// Every kind, in the order of the widget box.
const QList<ControlKitKind> &controlKitKinds();

// The widget-box group the kinds are listed in.
QString controlKitGroup();

// The form snippet Designer places when a kind is dragged from the widget box.
QString controlKitDomXml(const ControlKitKind &kind);

} // namespace qz
