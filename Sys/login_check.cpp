// SPDX-License-Identifier: MIT

#include "Sys/login_check.h"

#include "Sys/cprg_UserLogin.h"

#include <botan/hash.h>
#include <botan/mem_ops.h>

namespace qz {

// Checks a login entry against a profile. loginMatches tests the name itself and passes the
// password to constantTimeEquals, which compares SHA-256 digests of the UTF-8 texts, so both sides
// have equal size whatever was typed.
bool constantTimeEquals(const QString &a, const QString &b)
{
    auto hash = Botan::HashFunction::create_or_throw("SHA-256");
    const QByteArray ua = a.toUtf8();
    const QByteArray ub = b.toUtf8();
    hash->update(reinterpret_cast<const std::uint8_t *>(ua.constData()), ua.size());
    // final() also resets the hash object, which can then take the second text.
    const auto da = hash->final();
    hash->update(reinterpret_cast<const std::uint8_t *>(ub.constData()), ub.size());
    const auto db = hash->final();
    return Botan::constant_time_compare(da.data(), db.data(), da.size());
}

bool loginMatches(const TUserLogin &profile, const QString &kuerzel, const QString &password)
{
    // An empty user in the profile matches no entry, not even an empty one.
    const QString user = profile.m_sUser.trimmed();
    // Evaluate both parts always, so that the time does not tell which one failed.
    const bool userOk = !user.isEmpty() && user.compare(kuerzel.trimmed(), Qt::CaseInsensitive) == 0;
    const bool passwordOk = !profile.PasswordErforderlich() || constantTimeEquals(profile.m_sPassword, password);
    return userOk & passwordOk;
}

} // namespace qz
