#pragma once
// SPDX-License-Identifier: MIT
// The two Blowfish passphrases of the encryption service.  They are a setting:
// the key file "<config>/qz/crypt-keys.ini" (section [Crypt], entries
// PassphraseA and PassphraseB), to be readable by its owner only.  An absent
// file or entry falls back to the passphrase every existing installation
// uses, so stored files stay readable.  Only the first 56 characters count.
// No passphrase ever goes into a log line or an error text.

#include <QByteArray>
#include <QString>

namespace qz {

struct CryptKeys {
    QByteArray keyA;  // Blowfish key bytes, 1..56
    QByteArray keyB;
};

// The keys in force, loaded once from the key file.
const CryptKeys &cryptKeys();

// "<GenericConfigLocation>/qz/crypt-keys.ini", unless overridden.
QString cryptKeyFilePath();
// Points the service at another key file (tests, tools) and reloads the keys;
// an empty path restores the default.
void setCryptKeyFilePath(const QString &path);

// Reads a key file; absent entries take the built-in values.
CryptKeys loadCryptKeys(const QString &path);
CryptKeys builtInCryptKeys();

} // namespace qz
