// SPDX-License-Identifier: MIT

#include "Sys/crypt_keys.h"

#include "Sys/ini_text.h"
#include "util/windows1252.h"

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QtGlobal>

#include <optional>
#include <utility>

namespace qz {
namespace {

// The passphrases of every installation so far; they stay the fallback so
// that files written with them remain readable.
constexpr char kBuiltInA[] = "3e1f0c9b84d2a6e7c5b0f19d3a8e24c67b0d5f9a12e8c3b7d40f6a95e1c2b8d7f03a6e9c4b1d8s57";
constexpr char kBuiltInB[] = "5d2c8a0e71b9f4e6d3c0a8174e3f9b4c0d6a3e8f21b7c9d05ea3f60b9c4d7e02f9a5c8b6d1e4s093";
constexpr qsizetype kBlowfishKeyBytes = 56;
constexpr qsizetype kMinimumPassphraseLength = 16;

QByteArray keyOf(const QString &passphrase)
{
    return toWindows1252(passphrase.left(kBlowfishKeyBytes));
}

QString &overridePath()
{
    static QString path;
    return path;
}

std::optional<CryptKeys> &loadedKeys()
{
    static std::optional<CryptKeys> keys;
    return keys;
}

} // namespace

CryptKeys builtInCryptKeys()
{
    return CryptKeys{keyOf(QString::fromLatin1(kBuiltInA)), keyOf(QString::fromLatin1(kBuiltInB))};
}

QString cryptKeyFilePath()
{
    if (!overridePath().isEmpty())
        return overridePath();
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QLatin1String("/qz/crypt-keys.ini");
}

void setCryptKeyFilePath(const QString &path)
{
    overridePath() = path;
    loadedKeys().reset();
}

CryptKeys loadCryptKeys(const QString &path)
{
    CryptKeys keys = builtInCryptKeys();
    QFile file(path);
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return keys;
    const QFileDevice::Permissions open = QFileDevice::ReadGroup | QFileDevice::ReadOther
        | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    if (QFileInfo(path).permissions() & open)
        qWarning("qz: Die Schlüsseldatei %s können auch andere lesen oder schreiben; "
                 "sie sollte nur ihrem Eigentümer zugänglich sein (chmod 600).",
                 qUtf8Printable(path));
    const IniText ini(QString::fromUtf8(file.readAll()));
    const QString a = ini.value(QStringLiteral("Crypt"), QStringLiteral("PassphraseA"), QString());
    const QString b = ini.value(QStringLiteral("Crypt"), QStringLiteral("PassphraseB"), QString());
    // A short passphrase can be guessed; it still counts, as stored files may depend on it.
    for (const auto &[name, value] : {std::pair{"PassphraseA", a}, std::pair{"PassphraseB", b}})
        if (!value.isEmpty() && value.size() < kMinimumPassphraseLength)
            qWarning("qz: %s in der Schlüsseldatei %s hat weniger als %d Zeichen; "
                     "eine längere Passphrase ist sicherer.",
                     name, qUtf8Printable(path), int(kMinimumPassphraseLength));
    if (!a.isEmpty())
        keys.keyA = keyOf(a);
    if (!b.isEmpty())
        keys.keyB = keyOf(b);
    return keys;
}

const CryptKeys &cryptKeys()
{
    std::optional<CryptKeys> &keys = loadedKeys();
    if (!keys)
        keys = loadCryptKeys(cryptKeyFilePath());
    return *keys;
}

} // namespace qz
