// SPDX-License-Identifier: MIT
// Test entry for widget suites: one QApplication for the run, on the offscreen
// platform unless the caller chose another one.
#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The run's own config folder: no test reads or creates the user's key
    // file or settings, and a shared key file set for the user does not count.
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    qunsetenv("QZ_CRYPT_KEY_FILE");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
