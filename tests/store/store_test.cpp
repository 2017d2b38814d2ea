/*
 * Checks what a SettingsStore keeps in memory, what reaches its file, and what it does with files
 * it cannot use. The tests share the fixture's file path, folder and error count. They change one
 * store and mostly verify through a second one opened on the same path, which shows what was
 * really saved and not what the first still remembers. A flush reports its own result, while a
 * background write has to be waited for before the file is examined. The error count keeps running
 * through a test, so loops over bad files set it back to zero for each case.
 */
#include <sys/stat.h>

#include <cstdlib>
#include <functional>
#include <optional>

#include "StoreFixture.h"
#include "base/Events.h"

using namespace vellum;

namespace {

using StoreTest = StoreFixture;

// Keeps the set and the check of a key apart, so that the sets can run on one store and the checks
// on another that has read the file.
struct Entry {
    std::string key;
    std::function<void(SettingsStore&)> set;
    std::function<void(SettingsStore&)> check;
};

TEST_F(StoreTest, ValuesSurviveAFlushAndAReloadWithTheirTypes) {
    // Holds what XML has to escape, a two-byte UTF-8 letter, and a tab and newline, which a parser
    // turns into spaces in an attribute unless they are written as character references. It serves
    // as key and as value.
    const std::string odd = "key with \"quotes\", <tags> & \xc3\xa9\ttab\nnewline";
    // Where a default is passed, it differs from the saved value ("off" is read with true, "empty"
    // with "x"), so a lost key cannot pass for a saved one.
    const std::vector<Entry> entries = {
        {"SpineResetData", [](SettingsStore& s) { s.setInt("SpineResetData", 1003); },
         [](SettingsStore& s) { EXPECT_EQ(s.getInt("SpineResetData"), 1003); }},
        {"negative", [](SettingsStore& s) { s.setInt("negative", -42); },
         [](SettingsStore& s) { EXPECT_EQ(s.getInt("negative"), -42); }},
        {"Scale_Ratio", [](SettingsStore& s) { s.setFloat("Scale_Ratio", 0.85f); },
         [](SettingsStore& s) { EXPECT_EQ(s.getFloat("Scale_Ratio"), 0.85f); }},
        {"Ad_Gravity_Bottom", [](SettingsStore& s) { s.setBool("Ad_Gravity_Bottom", true); },
         [](SettingsStore& s) { EXPECT_TRUE(s.getBool("Ad_Gravity_Bottom", false)); }},
        {"off", [](SettingsStore& s) { s.setBool("off", false); },
         [](SettingsStore& s) { EXPECT_FALSE(s.getBool("off", true)); }},
        {"1000", [](SettingsStore& s) { s.setString("1000", "girl one"); },
         [](SettingsStore& s) { EXPECT_EQ(s.getString("1000"), "girl one"); }},
        {"SpineDataFlag_", [](SettingsStore& s) { s.setString("SpineDataFlag_", "  "); },
         [](SettingsStore& s) { EXPECT_EQ(s.getString("SpineDataFlag_", "x"), "  "); }},
        {"empty", [](SettingsStore& s) { s.setString("empty", ""); },
         [](SettingsStore& s) { EXPECT_EQ(s.getString("empty", "x"), ""); }},
        {odd, [&](SettingsStore& s) { s.setString(odd, odd); },
         [&](SettingsStore& s) { EXPECT_EQ(s.getString(odd), odd); }},
    };
    file = (folder / "not" / "yet" / "there" / "settings.xml").string();  // folders are made on flush
    {
        SettingsStore store(file);
        for (auto& e : entries) e.set(store);
        store.setInt("SpineResetData", 1000);  // the last write wins
        ASSERT_TRUE(store.flush());
    }
    SettingsStore reread(file);
    for (auto& e : entries) {
        SCOPED_TRACE(e.key);
        EXPECT_TRUE(reread.has(e.key));
        // This key was set again to 1000 after the table ran, so its check for 1003 no longer
        // applies.
        if (e.key != "SpineResetData") e.check(reread);
    }
    EXPECT_EQ(reread.getInt("SpineResetData"), 1000);
    EXPECT_EQ(errors, 0);
}

TEST_F(StoreTest, AbsentKeysGiveTheDefaults) {
    SettingsStore store(file);
    store.setString("words", "not a number");
    EXPECT_EQ(store.getInt("absent"), 0);
    EXPECT_EQ(store.getFloat("absent"), 0.0f);
    EXPECT_FALSE(store.getBool("absent"));
    EXPECT_EQ(store.getString("absent"), "");
    EXPECT_EQ(store.getInt("absent", 7), 7);
    EXPECT_EQ(store.getFloat("absent", 1.5f), 1.5f);
    EXPECT_TRUE(store.getBool("absent", true));
    EXPECT_EQ(store.getString("absent", "x"), "x");
    EXPECT_EQ(store.getInt("words", 5), 5);  // a value that is no number reads as absent
    EXPECT_FALSE(store.has("absent"));
    // This covers the set of "words" as well: without a flush it has changed only the memory.
    EXPECT_FALSE(std::filesystem::exists(file));  // reading writes nothing
    EXPECT_EQ(errors, 0);
}

TEST_F(StoreTest, EverySetWritesAStoreEvent) {
    EventRecorder recorder;
    SettingsStore store(file);
    store.setInt("SpineIndex", 1);
    store.setFloat("AdScaleRatio", 1.0f);
    store.setBool("IsAppOpenFirsTime_Spine", false);
    store.setString("1001", "b");
    std::vector<nlohmann::json> got;
    // The events come from the sets themselves, as nothing is flushed here. Only key and value are
    // copied, so other fields of the record do not affect the comparison.
    for (auto r : recorder.of("store")) got.push_back({{"key", r["key"]}, {"value", r["value"]}});
    EXPECT_EQ(got, (std::vector<nlohmann::json>{{{"key", "SpineIndex"}, {"value", 1}},
                                                {{"key", "AdScaleRatio"}, {"value", 1.0}},
                                                {{"key", "IsAppOpenFirsTime_Spine"}, {"value", false}},
                                                {{"key", "1001"}, {"value", "b"}}}));
}

TEST_F(StoreTest, CorruptFileIsSetAsideAndTheStoreStartsEmpty) {
    std::string good;
    {
        SettingsStore store(file);
        store.setInt("SpineResetData", 1000);
        store.setString("1000", "a");
        ASSERT_TRUE(store.flush());
        // A real store file, so that its first half is a believable torn write.
        good = readFile(file);
    }
    // The bytes include two zeros, at which a plain C string would stop. Taking the length from
    // sizeof, less the closing zero, keeps everything after them.
    const char garbage[] = "\x89PNG\r\n\x1a\n\0\0garbage";
    const std::pair<const char*, std::string> cases[] = {
        {"truncated", good.substr(0, good.size() / 2)},
        {"garbage", std::string(garbage, sizeof garbage - 1)},
        {"empty", ""},
        {"another document", "<?xml version=\"1.0\"?><html><body/></html>"},
    };
    for (const auto& [name, contents] : cases) {
        SCOPED_TRACE(name);
        // The copy left by the previous case has to go, or the count of exactly one below would
        // fail.
        for (auto& old : setAside()) std::filesystem::remove(old);
        writeFile(contents);
        errors = 0;
        SettingsStore store(file);
        EXPECT_EQ(store.getInt("SpineResetData", -1), -1);
        EXPECT_EQ(errors, 1);
        auto aside = setAside();
        ASSERT_EQ(aside.size(), 1u);
        // 8 is the length of "corrupt-", so the stamp is all that follows it in the name.
        std::string stamp = aside[0].substr(aside[0].rfind("corrupt-") + 8);
        EXPECT_GE(stamp.size(), 10u);  // seconds since 1970
        EXPECT_EQ(stamp.find_first_not_of("0123456789"), std::string::npos) << aside[0];
        EXPECT_EQ(readFile(aside[0]), contents);  // kept as it was, for whoever wants to look
        // The bad file was moved and not copied, which leaves the path free for the flush below.
        EXPECT_FALSE(std::filesystem::exists(file));

        store.setInt("SpineResetData", 1000);
        ASSERT_TRUE(store.flush());
        EXPECT_EQ(SettingsStore(file).getInt("SpineResetData"), 1000);
    }
}

TEST_F(StoreTest, AFailedFlushKeepsTheValuesForTheNextTry) {
    writeFile("x");  // a file where the store's folder should be
    // The path runs through settings.xml, which is a regular file here, so the folder for the
    // store cannot be made.
    SettingsStore store((folder / "settings.xml" / "settings.xml").string());
    store.setInt("SpineIndex", 1);
    EXPECT_FALSE(store.flush());
    EXPECT_EQ(errors, 1);
    // The failed flush must not drop the value from memory, or there would be nothing left to
    // write on another try.
    EXPECT_EQ(store.getInt("SpineIndex"), 1);
}

// A write made in the background lands in order with the writes around it: a later flush waits
// for it, a newer background write replaces one not yet made, and the last value is the file's.
TEST_F(StoreTest, BackgroundWritesLandInTheOrderTheyWereAskedFor) {
    SettingsStore store(file);
    store.setInt("n", 1);
    store.flushInBackground();
    store.setInt("n", 2);
    // Should the background write of 1 land after this flush, the file would end up with 1 and the
    // next check would fail.
    ASSERT_TRUE(store.flush());
    EXPECT_EQ(SettingsStore(file).getInt("n"), 2);
    // 38 requests in quick succession, so that new ones can arrive while an earlier write is
    // pending. Both keys carry the same number, which shows that the final file comes from the
    // last request.
    for (int n = 3; n <= 40; ++n) {
        store.setInt("n", n);
        store.setString("copy", std::to_string(n));
        store.flushInBackground();
    }
    // The request returns without a result, so the file can be compared only after this wait.
    store.waitForWrites();
    SettingsStore reread(file);
    EXPECT_EQ(reread.getInt("n"), 40);
    EXPECT_EQ(reread.getString("copy"), "40");
    EXPECT_FALSE(std::filesystem::exists(file + ".tmp"));
    EXPECT_EQ(errors, 0);
}

// A store written at once and then behind: the write behind starts from what the file holds.
TEST_F(StoreTest, AWriteBehindAfterAWriteAtOnceKeepsItsKeys) {
    SettingsStore store(file);
    store.setInt("a", 1);
    ASSERT_TRUE(store.flush());
    // Only b has changed since the flush. The background write must still leave a in the file,
    // although a was not set again.
    store.setInt("b", 2);
    store.flushInBackground();
    store.waitForWrites();
    SettingsStore reread(file);
    EXPECT_EQ(reread.getInt("a"), 1);
    EXPECT_EQ(reread.getInt("b"), 2);
}

// A background write that cannot replace the file is logged at the store's next flush, which
// writes the values again.
TEST_F(StoreTest, AFailedBackgroundWriteIsLoggedAndMadeAgainAtTheNextFlush) {
    std::string blocked = (folder / "sub").string();
    std::ofstream(blocked) << "x";  // a file where the store's folder should be
    SettingsStore store(blocked + "/settings.xml");
    store.setString("Language", "de");
    store.flushInBackground();
    store.waitForWrites();
    // Waiting for the write does not log its failure; that is left to the next flush.
    EXPECT_EQ(errors, 0);
    // With the blocking file gone, the folder can be made and the same path becomes writable.
    std::filesystem::remove(blocked);
    // Nothing is set in between, so this works only if the store still counts the value as
    // unwritten. The one error expected next belongs to the earlier background write, not to this
    // flush.
    EXPECT_TRUE(store.flush());
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(SettingsStore(blocked + "/settings.xml").getString("Language"), "de");
}

TEST_F(StoreTest, DefaultPathFollowsTheDataHome) {
    // The optional tells an unset variable from an empty one. The text is copied because the
    // pointer from getenv may not survive a later setenv.
    auto saved = [](const char* name) -> std::optional<std::string> {
        const char* v = std::getenv(name);
        return v ? std::optional<std::string>(v) : std::nullopt;
    };
    auto xdg = saved("XDG_DATA_HOME"), home = saved("HOME");
    struct Case {
        const char* xdg;
        const char* expected;
    } cases[] = {
        {"/data/home", "/data/home/plumwick/settings.xml"},
        {nullptr, "/home/kid/.local/share/plumwick/settings.xml"},
        {"relative/dir", "/home/kid/.local/share/plumwick/settings.xml"},  // not absolute: ignored
    };
    // A fixed HOME makes the fallback path the same for whoever runs the test.
    setenv("HOME", "/home/kid", 1);
    for (auto& c : cases) {
        if (c.xdg) setenv("XDG_DATA_HOME", c.xdg, 1);
        else unsetenv("XDG_DATA_HOME");
        // EXPECT and not ASSERT: a failed ASSERT would return before the environment is restored,
        // and later tests in this process would see the changed variables.
        EXPECT_EQ(SettingsStore::defaultPath(), c.expected);
    }
    auto restore = [](const char* name, const std::optional<std::string>& v) {
        if (v) setenv(name, v->c_str(), 1);
        else unsetenv(name);
    };
    restore("XDG_DATA_HOME", xdg);
    restore("HOME", home);
}

}  // namespace

TEST_F(StoreTest, APathThatIsNoRegularFileIsLeftAloneAndTheStoreLivesInMemory) {
    struct Case {
        const char* what;
        std::function<void(const std::string&)> make;
        // What must still be found at the path after the store has been opened, set and flushed.
        std::filesystem::file_type type;
    };
    const Case cases[] = {
        {"a folder", [](const std::string& p) { std::filesystem::create_directory(p); },
         std::filesystem::file_type::directory},
        {"a pipe", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); },
         std::filesystem::file_type::fifo},
        {"a link to a device", [](const std::string& p) { std::filesystem::create_symlink("/dev/null", p); },
         std::filesystem::file_type::character},
        {"a loop of links", [](const std::string& p) { std::filesystem::create_symlink(p, p); },
         std::filesystem::file_type::symlink},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The path may hold a folder, a pipe or a link from the case before. remove_all takes away
        // a link itself and does not touch what it points to.
        std::filesystem::remove_all(file);
        errors = 0;
        c.make(file);
        // Opening a pipe for reading normally blocks until a writer appears, so a store that
        // opened whatever it finds would hang in that case.
        SettingsStore store(file);
        EXPECT_EQ(store.getInt("SpineResetData", 7), 7);
        store.setInt("SpineIndex", 1);
        // The flush reports success although nothing is written: having no usable file is the
        // accepted state of this store, and the value lives on in memory.
        EXPECT_TRUE(store.flush());
        EXPECT_EQ(store.getInt("SpineIndex"), 1);
        std::error_code ec;
        // status() follows links, so the link to /dev/null shows as a character device. A link to
        // itself cannot be followed, so that case has to look at the link with symlink_status().
        auto left = c.type == std::filesystem::file_type::symlink ? std::filesystem::symlink_status(file, ec)
                                                                  : std::filesystem::status(file, ec);
        EXPECT_EQ(left.type(), c.type);
        EXPECT_TRUE(setAside().empty());
        EXPECT_FALSE(std::filesystem::exists(file + ".tmp"));
        // One line for the whole case, however many reads, sets and flushes follow the opening.
        EXPECT_EQ(errors, 1);
    }
}

// What a newer store may hold is kept through a write, and a store reached through a symbolic
// link stays a link: the file it points to is what gets replaced.
TEST_F(StoreTest, UnknownEntriesAreKeptAndALinkedStoreStaysALink) {
    const std::string target = (folder / "real.xml").string();
    std::ofstream(target) << "<?xml version=\"1.0\"?><settings>"
                             "<entry key=\"volume\" type=\"decibel\" value=\"-3\"/>"
                             "<entry key=\"SpineIndex\" type=\"int\" value=\"4\"/></settings>";
    // The relative target resolves from the link's own folder, which is where real.xml lies.
    std::filesystem::create_symlink("real.xml", file);
    // The second pass continues from the file the first one left: written at once the value goes
    // from 4 to 2, then written behind from 2 to 3.
    for (bool behind : {false, true}) {
        SCOPED_TRACE(behind ? "written behind" : "written at once");
        {
            SettingsStore store(file);
            store.writeBehind(behind);
            EXPECT_EQ(store.getInt("SpineIndex"), behind ? 2 : 4);
            store.setInt("SpineIndex", behind ? 3 : 2);
            ASSERT_TRUE(store.flush());
            // When writing behind, a successful flush may have reached only the journal, so
            // real.xml is not examined before this wait.
            ASSERT_TRUE(store.waitForWrites());
        }
        EXPECT_TRUE(std::filesystem::is_symlink(file));
        const std::string text = readFile(target);
        // The raw text is searched to show that key, type and value of the foreign entry came
        // through unchanged.
        EXPECT_NE(text.find("key=\"volume\" type=\"decibel\" value=\"-3\""), std::string::npos) << text;
        EXPECT_EQ(SettingsStore(file).getInt("SpineIndex"), behind ? 3 : 2);
    }
    for (const auto& e : std::filesystem::directory_iterator(folder))  // no temporary file left behind
        EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
    EXPECT_EQ(errors, 0);
}

// Limits asked of a file before it is read: over them the file is set aside with one line (a
// copy, when part of it is kept) and the store starts from what can be kept.
TEST_F(StoreTest, FilesOverTheLimitsAreSetAsideAndWhatFitsIsKept) {
    // Builds a store with the keys k0 to k(keys - 1); extra goes in as further entries before the
    // closing tag.
    auto storeOf = [](size_t keys, const std::string& extra = "") {
        std::string text = "<?xml version=\"1.0\"?><settings>";
        for (size_t i = 0; i < keys; ++i) text += "<entry key=\"k" + std::to_string(i) + "\" type=\"string\" value=\"x\"/>";
        return text + extra + "</settings>";
    };
    const std::string journalBatch = "begin\nset\tstring\tfromJournal\tyes\nend\n";
    // A file with kMaxKeys + 1 keys ends at index kMaxKeys. Reading in file order keeps the
    // indexes up to kMaxKeys - 1 and leaves out exactly that last one.
    const std::string lastKept = "k" + std::to_string(SettingsStore::kMaxKeys - 1);
    const std::string firstLeftOut = "k" + std::to_string(SettingsStore::kMaxKeys);
    struct Case {
        const char* what;
        std::function<void(const std::string& store, const std::string& journal)> make;
        // Each case needs at least one kept key, because kept[0] is rewritten further down.
        std::vector<std::string> kept, lost;
        // storeAside with storeStays means a copy was put aside and the file stayed, as when one
        // entry too many is dropped. storeAside alone means the file itself was moved away, as
        // with the 3 GB store.
        bool storeAside, storeStays, journalAside;
    };
    const Case cases[] = {
        {"a store of 3 GB (sparse: reading it would take the memory)",
         [&](const std::string& store, const std::string& journal) {
             std::ofstream(journal) << journalBatch;
             std::ofstream(store) << storeOf(1);
             // The suffix matters: 3 << 30 is 3221225472, more than a 32-bit int can hold. The
             // file grows without its new part being written, so the case stays cheap on disk.
             std::filesystem::resize_file(store, 3ull << 30);
         },
         {"fromJournal"}, {"k0"}, true, false, false},
        {"a journal over 1 MB",
         [&](const std::string& store, const std::string& journal) {
             std::ofstream(store) << storeOf(1);
             std::ofstream(journal) << journalBatch << std::string(SettingsStore::kMaxFileBytes, '#') << "\n";
         },
         {"k0"}, {"fromJournal"}, false, true, true},
        {"more keys than a store may hold",
         [&](const std::string& store, const std::string&) { std::ofstream(store) << storeOf(SettingsStore::kMaxKeys + 1); },
         {"k0", lastKept}, {firstLeftOut}, true, true, false},
        {"a value over 64 KB",
         [&](const std::string& store, const std::string&) {
             std::ofstream(store) << storeOf(1, "<entry key=\"big\" type=\"string\" value=\"" +
                                                    std::string(SettingsStore::kMaxValueBytes + 1, 'v') + "\"/>");
         },
         {"k0"}, {"big"}, true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (auto& e : std::filesystem::directory_iterator(folder)) std::filesystem::remove(e.path());
        c.make(file, file + ".journal");
        errors = 0;
        {
            SettingsStore store(file);
            for (const auto& k : c.kept) EXPECT_TRUE(store.has(k)) << k;
            for (const auto& k : c.lost) EXPECT_FALSE(store.has(k)) << k;
            EXPECT_EQ(errors, 1);
            // This is 0 when just the journal is put aside, so journals do not count here and the
            // loop below looks for them by name.
            EXPECT_EQ(setAside().size(), c.storeAside ? 1u : 0u);
            EXPECT_EQ(std::filesystem::exists(file), c.storeStays);
            bool journalAside = false;
            for (auto& e : std::filesystem::directory_iterator(folder))
                journalAside |= e.path().filename().string().rfind("settings.xml.journal.corrupt-", 0) == 0;
            EXPECT_EQ(journalAside, c.journalAside);
            store.setString(c.kept[0], "after");  // a key it holds: a new one may be past the limit
            ASSERT_TRUE(store.flush());
        }
        // What was kept is the store's now, within the limits.
        EXPECT_LE(std::filesystem::file_size(file), SettingsStore::kMaxFileBytes);
        // A second opening must log nothing more and must not bring back what was lost: neither
        // the dropped entries nor the rejected journal may come in again.
        SettingsStore reread(file);
        for (const auto& k : c.kept) EXPECT_TRUE(reread.has(k)) << k;
        for (const auto& k : c.lost) EXPECT_FALSE(reread.has(k)) << k;
        EXPECT_EQ(reread.getString(c.kept[0]), "after");
        EXPECT_EQ(errors, 1);
    }
}

// A set past the limits is not kept (and writes no `store` event), said once however often it comes.
TEST_F(StoreTest, ASetPastTheLimitsIsRefusedAndSaidOnce) {
    int stored = 0;
    // Adds 1 for each store event. The sink holds a reference to the local counter, so it has to
    // be removed before the test returns.
    int sink = Events::instance().addSink([&](const nlohmann::json& r) { stored += r["ev"] == "store"; });
    SettingsStore store(file);
    for (int i = 0; i < 3; ++i) store.setString("big", std::string(SettingsStore::kMaxValueBytes + 1, 'v'));
    EXPECT_FALSE(store.has("big"));
    EXPECT_EQ(errors, 1);
    // Exactly kMaxValueBytes is still accepted; the refused value was one byte longer.
    store.setString("fits", std::string(SettingsStore::kMaxValueBytes, 'v'));
    EXPECT_TRUE(store.has("fits"));
    // "fits" already takes one place, so counting from 1 adds kMaxKeys - 1 keys and fills the
    // store to the limit without an error.
    for (size_t i = 1; i < SettingsStore::kMaxKeys; ++i) store.setInt("k" + std::to_string(i), 1);
    EXPECT_EQ(errors, 1);
    for (int i = 0; i < 3; ++i) store.setInt("one too many", 1);
    EXPECT_FALSE(store.has("one too many"));
    store.setInt("k1", 2);  // a key it holds can still change
    EXPECT_EQ(store.getInt("k1"), 2);
    // Each limit is logged once by itself: the first error was for the long value, the second is
    // for the surplus key.
    EXPECT_EQ(errors, 2);
    // One event for "fits", kMaxKeys - 1 for the filling keys and one for the change of k1 make
    // kMaxKeys + 1. The six refused sets add none.
    EXPECT_EQ(stored, static_cast<int>(SettingsStore::kMaxKeys) + 1);
    Events::instance().removeSink(sink);
    ASSERT_TRUE(store.flush());
    // A file holding exactly the limit is read back in full.
    EXPECT_EQ(SettingsStore(file).keys().size(), SettingsStore::kMaxKeys);
}
