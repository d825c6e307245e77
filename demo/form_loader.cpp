/*
 * Builds a stored form into a widget the caller already has. QUiLoader reads the XML and asks
 * KitLoader for each widget: the top-level request is answered with the caller's form, names in
 * the class table with new kit controls, and the rest by the base class. Loaded() runs last, over
 * the finished tree.
 */
#include "demo/form_loader.h"

#include "controls/cprg_QZ_Controls.h"

#include <QFile>
#include <QUiLoader>

#include <utility>

namespace qz::demo {
namespace {

using Factory = QWidget *(*)(QWidget *parent);

template <class T>
QWidget *make(QWidget *parent)
{
    return new T(parent);
}

// The text must equal the class name in the .ui file exactly; a kit class missing here falls
// through to QUiLoader.
const std::pair<const char *, Factory> kKitClasses[] = {
    {"Tqzm_EDT_", &make<Tqzm_EDT_>}, {"Tqzm_EDI_", &make<Tqzm_EDI_>}, {"Tqzm_EDC_", &make<Tqzm_EDC_>},
    {"Tqzm_EDD_", &make<Tqzm_EDD_>}, {"Tqzm_MEM_", &make<Tqzm_MEM_>}, {"Tqzm_CHK_", &make<Tqzm_CHK_>},
    {"Tqzm_LAB_", &make<Tqzm_LAB_>}, {"Tqzm_CMB_", &make<Tqzm_CMB_>}, {"Tqzm_RBN_", &make<Tqzm_RBN_>},
    {"Tqzm_CMX_", &make<Tqzm_CMX_>}, {"Tqzm_CMZ_", &make<Tqzm_CMZ_>}, {"Tqzm_PAN_Bottom", &make<Tqzm_PAN_Bottom>},
};

class KitLoader : public QUiLoader {
public:
    explicit KitLoader(QWidget *root) : m_pRoot(root) { clearPluginPaths(); }

    QWidget *createWidget(const QString &className, QWidget *parent, const QString &name) override
    {
        // Holds once: the exchange empties m_pRoot, so a later request without a parent cannot get
        // the form again.
        if (m_pRoot && !parent) {
            // The stored top-level widget is the form being built.
            QWidget *root = std::exchange(m_pRoot, nullptr);
            root->setObjectName(name);
            return root;
        }
        for (const auto &[kitName, factory] : kKitClasses) {
            if (className == QLatin1String(kitName)) {
                QWidget *widget = factory(parent);
                widget->setObjectName(name);
                return widget;
            }
        }
        return QUiLoader::createWidget(className, parent, name);
    }

private:
    QWidget *m_pRoot;
};

} // namespace

QString loadStoredForm(QWidget *form, const QString &sUiPath)
{
    QFile file(sUiPath);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("%1: %2").arg(sUiPath, file.errorString());
    KitLoader loader(form);
    QWidget *loaded = loader.load(&file);
    // On failure load() returns null, and deleting null does nothing.
    if (loaded != form) {
        delete loaded;
        return QStringLiteral("%1: %2").arg(sUiPath, loader.errorString());
    }
    for (Tqzm *control : form->findChildren<Tqzm *>())
        control->Loaded();
    return QString();
}

} // namespace qz::demo
