// SPDX-License-Identifier: MIT
// Tests of the application object's log lines and its file and stderr output.
#include "platform/application_log.h"
#include "tests/common/test_files.h"
#include "tests/common/test_strings.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QSysInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// An unreadable or missing file and an empty one both give an empty list, so a test that expects
// no entries passes whether or not the log was created.
QStringList readLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    // The newline that ends the last entry makes split() add an empty element: "a\nb\n" gives
    // three, and dropping the last leaves the two real lines. One element is dropped at most, so a
    // blank line written by mistake still counts.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// Sets an environment variable for one test and restores it afterwards.
class ScopedEnv {
public:
    // The old state is read in the initializer list, before the body overwrites the variable.
    // m_had is kept apart from m_old because qgetenv() gives an empty array both for an unset
    // variable and for one set to nothing.
    ScopedEnv(const char *name, const QByteArray &value)
        : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name))
    {
        qputenv(name, value);
    }
    ~ScopedEnv()
    {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    // The pointer is kept, not the characters, so the name has to outlive the object; the tests
    // pass string literals.
    const char *m_name;
    bool m_had;
    QByteArray m_old;
};

// Catches what is written to stderr (file descriptor 2) while it lives.
class StderrCapture {
public:
    // The redirection works on the descriptor and not on the FILE object, so it catches stdio
    // output as well as anything written directly to descriptor 2.
    explicit StderrCapture(const QString &path) : m_path(path)
    {
        // Text still buffered for the real stderr has to go out first, or it would land in the
        // capture file.
        std::fflush(stderr);
        // The duplicate keeps the original destination open while descriptor 2 points elsewhere;
        // restore() needs it to switch back.
        m_saved = dup(2);
        FILE *f = std::fopen(path.toLocal8Bit().constData(), "w");
        dup2(fileno(f), 2);
        // Descriptor 2 now refers to the open file by itself, so closing the stream does not end
        // the capture.
        std::fclose(f);
    }
    ~StderrCapture() { restore(); }
    // Reading ends the capture: stderr is put back first, which also flushes what is pending into
    // the file. Output after this call goes to the original stderr, and a second call reads the
    // same file again.
    QString text()
    {
        restore();
        QFile file(m_path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

private:
    void restore()
    {
        // A negative m_saved marks a capture that has already ended, so the destructor does
        // nothing after text() has been called.
        if (m_saved < 0)
            return;
        std::fflush(stderr);
        // The flush above must come before this switch, while descriptor 2 still leads to the
        // capture file. The saved duplicate is closed afterwards so that no descriptor leaks.
        dup2(m_saved, 2);
        close(m_saved);
        m_saved = -1;
    }
    QString m_path;
    int m_saved = -1;
};

} // namespace

TEST(ApplicationLog, LogLineHasNineFieldsFromTheRunningProgram)
{
    // The line's time stamp is bracketed by two readings of the clock. The format has a fixed
    // width and runs from year to second, so comparing the strings compares the times.
    const QString before = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss"));
    const QString line = qz::formatLogLine(QStringLiteral("Text"), QStringLiteral("cpas_QZ_SQX_MYSQL"),
                                           QStringLiteral("TSQY_MYSQL.Execute"));
    const QString after = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss"));

    ASSERT_TRUE(line.endsWith(QLatin1Char(';'))) << str(line);
    // The closing semicolon is cut off before splitting, otherwise a tenth, empty field would
    // appear. The count of nine also relies on none of the fields containing a semicolon here.
    const QStringList f = line.left(line.size() - 1).split(QLatin1Char(';'));
    ASSERT_EQ(f.size(), 9) << str(line);
    EXPECT_EQ(f[0], QStringLiteral("APPLOG"));
    EXPECT_GE(f[1], before);
    EXPECT_LE(f[1], after);
    const QString program = QCoreApplication::applicationFilePath();
    EXPECT_EQ(f[2], program);
    EXPECT_TRUE(QFileInfo(f[2]).isAbsolute());
    EXPECT_EQ(f[3], QStringLiteral(QZ_PROJECT_VERSION));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d+\\.\\d+\\.\\d+\\.\\d+$")).match(f[3]).hasMatch()) << str(f[3]);
    // The fifth field is the modification time of the program file, not the time of the entry. The
    // C locale keeps the expected text independent of the user's settings.
    EXPECT_EQ(f[4], QLocale::c().toString(QFileInfo(program).lastModified(), QStringLiteral("dd.MM.yyyy HH:mm:ss")));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d:\\d\\d$")).match(f[4]).hasMatch());
    EXPECT_EQ(f[5], QSysInfo::machineHostName());
    EXPECT_EQ(f[6], QStringLiteral("cpas_QZ_SQX_MYSQL"));
    EXPECT_EQ(f[7], QStringLiteral("TSQY_MYSQL.Execute"));
    EXPECT_EQ(f[8], QStringLiteral("Text"));
}

TEST(ApplicationLog, LogLineIsNeverFormattedTwice)
{
    const QString line = qz::formatLogLine(QStringLiteral("x"), QStringLiteral("u"), QStringLiteral("f"));
    // A line that already has the prefix comes back unchanged, so the unit and function of the
    // first formatting win over those of the second call.
    EXPECT_EQ(qz::formatLogLine(line, QStringLiteral("other"), QStringLiteral("other")), line);
    qz::FileApplicationLog app(QStringLiteral("/nonexistent/never-written.log"));
    EXPECT_EQ(app.LogFormat(line, QStringLiteral("other"), QStringLiteral("other")), line);
    // Only the exact prefix counts.
    EXPECT_NE(qz::formatLogLine(QStringLiteral("applog;x"), {}, {}), QStringLiteral("applog;x"));
    // The semicolon belongs to the prefix: "APPLOG" followed by a space is ordinary text and gets
    // formatted.
    EXPECT_NE(qz::formatLogLine(QStringLiteral("APPLOG x"), {}, {}), QStringLiteral("APPLOG x"));
}

class FileApplicationLogTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    // The two folders above the file do not exist in the fresh temporary directory, so the log has
    // to create them itself.
    QString path() const { return dir.filePath(QStringLiteral("state/hoai-tabellen/test.log")); }
};

// The user is shown what a log line says, also of a line nested in another.
TEST(ApplicationLog, LogLineMessageIsTheTextWithoutTheLeadingFields)
{
    const QString inner = qz::formatLogLine(QStringLiteral("no such table: t"), QStringLiteral("cpas_QZ_SQX_SQLITE"),
                                            QStringLiteral("TSQY_SQLITE.Execute"));
    // The outer message contains a complete inner line, so the fields of both lines and both
    // closing semicolons have to go from the expected message.
    const QString outer = qz::formatLogLine(QStringLiteral("Protokollzeile nicht geschrieben: ") + inner,
                                            QStringLiteral("cprg_QZ_SQX"), QStringLiteral("TSQX.SylLog"));
    // The third case shows that semicolons inside the message survive: the formatted line ends in
    // "a;b;;" and just the last one is dropped. A text without the prefix, or with the prefix but
    // too few fields, comes back as it is.
    const struct {
        QString text;
        QString message;
    } cases[] = {
        {inner, QStringLiteral("no such table: t")},
        {outer, QStringLiteral("Protokollzeile nicht geschrieben: no such table: t")},
        {qz::formatLogLine(QStringLiteral("a;b;"), {}, {}), QStringLiteral("a;b;")},
        {QStringLiteral("Kein Protokoll; nur Text;"), QStringLiteral("Kein Protokoll; nur Text;")},
        {QStringLiteral("APPLOG;abgeschnitten"), QStringLiteral("APPLOG;abgeschnitten")},
        {QString(), QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(qz::logLineMessage(c.text), c.message);
    }
}

TEST_F(FileApplicationLogTest, WritesOneLinePerEntryAndErrorsToStderr)
{
    ASSERT_TRUE(dir.isValid());
    QString captured;
    {
        qz::FileApplicationLog app(path());
        StderrCapture capture(dir.filePath(QStringLiteral("stderr.txt")));
        // The error is formatted before it is logged, so its file entry must show "ERROR;"
        // followed by a single APPLOG prefix.
        const QString error = app.LogFormat(QStringLiteral("Fehler\r\nbei SQL:SELECT 1"), QStringLiteral("unit"),
                                            QStringLiteral("TSQY_X.Op"));
        app.LogError(error, true);
        app.LogInfo(QStringLiteral("Start"), true);
        app.LogDebugInfo(QStringLiteral("SELECT *\nFROM T"), true);
        // Taken after all three calls, so the comparison below also proves that the info and debug
        // entries did not reach stderr.
        captured = capture.text();
        EXPECT_EQ(captured, error + QLatin1Char('\n'));
    }
    const QStringList lines = readLines(path());
    ASSERT_EQ(lines.size(), 3) << str(lines.join(QLatin1Char('|')));
    EXPECT_TRUE(lines[0].startsWith(QLatin1String("ERROR;APPLOG;")));
    // A line break, whether \r\n or a lone \n, stands as "$$" in the file; this keeps one entry on
    // one line, which the count of three depends on.
    EXPECT_TRUE(lines[0].endsWith(QLatin1String(";unit;TSQY_X.Op;Fehler$$bei SQL:SELECT 1;"))) << str(lines[0]);
    EXPECT_TRUE(lines[1].startsWith(QLatin1String("INFO;APPLOG;")));
    // Plain text is formatted on the way with empty unit and function fields, hence the three
    // semicolons in a row before "Start".
    EXPECT_TRUE(lines[1].endsWith(QLatin1String(";;;Start;"))) << str(lines[1]);
    EXPECT_TRUE(lines[2].startsWith(QLatin1String("DEBUG;APPLOG;")));
    EXPECT_TRUE(lines[2].endsWith(QLatin1String(";SELECT *$$FROM T;"))) << str(lines[2]);
}

TEST_F(FileApplicationLogTest, AppendsToAnExistingLog)
{
    {
        qz::FileApplicationLog app(path());
        app.LogInfo(QStringLiteral("first"), true);
    }
    {
        // A second object on the same path stands for the next program run; it must not truncate
        // what the first one wrote.
        qz::FileApplicationLog app(path());
        app.LogInfo(QStringLiteral("second"), true);
    }
    const QStringList lines = readLines(path());
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].endsWith(QLatin1String(";first;")));
    EXPECT_TRUE(lines[1].endsWith(QLatin1String(";second;")));
}

TEST_F(FileApplicationLogTest, FlagFalseAndSwitchedOffDebugWriteNothing)
{
    qz::FileApplicationLog app(path());
    app.setStderrEnabled(false);
    app.LogError(QStringLiteral("e"), false);
    app.LogInfo(QStringLiteral("i"), false);
    app.LogDebugInfo(QStringLiteral("d"), false);
    app.setDebugEnabled(false);
    // A debug entry needs both its own flag and the switch on the object; here the flag is true
    // and the switch alone holds it back.
    app.LogDebugInfo(QStringLiteral("d"), true);
    EXPECT_TRUE(readLines(path()).isEmpty());
    // This entry proves that the log was writable all along, so the empty result above is due to
    // the flags. The file is read while app is still alive, so an entry has to be in it once the
    // call returns.
    app.LogInfo(QStringLiteral("i"), true);
    EXPECT_EQ(readLines(path()).size(), 1);
}

// The log holds failing statements with their values: 0600 in new folders
// of 0700, whatever the umask; an older log that others could read is closed
// to them, and a link in the log's place is not followed.
TEST_F(FileApplicationLogTest, TheLogIsForItsOwnerOnly)
{
    // With a umask of 0 the system takes no permission bits away, so the modes checked below can
    // come from the log's own code alone. The mask applies to the whole process and is put back
    // right after.
    const mode_t old = ::umask(0);
    {
        qz::FileApplicationLog app(path());
        app.setStderrEnabled(false);
        app.LogError(QStringLiteral("UPDATE T SET NAME='Müller'"), true);
    }
    ::umask(old);
    EXPECT_EQ(qz::test::modeOf(path()), 0600);
    EXPECT_EQ(qz::test::modeOf(dir.filePath(QStringLiteral("state/hoai-tabellen"))), 0700);
    EXPECT_EQ(qz::test::modeOf(dir.filePath(QStringLiteral("state"))), 0700);

    // Widens the mode to imitate a log left by an earlier run. Opening it must narrow the mode
    // again and keep its content, hence two lines afterwards.
    ASSERT_EQ(::chmod(QFile::encodeName(path()).constData(), 0644), 0);
    {
        qz::FileApplicationLog app(path());
        app.LogInfo(QStringLiteral("again"), true);
    }
    EXPECT_EQ(qz::test::modeOf(path()), 0600);
    EXPECT_EQ(readLines(path()).size(), 2);

    // The target does not exist, so opening the link in the usual way would create it; its absence
    // at the end shows that the link was not followed.
    const QString target = dir.filePath(QStringLiteral("elsewhere.txt"));
    ASSERT_TRUE(QFile::link(target, dir.filePath(QStringLiteral("state/hoai-tabellen/link.log"))));
    {
        qz::FileApplicationLog app(dir.filePath(QStringLiteral("state/hoai-tabellen/link.log")));
        app.LogInfo(QStringLiteral("through a link"), true);
    }
    EXPECT_FALSE(QFileInfo::exists(target));
}

TEST_F(FileApplicationLogTest, UnwritableLogLosesEntriesButNotTheErrors)
{
    // The log's folder would have to be below a plain file.
    QFile blocker(dir.filePath(QStringLiteral("blocker")));
    // A plain file in the middle of the path makes creating the folder fail even for root, which
    // missing permissions would not.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    qz::FileApplicationLog app(dir.filePath(QStringLiteral("blocker/sub/test.log")));
    StderrCapture capture(dir.filePath(QStringLiteral("stderr.txt")));
    app.LogInfo(QStringLiteral("lost"), true);
    app.LogError(QStringLiteral("still shown"), true);
    // The error arrives on stderr as the bare text passed in, without the log's fields, and the
    // info entry shows up nowhere.
    EXPECT_EQ(capture.text(), QStringLiteral("still shown\n"));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("blocker/sub/test.log"))));
}

TEST(FileApplicationLog, DefaultPathLiesInTheXdgStateFolder)
{
    // completeBaseName() drops just the last suffix, and the log is named after the program that
    // runs, here the test binary.
    const QString program = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    {
        // Each case has its own block, so the variable is back at its former state before the next
        // one sets it.
        ScopedEnv env("XDG_STATE_HOME", "/tmp/qz-state-home");
        EXPECT_EQ(qz::FileApplicationLog::defaultLogFilePath(),
                  QStringLiteral("/tmp/qz-state-home/hoai-tabellen/") + program + QStringLiteral(".log"));
    }
    const QString fallback = QDir::homePath() + QStringLiteral("/.local/state/hoai-tabellen/") + program
                             + QStringLiteral(".log");
    {
        // A relative path is not valid for XDG and is ignored.
        ScopedEnv env("XDG_STATE_HOME", "relative/state");
        EXPECT_EQ(qz::FileApplicationLog::defaultLogFilePath(), fallback);
    }
    {
        ScopedEnv env("XDG_STATE_HOME", "");
        EXPECT_EQ(qz::FileApplicationLog::defaultLogFilePath(), fallback);
    }
}
