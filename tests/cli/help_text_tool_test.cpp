// SPDX-License-Identifier: MIT
// --help of the three tools, generated from cli/*_help.md: German where the
// messages locale (LC_ALL, then LC_MESSAGES, then LANG) is German, English elsewhere.
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// Starts the command-line programs as child processes and checks what --help prints under
// different locale settings. Each child gets a copy of the test's own environment in which the
// locale variables are set or removed, so the settings of the machine do not decide the result.
// The first test compares the opening line for combinations of the variables; the second takes the
// command names from the usage line of qz-db and looks each one up in both help texts.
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
    // The hoai-fee rows cover the order of precedence: de_AT in LC_ALL beats en_GB in LANG, en_US
    // in LC_MESSAGES beats de_DE in LANG, and with none of the three set the help is English. The
    // other two programs get one German and one English row each.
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
        // An empty string in a case means that the variable is absent from the child's
        // environment, not that it is set to nothing. Removing it matters because env starts as a
        // copy of the environment the test runs in.
        for (const auto &[name, value] : {std::pair{"LC_ALL", c.lcAll}, {"LC_MESSAGES", c.lcMessages}, {"LANG", c.lang}}) {
            if (*value)
                env.insert(QString::fromLatin1(name), QString::fromLatin1(value));
            else
                env.remove(QString::fromLatin1(name));
        }
        // GNU gettext lets LANGUAGE override the locale for messages, so a value inherited from
        // the desktop is kept out of the child.
        env.remove(QStringLiteral("LANGUAGE"));
        QProcess process;
        process.setProcessEnvironment(env);
        process.start(QString::fromUtf8(c.program), {QStringLiteral("--help")});
        // Also fails when the program could not be started; the exit code and the output below
        // mean something only after a normal end.
        ASSERT_TRUE(process.waitForFinished(10000));
        EXPECT_EQ(process.exitCode(), 0);
        const QString out = QString::fromUtf8(process.readAllStandardOutput());
        EXPECT_EQ(out.section(QLatin1Char('\n'), 0, 0).toStdString(), c.firstLine);
        EXPECT_TRUE(out.contains(QLatin1String("--help"))) << out.toStdString();
        EXPECT_TRUE(process.readAllStandardError().isEmpty());
    }
}

// Runs a program with LANG as the only one of these locale variables and returns its stdout;
// stderr is handed over only if the caller passes err. A timeout is recorded with ADD_FAILURE
// because the fatal ASSERT macros cannot be used in a function that returns a value.
QString runWithLang(const char *program, const QStringList &args, const char *lang, QString *err = nullptr)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"LC_ALL", "LC_MESSAGES", "LANGUAGE"})
        env.remove(QString::fromLatin1(name));
    env.insert(QStringLiteral("LANG"), QString::fromLatin1(lang));
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(QString::fromUtf8(program), args);
    if (!process.waitForFinished(10000))
        ADD_FAILURE() << program << " did not finish";
    if (err)
        *err = QString::fromUtf8(process.readAllStandardError());
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Every command that qz-db's usage line offers is an item of its help in both
// languages, so a new command cannot go missing from the manual page.
TEST(CliHelp, QzDbHelpListsEveryCommandOfItsUsage)
{
    QString usage;
    // Called without arguments the program writes its usage to stderr, and the German heading is
    // expected there even under C.UTF-8.
    runWithLang(QZ_QZ_DB, {}, "C.UTF-8", &usage);
    const QLatin1String head("Aufruf: qz-db --profile DATEI ");
    const qsizetype start = usage.indexOf(head);
    ASSERT_GE(start, 0) << usage.toStdString();
    QStringList commands;
    // The first word of each alternative is the command, so "name ARG" gives "name". trimmed()
    // takes off the line end that follows the last alternative.
    for (const QString &alternative : usage.mid(start + head.size()).split(QLatin1String(" | ")))
        commands << alternative.section(u' ', 0, 0).trimmed();
    // Without a lower bound a badly split usage line would leave few or no commands, and the loops
    // below would pass without testing much.
    ASSERT_GE(commands.size(), 7) << usage.toStdString();
    for (const char *lang : {"de_DE.UTF-8", "C.UTF-8"}) {
        const QString help = runWithLang(QZ_QZ_DB, {QStringLiteral("--help")}, lang);
        for (const QString &command : std::as_const(commands)) {
            SCOPED_TRACE(std::string(lang) + " " + command.toStdString());
            // An item starts a line with exactly two spaces and ends at a space or line end, so a
            // command that is only the beginning of a longer one, or is merely mentioned in a
            // sentence, does not count.
            const QRegularExpression item(QStringLiteral("\\n  %1( |\\n)").arg(QRegularExpression::escape(command)));
            EXPECT_TRUE(help.contains(item)) << help.toStdString();
        }
    }
}

} // namespace
