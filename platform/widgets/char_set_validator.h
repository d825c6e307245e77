#pragma once
// SPDX-License-Identifier: MIT
// The input rule of the date and time fields: at most a number of characters,
// each a digit or one of a few separators.

#include <QString>
#include <QValidator>

namespace qz {

// Accepts a text of at most `maxLength` characters that are digits 0 to 9 or
// in `separators`; any other text is invalid (nothing is intermediate: each
// prefix of an acceptable text is acceptable itself).  It decides as the
// pattern "[0-9<separators>]{0,maxLength}" would, character by character,
// without a pattern to compile for every field.
class CharSetValidator : public QValidator {
public:
    CharSetValidator(const QString &separators, int maxLength, QObject *parent = nullptr);

    State validate(QString &input, int &pos) const override;

private:
    QString m_separators;
    int m_maxLength;
};

} // namespace qz
