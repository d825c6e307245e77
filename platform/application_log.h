#pragma once
// SPDX-License-Identifier: MIT
// The application object as the database layer sees it: it formats log lines
// and takes the error, info and debug logs.  TSQY and TSQX hold it through a
// QPointer and never own it, so it is a QObject.
//
// The "APPLOG;" line has nine fields, each followed by ";":
//   APPLOG; now as yyyymmddhhnnss; program path; program version (four numbers);
//   program file's modification time as dd.mm.yyyy hh:nn:ss; host name;
//   unit; function; text;
// A text that already begins with "APPLOG;" is never formatted again.

#include <QFile>
#include <QObject>
#include <QString>

namespace qz {

// The four operations the database layer needs of the application object.
// The Boolean flag of the three logs is always passed as true by the
// database layer; false means "do not write this entry".
class ApplicationLog : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~ApplicationLog() override = default;

    virtual QString LogFormat(const QString &sText, const QString &sUnit, const QString &sFunction) = 0;
    virtual void LogError(const QString &sText, bool bWrite) = 0;
    virtual void LogInfo(const QString &sText, bool bWrite) = 0;
    virtual void LogDebugInfo(const QString &sText, bool bWrite) = 0;
    // Whether debug entries are written at all; callers skip building (and
    // masking) a debug text nobody reads.
    virtual bool debugEnabled() const { return true; }
};

// Facts about the running program that every log line carries; read once.
struct ProgramFacts {
    QString filePath;      // absolute path of the running program file
    QString version;       // project version, four numbers joined by "."
    QString fileModified;  // program file's modification time, "dd.mm.yyyy hh:nn:ss"
    QString hostName;      // the computer's network name
};
const ProgramFacts &programFacts();

// True when sText already is a formatted log line (begins with "APPLOG;").
bool isLogLine(const QString &sText);

// The "APPLOG;" line of sText with the current local time and programFacts();
// sText unchanged when it already is a log line.  Used by TSQY when no
// application object is set and by FileApplicationLog.
QString formatLogLine(const QString &sText, const QString &sUnit, const QString &sFunction);

// What a log line says, for showing it to the user: each log line in sText
// (also one nested in another's text) without its leading fields (time,
// program, version, computer, unit, function) and its closing ";".  A text
// that holds no log line comes back unchanged.
QString logLineMessage(const QString &sText);

// The application object of our programs: appends every entry as one line to
// a log file and writes errors to stderr as well.  File lines read
// "ERROR;", "INFO;" or "DEBUG;" followed by the entry formatted as a log line;
// line breaks inside an entry are written as "$$" so that one entry stays one
// line.  A log file that cannot be opened loses its entries silently (errors
// still reach stderr): logging never fails the operation that logs.
class FileApplicationLog : public ApplicationLog {
    Q_OBJECT
public:
    // Logs to defaultLogFilePath().
    explicit FileApplicationLog(QObject *parent = nullptr);
    explicit FileApplicationLog(const QString &logFilePath, QObject *parent = nullptr);
    ~FileApplicationLog() override;

    QString LogFormat(const QString &sText, const QString &sUnit, const QString &sFunction) override;
    void LogError(const QString &sText, bool bWrite) override;
    void LogInfo(const QString &sText, bool bWrite) override;
    void LogDebugInfo(const QString &sText, bool bWrite) override;

    QString logFilePath() const { return m_file.fileName(); }
    // Debug entries are written unless switched off here.
    void setDebugEnabled(bool enabled) { m_debugEnabled = enabled; }
    bool debugEnabled() const override { return m_debugEnabled; }
    // Errors also go to stderr unless switched off here (tests switch it off).
    void setStderrEnabled(bool enabled) { m_stderrEnabled = enabled; }

    // $XDG_STATE_HOME (or ~/.local/state) + "/hoai-tabellen/" + program name + ".log".
    static QString defaultLogFilePath();

private:
    void writeEntry(const QString &kind, const QString &sText);

    QFile m_file;
    bool m_openTried = false;
    bool m_debugEnabled = true;
    bool m_stderrEnabled = true;
};

} // namespace qz
