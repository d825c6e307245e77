#pragma once
// SPDX-License-Identifier: MIT
// One row of a result read forward-only without keeping it (see streamQuery).

#include <QVariant>

namespace qz {

class StreamedRow {
public:
    // What a value's text from the server is, where the back-end sends its values
    // as text (MySQL does): the value itself is that text read as its kind.
    enum class Text {
        None,      // no text (NULL, or a back-end that sends no text): use value()
        Integer,   // an integer column's number in plain decimal, as QString::number writes it
        Number,    // a FLOAT, DOUBLE or DECIMAL column's text; the value is that text read as a double
                   // (under QSql::LowPrecisionDouble, the drivers' default; under the others: None)
        Utf8,      // a character column's UTF-8 text; the value is that text as stored (storedUtf8)
    };

    // The value as a dataset holds it (a null value of the column's type for NULL).
    virtual QVariant value(int column) const = 0;
    // The server's text of the value and what it is; data and size are set unless None.
    virtual Text text(int column, const char *&data, qsizetype &size) const = 0;

protected:
    ~StreamedRow() = default;
};

} // namespace qz
