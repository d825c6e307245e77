// SPDX-License-Identifier: MIT

#include "Sys/cmod_Crypt.h"

#include "Sys/blowfish_cfb8.h"
#include "Sys/crypt_keys.h"
#include "platform/message_dialog.h"
#include "util/cmod_string.h"
#include "util/file_write.h"
#include "util/windows1252.h"

#include <botan/base64.h>
#include <botan/hash.h>
#include <botan/hex.h>
#include <botan/system_rng.h>

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QVarLengthArray>

#include <array>
#include <cstring>
#include <optional>

namespace qz {

std::uint32_t qzCrc32(const QByteArray &bytes, std::uint32_t crc)
{
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? (0xEDB88320u ^ (c >> 1)) : (c >> 1);
            t[n] = c;
        }
        return t;
    }();
    for (const char byte : bytes)
        crc = table[(crc ^ static_cast<std::uint8_t>(byte)) & 0xFF] ^ (crc >> 8);
    return crc;
}

QString version1Message(const QString &fileName)
{
    return QStringLiteral("Zugriff auf Crypto-Daten aus Version 1 in Datei \"%1\".\r\n"
                          "Datei bitte vor der weiteren Verarbeitung konvertieren.")
        .arg(fileName);
}

} // namespace qz

namespace {

constexpr int kHeaderSize = 10;
constexpr int kChecksumSize = 4;
constexpr int kVectorSize = 8;
constexpr int kHiddenLength = 50;
// Settings files are small; a larger one (a sparse file of gigabytes, say)
// is refused before it is read into memory.
constexpr qint64 kMaxContainerBytes = 64 * 1024 * 1024;

QByteArray base64Encode(const QByteArray &bytes)
{
    QByteArray out(Botan::base64_encode_max_output(bytes.size()), Qt::Uninitialized);
    std::size_t consumed = 0;
    const std::size_t n = Botan::base64_encode(out.data(), reinterpret_cast<const std::uint8_t *>(bytes.constData()),
                                               bytes.size(), consumed, true);
    out.truncate(static_cast<qsizetype>(n));
    return out;
}

// nullopt for text that is not base64.
std::optional<QByteArray> tryBase64Decode(const QByteArray &text)
{
    QByteArray out(Botan::base64_decode_max_output(text.size()), Qt::Uninitialized);
    try {
        const std::size_t n = Botan::base64_decode(reinterpret_cast<std::uint8_t *>(out.data()),
                                                   text.constData(), text.size(), true);
        out.truncate(static_cast<qsizetype>(n));
        return out;
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

// Text that is not base64 decodes to nothing: the string functions treat it
// as meaningless input, never as an error (containers check it, see below).
QByteArray base64Decode(const QByteArray &text)
{
    return tryBase64Decode(text).value_or(QByteArray());
}

constexpr char kBase64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The length of the padded base64 text of n bytes.
constexpr qsizetype base64Length(qsizetype n)
{
    return (n + 2) / 3 * 4;
}

// Writes the padded base64 text of n bytes to out (base64Length(n) characters,
// char or char16_t).  A table look-up per character: what it encodes here is no
// secret (the vector and the cipher text), so it need not run in constant
// time as Botan's encoder does, which cost a quarter of a short value's
// encryption.
template <typename Out>
void writeBase64(Out *out, const char *bytes, qsizetype n)
{
    const auto *in = reinterpret_cast<const std::uint8_t *>(bytes);
    const auto put = [&out](std::uint32_t sextet) { *out++ = Out(kBase64Alphabet[sextet & 63]); };
    qsizetype i = 0;
    for (; i + 3 <= n; i += 3) {
        const std::uint32_t group = std::uint32_t(in[i]) << 16 | std::uint32_t(in[i + 1]) << 8 | in[i + 2];
        put(group >> 18);
        put(group >> 12);
        put(group >> 6);
        put(group);
    }
    if (i < n) {
        const bool two = i + 1 < n;
        const std::uint32_t group = std::uint32_t(in[i]) << 16 | (two ? std::uint32_t(in[i + 1]) << 8 : 0);
        put(group >> 18);
        put(group >> 12);
        if (two)
            put(group >> 6);
        else
            *out++ = Out('=');
        *out++ = Out('=');
    }
}

// Eight characters of the base64 alphabet from the system's cryptographic
// random source (48 bits), written to vector.  The reader takes any 8
// characters as the vector, so stored values of every age stay readable.
void randomVector(char *vector)
{
    // The source is read 512 bytes at a time: one system call per value made
    // short values cost a third more than their encryption.
    thread_local std::array<std::uint8_t, 512> pool{};
    thread_local std::size_t used = pool.size();
    if (used + kVectorSize > pool.size()) {
        Botan::system_rng().randomize(pool.data(), pool.size());
        used = 0;
    }
    for (int i = 0; i < kVectorSize; ++i) {
        vector[i] = kBase64Alphabet[pool[used] & 63];  // 256 = 4 * 64: no bias
        pool[used++] = 0;                              // a vector handed out is not kept
    }
}

// Encrypts the n ANSI bytes at data in place and gives the encrypted string:
// base64(vector + base64(cipher text)), built in one buffer and written
// straight into the result (no intermediate texts).
QString encryptBytes(const QByteArray &key, char *data, qsizetype n)
{
    const qsizetype innerLength = kVectorSize + base64Length(n);
    QVarLengthArray<char, 256> inner(innerLength);
    randomVector(inner.data());
    qz::BlowfishCfb8::forKey(key).encrypt(inner.data(), data, n);
    writeBase64(inner.data() + kVectorSize, data, n);
    QString encrypted(base64Length(innerLength), Qt::Uninitialized);
    writeBase64(reinterpret_cast<char16_t *>(encrypted.data()), inner.data(), innerLength);
    return encrypted;
}

QString encryptWith(const QByteArray &key, const QString &value)
{
    QByteArray data = qz::toWindows1252(value);
    return encryptBytes(key, data.data(), data.size());
}

// Base64 text is ASCII, so Latin-1 carries it exactly; any other character
// is outside the alphabet under either code page.
QString decryptWith(const QByteArray &key, const QString &value)
{
    const QByteArray inner = base64Decode(value.toLatin1());
    if (inner.size() <= kVectorSize)
        return QString();
    QByteArray data = base64Decode(inner.mid(kVectorSize));
    qz::BlowfishCfb8::forKey(key).decrypt(inner.left(kVectorSize), data);
    return qz::fromWindows1252(data);
}

// The ANSI bytes of an encrypted string, or nullopt when either base64 layer
// is damaged or the vector is missing.  The keyed cipher, not the key bytes,
// comes first: the two cannot change places unnoticed.
std::optional<QByteArray> tryDecrypt(qz::BlowfishCfb8 &cipher, const QByteArray &value)
{
    const std::optional<QByteArray> inner = tryBase64Decode(value);
    if (!inner || inner->size() < kVectorSize)
        return std::nullopt;
    std::optional<QByteArray> data = tryBase64Decode(inner->mid(kVectorSize));
    if (!data)
        return std::nullopt;
    cipher.decrypt(inner->left(kVectorSize), *data);
    return data;
}

// The checksum of a container matches either the form written here (the
// ANSI bytes of the text) or the older one (as many bytes of the text's
// UTF-16 form as it has characters).  Anything else is a damaged file or one
// encrypted with another key.
bool checksumMatches(const QByteArray &ansi, std::uint32_t stored)
{
    if (qz::qzCrc32(ansi) == stored)
        return true;
    const QString text = qz::fromWindows1252(ansi);
    QByteArray older;
    older.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i / 2).unicode();  // byte i of the UTF-16 LE form
        older.append(static_cast<char>(i % 2 == 0 ? (c & 0xFF) : (c >> 8)));
    }
    return qz::qzCrc32(older) == stored;
}

// Length prefix, random digits up to 50 characters, value, encrypted.  The
// length is counted on the value's ANSI bytes, one per character as it comes
// back from the code page, so that a character outside it (a surrogate pair
// becomes one "?") is counted once.  The plain text is built as bytes in one
// buffer: prefix and digits are ASCII, so its ANSI form is the same.
QString encryptHidingLength(const QByteArray &key, const QString &original)
{
    const QByteArray value = qz::toWindows1252(original);
    const int length = static_cast<int>(std::min<qsizetype>(value.size(), kHiddenLength));
    const int fill = kHiddenLength - length;
    QVarLengthArray<char, 128> plain(2 + fill + value.size());
    char *out = plain.data();
    *out++ = char('0' + length / 10);  // two digits: the length is at most 50
    *out++ = char('0' + length % 10);
    // Random filler: five-digit zero-padded numbers below 99999, as many as
    // needed, drawn in one call (bounded(99999) of each, as QRandomGenerator
    // itself computes it).
    std::array<quint32, (kHiddenLength + 4) / 5> numbers;
    const int count = (fill + 4) / 5;
    if (count > 0)
        QRandomGenerator::global()->fillRange(numbers.data(), count);
    for (int i = 0; i < count; ++i) {
        auto number = quint32((quint64(numbers[i]) * 99999) >> 32);
        char digits[5];
        for (int d = 4; d >= 0; --d, number /= 10)
            digits[d] = char('0' + number % 10);
        const int taken = std::min(5, fill - 5 * i);
        std::memcpy(out, digits, taken);
        out += taken;
    }
    std::memcpy(out, value.constData(), value.size());
    return encryptBytes(key, plain.data(), plain.size());
}

// A prefix of 50 marks a value of 50 characters or more, stored whole after
// the prefix; a shorter value is the last L characters (the whole text when
// it is shorter than L, as for any text not made by EnCryptString2).
QString revealLength(const QString &plain)
{
    const int length = TextToIntDef(plain.left(2), 0);
    if (length == kHiddenLength)
        return plain.mid(2);
    if (length <= 0)
        return QString();
    return plain.right(length);
}

// Regular files only: a pipe would wait for a writer and a device such as
// /dev/zero never ends.
bool isRegularFile(const QString &fileName)
{
    return QFileInfo(fileName).isFile();
}

bool readWhole(const QString &fileName, QByteArray &bytes, qint64 limit = -1)
{
    if (!isRegularFile(fileName))
        return false;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    bytes = limit < 0 ? file.readAll() : file.read(limit);
    return file.error() == QFileDevice::NoError;
}

bool hasMagic(const QByteArray &bytes)
{
    const QByteArray magic = bytes.left(7);
    return magic == "QZCRYPT" || magic == "JVCRYPT" || magic == "QVCRYPT";
}

} // namespace

bool qz::isEncryptedForm(const QString &value)
{
    for (const QChar c : value)
        if (c.unicode() > 0x7F)
            return false;
    const std::optional<QByteArray> inner = tryBase64Decode(value.trimmed().toLatin1());
    return inner && inner->size() >= kVectorSize && tryBase64Decode(inner->mid(kVectorSize)).has_value();
}

QString TQzCrypt_Basis::ReadVersion1(const QString &FileName, const QString &Text)
{
    Q_UNUSED(Text);
    qz::showMessage(qz::MessageKind::Error, QStringLiteral("Fehler"), qz::version1Message(FileName));
    m_bHalt = true;
    return QString();
}

QString TQzCrypt_Basis::EncryptVersion1(const QString &FileName, const QString &Text)
{
    Q_UNUSED(FileName);
    return EnCryptString(Text);
}

std::uint8_t TQzCrypt_Basis::StoredMethod(TCryptMethode Method)
{
    return Method == cymBlowfish ? std::uint8_t(cymqzblow) : std::uint8_t(Method);
}

QString TQzCrypt_Basis::Base64EncodeStr(const QString &Value) const
{
    return QString::fromLatin1(base64Encode(qz::toWindows1252(Value)));
}

QString TQzCrypt_Basis::Base64DecodeStr(const QString &Value) const
{
    return qz::fromWindows1252(base64Decode(qz::toWindows1252(Value)));
}

// Without usable installation keys (qz::cryptKeys().error) nothing is
// encrypted or decrypted: the string functions give an empty text.
QString TQzCrypt_Basis::EnCryptString(const QString &Value) const
{
    const qz::CryptKeys &keys = qz::cryptKeys();
    return keys.ok() ? encryptWith(keys.keyA, Value) : QString();
}

QString TQzCrypt_Basis::DeCryptString(const QString &Value) const
{
    const qz::CryptKeys &keys = qz::cryptKeys();
    return keys.ok() ? decryptWith(keys.keyA, Value) : QString();
}

QString TQzCrypt_Basis::EnCryptStringEx2(const QString &Value) const
{
    const qz::CryptKeys &keys = qz::cryptKeys();
    return keys.ok() ? encryptWith(keys.keyB, Value) : QString();
}

QString TQzCrypt_Basis::DeCryptStringEx2(const QString &Value) const
{
    const qz::CryptKeys &keys = qz::cryptKeys();
    return keys.ok() ? decryptWith(keys.keyB, Value) : QString();
}

QString TQzCrypt_Basis::EnCryptString2(const QString &Value) const
{
    const qz::CryptKeys &keys = qz::cryptKeys();
    return keys.ok() ? encryptHidingLength(keys.keyA, Value) : QString();
}

QString TQzCrypt_Basis::DeCryptString2(const QString &Value) const
{
    return revealLength(DeCryptString(Value));
}

QString TQzCrypt_Basis::EnCryptString3(const QString &Value) const
{
    const qz::CryptKeys &keys = qz::cryptKeys();
    return keys.ok() ? encryptHidingLength(keys.keyB, Value) : QString();
}

QString TQzCrypt_Basis::DeCryptString3(const QString &Value) const
{
    if (Value.trimmed().isEmpty())
        return QString();
    return revealLength(DeCryptStringEx2(Value));
}

QString TQzCrypt_Basis::MD5(const QString &Value) const
{
    const QByteArray bytes = qz::toWindows1252(Value);
    auto hash = Botan::HashFunction::create_or_throw("MD5");
    hash->update(reinterpret_cast<const std::uint8_t *>(bytes.constData()), bytes.size());
    return QString::fromStdString(Botan::hex_encode(hash->final(), true));
}

int TQzCrypt_Basis::GetFileType(const QString &FileName) const
{
    QByteArray head;
    if (!readWhole(FileName, head, kHeaderSize))
        return -1;
    if (head.size() < kHeaderSize || !hasMagic(head))
        return 0;
    return static_cast<std::uint8_t>(head.at(8));
}

bool TQzCrypt_Basis::GetFileText(const QString &FileName, QString &Text)
{
    Text.clear();
    m_sReadError.clear();
    m_eReadKey = qz::ContainerKey::None;
    const auto unreadable = [&](const QString &why) {
        m_sReadError = QStringLiteral("Die Datei „%1“ kann nicht gelesen werden: %2").arg(FileName, why);
        return false;
    };
    QByteArray bytes;
    if (QFileInfo::exists(FileName) && !isRegularFile(FileName))
        return unreadable(QStringLiteral("sie ist keine gewöhnliche Datei (sondern ein Ordner, ein Gerät, eine Pipe "
                                         "oder ein Socket)"));
    if (QFileInfo(FileName).size() > kMaxContainerBytes)
        return unreadable(QStringLiteral("sie ist größer als 64 MB"));
    if (!readWhole(FileName, bytes))
        return unreadable(QStringLiteral("sie lässt sich nicht öffnen oder lesen"));
    if (!hasMagic(bytes)) {
        Text = qz::fromWindows1252(bytes);
        return true;
    }
    if (bytes.size() < kHeaderSize)
        return unreadable(QStringLiteral("der Kopf des Containers ist unvollständig"));
    const int type = static_cast<std::uint8_t>(bytes.at(8));
    if (type > cymqzblow)
        return unreadable(QStringLiteral("unbekannte Verschlüsselungsart %1").arg(type));
    if (type == cymBlowfish) {
        const QByteArray payload = bytes.mid(kHeaderSize, std::max<qsizetype>(bytes.size() - kHeaderSize - kChecksumSize, 0));
        Text = ReadVersion1(FileName, qz::fromWindows1252(payload));
        return true;
    }
    // Every other container ends with the checksum of its text, which tells a
    // damaged file or one encrypted with another key from a good one.
    if (bytes.size() < kHeaderSize + kChecksumSize)
        return unreadable(QStringLiteral("die Prüfsumme fehlt"));
    QByteArray payload = bytes.mid(kHeaderSize, bytes.size() - kHeaderSize - kChecksumSize);
    std::uint32_t stored = 0;
    for (int i = 0; i < kChecksumSize; ++i)
        stored |= std::uint32_t(static_cast<std::uint8_t>(bytes.at(bytes.size() - kChecksumSize + i))) << (8 * i);
    QByteArray ansi;
    switch (type) {
    case cymNot:
        ansi = payload;
        for (char &c : ansi)
            c = static_cast<char>(~c);
        break;
    case cymqzblow: {
        // The installation's key first; a file it does not open may still be
        // one written with the built-in key before key files (the user is told once).
        const qz::CryptKeys &keys = qz::cryptKeys();
        if (!keys.ok()) {
            m_sReadError = keys.error;
            return false;
        }
        const std::optional<QByteArray> plain = tryDecrypt(qz::BlowfishCfb8::forKey(keys.keyA), payload);
        if (!plain)
            return unreadable(QStringLiteral("der verschlüsselte Inhalt ist beschädigt"));
        if (checksumMatches(*plain, stored)) {
            Text = qz::fromWindows1252(*plain);
            m_eReadKey = qz::ContainerKey::Installation;
            return true;
        }
        const QByteArray builtIn = qz::builtInCryptKeys().keyA;
        if (builtIn != keys.keyA) {
            const std::optional<QByteArray> old = tryDecrypt(qz::BlowfishCfb8::forKey(builtIn), payload);
            if (old && checksumMatches(*old, stored)) {
                Text = qz::fromWindows1252(*old);
                m_eReadKey = qz::ContainerKey::BuiltIn;
                qz::noteBuiltInKeyRead(FileName);
                return true;
            }
        }
        ansi = *plain;
        break;
    }
    default:
        ansi = payload;
        break;
    }
    if (!checksumMatches(ansi, stored))
        return unreadable(type == cymqzblow
                              ? QStringLiteral("die Prüfsumme stimmt nicht (beschädigt oder mit einem anderen Schlüssel verschlüsselt)")
                              : QStringLiteral("die Prüfsumme stimmt nicht (beschädigt)"));
    Text = qz::fromWindows1252(ansi);
    return true;
}

bool TQzCrypt_Basis::GetFileTextBin(const QString &FileName, QString &Text) const
{
    Text.clear();
    QByteArray bytes;
    if (!readWhole(FileName, bytes))
        return false;
    Text = QString::fromLatin1(bytes);
    return true;
}

bool TQzCrypt_Basis::GetFileText64(const QString &FileName, QString &Text) const
{
    Text.clear();
    QByteArray bytes;
    if (!readWhole(FileName, bytes))
        return false;
    Text = QString::fromLatin1(base64Encode(bytes));
    return true;
}

bool TQzCrypt_Basis::WriteFile(const QString &fileName, const QString &Text, TCryptMethode CryptMethode)
{
    m_sWriteError.clear();
    const QByteArray plain = qz::toWindows1252(Text);
    QByteArray content;
    if (CryptMethode == cymNo) {
        content = plain;
    } else {
        QByteArray payload;
        switch (CryptMethode) {
        case cymNot:
            payload = plain;
            for (char &c : payload)
                c = static_cast<char>(~c);
            break;
        case cymBlowfish:
        case cymqzblow:
            // Written with the installation's key only, never the built-in one.
            if (const qz::CryptKeys &keys = qz::cryptKeys(); !keys.ok()) {
                m_sWriteError = keys.error;
                return false;
            }
            payload = qz::toWindows1252(CryptMethode == cymBlowfish ? EncryptVersion1(fileName, Text) : EnCryptString(Text));
            break;
        default:
            m_sWriteError = QStringLiteral("Unbekannte Verschlüsselungsart %1.").arg(int(CryptMethode));
            return false;
        }
        content.reserve(kHeaderSize + payload.size() + kChecksumSize);
        content.append("QZCRYPT", 7);
        content.append('\0');
        content.append(static_cast<char>(StoredMethod(CryptMethode)));
        content.append('\0');
        content.append(payload);
        // The checksum covers the plain text's ANSI bytes; GetFileText checks it.
        const std::uint32_t crc = qz::qzCrc32(plain);
        for (int i = 0; i < 4; ++i)
            content.append(static_cast<char>((crc >> (8 * i)) & 0xFF));
    }
    // New settings files may hold passwords: they are for their owner only.
    m_sWriteError = qz::replaceFileWhole(fileName, content, qz::NewFileAccess::OwnerOnly);
    return m_sWriteError.isEmpty();
}
