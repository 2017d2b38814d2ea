#include "Processes.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

std::string findOnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "/usr/bin:/bin");
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        if (dir.empty()) continue;
        std::string candidate = dir + "/" + program;
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return "";
}

// The tools' environment holds nothing of the user's session: no option variables (SOX_OPTS,
// LAMEOPT, ESPEAK_DATA_PATH, ...), the C locale, and a private, empty home and runtime folder.
// The voice tool's audio library looks for a sound server even when it only writes a file; in a
// home it has not seen before it names a new folder with rand(), which moves the random sequence
// the voice's breath noise is drawn from, so the first generation on a fresh machine spoke each
// line a little differently. Pointed at a server that is not there, the library draws nothing.
static std::vector<std::string> toolEnvironment(const std::string& scratchDir) {
    std::string home = scratchDir + "/tool-home", run = scratchDir + "/tool-run";
    mkdir(home.c_str(), 0700);
    mkdir(run.c_str(), 0700);
    const char* path = std::getenv("PATH");
    return {std::string("PATH=") + (path ? path : "/usr/bin:/bin"), "HOME=" + home, "XDG_RUNTIME_DIR=" + run,
            "PULSE_SERVER=unix:" + run + "/no-sound-server", "LC_ALL=C"};
}

// Runs one step; on failure fills `why` with the tool's name and its exit status and the start of
// its stderr, or what is wrong with its output.
static bool runStep(const ToolStep& step, char* const* env, const std::string& errFile, std::string& why) {
    std::vector<std::string> args = step.argv;
    if (step.adjust) step.adjust(args);
    if (args.empty()) return true;
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), env);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        why = args[0] + ": cannot start (" + std::strerror(rc) + ")";
        return false;
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        std::string bad = step.checkOutput ? step.checkOutput() : "";
        if (bad.empty()) return true;
        why = args[0] + " " + bad;
        return false;
    }
    std::ifstream err(errFile);
    std::string first, line;
    for (int i = 0; i < 2 && std::getline(err, line); ++i) first += (i ? " | " : "") + line;
    why = args[0] + (WIFEXITED(status) ? " exited with " + std::to_string(WEXITSTATUS(status))
                          : WIFSIGNALED(status) ? " was killed by signal " + std::to_string(WTERMSIG(status))
                                                : std::string(" stopped"));
    if (!first.empty()) why += ": " + first;
    return false;
}

std::vector<std::string> runToolJobs(const std::vector<ToolJob>& jobs, int parallel, const std::string& scratchDir) {
    std::vector<std::string> envStrings = toolEnvironment(scratchDir);
    std::vector<char*> env;
    for (auto& e : envStrings) env.push_back(e.data());
    env.push_back(nullptr);
    std::atomic<size_t> next{0};
    std::vector<std::string> failures(jobs.size());
    auto worker = [&](int id) {
        std::string errFile = scratchDir + "/stderr-" + std::to_string(id) + ".txt";
        for (size_t i = next++; i < jobs.size(); i = next++) {
            for (const auto& step : jobs[i].steps) {
                std::string why;
                if (!runStep(step, env.data(), errFile, why)) {
                    failures[i] = jobs[i].what + ": " + why;
                    break;
                }
            }
        }
    };
    std::vector<std::thread> threads;
    for (int t = 0; t < std::max(1, parallel); ++t) threads.emplace_back(worker, t);
    for (auto& t : threads) t.join();
    return failures;
}
