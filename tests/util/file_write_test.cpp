// SPDX-License-Identifier: MIT
// Whole-file writes: a write that does not reach the disk is reported and the
// old file stays; modes of new and existing files and folders.

#include "util/file_write.h"

#include "tests/common/test_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using qz::test::modeOf;
using qz::test::readBytes;

// Lets the process write files of at most `limit` bytes while it lives (a
// full disk as the writer sees it: the write that crosses the limit fails).
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t limit)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_old);
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lower = m_old;
        lower.rlim_cur = limit;
        m_ok = ::setrlimit(RLIMIT_FSIZE, &lower) == 0;
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    bool ok() const { return m_ok; }

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
    bool m_ok = false;
};

class FileWriteTest : public ::testing::Test
{
protected:
    QString path(const char *name) const { return dir.filePath(QString::fromLatin1(name)); }
    QTemporaryDir dir;
};

TEST_F(FileWriteTest, ReplacesTheWholeFile)
{
    ASSERT_TRUE(qz::replaceFileWhole(path("f"), "old content").isEmpty());
    ASSERT_TRUE(qz::replaceFileWhole(path("f"), "new").isEmpty());
    EXPECT_EQ(readBytes(path("f")), QByteArray("new"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1);  // no temporary file left
}

// The write that does not fit fails inside the writer, not in a final flush
// that goes unreported: the old file stays and the error says why.
TEST_F(FileWriteTest, AWriteThatDoesNotFitKeepsTheOldFile)
{
    ASSERT_TRUE(qz::replaceFileWhole(path("f"), "the old file").isEmpty());
    for (qsizetype size : {qsizetype(5000), qsizetype(200000)}) {
        SCOPED_TRACE(size);
        QString error;
        {
            FileSizeLimit limit(4096);
            ASSERT_TRUE(limit.ok());
            error = qz::replaceFileWhole(path("f"), QByteArray(size, 'x'));
        }
        EXPECT_TRUE(error.startsWith(QStringLiteral("Die Datei „"))) << error.toStdString();
        EXPECT_TRUE(error.contains(QStringLiteral("zu groß"))) << error.toStdString();
        EXPECT_EQ(readBytes(path("f")), QByteArray("the old file"));
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1);
    }
}

// A path that cannot be written gets its reason in German, and nothing is left behind.
TEST_F(FileWriteTest, APathThatCannotBeWrittenIsExplainedInGerman)
{
    qz::test::writeBytes(path("file"), "x");
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    const struct {
        const char *name;
        const char *reason;
    } cases[] = {
        {"missing/f", "den Ordner gibt es nicht"},
        {"file/f", "den Ordner gibt es nicht"},
        {"folder", "das ist ein Ordner"},
        {"pipe", "das ist keine gewöhnliche Datei (sondern ein Gerät, eine Pipe oder ein Socket)"},
        {"to-pipe", "das ist ein symbolischer Verweis, dem nicht gefolgt wird"},
    };
    // A pipe, and a link to it, stand in for devices: renaming a plain file over
    // them (as root, over /dev/null or /dev/urandom) breaks what else uses them.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("pipe")).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(path("pipe"), path("to-pipe")));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString error = qz::replaceFileWhole(path(c.name), "new");
        EXPECT_EQ(error, QStringLiteral("Die Datei „%1“ kann nicht geschrieben werden: %2")
                             .arg(QDir::toNativeSeparators(path(c.name)), QString::fromUtf8(c.reason)));
    }
    EXPECT_EQ(readBytes(path("file")), QByteArray("x"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::System),
              (QStringList{QStringLiteral("file"), QStringLiteral("folder"), QStringLiteral("pipe"),
                           QStringLiteral("to-pipe")}));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path("pipe")).constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_TRUE(QFileInfo(path("to-pipe")).isSymLink());
}

TEST_F(FileWriteTest, NewPrivateFilesAre0600AndExistingFilesKeepTheirMode)
{
    ASSERT_TRUE(qz::replaceFileWhole(path("secret"), "pw", qz::NewFileAccess::OwnerOnly).isEmpty());
    EXPECT_EQ(modeOf(path("secret")), 0600);
    ASSERT_EQ(::chmod(QFile::encodeName(path("secret")).constData(), 0644), 0);
    ASSERT_TRUE(qz::replaceFileWhole(path("secret"), "pw2", qz::NewFileAccess::OwnerOnly).isEmpty());
    EXPECT_EQ(modeOf(path("secret")), 0644);

    const mode_t old = ::umask(022);
    ASSERT_TRUE(qz::replaceFileWhole(path("plain"), "x").isEmpty());
    ::umask(old);
    EXPECT_EQ(modeOf(path("plain")), 0644);
}

TEST_F(FileWriteTest, MissingFoldersAreCreatedWithTheirAccess)
{
    ASSERT_TRUE(qz::makeFolders(path("a/b/c"), qz::NewFileAccess::OwnerOnly).isEmpty());
    EXPECT_EQ(modeOf(path("a")), 0700);
    EXPECT_EQ(modeOf(path("a/b/c")), 0700);
    ASSERT_EQ(::chmod(QFile::encodeName(path("a")).constData(), 0755), 0);
    ASSERT_TRUE(qz::makeFolders(path("a/d"), qz::NewFileAccess::OwnerOnly).isEmpty());
    EXPECT_EQ(modeOf(path("a")), 0755);  // an existing folder is left alone
    EXPECT_EQ(modeOf(path("a/d")), 0700);

    qz::test::writeBytes(path("file"), "x");
    EXPECT_FALSE(qz::makeFolders(path("file/sub")).isEmpty());

    ASSERT_TRUE(qz::createPrivateFile(path("a/db.sqlite")).isEmpty());
    EXPECT_EQ(modeOf(path("a/db.sqlite")), 0600);
    qz::test::writeBytes(path("a/db.sqlite"), "data");
    ASSERT_TRUE(qz::createPrivateFile(path("a/db.sqlite")).isEmpty());  // an existing file is kept
    EXPECT_EQ(readBytes(path("a/db.sqlite")), QByteArray("data"));
}

// Everything in a folder, hidden temporary files too.
QStringList entriesOf(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// A user who owns a folder can plant a link there to a file of root's (or a
// dangling one to where root's programs would create a file): the writer never
// follows it, neither to rewrite the target nor to create it, and leaves no
// temporary file beside the target.
TEST_F(FileWriteTest, SymbolicLinksAreNeverFollowed)
{
    QTemporaryDir other;  // stands for /etc
    ASSERT_TRUE(other.isValid());
    const QString target = other.filePath(QStringLiteral("shadow"));
    qz::test::writeBytes(target, "root:secret");
    ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), 0640), 0);
    ASSERT_TRUE(QFile::link(target, path("profile.uli")));
    ASSERT_TRUE(QFile::link(other.filePath(QStringLiteral("nologin")), path("dangling.uli")));
    for (const char *name : {"profile.uli", "dangling.uli"}) {
        SCOPED_TRACE(name);
        for (qz::NewFileAccess access : {qz::NewFileAccess::Default, qz::NewFileAccess::OwnerOnly}) {
            const QString error = qz::replaceFileWhole(path(name), "attacker's text", access);
            EXPECT_EQ(error, QStringLiteral("Die Datei „%1“ kann nicht geschrieben werden: das ist ein symbolischer "
                                            "Verweis, dem nicht gefolgt wird")
                                 .arg(path(name)));
        }
        EXPECT_TRUE(QFileInfo(path(name)).isSymLink());
    }
    EXPECT_EQ(readBytes(target), QByteArray("root:secret"));
    EXPECT_EQ(modeOf(target), 0640);
    EXPECT_FALSE(QFileInfo::exists(other.filePath(QStringLiteral("nologin"))));
    EXPECT_EQ(entriesOf(other.path()), QStringList{QStringLiteral("shadow")});
    EXPECT_EQ(entriesOf(dir.path()), (QStringList{QStringLiteral("dangling.uli"), QStringLiteral("profile.uli")}));

    // Creating a file only where nothing is: a dangling link counts as taken.
    bool existed = false;
    EXPECT_TRUE(qz::createFileWhole(path("dangling.uli"), "x", qz::NewFileAccess::OwnerOnly, &existed).isEmpty());
    EXPECT_TRUE(existed);
    EXPECT_FALSE(QFileInfo::exists(other.filePath(QStringLiteral("nologin"))));
    // ... and the database file the demo creates for its owner.
    EXPECT_FALSE(qz::createPrivateFile(path("dangling.uli")).isEmpty());
    EXPECT_FALSE(qz::createPrivateFile(path("profile.uli")).isEmpty());
    EXPECT_EQ(entriesOf(other.path()), QStringList{QStringLiteral("shadow")});
}

// An existing file keeps its exact mode (read-only stays read-only, set-id
// and sticky bits too) and its owner and group; no temporary file is left.
TEST_F(FileWriteTest, AnExistingFileKeepsOwnerGroupAndExactMode)
{
    for (mode_t mode : {mode_t(0444), mode_t(0640), mode_t(0600), mode_t(0604), mode_t(02750), mode_t(0666)}) {
        SCOPED_TRACE(mode);
        // Anew each time: a user (unlike root) cannot open the read-only one for writing.
        QFile::remove(path("f"));
        qz::test::writeBytes(path("f"), "old");
        ASSERT_EQ(::chmod(QFile::encodeName(path("f")).constData(), mode), 0);
        for (qz::NewFileAccess access : {qz::NewFileAccess::Default, qz::NewFileAccess::OwnerOnly}) {
            ASSERT_EQ(qz::replaceFileWhole(path("f"), "new", access), QString());
            EXPECT_EQ(modeOf(path("f")), int(mode));
        }
        EXPECT_EQ(readBytes(path("f")), QByteArray("new"));
    }
    EXPECT_EQ(entriesOf(dir.path()), QStringList{QStringLiteral("f")});

    // Root editing a user's file leaves it the user's.  Only root can give a
    // file away; as a user, the group is kept (one of the user's own).
    const bool root = ::geteuid() == 0;
    const uid_t uid = root ? 4242 : ::geteuid();
    const gid_t gid = root ? 4343 : ::getegid();
    ASSERT_EQ(::chmod(QFile::encodeName(path("f")).constData(), 0600), 0);
    ASSERT_EQ(::chown(QFile::encodeName(path("f")).constData(), uid, gid), 0);
    ASSERT_EQ(qz::replaceFileWhole(path("f"), "by root", qz::NewFileAccess::OwnerOnly), QString());
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path("f")).constData(), &st), 0);
    EXPECT_EQ(st.st_uid, uid);
    EXPECT_EQ(st.st_gid, gid);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
}

} // namespace
