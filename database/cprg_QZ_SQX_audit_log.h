#pragma once
// SPDX-License-Identifier: MIT
// The audit log table syl_logging of the database component (TSQX's SylLog
// and SylLogWert forward here), and the facts about this computer and
// program that each line records.  A line whose new key another program took
// is tried again with a fresh key (qz::retryConflictingWrite); a line that
// cannot be written is reported through the component: its ErrorText() holds
// it and the application's error log gets it.  The texts are cut to the
// column widths, since a server in strict mode refuses the whole line otherwise.

#include <QString>

class TSQX;

namespace qz {

class AuditLog {
public:
    explicit AuditLog(TSQX &oSQX) : m_oSQX(oSQX) {}

    // A line of action, memo, table and record key, written only while the
    // setting "DB"/"LOGGING" is not 0.  The reported error, empty when the
    // line was written or the log is switched off.
    QString writeLine(const QString &sAktion, const QString &sMemo, const QString &sTabelle, qint32 iId);
    // A line of one changed value (column, old and new value), always written,
    // with the computer's name and network address.  The reported error.
    QString writeValueLine(const QString &sAktion, const QString &sTabelle, qint32 iId, const QString &sVariable,
                           const QString &sWertAlt, const QString &sWertNeu, const QString &sMemo);

private:
    TSQX &m_oSQX;
};

// File name of the running program ("qz-db"), for the audit log.
QString programFileName();
// Version of the running program as four numbers joined by ".".
QString programVersion();
// Network name of this computer.
QString computerName();
// Hardware address of the first network adapter that has one, as
// "AA-BB-CC-DD-EE-FF"; empty text when there is none.
QString macAddressText();


} // namespace qz
