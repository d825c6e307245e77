#pragma once
// SPDX-License-Identifier: MIT
// A concrete back-end for tests only: no database behind it.  Statements are
// recorded, and each operation fails with the text set in failWith, going
// through ReportError as a real back-end does.  TestDialectBackend replaces
// the dialect the way a real back-end does, so tests can see that the base
// builders use the object's actual class.

#include "database/cpas_QZ_SQX.h"

#include <QStringList>

class TestBackend : public TSQY {
    Q_OBJECT
public:
    using TSQY::TSQY;

    QString unitName() const override { return QStringLiteral("test_backend"); }

    QString Version() override { return QStringLiteral("1"); }
    QObject *Connection() override { return m_connected ? this : nullptr; }
    QObject *Query() override { return nullptr; }
    QObject *Table() override { return nullptr; }
    QString ConnectionString() override { return QStringLiteral("test:") + DbDatabase(); }
    bool Connected() override { return m_connected; }
    QString SQL() override { return m_sql; }
    QObject *DataSet() override { return nullptr; }

    QString DatabaseInit() override;
    QString DatabaseFini() override;
    QString Execute(const QString &p_sSQL) override;
    QString ExecuteScript(const QString &p_sSQL) override { return Execute(p_sSQL); }
    QString Truncate(const QString &Tablename) override { return Execute(QStringLiteral("DELETE FROM ") + Tablename); }
    QString QueryOpen(const QString &p_sSQL) override;
    QString QueryClose() override { return step(QStringLiteral("QueryClose")); }
    QString QueryActivate(const QString &p_sSQL) override { return QueryOpen(p_sSQL); }
    QString QueryDeActivate() override { return QueryClose(); }
    QString EnableControls() override { return step(QStringLiteral("EnableControls")); }
    QString DisableControls() override { return step(QStringLiteral("DisableControls")); }
    QString ConnectionLink(QObject *) override { return step(QStringLiteral("ConnectionLink")); }
    QString ConnectionUnLink() override { return step(QStringLiteral("ConnectionUnLink")); }
    QString QueryLink(QObject *) override { return step(QStringLiteral("QueryLink")); }
    QString QueryUnLink() override { return step(QStringLiteral("QueryUnLink")); }

    QString First() override { return step(QStringLiteral("First")); }
    QString Last() override { return step(QStringLiteral("Last")); }
    QString Next() override { return step(QStringLiteral("Next")); }
    QString Prev() override { return step(QStringLiteral("Prev")); }
    QString Append() override { return step(QStringLiteral("Append")); }
    QString Edit() override { return step(QStringLiteral("Edit")); }
    QString Post() override { return step(QStringLiteral("Post")); }
    QString Delete() override { return step(QStringLiteral("Delete")); }

    bool LocateI(const QString &, qint32) override { return locate(); }
    bool LocateS(const QString &, const QString &) override { return locate(); }
    bool LocateX(const QString &, const QString &) override { return locate(); }

    QString failWith;      // the error text of the next operations; empty = success
    QStringList executed;  // statements given to Execute and QueryOpen

protected:
    // The operation skeleton: clear the error, "call the platform", report.
    QString step(const QString &operation);
    bool locate();

private:
    bool m_connected = false;
    QString m_sql;
};

// A MySQL-like dialect: backslashes doubled in string literals, MySQL's type
// names and an own table end, so that tests see the composite builders (vX, vZ,
// fCreateTableStatement, fMemoUpdateStatement) use the object's dialect.
class TestMySqlLikeDialect : public qz::SqlDialect {
public:
    QString stringLiteral(const QString &sWert) const override { return quoted(sWert, true); }
    QString stringType(int iLen) const override { return QStringLiteral("VARCHAR(") + QString::number(iLen) + QLatin1Char(')'); }
    QString stringTypeName() const override { return QStringLiteral("VARCHAR"); }
    QString booleanType() const override { return QStringLiteral("TinyInt"); }
    QString createTableEnd() const override { return QStringLiteral(") ENGINE=MyISAM;"); }
};

class TestDialectBackend : public TestBackend {
    Q_OBJECT
public:
    using TestBackend::TestBackend;

    QString unitName() const override { return QStringLiteral("test_dialect_backend"); }
    const qz::SqlDialect &dialect() const override { return m_dialect; }
    static QString ClassvS(const QString &sWert) { return TestMySqlLikeDialect().stringLiteral(sWert); }

private:
    TestMySqlLikeDialect m_dialect;
};

// An application object that records what the database layer hands it.
// LogFormat marks its lines, so a test sees whose formatting was used.
class RecordingApplicationLog : public qz::ApplicationLog {
    Q_OBJECT
public:
    using qz::ApplicationLog::ApplicationLog;

    struct Entry {
        QString kind;  // "error", "info", "debug"
        QString text;
        bool flag;
    };

    QString LogFormat(const QString &sText, const QString &sUnit, const QString &sFunction) override
    {
        formatCalls.append({sText, sUnit, sFunction});
        if (qz::isLogLine(sText))
            return sText;
        return QStringLiteral("APPLOG;recorded;") + sUnit + QLatin1Char(';') + sFunction + QLatin1Char(';') + sText
               + QLatin1Char(';');
    }
    void LogError(const QString &sText, bool bWrite) override { entries.append({QStringLiteral("error"), sText, bWrite}); }
    void LogInfo(const QString &sText, bool bWrite) override { entries.append({QStringLiteral("info"), sText, bWrite}); }
    void LogDebugInfo(const QString &sText, bool bWrite) override { entries.append({QStringLiteral("debug"), sText, bWrite}); }

    QList<QStringList> formatCalls;
    QList<Entry> entries;
};
