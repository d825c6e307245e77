// SPDX-License-Identifier: MIT

#include "designer/control_kit_plugin.h"

#include "controls/cprg_QZ_Controls_base.h"

#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QTimer>
#include <QWidget>

namespace qz {

QString controlKitGroup()
{
    return QStringLiteral("QZ Controls");
}

QString controlKitDomXml(const KitKind &kind)
{
    return QStringLiteral(R"(<ui language="c++">
 <widget class="%1" name="%2">
  <property name="geometry">
   <rect><x>0</x><y>0</y><width>%3</width><height>%4</height></rect>
  </property>
 </widget>
</ui>
)")
        .arg(kind.className, kind.objectName)
        .arg(kind.size.width())
        .arg(kind.size.height());
}

ControlKitWidget::ControlKitWidget(const KitKind &kind, QObject *parent)
    : QObject(parent), m_kind(kind)
{
}

// A small badge with the kind's short name (EDT, CMX, PAN, ...).
QIcon ControlKitWidget::icon() const
{
    const QString shortName = m_kind.className.section('_', 1, 1);
    QPixmap pixmap(22, 22);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(QColor(0x40, 0x40, 0x40));
    painter.setBrush(QColor(0xF5, 0xF5, 0xF5));
    painter.drawRect(0, 3, 21, 15);
    QFont font = painter.font();
    font.setPixelSize(9);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(QRect(0, 3, 22, 16), Qt::AlignCenter, shortName);
    return QIcon(pixmap);
}

void ControlKitWidget::initialize(QDesignerFormEditorInterface *core)
{
    if (m_bInitialized)
        return;
    m_core = core;
    m_bInitialized = true;
}

namespace {

// True when parent lies in a form window that Designer is editing.  The form
// window class is looked up by name, so the plugin needs Designer's library
// only inside Designer.
bool isInDesignedForm(const QWidget *parent)
{
    for (const QWidget *widget = parent; widget; widget = widget->parentWidget()) {
        if (widget->inherits("QDesignerFormWindowInterface"))
            return true;
    }
    return false;
}

} // namespace

QWidget *ControlKitWidget::createWidget(QWidget *parent)
{
    QWidget *widget = m_kind.create(parent);
    auto *control = qobject_cast<Tqzm *>(widget);
    if (!control || !m_core)
        return widget;
    control->setDesigning(isInDesignedForm(parent));
    // Designer sets the stored properties right after creating the widget;
    // Loaded() follows once they are all in place.  By then the control sits
    // where it will stay, so the design-time flag is settled here as well.
    QTimer::singleShot(0, control, [control] {
        control->setDesigning(isInDesignedForm(control->parentWidget()));
        control->Loaded();
    });
    return widget;
}

ControlKitPlugin::ControlKitPlugin(QObject *parent) : QObject(parent)
{
    for (const KitKind &kind : kitKinds())
        m_widgets.append(new ControlKitWidget(kind, this));
}

} // namespace qz
