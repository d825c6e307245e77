// SPDX-License-Identifier: MIT

#include "platform/widgets/char_set_validator.h"

#include <algorithm>

namespace qz {

// Checks the whole text on every call against a maximum length and a set of allowed characters,
// with no state beyond the two limits. An empty text is acceptable.
CharSetValidator::CharSetValidator(const QString &separators, int maxLength, QObject *parent)
    : QValidator(parent), m_separators(separators), m_maxLength(maxLength)
{
}

QValidator::State CharSetValidator::validate(QString &input, int &pos) const
{
    const bool allowed = input.size() <= m_maxLength
                         && std::all_of(input.cbegin(), input.cend(), [this](QChar c) {
                                // Comparing with "0" to "9" keeps out the digits of other scripts,
                                // which QChar::isDigit would accept.
                                return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || m_separators.contains(c);
                            });
    if (allowed)
        return Acceptable;
    pos = int(input.size());
    return Invalid;
}

} // namespace qz
