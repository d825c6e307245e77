// SPDX-License-Identifier: MIT

#include "Sys/cmod_Ini.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

// The whole name has to match, apart from case and surrounding blanks: " Password " counts,
// "PASSWORD2" does not.
bool qz::isPasswordKey(const QString &sIdent)
{
    const QString key = sIdent.trimmed();
    return key.compare(QLatin1String("PASSWORD"), Qt::CaseInsensitive) == 0
        || key.compare(QLatin1String("APPPASSWORD"), Qt::CaseInsensitive) == 0;
}

// An empty result means a password may be stored. Otherwise the text joins every remedy that
// applies, while the reason it gives names missing encryption first, even if the file mode is too
// open as well.
QString qz::passwordStorageError(const QString &sFileName, TCryptMethode eMethode)
{
    const QString shown = QDir::toNativeSeparators(sFileName);
    QStringList what;
    // Bit inversion counts as readable here, since it is undone without a key.
    if (eMethode == cymNo || eMethode == cymNot)
        what << QStringLiteral("die Datei verschlüsseln (Methode 3)");
    struct stat st {};
    // Group or other read permission is enough to refuse: mode 0640 is caught just like 0644, and
    // is shown as "0640". When stat fails, as for a file that does not exist yet, nothing is
    // added; WriteFile creates new files for their owner only, but keeps the mode of an existing
    // one.
    if (::stat(QFile::encodeName(sFileName).constData(), &st) == 0 && (st.st_mode & (S_IRGRP | S_IROTH)))
        what << QStringLiteral("mit „chmod 600 %1“ die anderen Benutzer ausschließen (jetzt %2)")
                    .arg(shown, QString::number(st.st_mode & 0777, 8).rightJustified(4, QLatin1Char('0')));
    if (what.isEmpty())
        return {};
    return QStringLiteral("Ein Kennwort wird nicht in „%1“ geschrieben, %2. Bitte %3.")
        .arg(shown,
             eMethode == cymNo || eMethode == cymNot
                 ? QStringLiteral("dort stünde es lesbar (die Datei ist nicht verschlüsselt)")
                 : QStringLiteral("denn auch andere Benutzer können die Datei lesen"),
             what.join(QStringLiteral(" und ")));
}

TCryptIniFile::TCryptIniFile(const QString &sFileName, int iKeyNr, TCryptMethode eMethode)
    : m_sFileName(sFileName), m_iKeyNr(iKeyNr), m_eMethode(eMethode)
{
    if (sFileName.isEmpty() || !QFileInfo::exists(sFileName))
        return;
    TQzCrypt crypt;
    QString text;
    // m_bHalt has to be tested too: for a version-1 container GetFileText returns true with the
    // empty text from ReadVersion1, which would otherwise pass for an empty ini file.
    if (crypt.GetFileText(sFileName, text) && !crypt.m_bHalt) {
        m_oIni = qz::IniText(text);
        m_bLoaded = true;
    } else {
        // Keeps UpdateFile from replacing the unread file with the empty ini held in memory.
        m_bWritable = false;
        m_sError = crypt.m_bHalt ? qz::version1Message(sFileName) : crypt.ReadError();
    }
}

QStringList TCryptIniFile::ReadStrings(const QString &sSection, const QString &sIdent) const
{
    return m_oIni.values(sSection, sIdent);
}

QString TCryptIniFile::ReadString(const QString &sSection, const QString &sIdent, const QString &sDefault) const
{
    return m_oIni.value(sSection, sIdent, sDefault);
}

// Changes the ini in memory only; UpdateFile brings it to disk. Returns the error text for an
// unusable name, and then stores nothing.
QString TCryptIniFile::WriteString(const QString &sSection, const QString &sIdent, const QString &sValue)
{
    QString error = qz::iniNameError(sSection, sIdent);
    if (error.isEmpty()) {
        // Compared before setValue overwrites the old value. Writing back the same password or
        // clearing it does not set the flag, so a file that already holds one can still be saved
        // after other changes.
        if (qz::isPasswordKey(sIdent) && !sValue.isEmpty() && m_oIni.value(sSection, sIdent) != sValue)
            m_bPasswordSet = true;
        m_oIni.setValue(sSection, sIdent, sValue);
    }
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

// Each refusal comes before WriteFile, so the file on disk stays as it was and m_sError holds the
// reason.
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
    if (m_bPasswordSet && !m_bAllowPlainPasswords) {
        if (QString error = qz::passwordStorageError(m_sFileName, m_eMethode); !error.isEmpty()) {
            m_sError = error;
            return false;
        }
    }
    TQzCrypt crypt;
    if (!crypt.WriteFile(m_sFileName, m_oIni.toText(), m_eMethode)) {
        m_sError = crypt.WriteError();
        return false;
    }
    m_sError.clear();
    return true;
}
