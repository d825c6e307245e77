#pragma once
// SPDX-License-Identifier: MIT
// The check behind the login dialog, GUI-free.  The short name matches the
// profile's User (trimmed, without regard to case); the password is compared
// in constant time and only when the profile asks for one.  Nothing of the
// entries is logged or kept.

#include <QString>

class TUserLogin;

namespace qz {

bool loginMatches(const TUserLogin &profile, const QString &kuerzel, const QString &password);

// Compares two texts in time that depends on neither their content nor
// where they differ (both are hashed first, so the length does not show).
bool constantTimeEquals(const QString &a, const QString &b);

} // namespace qz
