// Skeletons: one frame of animated characters, and loading one from JSON.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "base/Log.h"
#include "base/Ref.h"
#include "media/FileLookup.h"
#include "render/Renderer.h"
#include "spine/Atlas.h"
#include "spine/SkeletonAnimation.h"
#include "spine/SkeletonJson.h"

using namespace vellum;
using nlohmann::json;

namespace {

constexpr int kBones = 40, kSlots = 30, kAnimations = 30, kMeshes = 10;

// A character the size of a real one: a branching tree of 40 bones, 30 slots (regions and
// 8-vertex meshes, some weighted over two bones), 30 animations keying every bone.
json characterJson() {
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
        int bone = kBones - kSlots + s;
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
                if (s % 2) {  // weighted over its bone and the parent
                    for (float f : {2.0f, static_cast<float>(bone), x, y, 0.6f, static_cast<float>((bone - 1) / 2),
                                    x + 10, y, 0.4f})
                        vertices.push_back(f);
                } else {
                    vertices.push_back(x);
                    vertices.push_back(y);
                }
            }
            for (int t = 1; t < 7; ++t) triangles.insert(triangles.end(), {0, t, t + 1});
            attachments[name][name] = {{"type", "mesh"},       {"path", "r" + std::to_string(s)}, {"uvs", uvs},
                                       {"vertices", vertices}, {"triangles", triangles},          {"hull", 8}};
        } else {
            attachments[name][name] = {{"path", "r" + std::to_string(s)}, {"x", 5}, {"width", 30}, {"height", 20}};
        }
    }
    j["skins"] = json::array({{{"name", "default"}, {"attachments", attachments}}});
    j["events"] = {{"beat", json::object()}};
    for (int a = 0; a < kAnimations; ++a) {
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
                    json::array({{{"time", 0}}, {{"time", 0.5}, {"x", b % 5}, {"y", a % 3}}, {{"time", 1}}});
            if (b % 4 == 0)
                anim["bones"][bone]["scale"] = json::array(
                    {{{"time", 0}}, {{"time", 0.5}, {"x", 1.1}, {"y", 0.9}, {"curve", "stepped"}}, {{"time", 1}}});
        }
        for (int s = kMeshes; s < kMeshes + 5; ++s)
            anim["slots"]["s" + std::to_string(s)]["color"] =
                json::array({{{"time", 0}, {"color", "ffffffff"}}, {{"time", 1}, {"color", "ff8080c0"}}});
        anim["slots"]["s20"]["attachment"] =
            json::array({{{"time", 0.4}, {"name", nullptr}}, {{"time", 0.6}, {"name", "s20"}}});
        for (int s = 0; s < 2; ++s) {
            int n = s % 2 ? 16 * 2 : 8 * 2;
            json v = json::array();
            for (int i = 0; i < n; ++i) v.push_back((i + a) % 5);
            anim["deform"]["default"]["s" + std::to_string(s)]["s" + std::to_string(s)] =
                json::array({{{"time", 0}}, {{"time", 0.5}, {"vertices", v}}, {{"time", 1}}});
        }
        anim["drawOrder"] = json::array({{{"time", 0.5}, {"offsets", json::array({{{"slot", "s3"}, {"offset", 4}}})}}});
        anim["events"] = json::array({{{"time", 0.75}, {"name", "beat"}}});
        j["animations"]["a" + std::to_string(a)] = anim;
    }
    return j;
}

std::string characterAtlas() {
    std::string atlas = "\ncharacter.png\nsize: 64,32\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n";
    for (int s = 0; s < kSlots; ++s)
        atlas += "r" + std::to_string(s) +
                 "\n  rotate: false\n  xy: 0, 0\n  size: 20, 30\n  orig: 20, 30\n"
                 "  offset: 0, 0\n  index: -1\n";
    return atlas;
}

// Writes the character next to a real page picture, once per run.
const std::filesystem::path& characterFolder() {
    static const std::filesystem::path dir = [] {
        auto d = std::filesystem::temp_directory_path() / "vellum_spine_bench";
        std::filesystem::create_directories(d);
        std::filesystem::copy_file(std::string(FIXTURE_DIR) + "/spine/puppet.png", d / "character.png",
                                   std::filesystem::copy_options::overwrite_existing);
        std::ofstream(d / "character.json") << characterJson().dump();
        std::ofstream(d / "character.atlas") << characterAtlas();
        return d;
    }();
    return dir;
}

SkeletonAnimation* character() {
    const auto& dir = characterFolder();
    return SkeletonAnimation::createWithJsonFile((dir / "character.json").string(), (dir / "character.atlas").string());
}

}  // namespace

// One frame of N characters: animation apply, world transforms and the vertices handed to the renderer.
static void BM_SkeletonUpdate(benchmark::State& state) {
    std::vector<RefPtr<SkeletonAnimation>> characters;
    for (int i = 0; i < state.range(0); ++i) {
        RefPtr<SkeletonAnimation> c(character());
        c->setAnimation(1, "a" + std::to_string(i * 7 % kAnimations), true);
        characters.push_back(c);
    }
    AutoreleasePool::current().drain();
    NullRenderer renderer;
    for (auto _ : state) {
        for (auto& c : characters) {
            c->update(1.0f / 60);
            c->draw(renderer, AffineTransform::identity());
        }
    }
    benchmark::DoNotOptimize(renderer.vertices);
}
BENCHMARK(BM_SkeletonUpdate)->Arg(4)->Unit(benchmark::kMicrosecond);

// Reading the character's JSON (already in memory) into skeleton data.
static void BM_SkeletonLoadJson(benchmark::State& state) {
    const std::string text = characterJson().dump();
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
    characterFolder();
    for (auto _ : state) {
        benchmark::DoNotOptimize(character());
        AutoreleasePool::current().drain();
    }
}
BENCHMARK(BM_SkeletonCreate)->Unit(benchmark::kMillisecond);
