#pragma once
// SPDX-License-Identifier: MIT
// Runs a shell script in a mount namespace of its own in which a folder is a
// fresh tmpfs of a few KiB: a full file system for the programs the script
// starts, without touching the machine's mounts.  Where mounting is not
// allowed (no unshare, no user namespaces) the caller skips with the reason.

#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <optional>

namespace qz::test {

struct ShellRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// The script sees the mounted folder as "$D" and the extra arguments as $1...
inline std::optional<ShellRun> runOnSmallTmpfs(const QString &mountDir, int kib, const QString &script,
                                               const QStringList &arguments, QString &skipReason)
{
    const QString unshare = QStandardPaths::findExecutable(QStringLiteral("unshare"));
    if (unshare.isEmpty()) {
        skipReason = QStringLiteral("unshare is not installed");
        return std::nullopt;
    }
    const QString wrapped = QStringLiteral("D=\"$0\"; mount -t tmpfs -o size=%1k qz-full \"$D\" 2>/dev/null || exit 77; %2")
                                .arg(kib)
                                .arg(script);
    QProcess process;
    process.start(unshare, QStringList{QStringLiteral("-rm"), QStringLiteral("sh"), QStringLiteral("-c"), wrapped, mountDir}
                               + arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit) {
        skipReason = QStringLiteral("the script did not finish");
        process.kill();
        return ShellRun{};
    }
    ShellRun run{process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
                 QString::fromUtf8(process.readAllStandardError())};
    if (run.exitCode == 77 || run.err.startsWith(QStringLiteral("unshare:"))) {
        skipReason = QStringLiteral("mounting a tmpfs in a private namespace is not allowed here");
        return std::nullopt;
    }
    return run;
}

} // namespace qz::test
