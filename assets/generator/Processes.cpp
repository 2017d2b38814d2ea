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
#include <mutex>
#include <sstream>
#include <thread>

extern char** environ;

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

// Runs one step; on failure fills `why` with the exit status and the start of the tool's stderr.
static bool runStep(const ToolStep& step, const std::string& errFile, std::string& why) {
    std::vector<char*> argv;
    for (const auto& a : step.argv) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        why = step.argv[0] + ": cannot start (" + std::strerror(rc) + ")";
        return false;
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return true;
    std::ifstream err(errFile);
    std::string first, line;
    for (int i = 0; i < 2 && std::getline(err, line); ++i) first += (i ? " | " : "") + line;
    why = step.argv[0] + (WIFEXITED(status) ? " exited with " + std::to_string(WEXITSTATUS(status))
                                            : std::string(" was killed")) +
          (first.empty() ? "" : ": " + first);
    return false;
}

std::vector<std::string> runToolJobs(const std::vector<ToolJob>& jobs, int parallel, const std::string& scratchDir) {
    std::atomic<size_t> next{0};
    std::mutex mutex;
    std::vector<std::string> failures;
    auto worker = [&](int id) {
        std::string errFile = scratchDir + "/stderr-" + std::to_string(id) + ".txt";
        for (size_t i = next++; i < jobs.size(); i = next++) {
            for (const auto& step : jobs[i].steps) {
                std::string why;
                if (!runStep(step, errFile, why)) {
                    std::lock_guard<std::mutex> lock(mutex);
                    failures.push_back(jobs[i].what + ": " + why);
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
