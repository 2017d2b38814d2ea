// Every skeleton of the reference set in tests/spine/reference, run as its README describes and
// compared, line by line, with the poses the reference runtime printed, within its tolerances.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "spine/AnimationState.h"
#include "spine/Atlas.h"
#include "spine/Clipper.h"
#include "spine/Skeleton.h"
#include "spine/SkeletonJson.h"

using namespace vellum;

namespace {

using Fields = std::vector<std::string>;

// Keeps empty fields, also at the end, where getline alone would lose one: "a", tab, tab gives
// three fields. An event whose text is empty ends in such a field.
std::vector<std::string> split(const std::string& line) {
    std::vector<std::string> out;
    std::stringstream ss(line);
    std::string f;
    while (std::getline(ss, f, '\t')) out.push_back(f);
    if (!line.empty() && line.back() == '\t') out.emplace_back();
    return out;
}

// Read as binary, so line ends arrive unchanged. A file that cannot be opened gives an empty
// string.
std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// 64 characters hold any float at the decimals used here: at most a sign, 39 digits, the point and
// 6 decimals.
std::string fixed(double v, int decimals) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

// A run's records: lines by (kind, t, name), events in the order they fired.
struct Run {
    // The key is the kind, time and name joined by bars, such as "B|0.25|arm". A second record
    // with the same key would replace the first.
    std::map<std::string, Fields> lines;
    // A list and not a map, because the same event may fire more than once in a run and the order
    // counts.
    std::vector<Fields> events;
};
// By "run|skin|animation".
using Runs = std::map<std::string, Run>;

// Prints our pose in the reference's records.
class Printer {
public:
    // Keeps a reference to the runs, which must outlive the printer.
    Printer(Runs& runs, bool triangles) : runs_(runs), triangles_(triangles) {}

    // Reads the pose as it stands, so the caller must have updated the world transforms first.
    void sample(skel::Skeleton& sk, const std::string& run, const std::string& t) {
        Run& r = runs_[run];
        auto add = [&](const char* kind, const std::string& name, Fields f) {
            r.lines[std::string(kind) + "|" + t + "|" + name] = std::move(f);
        };
        for (const auto& b : sk.bones()) {
            // An inactive bone still gets its eight fields, so that the record's length matches;
            // the dashes are never compared.
            if (!b.active) {
                add("B", b.data->name, {b.data->name, "0", "-", "-", "-", "-", "-", "-"});
                continue;
            }
            add("B", b.data->name,
                {b.data->name, "1", fixed(b.a, 6), fixed(b.b, 6), fixed(b.c, 6), fixed(b.d, 6), fixed(b.worldX, 5),
                 fixed(b.worldY, 5)});
        }
        auto flag = [](bool v) { return std::string(v ? "1" : "0"); };
        // The three kinds of constraint share the key "K", so a name used by two kinds would leave
        // only the later record.
        for (const auto& c : sk.ikConstraints())
            add("K", c.data->name,
                {"ik", c.data->name, flag(c.active), fixed(c.mix, 6), fixed(c.softness, 6),
                 std::to_string(c.bendDirection), flag(c.compress), flag(c.stretch)});
        for (const auto& c : sk.transformConstraints())
            add("K", c.data->name,
                {"transform", c.data->name, flag(c.active), fixed(c.rotateMix, 6), fixed(c.translateMix, 6),
                 fixed(c.scaleMix, 6), fixed(c.shearMix, 6)});
        for (const auto& c : sk.pathConstraints())
            add("K", c.data->name,
                {"path", c.data->name, flag(c.active), fixed(c.position, 6), fixed(c.spacing, 6),
                 fixed(c.rotateMix, 6), fixed(c.translateMix, 6)});
        for (const auto& s : sk.slots()) {
            const std::string att = s.attachment ? s.attachment->name : "-";
            add("S", s.data->name,
                {s.data->name, att, fixed(s.color.r, 4), fixed(s.color.g, 4), fixed(s.color.b, 4), fixed(s.color.a, 4)});
            // The cast gives null for an empty slot as well as for attachments without a vertex
            // list, so one test skips both.
            auto* va = dynamic_cast<const skel::VertexAttachment*>(s.attachment);
            if (!va || !s.bone->active || s.attachment->type == skel::AttachmentType::BoundingBox) continue;
            // Indexed by the value of AttachmentType: reordering that enum would put wrong words
            // into the records.
            static const char* const kType[] = {"", "mesh", "", "path", "", "clipping"};
            std::vector<float> world(static_cast<size_t>(va->vertexCount) * 2);
            va->computeWorldVertices(s, sk.bones().data(), world.data());
            Fields f{s.data->name, att, kType[static_cast<int>(s.attachment->type)], va->weighted() ? "weighted" : "plain",
                     std::to_string(va->vertexCount)};
            for (float v : world) f.push_back(fixed(v, 5));
            add("V", s.data->name, std::move(f));
        }
        // Done only if the reference lists triangles for this skeleton; otherwise each of ours
        // would count as a record the reference lacks.
        if (triangles_) drawTriangles(sk, add);
        // The whole order is one text field, so any swap of two slots shows as a single
        // difference.
        std::string order;
        for (const auto* s : sk.drawOrder()) order += (order.empty() ? "" : " ") + s->data->name;
        add("O", "", {order});
    }

    void event(const std::string& run, const std::string& t, const std::string& frame, const skel::Event& e) {
        // compareRun relies on these positions: the time at 3 and the float value at 5 are
        // compared as numbers.
        runs_[run].events.push_back({t, frame, e.data->name, fixed(e.time, 4), std::to_string(e.intValue),
                                     fixed(e.floatValue, 4), e.stringValue});
    }

private:
    // The README's clipping procedure: each drawn region or mesh, clipped while a clip is on.
    template <class Add>
    void drawTriangles(skel::Skeleton& sk, Add& add) {
        // One clipper for the whole draw order, because a clip started at one slot stays on for
        // the slots after it.
        skel::Clipper clipper;
        for (const skel::Slot* s : sk.drawOrder()) {
            const skel::Attachment* a = s->attachment;
            if (!a || !s->bone->active) {
                // Slots that draw nothing must report too: if the clip's end slot is empty, the
                // clip would otherwise run on over everything behind it.
                clipper.endAt(*s);
                continue;
            }
            if (a->type == skel::AttachmentType::Clipping) {
                clipper.start(*s, static_cast<const skel::ClippingAttachment&>(*a), sk.bones().data());
                continue;
            }
            std::vector<float> xy;
            std::vector<uint16_t> tris;
            if (a->type == skel::AttachmentType::Region) {
                float c[8];
                static_cast<const skel::RegionAttachment*>(a)->computeWorldVertices(*s->bone, c);
                // Corners as the reference lists them: lower right, lower left, upper left, upper right.
                xy = {c[2], c[3], c[0], c[1], c[6], c[7], c[4], c[5]};
                // Two triangles that share the diagonal from lower right to upper left.
                tris = {0, 1, 2, 2, 3, 0};
            } else if (a->type == skel::AttachmentType::Mesh) {
                auto* m = static_cast<const skel::MeshAttachment*>(a);
                xy.resize(static_cast<size_t>(m->vertexCount) * 2);
                m->computeWorldVertices(*s, sk.bones().data(), xy.data());
                tris = m->triangles;
            } else {
                clipper.endAt(*s);
                continue;
            }
            Fields f{s->data->name, a->name, clipper.clipping() ? "clipped" : "whole"};
            const std::vector<float>* pos = &xy;
            const std::vector<uint16_t>* idx = &tris;
            if (clipper.clipping()) {
                // The clipper takes texture coordinates along with positions. Only positions are
                // compared, so zeros will do.
                std::vector<float> uv(xy.size(), 0.0f);
                clipper.clipTriangles(xy.data(), uv.data(), tris.data(), tris.size());
                // These point into the clipper's own buffers, so they are read into coords before
                // endAt is called below.
                pos = &clipper.vertices();
                idx = &clipper.indices();
            }
            double area = 0;
            Fields coords;
            for (size_t i = 0; i + 2 < idx->size(); i += 3) {
                const float* p[3];
                for (int k = 0; k < 3; ++k) {
                    p[k] = &(*pos)[(*idx)[i + k] * 2u];
                    coords.push_back(fixed(p[k][0], 5));
                    coords.push_back(fixed(p[k][1], 5));
                }
                // Half the cross product of two sides: corners (0, 0), (4, 0), (0, 3) give 12 / 2
                // = 6. The absolute value keeps triangles of opposite winding from cancelling out.
                area += std::fabs((p[1][0] - p[0][0]) * (p[2][1] - p[0][1]) - (p[2][0] - p[0][0]) * (p[1][1] - p[0][1])) / 2;
            }
            // If the clip leaves nothing, the record is still written, with 0 triangles and area
            // 0.
            f.push_back(std::to_string(idx->size() / 3));
            f.push_back(fixed(area, 4));
            f.insert(f.end(), coords.begin(), coords.end());
            add("T", s->data->name, std::move(f));
            // Comes after the drawing, so the end slot itself is still clipped.
            clipper.endAt(*s);
        }
    }

    Runs& runs_;
    bool triangles_;
};

// The README's procedure for one skeleton and skin: setup, then each animation direct and at 60 fps.
void drive(const std::shared_ptr<const skel::SkeletonData>& data, const std::string& skin, bool triangles, Runs& runs) {
    Printer printer(runs, triangles);
    // Each run starts from its own skeleton, so no pose or mix is carried from one animation or
    // mode to the next. A skin of "-" means that none is set.
    auto fresh = [&] {
        auto sk = std::make_unique<skel::Skeleton>(data);
        if (skin != "-") sk->setSkin(skin);
        sk->setToSetupPose();
        sk->updateWorldTransform();
        return sk;
    };
    printer.sample(*fresh(), "setup|" + skin + "|-", "0.00");
    for (const auto& anim : data->animations) {
        for (const char* mode : {"direct", "step60"}) {
            const std::string run = std::string(mode) + "|" + skin + "|" + anim->name();
            auto sk = fresh();
            skel::AnimationState state(data);
            state.setAnimation(0, anim.get(), true);
            // The listener reads both by reference while a step is running, so they must be set
            // before the step that may fire events.
            std::string t, frame;
            state.setEventListener([&](int, const skel::Event& e) { printer.event(run, t, frame, e); });
            auto step = [&](float dt) {
                state.update(dt);
                state.apply(*sk);
                sk->updateWorldTransform();
            };
            if (std::string(mode) == "direct") {
                // Time passed since the sample before: 0, 0.25, 0.25, 0.5 and 0.75 add up to 1.75.
                // The first step of 0 applies the animation at its start.
                const float gaps[] = {0, 0.25f, 0.25f, 0.5f, 0.75f};
                const char* times[] = {"0.00", "0.25", "0.50", "1.00", "1.75"};
                frame = "-";
                for (int i = 0; i < 5; ++i) {
                    t = times[i];
                    step(gaps[i]);
                    printer.sample(*sk, run, t);
                }
            } else {
                // 121 steps cover two seconds, and every 15th is sampled: 0.00, 0.25 and so on to
                // 2.00, nine samples in all.
                for (int f = 0; f <= 120; ++f) {
                    t = fixed(f / 60.0, 2);
                    frame = std::to_string(f);
                    step(f == 0 ? 0.0f : 1.0f / 60.0f);
                    if (f % 15 == 0) printer.sample(*sk, run, t);
                }
            }
        }
    }
}

struct Tolerance {
    double position, matrix, mix, distance, colour, area;
};
constexpr Tolerance kDirect{1e-3, 1e-4, 1e-4, 1e-3, 1e-3, 0.01};
// Looser than the direct run for positions, mixes, distances and areas, since 1/60 has no exact
// float and its error adds up over 120 steps.
constexpr Tolerance kStep60{5e-3, 1e-4, 1e-3, 5e-3, 1e-3, 0.02};

// How far apart two fields may be; negative: compare as text.
double allowed(const std::string& kind, const Fields& ref, size_t i, const Tolerance& tol) {
    // Fields 2 to 5 are the bone's matrix, 6 and 7 its world position; the name and the active
    // flag must match as text.
    if (kind == "B") return i >= 6 ? tol.position : i >= 2 ? tol.matrix : -1;
    if (kind == "S") return i >= 2 ? tol.colour : -1;
    if (kind == "V") return i >= 5 ? tol.position : -1;
    if (kind == "T") return i == 4 ? tol.area : i >= 5 ? tol.position : -1;
    if (kind == "K") {
        if (i < 3) return -1;
        // Bend direction, compress and stretch get a tolerance of 0, not -1: they are compared as
        // numbers and must be equal.
        if (ref[0] == "ik") return i == 3 ? tol.mix : i == 4 ? tol.distance : 0;
        if (ref[0] == "path") return i <= 4 ? tol.distance : tol.mix;
        return tol.mix;
    }
    return -1;
}

// One line per difference, at most `limit` of them kept.
struct Differences {
    size_t count = 0;
    std::vector<std::string> shown;
    void add(const std::string& what) {
        // The count goes on after twelve lines are kept, so the final check still reports the full
        // number.
        if (count++ < 12) shown.push_back(what);
    }
};

void compareRun(const std::string& runKey, const Run& ref, const Run& ours, Differences& diff) {
    // rfind from position 0 tests only the start of the key. Setup runs fall under the direct
    // tolerances.
    const Tolerance& tol = runKey.rfind("step60", 0) == 0 ? kStep60 : kDirect;
    for (const auto& [key, rf] : ref.lines) {
        auto it = ours.lines.find(key);
        if (it == ours.lines.end()) {
            diff.add(runKey + " " + key + ": missing");
            continue;
        }
        const Fields& of = it->second;
        const std::string kind = key.substr(0, key.find('|'));
        bool inactive = kind == "B" && rf.size() > 1 && rf[1] == "0";
        bool whole = kind != "T" || rf[2] == "whole";
        // An inactive bone is compared by name and flag only, clipped triangles by their first
        // five fields up to the area, and everything else in full.
        size_t n = inactive ? 2 : whole ? rf.size() : 5;
        // Clipped records are exempt, because another way of cutting the same area gives another
        // number of coordinates.
        if (whole && of.size() != rf.size()) {
            diff.add(runKey + " " + key + ": " + std::to_string(of.size()) + " fields, not " + std::to_string(rf.size()));
            continue;
        }
        for (size_t i = 0; i < n && i < of.size(); ++i) {
            double tolerance = allowed(kind, rf, i, tol);
            if (kind == "T" && i == 3 && !whole) continue;  // another triangulation of the same area
            // stod throws on a dash, but a bone active on one side only already differs in field
            // 1, and the loop stops there. The extra 1e-9 lets values exactly one tolerance apart
            // pass despite binary rounding.
            bool same = tolerance < 0 ? rf[i] == of[i]
                                      : std::fabs(std::stod(rf[i]) - std::stod(of[i])) <= tolerance + 1e-9;
            if (!same) {
                diff.add(runKey + " " + key + " field " + std::to_string(i) + ": " + of[i] + ", reference " + rf[i]);
                // Only the first differing field of a record is reported.
                break;
            }
        }
    }
    for (const auto& [key, of] : ours.lines)
        if (!ref.lines.count(key)) diff.add(runKey + " " + key + ": not in the reference");
    // Events are paired by position, so with unequal counts one missing event would make all the
    // later pairs look wrong.
    if (ref.events.size() != ours.events.size()) {
        diff.add(runKey + ": " + std::to_string(ours.events.size()) + " events, reference " +
                 std::to_string(ref.events.size()));
        return;
    }
    for (size_t e = 0; e < ref.events.size(); ++e) {
        const Fields &rf = ref.events[e], &of = ours.events[e];
        for (size_t i = 0; i < rf.size(); ++i) {
            bool number = i == 3 || i == 5;
            bool same = number ? std::fabs(std::stod(rf[i]) - std::stod(of[i])) <= 1e-4 : rf[i] == of[i];
            if (!same) {
                diff.add(runKey + " event " + std::to_string(e) + " field " + std::to_string(i) + ": " + of[i] +
                         ", reference " + rf[i]);
                break;
            }
        }
    }
}

}  // namespace

TEST(SpineReference, EverySkeletonAnimationAndTimeMatchesTheReferenceRuntime) {
    const std::filesystem::path dir = SPINE_REFERENCE_DIR;
    ASSERT_TRUE(std::filesystem::exists(dir / "README.md"))
        << "the reference set is not at " << dir;
    // Each name needs a .ref.txt, a .json and an .atlas file in the reference directory.
    const char* const skeletons[] = {"curves",          "ik-one-bone", "ik-two-bone", "transform",    "path",
                                     "transform-modes", "order",       "mesh-weighted", "clipping"};
    for (const char* name : skeletons) {
        SCOPED_TRACE(name);
        Runs ref;
        std::vector<std::string> skins;
        bool triangles = false;
        std::istringstream lines(readFile(dir / (std::string(name) + ".ref.txt")));
        for (std::string line; std::getline(lines, line);) {
            if (line.empty() || line[0] == '#') continue;
            Fields f = split(line);
            // Kind, mode, skin, animation and time come first, then at least one field of the
            // record itself.
            ASSERT_GE(f.size(), 6u) << line;
            const std::string run = f[1] + "|" + f[2] + "|" + f[3];
            // The skins to run come from the reference, in order of first appearance.
            if (std::find(skins.begin(), skins.end(), f[2]) == skins.end()) skins.push_back(f[2]);
            Fields rest(f.begin() + 5, f.end());
            if (f[0] == "E") {
                // Puts the time back in front, so the fields line up with those Printer::event
                // writes.
                rest.insert(rest.begin(), f[4]);
                ref[run].events.push_back(std::move(rest));
                continue;
            }
            triangles |= f[0] == "T";
            // A constraint's record begins with its kind, so its name is the second field; the
            // draw order has no name. This has to give the same key as Printer::sample.
            const std::string item = f[0] == "O" ? "" : rest[f[0] == "K" ? 1 : 0];
            ref[run].lines[f[0] + "|" + f[4] + "|" + item] = std::move(rest);
        }

        // Poses and triangles need the regions' sizes, not the pictures, so no page is loaded.
        auto atlas = skel::Atlas::parse(readFile(dir / (std::string(name) + ".atlas")), std::string(name) + ".atlas",
                                        /*loadPages=*/false);
        std::string error;
        std::shared_ptr<const skel::SkeletonData> data =
            skel::readSkeletonJson(readFile(dir / (std::string(name) + ".json")), name, atlas, 1.0f, error);
        ASSERT_TRUE(data) << error;
        Runs ours;
        for (const auto& skin : skins) drive(data, skin, triangles, ours);

        Differences diff;
        // Indexing creates an empty run where ours has none, so each record the reference holds
        // for it is then reported as missing.
        for (const auto& [key, run] : ref) compareRun(key, run, ours[key], diff);
        for (const auto& [key, run] : ours)
            if (!ref.count(key)) diff.add(key + ": a run the reference does not have");
        std::string shown;
        for (const auto& s : diff.shown) shown += "\n  " + s;
        EXPECT_EQ(diff.count, 0u) << name << ":" << shown;
    }
}
