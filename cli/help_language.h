#pragma once
// The language of a command-line tool's --help: German where the user's
// locale for messages is German, English everywhere else.

#include <QByteArray>
#include <QtGlobal>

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

} // namespace qz
