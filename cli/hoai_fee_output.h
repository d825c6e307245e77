#pragma once
// SPDX-License-Identifier: MIT
// What every command of hoai-fee shares: its exit codes, its one usage line,
// lines on stdout or stderr, whole numbers read from an argument, and numbers
// in the shortest form with "." as decimal point.

#include "util/cmod_string.h"

#include <QString>

#include <cstdio>
#include <optional>

namespace qz::hoaifee {

inline constexpr int kExitFailed = 1;
inline constexpr int kExitUsage = 2;

inline constexpr char kUsage[] =
    "Aufruf: hoai-fee [--explain] TABELLE ZONE AK | hoai-fee --generate VERZEICHNIS"
    " | hoai-fee --hoai 2021 TAFEL ZONE AK [--satz basis|viertel|mittel|dreiviertel|oberer|P]"
    " [--leistungsbild NAME] [--lph LISTE] [--umbau [PROZENT]] [--nebenkosten PROZENT|BETRAG€] [--ust PROZENT]"
    " [--punkte LISTE] [--explain [--pdf DATEI] | --format json]"
    " (TABELLE: 034, 043, 054, 207 oder AHO; TAFEL: 20, 21, 28 bis 32, 35, 40, 44, 48, 52, 56 oder"
    " 1.1.2, 1.2.3, 1.2.4, 1.2.5, 1.3.4, 1.4.8.1, 1.4.8.2; ZONE 1 bis 5, I bis V oder - mit --punkte;"
    " P: 0 bis 1 oder 0% bis 100%)";

inline void print(std::FILE *stream, const QString &line)
{
    std::fputs(line.toLocal8Bit().constData(), stream);
    std::fputc('\n', stream);
}

inline int usageError(const QString &reason)
{
    print(stderr, QStringLiteral("hoai-fee: %1; %2").arg(reason, QString::fromUtf8(kUsage)));
    return kExitUsage;
}

// A whole number as an argument writes it: digits after an optional sign ('-',
// and '+' where plusSign), one line break at the end tolerated; nullopt for
// any other text and for a number beyond int.  Checked by hand: a regular
// expression would cost a lookup the compile of a pattern.
inline std::optional<int> wholeNumber(QStringView text, bool plusSign)
{
    QStringView digits = text;
    if (digits.endsWith(u'\n'))
        digits.chop(1);
    if (digits.startsWith(u'-') || (plusSign && digits.startsWith(u'+')))
        digits = digits.sliced(1);
    if (digits.isEmpty())
        return std::nullopt;
    for (const QChar c : digits)
        if (c < u'0' || c > u'9')
            return std::nullopt;
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

inline QString number(double value)
{
    return FloatToText(false, value);
}

} // namespace qz::hoaifee
