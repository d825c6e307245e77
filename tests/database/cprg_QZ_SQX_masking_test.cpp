// SPDX-License-Identifier: MIT
// Keeping the connection password out of the texts that leave the component.
#include "database/cprg_QZ_SQX_masking.h"

#include <gtest/gtest.h>

namespace {

TEST(SqxMaskSecret, MasksThePasswordWhereverItStands)
{
    const struct {
        const char *text;
        const char *secret;
        const char *expected;
    } cases[] = {
        {"Access denied for user 'qz' using s3cr3t-pw here", "s3cr3t-pw", "Access denied for user 'qz' using **** here"},
        {"xs3cr3t-pwy", "s3cr3t-pw", "x****y"},
        {"Provider=SQLOLEDB.1;Password=whatever;User ID=qz", "", "Provider=SQLOLEDB.1;Password=****;User ID=qz"},
        {"DRIVER={x};PWD={a;b};UID=qz", "", "DRIVER={x};PWD=****;UID=qz"},
        {"Password=\"\";User ID=", "", "Password=\"\";User ID="},
        // A short password is masked as a whole word only.
        {"the key abc is abcdef", "abc", "the key **** is abcdef"},
        {"nothing to hide", "geheim", "nothing to hide"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(qz::maskSecret(QString::fromUtf8(c.text), QString::fromUtf8(c.secret)), QString::fromUtf8(c.expected));
    }
}

} // namespace
