#pragma once
// SPDX-License-Identifier: MIT
// The encryption service: string encryption for values kept in settings files
// and the encrypted file container used by the encrypted ini file.
//
// Encrypted string: base64( vector + base64( Blowfish-CFB-8(ANSI bytes) ) ),
// the vector being 8 characters (written from the base64 alphabet) used as
// the 8-byte CFB initialisation vector, the key the first 56 bytes of a passphrase of the installation's key
// file (see Sys/crypt_keys.h).
//
// Container: "QZCRYPT" 0 type 0 payload crc32(LE).  Type 1 is the bitwise
// complement of the ANSI bytes, type 3 the encrypted string of the text.
// Method 0 writes the ANSI bytes alone.  All texts cross the file and cipher
// boundary as Windows-1252.

#include <QByteArray>
#include <QString>
#include <cstdint>

namespace qz {
// The key a container was read with.
enum class ContainerKey {
    None,          // no key: a plain or bit-inverted file, or nothing read
    Installation,  // the installation's key file
    BuiltIn,       // the built-in passphrase of the installations before key files
};
} // namespace qz

enum TCryptMethode : std::uint8_t {
    cymNo = 0,        // plain
    cymNot = 1,       // bit inversion
    cymBlowfish = 2,  // encryption of version 1; no longer readable
    cymqzblow = 3,    // the current Blowfish method
};

class TQzCrypt_Basis
{
public:
    TQzCrypt_Basis() = default;
    virtual ~TQzCrypt_Basis() = default;

    // Set when a version-1 container was met; never reset by the class.
    bool m_bHalt = false;

    // Converts the payload of a type-2 container.  The base class tells the
    // user the file must be converted, sets m_bHalt and returns "".
    virtual QString ReadVersion1(const QString &FileName, const QString &Text);
    // Encrypts for method 2.  The base class returns EnCryptString(Text).
    virtual QString EncryptVersion1(const QString &FileName, const QString &Text);
    // The type byte written for a method: 2 is written as 3.
    virtual std::uint8_t StoredMethod(TCryptMethode Method);

    QString Base64EncodeStr(const QString &Value) const;
    QString Base64DecodeStr(const QString &Value) const;

    // Passphrase A
    QString EnCryptString(const QString &Value) const;
    QString DeCryptString(const QString &Value) const;
    // Passphrase B
    QString EnCryptStringEx2(const QString &Value) const;
    QString DeCryptStringEx2(const QString &Value) const;
    // Length hiding: a two-digit length, random digits up to 50 characters,
    // then the value; over passphrase A (2) and B (3).
    QString EnCryptString2(const QString &Value) const;
    QString DeCryptString2(const QString &Value) const;
    QString EnCryptString3(const QString &Value) const;
    QString DeCryptString3(const QString &Value) const;

    // 32 upper-case hex digits of the MD5 of the text's ANSI bytes.
    QString MD5(const QString &Value) const;

    // -1 unreadable, the type byte of a container, else 0.
    int GetFileType(const QString &FileName) const;
    // False for a file that cannot be read and for a damaged container: a
    // checksum that fits neither the form written here nor the older one
    // (damaged, or encrypted with another key), or a payload that is not the
    // encrypted string format.  ReadError() then says why.
    bool GetFileText(const QString &FileName, QString &Text);
    // Raw bytes, one character per byte (Latin-1), and their base64.
    bool GetFileTextBin(const QString &FileName, QString &Text) const;
    bool GetFileText64(const QString &FileName, QString &Text) const;
    // Replaces the file atomically; on any error the old file stays and the result is false.
    // A new file is created 0600; an existing one keeps its mode.
    bool WriteFile(const QString &fileName, const QString &Text, TCryptMethode CryptMethode);

    // The key the last GetFileText read the file with.  A container that only
    // the built-in passphrase opens is still read (the user is told once, see
    // Sys/crypt_keys.h); WriteFile always writes with the installation's key.
    qz::ContainerKey ReadKey() const { return m_eReadKey; }

    // German texts of the last failed GetFileText and WriteFile; empty after success.
    QString ReadError() const { return m_sReadError; }
    QString WriteError() const { return m_sWriteError; }

private:
    qz::ContainerKey m_eReadKey = qz::ContainerKey::None;
    QString m_sReadError;
    QString m_sWriteError;
};

class TQzCrypt : public TQzCrypt_Basis
{
};

namespace qz {

// The container checksum: CRC-32 table of the reflected polynomial 0xEDB88320,
// started from 0 and without final inversion (not the common CRC-32 value).
std::uint32_t qzCrc32(const QByteArray &bytes, std::uint32_t crc = 0);

// The message shown for a version-1 container.
QString version1Message(const QString &fileName);

// True when value has the form of an encrypted string (base64 of the 8-character
// vector and the base64 data).  Which passphrase made it cannot be told.
bool isEncryptedForm(const QString &value);

} // namespace qz
