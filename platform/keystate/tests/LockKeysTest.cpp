/*
 * Tests the lock-key providers, with and without an X server. The tests without one check the
 * fallback and the failed open. The last test starts a private Xvfb, changes its locks by key
 * presses and by setting an indicator, and expects an already open X11LockKeys to report each
 * change. It needs Xvfb and xdotool on the search path.
 */
#include "keystate/LockKeyProvider.h"

#include <gtest/gtest.h>

#include "keystate/X11LockKeys.h"
#include "keystate/XcbXkb.h"

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

TEST(LockKeys, WithoutAWindowSystemEveryLockIsOff)
{
    for (const char *platform : {"offscreen", "wayland", ""}) {
        auto provider = keystate::CreateLockKeyProvider(platform);
        ASSERT_NE(provider, nullptr) << platform;
        EXPECT_EQ(provider->Current(), keystate::LockKeys{}) << platform;
    }
}

TEST(X11LockKeys, ADisplayThatDoesNotExistGivesNoProvider)
{
    // Relies on no X server running as display 32000 on the test machine.
    EXPECT_EQ(keystate::X11LockKeys::Open(":32000"), nullptr);
}

// A private X server for the test, on the display it picks itself.
class PrivateXServer {
public:
    // Starts Xvfb and waits for the display number it writes to the pipe. Any failure leaves
    // m_display empty, which the test checks before it goes on.
    PrivateXServer()
    {
        int fds[2];
        if (pipe(fds) != 0)
            return;
        const std::string fd = std::to_string(fds[1]);
        // With -displayfd the server chooses a free display and writes its number and a newline to
        // the given descriptor, so parallel runs do not collide.
        const char *argv[] = {"Xvfb",       "-displayfd", fd.c_str(), "-screen", "0",
                              "320x240x24", "-nolisten",  "tcp",      nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        const int rc = posix_spawnp(&m_pid, "Xvfb", &actions, nullptr, const_cast<char **>(argv), environ);
        posix_spawn_file_actions_destroy(&actions);
        // The parent must close its copy of the write end; otherwise read would not see the end of
        // the pipe if Xvfb exits early.
        close(fds[1]);
        if (rc != 0) {
            m_pid = -1;
            close(fds[0]);
            return;
        }
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        char c = 0;
        // Waits up to 15 seconds for each character. "99" and a newline make the display ":99".
        while (poll(&p, 1, 15000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(fds[0]);
        if (!number.empty())
            m_display = ":" + number;
    }
    ~PrivateXServer()
    {
        // The guard matters: kill with a pid of -1 would signal every process the user is allowed
        // to signal.
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            // Reaps the child so that no zombie stays behind.
            waitpid(m_pid, nullptr, 0);
        }
    }
    const std::string &Display() const { return m_display; }

    // Presses and releases a key through XTEST, as a user would.
    bool Press(const char *keysym) const
    {
        const std::string command = "DISPLAY=" + m_display + " xdotool key " + keysym;
        return std::system(command.c_str()) == 0;
    }

    // Lights or clears a named indicator directly; the default keymap binds no key to Scroll Lock.
    bool SetIndicator(const char *name, bool on) const
    {
        xcb_connection_t *c = xcb_connect(m_display.c_str(), nullptr);
        bool ok = !xcb_connection_has_error(c);
        if (ok) {
            // The reply is not needed, but XKB has to be negotiated on this connection too.
            std::free(xcb_xkb_use_extension_reply(c, xcb_xkb_use_extension(c, 1, 0), nullptr));
            xcb_intern_atom_reply_t *atom = xcb_intern_atom_reply(
                c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::string(name).size()), name), nullptr);
            ok = atom != nullptr;
            if (ok) {
                // The checked form waits for the server to process the request, so the change is
                // in force when this returns. Only the state is set; the zeros after it leave the
                // indicator's map alone.
                xcb_generic_error_t *error = xcb_request_check(
                    c, xcb_xkb_set_named_indicator_checked(c, XCB_XKB_ID_USE_CORE_KBD, XCB_XKB_LED_CLASS_DFLT_XI_CLASS,
                                                           XCB_XKB_ID_DFLT_XI_ID, atom->atom, 1, on ? 1 : 0, 0, 0, 0, 0,
                                                           0, 0, 0, 0, 0));
                ok = error == nullptr;
                std::free(error);
            }
            std::free(atom);
        }
        xcb_disconnect(c);
        return ok;
    }

private:
    pid_t m_pid = -1;
    std::string m_display;
};

TEST(X11LockKeys, FollowTheServersIndicators)
{
    PrivateXServer server;
    ASSERT_FALSE(server.Display().empty()) << "Xvfb did not start";
    // Opened once, before any key is pressed, so the checks below show that Current asks again
    // instead of keeping a first answer.
    auto keys = keystate::X11LockKeys::Open(server.Display().c_str());
    ASSERT_NE(keys, nullptr);
    EXPECT_EQ(keys->Current(), (keystate::LockKeys{false, false, false}));

    ASSERT_TRUE(server.Press("Caps_Lock"));
    EXPECT_EQ(keys->Current(), (keystate::LockKeys{true, false, false}));
    ASSERT_TRUE(server.Press("Num_Lock"));
    EXPECT_EQ(keys->Current(), (keystate::LockKeys{true, true, false}));
    ASSERT_TRUE(server.SetIndicator("Scroll Lock", true));
    EXPECT_EQ(keys->Current(), (keystate::LockKeys{true, true, true}));
    // A second press turns Caps Lock off, and the other two must stay lit.
    ASSERT_TRUE(server.Press("Caps_Lock"));
    EXPECT_EQ(keys->Current(), (keystate::LockKeys{false, true, true}));
}

} // namespace
