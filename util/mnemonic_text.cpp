#include "util/mnemonic_text.h"

namespace qz {

QString withoutMnemonic(const QString &caption)
{
    if (!caption.contains(QLatin1Char('&')))
        return caption;
    QString shown;
    shown.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption.at(i) == QLatin1Char('&') && i + 1 < caption.size())
            ++i;   // the mark goes, the character after it stays ("&&" leaves one "&")
        shown += caption.at(i);
    }
    return shown;
}

} // namespace qz
