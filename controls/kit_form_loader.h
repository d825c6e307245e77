#pragma once
// SPDX-License-Identifier: MIT
// Loads forms stored as Qt Designer .ui files whose widgets are the control
// kit's classes.  The loader creates the kit's classes by their names itself
// (from the kit's list of kinds, controls/kit_kinds.h), so a form loads the same with or without a Designer plugin for the kit, and
// it loads no plugins at all (that keeps start-up short and runs no foreign
// code).  After the stored properties are set it calls Loaded() on every kit
// control, so each can finish what depends on several properties.

#include <QString>
#include <QStringList>
#include <QUiLoader>

class QIODevice;

namespace qz {

namespace detail {
// Empties the application's library paths while QUiLoader's constructor runs:
// it searches "designer" below each of them and loads every plugin it finds
// (Qt Quick, Qml, OpenGL) before the loader could clear its plugin paths.
class LibraryPathsSetAside {
protected:
    LibraryPathsSetAside();
    void restoreLibraryPaths();

private:
    QStringList m_libraryPaths;
};
} // namespace detail

class KitFormLoader : private detail::LibraryPathsSetAside, public QUiLoader {
public:
    explicit KitFormLoader(QObject *parent = nullptr);

    // Builds the stored form into `form`: the stored top-level widget is
    // `form` itself (its properties, layout and children come from the file).
    // Returns an empty text on success, else the loader's error.
    QString loadInto(QWidget *form, QIODevice *device);
    // Builds the stored form as a new widget, as QUiLoader::load does, and
    // then calls Loaded() on its kit controls.  nullptr on failure
    // (errorString() says why).
    QWidget *load(QIODevice *device, QWidget *parentWidget = nullptr);

    // The kit's classes by name; every other class as QUiLoader makes it.
    QWidget *createWidget(const QString &className, QWidget *parent = nullptr,
                          const QString &name = QString()) override;

    // True for the class names this loader makes itself.
    static bool isKitClass(const QString &className);

private:
    QWidget *m_pRoot = nullptr;
};

// Reads the stored form at sUiPath (a file or a ":/" resource) into form.
// Returns an empty text on success, else a text naming the file and the error.
QString loadStoredForm(QWidget *form, const QString &sUiPath);

} // namespace qz
