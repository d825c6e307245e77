#pragma once
// SPDX-License-Identifier: MIT
// A test fixture with a temporary folder of its own, in which the crypt
// functions use the built-in passphrases whatever the machine's key file says
// (the key file is pointed at a name in the folder that does not exist).

#include "Sys/crypt_keys.h"

#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace qz::test {

class BuiltInKeysTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        qz::setCryptKeyFilePath(dir.filePath(QStringLiteral("no-key-file.ini")));
    }
    void TearDown() override { qz::setCryptKeyFilePath(QString()); }
    // A file in the temporary folder.
    QString path(const char *name) const { return dir.filePath(QString::fromLatin1(name)); }

    QTemporaryDir dir;
};

} // namespace qz::test
