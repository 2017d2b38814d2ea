// Windowed tests draw on a private Xvfb, started once per program and stopped at its end, so they
// neither need nor disturb a real desktop.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "DesktopTest.h"

extern char** environ;

namespace desktop_test {

namespace {
pid_t server = 0;
bool tried = false;
std::string failure;

class StopServer : public ::testing::Environment {
public:
    void TearDown() override {
        if (server <= 0) return;
        kill(server, SIGTERM);
        waitpid(server, nullptr, 0);
        server = 0;
    }
};
[[maybe_unused]] auto* stopper = ::testing::AddGlobalTestEnvironment(new StopServer);

bool start() {
    int fds[2];
    if (pipe(fds) != 0) {
        failure = "no pipe";
        return false;
    }
    std::string fd = std::to_string(fds[1]);
    const char* argv[] = {"Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1920x1080x24", "-nolisten", "tcp", nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    int rc = posix_spawnp(&server, "Xvfb", &actions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (rc != 0) {
        close(fds[0]);
        server = 0;
        failure = "cannot run Xvfb (install the xvfb package)";
        return false;
    }
    // The server writes its display number once it listens.
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    char c = 0;
    while (poll(&p, 1, 20000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (number.empty()) {
        failure = "Xvfb did not start";
        kill(server, SIGTERM);
        waitpid(server, nullptr, 0);
        server = 0;
        return false;
    }
    setenv("DISPLAY", (":" + number).c_str(), 1);
    return true;
}
}  // namespace

bool virtualDisplay(std::string& why) {
    if (!tried) {
        tried = true;
        // No sound device is wanted in tests; SDL's dummy driver keeps the mixer path honest.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        start();
    }
    why = failure;
    return server > 0;
}

}  // namespace desktop_test
