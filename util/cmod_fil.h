#pragma once
// File helpers.

#include "util/cmod_date.h"
#include <QString>

// The file's last modification time as a date value; 0 when the file does not exist.
TDateTime FileDateTime(const QString &sFileName);
