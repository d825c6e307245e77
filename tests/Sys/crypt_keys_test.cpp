// SPDX-License-Identifier: MIT
// The installation's key file: created on first use with random passphrases
// for its owner only, the built-in passphrase still read for old containers
// (and said once), an unusable key file an error and never a fallback, and a
// shared key file set for all workstations.

#include "Sys/cmod_Crypt.h"
#include "Sys/crypt_keys.h"
#include "platform/message_dialog.h"

#include "tests/common/builtin_keys_test.h"
#include "tests/common/message_recording.h"
#include "tests/common/qt_gtest_printers.h"
#include "tests/common/test_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using qz::test::modeOf;
using qz::test::readBytes;
using qz::test::writeBytes;

// Sets an environment variable while it lives.
class ScopedEnv
{
public:
    ScopedEnv(const char *name, const QString &value) : m_name(name), m_had(qEnvironmentVariableIsSet(name)),
        m_old(qgetenv(name))
    {
        qputenv(name, value.toUtf8());
    }
    ~ScopedEnv()
    {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    const char *m_name;
    bool m_had;
    QByteArray m_old;
};

// Starts each case with the built-in passphrases as the installation's keys
// (files written then are files of an installation before key files).
class CryptKeyFileTest : public qz::test::BuiltInKeysTest
{
protected:
    // Switches to a key file that does not exist yet, as on a new installation.
    void useNewKeyFile(const QString &file) { qz::setCryptKeyFilePath(file); }

    TQzCrypt crypt;
};

TEST_F(CryptKeyFileTest, FirstUseCreatesAPrivateKeyFileOfRandomPassphrases)
{
    const QString file = path("config/qz/crypt-keys.ini");
    useNewKeyFile(file);
    const qz::CryptKeys keys = qz::cryptKeys();
    ASSERT_TRUE(keys.ok()) << keys.error.toStdString();
    EXPECT_EQ(keys.path, file);
    EXPECT_EQ(modeOf(file), 0600);
    EXPECT_EQ(modeOf(path("config/qz")), 0700);
    EXPECT_EQ(modeOf(path("config")), 0700);

    const QString text = QString::fromUtf8(readBytes(file));
    const QRegularExpression entry(QStringLiteral("^Passphrase([AB])=([A-Za-z0-9]{56})\r$"),
                                   QRegularExpression::MultilineOption);
    QStringList passphrases;
    for (auto it = entry.globalMatch(text); it.hasNext();)
        passphrases << it.next().captured(2);
    ASSERT_EQ(passphrases.size(), 2) << text.toStdString();
    EXPECT_NE(passphrases.at(0), passphrases.at(1));
    EXPECT_EQ(keys.keyA, passphrases.at(0).toLatin1());
    EXPECT_EQ(keys.keyB, passphrases.at(1).toLatin1());
    EXPECT_NE(keys.keyA, qz::builtInCryptKeys().keyA);
    EXPECT_NE(keys.keyB, qz::builtInCryptKeys().keyB);

    // Loaded again, the same keys; another installation gets others.
    useNewKeyFile(file);
    EXPECT_EQ(qz::cryptKeys().keyA, keys.keyA);
    useNewKeyFile(path("other/crypt-keys.ini"));
    EXPECT_NE(qz::cryptKeys().keyA, keys.keyA);

    // Without any setting, the key file is the user's own in the config folder.
    ScopedEnv config("XDG_CONFIG_HOME", path("home-config"));
    qz::setCryptKeyFilePath(QString());
    EXPECT_EQ(qz::cryptKeyFilePath(), path("home-config/qz/crypt-keys.ini"));
    EXPECT_TRUE(qz::cryptKeys().ok());
    EXPECT_EQ(modeOf(path("home-config/qz/crypt-keys.ini")), 0600);
}

// New and rewritten containers are written with the installation's key; a
// container of the built-in key is still read, and the user is told once.
TEST_F(CryptKeyFileTest, BuiltInKeyIsStillReadAndToldOnce)
{
    const QString content = QStringLiteral("[USERLOGIN]\r\nPASSWORD=geheim\r\n");
    ASSERT_TRUE(crypt.WriteFile(path("old.uli"), content, cymqzblow));
    useNewKeyFile(path("keys/crypt-keys.ini"));

    std::vector<qz::MessageRequest> shown;
    {
        const qz::test::MessageRecording recording(shown);
        for (int i = 0; i < 3; ++i) {
            QString text;
            ASSERT_TRUE(crypt.GetFileText(path("old.uli"), text)) << crypt.ReadError().toStdString();
            EXPECT_EQ(text, content);
            EXPECT_EQ(crypt.ReadKey(), qz::ContainerKey::BuiltIn);
        }
    }
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].kind, qz::MessageKind::Information);
    EXPECT_EQ(shown[0].text,
              QStringLiteral("Die Datei „%1“ ist noch mit dem eingebauten Schlüssel verschlüsselt, den jede "
                             "Installation kennt; wer sie kopiert, kann sie lesen. Beim nächsten Speichern wird sie "
                             "mit dem Schlüssel dieser Installation verschlüsselt, sofort mit: qz-crypt rekey \"%1\"")
                  .arg(path("old.uli")));

    // Rewritten, it is the installation's: the built-in key no longer opens it.
    QString text;
    ASSERT_TRUE(crypt.GetFileText(path("old.uli"), text));
    ASSERT_TRUE(crypt.WriteFile(path("old.uli"), text, cymqzblow));
    ASSERT_TRUE(crypt.GetFileText(path("old.uli"), text));
    EXPECT_EQ(crypt.ReadKey(), qz::ContainerKey::Installation);
    EXPECT_EQ(text, content);
    ASSERT_TRUE(crypt.WriteFile(path("new.uli"), content, cymqzblow));

    const QString installation = qz::cryptKeyFilePath();
    writeBytes(path("builtin.ini"), "[Crypt]\nPassphraseA=" + qz::builtInCryptKeys().keyA + "\nPassphraseB="
                                        + qz::builtInCryptKeys().keyB + "\n");
    qz::setCryptKeyFilePath(path("builtin.ini"));
    for (const char *file : {"old.uli", "new.uli"}) {
        SCOPED_TRACE(file);
        EXPECT_FALSE(crypt.GetFileText(path(file), text));
        EXPECT_FALSE(readBytes(path(file)).contains("geheim"));
    }
    qz::setCryptKeyFilePath(installation);
    EXPECT_TRUE(crypt.GetFileText(path("new.uli"), text));
    EXPECT_EQ(crypt.ReadKey(), qz::ContainerKey::Installation);
}

// A key file that is there but cannot be read is an error: no container is
// read or written, not even one of the built-in key, and nothing is created in
// its place.  (chmod 000 keeps only other users out: root reads it anyway.)
TEST_F(CryptKeyFileTest, AnUnreadableKeyFileIsAnErrorNeverAFallback)
{
    ASSERT_TRUE(crypt.WriteFile(path("old.uli"), QStringLiteral("[S]\r\nK=v\r\n"), cymqzblow));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.ini")));
    ASSERT_TRUE(QFile::link(path("gone.ini"), path("dangling.ini")));
    writeBytes(path("locked.ini"), "[Crypt]\nPassphraseA=0123456789abcdefXYZ\nPassphraseB=0123456789abcdefXYZ\n");
    ASSERT_EQ(::chmod(QFile::encodeName(path("locked.ini")).constData(), 0), 0);
    writeBytes(path("binary.ini"), QByteArray("[Crypt]\nPassphraseA=\xff\xfe\n"));
    struct Case {
        const char *file;
        const char *reason;
    };
    std::vector<Case> cases = {
        {"folder.ini", "sie ist keine gewöhnliche Datei"},
        {"dangling.ini", "sie ist ein symbolischer Verweis ins Leere"},
        {"binary.ini", "sie ist kein UTF-8-Text"},
    };
    if (::geteuid() != 0)
        cases.push_back({"locked.ini", "keine Berechtigung"});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        qz::setCryptKeyFilePath(path(c.file));
        const qz::CryptKeys &keys = qz::cryptKeys();
        EXPECT_EQ(keys.error, QStringLiteral("Die Schlüsseldatei „%1“ lässt sich nicht verwenden: %2. Ohne sie werden "
                                             "keine verschlüsselten Dateien gelesen oder geschrieben; der eingebaute "
                                             "Schlüssel tritt nicht an ihre Stelle.")
                                  .arg(path(c.file), QString::fromUtf8(c.reason)));
        QString text;
        EXPECT_FALSE(crypt.GetFileText(path("old.uli"), text));
        EXPECT_EQ(crypt.ReadError(), keys.error);
        EXPECT_FALSE(crypt.WriteFile(path("old.uli"), QStringLiteral("x"), cymqzblow));
        EXPECT_FALSE(QFileInfo::exists(path("gone.ini")));
        EXPECT_TRUE(QFileInfo(path("folder.ini")).isDir());
    }
    // Files without a key are read and written as before.
    ASSERT_TRUE(crypt.WriteFile(path("plain.ini"), QStringLiteral("a"), cymNo));
    QString text;
    EXPECT_TRUE(crypt.GetFileText(path("plain.ini"), text));
}

// An office points every workstation at one key file (a variable or
// qz/crypt.conf); a shared key file that is missing is never created, so no
// workstation starts a key of its own while the share is not mounted.
TEST_F(CryptKeyFileTest, ASharedKeyFileIsSetForAllWorkstations)
{
    const QString shared = path("share/crypt-keys.ini");
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("share")));
    {
        ScopedEnv variable("QZ_CRYPT_KEY_FILE", shared);
        qz::setCryptKeyFilePath(QString());
        EXPECT_EQ(qz::cryptKeyFilePath(), shared);
        EXPECT_EQ(qz::cryptKeys().error,
                  QStringLiteral("Die gemeinsame Schlüsseldatei „%1“ (eingestellt in QZ_CRYPT_KEY_FILE) gibt es nicht "
                                 "oder sie ist nicht erreichbar. Ohne sie werden keine verschlüsselten Dateien gelesen "
                                 "oder geschrieben; der eingebaute Schlüssel tritt nicht an ihre Stelle.")
                      .arg(shared));
        EXPECT_FALSE(QFileInfo::exists(shared));

        // The office's key file, made once (here: created, as an administrator copies his own there).
        ASSERT_EQ(qz::createCryptKeyFile(shared), QString());
        ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), 0640), 0);
        qz::setCryptKeyFilePath(QString());
        ASSERT_TRUE(qz::cryptKeys().ok()) << qz::cryptKeys().error.toStdString();
        ASSERT_TRUE(crypt.WriteFile(path("office.uli"), QStringLiteral("[S]\r\nK=office\r\n"), cymqzblow));
    }
    // The same file through the settings file in the config folder.
    ScopedEnv config("XDG_CONFIG_HOME", path("config"));
    ASSERT_TRUE(QDir().mkpath(path("config/qz")));
    writeBytes(path("config/qz/crypt.conf"), "[Crypt]\nKeyFile=" + QFile::encodeName(shared) + "\n");
    qz::setCryptKeyFilePath(QString());
    EXPECT_EQ(qz::cryptKeyFilePath(), shared);
    QString text;
    ASSERT_TRUE(crypt.GetFileText(path("office.uli"), text)) << crypt.ReadError().toStdString();
    EXPECT_EQ(crypt.ReadKey(), qz::ContainerKey::Installation);
    EXPECT_EQ(text, QStringLiteral("[S]\r\nK=office\r\n"));
    EXPECT_FALSE(QFileInfo::exists(path("config/qz/crypt-keys.ini")));  // no key of its own
}

// Two programs starting at once on a new installation keep one key file: the
// second finds the first one's file and uses it.
TEST_F(CryptKeyFileTest, AKeyFileIsNeverReplaced)
{
    const QString file = path("k/crypt-keys.ini");
    ASSERT_EQ(qz::createCryptKeyFile(file), QString());
    const QByteArray first = readBytes(file);
    ASSERT_EQ(qz::createCryptKeyFile(file), QString());
    EXPECT_EQ(readBytes(file), first);
}

} // namespace
