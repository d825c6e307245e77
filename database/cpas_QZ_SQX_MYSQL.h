#pragma once
// TSQY_MYSQL: the MySQL / MariaDB back-end (Qt's QMYSQL driver).  Its session
// runs with utf8mb4 and without NO_BACKSLASH_ESCAPES, so that its string
// literals (backslash doubled) read back as written, and without NO_ZERO_DATE
// and NO_ZERO_IN_DATE, so that rows of older installations holding zero dates
// stay readable and writable; metadata comes from information_schema.

#include "database/sqx_backend.h"

class TSQY_MYSQL : public qz::SqxBackend {
    Q_OBJECT
public:
    explicit TSQY_MYSQL(QObject *parent = nullptr);
    explicit TSQY_MYSQL(qz::ApplicationLog *oApp, QObject *parent = nullptr);
    ~TSQY_MYSQL() override;

    QString unitName() const override { return QStringLiteral("cpas_QZ_SQX_MYSQL"); }
    QString className() const override { return QStringLiteral("TSQY_MYSQL"); }

    // "Provider Name=MySQL;Server=...;Port=...;Database=...;User ID=..." (the password is left out).
    QString ConnectionString() override;
    QString Truncate(const QString &Tablename) override;

    void FieldInit(const QString &sName) override;
    // One entry per index (the primary key is "PRIMARY"), with the index's columns.
    void IndexInit(const QString &sName) override;

    QString tS() const override { return QStringLiteral("VARCHAR"); }
    QString tI() const override { return QStringLiteral("INTEGER"); }
    QString tR() const override { return QStringLiteral("DOUBLE"); }
    QString tD() const override { return QStringLiteral("DATETIME"); }
    QString tB() const override { return QStringLiteral("TinyInt"); }
    QString tM() const override { return QStringLiteral("LONGTEXT"); }

    // Backslashes doubled, then quotes doubled: the literal of a session with
    // backslash escapes (the back-end's own sessions always have them).
    static QString ClassvS(const QString &sWert);
    static QString ClassvX(const QString &sWert, int MaxLen) { return cutLiteral(sWert, MaxLen, &ClassvS); }
    static QString ClassvZ(const QString &zWert) { return dateTextLiteral(zWert, &ClassvS); }
    static QString ClassvB(bool bWert);  // "1" / "0"
    // "yyyymmddhhnnss" when set, "NULL" for a date that is not set: a server in
    // NO_ZERO_DATE mode (MySQL 8's default) refuses the zero date.
    static QString ClassvD(TDateTime dWert);
    // Follows the session: on a caller's connection in NO_BACKSLASH_ESCAPES
    // mode a backslash is an ordinary character and is not doubled.  Quotes
    // are doubled in both modes.
    // In a session whose character set could not be brought back to utf8mb4
    // the text is written as _utf8mb4 X'...' (hex digits only), which reads the same in any character set.
    QString vS(const QString &sWert) const override;
    // The text's UTF-8 bytes as a hex literal marked utf8mb4.
    static QString hexStringLiteral(const QString &sWert);
    // A connection of the caller keeps its session; its sql_mode decides vS.
    QString ConnectionLink(QObject *oConnection) override;
    // True while the session in use treats backslashes as escapes.
    bool backslashEscapes() const { return m_bBackslashEscapes; }
    // True while the session's client and connection character sets are utf8mb4.
    bool sessionUtf8mb4() const { return m_bUtf8mb4; }
    // Reads the session's sql_mode and character sets; a character set other than
    // utf8mb4 (a script's SET NAMES gbk) is set back with SET NAMES utf8mb4.  Runs on
    // every connect, on ConnectionLink and after ExecuteScript.
    QString checkSession() override;
    QString vD(TDateTime dWert) const override { return ClassvD(dWert); }
    QString vB(bool bWert) const override { return ClassvB(bWert); }

    QString fUpper() const override { return QStringLiteral("UPPER"); }
    QString fIsNullWithParam(const QString &VarName) const override;
    // ") ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;": new tables have transactions, survive a
    // crash and take any text, whatever the server's defaults (current servers know no TYPE=).
    QString fCreateTableEnd() const override { return QStringLiteral(") ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;"); }
    QString fCreateTableStatement(const QString &sParams) const override { return TSQY::fCreateTableStatement(sParams); }
    QString fBooleanQuery(const QString &VarName) const override { return VarName.trimmed(); }
    QString fConCat(const QString &s1, const QString &s2, const QString &s3, const QString &s4,
                    const QString &s5, const QString &s6) const override;

    static QString typeLetter(const QString &sType);
    // Run on every connect: utf8mb4, and the server's sql_mode without NO_BACKSLASH_ESCAPES,
    // NO_ZERO_DATE and NO_ZERO_IN_DATE.
    static QStringList sessionStatements();

protected:
    void setUpConnection(qz::DbConnection &oConnection) override;
    QString afterConnect() override;
    // 2006 "server has gone away", 2013 "lost connection", 4031 closed for inactivity.
    bool isLostConnection(const qz::DbError &e) const override;
    bool isTimeout(const qz::DbError &e, qint64 iElapsedMs) const override;
    QString failureText(const qz::DbError &e, qint64 iElapsedMs) const override;
    QString connectFailureText(const qz::DbError &e, qint64 iElapsedMs) const override;
    // Seconds a connect may take: 10, or DbTimeout when that is shorter.
    int connectTimeout() const;

private:
    // Reads sql_mode and the character sets of the connection in use.  Only a
    // mode that was read and names NO_BACKSLASH_ESCAPES switches the doubling
    // off: a backslash left single in a session with escapes could end a
    // literal.  Only character sets that were read as utf8mb4 count as such.
    void readSession();

    bool m_bBackslashEscapes = true;
    bool m_bUtf8mb4 = true;
};
