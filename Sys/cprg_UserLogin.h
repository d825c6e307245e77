#pragma once
// SPDX-License-Identifier: MIT
// TUserLogin: the user profile component.  A form holds one per application.
// It reads the profile file chain (encrypted ini files with the extension
// ".uli", values in section "USERLOGIN") and offers the values as properties:
// connection settings for the database component, installation directories,
// log flags, state colours for the form data manager, the user name written
// into correction columns, and free values for the application.
//
// The value fields are public (m_ + type letter + name) because the database
// component copies them directly; each also has a getter/setter pair and a
// Q_PROPERTY of the same name.  Nothing here raises an error: a missing or
// damaged profile reads as an empty one.

#include "util/path_macros.h"

#include <QObject>
#include <QString>
#include <optional>

// A colour value $00BBGGRR, as stored in profiles and form layouts.
using TColor = qint32;

class TUserLogin : public QObject
{
    Q_OBJECT

public:
    enum TUserLoginModus { umAuto, umManual };
    Q_ENUM(TUserLoginModus)
    enum TUserNameCalc { ucComputerName, ucWinUserName, ucFixNameFromHere };
    Q_ENUM(TUserNameCalc)

private:
    // Stored with the form
    Q_PROPERTY(QString ProgrammName READ ProgrammName WRITE SetProgrammName)
    Q_PROPERTY(QString UliFileName READ UliFileName WRITE SetUliFileName)
    Q_PROPERTY(QString UliSectionName READ UliSectionName WRITE SetUliSectionName)
    Q_PROPERTY(QString UliVersion READ UliVersion)
    Q_PROPERTY(bool UliValid READ UliValid)
    Q_PROPERTY(TUserLoginModus UserLoginModus READ UserLoginModus WRITE SetUserLoginModus)
    Q_PROPERTY(bool LoginErforderlich READ LoginErforderlich WRITE SetLoginErforderlich)
    Q_PROPERTY(bool PasswordErforderlich READ PasswordErforderlich WRITE SetPasswordErforderlich)
    Q_PROPERTY(bool LoginCanByPass READ LoginCanByPass WRITE SetLoginCanByPass)
    Q_PROPERTY(bool LoginCanByPassDev READ LoginCanByPassDev WRITE SetLoginCanByPassDev)
    Q_PROPERTY(TUserNameCalc UserNameCalc READ UserNameCalc WRITE SetUserNameCalc)
    Q_PROPERTY(QString UserNameForDbFix READ UserNameForDbFix WRITE SetUserNameForDbFix)

    // Run time: filled from the profile
    Q_PROPERTY(QString User READ User WRITE SetUser STORED false)
    Q_PROPERTY(int UserNr READ UserNr WRITE SetUserNr STORED false)
    Q_PROPERTY(QString Password READ Password WRITE SetPassword STORED false)
    Q_PROPERTY(QString AppUser READ AppUser WRITE SetAppUser STORED false)
    Q_PROPERTY(QString AppPassword READ AppPassword WRITE SetAppPassword STORED false)
    Q_PROPERTY(QString DirUpgrade READ DirUpgrade WRITE SetDirUpgrade STORED false)
    Q_PROPERTY(bool DirUpgradeFlag READ DirUpgradeFlag WRITE SetDirUpgradeFlag STORED false)
    Q_PROPERTY(QString NameUpgrade READ NameUpgrade WRITE SetNameUpgrade STORED false)
    Q_PROPERTY(QString LogParameter READ LogParameter WRITE SetLogParameter STORED false)
    Q_PROPERTY(QString DbType READ DbType WRITE SetDbType STORED false)
    Q_PROPERTY(QString DbServer READ DbServer WRITE SetDbServer STORED false)
    Q_PROPERTY(QString DbTableSpace READ DbTableSpace WRITE SetDbTableSpace STORED false)
    Q_PROPERTY(QString DbDatabase READ DbDatabase WRITE SetDbDatabase STORED false)
    Q_PROPERTY(QString DbDatabaseFile READ DbDatabaseFile WRITE SetDbDatabaseFile STORED false)
    Q_PROPERTY(QString DbSID READ DbSID WRITE SetDbSID STORED false)
    Q_PROPERTY(int DbPort READ DbPort WRITE SetDbPort STORED false)
    Q_PROPERTY(bool DbDirekt READ DbDirekt WRITE SetDbDirekt STORED false)
    Q_PROPERTY(QString DataDir READ DataDir WRITE SetDataDir STORED false)
    Q_PROPERTY(QString DbType2 READ DbType2 WRITE SetDbType2 STORED false)
    Q_PROPERTY(QString DbServer2 READ DbServer2 WRITE SetDbServer2 STORED false)
    Q_PROPERTY(QString DbTableSpace2 READ DbTableSpace2 WRITE SetDbTableSpace2 STORED false)
    Q_PROPERTY(QString DbDatabase2 READ DbDatabase2 WRITE SetDbDatabase2 STORED false)
    Q_PROPERTY(QString DbDatabaseFile2 READ DbDatabaseFile2 WRITE SetDbDatabaseFile2 STORED false)
    Q_PROPERTY(QString DbSID2 READ DbSID2 WRITE SetDbSID2 STORED false)
    Q_PROPERTY(int DbPort2 READ DbPort2 WRITE SetDbPort2 STORED false)
    Q_PROPERTY(bool DbDirekt2 READ DbDirekt2 WRITE SetDbDirekt2 STORED false)
    Q_PROPERTY(QString DataDir2 READ DataDir2 WRITE SetDataDir2 STORED false)
    Q_PROPERTY(QString RepServerTyp READ RepServerTyp WRITE SetRepServerTyp STORED false)
    Q_PROPERTY(QString RepServer READ RepServer WRITE SetRepServer STORED false)
    Q_PROPERTY(QString RepServer2 READ RepServer2 WRITE SetRepServer2 STORED false)
    Q_PROPERTY(QString SoapPort READ SoapPort WRITE SetSoapPort STORED false)
    Q_PROPERTY(QString SoapUrl READ SoapUrl WRITE SetSoapUrl STORED false)
    Q_PROPERTY(QString SoapInterface READ SoapInterface WRITE SetSoapInterface STORED false)
    Q_PROPERTY(QString MasterUli READ MasterUli WRITE SetMasterUli STORED false)
    Q_PROPERTY(QString LogFile READ LogFile WRITE SetLogFile STORED false)
    Q_PROPERTY(QString Kunde READ Kunde WRITE SetKunde STORED false)
    Q_PROPERTY(QString VendorEMail READ VendorEMail WRITE SetVendorEMail STORED false)
    Q_PROPERTY(QString VendorWebsite READ VendorWebsite WRITE SetVendorWebsite STORED false)
    Q_PROPERTY(QString DirBase READ DirBase WRITE SetDirBase STORED false)
    Q_PROPERTY(QString DirTemp READ DirTemp WRITE SetDirTemp STORED false)
    Q_PROPERTY(QString DirIni READ DirIni WRITE SetDirIni STORED false)
    Q_PROPERTY(QString DirRepo READ DirRepo WRITE SetDirRepo STORED false)
    Q_PROPERTY(QString DirDocs READ DirDocs WRITE SetDirDocs STORED false)
    Q_PROPERTY(QString DirUser READ DirUser WRITE SetDirUser STORED false)
    Q_PROPERTY(QString DirVorlagen READ DirVorlagen WRITE SetDirVorlagen STORED false)
    Q_PROPERTY(QString DirProjekt READ DirProjekt WRITE SetDirProjekt STORED false)
    Q_PROPERTY(TColor QzmColorEnabled READ QzmColorEnabled WRITE SetQzmColorEnabled STORED false)
    Q_PROPERTY(TColor QzmColorDisabled READ QzmColorDisabled WRITE SetQzmColorDisabled STORED false)
    Q_PROPERTY(TColor QzmColorForced READ QzmColorForced WRITE SetQzmColorForced STORED false)
    Q_PROPERTY(TColor QzmColorChanged READ QzmColorChanged WRITE SetQzmColorChanged STORED false)
    Q_PROPERTY(TColor QzmColorChangedDis READ QzmColorChangedDis WRITE SetQzmColorChangedDis STORED false)
    Q_PROPERTY(TColor QzmColorWarning1 READ QzmColorWarning1 WRITE SetQzmColorWarning1 STORED false)
    Q_PROPERTY(TColor QzmColorWarning2 READ QzmColorWarning2 WRITE SetQzmColorWarning2 STORED false)
    Q_PROPERTY(QString SignalProgramm READ SignalProgramm WRITE SetSignalProgramm STORED false)

    // Run time: derived
    Q_PROPERTY(QString InternerProgName READ InternerProgName WRITE SetInternerProgName STORED false)
    Q_PROPERTY(QString UserNameForDb READ UserNameForDb STORED false)
    Q_PROPERTY(bool DbExists READ DbExists STORED false)
    Q_PROPERTY(bool LogAufDb READ LogAufDb STORED false)
    Q_PROPERTY(bool LogAufFile READ LogAufFile STORED false)
    Q_PROPERTY(bool LogAufDebug READ LogAufDebug STORED false)
    Q_PROPERTY(bool LogInfo READ LogInfo STORED false)

public:
    // Colour defaults, the form data manager's values.
    static constexpr TColor DefaultColorEnabled = 0xF5F5F5;
    static constexpr TColor DefaultColorDisabled = 0xC8D0D4;
    static constexpr TColor DefaultColorForced = 0xF4DEA4;
    static constexpr TColor DefaultColorChanged = 0xC0FFFF;
    static constexpr TColor DefaultColorChangedDis = 0x80E0E0;
    static constexpr TColor DefaultColorWarning = 0xFF0000;

    // One profile per owner: other TUserLogin children of AOwner are deleted
    // and the user is told so.
    explicit TUserLogin(QObject *AOwner = nullptr);
    ~TUserLogin() override;

    // Called once the owning form has been loaded: reads the profile unless
    // UserLoginModus is umManual or the form is being designed.
    void Loaded();
    // Reads the profile file chain.
    void LiesIni();

    // A free value in the profile next to the program (one MASTERULI redirection).
    QString GetUliValueS(const QString &sSection, const QString &sCode, const QString &Value) const;
    // Empty on success, else a German error text; a profile that cannot be
    // read is not written over.
    QString PutUliValueS(const QString &sSection, const QString &sCode, const QString &Value) const;

    // Values of the user's input file DirTemp + name + ".inp" (plain ini).
    QString GetInpValueS(const QString &sSection, const QString &sCode, const QString &sOtherName, const QString &Value) const;
    int GetInpValueI(const QString &sSection, const QString &sCode, const QString &sOtherName, int Value) const;
    double GetInpValueD(const QString &sSection, const QString &sCode, const QString &sOtherName, double Value) const;
    bool GetInpValueB(const QString &sSection, const QString &sCode, const QString &sOtherName, bool Value) const;
    double GetInpValueR(const QString &sSection, const QString &sCode, const QString &sOtherName, double Value) const;
    QString PutInpValueS(const QString &sSection, const QString &sCode, const QString &sOtherName, const QString &Value) const;
    QString PutInpValueI(const QString &sSection, const QString &sCode, const QString &sOtherName, int Value) const;
    QString PutInpValueD(const QString &sSection, const QString &sCode, const QString &sOtherName, double Value) const;
    QString PutInpValueB(const QString &sSection, const QString &sCode, const QString &sOtherName, bool Value) const;
    QString PutInpValueR(const QString &sSection, const QString &sCode, const QString &sOtherName, double Value) const;

    // Stored with the form
    QString ProgrammName() const { return m_sProgrammName; }
    void SetProgrammName(const QString &v) { m_sProgrammName = v; }
    QString UliFileName() const { return m_sUliFileName; }
    void SetUliFileName(const QString &v) { m_sUliFileName = v; }
    QString UliSectionName() const { return m_sUliSectionName; }
    void SetUliSectionName(const QString &v) { m_sUliSectionName = v; }
    QString UliVersion() const { return m_sUliVersion; }
    bool UliValid() const { return m_bUliValid; }
    // After LiesIni: the German text for the first file of the chain that
    // exists but could not be read (damaged, another passphrase); empty when none.
    QString UliError() const { return m_sUliError; }
    TUserLoginModus UserLoginModus() const { return m_eUserLoginModus; }
    void SetUserLoginModus(TUserLoginModus v) { m_eUserLoginModus = v; }
    bool LoginErforderlich() const { return m_bLoginErforderlich; }
    void SetLoginErforderlich(bool v) { m_bLoginErforderlich = v; }
    bool PasswordErforderlich() const { return m_bPasswordErforderlich; }
    void SetPasswordErforderlich(bool v) { m_bPasswordErforderlich = v; }
    bool LoginCanByPass() const { return m_bLoginCanByPass; }
    void SetLoginCanByPass(bool v) { m_bLoginCanByPass = v; }
    bool LoginCanByPassDev() const { return m_bLoginCanByPassDev; }
    void SetLoginCanByPassDev(bool v) { m_bLoginCanByPassDev = v; }
    TUserNameCalc UserNameCalc() const { return m_eUserNameCalc; }
    void SetUserNameCalc(TUserNameCalc v) { m_eUserNameCalc = v; }
    QString UserNameForDbFix() const { return m_sUserNameForDbFix; }
    void SetUserNameForDbFix(const QString &v) { m_sUserNameForDbFix = v; }

    // Filled from the profile
    QString User() const { return m_sUser; }
    void SetUser(const QString &v) { m_sUser = v; }
    int UserNr() const { return m_iUserNr; }
    void SetUserNr(int v) { m_iUserNr = v; }
    QString Password() const { return m_sPassword; }
    void SetPassword(const QString &v) { m_sPassword = v; }
    QString AppUser() const { return m_sAppUser; }
    void SetAppUser(const QString &v) { m_sAppUser = v; }
    QString AppPassword() const { return m_sAppPassword; }
    void SetAppPassword(const QString &v) { m_sAppPassword = v; }
    QString DirUpgrade() const { return m_sDirUpgrade; }
    void SetDirUpgrade(const QString &v) { m_sDirUpgrade = v; }
    bool DirUpgradeFlag() const { return m_bDirUpgradeFlag; }
    void SetDirUpgradeFlag(bool v) { m_bDirUpgradeFlag = v; }
    QString NameUpgrade() const { return m_sNameUpgrade; }
    void SetNameUpgrade(const QString &v) { m_sNameUpgrade = v; }
    QString LogParameter() const { return m_sLogParameter; }
    void SetLogParameter(const QString &v) { m_sLogParameter = v; }

    QString DbType() const { return m_sDbType; }
    void SetDbType(const QString &v) { m_sDbType = v; }
    QString DbServer() const { return m_sDbServer; }
    void SetDbServer(const QString &v) { m_sDbServer = v; }
    QString DbTableSpace() const { return m_sDbTableSpace; }
    void SetDbTableSpace(const QString &v) { m_sDbTableSpace = v; }
    QString DbDatabase() const { return m_sDbDatabase; }
    void SetDbDatabase(const QString &v) { m_sDbDatabase = v; }
    QString DbDatabaseFile() const { return m_sDbDatabaseFile; }
    void SetDbDatabaseFile(const QString &v) { m_sDbDatabaseFile = v; }
    QString DbSID() const { return m_sDbSID; }
    void SetDbSID(const QString &v) { m_sDbSID = v; }
    int DbPort() const { return m_iDbPort; }
    void SetDbPort(int v) { m_iDbPort = v; }
    bool DbDirekt() const { return m_bDbDirekt; }
    void SetDbDirekt(bool v) { m_bDbDirekt = v; }
    QString DataDir() const { return m_sDataDir; }
    void SetDataDir(const QString &v) { m_sDataDir = v; }

    QString DbType2() const { return m_sDbType2; }
    void SetDbType2(const QString &v) { m_sDbType2 = v; }
    QString DbServer2() const { return m_sDbServer2; }
    void SetDbServer2(const QString &v) { m_sDbServer2 = v; }
    QString DbTableSpace2() const { return m_sDbTableSpace2; }
    void SetDbTableSpace2(const QString &v) { m_sDbTableSpace2 = v; }
    QString DbDatabase2() const { return m_sDbDatabase2; }
    void SetDbDatabase2(const QString &v) { m_sDbDatabase2 = v; }
    QString DbDatabaseFile2() const { return m_sDbDatabaseFile2; }
    void SetDbDatabaseFile2(const QString &v) { m_sDbDatabaseFile2 = v; }
    QString DbSID2() const { return m_sDbSID2; }
    void SetDbSID2(const QString &v) { m_sDbSID2 = v; }
    int DbPort2() const { return m_iDbPort2; }
    void SetDbPort2(int v) { m_iDbPort2 = v; }
    bool DbDirekt2() const { return m_bDbDirekt2; }
    void SetDbDirekt2(bool v) { m_bDbDirekt2 = v; }
    QString DataDir2() const { return m_sDataDir2; }
    void SetDataDir2(const QString &v) { m_sDataDir2 = v; }

    QString RepServerTyp() const { return m_sRepServerTyp; }
    void SetRepServerTyp(const QString &v) { m_sRepServerTyp = v; }
    QString RepServer() const { return m_sRepServer; }
    void SetRepServer(const QString &v) { m_sRepServer = v; }
    QString RepServer2() const { return m_sRepServer2; }
    void SetRepServer2(const QString &v) { m_sRepServer2 = v; }
    QString SoapPort() const { return m_sSoapPort; }
    void SetSoapPort(const QString &v) { m_sSoapPort = v; }
    QString SoapUrl() const { return m_sSoapUrl; }
    void SetSoapUrl(const QString &v) { m_sSoapUrl = v; }
    QString SoapInterface() const { return m_sSoapInterface; }
    void SetSoapInterface(const QString &v) { m_sSoapInterface = v; }
    // The MASTERULI value as a path: empty stays empty, "$x" is x, anything
    // else lies in the program's directory.
    QString MasterUli() const;
    void SetMasterUli(const QString &v) { m_sMasterUli = v; }
    QString LogFile() const { return m_sLogFile; }
    void SetLogFile(const QString &v) { m_sLogFile = v; }
    QString Kunde() const { return m_sKunde; }
    void SetKunde(const QString &v) { m_sKunde = v; }
    QString VendorEMail() const { return m_sVendorEMail; }
    void SetVendorEMail(const QString &v) { m_sVendorEMail = v; }
    QString VendorWebsite() const { return m_sVendorWebsite; }
    void SetVendorWebsite(const QString &v) { m_sVendorWebsite = v; }
    QString SignalProgramm() const { return m_sSignalProgramm; }
    void SetSignalProgramm(const QString &v) { m_sSignalProgramm = v; }

    // Directories: macros expanded, "/" as separator, always a trailing "/".
    // DirBase is the program's directory when empty; the others lie under
    // DirBase unless they start with "$" (an absolute directory).
    QString DirBase() const;
    QString DirTemp() const;
    QString DirIni() const;
    QString DirRepo() const;
    QString DirDocs() const;
    QString DirUser() const;
    QString DirVorlagen() const;
    QString DirProjekt() const;
    void SetDirBase(const QString &v) { m_sDirBase = v; }
    void SetDirTemp(const QString &v) { m_sDirTemp = v; }
    void SetDirIni(const QString &v) { m_sDirIni = v; }
    void SetDirRepo(const QString &v) { m_sDirRepo = v; }
    void SetDirDocs(const QString &v) { m_sDirDocs = v; }
    void SetDirUser(const QString &v) { m_sDirUser = v; }
    void SetDirVorlagen(const QString &v) { m_sDirVorlagen = v; }
    void SetDirProjekt(const QString &v) { m_sDirProjekt = v; }

    TColor QzmColorEnabled() const { return m_iQzmColorEnabled; }
    void SetQzmColorEnabled(TColor v) { m_iQzmColorEnabled = v; }
    TColor QzmColorDisabled() const { return m_iQzmColorDisabled; }
    void SetQzmColorDisabled(TColor v) { m_iQzmColorDisabled = v; }
    TColor QzmColorForced() const { return m_iQzmColorForced; }
    void SetQzmColorForced(TColor v) { m_iQzmColorForced = v; }
    TColor QzmColorChanged() const { return m_iQzmColorChanged; }
    void SetQzmColorChanged(TColor v) { m_iQzmColorChanged = v; }
    TColor QzmColorChangedDis() const { return m_iQzmColorChangedDis; }
    void SetQzmColorChangedDis(TColor v) { m_iQzmColorChangedDis = v; }
    TColor QzmColorWarning1() const { return m_iQzmColorWarning1; }
    void SetQzmColorWarning1(TColor v) { m_iQzmColorWarning1 = v; }
    TColor QzmColorWarning2() const { return m_iQzmColorWarning2; }
    void SetQzmColorWarning2(TColor v) { m_iQzmColorWarning2 = v; }

    // Derived
    QString InternerProgName() const { return m_sInternerProgName; }
    void SetInternerProgName(const QString &v) { m_sInternerProgName = v; }
    QString UserNameForDb() const;
    bool DbExists() const;
    bool LogAufDb() const;
    bool LogAufFile() const;
    bool LogAufDebug() const;
    bool LogInfo() const;

    // The program file, the path macro folders and the design-time flag.  The
    // program file defaults to the running executable; tests and tools point it elsewhere.  The folders of the path macros
    // default to the system's (see util/path_macros.h).
    QString programFilePath() const;
    void setProgramFilePath(const QString &sPath);
    const qz::PathMacroFolders &pathMacroFolders() const { return m_oMacroFolders; }
    void setPathMacroFolders(const qz::PathMacroFolders &folders) { m_oMacroFolders = folders; }
    // The folder in which a MASTERULI name that is not absolute lies; empty
    // (the default): the program's directory.  qz-db sets the folder of the
    // profile it was given, so that a profile set moves as a whole.
    QString chainDirectory() const;
    void setChainDirectory(const QString &sDir) { m_sChainDirectory = sDir; }
    // Set by the Designer plugin: Loaded() then reads nothing.
    bool isDesigning() const { return m_bDesigning; }
    void setDesigning(bool bDesigning) { m_bDesigning = bDesigning; }
    // The profile next to the program: its path with the extension "uli".
    QString programUliFile() const;

    // Public fields, read and written by the database component.
    QString m_sUser;
    int m_iUserNr = 0;
    QString m_sPassword;
    QString m_sAppUser;
    QString m_sAppPassword;
    QString m_sDirUpgrade;
    bool m_bDirUpgradeFlag = false;
    QString m_sNameUpgrade;
    QString m_sLogParameter;

    QString m_sDbType;
    QString m_sDbServer;
    QString m_sDbTableSpace;
    QString m_sDbDatabase;
    QString m_sDbDatabaseFile;
    QString m_sDbSID;
    int m_iDbPort = 0;
    // Settings of our own: DBTIMEOUT (seconds a MySQL server may take to
    // answer; 0: the default) and DBENCRYPT (SQL Server's "Encrypt" value);
    // DBTLS and DBTLSCA: TLS of a MySQL/MariaDB connection ("on", "required"
    // or "verify", and the CA file that verify checks the server against).
    int m_iDbTimeout = 0;
    QString m_sDbEncrypt;
    QString m_sDbTls;
    QString m_sDbTlsCa;
    bool m_bDbDirekt = false;
    QString m_sDataDir;

    QString m_sDbType2;
    QString m_sDbServer2;
    QString m_sDbTableSpace2;
    QString m_sDbDatabase2;
    QString m_sDbDatabaseFile2;
    QString m_sDbSID2;
    int m_iDbPort2 = 0;
    bool m_bDbDirekt2 = false;
    QString m_sDataDir2;

    QString m_sRepServerTyp;
    QString m_sRepServer;
    QString m_sRepServer2;
    QString m_sSoapPort;
    QString m_sSoapUrl;
    QString m_sSoapInterface;
    QString m_sMasterUli;
    QString m_sLogFile;
    QString m_sKunde;
    QString m_sVendorEMail;
    QString m_sVendorWebsite;
    QString m_sSignalProgramm;

    QString m_sDirBase;
    QString m_sDirTemp;
    QString m_sDirIni;
    QString m_sDirRepo;
    QString m_sDirDocs;
    QString m_sDirUser;
    QString m_sDirVorlagen;
    QString m_sDirProjekt;

    TColor m_iQzmColorEnabled = DefaultColorEnabled;
    TColor m_iQzmColorDisabled = DefaultColorDisabled;
    TColor m_iQzmColorForced = DefaultColorForced;
    TColor m_iQzmColorChanged = DefaultColorChanged;
    TColor m_iQzmColorChangedDis = DefaultColorChangedDis;
    TColor m_iQzmColorWarning1 = DefaultColorWarning;
    TColor m_iQzmColorWarning2 = DefaultColorWarning;

    QString m_sInternerProgName;

private:
    class Reader;
    friend class Reader;

    QString inputFile(const QString &sOtherName) const;
    std::optional<QString> readInput(const QString &sSection, const QString &sCode, const QString &sOtherName) const;
    QString writeInput(const QString &sSection, const QString &sCode, const QString &sOtherName, const QString &sValue) const;
    // A file named in MASTERULI: absolute, or in chainDirectory().
    QString chainFile(const QString &sName) const;
    // The file GetUliValueS/PutUliValueS work on.
    QString uliValueFile() const;
    QString subDirectory(const QString &sValue, const QString &sDefault) const;
    QString programDirectory() const;
    bool hasLogWord(const QString &sWord) const;

    QString m_sProgrammName;
    QString m_sUliFileName;
    QString m_sUliSectionName;
    QString m_sUliVersion;
    bool m_bUliValid = false;
    QString m_sUliError;
    TUserLoginModus m_eUserLoginModus = umAuto;
    bool m_bLoginErforderlich = false;
    bool m_bPasswordErforderlich = false;
    bool m_bLoginCanByPass = false;
    bool m_bLoginCanByPassDev = false;
    TUserNameCalc m_eUserNameCalc = ucComputerName;
    QString m_sUserNameForDbFix;

    QString m_sProgramFilePath;
    QString m_sChainDirectory;
    qz::PathMacroFolders m_oMacroFolders;
    bool m_bDesigning = false;
};

using TUserLoginModus = TUserLogin::TUserLoginModus;
using TUserNameCalc = TUserLogin::TUserNameCalc;
inline constexpr TUserLoginModus umAuto = TUserLogin::umAuto;
inline constexpr TUserLoginModus umManual = TUserLogin::umManual;
inline constexpr TUserNameCalc ucComputerName = TUserLogin::ucComputerName;
inline constexpr TUserNameCalc ucWinUserName = TUserLogin::ucWinUserName;
inline constexpr TUserNameCalc ucFixNameFromHere = TUserLogin::ucFixNameFromHere;
