// SPDX-License-Identifier: MIT
// Test entry for GUI-free suites: a QCoreApplication exists for the whole run,
// since Qt SQL and QStandardPaths expect one.
#include <QCoreApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    // The run's own config folder: no test reads or creates the user's key
    // file or settings, and a shared key file set for the user does not count.
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    qunsetenv("QZ_CRYPT_KEY_FILE");
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
