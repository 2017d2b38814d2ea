#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>

#include "StoreFixture.h"

using namespace vellum;

namespace {

using StoreCrashTest = StoreFixture;

// A child process sets and flushes in a loop, telling the parent each value before it writes
// it, and is killed at a random moment. The file must always read back whole, holding the last
// value announced or the one before; the two keys written together must agree.
TEST_F(StoreCrashTest, KilledWhileFlushingLeavesTheLastOrThePreviousValue) {
    constexpr int kRounds = 300;
    std::mt19937 rng(20240611);
    std::uniform_int_distribution<int> head(2, 4);       // values the child announces before the kill can come
    std::uniform_int_distribution<int> pause(0, 1500);  // then microseconds until it does
    const std::string padding(3000, 'p');               // a file of several blocks, so a write can tear
    int expected = 0;
    long written = 0;
    for (int round = 0; round < kRounds; ++round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            SettingsStore store(file);
            int value = store.getInt("counter");
            for (;;) {
                ++value;
                if (write(fds[1], &value, sizeof value) != sizeof value) _exit(1);
                store.setInt("counter", value);
                store.setString("copy", padding + std::to_string(value));
                store.flush();
            }
        }
        close(fds[1]);
        int value = 0, announced = expected;
        // Waiting for a few announcements first makes every round land among the writes,
        // however slowly the child starts.
        for (int n = head(rng); n > 0 && read(fds[0], &value, sizeof value) == sizeof value; --n) announced = value;
        usleep(static_cast<useconds_t>(pause(rng)));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped on its own";
        while (read(fds[0], &value, sizeof value) == sizeof value) announced = value;
        close(fds[0]);

        SettingsStore reread(file);
        int stored = reread.getInt("counter");
        ASSERT_TRUE(stored == announced || stored == announced - 1)
            << "round " << round << ": stored " << stored << ", last announced " << announced;
        ASSERT_EQ(reread.getString("copy", padding + "0"), padding + std::to_string(stored));
        written += stored - expected;
        expected = stored;
    }
    EXPECT_TRUE(setAside().empty());
    EXPECT_EQ(errors, 0);
    EXPECT_GE(written, kRounds);  // at least one whole write a round
}

}  // namespace
