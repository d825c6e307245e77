#pragma once
// Loads a form stored as a Qt Designer .ui file whose widgets are the control
// kit's classes: the loader makes the kit's classes by name itself (no
// Designer plugin needed, none loaded), builds the stored top-level widget
// into the given form, and calls Loaded() on every kit control once the
// stored properties are set, as the platform did after streaming a form.

#include <QString>

class QWidget;

namespace qz::demo {

// Reads the stored form at sUiPath (a file or a ":/" resource) into form.
// Returns an empty text on success, else a text naming the file and the error.
QString loadStoredForm(QWidget *form, const QString &sUiPath);

} // namespace qz::demo
