#pragma once
// SPDX-License-Identifier: MIT
// The headers that nearly every file of a widget suite reads, through the kit's
// headers or its own: compiled once into the precompiled header that every GUI
// suite reuses (tests/CMakeLists.txt), instead of being parsed again for every
// test file.
// Only headers from outside the project belong here: a change to one of the
// project's own headers then still rebuilds only the files that include it.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QPalette>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>
