#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>

#include "StoreFixture.h"
#include "base/Random.h"

using namespace vellum;

namespace {

class StoreCrashTest : public StoreFixture, public ::testing::WithParamInterface<bool> {};

// A child process sets and flushes in a loop, telling the parent each value before it writes
// it, and is killed at a random moment. The file must always read back whole, holding the last
// value announced or the one before; the two keys written together must agree. Written behind,
// the flushed values the store file does not hold yet are in its journal.
TEST_P(StoreCrashTest, KilledWhileFlushingLeavesTheLastOrThePreviousValue) {
    constexpr int kRounds = 300;
    std::mt19937 rng(20240611);
    auto head = [&] { return random::integer(rng, 2, 4); };     // values the child announces before the kill can come
    auto pause = [&] { return random::integer(rng, 0, 1500); };  // then microseconds until it does
    const std::string padding(3000, 'p');                        // a file of several blocks, so a write can tear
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
            store.writeBehind(GetParam());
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
        for (auto n = head(); n > 0 && read(fds[0], &value, sizeof value) == sizeof value; --n) announced = value;
        usleep(static_cast<useconds_t>(pause()));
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

INSTANTIATE_TEST_SUITE_P(Store, StoreCrashTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "WrittenBehind" : "WrittenAtOnce"; });

// Two processes hammer one store while this one reads it again and again: no read may find it
// empty, cut or set aside, and the two keys each write sets together must agree.
TEST_F(StoreFixture, TwoWritersAndAReaderNeverSeeAPartialStore) {
    constexpr int kReads = 100000;
    const std::string padding(300, 'p');
    {
        SettingsStore first(file);
        first.setInt("counter", 0);
        first.setString("copy", padding + "0");
        ASSERT_TRUE(first.flush());
    }
    std::vector<pid_t> writers;
    for (int w = 0; w < 2; ++w) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            SettingsStore store(file);
            store.writeBehind(w == 1);  // one of each kind
            for (int value = 1;; ++value) {
                store.setInt("counter", value);
                store.setString("copy", padding + std::to_string(value));
                store.flush();
            }
        }
        writers.push_back(child);
    }
    int partial = 0;
    for (int i = 0; i < kReads; ++i) {
        SettingsStore reader(file);
        int counter = reader.getInt("counter", -1);
        if (counter < 0 || reader.getString("copy") != padding + std::to_string(counter)) ++partial;
    }
    for (pid_t child : writers) {
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
    }
    EXPECT_EQ(partial, 0);
    EXPECT_TRUE(setAside().empty());
    EXPECT_EQ(errors, 0);
    SettingsStore after(file);
    EXPECT_GT(after.getInt("counter"), 0);
}

}  // namespace
