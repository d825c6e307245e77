// SPDX-License-Identifier: MIT
// The roles a column plays by its name, shared by the form data manager and
// the record objects.

#include "controls/cprg_QZ_Controls_name_roles.h"

#include <gtest/gtest.h>

namespace {

using qz::NameRole;
using qz::nameRole;

TEST(NameRoles, ByParts)
{
    const struct {
        const char *name;
        NameRole role;
    } cases[] = {
        {"ADR_ID", NameRole::Key},
        {"adr_id", NameRole::Key},
        {"ADR_ ID ", NameRole::Key},
        {"ADR_ID_PERM", NameRole::PermanentId},
        {"ADR_Id_Perm", NameRole::PermanentId},
        {"ADR_Lfd", NameRole::RunningNumber},
        {"ADR_Pos_LFD", NameRole::RunningNumber},
        {"ADR_Standkorr", NameRole::CorrectionTime},
        {"ADR_KRZKORR", NameRole::CorrectionUser},
        {"ADR_Name", NameRole::None},
        {"ID", NameRole::None},
        {"ADR_X_ID", NameRole::None},
        {"ADR_ID_X", NameRole::None},
        {"ADR_Standkorr_Alt", NameRole::None},
        {"LFD", NameRole::None},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(nameRole(c.name), c.role);
    }
}

// Parts are trimmed of blanks and control characters only, as everywhere in
// the framework; other spaces belong to the name.  The manager and the
// records agree on this now.
TEST(NameRoles, TrimmingOfParts)
{
    EXPECT_EQ(nameRole("ADR_ID\t"), NameRole::Key);
    EXPECT_EQ(nameRole(QString::fromUtf8("ADR_ID\xc2\xa0")), NameRole::None);
    EXPECT_EQ(qz::namePrefix(QString::fromUtf8("\xc2\xa0" "ADR_ID")), QString::fromUtf8("\xc2\xa0" "ADR"));
}

TEST(NameRoles, PrefixIsTheFirstPartTrimmed)
{
    const struct {
        const char *name;
        const char *prefix;
    } cases[] = {{"ADR_Adressen", "ADR"}, {" adr _ID", "adr"}, {"Adressen", "Adressen"}, {"_ID", ""}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(qz::namePrefix(c.name), c.prefix);
    }
}

} // namespace
