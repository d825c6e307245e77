#pragma once
// SPDX-License-Identifier: MIT
// TCryptIniFile: an ini file kept in the encrypted file container.  Opened on
// a file name with a key number and an encryption method; the whole file is
// read on construction (plain files and every container type are read, the
// type is taken from the file), values are read and written in memory by
// section and key, and UpdateFile() writes the file with the object's method.
// A missing, unreadable or damaged file reads as an empty one; a file that
// exists but cannot be read (damaged, another key, version 1) is never
// written over, so the values it holds are not lost.
//
// The key number names the passphrase of the container.  Only key 1 (the
// container key of the encryption service) is defined; the profile uses it.

#include "Sys/cmod_Crypt.h"
#include "Sys/ini_text.h"

#include <QString>
#include <QStringList>

namespace qz {
// True for the keys whose values are passwords: PASSWORD and APPPASSWORD, in any case.
bool isPasswordKey(const QString &sIdent);
// Empty when a password may be written into sFileName with the method; else
// the German reason and what to do: the file is not encrypted (method 0 or 1),
// or other users can read it (group or others may read; chmod 600).
QString passwordStorageError(const QString &sFileName, TCryptMethode eMethode);
} // namespace qz

class TCryptIniFile
{
public:
    TCryptIniFile(const QString &sFileName, int iKeyNr, TCryptMethode eMethode);

    QString FileName() const { return m_sFileName; }
    int KeyNr() const { return m_iKeyNr; }
    TCryptMethode Methode() const { return m_eMethode; }
    // True when the file existed and could be read.
    bool Loaded() const { return m_bLoaded; }
    // False when the file exists but could not be read (damaged, unknown
    // type, version 1): UpdateFile() then leaves it alone.
    bool Writable() const { return m_bWritable; }

    QString ReadString(const QString &sSection, const QString &sIdent, const QString &sDefault) const;
    // Every value of a key written on several lines (a list, one entry per line).
    QStringList ReadStrings(const QString &sSection, const QString &sIdent) const;
    // Empty on success, else a German error text (iniNameError): names with a
    // line break, "=", "[" or "]" are refused and nothing changes.
    QString WriteString(const QString &sSection, const QString &sIdent, const QString &sValue);
    bool SectionExists(const QString &sSection) const;
    bool ValueExists(const QString &sSection, const QString &sIdent) const;
    QStringList ReadSections() const;
    QStringList ReadSection(const QString &sSection) const;
    void DeleteKey(const QString &sSection, const QString &sIdent);
    void EraseSection(const QString &sSection);

    // Writes the file (atomically; a new file 0600); false when it could not
    // be written or is not Writable().  ErrorText() then says why.  A password
    // (PASSWORD, APPPASSWORD) set by WriteString is only written into an
    // encrypted file that no other user can read (qz::passwordStorageError),
    // unless SetAllowPlainPasswords(true) says so explicitly.
    bool UpdateFile();
    void SetAllowPlainPasswords(bool bAllow) { m_bAllowPlainPasswords = bAllow; }

    // German text of the last failure: reading on construction, or UpdateFile().
    QString ErrorText() const { return m_sError; }

    // The ini text as it would be written.
    QString Text() const { return m_oIni.toText(); }

private:
    QString m_sFileName;
    int m_iKeyNr;
    TCryptMethode m_eMethode;
    bool m_bLoaded = false;
    bool m_bWritable = true;
    bool m_bPasswordSet = false;
    bool m_bAllowPlainPasswords = false;
    QString m_sError;
    qz::IniText m_oIni;
};
