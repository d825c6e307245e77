// SPDX-License-Identifier: MIT

#include "Sys/cmod_Ini.h"

#include <QFileInfo>

TCryptIniFile::TCryptIniFile(const QString &sFileName, int iKeyNr, TCryptMethode eMethode)
    : m_sFileName(sFileName), m_iKeyNr(iKeyNr), m_eMethode(eMethode)
{
    if (sFileName.isEmpty() || !QFileInfo::exists(sFileName))
        return;
    TQzCrypt crypt;
    QString text;
    if (crypt.GetFileText(sFileName, text) && !crypt.m_bHalt) {
        m_oIni = qz::IniText(text);
        m_bLoaded = true;
    } else {
        m_bWritable = false;
        m_sError = crypt.m_bHalt ? qz::version1Message(sFileName) : crypt.ReadError();
    }
}

QString TCryptIniFile::ReadString(const QString &sSection, const QString &sIdent, const QString &sDefault) const
{
    return m_oIni.value(sSection, sIdent, sDefault);
}

QString TCryptIniFile::WriteString(const QString &sSection, const QString &sIdent, const QString &sValue)
{
    const QString error = qz::iniNameError(sSection, sIdent);
    if (error.isEmpty())
        m_oIni.setValue(sSection, sIdent, sValue);
    return error;
}

bool TCryptIniFile::SectionExists(const QString &sSection) const
{
    return m_oIni.hasSection(sSection);
}

bool TCryptIniFile::ValueExists(const QString &sSection, const QString &sIdent) const
{
    return m_oIni.value(sSection, sIdent).has_value();
}

QStringList TCryptIniFile::ReadSections() const
{
    return m_oIni.sections();
}

QStringList TCryptIniFile::ReadSection(const QString &sSection) const
{
    return m_oIni.keys(sSection);
}

void TCryptIniFile::DeleteKey(const QString &sSection, const QString &sIdent)
{
    m_oIni.removeKey(sSection, sIdent);
}

void TCryptIniFile::EraseSection(const QString &sSection)
{
    m_oIni.removeSection(sSection);
}

bool TCryptIniFile::UpdateFile()
{
    if (m_sFileName.isEmpty()) {
        m_sError = QStringLiteral("Es ist kein Dateiname angegeben.");
        return false;
    }
    if (!m_bWritable) {
        m_sError = QStringLiteral("Die Datei „%1“ wird nicht geschrieben, weil sie nicht gelesen werden konnte; "
                                  "ihr Inhalt bleibt unverändert.").arg(m_sFileName);
        return false;
    }
    TQzCrypt crypt;
    if (!crypt.WriteFile(m_sFileName, m_oIni.toText(), m_eMethode)) {
        m_sError = crypt.WriteError();
        return false;
    }
    m_sError.clear();
    return true;
}
