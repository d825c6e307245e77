// SPDX-License-Identifier: MIT

#include "platform/application_log.h"

#include "util/cmod_string.h"
#include "util/file_write.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QSysInfo>

#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#ifndef QZ_PROJECT_VERSION
// Used when the build defines no version; it keeps the four-number form that the version field of
// a log line has.
#define QZ_PROJECT_VERSION "0.0.0.0"
#endif

namespace qz {

namespace {

// Builds "APPLOG;" lines from text plus facts about the running program, strips such lines back to
// their message, and appends entries to a log file. The program facts are read on first use and
// shared by the formatted lines and the default log path. The log methods of FileApplicationLog
// check their switches and then meet in writeEntry(), which opens the file at the first entry and
// formats, flattens and flushes each one. One failed opening is remembered, and later entries are
// then dropped without an error.
QString runningProgramPath()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationFilePath();
    // Without an application object Qt cannot tell the path, so the link to the running executable
    // is resolved. This lets log lines be formatted before QCoreApplication exists.
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
}

ProgramFacts readProgramFacts()
{
    ProgramFacts facts;
    facts.filePath = runningProgramPath();
    facts.version = QStringLiteral(QZ_PROJECT_VERSION);
    const QDateTime modified = QFileInfo(facts.filePath).lastModified();
    facts.fileModified = QLocale::c().toString(modified, QStringLiteral("dd.MM.yyyy HH:mm:ss"));
    facts.hostName = QSysInfo::machineHostName();
    return facts;
}

} // namespace

const ProgramFacts &programFacts()
{
    // The first call fixes the values for the rest of the run; a program file replaced later does
    // not change them.
    static const ProgramFacts facts = readProgramFacts();
    return facts;
}

bool isLogLine(const QString &sText)
{
    return sText.startsWith(QLatin1String("APPLOG;"));
}

QString formatLogLine(const QString &sText, const QString &sUnit, const QString &sFunction)
{
    if (isLogLine(sText))
        return sText;
    const ProgramFacts &facts = programFacts();
    const QString now = QLocale::c().toString(QDateTime::currentDateTime(), QStringLiteral("yyyyMMddHHmmss"));
    const QChar sep = QLatin1Char(';');
    return QLatin1String("APPLOG;") + now + sep + facts.filePath + sep + facts.version + sep + facts.fileModified + sep
           + facts.hostName + sep + sUnit + sep + sFunction + sep + sText + sep;
}

QString logLineMessage(const QString &sText)
{
    static const QLatin1String kStart("APPLOG;");
    constexpr int kLeadingFields = 7;   // after "APPLOG": time, path, version, modified, host, unit, function
    QString sMessage = sText;
    int iLines = 0;
    // The search resumes at i, not behind it, because the text that moved up after the removal may
    // itself begin with "APPLOG;".
    for (qsizetype i = sMessage.indexOf(kStart); i >= 0; i = sMessage.indexOf(kStart, i)) {
        qsizetype iEnd = i + kStart.size();
        for (int f = 0; f < kLeadingFields && iEnd >= 0; ++f) {
            iEnd = sMessage.indexOf(QLatin1Char(';'), iEnd);
            if (iEnd >= 0)
                ++iEnd;
        }
        if (iEnd < 0)
            break;   // not a whole log line: left as it is
        sMessage.remove(i, iEnd - i);
        ++iLines;
    }
    // Each line closes with ";"; nested ones close together at the end.
    for (; iLines > 0 && sMessage.endsWith(QLatin1Char(';')); --iLines)
        sMessage.chop(1);
    return sMessage;
}

FileApplicationLog::FileApplicationLog(QObject *parent) : FileApplicationLog(defaultLogFilePath(), parent) {}

FileApplicationLog::FileApplicationLog(const QString &logFilePath, QObject *parent)
    : ApplicationLog(parent), m_file(logFilePath)
{
}

FileApplicationLog::~FileApplicationLog() = default;

QString FileApplicationLog::defaultLogFilePath()
{
    QString stateHome = qEnvironmentVariable("XDG_STATE_HOME");
    // A relative XDG_STATE_HOME is ignored like an empty one; otherwise the log's place would
    // depend on the working directory.
    if (stateHome.isEmpty() || !QDir::isAbsolutePath(stateHome))
        stateHome = QDir::homePath() + QLatin1String("/.local/state");
    QString program = QFileInfo(programFacts().filePath).completeBaseName();
    if (program.isEmpty())
        program = QStringLiteral("qz");
    return stateHome + QLatin1String("/hoai-tabellen/") + program + QLatin1String(".log");
}

QString FileApplicationLog::LogFormat(const QString &sText, const QString &sUnit, const QString &sFunction)
{
    return formatLogLine(sText, sUnit, sFunction);
}

void FileApplicationLog::LogError(const QString &sText, bool bWrite)
{
    if (!bWrite)
        return;
    if (m_stderrEnabled) {
        std::fprintf(stderr, "%s\n", qUtf8Printable(sText));
        std::fflush(stderr);
    }
    writeEntry(QStringLiteral("ERROR"), sText);
}

void FileApplicationLog::LogInfo(const QString &sText, bool bWrite)
{
    if (bWrite)
        writeEntry(QStringLiteral("INFO"), sText);
}

void FileApplicationLog::LogDebugInfo(const QString &sText, bool bWrite)
{
    if (bWrite && m_debugEnabled)
        writeEntry(QStringLiteral("DEBUG"), sText);
}

void FileApplicationLog::writeEntry(const QString &kind, const QString &sText)
{
    if (!m_file.isOpen()) {
        if (m_openTried)
            return;
        // Set before the attempt, so that each failure below is final for this object and later
        // entries do not retry the opening.
        m_openTried = true;
        // The log holds failing statements with their values (personal data):
        // it is for its owner only, 0600 in folders of 0700, and a symbolic
        // link in its place is not followed.  An older log that others could read is closed to them.
        if (!makeFolders(QFileInfo(m_file.fileName()).absolutePath(), NewFileAccess::OwnerOnly).isEmpty())
            return;
        const int fd = ::open(QFile::encodeName(m_file.fileName()).constData(),
                              O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR);
        if (fd < 0)
            return;
        struct stat st {};
        // The check is made on the opened descriptor, so it concerns the very file that will be
        // written. Devices and other non-regular files are refused.
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            ::close(fd);
            return;
        }
        // Only the owner's bits stay: 0644 becomes 0600.
        if ((st.st_mode & (S_IRWXG | S_IRWXO)) && st.st_uid == ::geteuid())
            ::fchmod(fd, st.st_mode & ~mode_t(S_IRWXG | S_IRWXO));
        // With AutoCloseHandle m_file closes the descriptor later; if the opening fails, it is
        // still ours to close.
        if (!m_file.open(fd, QIODevice::WriteOnly | QIODevice::Append, QFileDevice::AutoCloseHandle)) {
            ::close(fd);
            return;
        }
    }
    // Line breaks are replaced after formatting and the final one is added last, so it alone ends
    // the entry. Text that was formatted earlier keeps its own unit and function; other text gets
    // both fields empty.
    const QString line = kind + QLatin1Char(';') + lineBreaksAsMarks(formatLogLine(sText, QString(), QString())) + QLatin1Char('\n');
    m_file.write(line.toUtf8());
    // Hands the entry to the system at once, so that it is not lost in the buffer if the program
    // crashes.
    m_file.flush();
}

} // namespace qz
