// SPDX-License-Identifier: MIT

#include "controls/kit_form_loader.h"

#include "controls/cprg_QZ_Controls_base.h"
#include "controls/kit_kinds.h"

#include <QCoreApplication>
#include <QFile>

#include <utility>

namespace qz {

// Runs before QUiLoader's constructor because KitFormLoader names this class first among its
// bases; swapping the two bases would let the plugin search see the real paths.
detail::LibraryPathsSetAside::LibraryPathsSetAside() : m_libraryPaths(QCoreApplication::libraryPaths())
{
    QCoreApplication::setLibraryPaths({});
}

void detail::LibraryPathsSetAside::restoreLibraryPaths()
{
    QCoreApplication::setLibraryPaths(m_libraryPaths);
}

KitFormLoader::KitFormLoader(QObject *parent) : QUiLoader(parent)
{
    // QUiLoader's constructor is finished here, so the application gets its library paths back at
    // once; other parts of Qt need them to find their plugins.
    restoreLibraryPaths();
    clearPluginPaths();
}

bool KitFormLoader::isKitClass(const QString &className)
{
    return findKitKind(className) != nullptr;
}

QWidget *KitFormLoader::createWidget(const QString &className, QWidget *parent, const QString &name)
{
    // Only the first widget requested without a parent is replaced by the caller's form. The
    // exchange clears m_pRoot, so the form cannot be handed out twice, and loadInto reads the
    // cleared pointer as the sign that it was used.
    if (m_pRoot && !parent) {
        // The stored top-level widget: the form that is being built.
        QWidget *root = std::exchange(m_pRoot, nullptr);
        root->setObjectName(name);
        return root;
    }
    if (const KitKind *kind = findKitKind(className)) {
        QWidget *widget = kind->create(parent);
        widget->setObjectName(name);
        return widget;
    }
    return QUiLoader::createWidget(className, parent, name);
}

QString KitFormLoader::loadInto(QWidget *form, QIODevice *device)
{
    m_pRoot = form;
    QWidget *loaded = QUiLoader::load(device);
    const bool intoForm = m_pRoot == nullptr;   // the root was handed out
    m_pRoot = nullptr;
    if (!loaded || loaded != form) {
        // A loaded widget is deleted only if the form was never handed out, since it is then a
        // separate object that nobody else holds. The form itself stays with the caller in every
        // case.
        if (loaded && !intoForm)
            delete loaded;
        const QString error = errorString();
        return error.isEmpty() ? QStringLiteral("the stored form holds no widget") : error;
    }
    notifyLoaded(form);
    return QString();
}

QWidget *KitFormLoader::load(QIODevice *device, QWidget *parentWidget)
{
    // m_pRoot is null outside loadInto, so createWidget makes a new top-level widget here.
    QWidget *loaded = QUiLoader::load(device, parentWidget);
    notifyLoaded(loaded);
    return loaded;
}

QString loadStoredForm(QWidget *form, const QString &sUiPath)
{
    QFile file(sUiPath);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("%1: %2").arg(sUiPath, file.errorString());
    KitFormLoader loader;
    const QString error = loader.loadInto(form, &file);
    // The path is put in front of the loader's text, because that text alone does not tell which
    // form failed.
    return error.isEmpty() ? QString() : QStringLiteral("%1: %2").arg(sUiPath, error);
}

} // namespace qz
