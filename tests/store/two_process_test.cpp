// Two launches on one store, each changing keys of its own at the same moment: the store merges
// what both wrote, whatever way each writes, and no key is lost in any round.
#include <sys/wait.h>
#include <unistd.h>

#include "StoreFixture.h"

using namespace vellum;

namespace {

struct Writers {
    const char* name;
    bool firstBehind, secondBehind;
};

class StoreTwoProcessTest : public StoreFixture, public ::testing::WithParamInterface<Writers> {};

// One process's part of a round: once the parent lets both go, it sets its key several times
// (the last value must win) and its round's key once, flushing after each, then exits as the
// game does. A key the other process wrote must be kept.
void play(const std::string& file, bool behind, const std::string& key, int round, int go) {
    char byte;
    if (read(go, &byte, 1) != 1) _exit(3);
    SettingsStore store(file);
    store.writeBehind(behind);
    for (int i = 1; i <= 5; ++i) {
        store.setInt(key, round * 10 + i);
        store.flush();
    }
    store.setBool(key + "_round" + std::to_string(round), true);
    store.flush();
    bool ok = store.waitForWrites();
    _exit(ok ? 0 : 4);
}

TEST_P(StoreTwoProcessTest, NoKeyIsLostWhenTwoLaunchesWriteAtOnce) {
    constexpr int kRounds = 30;
    const Writers w = GetParam();
    for (int round = 1; round <= kRounds; ++round) {
        int go[2];
        ASSERT_EQ(pipe(go), 0);
        pid_t children[2];
        const char* keys[2] = {"Captions", "Language"};
        for (int c = 0; c < 2; ++c) {
            children[c] = fork();
            ASSERT_GE(children[c], 0);
            if (children[c] == 0) {
                close(go[1]);
                play(file, c == 0 ? w.firstBehind : w.secondBehind, keys[c], round, go[0]);
            }
        }
        close(go[0]);
        ASSERT_EQ(write(go[1], "gg", 2), 2);  // both start together
        close(go[1]);
        for (pid_t child : children) {
            int status = 0;
            waitpid(child, &status, 0);
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "round " << round;
        }
        // The store file itself holds the merge (the journals have been written into it).
        SettingsStore reread(file);
        const std::string text = readFile(file);
        for (const char* key : keys) {
            SCOPED_TRACE(std::string(key) + " in round " + std::to_string(round));
            EXPECT_EQ(reread.getInt(key), round * 10 + 5);
            for (int earlier = 1; earlier <= round; ++earlier) {
                std::string roundKey = std::string(key) + "_round" + std::to_string(earlier);
                ASSERT_TRUE(reread.getBool(roundKey));
                ASSERT_NE(text.find("\"" + roundKey + "\""), std::string::npos);
            }
        }
    }
    EXPECT_TRUE(setAside().empty());
    EXPECT_EQ(errors, 0);
    EXPECT_FALSE(std::filesystem::exists(file + ".journal.old"));
}

INSTANTIATE_TEST_SUITE_P(Store, StoreTwoProcessTest,
                         ::testing::Values(Writers{"BothBehind", true, true}, Writers{"OneAtOnceOneBehind", false, true},
                                           Writers{"BothAtOnce", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
