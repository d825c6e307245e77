// SPDX-License-Identifier: MIT

#include "Sys/cprg_UserLogin.h"

#include "Sys/cmod_Ini.h"
#include "platform/message_dialog.h"
#include "util/cmod_date.h"
#include "util/cmod_string.h"
#include "util/file_write.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSysInfo>

#include <pwd.h>
#include <unistd.h>

namespace {

// Reads the user profile from a chain of encrypted ini files into the fields of TUserLogin and
// derives paths, log flags and the user name from them on request. LiesIni() walks the chain: for
// each file it builds a TCryptIniFile and a Reader, whose key tables say which field a key fills
// and whether a later file may replace it. Getters such as DirBase() and DirTemp() compute from
// the current fields at each call, so a setter takes effect at once. The Uli and Inp value methods
// bypass those fields and open their ini file anew on each call. The input files lie in DirTemp(),
// so their place depends on what the profile has set before.
const QString kSection = QStringLiteral("USERLOGIN");
// Upper limit for LiesIni(), which also ends a chain that loops: a file whose MASTERULI names
// itself is read four times and then the walk stops.
constexpr int kMaxChainFiles = 4;

// True for "/x", "\x", "C:\x" and "c:/x". "C:x" has no separator after the colon and counts as
// relative.
bool isAbsoluteFileName(const QString &name)
{
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:[\\\\/]"));
    return name.startsWith(QLatin1Char('/')) || name.startsWith(QLatin1Char('\\')) || drive.match(name).hasMatch();
}

// Asks the password database for the effective user first; the environment variables USER and then
// LOGNAME serve only when there is no entry or its name is empty. The result is empty when all
// three fail.
QString loginName()
{
    // getpwuid() returns a pointer to static storage that a later call may overwrite, so the name
    // is copied into a QString at once.
    if (const passwd *pw = ::getpwuid(::geteuid()); pw && pw->pw_name && *pw->pw_name)
        return QString::fromLocal8Bit(pw->pw_name);
    const QString user = qEnvironmentVariable("USER");
    return user.isEmpty() ? qEnvironmentVariable("LOGNAME") : user;
}

} // namespace

// Reads the keys of one profile file into the component by the reading rules.
class TUserLogin::Reader
{
public:
    // Override lets each later file replace the value; KeepFirst leaves a field alone once it
    // holds something. With DIRTEMP=a, DBSERVER=x in the first file and DIRTEMP=b, DBSERVER=y in
    // the second, both read in full, the result is DIRTEMP a and DBSERVER y.
    enum class Rule { Override, KeepFirst };
    // One row of a key table. Exactly one of the three member pointers is set, and it decides both
    // how the text is converted and what counts as an empty field.
    struct Key {
        const char *name;
        Rule rule;
        QString TUserLogin::*text = nullptr;
        int TUserLogin::*number = nullptr;
        bool TUserLogin::*flag = nullptr;
    };

    // Keeps references only, so the component and the ini object must outlive the reader. In
    // LiesIni() the ini is declared before the reader in the same loop step.
    Reader(TUserLogin &login, const TCryptIniFile &ini) : m_login(login), m_ini(ini) {}

    // The keep-first keys, and those read first from the first file only.
    void readFirstFileKeys()
    {
        // Passes KeepFirst itself rather than the rule of the row.
        for (const Key &key : firstFileKeys())
            read(key, Rule::KeepFirst);
    }

    // Fills the fields from one file in table order. For the first file it runs after
    // readFirstFileKeys(), so keys that stand in both tables are read twice; with Override the
    // second read yields the same value.
    void readAllKeys()
    {
        for (const Key &key : allKeys())
            read(key, key.rule);
    }

    // Goes through value(), so macros are expanded before LiesIni() looks at the leading "#" or
    // "$".
    QString masterUli() const { return value("MASTERULI").trimmed(); }

private:
    static Key S(const char *name, Rule rule, QString TUserLogin::*field) { return Key{name, rule, field, nullptr, nullptr}; }
    static Key I(const char *name, Rule rule, int TUserLogin::*field) { return Key{name, rule, nullptr, field, nullptr}; }
    static Key B(const char *name, Rule rule, bool TUserLogin::*field) { return Key{name, rule, nullptr, nullptr, field}; }

    // Keys taken from the first file even when its MASTERULI starts with "#" and the rest of that
    // file is skipped. REPSERVER2 stands in this table only, so later files cannot set it.
    // REPSERVERTYP, REPSERVER and the SOAP keys are also in allKeys() with Override, so a later
    // file may still replace them.
    static const std::vector<Key> &firstFileKeys()
    {
        // Built once, on the first call, and shared by all readers. The rows may point to private
        // fields because Reader is a nested class.
        static const std::vector<Key> keys = {
            S("REPSERVERTYP", Rule::KeepFirst, &TUserLogin::m_sRepServerTyp),
            S("REPSERVER", Rule::KeepFirst, &TUserLogin::m_sRepServer),
            S("REPSERVER2", Rule::KeepFirst, &TUserLogin::m_sRepServer2),
            S("LOGPARAMETER", Rule::KeepFirst, &TUserLogin::m_sLogParameter),
            S("DIRTEMP", Rule::KeepFirst, &TUserLogin::m_sDirTemp),
            S("DIRUPGRADE", Rule::KeepFirst, &TUserLogin::m_sDirUpgrade),
            B("DIRUPGRADEFLAG", Rule::KeepFirst, &TUserLogin::m_bDirUpgradeFlag),
            S("NAMEUPGRADE", Rule::KeepFirst, &TUserLogin::m_sNameUpgrade),
            S("SOAPPORT", Rule::KeepFirst, &TUserLogin::m_sSoapPort),
            S("SOAPURL", Rule::KeepFirst, &TUserLogin::m_sSoapUrl),
            S("SOAPINTERFACE", Rule::KeepFirst, &TUserLogin::m_sSoapInterface),
        };
        return keys;
    }

    // Keys taken from every file of the chain that is read in full. A new profile value needs a
    // row here; if it is a number or a flag that must not survive a second read, it also needs a
    // reset at the start of LiesIni().
    static const std::vector<Key> &allKeys()
    {
        using R = Rule;
        static const std::vector<Key> keys = {
            S("VERSION", R::Override, &TUserLogin::m_sUliVersion),
            S("USER", R::Override, &TUserLogin::m_sUser),
            I("USERNR", R::Override, &TUserLogin::m_iUserNr),
            S("PASSWORD", R::Override, &TUserLogin::m_sPassword),
            S("APPUSER", R::Override, &TUserLogin::m_sAppUser),
            S("APPPASSWORD", R::Override, &TUserLogin::m_sAppPassword),
            S("DIRUPGRADE", R::KeepFirst, &TUserLogin::m_sDirUpgrade),
            B("DIRUPGRADEFLAG", R::KeepFirst, &TUserLogin::m_bDirUpgradeFlag),
            S("NAMEUPGRADE", R::KeepFirst, &TUserLogin::m_sNameUpgrade),
            S("LOGPARAMETER", R::KeepFirst, &TUserLogin::m_sLogParameter),
            S("DBTYPE", R::Override, &TUserLogin::m_sDbType),
            S("DBSERVER", R::Override, &TUserLogin::m_sDbServer),
            S("DBTABLESPACE", R::Override, &TUserLogin::m_sDbTableSpace),
            S("DBDATABASE", R::Override, &TUserLogin::m_sDbDatabase),
            S("DBDATABASEFILE", R::Override, &TUserLogin::m_sDbDatabaseFile),
            S("DBSID", R::Override, &TUserLogin::m_sDbSID),
            I("DBPORT", R::Override, &TUserLogin::m_iDbPort),
            B("DBDIREKT", R::Override, &TUserLogin::m_bDbDirekt),
            I("DBTIMEOUT", R::Override, &TUserLogin::m_iDbTimeout),
            S("DBENCRYPT", R::Override, &TUserLogin::m_sDbEncrypt),
            S("DBTLS", R::Override, &TUserLogin::m_sDbTls),
            S("DBTLSCA", R::Override, &TUserLogin::m_sDbTlsCa),
            S("DATADIR", R::Override, &TUserLogin::m_sDataDir),
            S("DBTYPE2", R::Override, &TUserLogin::m_sDbType2),
            S("DBSERVER2", R::Override, &TUserLogin::m_sDbServer2),
            S("DBTABLESPACE2", R::Override, &TUserLogin::m_sDbTableSpace2),
            S("DBDATABASE2", R::Override, &TUserLogin::m_sDbDatabase2),
            S("DBDATABASEFILE2", R::Override, &TUserLogin::m_sDbDatabaseFile2),
            S("DBSID2", R::Override, &TUserLogin::m_sDbSID2),
            I("DBPORT2", R::Override, &TUserLogin::m_iDbPort2),
            B("DBDIREKT2", R::Override, &TUserLogin::m_bDbDirekt2),
            S("DATADIR2", R::Override, &TUserLogin::m_sDataDir2),
            S("REPSERVERTYP", R::Override, &TUserLogin::m_sRepServerTyp),
            S("REPSERVER", R::Override, &TUserLogin::m_sRepServer),
            S("SOAPPORT", R::Override, &TUserLogin::m_sSoapPort),
            S("SOAPURL", R::Override, &TUserLogin::m_sSoapUrl),
            S("SOAPINTERFACE", R::Override, &TUserLogin::m_sSoapInterface),
            S("MASTERULI", R::Override, &TUserLogin::m_sMasterUli),
            S("LOGFILE", R::Override, &TUserLogin::m_sLogFile),
            S("KUNDE", R::Override, &TUserLogin::m_sKunde),
            S("EMAIL", R::Override, &TUserLogin::m_sVendorEMail),
            S("WEBSITE", R::Override, &TUserLogin::m_sVendorWebsite),
            S("DIRBASE", R::Override, &TUserLogin::m_sDirBase),
            S("DIRTEMP", R::KeepFirst, &TUserLogin::m_sDirTemp),
            S("DIRINI", R::Override, &TUserLogin::m_sDirIni),
            S("DIRREPO", R::Override, &TUserLogin::m_sDirRepo),
            S("DIRDOCS", R::Override, &TUserLogin::m_sDirDocs),
            S("DIRUSER", R::Override, &TUserLogin::m_sDirUser),
            S("DIRVORL", R::Override, &TUserLogin::m_sDirVorlagen),
            S("DIRPROJ", R::Override, &TUserLogin::m_sDirProjekt),
            I("COLORENABLED", R::Override, &TUserLogin::m_iQzmColorEnabled),
            I("COLORDISABLED", R::Override, &TUserLogin::m_iQzmColorDisabled),
            I("COLORFORCED", R::Override, &TUserLogin::m_iQzmColorForced),
            I("COLORCHANGED", R::Override, &TUserLogin::m_iQzmColorChanged),
            I("COLORCHANGEDDIS", R::Override, &TUserLogin::m_iQzmColorChangedDis),
            I("COLORWARNING1", R::Override, &TUserLogin::m_iQzmColorWarning1),
            I("COLORWARNING2", R::Override, &TUserLogin::m_iQzmColorWarning2),
            S("SIGNALPROGRAMM", R::Override, &TUserLogin::m_sSignalProgramm),
        };
        return keys;
    }

    // Gives the text of a key ready for its field: server lines joined, macros expanded except in
    // passwords. An absent key gives an empty text.
    QString value(const char *key) const
    {
        const QString name = QString::fromLatin1(key);
        QString text = m_ini.ReadString(kSection, name, QString());
        // The servers of a cluster may stand one per line: "DBSERVER=db1", "DBSERVER=db2", ...
        if (name == QLatin1String("DBSERVER") || name == QLatin1String("DBSERVER2")) {
            // Empty lines are dropped before counting, so "db1", "" and "db2" become "db1,db2".
            // With fewer than two servers left, the result of ReadString() stands.
            QStringList servers = m_ini.ReadStrings(kSection, name);
            servers.removeAll(QString());
            if (servers.size() > 1)
                text = servers.join(QLatin1Char(','));
        }
        // Passwords are taken as written: "%APPDATA%" in one is no folder.
        if (name == QLatin1String("PASSWORD") || name == QLatin1String("APPPASSWORD"))
            return text;
        // Expansion comes after the join, so macros work in each server of a list.
        return qz::expandPathMacros(text, m_login.m_oMacroFolders);
    }

    // Tells KeepFirst whether a field is taken. Zero and false count as empty: DIRUPGRADEFLAG=0 in
    // the first file does not stop a later file from setting it to 1.
    bool holdsValue(const Key &key) const
    {
        if (key.text)
            return !(m_login.*key.text).isEmpty();
        if (key.number)
            return m_login.*key.number != 0;
        return m_login.*key.flag;
    }

    // Stores one key in its field. The rule is a parameter because readFirstFileKeys() sets its
    // own; a key that is absent, or whose text is empty after expansion, changes nothing.
    void read(const Key &key, Rule rule)
    {
        // Checked before the value is fetched, so a field that is already held costs no lookup.
        if (rule == Rule::KeepFirst && holdsValue(key))
            return;
        const QString text = value(key.name);
        if (text.isEmpty())
            return;  // an empty result keeps the current value
        // Text is stored untrimmed. A flag is true for "1" only, spaces around it allowed; "true"
        // or "2" gives false.
        if (key.text)
            m_login.*key.text = text;
        else if (key.number)
            m_login.*key.number = TextToIntSafe(text);
        else
            m_login.*key.flag = text.trimmed() == QLatin1String("1");
    }

    TUserLogin &m_login;
    const TCryptIniFile &m_ini;
};

TUserLogin::TUserLogin(QObject *AOwner) : QObject(AOwner), m_oMacroFolders(qz::PathMacroFolders::system())
{
    // Without an owner there are no siblings to look for, and nothing is deleted.
    if (AOwner) {
        bool removed = false;
        // The list is a copy, so deleting a child, which removes it from its owner, does not
        // disturb the loop. The new object is already a child of AOwner here and appears in the
        // list, hence the test against this.
        const auto others = AOwner->findChildren<TUserLogin *>(QString(), Qt::FindDirectChildrenOnly);
        for (TUserLogin *other : others) {
            if (other == this)
                continue;
            delete other;
            removed = true;
        }
        // Shown after the loop, so there is one message however many components were deleted.
        if (removed)
            qz::showMessage(qz::MessageKind::Error, QStringLiteral("Fehler"),
                            QStringLiteral("Sorry, but only one component of this type allowed.\r"
                                           "Previous components of this type will be deleted."));
    }
}

TUserLogin::~TUserLogin() = default;

void TUserLogin::Loaded()
{
    // These conditions hold back only the automatic read; a direct call of LiesIni() reads the
    // profile in either case.
    if (m_bDesigning || m_eUserLoginModus == umManual)
        return;
    LiesIni();
}

void TUserLogin::LiesIni()
{
    // An explicit file name wins, with its macros expanded; a blank one means the profile next to
    // the program.
    QString file = m_sUliFileName.trimmed().isEmpty()
        ? programUliFile()
        : qz::expandPathMacros(m_sUliFileName.trimmed(), m_oMacroFolders);

    // Numbers and flags go back to zero so that a second read does not keep them when the profile
    // no longer has the key. For DIRUPGRADEFLAG this is needed twice over: a flag left true would
    // count as held and KeepFirst would never read it again.
    m_bDirUpgradeFlag = false;
    m_iUserNr = 0;
    m_iDbPort = 0;
    m_bDbDirekt = false;
    m_iDbTimeout = 0;
    m_iDbPort2 = 0;
    m_bDbDirekt2 = false;
    m_bUliValid = false;
    m_sUliError.clear();

    // Ends in one of three ways: a MASTERULI without "#" or "$", a prefix with no name behind it,
    // or the file limit.
    for (int step = 0; step < kMaxChainFiles && !file.isEmpty(); ++step) {
        const TCryptIniFile ini(file, 1, cymqzblow);
        // A chain file that is there but cannot be read reads as empty; the first such is told.
        if (m_sUliError.isEmpty() && !ini.ErrorText().isEmpty())
            m_sUliError = ini.ErrorText();
        Reader reader(*this, ini);
        if (step == 0) {
            // UliValid() speaks for the first file alone; trouble in a later one shows only in
            // UliError().
            m_bUliValid = ini.Loaded();
            reader.readFirstFileKeys();
        }
        // Picks how this file counts. "#site.uli" skips all but the first-file keys and goes on to
        // site.uli; "$site.uli" takes this file in full and lets site.uli override it; anything
        // else, empty included, takes the file and ends the chain.
        const QString master = reader.masterUli();
        QString next;
        if (master.startsWith(QLatin1Char('#'))) {
            next = master.mid(1).trimmed();
        } else if (master.startsWith(QLatin1Char('$'))) {
            reader.readAllKeys();
            next = master.mid(1).trimmed();
        } else {
            reader.readAllKeys();
            break;
        }
        // An empty name, as from a lone "#", makes the loop condition fail.
        file = next.isEmpty() ? QString() : chainFile(next);
    }
}

// With the chain directory "/srv/p/", "site.uli" becomes "/srv/p/site.uli", while "/etc/site.uli"
// stays as it is. Plain joining works because chainDirectory() ends with "/".
QString TUserLogin::chainFile(const QString &sName) const
{
    const QString name = qz::normalizeSeparators(sName);
    return isAbsoluteFileName(name) ? name : chainDirectory() + name;
}

QString TUserLogin::chainDirectory() const
{
    return m_sChainDirectory.isEmpty() ? programDirectory() : qz::normalizeDirectory(m_sChainDirectory);
}

QString TUserLogin::programFilePath() const
{
    return m_sProgramFilePath.isEmpty() ? QCoreApplication::applicationFilePath() : m_sProgramFilePath;
}

// Moves the program, and with it the default profile, directories and input files. Only the two
// macro folders that depend on the program are replaced, so other folders set by
// setPathMacroFolders() stay. Calling that method afterwards replaces these two as well.
void TUserLogin::setProgramFilePath(const QString &sPath)
{
    m_sProgramFilePath = sPath;
    // Uses programFilePath() and not sPath, so an empty path falls back to the running executable;
    // the field must therefore be set first.
    const qz::PathMacroFolders program = qz::PathMacroFolders::forProgram(programFilePath());
    m_oMacroFolders.exePath = program.exePath;
    m_oMacroFolders.programFiles = program.programFiles;
}

QString TUserLogin::programDirectory() const
{
    return qz::normalizeDirectory(QFileInfo(programFilePath()).absolutePath());
}

// "/opt/app/tool" and "/opt/app/tool.exe" both give "/opt/app/tool.uli". Only the last suffix is
// cut: "tool.v2.exe" gives "tool.v2.uli".
QString TUserLogin::programUliFile() const
{
    const QFileInfo info(programFilePath());
    const QString base = info.suffix().isEmpty() ? info.fileName() : info.completeBaseName();
    return programDirectory() + base + QLatin1String(".uli");
}

QString TUserLogin::MasterUli() const
{
    if (m_sMasterUli.isEmpty())
        return QString();
    if (m_sMasterUli.startsWith(QLatin1Char('$')))
        return m_sMasterUli.mid(1);
    return chainDirectory() + m_sMasterUli;
}

QString TUserLogin::DirBase() const
{
    // The reader has already expanded values from the profile; this covers those given through
    // SetDirBase() or written to the field directly.
    const QString value = qz::expandPathMacros(m_sDirBase, m_oMacroFolders);
    return value.isEmpty() ? programDirectory() : qz::normalizeDirectory(value);
}

// With DirBase() "/opt/app/", an empty value and the default "Ausgaben" give "/opt/app/Ausgaben/";
// "$/var/out" gives "/var/out/". Without the "$" even a value that starts with "/" is appended to
// DirBase().
QString TUserLogin::subDirectory(const QString &sValue, const QString &sDefault) const
{
    QString value = qz::expandPathMacros(sValue, m_oMacroFolders);
    if (value.isEmpty())
        value = sDefault;
    if (value.startsWith(QLatin1Char('$')))
        return qz::normalizeDirectory(value.mid(1));
    return qz::normalizeDirectory(DirBase() + value);
}

QString TUserLogin::DirTemp() const { return subDirectory(m_sDirTemp, QStringLiteral("Ausgaben")); }
// The default is empty, so DirIni() is DirBase() itself unless DIRINI is set.
QString TUserLogin::DirIni() const { return subDirectory(m_sDirIni, QString()); }
QString TUserLogin::DirRepo() const { return subDirectory(m_sDirRepo, QStringLiteral("Berichte")); }
QString TUserLogin::DirDocs() const { return subDirectory(m_sDirDocs, QStringLiteral("Dokumente")); }
QString TUserLogin::DirUser() const { return subDirectory(m_sDirUser, QStringLiteral("User")); }
QString TUserLogin::DirVorlagen() const { return subDirectory(m_sDirVorlagen, QStringLiteral("Vorlagen")); }
QString TUserLogin::DirProjekt() const { return subDirectory(m_sDirProjekt, QStringLiteral("Vorlagen")); }

QString TUserLogin::UserNameForDb() const
{
    switch (m_eUserNameCalc) {
    case ucComputerName:
        return QSysInfo::machineHostName();
    case ucWinUserName:
        return loginName();
    case ucFixNameFromHere:
        return m_sUserNameForDbFix;
    }
    // Reached only if the field holds a number outside the enum.
    return QString();
}

// Judges the settings without opening a connection. The profile next to the program must exist,
// even when UliFileName names another. For ADOMDB the database file must exist too; for other
// types a database name that is not blank is enough.
bool TUserLogin::DbExists() const
{
    if (!QFileInfo(programUliFile()).isFile())
        return false;
    if (m_sDbType.trimmed().toUpper() == QLatin1String("ADOMDB")) {
        const QString file = m_sDbDatabaseFile.trimmed();
        return !file.isEmpty() && QFileInfo(file).isFile();
    }
    return !m_sDbDatabase.trimmed().isEmpty();
}

// Compares whole words without regard to case: "LogAufDb; loginfo" matches LOGAUFDB and LOGINFO,
// but "LOGAUFDBX" does not match LOGAUFDB. sWord must be given in upper case, since only the
// profile's text is converted.
bool TUserLogin::hasLogWord(const QString &sWord) const
{
    const QStringList words = m_sLogParameter.trimmed().toUpper().split(QLatin1Char(';'));
    for (const QString &word : words)
        if (word.trimmed() == sWord)
            return true;
    return false;
}

bool TUserLogin::LogAufDb() const { return hasLogWord(QStringLiteral("LOGAUFDB")); }
bool TUserLogin::LogAufFile() const { return hasLogWord(QStringLiteral("LOGAUFFILE")); }
bool TUserLogin::LogAufDebug() const { return hasLogWord(QStringLiteral("LOGAUFDEBUG")); }
bool TUserLogin::LogInfo() const { return hasLogWord(QStringLiteral("LOGINFO")); }

// ---- free values of the profile next to the program

QString TUserLogin::uliValueFile() const
{
    QString file = programUliFile();
    const TCryptIniFile ini(file, 1, cymqzblow);
    const QString master = qz::expandPathMacros(ini.ReadString(kSection, QStringLiteral("MASTERULI"), QString()),
                                                m_oMacroFolders).trimmed();
    if (master.startsWith(QLatin1Char('#')) || master.startsWith(QLatin1Char('$'))) {
        const QString next = master.mid(1).trimmed();
        if (!next.isEmpty())
            return chainFile(next);
    }
    return file;
}

QString TUserLogin::GetUliValueS(const QString &sSection, const QString &sCode, const QString &Value) const
{
    const QString file = uliValueFile();
    if (!QFileInfo(file).isFile())
        return Value;
    return TCryptIniFile(file, 1, cymqzblow).ReadString(sSection, sCode, Value);
}

QString TUserLogin::PutUliValueS(const QString &sSection, const QString &sCode, const QString &Value) const
{
    TCryptIniFile ini(uliValueFile(), 1, cymqzblow);
    if (QString error = ini.WriteString(sSection, sCode, Value); !error.isEmpty())
        return error;
    return ini.UpdateFile() ? QString() : ini.ErrorText();
}

// ---- the user's input files

QString TUserLogin::inputFile(const QString &sOtherName) const
{
    QString name = sOtherName.trimmed();
    if (name.isEmpty()) {
        const QFileInfo info(programFilePath());
        name = info.suffix().isEmpty() ? info.fileName() : info.completeBaseName();
    }
    return DirTemp() + name + QLatin1String(".inp");
}

std::optional<QString> TUserLogin::readInput(const QString &sSection, const QString &sCode, const QString &sOtherName) const
{
    const QString file = inputFile(sOtherName);
    if (!QFileInfo(file).isFile())
        return std::nullopt;
    const TCryptIniFile ini(file, 1, cymNo);
    if (!ini.ValueExists(sSection, sCode))
        return std::nullopt;
    return ini.ReadString(sSection, sCode, QString());
}

QString TUserLogin::writeInput(const QString &sSection, const QString &sCode, const QString &sOtherName, const QString &sValue) const
{
    const QString file = inputFile(sOtherName);
    if (QString error = qz::makeFolders(QFileInfo(file).absolutePath(), qz::NewFileAccess::OwnerOnly); !error.isEmpty())
        return error;
    TCryptIniFile ini(file, 1, cymNo);
    if (QString error = ini.WriteString(sSection, sCode, sValue); !error.isEmpty())
        return error;
    return ini.UpdateFile() ? QString() : ini.ErrorText();
}

QString TUserLogin::GetInpValueS(const QString &sSection, const QString &sCode, const QString &sOtherName, const QString &Value) const
{
    return readInput(sSection, sCode, sOtherName).value_or(Value);
}

int TUserLogin::GetInpValueI(const QString &sSection, const QString &sCode, const QString &sOtherName, int Value) const
{
    const auto text = readInput(sSection, sCode, sOtherName);
    return text ? TextToIntDef(*text, Value) : Value;
}

double TUserLogin::GetInpValueD(const QString &sSection, const QString &sCode, const QString &sOtherName, double Value) const
{
    const auto text = readInput(sSection, sCode, sOtherName);
    if (!text || !IsTimestamp(*text, true))
        return Value;
    return TimestampToDateTime(*text);
}

bool TUserLogin::GetInpValueB(const QString &sSection, const QString &sCode, const QString &sOtherName, bool Value) const
{
    const auto text = readInput(sSection, sCode, sOtherName);
    return text ? TextToIntDef(*text, Value ? 1 : 0) != 0 : Value;
}

double TUserLogin::GetInpValueR(const QString &sSection, const QString &sCode, const QString &sOtherName, double Value) const
{
    const auto text = readInput(sSection, sCode, sOtherName);
    return text ? TextToFloatDef(*text, Value) : Value;
}

QString TUserLogin::PutInpValueS(const QString &sSection, const QString &sCode, const QString &sOtherName, const QString &Value) const
{
    return writeInput(sSection, sCode, sOtherName, Value);
}

QString TUserLogin::PutInpValueI(const QString &sSection, const QString &sCode, const QString &sOtherName, int Value) const
{
    return writeInput(sSection, sCode, sOtherName, QString::number(Value));
}

QString TUserLogin::PutInpValueD(const QString &sSection, const QString &sCode, const QString &sOtherName, double Value) const
{
    return writeInput(sSection, sCode, sOtherName, DateTimeToTimestamp(Value));
}

QString TUserLogin::PutInpValueB(const QString &sSection, const QString &sCode, const QString &sOtherName, bool Value) const
{
    return writeInput(sSection, sCode, sOtherName, Value ? QStringLiteral("1") : QStringLiteral("0"));
}

QString TUserLogin::PutInpValueR(const QString &sSection, const QString &sCode, const QString &sOtherName, double Value) const
{
    return writeInput(sSection, sCode, sOtherName, FloatToText(false, Value));
}
