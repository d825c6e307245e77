// SPDX-License-Identifier: MIT

#include "database/cprg_QZ_SQX_support.h"

#include "database/sqx_outcome.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QThread>

namespace qz {

namespace {

// Whether the message part of an error text (before the statement, "bei
// SQL:", so that a value inside the statement cannot make a different error
// look like this one) holds one of the markers, ignoring case.
template <std::size_t N>
bool messageContains(const QString &sErrorText, const char *const (&markers)[N])
{
    QString sMessage = sErrorText;
    const int iSql = sMessage.indexOf(QLatin1String("bei SQL:"));
    if (iSql >= 0)
        sMessage.truncate(iSql);
    sMessage = sMessage.toLower();
    for (const char *marker : markers) {
        if (sMessage.contains(QLatin1String(marker)))
            return true;
    }
    return false;
}

} // namespace

bool isDuplicateKeyError(const QString &sErrorText)
{
    static const char *const markers[] = {
        "unique constraint",           // SQLite, Oracle text
        "is not unique",               // older SQLite
        "must be unique",              // older SQLite
        "duplicate entry",             // MySQL/MariaDB 1062
        "duplicate key",               // SQL Server 2601/2627
        "violation of primary key",    // SQL Server
        "ora-00001",                   // Oracle
        "duplicate values",            // Access (Jet)
        "doppelte werte",              // Access, German
    };
    return messageContains(sErrorText, markers);
}

bool isWriteConflictError(const QString &sErrorText)
{
    static const char *const markers[] = {
        "deadlock",                    // MySQL/MariaDB 1213, SQL Server 1205
        "lock wait timeout exceeded",  // MySQL/MariaDB 1205
        "ora-00060",                   // Oracle deadlock
        "database is locked",          // SQLite busy
        "database table is locked",    // SQLite
    };
    return isDuplicateKeyError(sErrorText) || messageContains(sErrorText, markers);
}

namespace {
thread_local int t_iRetryDepth = 0;

// A lock that the server waited for in vain (MySQL's innodb_lock_wait_timeout,
// SQLite's busy timeout): another program holds it and is not about to let go.
bool isLockTimeoutError(const QString &sErrorText)
{
    static const char *const markers[] = {
        "lock wait timeout exceeded",  // MySQL/MariaDB 1205
        "database is locked",          // SQLite busy
    };
    return messageContains(sErrorText, markers);
}

// A try counts as having waited for the lock from this long on.
constexpr qint64 kLockWaitMs = 500;
} // namespace

bool retryingConflictingWrite()
{
    return t_iRetryDepth > 0;
}

QString retryConflictingWrite(const std::function<QString()> &attempt)
{
    QString sError;
    int iLockWaits = 0;
    for (int iAttempt = 1; iAttempt <= kWriteAttempts; ++iAttempt) {
        QElapsedTimer timer;
        timer.start();
        ++t_iRetryDepth;
        forgetReportedOutcome();
        sError = attempt();
        --t_iRetryDepth;
        // The kind of the failure the back-end reported decides; the text only
        // when the failure came from elsewhere.
        if (sError.isEmpty() || !isReportedWriteConflict(sError))
            break;
        // Each try that waited the server's lock timeout in vain took that
        // long (50 s by MySQL's default): a few of them, not kWriteAttempts,
        // before the error is reported.
        if (isLockTimeoutError(sError) && timer.elapsed() >= kLockWaitMs && ++iLockWaits >= kLockTimeoutAttempts)
            break;
        const int iLimit = 2 + 2 * qMin(iAttempt, 24);
        QThread::msleep(QRandomGenerator::global()->bounded(1, iLimit));
    }
    return sError;
}

QString maskSecret(const QString &sText, const QString &sSecret)
{
    static const QLatin1String mask("****");
    QString sResult = sText;
    if (!sSecret.isEmpty()) {
        if (sSecret.size() >= 4) {
            sResult.replace(sSecret, mask);
        } else {
            const QRegularExpression word(QStringLiteral("(?<![\\w])%1(?![\\w])")
                                              .arg(QRegularExpression::escape(sSecret)));
            sResult.replace(word, mask);
        }
    }
    static const QRegularExpression pair(QStringLiteral("\\b(password|pwd)(\\s*=\\s*)(\"[^\"]*\"|\\{[^}]*\\}|[^;]*)"),
                                         QRegularExpression::CaseInsensitiveOption);
    QString sOut;
    qsizetype iLast = 0;
    for (auto it = pair.globalMatch(sResult); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        sOut += QStringView(sResult).mid(iLast, m.capturedStart(3) - iLast);
        const QString sValue = m.captured(3);
        // An empty value or one already masked stays as it is.
        if (sValue.isEmpty() || sValue == QLatin1String("\"\"") || sValue == mask)
            sOut += sValue;
        else
            sOut += mask;
        iLast = m.capturedEnd(3);
    }
    sOut += QStringView(sResult).mid(iLast);
    return sOut;
}

MaskingApplicationLog::MaskingApplicationLog(ApplicationLog *oTarget, Mask mask, QObject *parent)
    : ApplicationLog(parent), m_oTarget(oTarget), m_mask(std::move(mask))
{
}

QString MaskingApplicationLog::LogFormat(const QString &sText, const QString &sUnit, const QString &sFunction)
{
    const QString sMasked = m_mask(sText);
    return m_mask(m_oTarget ? m_oTarget->LogFormat(sMasked, sUnit, sFunction)
                            : formatLogLine(sMasked, sUnit, sFunction));
}

void MaskingApplicationLog::LogError(const QString &sText, bool bWrite)
{
    if (!m_oTarget)
        return;
    // A clash that the retry around it tries again is no error (yet).
    if (retryingConflictingWrite() && isReportedWriteConflict(sText))
        m_oTarget->LogDebugInfo(m_mask(sText), bWrite);
    else
        m_oTarget->LogError(m_mask(sText), bWrite);
}

void MaskingApplicationLog::LogInfo(const QString &sText, bool bWrite)
{
    if (m_oTarget)
        m_oTarget->LogInfo(m_mask(sText), bWrite);
}

void MaskingApplicationLog::LogDebugInfo(const QString &sText, bool bWrite)
{
    if (m_oTarget && m_oTarget->debugEnabled())
        m_oTarget->LogDebugInfo(m_mask(sText), bWrite);
}

QString programFileName()
{
    const QString sPath = QCoreApplication::applicationFilePath();
    return sPath.isEmpty() ? QCoreApplication::applicationName() : QFileInfo(sPath).fileName();
}

QString programVersion()
{
    return programFacts().version;
}

QString computerName()
{
    return programFacts().hostName;
}

QString macAddressText()
{
    // Linux lists each adapter under /sys/class/net with its address; the
    // loopback adapter and adapters without a hardware address are skipped.
    const QDir net(QStringLiteral("/sys/class/net"));
    const QStringList names = net.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &sName : names) {
        QFile file(net.filePath(sName + QStringLiteral("/address")));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString sAddress = QString::fromLatin1(file.readAll()).trimmed();
        if (sAddress.isEmpty() || sAddress == QLatin1String("00:00:00:00:00:00"))
            continue;
        return sAddress.toUpper().replace(QLatin1Char(':'), QLatin1Char('-')).left(20);
    }
    return QString();
}

} // namespace qz
