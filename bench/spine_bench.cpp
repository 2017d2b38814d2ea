// Skeletons: one frame of animated characters, and loading one from JSON.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#if __has_include(<malloc.h>)
#include <malloc.h>
#endif
#include <string>

#include "base/Log.h"
#include "base/Ref.h"
#include "media/FileLookup.h"
#include "render/Renderer.h"
#include "spine/Atlas.h"
#include "spine/Skeleton.h"
#include "spine/SkeletonAnimation.h"
#include "spine/SkeletonJson.h"

using namespace vellum;
using nlohmann::json;

namespace {

// The size of a generated character; the defaults are a real one.
struct Shape {
    int bones = 40, slots = 30, meshes = 10, animations = 30;
    bool weightedMeshes = false;  // every mesh weighted over two bones (else every other one)
    bool constraints = false;     // two-bone IK legs and a path the tail bones follow
};

// A character the size of a real one: a branching tree of bones, slots (regions and 8-vertex
// meshes, some weighted over two bones), animations keying every bone with bezier curves.
json characterJson(const Shape& shape = {}) {
    const int kBones = shape.bones, kSlots = shape.slots, kMeshes = shape.meshes;
    json j;
    j["skeleton"] = {{"spine", "3.8.99"}};
    j["bones"] = json::array({{{"name", "b0"}}});
    for (int i = 1; i < kBones; ++i)
        j["bones"].push_back({{"name", "b" + std::to_string(i)},
                              {"parent", "b" + std::to_string((i - 1) / 2)},
                              {"x", 10 + i % 7},
                              {"y", 5 - i % 3},
                              {"rotation", (i * 17) % 90},
                              {"length", 20}});
    json attachments = json::object();
    for (int s = 0; s < kSlots; ++s) {
        std::string name = "s" + std::to_string(s);
        int bone = kBones > kSlots ? kBones - kSlots + s : 1 + s % (kBones - 1);
        j["slots"].push_back({{"name", name}, {"bone", "b" + std::to_string(bone)}, {"attachment", name}});
        if (s < kMeshes) {
            json uvs = json::array(), vertices = json::array(), triangles = json::array();
            for (int v = 0; v < 8; ++v) {
                float a = v * 0.785f;
                uvs.push_back(0.5f + 0.5f * std::cos(a));
                uvs.push_back(0.5f + 0.5f * std::sin(a));
            }
            for (int v = 0; v < 8; ++v) {
                float x = 20 * std::cos(v * 0.785f), y = 20 * std::sin(v * 0.785f);
                if (shape.weightedMeshes || s % 2) {  // weighted over its bone and the parent
                    for (float f : {2.0f, static_cast<float>(bone), x, y, 0.6f, static_cast<float>((bone - 1) / 2),
                                    x + 10, y, 0.4f})
                        vertices.push_back(f);
                } else {
                    vertices.push_back(x);
                    vertices.push_back(y);
                }
            }
            for (int t = 1; t < 7; ++t) triangles.insert(triangles.end(), {0, t, t + 1});
            attachments[name][name] = {{"type", "mesh"},       {"path", "r" + std::to_string(s % 30)}, {"uvs", uvs},
                                       {"vertices", vertices}, {"triangles", triangles},          {"hull", 8}};
        } else {
            attachments[name][name] = {{"path", "r" + std::to_string(s % 30)}, {"x", 5}, {"width", 30}, {"height", 20}};
        }
    }
    if (shape.constraints) {
        // Two legs bent towards targets under the root, the last bones along a path on the root.
        j["bones"].push_back({{"name", "target-l"}, {"parent", "b0"}, {"x", 40}, {"y", -60}});
        j["bones"].push_back({{"name", "target-r"}, {"parent", "b0"}, {"x", -40}, {"y", -60}});
        j["ik"] = json::array({{{"name", "leg-l"}, {"order", 0}, {"bones", {"b3", "b7"}}, {"target", "target-l"}},
                               {{"name", "leg-r"}, {"order", 1}, {"bones", {"b4", "b9"}}, {"target", "target-r"},
                                {"bendPositive", false}, {"softness", 5}}});
        j["slots"].push_back({{"name", "rail"}, {"bone", "b0"}, {"attachment", "rail"}});
        attachments["rail"]["rail"] = {{"type", "path"},
                                       {"lengths", {80, 160}},
                                       {"vertexCount", 9},
                                       {"vertices", {-20, 0, 0, 0, 20, 20, 40, 40, 60, 60, 80, 40, 100, 20, 120, 0, 140, 0}}};
        json chain = json::array();
        for (int b = kBones - 6; b < kBones; ++b) chain.push_back("b" + std::to_string(b));
        j["path"] = json::array({{{"name", "tail"}, {"order", 2}, {"bones", chain}, {"target", "rail"},
                                  {"rotateMode", "chain"}, {"spacingMode", "fixed"}, {"spacing", 4}}});
    }
    j["skins"] = json::array({{{"name", "default"}, {"attachments", attachments}}});
    j["events"] = {{"beat", json::object()}};
    for (int a = 0; a < shape.animations; ++a) {
        json anim;
        for (int b = 0; b < kBones; ++b) {
            std::string bone = "b" + std::to_string(b);
            json rotate = json::array();
            for (int k = 0; k < 5; ++k)
                rotate.push_back(
                    {{"time", k * 0.25}, {"angle", (a + b + k * 13) % 40 - 20}, {"curve", 0.25}, {"c3", 0.75}});
            anim["bones"][bone]["rotate"] = rotate;
            if (b % 2 == 0)
                anim["bones"][bone]["translate"] =
                    json::array({{{"time", 0}, {"curve", 0.4}, {"c2", 0.1}}, {{"time", 0.5}, {"x", b % 5}, {"y", a % 3}}, {{"time", 1}}});
            if (b % 4 == 0)
                anim["bones"][bone]["scale"] = json::array(
                    {{{"time", 0}}, {{"time", 0.5}, {"x", 1.1}, {"y", 0.9}, {"curve", "stepped"}}, {{"time", 1}}});
        }
        for (int s = kMeshes; s < std::min(kSlots, kMeshes + 5); ++s)
            anim["slots"]["s" + std::to_string(s)]["color"] =
                json::array({{{"time", 0}, {"color", "ffffffff"}}, {{"time", 1}, {"color", "ff8080c0"}}});
        if (kSlots > 20)
            anim["slots"]["s20"]["attachment"] =
                json::array({{{"time", 0.4}, {"name", nullptr}}, {{"time", 0.6}, {"name", "s20"}}});
        for (int s = 0; s < std::min(2, kMeshes); ++s) {
            int n = (shape.weightedMeshes || s % 2) ? 16 * 2 : 8 * 2;
            json v = json::array();
            for (int i = 0; i < n; ++i) v.push_back((i + a) % 5);
            anim["deform"]["default"]["s" + std::to_string(s)]["s" + std::to_string(s)] =
                json::array({{{"time", 0}}, {{"time", 0.5}, {"vertices", v}}, {{"time", 1}}});
        }
        anim["drawOrder"] = json::array({{{"time", 0.5}, {"offsets", json::array({{{"slot", "s3"}, {"offset", 4}}})}}});
        anim["events"] = json::array({{{"time", 0.75}, {"name", "beat"}}});
        if (shape.constraints)
            anim["ik"]["leg-l"] = json::array({{{"time", 0}, {"mix", 1}, {"curve", 0.3}, {"c3", 0.6}}, {{"time", 1}, {"mix", 0.5}}});
        j["animations"]["a" + std::to_string(a)] = anim;
    }
    return j;
}

std::string characterAtlas() {
    std::string atlas = "\ncharacter.png\nsize: 64,32\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n";
    for (int s = 0; s < 30; ++s)
        atlas += "r" + std::to_string(s) +
                 "\n  rotate: false\n  xy: 0, 0\n  size: 20, 30\n  orig: 20, 30\n"
                 "  offset: 0, 0\n  index: -1\n";
    return atlas;
}

// The update benchmarks' character: 50 bones, every one keyed with bezier curves.
const Shape kFiftyBones{50, 30, 10, 30};
const Shape kFiftyBonesConstrained{50, 30, 10, 30, false, true};
// The load benchmark's: 150 bones and 200 meshes, each weighted over two bones.
const Shape kLarge{150, 200, 200, 10, true};

// Writes a character next to a real page picture, once per run and shape.
std::filesystem::path characterFolder(const std::string& name, const Shape& shape) {
    auto d = std::filesystem::temp_directory_path() / ("vellum_spine_bench_" + name);
    std::filesystem::create_directories(d);
    std::filesystem::copy_file(std::string(FIXTURE_DIR) + "/spine/puppet.png", d / "character.png",
                               std::filesystem::copy_options::overwrite_existing);
    std::ofstream(d / "character.json") << characterJson(shape).dump();
    std::ofstream(d / "character.atlas") << characterAtlas();
    return d;
}

SkeletonAnimation* character(const std::filesystem::path& dir) {
    return SkeletonAnimation::createWithJsonFile((dir / "character.json").string(), (dir / "character.atlas").string());
}

// One frame of one character: animation apply, world transforms (constraints included) and the
// vertices handed to the renderer.
void updateFrames(benchmark::State& state, const std::string& name, const Shape& shape) {
    static std::map<std::string, std::filesystem::path> folders;
    if (!folders.count(name)) folders[name] = characterFolder(name, shape);
    RefPtr<SkeletonAnimation> c(character(folders[name]));
    c->setAnimation(0, "a7", true);
    AutoreleasePool::current().drain();
    NullRenderer renderer;
    for (auto _ : state) {
        c->update(1.0f / 60);
        c->draw(renderer, AffineTransform::identity());
    }
    benchmark::DoNotOptimize(renderer.vertices);
}

}  // namespace

static void BM_SkeletonUpdate(benchmark::State& state) { updateFrames(state, "fifty", kFiftyBones); }
BENCHMARK(BM_SkeletonUpdate)->Unit(benchmark::kMicrosecond);

// The same character with two two-bone IK legs and six bones along a path.
static void BM_SkeletonUpdateConstrained(benchmark::State& state) {
    updateFrames(state, "constrained", kFiftyBonesConstrained);
}
BENCHMARK(BM_SkeletonUpdateConstrained)->Unit(benchmark::kMicrosecond);

// Reading a large character's JSON (already in memory) into skeleton data.
static void BM_SkeletonLoadJson(benchmark::State& state) {
    const std::string text = characterJson(kLarge).dump();
    auto atlas = skel::Atlas::parse(characterAtlas(), "character.atlas", false);
    for (auto _ : state) {
        std::string error;
        auto data = skel::readSkeletonJson(text, "character.json", atlas, 1.0f, error);
        benchmark::DoNotOptimize(data);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_SkeletonLoadJson)->Unit(benchmark::kMillisecond);

// What a scene pays to create a character: files read, atlas and JSON parsed, pose built.
static void BM_SkeletonCreate(benchmark::State& state) {
    const auto dir = characterFolder("real", Shape{});
    for (auto _ : state) {
        benchmark::DoNotOptimize(character(dir));
        AutoreleasePool::current().drain();
    }
}
BENCHMARK(BM_SkeletonCreate)->Unit(benchmark::kMillisecond);

namespace {

// A chain of `bones` bones, each the child of the one before, as a rope or a tail of many links.
std::string chainJson(int bones) {
    std::string out = R"({"skeleton":{"spine":"3.8.99"},"bones":[{"name":"b0"})";
    for (int i = 1; i < bones; ++i)
        out += R"(,{"name":"b)" + std::to_string(i) + R"(","parent":"b)" + std::to_string(i - 1) +
               R"(","x":2,"rotation":0.5,"length":2})";
    out += R"(],"slots":[{"name":"end","bone":"b)" + std::to_string(bones - 1) + R"("}]})";
    return out;
}

}  // namespace

// Reading a long chain and making its pose: the time per bone stays flat as the chain grows.
static void BM_SkeletonLoadChain(benchmark::State& state) {
#ifdef M_MMAP_THRESHOLD
    // Freed memory stays with the process, as between a game's loads: every size then reuses
    // warm memory instead of the largest ones faulting in fresh pages each round.
    mallopt(M_MMAP_THRESHOLD, 256 << 20);
    mallopt(M_TRIM_THRESHOLD, 512 << 20);
#endif
    const auto bones = static_cast<int>(state.range(0));
    const std::string text = chainJson(bones);
    for (auto _ : state) {
        std::string error;
        auto data = skel::readSkeletonJson(text, "chain.json", nullptr, 1.0f, error);
        if (!data) {
            state.SkipWithError(error.c_str());
            break;
        }
        skel::Skeleton pose(data);
        benchmark::DoNotOptimize(pose.bones().back().worldX);
    }
    state.counters["per_bone"] =
        benchmark::Counter(static_cast<double>(bones), benchmark::Counter::kIsIterationInvariantRate |
                                                           benchmark::Counter::kInvert);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
#ifdef M_MMAP_THRESHOLD
    mallopt(M_MMAP_THRESHOLD, 128 << 10);  // the allocator's defaults again for what runs next
    mallopt(M_TRIM_THRESHOLD, 128 << 10);
#endif
}
BENCHMARK(BM_SkeletonLoadChain)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

namespace {

// The 150-bone character dressed by two skins, each bringing ten bones of its own, transform
// constraints pulling shared bones to its bones, an IK and a path on the shared tail.
json dressedJson() {
    json j = characterJson(Shape{150, 30, 10, 1});
    j["animations"] = json::object();
    json& skins = j["skins"];
    for (const char* skin : {"a", "b"}) {
        const std::string s = skin;
        json entry = {{"name", s}, {"bones", json::array()}, {"transform", json::array()}, {"ik", json::array()},
                      {"path", json::array()}, {"attachments", json::object()}};
        for (int i = 0; i < 10; ++i) {
            const std::string bone = s + "-bone" + std::to_string(i);
            j["bones"].push_back({{"name", bone}, {"parent", "b" + std::to_string(i * 7)}, {"x", 10 + i}, {"y", i},
                                  {"length", 15}, {"skin", true}});
            entry["bones"].push_back(bone);
        }
        for (int i = 0; i < 4; ++i) {
            const std::string name = s + "-tc" + std::to_string(i);
            j["transform"].push_back({{"name", name}, {"order", i}, {"skin", true},
                                      {"bones", {"b" + std::to_string(100 + i * 5)}},
                                      {"target", s + "-bone" + std::to_string(i)}, {"translateMix", 0.5}});
            entry["transform"].push_back(name);
        }
        j["ik"].push_back({{"name", s + "-ik"}, {"order", 5}, {"skin", true}, {"bones", {"b60", "b121"}},
                           {"target", s + "-bone5"}});
        entry["ik"].push_back(s + "-ik");
        j["slots"].push_back({{"name", s + "-rail"}, {"bone", "b0"}, {"attachment", "rail"}});
        entry["attachments"][s + "-rail"]["rail"] = {
            {"type", "path"}, {"lengths", {80, 160}}, {"vertexCount", 9},
            {"vertices", {-20, 0, 0, 0, 20, 20, 40, 40, 60, 60, 80, 40, 100, 20, 120, 0, 140, 0}}};
        json chain = json::array();
        for (int b = 140; b < 146; ++b) chain.push_back("b" + std::to_string(b));
        j["path"].push_back({{"name", s + "-tail"}, {"order", 6}, {"skin", true}, {"bones", chain},
                             {"target", s + "-rail"}, {"rotateMode", "chain"}});
        entry["path"].push_back(s + "-tail");
        skins.push_back(entry);
    }
    return j;
}

}  // namespace

// Setting another skin on a 150-bone character whose skins bring bones and constraints: the
// attachments swapped and the update order made again.
static void BM_SkeletonSkinChange(benchmark::State& state) {
    auto atlas = skel::Atlas::parse(characterAtlas(), "character.atlas", false);
    std::string error;
    auto data = skel::readSkeletonJson(dressedJson().dump(), "dressed.json", atlas, 1.0f, error);
    if (!data) {
        state.SkipWithError(error.c_str());
        return;
    }
    skel::Skeleton pose(data);
    bool a = false;
    for (auto _ : state) {
        a = !a;
        pose.setSkin(a ? "a" : "b");
        benchmark::DoNotOptimize(pose.skin());
    }
}
BENCHMARK(BM_SkeletonSkinChange)->Unit(benchmark::kMicrosecond);
