#pragma once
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

inline CliRun hoaiFee(const QStringList &args)
{
    QProcess process;
    process.start(QStringLiteral(QZ_HOAI_FEE), args);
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

} // namespace feetest
