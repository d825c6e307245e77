#pragma once
// SPDX-License-Identifier: MIT
// Qt strings compared as std::string in assertions, so GoogleTest prints both
// sides readably when they differ.
#include <QString>

#include <string>

inline std::string str(const QString &s)
{
    return s.toStdString();
}
