// SPDX-License-Identifier: MIT
// Test entry for GUI-free suites: a QCoreApplication exists for the whole run,
// since Qt SQL and QStandardPaths expect one.
#include <QCoreApplication>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
