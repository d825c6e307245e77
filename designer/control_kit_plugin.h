#pragma once
// SPDX-License-Identifier: MIT
// The Qt Designer plugin of the control kit: one widget-box group "QZ Controls"
// with every kind of the kit and the bottom panel.
//
// Controls created for a form that is being edited in Designer are told so
// (Tqzm::setDesigning), so the design-time rules hold there: editor and button
// events stay silent and every QzmText write becomes the reference value.
// Controls created anywhere else through the plugin (Designer's preview, a
// program loading a form with QUiLoader) are run-time controls.
//
// After the properties of a form have been set, Designer has no hook of its own;
// the plugin calls Loaded() once the event loop runs again, so a control in
// Designer finishes as it does in a loaded form.

#include "controls/kit_kinds.h"

#include <QObject>
#include <QtUiPlugin/QDesignerCustomWidgetCollectionInterface>
#include <QtUiPlugin/QDesignerCustomWidgetInterface>

namespace qz {

// The widget-box group the kinds are listed in.
QString controlKitGroup();

// The form snippet Designer places when a kind is dragged from the widget box.
QString controlKitDomXml(const KitKind &kind);

// One kind of the kit (controls/kit_kinds.h) in Designer's widget box.
class ControlKitWidget : public QObject, public QDesignerCustomWidgetInterface {
    Q_OBJECT
    Q_INTERFACES(QDesignerCustomWidgetInterface)
public:
    ControlKitWidget(const KitKind &kind, QObject *parent);

    QString name() const override { return m_kind.className; }
    QString group() const override { return controlKitGroup(); }
    QString toolTip() const override { return m_kind.toolTip; }
    QString whatsThis() const override { return m_kind.whatsThis; }
    QString includeFile() const override { return m_kind.includeFile; }
    QIcon icon() const override;
    bool isContainer() const override { return m_kind.isContainer; }
    QString domXml() const override { return controlKitDomXml(m_kind); }

    QWidget *createWidget(QWidget *parent) override;

    bool isInitialized() const override { return m_bInitialized; }
    void initialize(QDesignerFormEditorInterface *core) override;

private:
    KitKind m_kind;
    bool m_bInitialized = false;
    // Set only when Designer itself initialises the plugin; QUiLoader never does.
    QDesignerFormEditorInterface *m_core = nullptr;
};

// The collection Designer and QUiLoader load.
class ControlKitPlugin : public QObject, public QDesignerCustomWidgetCollectionInterface {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QDesignerCustomWidgetCollectionInterface")
    Q_INTERFACES(QDesignerCustomWidgetCollectionInterface)
public:
    explicit ControlKitPlugin(QObject *parent = nullptr);

    QList<QDesignerCustomWidgetInterface *> customWidgets() const override { return m_widgets; }

private:
    QList<QDesignerCustomWidgetInterface *> m_widgets;
};

} // namespace qz
