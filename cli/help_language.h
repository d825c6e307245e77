#pragma once
// SPDX-License-Identifier: MIT
// The language of a program's --help: German where the user's locale for
// messages is German, English everywhere else; and the --help and --version
// answers that every program gives (the command-line tools and the two windows).

#include "cli/stdout_written.h"

#include <QByteArray>
#include <QtGlobal>

#include <cstdio>
#include <cstring>
#include <optional>

namespace qz {

// The messages locale as POSIX orders it: LC_ALL, then LC_MESSAGES, then LANG.
inline bool helpInGerman()
{
    for (const char *name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const QByteArray value = qgetenv(name);
        if (!value.isEmpty())
            return value.startsWith("de");
    }
    return false;
}

// The help text in the user's language (the two constants of a generated *_help.h).
inline const char *helpText(const char *sGerman, const char *sEnglish)
{
    return helpInGerman() ? sGerman : sEnglish;
}

// The --version text: the program, the project's version and the licence.
inline QByteArray versionText(const char *sProgram)
{
    return QByteArray(sProgram) + ' ' + QZ_PROJECT_VERSION + '\n'
           + (helpInGerman() ? "Lizenz: MIT (siehe /usr/share/doc/hoai-tabellen/copyright)\n"
                             : "License: MIT (see /usr/share/doc/hoai-tabellen/copyright)\n");
}

inline bool isHelpOption(const char *sArg)
{
    return std::strcmp(sArg, "--help") == 0 || std::strcmp(sArg, "-h") == 0;
}

inline bool isVersionOption(const char *sArg)
{
    return std::strcmp(sArg, "--version") == 0;
}

// --help or --version as the first argument: prints the help (sGerman or
// sEnglish by the messages locale) or the version on stdout and gives the exit
// code (0; 1 with a German line when stdout could not be written).  nullopt for
// any other command line.
inline std::optional<int> answerStandardOption(int argc, char **argv, const char *sProgram,
                                               const char *sGerman, const char *sEnglish)
{
    if (argc < 2)
        return std::nullopt;
    if (isHelpOption(argv[1]))
        std::fputs(helpText(sGerman, sEnglish), stdout);
    else if (isVersionOption(argv[1]))
        std::fputs(versionText(sProgram).constData(), stdout);
    else
        return std::nullopt;
    return withStdoutWritten(sProgram, 0);
}

} // namespace qz
