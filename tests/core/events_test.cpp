/*
 * Checks the exact text that numbers and strings get in the event log and in the tree dump. Values
 * go through Events::emit into a recorder, or through dumpTree, and logLine then turns the
 * resulting JSON into the text compared here. The shared rule is that a float gets the fewest
 * digits that read back as the same float, while other doubles keep their own digits.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <string>

#include "base/Events.h"
#include "base/LogText.h"
#include "scene/Node.h"
#include "sim/TreeDump.h"
#include "support/EngineTest.h"

using namespace vellum;

namespace {

// The log line of one emitted record, without its time.
std::string logged(nlohmann::json fields) {
    // The recorder must exist before the emit to catch it; at(0) throws if nothing was recorded.
    EventRecorder recorder;
    Events::instance().emit("test_numbers", std::move(fields));
    nlohmann::json r = recorder.all().at(0);
    r.erase("t");
    return logLine(r);
}

// The JSON value stores a float widened to double, so 0.85f is held as about 0.8500000238. The
// writer has to notice that such a double is exactly a float to arrive at 0.85.
struct NumberCase {
    nlohmann::json value;
    const char* text;
};

}  // namespace

TEST(EventLogNumbers, AFloatIsWrittenAsTheShortestDecimalThatReadsBackAsIt) {
    const std::vector<NumberCase> cases = {
        {0.85f, "0.85"},
        {0.1f, "0.1"},
        {-412.34567f, "-412.34567"},
        {0.0010086095f, "0.0010086095"},  // the JSON library alone writes 0.0010086095000000001
        {1e-7f, "1e-07"},
        {FLT_MAX, "3.4028235e+38"},
        {1.0f, "1.0"},
        {100000.0f, "100000.0"},
        {-0.0f, "-0.0"},
        {0.1, "0.1"},  // a double that is no float's value stays as it is
        {0.30000000000000004, "0.30000000000000004"},
        {1e300, "1e+300"},
        {7, "7"},
        {-3, "-3"},
        {std::nanf(""), "null"},
        {nlohmann::json::array({0.85f, {{"deep", 2.2f}}}), "[0.85,{\"deep\":2.2}]"},  // nested ones too
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(logged({{"n", c.value}}), std::string("{\"ev\":\"test_numbers\",\"n\":") + c.text + "}");
        // Integers, the NaN and the array skip these checks, as their text is not a single finite
        // float.
        if (c.value.is_number_float() && std::isfinite(c.value.get<double>())) {
            EXPECT_EQ(std::strtof(c.text, nullptr), static_cast<float>(c.value.get<double>()));  // the same float
            EXPECT_TRUE(nlohmann::json::parse(c.text).is_number_float());                     // and still a float
        }
    }
}

TEST(EventLogNumbers, ALogLineIsCompactJsonThatSurvivesOddBytes) {
    // The byte ff is not valid UTF-8 and comes out as the three-byte replacement character instead
    // of making the dump throw. Keys come out sorted, so "id" precedes "loop".
    nlohmann::json r = {{"file", std::string("bad\xff name \"q\".mp3")}, {"loop", true}, {"id", 3}, {"none", nullptr}};
    std::string line = logLine(r);
    EXPECT_EQ(line, "{\"file\":\"bad\xef\xbf\xbd name \\\"q\\\".mp3\",\"id\":3,\"loop\":true,\"none\":null}");
    EXPECT_EQ(nlohmann::json::parse(line)["id"], 3);
}

class TreeDumpNumbers : public EngineTest {};

TEST_F(TreeDumpNumbers, TheTreeDumpWritesEachFloatAsItsShortestDecimal) {
    Node* n = addNode();
    n->setPosition({412.34567f, 0.1f});
    n->setScaleX(0.85f);
    n->setScaleY(1.0f / 3);
    n->setRotation(-33.3f);
    nlohmann::json node = dumpTree(scene).at(1);
    EXPECT_EQ(logLine(node["x"]), "412.34567");  // not cut to three decimals
    EXPECT_EQ(logLine(node["y"]), "0.1");
    EXPECT_EQ(logLine(node["sx"]), "0.85");
    // Eight digits are needed: 0.3333333 would read back as the neighbouring float.
    EXPECT_EQ(logLine(node["sy"]), "0.33333334");
    EXPECT_EQ(logLine(node["rot"]), "-33.3");
}
