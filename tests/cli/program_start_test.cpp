// SPDX-License-Identifier: MIT
// What every program answers before it does its work: --help (German or English
// by the messages locale, as the tools always did) and --version; and the two
// windows without a display: one German line and exit 1 instead of Qt's abort.
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

namespace {

// One program under test: the build passes in the path, and the texts are what it must print word
// for word.
struct Program {
    const char *path;
    // Also the first word of the --version line and the prefix of the message about the missing
    // display.
    const char *name;
    const char *germanTitle;    // the first line of the German help
    const char *englishTitle;
};

// The help and version tests run over every entry, so a new program is covered by adding it here.
// One with a window must also be named in the last test.
const Program kPrograms[] = {
    {QZ_HOAI_FEE, "hoai-fee", "hoai-fee - Honorare aus den Honorartafeln der HOAI und des AHO",
     "hoai-fee - fees from the fee tables of the HOAI and the AHO"},
    {QZ_QZ_DB, "qz-db", "qz-db - Datenbanken der QZ-Programme einrichten und abfragen",
     "qz-db - set up and query the databases of the QZ programs"},
    {QZ_CRYPT_EXE, "qz-crypt", "qz-crypt - verschlüsselte Profile und Einstellungsdateien lesen und schreiben",
     "qz-crypt - read and write encrypted profiles and settings files"},
    {QZ_HOAI_TABELLEN, "hoai-tabellen", "hoai-tabellen - Testprogramm für die Honorartafeln der HOAI und des AHO",
     "hoai-tabellen - test program for the fee tables of the HOAI and the AHO"},
    {QZ_QZ_DEMO, "qz-demo", "qz-demo - Beispiel-Datenmaske des QZ-Frameworks: Personen",
     "qz-demo - sample data form of the QZ framework: persons"},
    {QZ_HOAI_HONORAR, "hoai-honorar", "hoai-honorar - Honorarermittlung nach HOAI 2021",
     "hoai-honorar - fee calculation by the HOAI 2021"},
};

// The exit code stays -1 when the program did not finish, a value that none of the tests expects.
struct Result {
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs the program with no display at all, as on a server or in a bare terminal.
Result runWithoutDisplay(const char *path, const QStringList &args, const char *lang)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // LC_ALL and LC_MESSAGES take precedence over LANG, and LANGUAGE can override the language
    // too, so all three must go before LANG can decide. QT_QPA_PLATFORM goes as well: a value such
    // as "offscreen" would let a window program start without a display.
    for (const char *name : {"LC_ALL", "LC_MESSAGES", "LANGUAGE", "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(name));
    env.insert(QStringLiteral("LANG"), QString::fromLatin1(lang));
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(QString::fromUtf8(path), args);
    Result result;
    // Also false when the program could not be started. ADD_FAILURE is used because the ASSERT
    // macros need a function that returns void.
    if (!process.waitForFinished(10000)) {
        ADD_FAILURE() << path << " did not finish";
        process.kill();
        // Waits for the killed process to end, as a QProcess should not be destroyed while its
        // program still runs.
        process.waitForFinished();
        return result;
    }
    // A crash becomes 128 plus the signal number, as shells report it: an abort (signal 6) gives
    // 134 and cannot pass for a regular exit 1.
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : 128 + process.exitCode();
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

TEST(ProgramStart, EveryProgramAnswersHelpInTheMessagesLanguage)
{
    for (const Program &p : kPrograms) {
        for (const bool german : {true, false}) {
            SCOPED_TRACE(std::string(p.name) + (german ? " de_DE" : " C"));
            // The same call in two locales; the window programs must answer here too, although no
            // display is set.
            const Result r = runWithoutDisplay(p.path, {QStringLiteral("--help")}, german ? "de_DE.UTF-8" : "C.UTF-8");
            EXPECT_EQ(r.exitCode, 0);
            // section() with 0, 0 cuts out the first line without its line break.
            EXPECT_EQ(r.out.section(QLatin1Char('\n'), 0, 0).toStdString(), german ? p.germanTitle : p.englishTitle);
            EXPECT_TRUE(r.out.contains(QLatin1String("--version"))) << r.out.toStdString();
            // The help sources use no escapes: a backslash in the text is a typing slip
            // ("program\'s") that the reader would see.
            EXPECT_FALSE(r.out.contains(QLatin1Char('\\'))) << r.out.toStdString();
            EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
        }
    }
}

TEST(ProgramStart, EveryProgramAnswersVersionWithItsNameVersionAndLicence)
{
    for (const Program &p : kPrograms) {
        for (const bool german : {true, false}) {
            SCOPED_TRACE(std::string(p.name) + (german ? " de_DE" : " C"));
            const Result r = runWithoutDisplay(p.path, {QStringLiteral("--version")}, german ? "de_DE.UTF-8" : "C.UTF-8");
            EXPECT_EQ(r.exitCode, 0);
            const QString licence = german ? QStringLiteral("Lizenz: MIT") : QStringLiteral("License: MIT");
            // The first line must match completely: program name, one space and the project's
            // version from the build.
            EXPECT_EQ(r.out.section(QLatin1Char('\n'), 0, 0).toStdString(),
                      std::string(p.name) + " " + QZ_PROJECT_VERSION);
            // Only the start of the second line is fixed, so more may follow the name of the
            // licence.
            EXPECT_TRUE(r.out.section(QLatin1Char('\n'), 1, 1).startsWith(licence)) << r.out.toStdString();
            EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
        }
    }
}

TEST(ProgramStart, WindowsWithoutADisplayEndWithAGermanLineAndExitOne)
{
    for (const Program &p : kPrograms) {
        const std::string name = p.name;
        // The window programs are picked by name. The name is a std::string here because != on two
        // char pointers would compare addresses.
        if (name != "hoai-tabellen" && name != "qz-demo" && name != "hoai-honorar")
            continue;
        SCOPED_TRACE(name);
        // The locale is C, yet the message is expected in German: unlike the help, it does not
        // follow the messages language.
        const Result r = runWithoutDisplay(p.path, {}, "C.UTF-8");
        EXPECT_EQ(r.exitCode, 1);
        // The whole of stderr is compared, so a further line, for example from Qt itself, would
        // fail the test.
        EXPECT_EQ(r.err.toStdString(),
                  name + ": Es kann kein Bildschirm geöffnet werden: weder DISPLAY noch WAYLAND_DISPLAY ist gesetzt.\n"
                  "Ohne Bildschirm läuft das Programm unter einem virtuellen: xvfb-run -a " + name + "\n");
        EXPECT_TRUE(r.out.isEmpty());
    }
}

} // namespace
