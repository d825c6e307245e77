#pragma once
// SPDX-License-Identifier: MIT
// The two Blowfish passphrases of the encryption service, A and B, are the
// installation's own: they live in a key file (section [Crypt], entries
// PassphraseA and PassphraseB), by default "<config>/qz/crypt-keys.ini"
// (~/.config/qz/crypt-keys.ini), which is created with random passphrases on
// first use, for its owner only (0600, folder 0700).
//
// An office whose workstations share profiles points all of them at one key
// file by a setting: the environment variable QZ_CRYPT_KEY_FILE, or the entry
// KeyFile in section [Crypt] of "qz/crypt.conf" in the config folders
// (~/.config/qz/crypt.conf, then /etc/xdg/qz/crypt.conf).  A configured key
// file is never created: a missing one (a share that is not mounted) is an
// error, so that no workstation starts a key of its own.
//
// A key file that exists but cannot be used (unreadable, damaged, an entry
// missing, a passphrase under 16 characters or with characters that the code
// page Windows-1252 cannot hold) is an error: nothing is then encrypted or
// decrypted with the installation's keys, and the built-in passphrases are
// never taken in its place.  The built-in passphrase A, which every
// installation used before key files, is only still tried for reading a
// container that the installation's key does not open.
//
// Only the first 56 characters count, as Windows-1252 bytes.  No passphrase
// ever goes into a log line or an error text.

#include <QByteArray>
#include <QString>

namespace qz {

struct CryptKeys {
    QByteArray keyA;  // Blowfish key bytes, 16..56
    QByteArray keyB;
    QString path;     // the key file they come from; empty for the built-in keys
    QString error;    // German; when set the keys are empty and must not be used
    bool ok() const { return error.isEmpty(); }
};

// The installation's keys, loaded once (the key file created on first use).
const CryptKeys &cryptKeys();

// The key file in force: the one given to setCryptKeyFilePath, else the
// configured shared one, else "<GenericConfigLocation>/qz/crypt-keys.ini".
QString cryptKeyFilePath();
// The shared key file of the setting (QZ_CRYPT_KEY_FILE or qz/crypt.conf); empty when none is set.
QString configuredCryptKeyFile();
// Points the service at another key file (tests, tools), which is created on
// first use like the default one, and reloads the keys; an empty path
// restores the setting or the default.
void setCryptKeyFilePath(const QString &path);

// Reads an existing key file; any fault is an error (CryptKeys::error).
CryptKeys loadCryptKeys(const QString &path);
// Creates a key file of two random passphrases (0600, missing folders 0700)
// unless a file is there already.  Empty on success, else a German error text.
QString createCryptKeyFile(const QString &path);
// The passphrases every installation used before key files.
CryptKeys builtInCryptKeys();

// Empty when a passphrase can serve, else the German reason (too short, or
// characters that Windows-1252 cannot hold).
QString passphraseError(const QString &passphrase);
constexpr qsizetype kMinimumPassphraseLength = 16;

// Tells the user, once per file and process, that fileName was read with
// the built-in key and how to rewrite it with the installation's.
void noteBuiltInKeyRead(const QString &fileName);
// The text of that notice.
QString builtInKeyNotice(const QString &fileName);

} // namespace qz
