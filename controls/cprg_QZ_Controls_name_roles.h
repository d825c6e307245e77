#pragma once
// SPDX-License-Identifier: MIT
// The roles a column plays by its name alone (key, permanent identifier,
// correction time and user, running number) and the table prefix of a name.
// The form data manager fills these columns itself in an INSERT, and the
// record objects (one layer above) do the same in theirs: both use this rule.

#include <QString>

namespace qz {

enum class NameRole { None, Key, PermanentId, CorrectionTime, CorrectionUser, RunningNumber };

// With n "_" in the name and its parts compared trimmed and ignoring case, in
// this order: no "_" - none; X_ID - key; X_ID_PERM - permanent identifier;
// last part LFD - running number; X_Standkorr - correction time; X_KrzKorr -
// correction user; anything else none.
NameRole nameRole(const QString &sFieldName);

// The first "_"-separated part of a table or column name, trimmed (ADR for
// ADR_Adressen).
QString namePrefix(const QString &sName);

} // namespace qz
