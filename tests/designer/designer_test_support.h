#pragma once
// SPDX-License-Identifier: MIT
// Helpers of the Designer plugin tests.  The suite does not link the control
// kit: it sees the controls only as the plugin makes them, through their class
// names and properties, as Designer and QUiLoader do.

#include "tests/common/qt_gtest_printers.h"

#include <QCoreApplication>
#include <QPluginLoader>
#include <QString>
#include <QtUiPlugin/QDesignerCustomWidgetCollectionInterface>
#include <QtUiPlugin/QDesignerCustomWidgetInterface>

namespace qztest {

// The kinds the plugin offers: every control kind of the kit and the bottom panel.
inline const QStringList &kitClassNames()
{
    static const QStringList names = {"Tqzm_EDT_", "Tqzm_EDI_", "Tqzm_EDC_", "Tqzm_EDD_",
                                      "Tqzm_MEM_", "Tqzm_CHK_", "Tqzm_RBN_", "Tqzm_CMB_",
                                      "Tqzm_CMX_", "Tqzm_CMZ_", "Tqzm_LAB_", "Tqzm_PAN_Bottom"};
    return names;
}

inline QString pluginFile()
{
    return QStringLiteral(QZ_DESIGNER_PLUGIN_FILE);
}

// build/plugins: its designer/ folder holds the plugin.
inline QString pluginRoot()
{
    return QStringLiteral(QZ_BINARY_DIR "/plugins");
}

// The plugin's widget collection, loaded from the build tree; nullptr (and the
// loader's error in *error) when it does not load.
inline QDesignerCustomWidgetCollectionInterface *kitCollection(QString *error = nullptr)
{
    static QPluginLoader loader(pluginFile());
    QObject *instance = loader.instance();
    if (!instance && error)
        *error = loader.errorString();
    return qobject_cast<QDesignerCustomWidgetCollectionInterface *>(instance);
}

inline QDesignerCustomWidgetInterface *kitWidget(const QString &className)
{
    if (QDesignerCustomWidgetCollectionInterface *collection = kitCollection()) {
        for (QDesignerCustomWidgetInterface *widget : collection->customWidgets()) {
            if (widget->name() == className)
                return widget;
        }
    }
    return nullptr;
}

// A form holding the widget elements of domXml snippets.
inline QByteArray formWithSnippets(const QStringList &snippets)
{
    QString body;
    for (const QString &snippet : snippets) {
        const qsizetype start = snippet.indexOf("<widget");
        const qsizetype end = snippet.lastIndexOf("</widget>");
        if (start >= 0 && end > start)
            body += snippet.mid(start, end + int(sizeof("</widget>")) - 1 - start) + '\n';
    }
    return QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8"?>
<ui version="4.0">
 <class>KitForm</class>
 <widget class="QWidget" name="KitForm">
  <property name="geometry"><rect><x>0</x><y>0</y><width>640</width><height>480</height></rect></property>
%1 </widget>
</ui>
)")
        .arg(body)
        .toUtf8();
}

} // namespace qztest
