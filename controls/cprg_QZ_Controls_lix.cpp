/*
 * Describes, creates and fills one database table through the TSQX the caller passes in.
 * createLixListenTable has the compact description turned into a CREATE statement and runs it only
 * when the catalogue lacks the table; addLixListenEntry writes single rows, so the table must
 * exist before an entry is added. Errors come back as text, and an empty string means success.
 */
#include "controls/cprg_QZ_Controls_lix.h"

#include "database/cprg_QZ_SQX_component.h"

namespace qz {

namespace {
const QString kTable = QStringLiteral("LIX_Listen");
}

QString lixListenDescription()
{
    return QStringLiteral("T=LIX_Listen;IN=LIX_ID;I=LIX_Lfd;NS40=LIX_LIV_Kuerzel;S80=LIX_LIV_Beschriftung;"
                          "I=LIX_LIS_ID;S80=LIX_LIS_Kurzbeschreibung;S255=LIX_LIS_Wert;D=LIX_Standkorr;"
                          "S20=LIX_KrzKorr;P=LIX_ID");
}

QString createLixListenTable(TSQX &oSQX, bool *bCreated)
{
    if (bCreated)
        *bCreated = false;
    QString sError = oSQX.Init();
    if (!sError.isEmpty())
        return sError;
    TSQY *oSQY = oSQX.SQY();
    if (!oSQY || !oSQY->Connected())
        return oSQX.ReportError(QStringLiteral("Keine Verbindung zur Datenbank"),
                                QStringLiteral("createLixListenTable"));

    bool bExists = false;
    oSQY->TableInit();
    // Table names are numbered from 1. The comparison ignores case, so a catalogue that reports
    // lix_listen still counts as having the table; the scan stops at the first match, and
    // TableFini follows either way.
    for (int i = 1; i <= oSQY->TableCount() && !bExists; ++i)
        bExists = oSQY->TableName(i).compare(kTable, Qt::CaseInsensitive) == 0;
    oSQY->TableFini();
    if (bExists)
        return QString();

    sError = oSQX.Execute(oSQX.fCreateTableStatement(lixListenDescription()));
    if (sError.isEmpty() && bCreated)
        *bCreated = true;
    return sError;
}

QString addLixListenEntry(TSQX &oSQX, const LixListenEntry &entry)
{
    const int iId = oSQX.GetMaxValue(kTable, QStringLiteral("LIX_ID")) + 1;
    // A positive iLfd is kept as given; 0 or a negative one becomes the highest number of the
    // whole table, not of this list alone, plus 1, so 7 leads to 8.
    const int iLfd = entry.iLfd > 0 ? entry.iLfd : oSQX.GetMaxValue(kTable, QStringLiteral("LIX_Lfd")) + 1;
    const QString sSQL = QStringLiteral("INSERT INTO LIX_Listen (LIX_ID,LIX_Lfd,LIX_LIV_Kuerzel,LIX_LIV_Beschriftung,"
                                        "LIX_LIS_ID,LIX_LIS_Kurzbeschreibung,LIX_LIS_Wert) VALUES (")
                         + oSQX.vI(iId) + u',' + oSQX.vI(iLfd) + u',' + oSQX.vS(entry.sKuerzel) + u','
                         + oSQX.vS(entry.sBeschriftung) + u',' + oSQX.vI(entry.iCode) + u','
                         + oSQX.vS(entry.sKurzbeschreibung) + u',' + oSQX.vS(entry.sWert) + u')';
    return oSQX.Execute(sSQL);
}

} // namespace qz
