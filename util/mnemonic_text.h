#pragma once
// Captions with an Alt+letter mnemonic: the "&" in front of a letter marks it
// ("&Berechnen" is pressed with Alt+B), "&&" stands for a "&" itself.  Message
// texts and anything else the user reads name a caption without the mark.

#include <QString>

namespace qz {

// The caption as it is shown: "&Berechnen" gives "Berechnen", "A && B" gives
// "A & B"; a "&" at the very end stays.
QString withoutMnemonic(const QString &caption);

} // namespace qz
