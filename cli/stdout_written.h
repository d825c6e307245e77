#pragma once
// SPDX-License-Identifier: MIT
// The exit code of a command-line tool once stdout has taken everything it
// printed: a result that did not reach it (a full disk behind a redirection)
// is a failure with one German line on stderr, never a success.

#include <cstdio>

namespace qz {

inline constexpr int kExitOutputFailed = 1;

inline int withStdoutWritten(const char *sProgram, int exitCode)
{
    if (std::fflush(stdout) == 0 && !std::ferror(stdout))
        return exitCode;
    std::fprintf(stderr, "%s: Die Ausgabe kann nicht geschrieben werden.\n", sProgram);
    return exitCode == 0 ? kExitOutputFailed : exitCode;
}

} // namespace qz
