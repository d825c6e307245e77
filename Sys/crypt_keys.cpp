// SPDX-License-Identifier: MIT

#include "Sys/crypt_keys.h"

#include "Sys/ini_text.h"
#include "platform/message_dialog.h"
#include "util/file_write.h"
#include "util/windows1252.h"

#include <botan/system_rng.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStandardPaths>
#include <QStringDecoder>

#include <array>
#include <cerrno>
#include <cstring>
#include <optional>
#include <sys/stat.h>

namespace qz {
namespace {

// The passphrases of every installation before key files; files written
// with them stay readable (see the reading of containers).
constexpr char kBuiltInA[] = "3e1f0c9b84d2a6e7c5b0f19d3a8e24c67b0d5f9a12e8c3b7d40f6a95e1c2b8d7f03a6e9c4b1d8s57";
// Of the 80 characters only the first 56 reach the key, because builtInCryptKeys() passes the text
// through keyOf(). Changing any of those 56 yields another key.
constexpr char kBuiltInB[] = "5d2c8a0e71b9f4e6d3c0a8174e3f9b4c0d6a3e8f21b7c9d05ea3f60b9c4d7e02f9a5c8b6d1e4s093";
constexpr qsizetype kBlowfishKeyBytes = 56;
// A key file is a few lines; anything larger is not one.
constexpr qint64 kMaxKeyFileBytes = 64 * 1024;

// One section name serves two files: crypt.conf, where it holds KeyFile, and the key file, where
// it holds the two passphrases.
const QString kSection = QStringLiteral("Crypt");
// Starts with a space because it is appended directly to a finished sentence.
const char kNoFallback[] = " Ohne sie werden keine verschlüsselten Dateien gelesen oder geschrieben; "
                           "der eingebaute Schlüssel tritt nicht an ihre Stelle.";

// Cuts to 56 characters before converting, so whatever follows never influences the key.
// passphraseError() checks the same 56 characters; both must keep the same cut, or a character
// could be used unchecked.
QByteArray keyOf(const QString &passphrase)
{
    return toWindows1252(passphrase.left(kBlowfishKeyBytes));
}

// Empty means no override. cryptKeyFilePath() and cryptKeys() both consult it, and
// setCryptKeyFilePath() is where it changes.
QString &overridePath()
{
    static QString path;
    return path;
}

// Cache behind cryptKeys(). Without a value nothing has been tried yet; a stored value may also be
// a failure, told apart by CryptKeys::ok().
std::optional<CryptKeys> &loadedKeys()
{
    static std::optional<CryptKeys> keys;
    return keys;
}

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// Leaves both keys empty, so a result with an error text never carries key bytes.
CryptKeys failed(const QString &path, const QString &error)
{
    CryptKeys keys;
    keys.path = path;
    keys.error = error;
    return keys;
}

// Where the shared key file is set: the variable, or the settings file that names it.
struct KeyFileSetting {
    QString file;
    QString where;
};

// The environment variable wins over crypt.conf, and one of nothing but blanks counts as unset.
// locate() returns the first match, so a crypt.conf in the user's folder is read in place of a
// system-wide one; the two are not merged.
KeyFileSetting keyFileSetting()
{
    const QString fromEnvironment = qEnvironmentVariable("QZ_CRYPT_KEY_FILE").trimmed();
    if (!fromEnvironment.isEmpty())
        return {fromEnvironment, QStringLiteral("QZ_CRYPT_KEY_FILE")};
    const QString conf = QStandardPaths::locate(QStandardPaths::GenericConfigLocation, QStringLiteral("qz/crypt.conf"));
    if (conf.isEmpty())
        return {};
    QFile file(conf);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const IniText ini(QString::fromUtf8(file.read(kMaxKeyFileBytes)));
    return {ini.value(kSection, QStringLiteral("KeyFile"), QString()).trimmed(), shown(conf)};
}

// 56 characters of letters and digits from the system's cryptographic
// random source (about 333 bits).
QString randomPassphrase()
{
    static constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    constexpr unsigned size = sizeof(alphabet) - 1;         // 62
    constexpr unsigned limit = 256 - 256 % size;            // no bias: bytes from 248 on are drawn again
    QString passphrase;
    std::array<std::uint8_t, 128> pool{};
    // Each round draws 128 bytes and keeps those below 248 = 4 * 62, so every symbol stands for
    // exactly four byte values: 0, 62, 124 and 186 all give "A". Without the limit, bytes 248 to
    // 255 would favour the first eight letters. A round that yields fewer than 56 characters is
    // followed by another.
    while (passphrase.size() < kBlowfishKeyBytes) {
        Botan::system_rng().randomize(pool.data(), pool.size());
        for (std::uint8_t byte : pool)
            if (byte < limit && passphrase.size() < kBlowfishKeyBytes)
                passphrase += QLatin1Char(alphabet[byte % size]);
        pool.fill(0);
    }
    return passphrase;
}

// Gives the reason as a clause that loadCryptKeys() sets into its sentence, hence no capital
// letter or full stop.
QString describeErrno(int error)
{
    switch (error) {
    case EACCES:
    case EPERM:
        return QStringLiteral("keine Berechtigung");
    case ELOOP:
        return QStringLiteral("ein symbolischer Verweis, der ins Leere oder im Kreis führt");
    case ENOENT:
        return QStringLiteral("sie ist ein symbolischer Verweis ins Leere");
    default:
        return QString::fromLocal8Bit(::strerror(error));
    }
}

} // namespace

CryptKeys builtInCryptKeys()
{
    return CryptKeys{keyOf(QString::fromLatin1(kBuiltInA)), keyOf(QString::fromLatin1(kBuiltInB)), QString(), QString()};
}

QString configuredCryptKeyFile()
{
    return keyFileSetting().file;
}

// Worked out anew at each call, so a changed setting shows here at once, while cryptKeys() keeps
// what it loaded earlier.
QString cryptKeyFilePath()
{
    if (!overridePath().isEmpty())
        return overridePath();
    if (QString configured = configuredCryptKeyFile(); !configured.isEmpty())
        return configured;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QLatin1String("/qz/crypt-keys.ini");
}

// Dropping the cache makes the next cryptKeys() call load from the new path. It also destroys the
// object that earlier calls returned by reference, so callers must not hold such a reference
// across this call.
void setCryptKeyFilePath(const QString &path)
{
    overridePath() = path;
    loadedKeys().reset();
}

// The length is taken from the whole text, the code page check only from the 56 characters that
// keyOf() uses: an unsuitable 57th character is accepted because it has no effect.
QString passphraseError(const QString &passphrase)
{
    if (passphrase.size() < kMinimumPassphraseLength)
        return QStringLiteral("sie hat weniger als %1 Zeichen").arg(kMinimumPassphraseLength);
    // A character outside the code page becomes "?": two different Cyrillic
    // passphrases would be one key, and 24 Cyrillic letters the same as 24 "?".
    if (!fitsWindows1252(passphrase.left(kBlowfishKeyBytes)))
        return QStringLiteral("sie enthält Zeichen, die die Codepage Windows-1252 nicht darstellen kann");
    return {};
}

CryptKeys loadCryptKeys(const QString &path)
{
    // Every fault goes through here, so each error names the file and says that the built-in keys
    // do not step in. The two-argument arg() fills both places in one pass; chained calls would
    // also replace a "%2" occurring in the path.
    const auto unusable = [&](const QString &why) {
        return failed(path, QStringLiteral("Die Schlüsseldatei „%1“ lässt sich nicht verwenden: %2.").arg(shown(path), why)
                                + QString::fromUtf8(kNoFallback));
    };
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return unusable(errno == ENOENT && !QFileInfo(path).isSymLink() ? QStringLiteral("es gibt sie nicht")
                                                                         : describeErrno(errno));
    // stat() follows links, so a link to a regular file passes. The type is checked before
    // opening, since opening a FIFO for reading would wait for a writer.
    if (!S_ISREG(st.st_mode))
        return unusable(QStringLiteral("sie ist keine gewöhnliche Datei"));
    if (st.st_size > kMaxKeyFileBytes)
        return unusable(QStringLiteral("sie ist zu groß für eine Schlüsseldatei"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return unusable(describeErrno(errno ? errno : EACCES));
    const QByteArray bytes = file.read(kMaxKeyFileBytes + 1);
    if (file.error() != QFileDevice::NoError)
        return unusable(QStringLiteral("sie lässt sich nicht lesen"));
    // The decoder is used because it reports invalid bytes, which QString::fromUtf8() would
    // quietly replace. hasError() has a meaning only after decode() has run.
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return unusable(QStringLiteral("sie ist kein UTF-8-Text"));

    const bool shared = path == configuredCryptKeyFile();
    // A shared key file is for a group of users; nobody else may read it, and only its owner change it.
    const mode_t open = shared ? mode_t(S_IRWXO | S_IWGRP) : mode_t(S_IRWXO | S_IRWXG);
    // Only warns; loading goes on. For a shared file, mode 0640 passes the mask 0027 and 0660 does
    // not; for a private one, 0640 already trips the mask 0077.
    if (st.st_mode & open)
        qWarning("qz: Die Schlüsseldatei %s können auch andere lesen oder schreiben; "
                 "sie sollte nur ihrem Eigentümer zugänglich sein (chmod 600%s).",
                 qUtf8Printable(path), shared ? ", oder chmod 640 für die Gruppe des Büros" : "");

    const IniText ini(text);
    CryptKeys keys;
    keys.path = path;
    // Both entries must pass. If B fails after A was filled in, unusable() returns a fresh object,
    // so no half-filled pair gets out. An empty entry is treated like a missing one.
    for (const auto &[name, key] : {std::pair{"PassphraseA", &keys.keyA}, std::pair{"PassphraseB", &keys.keyB}}) {
        const QString value = ini.value(kSection, QString::fromLatin1(name), QString());
        if (value.isEmpty())
            return unusable(QStringLiteral("der Eintrag %1 im Abschnitt [Crypt] fehlt").arg(QLatin1String(name)));
        if (const QString why = passphraseError(value); !why.isEmpty())
            return unusable(QStringLiteral("die Passphrase %1 wird nicht verwendet, denn %2").arg(QLatin1String(name), why));
        *key = keyOf(value);
    }
    return keys;
}

// The folder must exist before the file can be written. The generated passphrases consist of 56
// letters and digits, so they meet passphraseError() and come back from IniText unchanged.
QString createCryptKeyFile(const QString &path)
{
    if (QString error = makeFolders(QFileInfo(path).absolutePath(), NewFileAccess::OwnerOnly); !error.isEmpty())
        return error;
    const QString text = QStringLiteral(
        "; Die Schlüssel dieser Installation für verschlüsselte Profile und Einstellungsdateien.\r\n"
        "; Nicht weitergeben und nicht löschen: ohne sie lassen sich die Dateien nicht mehr lesen.\r\n"
        "[Crypt]\r\n"
        "PassphraseA=%1\r\n"
        "PassphraseB=%2\r\n").arg(randomPassphrase(), randomPassphrase());
    // Created only where no file is: two programs starting at once keep one key.
    return createFileWhole(path, text.toUtf8(), NewFileAccess::OwnerOnly);
}

const CryptKeys &cryptKeys()
{
    // A reference to the cache, so whatever is assigned below is what later calls get. Failures
    // are kept too: a share mounted afterwards is noticed only after setCryptKeyFilePath() or a
    // restart.
    std::optional<CryptKeys> &keys = loadedKeys();
    if (keys)
        return *keys;
    const QString path = cryptKeyFilePath();
    struct stat st {};
    // lstat() sees the link itself, so a dangling link counts as present and is left for
    // loadCryptKeys() to report instead of a new key being created. Errors other than ENOENT take
    // the same way.
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0 && errno == ENOENT) {
        // With an override the setting is ignored, so a missing override file is created even
        // while a shared file is configured.
        const KeyFileSetting setting = overridePath().isEmpty() ? keyFileSetting() : KeyFileSetting{};
        if (!setting.file.isEmpty()) {
            keys = failed(path, QStringLiteral("Die gemeinsame Schlüsseldatei „%1“ (eingestellt in %2) gibt es nicht "
                                               "oder sie ist nicht erreichbar.")
                                        .arg(shown(path), setting.where)
                                    + QString::fromUtf8(kNoFallback));
            return *keys;
        }
        if (const QString error = createCryptKeyFile(path); !error.isEmpty()) {
            keys = failed(path, QStringLiteral("Die Schlüsseldatei „%1“ kann nicht angelegt werden: %2")
                                    .arg(shown(path), error)
                                    + QString::fromUtf8(kNoFallback));
            return *keys;
        }
    }
    // The keys are read from disk even right after creation, so they are those the file really
    // holds, not those just generated.
    keys = loadCryptKeys(path);
    return *keys;
}

// The single arg() fills both occurrences of "%1", in the sentence and in the command.
QString builtInKeyNotice(const QString &fileName)
{
    return QStringLiteral("Die Datei „%1“ ist noch mit dem eingebauten Schlüssel verschlüsselt, den jede Installation "
                          "kennt; wer sie kopiert, kann sie lesen. Beim nächsten Speichern wird sie mit dem Schlüssel "
                          "dieser Installation verschlüsselt, sofort mit: qz-crypt rekey \"%1\"")
        .arg(shown(fileName));
}

void noteBuiltInKeyRead(const QString &fileName)
{
    static QSet<QString> told;
    // The absolute path makes a relative and a full spelling of one file count once. Links are not
    // resolved, so a link and its target are told separately.
    const QString key = QFileInfo(fileName).absoluteFilePath();
    if (told.contains(key))
        return;
    // Recorded before the message is shown, so a further read of the file while the dialog is open
    // does not bring up a second one.
    told.insert(key);
    showMessage(MessageKind::Information, QStringLiteral("Hinweis"), builtInKeyNotice(fileName));
}

} // namespace qz
