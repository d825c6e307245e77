// SPDX-License-Identifier: MIT
// The user profile: file chains built in temporary directories for every
// chain and reading rule, directories, flags, free values and input files.

#include "Sys/cmod_Ini.h"
#include "Sys/cprg_UserLogin.h"
#include "platform/message_dialog.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QSysInfo>

#include "tests/common/builtin_keys_test.h"
#include "tests/common/message_recording.h"
#include "tests/common/qt_gtest_printers.h"
#include "tests/common/test_files.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using Values = std::map<QString, QString>;

// Gives each test a TUserLogin that takes bin/prog in the temporary directory for its program, so
// its first profile is bin/prog.uli. A test writes its files with profile(), calls LiesIni() and
// compares the getters; nothing is read before that call.
class UserLoginTest : public qz::test::BuiltInKeysTest
{
protected:
    void SetUp() override
    {
        BuiltInKeysTest::SetUp();
        // A fatal failure in the base class only leaves the base's SetUp(), so without this check
        // the setup would go on with a directory that may not exist.
        if (HasFatalFailure())
            return;
        QDir(dir.path()).mkpath(QStringLiteral("bin"));
        // Ends in a slash, as DirBase() and the %EXE_PATH% macro do, so file names are appended to
        // it directly.
        programDir = dir.filePath(QStringLiteral("bin")) + QLatin1Char('/');
        // The program file itself is not created; its path is enough to derive prog.uli and, for
        // input values, prog.inp.
        login.setProgramFilePath(programDir + QStringLiteral("prog"));
    }

    // A profile file in the program's directory (or at an absolute path).
    QString profile(const QString &name, const Values &values, const QString &section = QStringLiteral("USERLOGIN"))
    {
        QString path = QDir::isAbsolutePath(name) ? name : programDir + name;
        // Profiles are written encrypted. The values come from a map, so a key can occur once per
        // file; a test that needs repeated lines writes the file by hand.
        TCryptIniFile ini(path, 1, cymqzblow);
        for (const auto &[key, value] : values)
            ini.WriteString(section, key, value);
        // EXPECT and not ASSERT, since ASSERT can only be used in a function that returns void.
        EXPECT_TRUE(ini.UpdateFile());
        return path;
    }
    QString prop(const char *name) const { return login.property(name).toString(); }

    QString programDir;
    TUserLogin login;
};

TEST_F(UserLoginTest, MissingProfileKeepsEveryDefault)
{
    // Set beforehand to show that reading without a profile does not clear a text that the program
    // has already set.
    login.SetUser(QStringLiteral("preset"));
    login.LiesIni();
    EXPECT_FALSE(login.UliValid());
    EXPECT_EQ(login.User(), QStringLiteral("preset"));
    EXPECT_EQ(login.QzmColorEnabled(), 0xF5F5F5);
    EXPECT_EQ(login.QzmColorDisabled(), 0xC8D0D4);
    EXPECT_EQ(login.QzmColorForced(), 0xF4DEA4);
    EXPECT_EQ(login.QzmColorChanged(), 0xC0FFFF);
    EXPECT_EQ(login.QzmColorChangedDis(), 0x80E0E0);
    EXPECT_EQ(login.QzmColorWarning1(), 0xFF0000);
    EXPECT_EQ(login.QzmColorWarning2(), 0xFF0000);
    // With no base directory set, the program's own directory takes its place.
    EXPECT_EQ(login.DirBase(), programDir);
}

// The TLS settings of a MySQL/MariaDB connection are read with the other connection keys.
TEST_F(UserLoginTest, TlsSettingsAreRead)
{
    profile(QStringLiteral("prog.uli"), {{"DBTLS", "verify"}, {"DBTLSCA", "/etc/ssl/buero-ca.pem"}});
    login.LiesIni();
    EXPECT_EQ(login.m_sDbTls, QStringLiteral("verify"));
    EXPECT_EQ(login.m_sDbTlsCa, QStringLiteral("/etc/ssl/buero-ca.pem"));
}

// Every key of the profile lands in its property.
// The servers of a cluster, one per line in a profile written by hand: DBSERVER
// holds them all, in their order, as the database layer's list.
TEST_F(UserLoginTest, ServersOnePerLineAreOneList)
{
    QFile file(programDir + QStringLiteral("prog.uli"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Written as plain text: LiesIni() reads an unencrypted profile just like an encrypted one.
    // DBSERVER stands on four lines here, one of them empty.
    file.write("[USERLOGIN]\r\nDBTYPE=MYSQL\r\nDBSERVER=db1:3307\r\nDBSERVER=db2\r\nDBSERVER=\r\nDBSERVER=db3\r\n"
               "DBSERVER2=solo\r\n");
    file.close();
    login.LiesIni();
    // The lines are joined with commas in file order, the port stays with its server and the empty
    // line adds no entry: db1:3307, db2, nothing, db3 gives three servers. DBSERVER2 is a key of
    // its own and does not join the list.
    EXPECT_EQ(login.m_sDbServer, QStringLiteral("db1:3307,db2,db3"));
    EXPECT_EQ(login.m_sDbServer2, QStringLiteral("solo"));
}

TEST_F(UserLoginTest, SingleFileFillsEveryProperty)
{
    // One row per key: the ini key, the Qt property it has to reach, the text in the file and the
    // value expected from the property.
    struct Case { const char *key; const char *property; const char *value; QVariant expected; };
    const Case cases[] = {
        {"VERSION", "UliVersion", "2.1", QStringLiteral("2.1")},
        {"USER", "User", "MM", QStringLiteral("MM")},
        {"USERNR", "UserNr", "42", 42},
        {"PASSWORD", "Password", "pw", QStringLiteral("pw")},
        {"APPUSER", "AppUser", "au", QStringLiteral("au")},
        {"APPPASSWORD", "AppPassword", "ap", QStringLiteral("ap")},
        {"DIRUPGRADE", "DirUpgrade", "upg", QStringLiteral("upg")},
        {"DIRUPGRADEFLAG", "DirUpgradeFlag", "1", true},
        {"NAMEUPGRADE", "NameUpgrade", "nu", QStringLiteral("nu")},
        {"LOGPARAMETER", "LogParameter", "LOGINFO", QStringLiteral("LOGINFO")},
        {"DBTYPE", "DbType", "MYSQL", QStringLiteral("MYSQL")},
        {"DBSERVER", "DbServer", "db.local", QStringLiteral("db.local")},
        {"DBTABLESPACE", "DbTableSpace", "ts", QStringLiteral("ts")},
        {"DBDATABASE", "DbDatabase", "hoai", QStringLiteral("hoai")},
        {"DBDATABASEFILE", "DbDatabaseFile", "f.mdb", QStringLiteral("f.mdb")},
        {"DBSID", "DbSID", "ORCL", QStringLiteral("ORCL")},
        {"DBPORT", "DbPort", "3306", 3306},
        {"DBDIREKT", "DbDirekt", "1", true},
        {"DATADIR", "DataDir", "data", QStringLiteral("data")},
        {"DBTYPE2", "DbType2", "SQLITE", QStringLiteral("SQLITE")},
        {"DBSERVER2", "DbServer2", "s2", QStringLiteral("s2")},
        {"DBTABLESPACE2", "DbTableSpace2", "ts2", QStringLiteral("ts2")},
        {"DBDATABASE2", "DbDatabase2", "d2", QStringLiteral("d2")},
        {"DBDATABASEFILE2", "DbDatabaseFile2", "f2", QStringLiteral("f2")},
        {"DBSID2", "DbSID2", "sid2", QStringLiteral("sid2")},
        {"DBPORT2", "DbPort2", "1521", 1521},
        {"DBDIREKT2", "DbDirekt2", "1", true},
        {"DATADIR2", "DataDir2", "dd2", QStringLiteral("dd2")},
        {"REPSERVERTYP", "RepServerTyp", "rt", QStringLiteral("rt")},
        {"REPSERVER", "RepServer", "rs", QStringLiteral("rs")},
        {"REPSERVER2", "RepServer2", "rs2", QStringLiteral("rs2")},
        {"SOAPPORT", "SoapPort", "8080", QStringLiteral("8080")},
        {"SOAPURL", "SoapUrl", "http://x", QStringLiteral("http://x")},
        {"SOAPINTERFACE", "SoapInterface", "si", QStringLiteral("si")},
        {"LOGFILE", "LogFile", "log.txt", QStringLiteral("log.txt")},
        {"KUNDE", "Kunde", "Kunde GmbH", QStringLiteral("Kunde GmbH")},
        {"EMAIL", "VendorEMail", "a@b.de", QStringLiteral("a@b.de")},
        {"WEBSITE", "VendorWebsite", "www.b.de", QStringLiteral("www.b.de")},
        {"SIGNALPROGRAMM", "SignalProgramm", "sig", QStringLiteral("sig")},
        {"COLORENABLED", "QzmColorEnabled", "255", 255},
        {"COLORDISABLED", "QzmColorDisabled", "1", 1},
        {"COLORFORCED", "QzmColorForced", "2", 2},
        {"COLORCHANGED", "QzmColorChanged", "3", 3},
        {"COLORCHANGEDDIS", "QzmColorChangedDis", "4", 4},
        {"COLORWARNING1", "QzmColorWarning1", "5", 5},
        {"COLORWARNING2", "QzmColorWarning2", "6", 6},
    };
    Values values;
    // The rows go into one profile with differing texts, so a key that lands in a neighbour's
    // property shows up in the comparison.
    for (const Case &c : cases)
        values[QString::fromLatin1(c.key)] = QString::fromUtf8(c.value);
    profile(QStringLiteral("prog.uli"), values);
    login.LiesIni();
    EXPECT_TRUE(login.UliValid());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.key);
        const QVariant actual = login.property(c.property);
        // property() returns an invalid QVariant for an unknown name, so a misspelt or removed
        // property is reported as such and not as a wrong value.
        ASSERT_TRUE(actual.isValid());
        // Both sides are compared as text. A flag still has to be a bool: DBDIREKT=1 must give
        // "true", while a property that merely held the text would give "1".
        EXPECT_EQ(actual.toString(), c.expected.toString());
    }
}

TEST_F(UserLoginTest, DirectoryKeysFillTheDirectories)
{
    profile(QStringLiteral("prog.uli"), {{"DIRBASE", "$ignored"}, {"DIRTEMP", "tmp"}, {"DIRINI", "ini"}, {"DIRREPO", "rep"},
                                         {"DIRDOCS", "docs"}, {"DIRUSER", "usr"}, {"DIRVORL", "vorl"}, {"DIRPROJ", "proj"}});
    login.LiesIni();
    // The field keeps the text as it was read, with the dollar sign; the getters turn it into a
    // path later.
    EXPECT_EQ(login.m_sDirBase, QStringLiteral("$ignored"));
    // Set after reading, and the directories below still follow it: a getter joins base and name
    // when it is called. "/base" and "tmp" give "/base/tmp/", with the missing slashes added.
    login.SetDirBase(QStringLiteral("/base"));
    EXPECT_EQ(login.DirTemp(), QStringLiteral("/base/tmp/"));
    EXPECT_EQ(login.DirIni(), QStringLiteral("/base/ini/"));
    EXPECT_EQ(login.DirRepo(), QStringLiteral("/base/rep/"));
    EXPECT_EQ(login.DirDocs(), QStringLiteral("/base/docs/"));
    EXPECT_EQ(login.DirUser(), QStringLiteral("/base/usr/"));
    EXPECT_EQ(login.DirVorlagen(), QStringLiteral("/base/vorl/"));
    EXPECT_EQ(login.DirProjekt(), QStringLiteral("/base/proj/"));
}

TEST_F(UserLoginTest, HashChainTakesEveryKeyFromTheSecondFile)
{
    // "#" hands over to the named file: USER and DBTYPE of this file are dropped, not merged with
    // those of master.uli.
    profile(QStringLiteral("prog.uli"), {{"MASTERULI", "#master.uli"}, {"USER", "first"}, {"DBTYPE", "MSSQL"}});
    profile(QStringLiteral("master.uli"), {{"USER", "second"}, {"DBTYPE", "MYSQL"}, {"DBPORT", "3306"}});
    login.LiesIni();
    EXPECT_EQ(login.User(), QStringLiteral("second"));
    EXPECT_EQ(login.DbType(), QStringLiteral("MYSQL"));
    EXPECT_EQ(login.DbPort(), 3306);
    EXPECT_TRUE(login.UliValid());
}

// The first file's keep-first keys are read even when it redirects with "#".
TEST_F(UserLoginTest, HashChainStillReadsTheFirstFilesKeepFirstKeys)
{
    // Three rules meet here. DIRTEMP keeps the first file's value, REPSERVER2 is taken from the
    // first file alone, and REPSERVER is read from the first file but replaced by a later one that
    // has it.
    profile(QStringLiteral("prog.uli"), {{"MASTERULI", "#master.uli"}, {"DIRTEMP", "local-tmp"}, {"REPSERVER2", "r2"},
                                         {"REPSERVER", "rep-first"}});
    profile(QStringLiteral("master.uli"), {{"DIRTEMP", "master-tmp"}, {"REPSERVER", "rep-master"}, {"REPSERVER2", "ignored"}});
    login.LiesIni();
    EXPECT_EQ(login.m_sDirTemp, QStringLiteral("local-tmp"));
    EXPECT_EQ(login.RepServer2(), QStringLiteral("r2"));
    EXPECT_EQ(login.RepServer(), QStringLiteral("rep-master"));  // first file, then override
}

TEST_F(UserLoginTest, DollarChainOverridesKeyByKey)
{
    // With "$" this file's own keys count as well, and the next file then replaces those it has a
    // value for. USER becomes "second", while KUNDE, missing in master.uli, stays.
    profile(QStringLiteral("prog.uli"), {{"MASTERULI", "$master.uli"}, {"USER", "first"}, {"KUNDE", "only-first"},
                                         {"DIRTEMP", "first-tmp"}, {"LOGPARAMETER", "LOGINFO"}});
    profile(QStringLiteral("master.uli"), {{"USER", "second"}, {"DIRTEMP", "second-tmp"}, {"LOGPARAMETER", "LOGAUFDB"},
                                           {"DBSERVER", "only-second"}});
    login.LiesIni();
    EXPECT_EQ(login.User(), QStringLiteral("second"));
    EXPECT_EQ(login.Kunde(), QStringLiteral("only-first"));
    EXPECT_EQ(login.DbServer(), QStringLiteral("only-second"));
    // DIRTEMP and LOGPARAMETER are keep-first keys: the value of master.uli comes too late,
    // although USER from the same file wins.
    EXPECT_EQ(login.m_sDirTemp, QStringLiteral("first-tmp"));
    EXPECT_EQ(login.LogParameter(), QStringLiteral("LOGINFO"));
    // The redirection is kept as written, with its leading sign. MasterUli() is the getter that
    // makes a path of it.
    EXPECT_EQ(login.m_sMasterUli, QStringLiteral("$master.uli"));
}

TEST_F(UserLoginTest, KeepFirstKeyMissingInTheFirstFileComesFromALaterOne)
{
    // The first file holds nothing but the redirection, so a keep-first key is still open when
    // master.uli is read and takes its value from there.
    profile(QStringLiteral("prog.uli"), {{"MASTERULI", "$master.uli"}});
    profile(QStringLiteral("master.uli"), {{"DIRTEMP", "second-tmp"}, {"DIRUPGRADEFLAG", "1"}, {"REPSERVER2", "r2"},
                                           {"SOAPURL", "soap"}});
    login.LiesIni();
    EXPECT_EQ(login.m_sDirTemp, QStringLiteral("second-tmp"));
    EXPECT_TRUE(login.DirUpgradeFlag());
    EXPECT_EQ(login.RepServer2(), QString());  // first file only
    EXPECT_EQ(login.SoapUrl(), QStringLiteral("soap"));
}

TEST_F(UserLoginTest, EmptyValueKeepsTheEarlierFilesValue)
{
    profile(QStringLiteral("prog.uli"), {{"MASTERULI", "$master.uli"}, {"USER", "first"}, {"DBPORT", "1"},
                                         {"DBDIREKT", "1"}});
    // An empty or blank value leaves the earlier one alone, but "0" is a value: DBPORT stays 1
    // while DBDIREKT goes from on to off.
    profile(QStringLiteral("master.uli"), {{"USER", ""}, {"DBPORT", "  "}, {"DBDIREKT", "0"}, {"USERNR", "x"}});
    login.LiesIni();
    EXPECT_EQ(login.User(), QStringLiteral("first"));
    EXPECT_EQ(login.DbPort(), 1);    // blank is empty
    EXPECT_EQ(login.UserNr(), 0);    // unreadable numbers read as 0
    EXPECT_FALSE(login.DbDirekt());
}

TEST_F(UserLoginTest, ChainStopsAfterTheFourthFile)
{
    // Builds prog.uli and f2.uli to f6.uli, each pointing to the next with "$" and naming itself
    // in USER. The last USER to win therefore tells how far the chain was followed.
    for (int i = 1; i <= 6; ++i)
        profile(i == 1 ? QStringLiteral("prog.uli") : QStringLiteral("f%1.uli").arg(i),
                {{"MASTERULI", QStringLiteral("$f%1.uli").arg(i + 1)}, {"USER", QStringLiteral("f%1").arg(i)},
                 {QStringLiteral("KEY%1").arg(i), "x"}});
    login.LiesIni();
    // prog.uli counts as the first file, so the fourth is f4.uli; f5.uli and f6.uli exist but are
    // not read.
    EXPECT_EQ(login.User(), QStringLiteral("f4"));
}

TEST_F(UserLoginTest, FourHashRedirectionsReadNoKeys)
{
    // A file that redirects with "#" uses up one of the four places without giving its USER. After
    // prog.uli, f2, f3 and f4 the limit is reached, and f5.uli, the one file with keys of its own,
    // is not read.
    profile(QStringLiteral("prog.uli"), {{"MASTERULI", "#f2.uli"}, {"USER", "f1"}});
    profile(QStringLiteral("f2.uli"), {{"MASTERULI", "#f3.uli"}, {"USER", "f2"}});
    profile(QStringLiteral("f3.uli"), {{"MASTERULI", "#f4.uli"}, {"USER", "f3"}});
    profile(QStringLiteral("f4.uli"), {{"MASTERULI", "#f5.uli"}, {"USER", "f4"}});
    profile(QStringLiteral("f5.uli"), {{"USER", "f5"}});
    login.LiesIni();
    EXPECT_EQ(login.User(), QString());
}

TEST_F(UserLoginTest, ChainThatLoopsEnds)
{
    // The profile names itself as the next file. Reading has to end all the same, and its own keys
    // still count.
    profile(QStringLiteral("prog.uli"), {{"MASTERULI", "$prog.uli"}, {"USERNR", "7"}});
    login.LiesIni();
    EXPECT_EQ(login.UserNr(), 7);
}

TEST_F(UserLoginTest, PlainMasterUliIsAValueNotARedirection)
{
    // Without a leading "#" or "$" the name is stored and nothing more is read, so master.uli,
    // which exists, does not change USER.
    profile(QStringLiteral("prog.uli"), {{"MASTERULI", "master.uli"}, {"USER", "first"}});
    profile(QStringLiteral("master.uli"), {{"USER", "second"}});
    login.LiesIni();
    EXPECT_EQ(login.User(), QStringLiteral("first"));
    // The stored name is still available as a path, taken relative to the program's directory.
    EXPECT_EQ(login.MasterUli(), programDir + QStringLiteral("master.uli"));
}

TEST_F(UserLoginTest, ChainFilesByAbsolutePathAndMacro)
{
    QDir(dir.path()).mkpath(QStringLiteral("shared"));
    const QString shared = dir.filePath(QStringLiteral("shared/master.uli"));
    // The macro stands for the program's directory, not for the one this file lies in, so
    // third.uli is looked up in bin and not in shared.
    profile(shared, {{"MASTERULI", "#%EXE_PATH%third.uli"}, {"USER", "shared"}});
    profile(QStringLiteral("third.uli"), {{"USER", "third"}});
    // An absolute path directly after the sign is used as it is. The chain runs prog.uli,
    // shared/master.uli, third.uli, and since the middle file redirects with "#" its USER is
    // dropped.
    profile(QStringLiteral("prog.uli"), {{"MASTERULI", QStringLiteral("$") + shared}});
    login.LiesIni();
    EXPECT_EQ(login.User(), QStringLiteral("third"));
}

TEST_F(UserLoginTest, MissingChainFileReadsAsEmpty)
{
    // "#" gives up this file's USER before it is known whether the next file exists, so the user
    // ends up empty and not "first".
    profile(QStringLiteral("prog.uli"), {{"MASTERULI", "#missing.uli"}, {"USER", "first"}});
    login.LiesIni();
    EXPECT_EQ(login.User(), QString());
    // A missing file further down the chain does not make the profile invalid; a missing first
    // file does.
    EXPECT_TRUE(login.UliValid());
}

TEST_F(UserLoginTest, UliFileNameChoosesTheFirstFile)
{
    // Present so that the test can tell the two apart: its USER must not appear once another file
    // is chosen.
    profile(QStringLiteral("prog.uli"), {{"USER", "default"}});
    const QString other = profile(QStringLiteral("other.uli"), {{"USER", "other"}});
    login.SetUliFileName(other);
    login.LiesIni();
    EXPECT_EQ(login.User(), QStringLiteral("other"));
}

TEST_F(UserLoginTest, NumbersAndFlagsAreResetBeforeReading)
{
    // Values that differ from 0 and false, so that a reset which is left out is noticed. The
    // profile below has no key for the ports, the flags or COLORENABLED.
    login.SetDbPort(99);
    login.SetDbDirekt(true);
    login.SetDbPort2(98);
    login.SetDbDirekt2(true);
    login.SetUserNr(5);
    login.SetDirUpgradeFlag(true);
    login.SetQzmColorEnabled(12);
    profile(QStringLiteral("prog.uli"), {{"COLORCHANGED", "abc"}, {"USERNR", "12x"}});
    login.LiesIni();
    EXPECT_EQ(login.DbPort(), 0);
    EXPECT_FALSE(login.DbDirekt());
    EXPECT_EQ(login.DbPort2(), 0);
    EXPECT_FALSE(login.DbDirekt2());
    // A number has to be readable as a whole: "12x" gives 0, not 12.
    EXPECT_EQ(login.UserNr(), 0);
    EXPECT_FALSE(login.DirUpgradeFlag());
    EXPECT_EQ(login.QzmColorEnabled(), 12);  // colours are not reset
    EXPECT_EQ(login.QzmColorChanged(), 0);   // unreadable reads as 0
}

TEST_F(UserLoginTest, ValuesHaveTheirMacrosExpanded)
{
    // The macro ends in a slash, so the name follows it directly. The "$" marks DIRTEMP as a
    // complete path; without it the expanded path would be put behind the base directory once
    // more.
    profile(QStringLiteral("prog.uli"), {{"DATADIR", "%EXE_PATH%daten"}, {"DIRTEMP", "$%EXE_PATH%tmp"}});
    login.LiesIni();
    EXPECT_EQ(login.DataDir(), programDir + QStringLiteral("daten"));
    EXPECT_EQ(login.DirTemp(), programDir + QStringLiteral("tmp/"));
}

TEST_F(UserLoginTest, OnlyTheUserLoginSectionCounts)
{
    // The same key in another section of the right file, so only the section name can keep it out.
    profile(QStringLiteral("prog.uli"), {{"USER", "elsewhere"}}, QStringLiteral("OTHER"));
    login.LiesIni();
    EXPECT_EQ(login.User(), QString());
}

TEST_F(UserLoginTest, LogFlags)
{
    struct Case { const char *parameter; bool db, file, debug, info; };
    const Case cases[] = {
        {"logaufdb;loginfo", true, false, false, true},
        {" LOGAUFFILE ", false, true, false, false},
        {"LOGAUFDEBUG;LOGAUFDB", true, false, true, false},
        {"LOGAUFDBX;XLOGINFO", false, false, false, false},
        {"", false, false, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.parameter);
        // The same object serves all the cases, so a new parameter also has to switch off the
        // flags of the one before; the empty text clears them.
        login.SetLogParameter(QString::fromLatin1(c.parameter));
        EXPECT_EQ(login.LogAufDb(), c.db);
        EXPECT_EQ(login.LogAufFile(), c.file);
        EXPECT_EQ(login.LogAufDebug(), c.debug);
        EXPECT_EQ(login.LogInfo(), c.info);
    }
}

TEST_F(UserLoginTest, Directories)
{
    // Nothing is set yet: each directory has a built-in name below the base, templates and
    // projects share one folder, and DirIni() is the base itself.
    EXPECT_EQ(login.DirBase(), programDir);
    EXPECT_EQ(login.DirRepo(), programDir + QStringLiteral("Berichte/"));
    EXPECT_EQ(login.DirDocs(), programDir + QStringLiteral("Dokumente/"));
    EXPECT_EQ(login.DirTemp(), programDir + QStringLiteral("Ausgaben/"));
    EXPECT_EQ(login.DirUser(), programDir + QStringLiteral("User/"));
    EXPECT_EQ(login.DirVorlagen(), programDir + QStringLiteral("Vorlagen/"));
    EXPECT_EQ(login.DirProjekt(), programDir + QStringLiteral("Vorlagen/"));
    EXPECT_EQ(login.DirIni(), programDir);

    // Backslashes are accepted on input; the getters return forward slashes and one slash at the
    // end, whether or not the text had one.
    login.SetDirBase(QStringLiteral("C:\\QZ"));
    // "$" marks a complete path, so the base directory is not put in front of it.
    login.SetDirRepo(QStringLiteral("$D:\\Reports"));
    login.SetDirDocs(QStringLiteral("Texte\\Briefe\\"));
    login.SetDirUser(QStringLiteral("%PERSONAL%qz"));
    EXPECT_EQ(login.DirBase(), QStringLiteral("C:/QZ/"));
    EXPECT_EQ(login.DirRepo(), QStringLiteral("D:/Reports/"));
    EXPECT_EQ(login.DirDocs(), QStringLiteral("C:/QZ/Texte/Briefe/"));
    // A macro alone does not make a path complete. Without "$" the expanded folder is still
    // appended to the base, and the whole is then normalised.
    EXPECT_EQ(login.DirUser(), qz::normalizeDirectory(QStringLiteral("C:/QZ/") + login.pathMacroFolders().personal + QStringLiteral("qz")));
    login.SetDirBase(QStringLiteral("%EXE_PATH%..\\base"));
    // The ".." stays in the path: expanding and normalising do not resolve it.
    EXPECT_EQ(login.DirBase(), programDir + QStringLiteral("../base/"));
}

TEST_F(UserLoginTest, MasterUliAsAPath)
{
    // Empty stays empty; it does not turn into the program's directory.
    EXPECT_EQ(login.MasterUli(), QString());
    login.SetMasterUli(QStringLiteral("$/etc/qz/master.uli"));
    // The redirection sign is removed for the path. An absolute path then stands as it is, and a
    // bare name such as m.uli is placed in the program's directory.
    EXPECT_EQ(login.MasterUli(), QStringLiteral("/etc/qz/master.uli"));
    login.SetMasterUli(QStringLiteral("m.uli"));
    EXPECT_EQ(login.MasterUli(), programDir + QStringLiteral("m.uli"));
}

TEST_F(UserLoginTest, DbExists)
{
    login.SetDbType(QStringLiteral("MYSQL"));
    login.SetDbDatabase(QStringLiteral("hoai"));
    // Type and database name are set, yet for MYSQL the profile has to exist on disk as well.
    // DbExists() looks again at each call, so writing the file is enough to change the answer.
    EXPECT_FALSE(login.DbExists());  // no profile next to the program
    profile(QStringLiteral("prog.uli"), {{"USER", "x"}});
    EXPECT_TRUE(login.DbExists());
    // A name made of blanks counts as no name.
    login.SetDbDatabase(QStringLiteral("  "));
    EXPECT_FALSE(login.DbExists());

    // The type is compared without surrounding blanks or regard to case. For this one the database
    // file decides, and the name "hoai" alone is not enough.
    login.SetDbType(QStringLiteral(" adomdb "));
    login.SetDbDatabase(QStringLiteral("hoai"));
    login.SetDbDatabaseFile(dir.filePath(QStringLiteral("db.mdb")));
    EXPECT_FALSE(login.DbExists());
    QFile f(dir.filePath(QStringLiteral("db.mdb")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The file is left empty: DbExists() asks whether it is there, not whether it holds a
    // database.
    f.close();
    EXPECT_TRUE(login.DbExists());
    login.SetDbDatabaseFile(QString());
    EXPECT_FALSE(login.DbExists());
}

TEST_F(UserLoginTest, UserNameForDb)
{
    login.SetUserNameForDbFix(QStringLiteral("MM"));
    login.SetUserNameCalc(TUserLogin::ucFixNameFromHere);
    EXPECT_EQ(login.UserNameForDb(), QStringLiteral("MM"));
    login.SetUserNameCalc(TUserLogin::ucComputerName);
    EXPECT_EQ(login.UserNameForDb(), QSysInfo::machineHostName());
    login.SetUserNameCalc(TUserLogin::ucWinUserName);
    // The name depends on the account that runs the test, so all that can be asked is that there
    // is one.
    EXPECT_FALSE(login.UserNameForDb().isEmpty());
}

TEST_F(UserLoginTest, FreeValuesOfTheProgramsProfile)
{
    // No profile exists at this point, so the caller's default comes back; the write that follows
    // creates the file.
    EXPECT_EQ(login.GetUliValueS(QStringLiteral("APP"), QStringLiteral("K"), QStringLiteral("def")), QStringLiteral("def"));
    login.PutUliValueS(QStringLiteral("APP"), QStringLiteral("K"), QStringLiteral("wert"));
    EXPECT_EQ(login.GetUliValueS(QStringLiteral("app"), QStringLiteral("k"), QStringLiteral("def")), QStringLiteral("wert"));
    TQzCrypt crypt;
    // The profile that was created has file type 3, unlike the input files, which are of type 0.
    EXPECT_EQ(crypt.GetFileType(programDir + QStringLiteral("prog.uli")), 3);
}

// A profile that cannot be read is not written over by a free value: the
// other keys (the database password among them) would be lost.
TEST_F(UserLoginTest, FreeValueIsRefusedForAnUnreadableProfile)
{
    const QString file = profile(QStringLiteral("prog.uli"), {{"PASSWORD", "geheim"}, {"USER", "u"}});
    QByteArray bytes = qz::test::readBytes(file);
    // One bit of the second-last byte is flipped, so the payload itself is intact and the file is
    // refused for its checksum alone.
    bytes[bytes.size() - 2] = static_cast<char>(bytes.at(bytes.size() - 2) ^ 0x10);  // the checksum
    qz::test::writeBytes(file, bytes);
    const QString error = login.PutUliValueS(QStringLiteral("APP"), QStringLiteral("K"), QStringLiteral("wert"));
    EXPECT_TRUE(error.contains(QStringLiteral("unverändert"))) << error.toStdString();
    // Compared with the damaged bytes, not the good ones: the refusal must neither rewrite nor
    // repair the file.
    EXPECT_EQ(qz::test::readBytes(file), bytes);
    EXPECT_FALSE(login.PutUliValueS(QStringLiteral("APP"), QStringLiteral("K\r\nMASTERULI"), QStringLiteral("#x")).isEmpty());
    // Reading says so too.
    login.LiesIni();
    // Like a missing profile, an unreadable one is not valid, but here UliError() also gives the
    // reason.
    EXPECT_FALSE(login.UliValid());
    EXPECT_TRUE(login.UliError().contains(QStringLiteral("kann nicht gelesen werden"))) << login.UliError().toStdString();
}

// Passwords are read as written; every other value has its path macros expanded.
TEST_F(UserLoginTest, PasswordsKeepTextThatLooksLikeAMacro)
{
    // Both passwords contain text in the form of a macro, and DIRINI has a real one in the same
    // file. Expanding the passwords would change them and make the login fail.
    profile(QStringLiteral("prog.uli"), {{"PASSWORD", "pa%appdata%ss"}, {"APPPASSWORD", "%EXE_PATH%x"},
                                         {"DIRINI", "$%EXE_PATH%ini"}});
    login.LiesIni();
    EXPECT_EQ(login.Password(), QStringLiteral("pa%appdata%ss"));
    EXPECT_EQ(login.AppPassword(), QStringLiteral("%EXE_PATH%x"));
    EXPECT_EQ(login.DirIni(), programDir + QStringLiteral("ini/"));
}

// Input files that the component creates, and their new folders, are the user's own.
TEST_F(UserLoginTest, NewInputFilesAndFoldersAreForTheOwnerOnly)
{
    // Neither "new" nor "new/temp" exists, so two folder levels have to be created, and the mode
    // is checked on each.
    login.SetDirTemp(QLatin1Char('$') + dir.filePath(QStringLiteral("new/temp")));
    // An empty file name stands for the program's own input file, prog.inp in the temporary
    // directory. The result is an error text, empty on success.
    EXPECT_TRUE(login.PutInpValueS(QStringLiteral("S"), QStringLiteral("K"), QString(), QStringLiteral("v")).isEmpty());
    EXPECT_EQ(qz::test::modeOf(dir.filePath(QStringLiteral("new"))), 0700);
    EXPECT_EQ(qz::test::modeOf(dir.filePath(QStringLiteral("new/temp"))), 0700);
    EXPECT_EQ(qz::test::modeOf(dir.filePath(QStringLiteral("new/temp/prog.inp"))), 0600);
}

TEST_F(UserLoginTest, FreeValuesFollowOneRedirection)
{
    profile(QStringLiteral("prog.uli"), {{"MASTERULI", "#master.uli"}});
    profile(QStringLiteral("master.uli"), {{"MASTERULI", "#third.uli"}});
    // The value goes to the file that prog.uli points to and no further: the redirection in
    // master.uli is not followed, unlike in LiesIni().
    login.PutUliValueS(QStringLiteral("APP"), QStringLiteral("K"), QStringLiteral("in-master"));
    // Opened directly and not through the login, to prove which file the value was stored in.
    const TCryptIniFile master(programDir + QStringLiteral("master.uli"), 1, cymqzblow);
    EXPECT_EQ(master.ReadString(QStringLiteral("APP"), QStringLiteral("K"), QString()), QStringLiteral("in-master"));
    EXPECT_EQ(login.GetUliValueS(QStringLiteral("APP"), QStringLiteral("K"), QString()), QStringLiteral("in-master"));
    // Following the second redirection as well would have created this file.
    EXPECT_FALSE(QFile::exists(programDir + QStringLiteral("third.uli")));
}

TEST_F(UserLoginTest, InputFiles)
{
    const QString s = QStringLiteral("S"), k = QStringLiteral("K");
    // No input file exists yet: each typed getter returns the default it was given.
    EXPECT_EQ(login.GetInpValueS(s, k, QString(), QStringLiteral("d")), QStringLiteral("d"));
    EXPECT_EQ(login.GetInpValueI(s, k, QString(), 7), 7);
    EXPECT_TRUE(login.GetInpValueB(s, k, QString(), true));
    EXPECT_DOUBLE_EQ(login.GetInpValueR(s, k, QString(), 1.5), 1.5);
    EXPECT_DOUBLE_EQ(login.GetInpValueD(s, k, QString(), 2.0), 2.0);

    login.PutInpValueS(s, QStringLiteral("text"), QString(), QStringLiteral("Größe"));
    login.PutInpValueI(s, QStringLiteral("int"), QString(), -12);
    login.PutInpValueB(s, QStringLiteral("bool"), QString(), true);
    login.PutInpValueR(s, QStringLiteral("real"), QString(), 1234.5);
    // The number is stored as text, and its fraction has to survive the way there and back.
    login.PutInpValueD(s, QStringLiteral("date"), QString(), 45000.5);
    // Same section and key as the first value but another file, so the two texts must not
    // overwrite each other.
    login.PutInpValueS(s, QStringLiteral("text"), QStringLiteral("other"), QStringLiteral("anders"));

    // No temporary directory was set, so the files lie in the default folder below the program,
    // which the first write has created.
    const QString file = programDir + QStringLiteral("Ausgaben/prog.inp");
    ASSERT_TRUE(QFile::exists(file));
    TQzCrypt crypt;
    EXPECT_EQ(crypt.GetFileType(file), 0);  // plain ini
    EXPECT_TRUE(QFile::exists(programDir + QStringLiteral("Ausgaben/other.inp")));

    EXPECT_EQ(login.GetInpValueS(s, QStringLiteral("text"), QString(), QString()), QStringLiteral("Größe"));
    EXPECT_EQ(login.GetInpValueS(s, QStringLiteral("text"), QStringLiteral("other"), QString()), QStringLiteral("anders"));
    EXPECT_EQ(login.GetInpValueI(s, QStringLiteral("int"), QString(), 0), -12);
    EXPECT_TRUE(login.GetInpValueB(s, QStringLiteral("bool"), QString(), false));
    EXPECT_DOUBLE_EQ(login.GetInpValueR(s, QStringLiteral("real"), QString(), 0), 1234.5);
    EXPECT_DOUBLE_EQ(login.GetInpValueD(s, QStringLiteral("date"), QString(), 0), 45000.5);
    // The file exists by now and the key alone is missing; the default applies here too.
    EXPECT_EQ(login.GetInpValueI(s, QStringLiteral("missing"), QString(), 3), 3);
}

TEST_F(UserLoginTest, LoadedReadsOnlyInAutomaticMode)
{
    profile(QStringLiteral("prog.uli"), {{"USER", "auto"}});
    // Loaded() calls for two conditions, automatic mode and not designing. The profile is there
    // throughout, and each step changes one condition until both are met.
    login.SetUserLoginModus(TUserLogin::umManual);
    login.Loaded();
    EXPECT_EQ(login.User(), QString());
    login.SetUserLoginModus(TUserLogin::umAuto);
    // The mode is right now, but while designing the profile still must not be read.
    login.setDesigning(true);
    login.Loaded();
    EXPECT_EQ(login.User(), QString());
    login.setDesigning(false);
    login.Loaded();
    EXPECT_EQ(login.User(), QStringLiteral("auto"));
}

TEST(UserLoginOwner, OnlyOneProfilePerOwner)
{
    std::vector<qz::MessageRequest> shown;
    const qz::test::MessageRecording recording(shown);
    QObject form;
    // A QPointer becomes null when its object is deleted, so the test can see the deletion without
    // touching freed memory.
    QPointer<TUserLogin> first = new TUserLogin(&form);
    EXPECT_TRUE(shown.empty());
    // The colours have their defaults from construction on, before anything is read.
    EXPECT_EQ(first->QzmColorEnabled(), 0xF5F5F5);
    // The newer profile wins: creating it deletes the earlier one under the same owner and reports
    // that once as an error.
    QPointer<TUserLogin> second = new TUserLogin(&form);
    EXPECT_TRUE(first.isNull());
    ASSERT_FALSE(second.isNull());
    EXPECT_EQ(form.findChildren<TUserLogin *>().size(), 1);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].kind, qz::MessageKind::Error);
    EXPECT_EQ(shown[0].buttons, qz::MessageButtons::Ok);
    EXPECT_EQ(shown[0].text, QStringLiteral("Sorry, but only one component of this type allowed.\r"
                                            "Previous components of this type will be deleted."));
    QObject otherForm;
    // Declared after its owner and therefore destroyed before it; in the other order the owner
    // would try to delete an object on the stack. Another owner means no conflict, so second lives
    // on and no further message appears.
    TUserLogin third(&otherForm);
    EXPECT_FALSE(second.isNull());
    EXPECT_EQ(shown.size(), 1u);
}

TEST(UserLoginOwner, PropertiesAreVisibleToTheMetaObject)
{
    TUserLogin login;
    // setProperty() returns true only for a property declared in the class; an unknown name would
    // become a dynamic property and return false.
    EXPECT_TRUE(login.setProperty("DbType", QStringLiteral("SQLITE")));
    EXPECT_EQ(login.m_sDbType, QStringLiteral("SQLITE"));
    EXPECT_TRUE(login.setProperty("UserLoginModus", TUserLogin::umManual));
    EXPECT_EQ(login.UserLoginModus(), TUserLogin::umManual);
    // Reading through the meta object runs the getter, so the result is the finished directory and
    // not the raw text of the field.
    EXPECT_EQ(login.property("DirBase").toString(), login.DirBase());
}

} // namespace
