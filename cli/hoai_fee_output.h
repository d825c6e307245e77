#pragma once
// What every command of hoai-fee shares: its exit codes, its one usage line,
// lines on stdout or stderr, and numbers in the shortest form with "." as
// decimal point.

#include "util/cmod_string.h"

#include <QString>

#include <cstdio>

namespace qz::hoaifee {

inline constexpr int kExitFailed = 1;
inline constexpr int kExitUsage = 2;

inline constexpr char kUsage[] =
    "Aufruf: hoai-fee [--explain] TABELLE ZONE AK | hoai-fee --generate VERZEICHNIS"
    " | hoai-fee --hoai 2021 TAFEL ZONE AK [--satz basis|viertel|mittel|dreiviertel|oberer|P]"
    " [--explain [--pdf DATEI] | --format json]"
    " (TABELLE: 034, 043, 054, 207 oder AHO; TAFEL: 35, 44 oder 56, ZONE dort 1 bis 5 oder I bis V;"
    " P: 0 bis 1 oder 0% bis 100%)";

inline void print(std::FILE *stream, const QString &line)
{
    std::fputs(line.toLocal8Bit().constData(), stream);
    std::fputc('\n', stream);
}

inline int usageError(const QString &reason)
{
    print(stderr, QStringLiteral("hoai-fee: %1; %2").arg(reason, QLatin1String(kUsage)));
    return kExitUsage;
}

// The exit code once stdout has taken everything printed: a result that did not
// reach it (a full disk behind a redirection) is a failure, not a success.
inline int withOutputWritten(int exitCode)
{
    if (std::fflush(stdout) == 0 && !std::ferror(stdout))
        return exitCode;
    print(stderr, QStringLiteral("hoai-fee: Die Ausgabe kann nicht geschrieben werden."));
    return exitCode == 0 ? kExitFailed : exitCode;
}

inline QString number(double value)
{
    return FloatToText(false, value);
}

} // namespace qz::hoaifee
