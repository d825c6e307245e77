// SPDX-License-Identifier: MIT

#include "util/user_locale.h"

#include "util/cmod_date.h"
#include "util/cmod_string.h"

#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>

#include "tests/common/qt_gtest_printers.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <optional>
#include <string>

namespace {

// The "C" locale stands for "nothing chosen", and then userLocale() has to fall back to German; a
// real choice is passed through unchanged.
TEST(UserLocale, GermanUnlessTheUserChoseAnother)
{
    const QLocale system = QLocale::system();
    if (qgetenv("LC_ALL").startsWith("de_DE")) {
        EXPECT_EQ(system.language(), QLocale::German);   // the suite's German run
    }
    if (system.language() == QLocale::C)
        EXPECT_EQ(qz::userLocale().language(), QLocale::German);
    else
        EXPECT_EQ(qz::userLocale(), system);
}

// The results of the conversions that could depend on a process locale, as one text.
QStringList conversionResults()
{
    QStringList out;
    for (const char *t : {"12,5", "12.5", "-1e3", "1.234,5", " 7 ", "inf", "0x10", "1,5e2"})
        out << FloatToText(false, TextToFloatDef(QString::fromLatin1(t), -1))
            << FloatToText(true, TextToFloatDef(QString::fromLatin1(t), -1));
    for (double v : {0.1, 1.0 / 3.0, 1234.5, 1.5e20, -2.5e-7, 25565.0})
        out << FloatToText(false, v) << FloatToText(true, v);
    for (const char *t : {"42", " 42", "42 ", "-7", "1.5"})
        out << QString::number(TextToIntDef(QString::fromLatin1(t), -1));
    // 27.10.2012 14:30:05 as a day count with the time as fraction.
    const double v = 41209 + (14 * 3600 + 30 * 60 + 5) / 86400.0;
    out << DateTimeToText(false, v) << DateTimeToText(true, v) << DateTimeToTimestamp(v)
        << DateTimeToTextFmt("dddd, d. mmmm yyyy / ddd mmm", v) << DateTimeToHashLiteral(v);
    // 17 significant digits identify a double exactly, so even a difference in the last bit
    // between two runs shows up.
    for (const char *t : {"27.10.2012 14:30:05", "27.10.12", "14:30", "10/27/2012", "2012-10-27"})
        out << QString::number(TextToDateTime(QString::fromLatin1(t)), 'g', 17);
    out << QString::number(TimestampToDateTime("20121027143005"), 'g', 17)
        << (IsTimestamp("20120229000000", false) ? "yes" : "no") << TimeTextToTimestamp("9:5:7");
    return out;
}

// Switches the process (C library) locale and restores it afterwards.  When the
// system has no German locale, one is compiled into a temporary directory.
class ProcessLocale : public ::testing::Test {
protected:
    // With nullptr, setlocale only reports the current locale. The name is copied into a
    // std::string because later setlocale calls may overwrite the C library's buffer.
    void SetUp() override { m_saved = std::setlocale(LC_ALL, nullptr); }

    void TearDown() override
    {
        std::setlocale(LC_ALL, m_saved.c_str());
        // LOCPATH is put back only if useGerman() changed it. The optional tells "was not set"
        // (remove it again) from "was set to an empty text" (set it to that again).
        if (m_locpathChanged) {
            if (m_savedLocpath)
                qputenv("LOCPATH", *m_savedLocpath);
            else
                qunsetenv("LOCPATH");
        }
    }

    // Tries the installed locale first, then a compiled one. Returns false if neither can be
    // activated, and the test is then skipped instead of failing.
    bool useGerman()
    {
        if (std::setlocale(LC_ALL, "de_DE.UTF-8"))
            return true;
        const QString localedef = QStandardPaths::findExecutable("localedef");
        if (localedef.isEmpty() || !m_dir.isValid())
            return false;
        // The exit code is not looked at; the setlocale call at the end decides whether the result
        // is usable.
        QProcess::execute(localedef, {"-i", "de_DE", "-f", "UTF-8", m_dir.filePath("de_DE.UTF-8")});
        if (qEnvironmentVariableIsSet("LOCPATH"))
            m_savedLocpath = qgetenv("LOCPATH");
        m_locpathChanged = true;
        // The C library looks for the compiled locale under this folder, so LOCPATH must be set
        // before the second setlocale call.
        qputenv("LOCPATH", m_dir.path().toLocal8Bit());
        return std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
    }

    std::string m_saved;
    std::optional<QByteArray> m_savedLocpath;
    bool m_locpathChanged = false;
    QTemporaryDir m_dir;
};

TEST_F(ProcessLocale, ConversionsDoNotDependOnIt)
{
    ASSERT_TRUE(std::setlocale(LC_ALL, "C"));
    const QStringList underC = conversionResults();
    if (!useGerman())
        GTEST_SKIP() << "no German locale available (neither installed nor buildable with localedef)";
    // Without this check the comparison could pass by comparing "C" with "C".
    ASSERT_EQ(*std::localeconv()->decimal_point, ',');   // the C library really is German now
    const QStringList underGerman = conversionResults();
    EXPECT_EQ(underGerman, underC);
    // And the German program forms, whatever the process locale.
    EXPECT_TRUE(underC.contains("27.10.2012 14:30:05"));
    EXPECT_EQ(underC.at(0), "12.5");
    // Day names and the decimal comma follow the user's locale, not the process locale, so they
    // are checked only when that is German. The "/" of the format comes out as ".".
    if (qz::userLocale().language() == QLocale::German) {
        EXPECT_TRUE(underC.contains("Samstag, 27. Oktober 2012 . Sa. Okt."));
        EXPECT_EQ(underC.at(1), "12,5");
    }
}

} // namespace
