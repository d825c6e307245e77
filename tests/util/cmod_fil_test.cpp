// SPDX-License-Identifier: MIT

#include "util/cmod_fil.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>

#include "tests/common/qt_gtest_printers.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(CmodFil, FileDateTimeIsTheModificationTime)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("a.txt");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("x");
    file.close();
    const QDateTime stamp(QDate(2012, 10, 27), QTime(14, 30, 5));
    // setFileTime needs an open file. The stamp is set in a second session, after the written data
    // has been flushed by close, so that the write cannot replace it.
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(stamp, QFileDevice::FileModificationTime));
    file.close();

    EXPECT_NEAR(FileDateTime(path), 41209 + (14 * 3600 + 30 * 60 + 5) / 86400.0, 1e-8);
}

// All three cases share the result 0, so a caller cannot tell a missing file from a directory or
// an empty path.
TEST(CmodFil, MissingFilesAndDirectoriesGiveZero)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    EXPECT_EQ(FileDateTime(dir.filePath("missing.txt")), 0);
    EXPECT_EQ(FileDateTime(dir.path()), 0);
    EXPECT_EQ(FileDateTime(""), 0);
}

} // namespace
