// The flat JSON reader under skeleton files: values, escapes and numbers as JSON defines them,
// and a clear refusal of what is not JSON.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "spine/JsonTree.h"

using vellum::skel::JsonTree;

TEST(SpineJsonTree, ReadsValuesEscapesAndNumbersExactly) {
    JsonTree tree;
    std::string error;
    ASSERT_TRUE(tree.parse(R"( {"a": [1, -0.5, 2.5e3, 0.1, 123456789012345678, 1e400, true, false, null],
                               "s": "q\"\\\/\n\u00e9\ud83d\ude00é", "o": {}} )",
                           error))
        << error;
    auto root = tree.root();
    auto a = root.find("a");
    ASSERT_EQ(a.size(), 9u);
    const char* texts[] = {"1", "-0.5", "2.5e3", "0.1", "123456789012345678", "1e400"};
    auto it = a.begin();
    for (const char* t : texts) {
        SCOPED_TRACE(t);
        EXPECT_EQ((*it).number(), std::strtod(t, nullptr));  // bit for bit what strtod reads
        ++it;
    }
    EXPECT_TRUE((*a.begin()).isInteger());
    EXPECT_TRUE((*it).boolean());
    EXPECT_EQ(root.find("s").string(), "q\"\\/\n\u00e9\U0001F600\u00e9");
    EXPECT_TRUE(root.find("o").isObject());
    EXPECT_TRUE(root.find("missing").isMissingOrNull());
}

TEST(SpineJsonTree, RefusesWhatIsNotJson) {
    const char* cases[] = {"",         "{",           "[1,]",          "{\"a\" 1}",  "{\"a\": 1,}", "01",
                           "1.",       "-",           "tru",           "\"open",     "\"\\x\"",     "\"\\ud800\"",
                           "\"\x01\"", "\"\xff\"",    "[1] 2",         "{1: 2}",     "nan",         "[[[[[[[[[["};
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        JsonTree tree;
        std::string error;
        EXPECT_FALSE(tree.parse(text, error));
        EXPECT_NE(error.find("at offset"), std::string::npos) << error;
    }
    // Deep nesting costs memory, not the call stack.
    JsonTree tree;
    std::string error, deep = std::string(200000, '[') + std::string(200000, ']');
    EXPECT_TRUE(tree.parse(deep, error)) << error;
}
