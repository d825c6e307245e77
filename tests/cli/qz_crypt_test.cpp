// SPDX-License-Identifier: MIT
// qz-crypt: its commands in-process, and once as a process for the exit codes.
#include "cli/qz_crypt_commands.h"
#include "Sys/cmod_Crypt.h"
#include "Sys/cmod_Ini.h"
#include "Sys/crypt_keys.h"
#include "platform/message_dialog.h"
#include "tests/common/builtin_keys_test.h"
#include "tests/common/qt_gtest_printers.h"
#include "tests/common/small_tmpfs.h"
#include "tests/common/test_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// What one call of the tool left behind; code starts at -1, which is none of the tool's expected
// exit codes.
struct CliResult {
    int code = -1;
    QString out;
    QString err;
};

// Runs a command inside the test process, with strings in place of the three standard streams.
// Input and output are therefore characters, not bytes, and the command uses the key file path
// that is set in this process.
CliResult qzCrypt(const QStringList &args, const QString &input = QString())
{
    // The input is copied because QTextStream needs a QString it may change. The strings are
    // declared before the streams, so they outlive them.
    QString in = input, out, err;
    QTextStream inStream(&in), outStream(&out), errStream(&err);
    CliResult run;
    run.code = qz::runQzCrypt(args, inStream, outStream, errStream);
    // Flushed before the strings are copied, so that the result does not depend on what the
    // streams still buffer.
    outStream.flush();
    errStream.flush();
    run.out = out;
    run.err = err;
    return run;
}

// Adds nothing to its base; path(), dir and the built-in keys that the tests below rely on come
// from there.
class QzCryptTest : public qz::test::BuiltInKeysTest
{
};

TEST_F(QzCryptTest, WriteThenShowGivesTheTextBack)
{
    // The umlaut and the CRLF line ends show that neither the encoding nor the line ends are
    // changed on the way.
    const QString text = QStringLiteral("[USERLOGIN]\r\nUSER=Müller\r\nDBTYPE=MYSQL\r\n");
    // These are the methods that write accepts; 2 is refused as a usage error. Each round writes
    // over the file of the one before.
    for (const char *method : {"0", "1", "3"}) {
        SCOPED_TRACE(method);
        CliResult w = qzCrypt({QStringLiteral("write"), path("p.uli"), QStringLiteral("--method"), QString::fromLatin1(method)}, text);
        ASSERT_EQ(w.code, 0) << w.err.toStdString();
        // The type is read with the library and not with the tool, so show and write cannot agree
        // on a wrong method unnoticed.
        EXPECT_EQ(TQzCrypt().GetFileType(path("p.uli")), QString::fromLatin1(method).toInt());
        CliResult s = qzCrypt({QStringLiteral("show"), path("p.uli")});
        EXPECT_EQ(s.code, 0);
        EXPECT_EQ(s.out, text);
    }
    // Without --method the file is written with method 3.
    ASSERT_EQ(qzCrypt({QStringLiteral("write"), path("d.uli")}, text).code, 0);
    EXPECT_EQ(TQzCrypt().GetFileType(path("d.uli")), 3);  // the default method
}

TEST_F(QzCryptTest, GetAndSetOneValue)
{
    // The file does not exist yet: set creates it, encrypted with method 3.
    EXPECT_EQ(qzCrypt({QStringLiteral("set"), path("p.uli"), QStringLiteral("USERLOGIN"), QStringLiteral("USER"),
                       QStringLiteral("MM")}).code, 0);
    EXPECT_EQ(TQzCrypt().GetFileType(path("p.uli")), 3);
    // A "-" as value means standard input. The line break at its end is not part of the value, as
    // the get below shows: it prints one line break, its own.
    EXPECT_EQ(qzCrypt({QStringLiteral("set"), path("p.uli"), QStringLiteral("USERLOGIN"), QStringLiteral("PASSWORD"),
                       QStringLiteral("-")}, QStringLiteral("from stdin\n")).code, 0);
    // Section and key are found regardless of upper and lower case.
    CliResult g = qzCrypt({QStringLiteral("get"), path("p.uli"), QStringLiteral("userlogin"), QStringLiteral("user")});
    EXPECT_EQ(g.code, 0);
    EXPECT_EQ(g.out, QStringLiteral("MM\n"));
    EXPECT_EQ(qzCrypt({QStringLiteral("get"), path("p.uli"), QStringLiteral("USERLOGIN"), QStringLiteral("PASSWORD")}).out,
              QStringLiteral("from stdin\n"));
    // A missing key is exit 1 with nothing on stdout, so a script can tell it from an empty value.
    CliResult missing = qzCrypt({QStringLiteral("get"), path("p.uli"), QStringLiteral("USERLOGIN"), QStringLiteral("NONE")});
    EXPECT_EQ(missing.code, 1);
    EXPECT_TRUE(missing.out.isEmpty());

    // A plain file stays plain.
    qzCrypt({QStringLiteral("write"), path("plain.ini"), QStringLiteral("--method"), QStringLiteral("0")},
            QStringLiteral("[A]\r\nx=1\r\n"));
    // set keeps the method the file already has and leaves the other keys alone: y=2 is added
    // after x=1 in the same section.
    EXPECT_EQ(qzCrypt({QStringLiteral("set"), path("plain.ini"), QStringLiteral("A"), QStringLiteral("y"), QStringLiteral("2")}).code, 0);
    EXPECT_EQ(qzCrypt({QStringLiteral("show"), path("plain.ini")}).out, QStringLiteral("[A]\r\nx=1\r\ny=2\r\n"));
}

TEST_F(QzCryptTest, EncryptAndDecryptSingleValues)
{
    // The key letter is read in either case, so "b" must do the same as "B".
    for (const char *key : {"A", "B", "b"}) {
        SCOPED_TRACE(key);
        CliResult e = qzCrypt({QStringLiteral("encrypt"), QStringLiteral("--key"), QString::fromLatin1(key), QStringLiteral("Größe €")});
        ASSERT_EQ(e.code, 0);
        // encrypt ends its output with a line break, which is not part of the encrypted text.
        const QString encrypted = e.out.trimmed();
        CliResult d = qzCrypt({QStringLiteral("decrypt"), QStringLiteral("--key"), QString::fromLatin1(key), encrypted});
        EXPECT_EQ(d.out, QStringLiteral("Größe €\n"));
        const TQzCrypt crypt;
        // The library must read the value as well: key A belongs to DeCryptString, key B to
        // DeCryptStringEx2. A tool that only understood itself would pass the check above but fail
        // here.
        EXPECT_EQ(QString::fromLatin1(key).toUpper() == QLatin1String("A") ? crypt.DeCryptString(encrypted)
                                                                          : crypt.DeCryptStringEx2(encrypted),
                  QStringLiteral("Größe €"));
    }
    // Without --key the value is encrypted with key A, which is why DeCryptString can read it.
    CliResult fromStdin = qzCrypt({QStringLiteral("encrypt"), QStringLiteral("-")}, QStringLiteral("geheim\n"));
    EXPECT_EQ(TQzCrypt().DeCryptString(fromStdin.out.trimmed()), QStringLiteral("geheim"));
}

// decrypt of a text that no encryption made (not base64, no vector, the inner
// layer damaged) is a failure, not an empty or garbled value with exit 0.
TEST_F(QzCryptTest, DecryptOfTextThatIsNoEncryptedValueFails)
{
    // A real encrypted value, from which the last case below is made by replacing its two final
    // characters with one that base64 does not know.
    const QString good = qzCrypt({QStringLiteral("encrypt"), QStringLiteral("x")}).out.trimmed();
    // The cases fail at different depths. "QUJDREVGR0ghIQ==" is correct base64 for ten bytes,
    // ABCDEFGH!!: eight for the vector and two that are no base64 for the inner layer.
    const QString notEncrypted[] = {
        QStringLiteral("not base64!!"), QStringLiteral("QUJD"),  // "ABC": shorter than the vector
        QStringLiteral("QUJDREVGR0gh!!"), QStringLiteral("QUJDREVGR0ghIQ=="),  // vector + "!!" (not base64 inside)
        good.left(good.size() - 2) + QStringLiteral("ä"),
    };
    for (const QString &value : notEncrypted) {
        SCOPED_TRACE(value.toStdString());
        const CliResult r = qzCrypt({QStringLiteral("decrypt"), value});
        EXPECT_EQ(r.code, 1);
        EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
        EXPECT_TRUE(r.err.startsWith(QStringLiteral("qz-crypt: Der Wert ist kein verschlüsselter Text"))) << r.err.toStdString();
    }
    // The counterpart to the failures above: an empty text can be encrypted, and decrypting it
    // gives exit 0 and just the line break. An empty result alone must therefore not count as an
    // error.
    const CliResult empty = qzCrypt({QStringLiteral("decrypt"), qzCrypt({QStringLiteral("encrypt"), QString()}).out.trimmed()});
    EXPECT_EQ(empty.code, 0) << empty.err.toStdString();
    EXPECT_EQ(empty.out, QStringLiteral("\n"));
}

// Standard input is read up to a cap (a profile: 16 Mi characters, a value
// after "-": 1 Mi), so /dev/zero there ends with exit 1 instead of filling
// the memory; nothing is written.
TEST_F(QzCryptTest, EndlessStandardInputIsCutOffWithAnError)
{
    // One character over the cap for a value, 1048577. The last check of this test takes one away
    // and adds a line break, which does not count: exactly 1048576 characters are accepted.
    const QString line = QString(1024 * 1024 + 1, u'x');
    // The profile for write is 16777217 characters long, again one over its cap; the other
    // commands read a single value.
    const struct {
        QStringList args;
        QString input;
    } cases[] = {
        {{QStringLiteral("write"), path("w.uli")}, QString(16 * 1024 * 1024 + 1, u'x')},
        {{QStringLiteral("set"), path("s.uli"), QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("-")}, line},
        {{QStringLiteral("encrypt"), QStringLiteral("-")}, line},
        {{QStringLiteral("decrypt"), QStringLiteral("-")}, line},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        const CliResult r = qzCrypt(c.args, c.input);
        EXPECT_EQ(r.code, 1);
        EXPECT_TRUE(r.out.isEmpty());
        // Only the start of stderr goes into the failure message, in case a command repeats its
        // huge input there.
        EXPECT_TRUE(r.err.startsWith(QStringLiteral("qz-crypt: Die Eingabe ist zu lang"))) << r.err.left(200).toStdString();
    }
    // Neither command may leave a file behind, not even an empty one: the input is checked before
    // anything is created.
    EXPECT_FALSE(QFile::exists(path("w.uli")));
    EXPECT_FALSE(QFile::exists(path("s.uli")));
    // Up to the cap is taken.
    EXPECT_EQ(qzCrypt({QStringLiteral("set"), path("s.uli"), QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("-")},
                      line.left(1024 * 1024) + QStringLiteral("\n")).code, 0);
}

TEST_F(QzCryptTest, UsageErrorsExit2WithOneLine)
{
    // The files named here do not exist, yet the expected code is 2 and not 1: the arguments are
    // checked before any file is touched.
    const QStringList cases[] = {
        {},
        {QStringLiteral("frobnicate")},
        {QStringLiteral("show")},
        {QStringLiteral("show"), path("a"), path("b")},
        {QStringLiteral("write"), path("a"), QStringLiteral("--method"), QStringLiteral("2")},
        {QStringLiteral("write"), path("a"), QStringLiteral("--method")},
        {QStringLiteral("get"), path("a"), QStringLiteral("S")},
        {QStringLiteral("set"), path("a"), QStringLiteral("S"), QStringLiteral("K")},
        {QStringLiteral("encrypt"), QStringLiteral("--key"), QStringLiteral("C"), QStringLiteral("x")},
        {QStringLiteral("decrypt")},
    };
    for (const QStringList &args : cases) {
        SCOPED_TRACE(args.join(u' ').toStdString());
        CliResult r = qzCrypt(args);
        EXPECT_EQ(r.code, 2);
        // The reason and the usage hint share one line, so a single line break is expected in
        // every case.
        EXPECT_EQ(r.err.count(u'\n'), 1);
        EXPECT_TRUE(r.err.startsWith(QStringLiteral("qz-crypt: ")));
        // German like every message of the tool, the usage line too.
        EXPECT_TRUE(r.err.contains(QStringLiteral("Aufruf: qz-crypt show DATEI"))) << r.err.toStdString();
        EXPECT_FALSE(r.err.contains(QStringLiteral("usage"))) << r.err.toStdString();
    }
}

TEST_F(QzCryptTest, UnreadableFilesExit1WithoutShowingContent)
{
    // A missing file is exit 1 for the reading commands, whereas set and write would create it.
    EXPECT_EQ(qzCrypt({QStringLiteral("show"), path("missing")}).code, 1);
    EXPECT_EQ(qzCrypt({QStringLiteral("get"), path("missing"), QStringLiteral("S"), QStringLiteral("K")}).code, 1);
    QFile f(path("bad.uli"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The length is given because the literal contains zero bytes; without it QByteArray would
    // stop at the first one.
    f.write(QByteArray("QZCRYPT\0\x05\0secret\0\0\0\0", 20));
    f.close();
    CliResult s = qzCrypt({QStringLiteral("show"), path("bad.uli")});
    EXPECT_EQ(s.code, 1);
    // The error may describe the file but must not repeat bytes from it.
    EXPECT_FALSE(s.err.contains(QStringLiteral("secret")));
    EXPECT_EQ(qzCrypt({QStringLiteral("set"), path("bad.uli"), QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("V")}).code, 1);
    // bad.uli is a regular file, so no folder of that name can be made and the write has to fail.
    EXPECT_EQ(qzCrypt({QStringLiteral("write"), path("bad.uli/file")}, QStringLiteral("x")).code, 1);  // a file as folder
}

// set on a container it cannot read (damaged, another key) would destroy
// every other key: it is refused, the file stays as it was.
TEST_F(QzCryptTest, SetRefusesAContainerItCannotRead)
{
    ASSERT_EQ(qzCrypt({QStringLiteral("set"), path("p.uli"), QStringLiteral("USERLOGIN"), QStringLiteral("PASSWORD"),
                       QStringLiteral("geheim")}).code, 0);
    QByteArray bytes = qz::test::readBytes(path("p.uli"));
    // XOR flips one bit, so the byte is sure to differ from before, whatever it was.
    bytes[12] = static_cast<char>(bytes.at(12) ^ 0x04);
    qz::test::writeBytes(path("p.uli"), bytes);
    // The key to set is a different one from the password stored above, which would be lost if set
    // began again with an empty profile.
    const CliResult s = qzCrypt({QStringLiteral("set"), path("p.uli"), QStringLiteral("USERLOGIN"), QStringLiteral("USER"),
                                 QStringLiteral("u")});
    EXPECT_EQ(s.code, 1);
    EXPECT_TRUE(s.err.contains(QStringLiteral("unverändert"))) << s.err.toStdString();
    // Compared with the damaged bytes: the file must be neither rewritten nor repaired.
    EXPECT_EQ(qz::test::readBytes(path("p.uli")), bytes);
    EXPECT_EQ(qzCrypt({QStringLiteral("show"), path("p.uli")}).code, 1);
    EXPECT_EQ(qzCrypt({QStringLiteral("get"), path("p.uli"), QStringLiteral("USERLOGIN"), QStringLiteral("USER")}).code, 1);
}

TEST_F(QzCryptTest, NamesWithLineBreaksEqualsOrBracketsAreUsageErrors)
{
    ASSERT_EQ(qzCrypt({QStringLiteral("set"), path("p.uli"), QStringLiteral("USERLOGIN"), QStringLiteral("USER"),
                       QStringLiteral("u")}).code, 0);
    // Taken before the loop, so that one comparison at the end covers all the refused calls.
    const QByteArray before = qz::test::readBytes(path("p.uli"));
    // Pairs of section and key. In an INI file a key is one line "key=value", so "X\nMASTERULI"
    // would put a second key into the profile, and "USER]\n[LOGIN" a second section.
    const char *const names[][2] = {{"USERLOGIN", "X\nMASTERULI"}, {"USERLOGIN", "X\r\nMASTERULI"}, {"USERLOGIN", "KEY=WITH"},
                                     {"USERLOGIN", "[K]"}, {"USER]\n[LOGIN", "K"}, {"A=B", "K"},
                                     {"USERLOGIN", "KEY\n"}, {"USERLOGIN", "\nKEY"}, {"USERLOGIN\r", "K"}};
    for (const auto &name : names) {
        SCOPED_TRACE(std::string(name[0]) + "/" + name[1]);
        // get has to refuse the same names, although it writes nothing; only set is given a value.
        for (const char *command : {"set", "get"}) {
            QStringList args{QString::fromLatin1(command), path("p.uli"), QString::fromLatin1(name[0]), QString::fromLatin1(name[1])};
            if (args.first() == QLatin1String("set"))
                args << QStringLiteral("#/tmp/evil.uli");
            const CliResult r = qzCrypt(args);
            EXPECT_EQ(r.code, 2);
            // The line break in the refused name must not split the message into several lines.
            EXPECT_EQ(r.err.count(u'\n'), 1) << r.err.toStdString();
        }
    }
    EXPECT_EQ(qz::test::readBytes(path("p.uli")), before);
}

// New profiles and their new folders are for their owner only.
TEST_F(QzCryptTest, NewProfilesAre0600InNewFolders0700)
{
    // Neither site nor site/conf exists yet, so set has to create both folders and then the file.
    ASSERT_EQ(qzCrypt({QStringLiteral("set"), path("site/conf/p.uli"), QStringLiteral("USERLOGIN"), QStringLiteral("PASSWORD"),
                       QStringLiteral("geheim")}).code, 0);
    // Every new folder on the way is checked, not only the innermost one.
    EXPECT_EQ(qz::test::modeOf(path("site")), 0700);
    EXPECT_EQ(qz::test::modeOf(path("site/conf")), 0700);
    EXPECT_EQ(qz::test::modeOf(path("site/conf/p.uli")), 0600);
    // write has its own way to a new file and must give it the same mode as set.
    ASSERT_EQ(qzCrypt({QStringLiteral("write"), path("w.uli")}, QStringLiteral("[S]\r\nK=v\r\n")).code, 0);
    EXPECT_EQ(qz::test::modeOf(path("w.uli")), 0600);
}

// On a full file system set fails with exit 1 and the old profile stays whole.
TEST_F(QzCryptTest, FullFileSystemKeepsTheOldProfile)
{
    // This profile lies outside the small file system: it is the source for the script and later
    // the original to compare with.
    ASSERT_EQ(qzCrypt({QStringLiteral("set"), path("p.uli"), QStringLiteral("USERLOGIN"), QStringLiteral("PASSWORD"),
                       QStringLiteral("geheim")}).code, 0);
    // The folder where the small file system is set up. It lies in dir, while the copy for the
    // comparison goes to dir itself, which is not filled.
    QDir(dir.path()).mkdir(QStringLiteral("full"));
    // Inside: the old profile, then the disk filled, then set; the profile is
    // copied out afterwards for the comparison.
    const QString script = QStringLiteral(
        "cp \"$2\" \"$D/p.uli\" && (dd if=/dev/zero of=\"$D/fill\" bs=4k 2>/dev/null; true) && "
        "XDG_CONFIG_HOME=\"$3\" \"$1\" set \"$D/p.uli\" USERLOGIN USER neu; code=$?; "
        "cp \"$D/p.uli\" \"$3/after.uli\"; exit $code");
    QString skip;
    // In the script $1 is the tool, $2 the profile and $3 the temporary folder, which also serves
    // the tool as XDG_CONFIG_HOME. The script returns the exit code of set, saved before the last
    // cp.
    const auto run = qz::test::runOnSmallTmpfs(path("full"), 64, script,
                                               {QStringLiteral(QZ_CRYPT_EXE), path("p.uli"), dir.path()}, skip);
    if (!run)
        GTEST_SKIP() << skip.toStdString();
    EXPECT_EQ(run->exitCode, 1) << run->err.toStdString();
    EXPECT_TRUE(run->err.contains(QStringLiteral("kein Speicherplatz frei"))) << run->err.toStdString();
    // set worked on a copy, so path("p.uli") still holds the original bytes.
    EXPECT_EQ(qz::test::readBytes(path("after.uli")), qz::test::readBytes(path("p.uli")));
}

// A pipe or a device in place of the profile (or behind a link) is no file to
// read or replace: show, get and set end at once with exit 1 and a German
// line, and the pipe stays a pipe.  /dev/zero is only read, never a target.
TEST_F(QzCryptTest, PipesAndDevicesAreRefusedWithoutWaitingOrReplacingThem)
{
    // Nobody opens the other end of this pipe, so a plain open for reading would block for good.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("pipe.uli")).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(path("pipe.uli"), path("link.uli")));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), path("zero.uli")));
    // The set on link.uli must notice the pipe behind the link; replacing the link with a new file
    // would be wrong as well.
    const QStringList commands[] = {
        {QStringLiteral("show"), path("pipe.uli")},
        {QStringLiteral("show"), path("zero.uli")},
        {QStringLiteral("get"), path("pipe.uli"), QStringLiteral("USERLOGIN"), QStringLiteral("USER")},
        {QStringLiteral("set"), path("pipe.uli"), QStringLiteral("USERLOGIN"), QStringLiteral("USER"), QStringLiteral("x")},
        {QStringLiteral("set"), path("link.uli"), QStringLiteral("USERLOGIN"), QStringLiteral("USER"), QStringLiteral("x")},
        {QStringLiteral("write"), path("pipe.uli")},
    };
    for (const QStringList &args : commands) {
        SCOPED_TRACE(args.join(u' ').toStdString());
        // A separate process instead of qzCrypt(): a command that blocks on the pipe can be killed
        // here, while inside the test process it would stop the whole run.
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.path());
        process.setProcessEnvironment(env);
        process.start(QStringLiteral(QZ_CRYPT_EXE), args);
        ASSERT_TRUE(process.waitForStarted());
        // Ends standard input, so that write, which reads its text from there, does not wait for
        // more.
        process.closeWriteChannel();
        if (!process.waitForFinished(10000)) {
            process.kill();
            process.waitForFinished();
            ADD_FAILURE() << "no end within 10 s";
            // Gives up on this command only; the remaining ones are still tried.
            continue;
        }
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 1);
        const QString err = QString::fromUtf8(process.readAllStandardError());
        EXPECT_TRUE(err.startsWith(QStringLiteral("qz-crypt: Die Datei „"))) << err.toStdString();
        EXPECT_EQ(err.count(u'\n'), 1) << err.toStdString();
        // Checked after each command, on the pipe itself, so the failure points to the command
        // that replaced it.
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(path("pipe.uli")).constData(), &st), 0);
        EXPECT_TRUE(S_ISFIFO(st.st_mode));
    }
}

// A profile larger than any settings file (here a sparse file just over
// 64 MB; one of gigabytes ended in an abort) is refused before it is read,
// and set leaves it as it is.
TEST_F(QzCryptTest, AHugeProfileIsRefusedUnread)
{
    {
        // The block closes the file before the commands look at it. resize() sets the length
        // without writing data.
        QFile huge(path("huge.uli"));
        ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
        ASSERT_TRUE(huge.resize(qint64(64) * 1024 * 1024 + 1));
    }
    for (const QStringList &args : {QStringList{QStringLiteral("show"), path("huge.uli")},
                                    QStringList{QStringLiteral("set"), path("huge.uli"), QStringLiteral("S"),
                                                QStringLiteral("K"), QStringLiteral("v")}}) {
        SCOPED_TRACE(args.first().toStdString());
        const CliResult r = qzCrypt(args);
        EXPECT_EQ(r.code, 1);
        EXPECT_TRUE(r.err.contains(QStringLiteral("größer als 64 MB"))) << r.err.toStdString();
    }
    // 67108865 bytes, one over the limit: the refused set has neither shortened nor replaced the
    // file.
    EXPECT_EQ(QFileInfo(path("huge.uli")).size(), qint64(64) * 1024 * 1024 + 1);
}

TEST_F(QzCryptTest, RunsAsAProgram)
{
    // Covers what the calls inside the process leave out: real standard input, the environment and
    // the exit code of the program.
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The test's key file, as an office sets one for all its workstations.
    env.insert(QStringLiteral("QZ_CRYPT_KEY_FILE"), qz::cryptKeyFilePath());
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(QZ_CRYPT_EXE), {QStringLiteral("write"), path("p.uli")});
    ASSERT_TRUE(process.waitForStarted());
    process.write("[USERLOGIN]\nUSER=proc\n");
    // write reads to the end of its input, so without this it would wait until the timeout.
    process.closeWriteChannel();
    ASSERT_TRUE(process.waitForFinished(10000));
    EXPECT_EQ(process.exitCode(), 0);
    // Read back in the test process, which only works if the program took the key file from its
    // environment and used the same keys.
    const TCryptIniFile ini(path("p.uli"), 1, cymqzblow);
    EXPECT_EQ(ini.ReadString(QStringLiteral("USERLOGIN"), QStringLiteral("USER"), QString()), QStringLiteral("proc"));

    // The same QProcess is started again after the earlier program has ended; it keeps the
    // environment set above.
    process.start(QStringLiteral(QZ_CRYPT_EXE), {QStringLiteral("bogus")});
    ASSERT_TRUE(process.waitForFinished(10000));
    EXPECT_EQ(process.exitCode(), 2);
    process.start(QStringLiteral(QZ_CRYPT_EXE), {QStringLiteral("show"), path("missing")});
    ASSERT_TRUE(process.waitForFinished(10000));
    EXPECT_EQ(process.exitCode(), 1);
}

// show names the key a file was read with; rekey rewrites a file of the
// built-in key with the installation's, after which the built-in key no longer opens it.
TEST_F(QzCryptTest, ShowNamesTheKeyAndRekeyRewritesWithTheInstallationsKey)
{
    const QString text = QStringLiteral("[USERLOGIN]\r\nPASSWORD=geheim\r\n");
    ASSERT_EQ(qzCrypt({QStringLiteral("write"), path("old.uli")}, text).code, 0);  // the built-in key (fixture)
    ASSERT_EQ(qzCrypt({QStringLiteral("write"), path("plain.uli"), QStringLiteral("--method"), QStringLiteral("0")}, text).code, 0);
    // Both files are written before the switch, so old.uli carries the built-in key. The path is
    // kept to be set back at the end.
    const QString builtInKeys = qz::cryptKeyFilePath();
    // The test does not create this file; rekey must still end up with a key in it.
    qz::setCryptKeyFilePath(path("installation/crypt-keys.ini"));
    // Answers every message request with Ok while the test runs, so that none of them waits for a
    // user.
    const qz::ScopedMessageHandler quiet([](const qz::MessageRequest &) { return qz::MessageResult::Ok; });

    // The file opens although another key file is set now, because the built-in key is still
    // tried. The text goes to stdout and the note on the key to stderr, so redirected output holds
    // the text alone.
    CliResult s = qzCrypt({QStringLiteral("show"), path("old.uli")});
    EXPECT_EQ(s.code, 0);
    EXPECT_EQ(s.out, text);
    EXPECT_EQ(s.err, QStringLiteral("qz-crypt: Schlüssel: der eingebaute Schlüssel, den jede Installation kennt (mit dem "
                                    "Schlüssel dieser Installation neu verschlüsseln: qz-crypt rekey \"%1\")\n")
                         .arg(path("old.uli")));

    // The success message names both the file and the key file that now opens it.
    CliResult r = qzCrypt({QStringLiteral("rekey"), path("old.uli")});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, QStringLiteral("qz-crypt: „%1“ ist jetzt mit der Schlüsseldatei „%2“ verschlüsselt.\n")
                         .arg(path("old.uli"), path("installation/crypt-keys.ini")));
    // The same text as before, but the note now names the key file and no longer suggests rekey.
    s = qzCrypt({QStringLiteral("show"), path("old.uli")});
    EXPECT_EQ(s.out, text);
    EXPECT_EQ(s.err, QStringLiteral("qz-crypt: Schlüssel: Schlüsseldatei „%1“\n").arg(path("installation/crypt-keys.ini")));
    EXPECT_EQ(qzCrypt({QStringLiteral("show"), path("plain.uli")}).err, QStringLiteral("qz-crypt: Schlüssel: keiner (Klartext)\n"));

    // A plain file has no key to exchange. rekey does not encrypt it silently but refuses and
    // names the command that would.
    r = qzCrypt({QStringLiteral("rekey"), path("plain.uli")});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, QStringLiteral("qz-crypt: Die Datei „%1“ ist mit keinem Schlüssel verschlüsselt (Methode 0); "
                                    "verschlüsseln mit: qz-crypt write \"%1\" --method 3 < TEXT\n").arg(path("plain.uli")));

    // With the old path back only the built-in key is left, which shows that the file really was
    // encrypted anew.
    qz::setCryptKeyFilePath(builtInKeys);
    EXPECT_EQ(qzCrypt({QStringLiteral("show"), path("old.uli")}).code, 1);  // no longer the built-in key's
}

// A key file that exists but cannot be used stops every command that needs a key, with its reason.
TEST_F(QzCryptTest, AnUnusableKeyFileStopsWithItsReason)
{
    // Written while the keys still work, so that the failures below come from the key file and not
    // from the profile.
    ASSERT_EQ(qzCrypt({QStringLiteral("write"), path("old.uli")}, QStringLiteral("[S]\r\nK=v\r\n")).code, 0);
    qz::test::writeBytes(path("weak.ini"), "[Crypt]\nPassphraseA=short\nPassphraseB=short\n");
    qz::setCryptKeyFilePath(path("weak.ini"));
    // The reason is asked from the library, so the test follows its wording; the assertion makes
    // sure there is one, as every text contains an empty string.
    const QString reason = qz::cryptKeys().error;
    ASSERT_FALSE(reason.isEmpty());
    // Reading, rewriting and creating files are covered, and encrypt, which needs a key but no
    // file.
    for (const QStringList &args : {QStringList{QStringLiteral("show"), path("old.uli")},
                                    QStringList{QStringLiteral("rekey"), path("old.uli")},
                                    QStringList{QStringLiteral("encrypt"), QStringLiteral("x")},
                                    QStringList{QStringLiteral("set"), path("old.uli"), QStringLiteral("S"),
                                                QStringLiteral("K"), QStringLiteral("w")},
                                    QStringList{QStringLiteral("write"), path("new.uli")}}) {
        SCOPED_TRACE(args.first().toStdString());
        // The text is there for write, which takes its content from standard input.
        const CliResult r = qzCrypt(args, QStringLiteral("text"));
        EXPECT_EQ(r.code, 1);
        EXPECT_TRUE(r.out.isEmpty());
        EXPECT_TRUE(r.err.contains(reason)) << r.err.toStdString();
    }
    // The keys are checked before the target is created, so the failed write leaves no file.
    EXPECT_FALSE(QFileInfo::exists(path("new.uli")));
}

// A password goes only into an encrypted file that no other user can read;
// otherwise set refuses it with a German line saying what to do, unless
// --allow-plain-password says so.  The file stays as it was.
TEST_F(QzCryptTest, APasswordIsNotWrittenWhereOthersCouldReadIt)
{
    // Method 1 counts as not encrypted, just like 0. For 0 with mode 0644 the reason names only
    // the missing encryption, but the advice lists both steps, as encrypting alone would leave the
    // file readable to others.
    const struct {
        const char *method;  // of the existing file
        mode_t mode;
        const char *why;
        const char *how;
    } cases[] = {
        {"0", 0644, "dort stünde es lesbar (die Datei ist nicht verschlüsselt)",
         "die Datei verschlüsseln (Methode 3) und mit „chmod 600 %1“ die anderen Benutzer ausschließen (jetzt 0644)"},
        {"0", 0600, "dort stünde es lesbar (die Datei ist nicht verschlüsselt)", "die Datei verschlüsseln (Methode 3)"},
        {"1", 0600, "dort stünde es lesbar (die Datei ist nicht verschlüsselt)", "die Datei verschlüsseln (Methode 3)"},
        {"3", 0666, "denn auch andere Benutzer können die Datei lesen",
         "mit „chmod 600 %1“ die anderen Benutzer ausschließen (jetzt 0666)"},
        {"3", 0640, "denn auch andere Benutzer können die Datei lesen",
         "mit „chmod 600 %1“ die anderen Benutzer ausschließen (jetzt 0640)"},
    };
    const QString original = QStringLiteral("[USERLOGIN]\r\nUSER=mm\r\n");
    for (const auto &c : cases) {
        // The check is not tied to one key name: AppPassword counts as a password too.
        for (const char *key : {"PASSWORD", "AppPassword"}) {
            SCOPED_TRACE(std::string(c.method) + " " + std::to_string(c.mode) + " " + key);
            // Each round starts with a new file, otherwise the mode and the password from the
            // round before would remain.
            QFile::remove(path("p.uli"));
            ASSERT_EQ(qzCrypt({QStringLiteral("write"), path("p.uli"), QStringLiteral("--method"), QString::fromLatin1(c.method)},
                              original).code, 0);
            ASSERT_EQ(::chmod(QFile::encodeName(path("p.uli")).constData(), c.mode), 0);
            const QByteArray before = qz::test::readBytes(path("p.uli"));
            const QStringList args = {QStringLiteral("set"), path("p.uli"), QStringLiteral("USERLOGIN"),
                                      QString::fromLatin1(key), QStringLiteral("geheim")};
            const CliResult r = qzCrypt(args);
            EXPECT_EQ(r.code, 1);
            // The %1 inside the advice is filled in first, by the inner arg(). The outer call
            // replaces all three places in one pass, so a percent sign in an inserted text is left
            // alone.
            EXPECT_EQ(r.err, QStringLiteral("qz-crypt: Ein Kennwort wird nicht in „%1“ geschrieben, %2. Bitte %3. "
                                            "(Ausdrücklich trotzdem: --allow-plain-password.)\n")
                                 .arg(path("p.uli"), QString::fromUtf8(c.why), QString::fromUtf8(c.how).arg(path("p.uli"))));
            EXPECT_EQ(qz::test::readBytes(path("p.uli")), before);
            // The refusal must not tighten the mode on its own either; that is left to the user.
            EXPECT_EQ(qz::test::modeOf(path("p.uli")), int(c.mode));

            // Other keys are written as before; a password only when asked for explicitly.
            EXPECT_EQ(qzCrypt({QStringLiteral("set"), path("p.uli"), QStringLiteral("USERLOGIN"), QStringLiteral("USER"),
                               QStringLiteral("neu")}).code, 0);
            // The same call with the option added now succeeds, so the option lifts the refusal
            // and nothing else about the call was wrong.
            EXPECT_EQ(qzCrypt(args + QStringList{QStringLiteral("--allow-plain-password")}).code, 0);
            EXPECT_EQ(qzCrypt({QStringLiteral("get"), path("p.uli"), QStringLiteral("USERLOGIN"), QString::fromLatin1(key)}).out,
                      QStringLiteral("geheim\n"));
        }
    }
    // An encrypted file for its owner only, and a new one, take the password.
    ASSERT_EQ(::chmod(QFile::encodeName(path("p.uli")).constData(), 0600), 0);
    // The last round left p.uli with method 3, and the chmod just before takes away the access of
    // others, so both conditions for a password are met.
    EXPECT_EQ(qzCrypt({QStringLiteral("set"), path("p.uli"), QStringLiteral("USERLOGIN"), QStringLiteral("PASSWORD"),
                       QStringLiteral("x"), QStringLiteral("--method"), QStringLiteral("3")}).code, 0);
    // There is no file yet to judge; it is created encrypted and for its owner only, so no option
    // is needed.
    EXPECT_EQ(qzCrypt({QStringLiteral("set"), path("new.uli"), QStringLiteral("USERLOGIN"), QStringLiteral("PASSWORD"),
                       QStringLiteral("x")}).code, 0);
    // The option belongs to set; with show it is a usage error and is not silently ignored.
    EXPECT_EQ(qzCrypt({QStringLiteral("show"), path("p.uli"), QStringLiteral("--allow-plain-password")}).code, 2);
}

} // namespace
