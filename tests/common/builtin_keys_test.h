#pragma once
// SPDX-License-Identifier: MIT
// A test fixture with a temporary folder of its own, in which the crypt
// functions use the built-in passphrases as the installation's keys, whatever
// the machine's key file says (a key file in the folder holds them), so that
// the stored forms of the format can be checked byte for byte.

#include "Sys/crypt_keys.h"

#include <QFile>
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
        const qz::CryptKeys builtIn = qz::builtInCryptKeys();
        QFile file(dir.filePath(QStringLiteral("built-in-keys.ini")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[Crypt]\nPassphraseA=" + builtIn.keyA + "\nPassphraseB=" + builtIn.keyB + "\n");
        file.close();
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        qz::setCryptKeyFilePath(file.fileName());
    }
    void TearDown() override { qz::setCryptKeyFilePath(QString()); }
    // A file in the temporary folder.
    QString path(const char *name) const { return dir.filePath(QString::fromLatin1(name)); }

    QTemporaryDir dir;
};

} // namespace qz::test
