# SPDX-License-Identifier: MIT
# The Debian packages, made from the build tree by `cpack -G DEB` (scripts/package.sh):
#   hoai-tabellen       the programs, the fee tables, menu entries, icon, manual pages
#   libqzframework-dev  the framework's libraries, headers, CMake package and Designer plugin
# Their library dependencies are computed by dpkg-shlibdeps; what the programs
# only load at run time (the Tahoma of fonts-wine, Qt's SQL drivers and
# platform plugins) is named here.

# QZ_PACKAGE_MAINTAINER (the Maintainer field) is set in cmake/qz_install.cmake,
# which signs the packages' changelogs with it.

set(CPACK_PACKAGE_NAME hoai-tabellen)
set(CPACK_PACKAGE_VENDOR "HOAI-Tabellen")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${QZ_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/packages)
# Staged through DESTDIR: an absolute install path (-DQZ_DESIGNER_PLUGIN_DIR=/...)
# lands inside the package too.
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL programs development qz_designer_plugin)
set(CPACK_COMPONENTS_GROUPING ONE_PER_GROUP)
set(CPACK_COMPONENT_PROGRAMS_GROUP programs)
set(CPACK_COMPONENT_DEVELOPMENT_GROUP development)
set(CPACK_COMPONENT_QZ_DESIGNER_PLUGIN_GROUP development)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${QZ_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)

set(CPACK_DEBIAN_PROGRAMS_PACKAGE_NAME hoai-tabellen)
set(CPACK_DEBIAN_PROGRAMS_PACKAGE_SECTION misc)
# fonts-wine: the forms' Tahoma; the SQLite driver: the demo's database and every
# SQLite profile; the platform plugins: the two windows.  MariaDB and ODBC profiles
# need their drivers as well.  Qt's own texts in the windows (message box buttons,
# context menus) are German with Qt's translations.
set(CPACK_DEBIAN_PROGRAMS_PACKAGE_DEPENDS "fonts-wine, libqt6sql6-sqlite, qt6-qpa-plugins")
set(CPACK_DEBIAN_PROGRAMS_PACKAGE_RECOMMENDS "libqt6sql6-mysql, libqt6sql6-odbc, qt6-translations-l10n")
set(CPACK_DEBIAN_PROGRAMS_DESCRIPTION
"Honorartafeln der HOAI und des AHO / HOAI and AHO fee tables
Testprogramm für die Honorartafeln der HOAI (§ 34, § 43, § 54, § 207) und des
AHO mit dem Kommandozeilenwerkzeug hoai-fee, dazu die Demo-Datenmaske qz-demo
und die Werkzeuge qz-db (Datenbank einrichten) und qz-crypt (verschlüsselte
Profile lesen und schreiben).
.
A test program for the fee tables of the German fee regulation for architects
and engineers (HOAI) and of the AHO committee, with the command-line tool
hoai-fee, the demo data form qz-demo and the tools qz-db (database set-up) and
qz-crypt (encrypted profiles).")

set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME libqzframework-dev)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
# What a project linking the static libraries builds against.  find_package(QzFramework)
# finds Qt6 UiTools, whose CMake package needs Qt6OpenGL's (libqt6opengl6-dev, which
# qt6-base-dev only recommends).
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS
    "qt6-base-dev, libqt6opengl6-dev, qt6-tools-dev, libbotan-2-dev, libsqlite3-dev, unixodbc-dev, pkg-config, cmake")
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_RECOMMENDS "libqt6sql6-sqlite, fonts-wine")
set(CPACK_DEBIAN_DEVELOPMENT_DESCRIPTION
"QZ-Framework für Datenmasken (Entwicklung) / QZ data form framework
Statische Bibliotheken, Header und das CMake-Paket QzFramework des
QZ-Frameworks: beschriftete datengebundene Steuerelemente, Maskenverwaltung,
Datensatzobjekte, Datenbankschicht (SQLite, MySQL/MariaDB, ODBC),
Benutzerprofil und Verschlüsselung; dazu das Qt-Designer-Plugin.
.
Static libraries, headers and the CMake package QzFramework of the QZ
framework: labelled data-bound controls, a form data manager, record objects,
a database layer, a user profile and encryption; with the Qt Designer plugin.")

include(CPack)
