// SPDX-License-Identifier: MIT
// Whether a windowed program can open a display, decided before QApplication
// exists (Qt would abort with exit 134): from QT_QPA_PLATFORM, -platform,
// DISPLAY and WAYLAND_DISPLAY.
#include "platform/widgets/display_check.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

// Sets (or, for nullptr, removes) a variable for the test's life and puts the old value back.
class ScopedVariable {
public:
    ScopedVariable(const char *name, const char *value) : m_name(name)
    {
        // The old value is copied before the change, because setenv and unsetenv may invalidate
        // the pointer that getenv returned.
        if (const char *old = std::getenv(name))
            m_old = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedVariable()
    {
        // An empty optional means the variable did not exist, which differs from one set to "".
        // Only the former is removed again.
        if (m_old)
            setenv(m_name, m_old->c_str(), 1);
        else
            unsetenv(m_name);
    }

private:
    // Only the pointer is kept and the destructor uses it, so the name must outlive the object, as
    // a string literal does.
    const char *m_name;
    std::optional<std::string> m_old;
};

struct DisplayCase {
    // For the three variables nullptr means unset and "" means set but empty.
    const char *platform;   // QT_QPA_PLATFORM
    const char *display;
    const char *wayland;
    std::vector<const char *> args;
    const char *reason;     // "" when a display can be opened
};

TEST(DisplayCheck, NamesWhatIsMissingForThePlatformQtWillUse)
{
    const char *neither = "Es kann kein Bildschirm geöffnet werden: weder DISPLAY noch WAYLAND_DISPLAY ist gesetzt.";
    const char *noX = "Es kann kein Bildschirm geöffnet werden: DISPLAY ist nicht gesetzt.";
    const char *noWayland = "Es kann kein Bildschirm geöffnet werden: WAYLAND_DISPLAY ist nicht gesetzt.";
    // In a list such as "wayland;xcb" one usable platform is enough, so DISPLAY alone gives "".
    // Options after a colon, as in "xcb:nomitshm", do not change the platform. In the last row
    // -platform xcb overrides offscreen from the environment.
    const DisplayCase cases[] = {
        {nullptr, nullptr, nullptr, {}, neither},
        {"", nullptr, nullptr, {}, neither},
        {nullptr, ":0", nullptr, {}, ""},
        {nullptr, nullptr, "wayland-0", {}, ""},
        {"offscreen", nullptr, nullptr, {}, ""},
        {"minimal", nullptr, nullptr, {}, ""},
        {"xcb", nullptr, nullptr, {}, noX},
        {"xcb", nullptr, "wayland-0", {}, noX},
        {"wayland", ":0", nullptr, {}, noWayland},
        {"wayland;xcb", ":0", nullptr, {}, ""},
        {"xcb:nomitshm", ":1", nullptr, {}, ""},
        {nullptr, nullptr, nullptr, {"-platform", "offscreen"}, ""},
        {"offscreen", nullptr, nullptr, {"-platform", "xcb"}, noX},
    };
    for (const DisplayCase &c : cases) {
        SCOPED_TRACE(std::string("QT_QPA_PLATFORM=") + (c.platform ? c.platform : "(unset)") + " DISPLAY="
                     + (c.display ? c.display : "(unset)") + " WAYLAND_DISPLAY=" + (c.wayland ? c.wayland : "(unset)")
                     + " args=" + std::to_string(c.args.size()));
        // The three guards live for one round, so each row starts from the environment the test
        // found.
        const ScopedVariable platform("QT_QPA_PLATFORM", c.platform);
        const ScopedVariable display("DISPLAY", c.display);
        const ScopedVariable wayland("WAYLAND_DISPLAY", c.wayland);
        std::vector<char *> argv{const_cast<char *>("program")};
        for (const char *arg : c.args)
            argv.push_back(const_cast<char *>(arg));
        // argv ends with a null pointer that argc leaves out: with "-platform offscreen" the
        // vector holds 4 entries and argc is 3.
        argv.push_back(nullptr);
        EXPECT_EQ(qz::displayUnavailableReason(int(argv.size() - 1), argv.data()).toStdString(), c.reason);
    }
}

} // namespace
