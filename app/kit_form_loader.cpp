/*
 * Builds a stored form into a widget the caller already has, taking kit controls from a table of
 * class names and the rest from QUiLoader. loadStoredForm opens the file and passes it to
 * loadInto, which parks the form in m_pRoot; while load() runs, QUiLoader calls createWidget back,
 * and the first request without a parent receives that form instead of a new widget. Errors come
 * back as text, an empty one meaning success.
 */
#include "app/kit_form_loader.h"

#include "controls/cprg_QZ_Controls.h"
#include "controls/cprg_QZ_Controls_check.h"
#include "controls/cprg_QZ_Controls_label.h"
#include "controls/cprg_QZ_Controls_list.h"
#include "controls/cprg_QZ_Controls_listbound.h"

#include <QFile>

#include <utility>

namespace qz {
namespace {

using Factory = QWidget *(*)(QWidget *parent);

template <class T>
QWidget *make(QWidget *parent)
{
    return new T(parent);
}

const std::pair<const char *, Factory> kKitClasses[] = {
    {"Tqzm_EDT_", &make<Tqzm_EDT_>},   {"Tqzm_EDI_", &make<Tqzm_EDI_>},
    {"Tqzm_EDC_", &make<Tqzm_EDC_>},   {"Tqzm_EDD_", &make<Tqzm_EDD_>},
    {"Tqzm_MEM_", &make<Tqzm_MEM_>},   {"Tqzm_CHK_", &make<Tqzm_CHK_>},
    {"Tqzm_LAB_", &make<Tqzm_LAB_>},   {"Tqzm_CMB_", &make<Tqzm_CMB_>},
    {"Tqzm_RBN_", &make<Tqzm_RBN_>},   {"Tqzm_CMX_", &make<Tqzm_CMX_>},
    {"Tqzm_CMZ_", &make<Tqzm_CMZ_>},   {"Tqzm_PAN_Bottom", &make<Tqzm_PAN_Bottom>},
};

Factory factoryFor(const QString &className)
{
    for (const auto &[name, factory] : kKitClasses)
        if (className == QLatin1String(name))
            return factory;
    return nullptr;
}

} // namespace

KitFormLoader::KitFormLoader(QObject *parent) : QUiLoader(parent)
{
    // With no plugin paths the loader finds no Designer plugins there, so kit classes come from
    // kKitClasses.
    clearPluginPaths();
}

bool KitFormLoader::isKitClass(const QString &className)
{
    return factoryFor(className) != nullptr;
}

QWidget *KitFormLoader::createWidget(const QString &className, QWidget *parent, const QString &name)
{
    // m_pRoot is emptied as it is handed out, so a later request without a parent builds a new
    // widget. The stored class name is not compared with the form's.
    if (m_pRoot && !parent) {
        // The stored top-level widget: the form that is being built.
        QWidget *root = std::exchange(m_pRoot, nullptr);
        root->setObjectName(name);
        return root;
    }
    if (const Factory factory = factoryFor(className)) {
        QWidget *widget = factory(parent);
        widget->setObjectName(name);
        return widget;
    }
    return QUiLoader::createWidget(className, parent, name);
}

QString KitFormLoader::loadInto(QWidget *form, QIODevice *device)
{
    m_pRoot = form;
    QWidget *loaded = load(device);
    const bool intoForm = m_pRoot == nullptr;   // the root was handed out
    m_pRoot = nullptr;
    if (!loaded || loaded != form) {
        // The form belongs to the caller, so a result is deleted only if the form was not handed
        // out.
        if (loaded && !intoForm)
            delete loaded;
        const QString error = errorString();
        return error.isEmpty() ? QStringLiteral("the stored form holds no widget") : error;
    }
    notifyLoaded(form);
    return QString();
}

QString loadStoredForm(QWidget *form, const QString &sUiPath)
{
    QFile file(sUiPath);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("%1: %2").arg(sUiPath, file.errorString());
    KitFormLoader loader;
    const QString error = loader.loadInto(form, &file);
    return error.isEmpty() ? QString() : QStringLiteral("%1: %2").arg(sUiPath, error);
}

} // namespace qz
