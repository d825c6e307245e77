// --help of the three tools, generated from cli/*_help.md: German where the
// messages locale (LC_ALL, then LC_MESSAGES, then LANG) is German, English elsewhere.
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

namespace {

struct HelpCase {
    const char *program;
    const char *lcAll;
    const char *lcMessages;
    const char *lang;
    const char *firstLine;
};

TEST(CliHelp, IsInTheLanguageOfTheMessagesLocale)
{
    const char *const hoaiFee = QZ_HOAI_FEE;
    const char *const qzDb = QZ_QZ_DB;
    const char *const qzCrypt = QZ_CRYPT_EXE;
    const char *const feeDe = "hoai-fee - Honorare aus den Honorartafeln der HOAI und des AHO";
    const char *const feeEn = "hoai-fee - fees from the fee tables of the HOAI and the AHO";
    const HelpCase cases[] = {
        {hoaiFee, "", "", "de_DE.UTF-8", feeDe},
        {hoaiFee, "", "", "C.UTF-8", feeEn},
        {hoaiFee, "", "", "", feeEn},
        {hoaiFee, "de_AT.UTF-8", "", "en_GB.UTF-8", feeDe},
        {hoaiFee, "", "en_US.UTF-8", "de_DE.UTF-8", feeEn},
        {hoaiFee, "", "de_CH.UTF-8", "C", feeDe},
        {qzDb, "", "", "de_DE.UTF-8", "qz-db - Datenbanken der QZ-Programme einrichten und abfragen"},
        {qzDb, "", "", "C.UTF-8", "qz-db - set up and query the databases of the QZ programs"},
        {qzCrypt, "", "", "de_DE.UTF-8", "qz-crypt - verschlüsselte Profile und Einstellungsdateien lesen und schreiben"},
        {qzCrypt, "", "", "C.UTF-8", "qz-crypt - read and write encrypted profiles and settings files"},
    };
    for (const HelpCase &c : cases) {
        SCOPED_TRACE(std::string(c.program) + " LC_ALL=" + c.lcAll + " LC_MESSAGES=" + c.lcMessages + " LANG=" + c.lang);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const auto &[name, value] : {std::pair{"LC_ALL", c.lcAll}, {"LC_MESSAGES", c.lcMessages}, {"LANG", c.lang}}) {
            if (*value)
                env.insert(QString::fromLatin1(name), QString::fromLatin1(value));
            else
                env.remove(QString::fromLatin1(name));
        }
        env.remove(QStringLiteral("LANGUAGE"));
        QProcess process;
        process.setProcessEnvironment(env);
        process.start(QString::fromUtf8(c.program), {QStringLiteral("--help")});
        ASSERT_TRUE(process.waitForFinished(10000));
        EXPECT_EQ(process.exitCode(), 0);
        const QString out = QString::fromUtf8(process.readAllStandardOutput());
        EXPECT_EQ(out.section(QLatin1Char('\n'), 0, 0).toStdString(), c.firstLine);
        EXPECT_TRUE(out.contains(QLatin1String("--help"))) << out.toStdString();
        EXPECT_TRUE(process.readAllStandardError().isEmpty());
    }
}

} // namespace
