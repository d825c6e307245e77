#pragma once
// SPDX-License-Identifier: MIT
// File helpers.

#include "util/cmod_date.h"
#include <QString>

// The file's last modification time (local time) as a date value; 0 when the
// file does not exist or is not a plain file (a directory, for instance).
TDateTime FileDateTime(const QString &sFileName);
