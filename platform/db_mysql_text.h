#pragma once
// Text read through Qt's MySQL driver as it is stored.  The driver decodes
// every text value with QString::fromUtf8, which takes a leading U+FEFF for a
// byte-order mark and drops it; the row's bytes still hold it.

#include <QSqlQuery>
#include <QVariant>

namespace qz {

// The driver's result handle of an executed QMYSQL query; nullptr for any other driver.
const void *mysqlResultOf(const QSqlQuery &query);

// After query.next(): when the current row's bytes of the column begin with
// U+FEFF and the driver's text lost it, puts it back in front of value.
void restoreLeadingByteOrderMark(const void *result, int column, QVariant &value);

} // namespace qz
