// SPDX-License-Identifier: MIT

#include "cli/qz_crypt_commands.h"

#include "Sys/cmod_Crypt.h"
#include "Sys/cmod_Ini.h"
#include "Sys/crypt_keys.h"
#include "Sys/ini_text.h"
#include "platform/message_dialog.h"
#include "util/file_write.h"

#include <QFileInfo>

#include <optional>

namespace qz {
namespace {

// Carries out the qz-crypt commands: whole settings files are read, written and re-encrypted
// through TQzCrypt, single values are read and changed through TCryptIniFile, and single strings
// are encrypted or decrypted. runQzCrypt lets parse separate options from positional arguments,
// matches the command name together with its argument count, and calls a handler whose return
// value is the exit code. Results go to out and failures to err, so the output can be piped. Bad
// arguments end with 2, trouble during the work with 1.
constexpr int kOk = 0;
// Covers more than file trouble: overlong input, an absent ini key, unusable crypt keys and a
// value that is not encrypted also end with it.
constexpr int kFileError = 1;
constexpr int kUsage = 2;

const char kUsageLine[] =
    "Aufruf: qz-crypt show DATEI | write DATEI [--method 0|1|3] | get DATEI ABSCHNITT SCHLÜSSEL | "
    "set DATEI ABSCHNITT SCHLÜSSEL WERT [--method 0|1|3] [--allow-plain-password] | rekey DATEI | "
    "encrypt|decrypt [--key A|B] WERT";

struct Options {
    QStringList positional;
    // Empty means --method was not given. Commands without that option reject a filled one, write
    // falls back to cymqzblow, and set then goes by the existing file.
    std::optional<TCryptMethode> method;
    QString key = QStringLiteral("A");
    bool allowPlainPassword = false;
    // When this is filled, parse stopped early and the other fields may be incomplete, so it has
    // to be tested first.
    QString error;
};

// Options may stand before, between or after the positional arguments, and a repeated one
// overrides the earlier. An unknown option is kept as a positional argument, where it normally
// upsets the count that runQzCrypt checks.
Options parse(const QStringList &arguments)
{
    Options o;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &a = arguments.at(i);
        if (a == QLatin1String("--allow-plain-password")) {
            o.allowPlainPassword = true;
        } else if (a == QLatin1String("--method") || a == QLatin1String("--key")) {
            if (i + 1 >= arguments.size()) {
                o.error = QStringLiteral("nach %1 fehlt der Wert").arg(a);
                return o;
            }
            // Advancing i here consumes the value, so it does not turn up among the positional
            // arguments as well.
            const QString v = arguments.at(++i);
            if (a == QLatin1String("--key")) {
                if (v.compare(QLatin1String("A"), Qt::CaseInsensitive) != 0
                    && v.compare(QLatin1String("B"), Qt::CaseInsensitive) != 0)
                    o.error = QStringLiteral("--key ist A oder B");
                // Upper case lets "b" pass as "B"; runQzCrypt later compares with "A" exactly.
                o.key = v.toUpper();
            } else if (v == QLatin1String("0") || v == QLatin1String("1") || v == QLatin1String("3")) {
                // Only "0", "1" and "3" get this far, so toInt cannot fail and the cast sees no
                // other number.
                o.method = static_cast<TCryptMethode>(v.toInt());
            } else {
                o.error = QStringLiteral("--method ist 0, 1 oder 3");
            }
            if (!o.error.isEmpty())
                return o;
        } else {
            o.positional << a;
        }
    }
    return o;
}

int usage(QTextStream &err, const QString &why = QString())
{
    // The usage text contains "SCHLÜSSEL", so it must be decoded as UTF-8; a Latin-1 conversion
    // would garble the umlaut.
    const QString line = QString::fromUtf8(kUsageLine);
    QString reason = why;
    if (reason.endsWith(QLatin1Char('.')))
        reason.chop(1);   // a German sentence of the name check, followed by the usage line
    err << "qz-crypt: " << (reason.isEmpty() ? line : reason + QStringLiteral("; ") + line)
        << Qt::endl;
    return kUsage;
}

// One German line: the reason, which names the file, or that the file cannot be read or written.
int fileError(QTextStream &err, const QString &what, const QString &file, const QString &reason = QString())
{
    err << "qz-crypt: ";
    // A given reason replaces the general sentence entirely; file and what matter only without
    // one, and any what other than "read" yields "geschrieben".
    if (!reason.isEmpty())
        err << reason;
    else
        err << QStringLiteral("Die Datei „%1“ kann nicht %2 werden.")
                   .arg(file, what == QLatin1String("read") ? QStringLiteral("gelesen") : QStringLiteral("geschrieben"));
    err << Qt::endl;
    return kFileError;
}

// A new settings file's missing folders are created for their owner only.
QString makeFolderOf(const QString &file)
{
    return makeFolders(QFileInfo(file).absolutePath(), NewFileAccess::OwnerOnly);
}

// Standard input is read up to a cap: /dev/zero or an endless pipe there
// would otherwise fill the memory until the program is killed.
constexpr qint64 kMaxTextChars = 16 * 1024 * 1024;   // a whole profile (write)
constexpr qint64 kMaxValueChars = 1024 * 1024;       // one value (set, encrypt, decrypt: "-")

// The text already carries the program name, so callers write it straight to err and not through
// fileError.
QString tooLongInput(qint64 maxChars)
{
    return QStringLiteral("qz-crypt: Die Eingabe ist zu lang (mehr als %1 Zeichen) und wird nicht verwendet.")
        .arg(maxChars);
}

// The argument, or for "-" the first line of standard input; nullopt when that line is too long.
std::optional<QString> valueArgument(const QString &argument, QTextStream &in)
{
    // A lone "-" always means standard input, so a value that is itself "-" has to be supplied
    // there.
    if (argument != QLatin1String("-"))
        return argument;
    // One character beyond the cap is requested to tell a full line from an overlong one: 1048576
    // characters pass, 1048577 are refused. Empty input gives an empty value, not nullopt.
    QString line = in.readLine(kMaxValueChars + 1);
    if (line.size() > kMaxValueChars)
        return std::nullopt;
    return line;
}

// The key a file was read with, for the line that show writes to stderr.
QString keyInUse(const TQzCrypt &crypt, const QString &file)
{
    switch (crypt.ReadKey()) {
    case ContainerKey::Installation:
        return QStringLiteral("Schlüsseldatei „%1“").arg(cryptKeys().path);
    case ContainerKey::BuiltIn:
        return QStringLiteral("der eingebaute Schlüssel, den jede Installation kennt (mit dem Schlüssel dieser "
                              "Installation neu verschlüsseln: qz-crypt rekey \"%1\")").arg(file);
    case ContainerKey::None:
        break;
    }
    // Without a key the file's type decides the wording: cymNot is reported as inverted bits,
    // anything else as plain text.
    return crypt.GetFileType(file) == cymNot ? QStringLiteral("keiner (nur invertierte Bits, kein Schutz)")
                                             : QStringLiteral("keiner (Klartext)");
}

int show(const QString &file, QTextStream &out, QTextStream &err)
{
    TQzCrypt crypt;
    QString text;
    // m_bHalt is checked even after a successful read, and it takes precedence when the message is
    // chosen.
    if (!crypt.GetFileText(file, text) || crypt.m_bHalt)
        return fileError(err, QStringLiteral("read"), file, crypt.m_bHalt ? version1Message(file) : crypt.ReadError());
    // No line break is appended, and the key notice goes to err, so out holds nothing but the
    // file's text.
    out << text;
    err << QStringLiteral("qz-crypt: Schlüssel: ") << keyInUse(crypt, file) << Qt::endl;
    return kOk;
}

// Rewrites a container with the installation's key (one written with the
// built-in key, or with the same key and a fresh vector).
int rekey(const QString &file, QTextStream &out, QTextStream &err)
{
    // This command is the answer to the notice about the built-in key; it is not shown here.
    const ScopedMessageHandler quiet([](const MessageRequest &request) { return defaultAnswer(request.buttons); });
    TQzCrypt crypt;
    QString text;
    if (!crypt.GetFileText(file, text) || crypt.m_bHalt)
        return fileError(err, QStringLiteral("read"), file, crypt.m_bHalt ? version1Message(file) : crypt.ReadError());
    const int type = crypt.GetFileType(file);
    // Only a cymqzblow file has a key to replace. Other types are left untouched, and the message
    // names the write command that would encrypt them.
    if (type != cymqzblow) {
        err << QStringLiteral("qz-crypt: Die Datei „%1“ ist mit keinem Schlüssel verschlüsselt (Methode %2); "
                              "verschlüsseln mit: qz-crypt write \"%1\" --method 3 < TEXT")
                   .arg(file).arg(type)
            << Qt::endl;
        return kFileError;
    }
    // Noted before WriteFile, because the closing message describes the key the old content was
    // read with: "jetzt" after the built-in key, "neu" otherwise.
    const bool wasBuiltIn = crypt.ReadKey() == ContainerKey::BuiltIn;
    if (!crypt.WriteFile(file, text, cymqzblow))
        return fileError(err, QStringLiteral("write"), file, crypt.WriteError());
    out << QStringLiteral("qz-crypt: „%1“ ist %2 mit der Schlüsseldatei „%3“ verschlüsselt.")
               .arg(file, wasBuiltIn ? QStringLiteral("jetzt") : QStringLiteral("neu"), cryptKeys().path)
        << Qt::endl;
    return kOk;
}

int write(const QString &file, TCryptMethode method, QTextStream &in, QTextStream &err)
{
    const QString text = in.read(kMaxTextChars + 1);
    // Refusing overlong input before the folder and file steps leaves an existing file as it was
    // and creates no folders.
    if (text.size() > kMaxTextChars) {
        err << tooLongInput(kMaxTextChars) << Qt::endl;
        return kFileError;
    }
    if (const QString error = makeFolderOf(file); !error.isEmpty())
        return fileError(err, QStringLiteral("write"), file, error);
    TQzCrypt crypt;
    if (!crypt.WriteFile(file, text, method))
        return fileError(err, QStringLiteral("write"), file, crypt.WriteError());
    return kOk;
}

// p holds the command itself at 0, then file, section and key; runQzCrypt has made sure of four
// entries.
int get(const QStringList &p, QTextStream &out, QTextStream &err)
{
    if (!QFileInfo(p.at(1)).isFile())
        return fileError(err, QStringLiteral("read"), p.at(1));
    const TCryptIniFile ini(p.at(1), 1, cymqzblow);
    if (!ini.Loaded())
        return fileError(err, QStringLiteral("read"), p.at(1), ini.ErrorText());
    // Separates an absent key from one with an empty value: the first ends with 1, the second
    // prints an empty line and ends with 0.
    if (!ini.ValueExists(p.at(2), p.at(3))) {
        err << QStringLiteral("qz-crypt: Den Schlüssel „%1“ gibt es im Abschnitt „%2“ nicht.").arg(p.at(3), p.at(2))
            << Qt::endl;
        return kFileError;
    }
    out << ini.ReadString(p.at(2), p.at(3), QString()) << Qt::endl;
    return kOk;
}

// The order matters: settle the method, load the file, fetch the value, change it in memory,
// create the folder, and only then save. A failure in an earlier step therefore leaves the file on
// disk unchanged.
int set(const QStringList &p, std::optional<TCryptMethode> method, bool allowPlainPassword, QTextStream &in,
        QTextStream &err)
{
    const QString &file = p.at(1);
    if (!method) {
        const int type = QFileInfo(file).isFile() ? TQzCrypt().GetFileType(file) : int(cymqzblow);
        // An existing file of type cymNo or cymNot keeps its method; every other type, and a file
        // that does not exist yet, gets cymqzblow.
        method = (type == cymNo || type == cymNot) ? static_cast<TCryptMethode>(type) : cymqzblow;
    }
    TCryptIniFile ini(file, 1, *method);
    // Checked before valueArgument, so a file that cannot be changed is reported without waiting
    // for standard input. The joining avoids a doubled full stop when ErrorText already ends with
    // one.
    if (!ini.Writable())
        return fileError(err, QStringLiteral("read"), file,
                          ini.ErrorText() + (ini.ErrorText().endsWith(QLatin1Char('.')) ? QStringLiteral(" ") : QStringLiteral(". "))
                              + QStringLiteral("Die Datei bleibt unverändert."));
    const std::optional<QString> value = valueArgument(p.at(4), in);
    if (!value) {
        err << tooLongInput(kMaxValueChars) << Qt::endl;
        return kFileError;
    }
    if (const QString error = ini.WriteString(p.at(2), p.at(3), *value); !error.isEmpty())
        return fileError(err, QStringLiteral("write"), file, error);
    if (const QString error = makeFolderOf(file); !error.isEmpty())
        return fileError(err, QStringLiteral("write"), file, error);
    // Has to precede UpdateFile, which does the saving that this permission applies to.
    ini.SetAllowPlainPasswords(allowPlainPassword);
    if (!ini.UpdateFile()) {
        QString error = ini.ErrorText();
        // The option is suggested only if the key counts as a password and passwordStorageError
        // objects to this file and method; for other keys it would not help.
        if (isPasswordKey(p.at(3)) && !passwordStorageError(file, *method).isEmpty())
            error += QStringLiteral(" (Ausdrücklich trotzdem: --allow-plain-password.)");
        return fileError(err, QStringLiteral("write"), file, error);
    }
    return kOk;
}

} // namespace

int runQzCrypt(const QStringList &arguments, QTextStream &in, QTextStream &out, QTextStream &err)
{
    const Options o = parse(arguments);
    if (!o.error.isEmpty())
        return usage(err, o.error);
    const QStringList &p = o.positional;
    // value(0) returns an empty string for an empty list, so a call without arguments reaches the
    // plain usage line at the end.
    const QString command = p.value(0);
    // The count includes the command: get with file, section and key makes 4, and set with its
    // value makes 5.
    auto needs = [&](qsizetype count) { return p.size() == count; };
    if (o.allowPlainPassword && command != QLatin1String("set"))
        return usage(err, QStringLiteral("--allow-plain-password gilt nur für set"));

    // Testing !o.method here and below sends a stray --method on to the final usage error instead
    // of ignoring it silently.
    if (command == QLatin1String("show") && needs(2) && !o.method)
        return show(p.at(1), out, err);
    if (command == QLatin1String("write") && needs(2))
        return write(p.at(1), o.method.value_or(cymqzblow), in, err);
    // Section and key names that would write another line, key or section.
    if ((command == QLatin1String("get") && needs(4)) || (command == QLatin1String("set") && needs(5))) {
        // Runs before get or set opens the file, so a bad name counts as a usage error with exit
        // code 2.
        if (const QString error = iniNameError(p.at(2), p.at(3)); !error.isEmpty())
            return usage(err, error);
    }
    if (command == QLatin1String("get") && needs(4) && !o.method)
        return get(p, out, err);
    if (command == QLatin1String("set") && needs(5))
        return set(p, o.method, o.allowPlainPassword, in, err);
    if (command == QLatin1String("rekey") && needs(2) && !o.method)
        return rekey(p.at(1), out, err);
    if ((command == QLatin1String("encrypt") || command == QLatin1String("decrypt")) && needs(2) && !o.method) {
        const std::optional<QString> read = valueArgument(p.at(1), in);
        if (!read) {
            err << tooLongInput(kMaxValueChars) << Qt::endl;
            return kFileError;
        }
        const QString &value = *read;
        // Both directions need the installation's keys, so a key error is reported here and
        // nothing is written to out.
        if (const CryptKeys &keys = cryptKeys(); !keys.ok()) {
            err << QStringLiteral("qz-crypt: ") << keys.error << Qt::endl;
            return kFileError;
        }
        const TQzCrypt crypt;
        // parse lets only "A" and "B" through, so false means B and selects the Ex2 functions.
        const bool keyA = o.key == QLatin1String("A");
        if (command == QLatin1String("encrypt")) {
            out << (keyA ? crypt.EnCryptString(value) : crypt.EnCryptStringEx2(value)) << Qt::endl;
            return kOk;
        }
        // Text that is no encrypted value would print as an empty or garbled value with success.
        if (!isEncryptedForm(value)) {
            err << QStringLiteral("qz-crypt: Der Wert ist kein verschlüsselter Text (Base64 mit Vektor).") << Qt::endl;
            return kFileError;
        }
        out << (keyA ? crypt.DeCryptString(value) : crypt.DeCryptStringEx2(value)) << Qt::endl;
        return kOk;
    }
    if (command.isEmpty())
        return usage(err);
    // Also reached by a known command with the wrong number of arguments or with a --method it
    // does not take.
    return usage(err, QStringLiteral("unbekannter Befehl oder falsche Argumente"));
}

} // namespace qz
