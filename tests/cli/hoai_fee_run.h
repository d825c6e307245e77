#pragma once
// SPDX-License-Identifier: MIT
// Runs hoai-fee as a process and keeps what a script sees: stdout, stderr and the exit code.
#include <QProcess>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <string>

namespace feetest {

struct CliRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// program: the built hoai-fee, or a copy of it elsewhere.
inline CliRun hoaiFee(const QStringList &args, const QString &program = QStringLiteral(QZ_HOAI_FEE))
{
    QProcess process;
    process.start(program, args);
    CliRun run;
    if (!process.waitForFinished(10000) || process.exitStatus() != QProcess::NormalExit) {
        ADD_FAILURE() << "hoai-fee did not finish";
        return run;
    }
    run.exitCode = process.exitCode();
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

inline std::string shown(const QStringList &args)
{
    return args.join(u' ').toStdString();
}

// Wrong arguments: nothing on stdout, one usage line on stderr, exit code 2.
inline void expectUsageError(const QStringList &args)
{
    SCOPED_TRACE(shown(args));
    const CliRun run = hoaiFee(args);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.out, QString());
    EXPECT_EQ(run.err.count(u'\n'), 1) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("Aufruf:"))) << run.err.toStdString();
}

} // namespace feetest
