// Tests of TSQY, the abstract database object, through the test back-end.
#include "database/cpas_QZ_SQX.h"
#include "tests/database/test_backend.h"

#include <gtest/gtest.h>

TEST(TSQY, TestBackendIsConcrete)
{
    TestBackend backend;
    EXPECT_EQ(backend.DatabaseInit(), QString());
    EXPECT_TRUE(backend.Connected());
}
