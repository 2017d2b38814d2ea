/*
 * Turns the JSON text of a 3.x skeleton export into SkeletonData. The stages run in a fixed order,
 * from header and bones through slots, constraints, events and skins to animations, because each
 * one resolves names that earlier stages have put into the data's indexes. Names become list
 * positions on the way, and distances are multiplied by the load scale. Helpers throw BadData on a
 * fault, and the catch that stops it decides how much is lost: the skeleton, one constraint or one
 * animation. Smaller oddities are logged once and reading goes on.
 */
#include "spine/SkeletonJson.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <set>
#include <stdexcept>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "base/Log.h"
#include "spine/Atlas.h"
#include "spine/Clipper.h"
#include "spine/ConstraintTimelines.h"
#include "spine/JsonTree.h"
#include "spine/Timelines.h"

namespace vellum::skel {

namespace {

using J = JsonTree::Ref;

// A fault in the file; caught where the part it spoils ends (the whole skeleton, one
// constraint or one animation).
struct BadData : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A file of a format generation this reader does not know.
struct Unsupported : BadData {
    using BadData::BadData;
};

std::string inQuotes(std::string_view s) { return "\"" + std::string(s) + "\""; }

// The value of `key`, or null when it is absent or null; a value of another kind is a fault.
J member(J j, const char* key, JsonTree::Kind kind, const char* what) {
    J v = j.find(key);
    // A key written as null takes the caller's default, just like a key left out.
    if (v.isMissingOrNull()) return {};
    if (v.kind() != kind) throw BadData(std::string("\"") + key + "\" is not " + what);
    return v;
}

// A number as a float; one beyond float range would turn into infinity and spoil every pose it reaches.
// `what` names the value when it is not; `quote` puts it in quotes (a key).
float finite(double d, const char* what, bool quote = false) {
    // The check follows the narrowing because 1e39 is finite as a double and turns into infinity
    // only as a float.
    float f = static_cast<float>(d);
    if (!std::isfinite(f)) [[unlikely]] {
        char shown[32];
        std::snprintf(shown, sizeof shown, "%g", d);
        throw BadData((quote ? inQuotes(what) : std::string(what)) + " holds " + shown + ", beyond the range of a float");
    }
    return f;
}

float number(J j, const char* key, float fallback) {
    J v = member(j, key, JsonTree::Kind::Number, "a number");
    return v.isNumber() ? finite(v.number(), key, true) : fallback;
}

int integer(J j, const char* key, int fallback) {
    J v = member(j, key, JsonTree::Kind::Number, "a number");
    if (!v.isNumber()) return fallback;
    // Written as a negated comparison so that NaN is refused too. The limit lies below the largest
    // int, about 2.1e9, which keeps the cast below defined. A fraction is cut off towards zero, so
    // 2.9 gives 2.
    if (!(std::fabs(v.number()) <= 1e9)) throw BadData(std::string("\"") + key + "\" is out of range");
    return static_cast<int>(v.number());
}

bool boolean(J j, const char* key, bool fallback) {
    J v = member(j, key, JsonTree::Kind::Bool, "true or false");
    return v.isBool() ? v.boolean() : fallback;
}

std::string text(J j, const char* key, const std::string& fallback = {}) {
    J v = member(j, key, JsonTree::Kind::String, "a string");
    return v.isString() ? std::string(v.string()) : fallback;
}

// Callers loop over the result or ask for its size without testing it first, relying on an absent
// key to behave like an empty list.
J array(J j, const char* key) { return member(j, key, JsonTree::Kind::Array, "a list"); }
J object(J j, const char* key) { return member(j, key, JsonTree::Kind::Object, "an object"); }

// One entry that is not a number spoils the whole list; it is not skipped, since that would shift
// the numbers after it.
std::vector<float> floats(J arr, const char* what) {
    std::vector<float> out;
    out.reserve(arr.size());
    for (J v : arr) {
        if (!v.isNumber()) throw BadData(std::string(what) + " holds a value that is not a number");
        out.push_back(finite(v.number(), what));
    }
    return out;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "rrggbbaa" or "rrggbb".
Color4F color(J j, const char* key, Color4F fallback) {
    std::string hex = text(j, key);
    if (hex.empty()) return fallback;
    if (hex.size() != 8 && hex.size() != 6) throw BadData("colour " + inQuotes(hex) + " is not rrggbbaa");
    // Alpha starts at 1, so the six-digit form is opaque. "ff8000" gives 255/255 = 1, then
    // 128/255, about 0.5, then 0, and leaves the fourth channel alone.
    float ch[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < hex.size(); i += 2) {
        int hi = hexDigit(hex[i]), lo = hexDigit(hex[i + 1]);
        if (hi < 0 || lo < 0) throw BadData("colour " + inQuotes(hex) + " is not hexadecimal");
        ch[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return {ch[0], ch[1], ch[2], ch[3]};
}

// Compares exactly, including case. `out` is written only on a match, so a default the caller put
// there survives a miss.
template <class T>
bool lookup(const std::pair<const char*, T>* table, size_t n, const std::string& name, T& out) {
    for (size_t i = 0; i < n; ++i)
        if (name == table[i].first) {
            out = table[i].second;
            return true;
        }
    return false;
}

const std::pair<const char*, TransformMode> kTransformModes[] = {
    {"normal", TransformMode::Normal},
    {"onlyTranslation", TransformMode::OnlyTranslation},
    {"noRotationOrReflection", TransformMode::NoRotationOrReflection},
    {"noScale", TransformMode::NoScale},
    {"noScaleOrReflection", TransformMode::NoScaleOrReflection},
};

const std::pair<const char*, PositionMode> kPositionModes[] = {
    {"fixed", PositionMode::Fixed},
    {"percent", PositionMode::Percent},
};

const std::pair<const char*, SpacingMode> kSpacingModes[] = {
    {"length", SpacingMode::Length},
    {"fixed", SpacingMode::Fixed},
    {"percent", SpacingMode::Percent},
};

const std::pair<const char*, RotateMode> kRotateModes[] = {
    {"tangent", RotateMode::Tangent},
    {"chain", RotateMode::Chain},
    {"chainScale", RotateMode::ChainScale},
};

const std::pair<const char*, SlotBlend> kBlendModes[] = {
    {"normal", SlotBlend::Normal},
    {"additive", SlotBlend::Additive},
    {"multiply", SlotBlend::Multiply},
    {"screen", SlotBlend::Screen},
};

// Older exports and their current names.
const std::pair<const char*, AttachmentType> kAttachmentTypes[] = {
    {"region", AttachmentType::Region},
    {"regionsequence", AttachmentType::Region},
    {"mesh", AttachmentType::Mesh},
    {"skinnedmesh", AttachmentType::Mesh},
    {"weightedmesh", AttachmentType::Mesh},
    {"linkedmesh", AttachmentType::Mesh},
    {"boundingbox", AttachmentType::BoundingBox},
    {"path", AttachmentType::Path},
    {"point", AttachmentType::Point},
    {"clipping", AttachmentType::Clipping},
};

// Serves a single read(): the name set, the bone marks and the `unsupported` flag are not reset
// when reading starts. The skeleton under construction lives in data_, and the helpers resolve
// names against what it has indexed so far.
class JsonReader {
public:
    JsonReader(std::string file, std::shared_ptr<const Atlas> atlas, float scale)
        : file_(std::move(file)), atlas_(std::move(atlas)), scale_(scale) {}

    bool unsupported = false;  // set when the file is refused for its editor version

    // Gives null and fills `error` when the file as a whole cannot be used. Faults inside one
    // constraint or animation do not normally get this far; they cost only that part.
    std::shared_ptr<SkeletonData> read(const std::string& source, std::string& error) {
        JsonTree tree;
        std::string why;
        if (!tree.parse(source, why)) {
            error = "malformed JSON: " + why;
            return nullptr;
        }
        J root = tree.root();
        if (!root.isObject()) {
            error = "not a skeleton: the top level is not an object";
            return nullptr;
        }
        data_ = std::make_shared<SkeletonData>();
        data_->file = file_;
        // Region pointers handed to attachments lead into the atlas, so the data shares its
        // ownership and keeps them valid.
        data_->atlas = atlas_;
        try {
            readHeader(root);
            readBones(root);
            // Needs the complete bone list, and must run before the constraints, whose checks call
            // below().
            spanSubtrees();
            readSlots(root);
            // Makes the slots findable; path constraints and skins look them up by name.
            data_->index();
            readConstraints(root);
            readEvents(root);
            // Makes constraints and events findable, for the skins that list constraints and later
            // for the timelines that name either.
            data_->index();
            readSkins(root);
        } catch (const Unsupported& e) {
            // This handler stands ahead of the one for BadData, its base class. The other way
            // round it would never be reached and the flag would stay false.
            error = e.what();
            unsupported = true;
            return nullptr;
        } catch (const BadData& e) {
            error = e.what();
            return nullptr;
        }
        // Runs outside the try block because it catches the faults of each animation itself; the
        // skeleton is still returned when some of them are dropped.
        readAnimations(root);
        data_->index();
        return data_;
    }

private:
    // The file name is part of the key, so the same complaint about another skeleton is still
    // logged.
    void warnOnce(const std::string& what) {
        if (log::once("skeleton " + file_ + ": " + what)) log::warn("skeleton \"%s\": %s", file_.c_str(), what.c_str());
    }

    void readHeader(J root) {
        J h = object(root, "skeleton");
        // Without a header the version stays empty and the box stays zero. An empty version passes
        // both tests below, so such a file is read as a 3.x export with no warning.
        if (h.isMissingOrNull()) return;
        data_->version = text(h, "spine");
        data_->x = number(h, "x", 0) * scale_;
        data_->y = number(h, "y", 0) * scale_;
        data_->width = number(h, "width", 0) * scale_;
        data_->height = number(h, "height", 0) * scale_;
        // 4.x changed curves, timelines and constraints: better refused than half read.
        if (!data_->version.empty() && data_->version[0] >= '4' && data_->version[0] <= '9')
            throw Unsupported("exported by editor version " + data_->version + ", which is not read (3.x exports only)");
        // Only the first character is looked at: "3.8" passes quietly, while "2.1" is read with
        // this warning.
        if (!data_->version.empty() && data_->version[0] != '3')
            warnOnce("exported by editor version " + data_->version + "; read as a 3.x export");
    }

    void readBones(J root) {
        J bones = array(root, "bones");
        if (bones.empty()) throw BadData("no bones");
        data_->bones.reserve(bones.size());  // the index then sizes itself once, see index()
        for (J b : bones) {
            BoneData bd;
            // A bone's index is its place in the list; constraints, slots and weighted vertices
            // refer to bones by that number.
            bd.index = static_cast<int>(data_->bones.size());
            bd.name = text(b, "name");
            if (bd.name.empty()) throw BadData("bone " + std::to_string(bd.index) + " has no name");
            std::string parent = text(b, "parent");
            if (!parent.empty()) {
                // Only bones already pushed can be found, so a parent's index is smaller than its
                // child's, and a bone naming itself is refused. spanSubtrees() and
                // warnMutualConstraints() depend on this order to work in single passes.
                bd.parent = boneIndex(parent);
                if (bd.parent < 0)
                    throw BadData("bone " + inQuotes(bd.name) + ": parent " + inQuotes(parent) +
                                  " is not defined before it");
            }
            // Length and position are distances and take the load scale; rotation, scale and shear
            // do not. At scale 0.5 an x of 40 becomes 20, while a rotation of 90 stays 90.
            bd.length = number(b, "length", 0) * scale_;
            bd.x = number(b, "x", 0) * scale_;
            bd.y = number(b, "y", 0) * scale_;
            bd.rotation = number(b, "rotation", 0);
            bd.scaleX = number(b, "scaleX", 1);
            bd.scaleY = number(b, "scaleY", 1);
            bd.shearX = number(b, "shearX", 0);
            bd.shearY = number(b, "shearY", 0);
            bd.skinRequired = boolean(b, "skin", false);
            std::string mode = text(b, "transform");
            // A named mode takes precedence; the two older flags are read only when there is none.
            if (!mode.empty()) {
                if (!lookup(kTransformModes, std::size(kTransformModes), mode, bd.transformMode))
                    throw BadData("bone " + inQuotes(bd.name) + ": unknown transform " + inQuotes(mode));
            } else {
                // Exports before 3.5 name the two inherited parts separately.
                bool rot = boolean(b, "inheritRotation", true), scl = boolean(b, "inheritScale", true);
                // Both flags true give Normal. Rotation alone gives NoScale, scale alone gives
                // NoRotationOrReflection, and neither leaves just the translation.
                bd.transformMode = rot && scl ? TransformMode::Normal
                                   : rot      ? TransformMode::NoScale
                                   : scl      ? TransformMode::NoRotationOrReflection
                                              : TransformMode::OnlyTranslation;
            }
            data_->bones.push_back(std::move(bd));
            // Calling this per bone stays cheap, as index() adds only the entries gained since its
            // last call.
            data_->index();  // children find it as their parent
        }
    }

    // Gives -1 for a name that is unknown or not indexed yet, which callers must test before using
    // it as an index.
    int boneIndex(const std::string& name) const {
        const BoneData* b = data_->findBone(name);
        return b ? b->index : -1;
    }

    int slotIndex(const std::string& name) const {
        const SlotData* s = data_->findSlot(name);
        return s ? s->index : -1;
    }

    void readSlots(J root) {
        J slots = array(root, "slots");
        data_->slots.reserve(slots.size());
        for (J s : slots) {
            SlotData sd;
            sd.index = static_cast<int>(data_->slots.size());
            sd.name = text(s, "name");
            if (sd.name.empty()) throw BadData("slot " + std::to_string(sd.index) + " has no name");
            std::string bone = text(s, "bone");
            // A slot must hang on a known bone. One that names none is refused as well, since
            // bones with empty names were rejected earlier.
            sd.bone = boneIndex(bone);
            if (sd.bone < 0) throw BadData("slot " + inQuotes(sd.name) + ": unknown bone " + inQuotes(bone));
            sd.color = color(s, "color", Color4F{});
            if (s.contains("dark")) {
                sd.darkColor = color(s, "dark", Color4F{0, 0, 0, 1});
                // The dark colour's alpha is fixed at 1, whatever an eight-digit value in the file
                // says.
                sd.darkColor.a = 1;
                sd.hasDarkColor = true;
            }
            // Kept as a name and not checked here, because the skins that hold attachments are
            // read later.
            sd.attachmentName = text(s, "attachment");
            std::string blend = text(s, "blend", "normal");
            // An unknown blend costs only the look of one slot, so it is a warning, where an
            // unknown bone transform refuses the file.
            if (!lookup(kBlendModes, std::size(kBlendModes), blend, sd.blend)) {
                warnOnce("slot " + inQuotes(sd.name) + ": unknown blend " + inQuotes(blend) + ", drawn as normal");
                sd.blend = SlotBlend::Normal;
            }
            data_->slots.push_back(std::move(sd));
        }
    }

    // ------------------------------------------------------------ constraints

    // A constraint that cannot work is left out with one line; the rest of the skeleton stays.
    void readConstraints(J root) {
        // Pairs each JSON list with the method that reads one entry of it, so the three kinds
        // share the same checks and the same error handling.
        struct Kind {
            const char* key;
            void (JsonReader::*read)(J);
        };
        for (const Kind& kind : {Kind{"ik", &JsonReader::readIk}, Kind{"transform", &JsonReader::readTransform},
                                 Kind{"path", &JsonReader::readPath}})
            for (J c : array(root, kind.key)) {
                std::string name = c.isObject() ? text(c, "name") : std::string();
                try {
                    if (!c.isObject()) throw BadData("not an object");
                    if (name.empty()) throw BadData("it has no name");
                    // The three kinds share one name index that holds a name once. A second
                    // constraint of the same name could not be found by skins or timelines, so it
                    // is left out even when its kind differs.
                    if (constraintNames_.count(name)) throw BadData("the name is taken by an earlier constraint");
                    (this->*kind.read)(c);
                    // Entered only after a successful read: a constraint that was left out does
                    // not reserve its name, and a later one may still use it.
                    constraintNames_.insert(name);
                } catch (const BadData& e) {
                    warnOnce(std::string(kind.key) + " constraint " + inQuotes(name) + " left out: " + e.what());
                }
            }
        // Waits until all three lists are complete, since a pair may be of different kinds.
        warnMutualConstraints();
    }

    // Numbers the bones depth first, so each bone's subtree is one run of numbers: whether one
    // bone hangs below another is then one comparison, however deep the tree. Parents come
    // before their children in the file, so one pass forwards and one back do it.
    void spanSubtrees() {
        const size_t n = data_->bones.size();
        // Each bone counts itself first. Going backwards, a bone's total is final by the time it
        // is added to its parent, because its children have higher indices.
        subtreeSize_.assign(n, 1);
        for (size_t i = n; i-- > 0;)
            if (int p = data_->bones[i].parent; p >= 0) subtreeSize_[static_cast<size_t>(p)] += subtreeSize_[i];
        firstInTree_.assign(n, 0);
        std::vector<int> next(n, 0);  // the next free number in each bone's subtree
        int roots = 0;
        // Take bones 0 to 3 with parents none, 0, 0 and 1. The sizes are 4, 2, 1, 1, and this pass
        // numbers them 0, 1, 3, 2. Bone 1 thus covers the numbers 1 and 2, which are itself and
        // its child, bone 3.
        for (size_t i = 0; i < n; ++i) {
            int p = data_->bones[i].parent;
            // Bones without a parent draw from a shared counter, so several roots get separate
            // runs.
            int& from = p >= 0 ? next[static_cast<size_t>(p)] : roots;
            firstInTree_[i] = from;
            from += subtreeSize_[i];
            // The bone takes the first number of its run, and its children start one above it.
            next[i] = firstInTree_[i] + 1;
        }
    }

    // Whether bone `b` is `ancestor` or hangs below it.
    bool below(int b, int ancestor) const {
        // Tests whether one number falls in the other's run. In a tree where bone 1 starts at 1
        // with size 2, a bone numbered 2 is below it and one numbered 3 is not. Both arguments
        // must be valid bone indices.
        const int at = firstInTree_[static_cast<size_t>(b)], from = firstInTree_[static_cast<size_t>(ancestor)];
        return at >= from && at < from + subtreeSize_[static_cast<size_t>(ancestor)];
    }

    // Two constraints that each move the other's target cannot both see the other's result:
    // the one earlier in the order sees the other's target as it was before. Said once.
    void warnMutualConstraints() {
        struct Reads {
            const ConstraintData* data;
            int targetBone;
        };
        // Holds pointers into the constraint lists, which must not grow while this runs.
        std::vector<Reads> all;
        for (const auto& c : data_->ikConstraints) all.push_back({&c, c.target});
        for (const auto& c : data_->transformConstraints) all.push_back({&c, c.target});
        // A path constraint targets a slot, so the bone carrying that slot stands in as its
        // target.
        for (const auto& c : data_->pathConstraints) all.push_back({&c, data_->slots[static_cast<size_t>(c.target)].bone});
        // A constraint moves a target when the target bone is one of its bones or hangs below one,
        // as moving a bone carries its subtree along.
        auto moves = [&](const Reads& mover, const Reads& reader) {
            return std::any_of(mover.data->bones.begin(), mover.data->bones.end(),
                               [&](int b) { return below(reader.targetBone, b); });
        };
        // The constraints that move each bone, and for every bone the nearest bone at or above it
        // that one moves: a target's movers are found by climbing moved bones only.
        const size_t n = data_->bones.size();
        // Values are positions in `all`, not indices within one kind's list.
        std::unordered_map<int, std::vector<size_t>> movers;
        for (size_t i = 0; i < all.size(); ++i)
            for (int b : all[i].data->bones) movers[b].push_back(i);
        if (movers.empty()) return;
        std::vector<int> nearestMoved(n, -1);
        // One forward pass is enough, since a parent's entry is filled before its children's. If
        // only bone 1 is moved and bone 3 is its child, both get 1, while a root above them keeps
        // -1.
        for (size_t b = 0; b < n; ++b) {
            int p = data_->bones[b].parent;
            nearestMoved[b] = movers.count(static_cast<int>(b)) ? static_cast<int>(b)
                              : p >= 0                          ? nearestMoved[static_cast<size_t>(p)]
                                                                : -1;
        }
        // Records the last j for which constraint i was examined, so an i met at several bones is
        // handled once per j. SIZE_MAX matches no j.
        std::vector<size_t> seenFor(all.size(), SIZE_MAX);
        for (size_t j = 0; j < all.size(); ++j) {
            // Climbs from the target of constraint j through the moved bones at or above it. Every
            // constraint met on the way moves j's target, so only the opposite direction is left
            // to test.
            for (int m = nearestMoved[static_cast<size_t>(all[j].targetBone)]; m >= 0;) {
                for (size_t i : movers[m]) {
                    // Each pair is examined once, from its later member; this also skips a
                    // constraint paired with itself.
                    if (i >= j || seenFor[i] == j) continue;
                    seenFor[i] = j;
                    if (!moves(all[j], all[i])) continue;
                    // With equal orders the one standing earlier in `all` counts as first, which
                    // puts IK before transform and transform before path constraints.
                    const Reads& first = all[i].data->order <= all[j].data->order ? all[i] : all[j];
                    const Reads& second = &first == &all[i] ? all[j] : all[i];
                    warnOnce("constraints " + inQuotes(first.data->name) + " and " + inQuotes(second.data->name) +
                             " move each other's targets; " + inQuotes(first.data->name) +
                             ", earlier in the order, sees its target as it was before");
                }
                // Continues from the parent, so each step lands on a moved bone strictly higher
                // up, and the climb ends at -1.
                int p = data_->bones[static_cast<size_t>(m)].parent;
                m = p >= 0 ? nearestMoved[static_cast<size_t>(p)] : -1;
            }
        }
    }

    // The shared fields; the bones must exist and each be named once.
    void readConstraintBase(J c, ConstraintData& cd) {
        cd.name = text(c, "name");
        cd.order = integer(c, "order", 0);
        cd.skinRequired = boolean(c, "skin", false);
        // A fresh round number makes the marks of earlier lists stale without clearing them.
        const uint32_t round = nextRound();
        for (J b : array(c, "bones")) {
            // An entry that is not a string becomes an empty name, which no bone has, and so ends
            // as an unknown bone.
            std::string bone = b.isString() ? std::string(b.string()) : std::string();
            int index = boneIndex(bone);
            if (index < 0) throw BadData("it names an unknown bone " + inQuotes(bone));
            if (!mark(index, round)) throw BadData("it names bone " + inQuotes(bone) + " twice");
            // The file's order is kept; readIk() relies on it to tell parent from child.
            cd.bones.push_back(index);
        }
        if (cd.bones.empty()) throw BadData("it has no bones");
    }

    // The target bone, which must not be one the constraint moves.
    int targetBone(J c, const ConstraintData& cd) {
        // cd.bones must be filled before this is called, since both checks below compare the
        // target with them.
        std::string target = text(c, "target");
        int index = boneIndex(target);
        if (index < 0) throw BadData("its target " + inQuotes(target) + " is not a bone");
        // A target that is itself moved refuses the constraint, while one that merely hangs below
        // a moved bone is accepted with a warning.
        if (std::find(cd.bones.begin(), cd.bones.end(), index) != cd.bones.end())
            throw BadData("it moves its own target " + inQuotes(target));
        // A target hanging below a bone it moves follows that bone's pose from before the move.
        for (int b : cd.bones)
            if (below(index, b))
                warnOnce("constraint " + inQuotes(cd.name) + ": its target " + inQuotes(target) +
                         " hangs below bone " + inQuotes(data_->bones[static_cast<size_t>(b)].name) +
                         ", which it moves; the target lags one update");
        return index;
    }

    void readIk(J c) {
        IkConstraintData cd;
        readConstraintBase(c, cd);
        // The limits on the chain are checked before the target, so the list holds one bone, or a
        // parent followed by its direct child. A grandchild does not count.
        if (cd.bones.size() > 2) throw BadData("chains of more than two bones are not solved");
        if (cd.bones.size() == 2 && data_->bones[static_cast<size_t>(cd.bones[1])].parent != cd.bones[0])
            throw BadData("its second bone is not a child of the first");
        cd.target = targetBone(c, cd);
        cd.mix = number(c, "mix", 1);
        // Softness is a distance and scales with the skeleton; the mix is a proportion and does
        // not.
        cd.softness = number(c, "softness", 0) * scale_;
        // Stored as a sign, +1 or -1, with positive as the default.
        cd.bendDirection = boolean(c, "bendPositive", true) ? 1 : -1;
        cd.compress = boolean(c, "compress", false);
        cd.stretch = boolean(c, "stretch", false);
        cd.uniform = boolean(c, "uniform", false);
        // Added as the last step, so a fault in any field leaves the list without a half-read
        // constraint. The other two readers end the same way.
        data_->ikConstraints.push_back(std::move(cd));
    }

    void readTransform(J c) {
        TransformConstraintData cd;
        readConstraintBase(c, cd);
        cd.target = targetBone(c, cd);
        cd.local = boolean(c, "local", false);
        cd.relative = boolean(c, "relative", false);
        // These are offsets, so a missing scale means 0 here, where a bone's own missing scale
        // means 1. Only x and y are distances and take the load scale.
        cd.offsetRotation = number(c, "rotation", 0);
        cd.offsetX = number(c, "x", 0) * scale_;
        cd.offsetY = number(c, "y", 0) * scale_;
        cd.offsetScaleX = number(c, "scaleX", 0);
        cd.offsetScaleY = number(c, "scaleY", 0);
        cd.offsetShearY = number(c, "shearY", 0);
        cd.rotateMix = number(c, "rotateMix", 1);
        cd.translateMix = number(c, "translateMix", 1);
        cd.scaleMix = number(c, "scaleMix", 1);
        cd.shearMix = number(c, "shearMix", 1);
        data_->transformConstraints.push_back(std::move(cd));
    }

    // The table's length is deduced from its type. A missing name gives the fallback, but an
    // unknown one is a fault, so the constraint is left out instead of running in a mode nobody
    // asked for.
    template <class T, size_t N>
    T mode(J c, const char* key, const std::pair<const char*, T> (&table)[N], T fallback) {
        std::string name = text(c, key);
        if (name.empty()) return fallback;
        T out;
        if (!lookup(table, N, name, out)) throw BadData("unknown " + std::string(key) + " " + inQuotes(name));
        return out;
    }

    void readPath(J c) {
        PathConstraintData cd;
        readConstraintBase(c, cd);
        std::string target = text(c, "target");
        // The target is looked up among the slots here, so targetBone() and its check for a
        // constraint moving its own target do not apply.
        cd.target = slotIndex(target);
        if (cd.target < 0) throw BadData("its target " + inQuotes(target) + " is not a slot");
        cd.positionMode = mode(c, "positionMode", kPositionModes, PositionMode::Percent);
        cd.spacingMode = mode(c, "spacingMode", kSpacingModes, SpacingMode::Length);
        cd.rotateMode = mode(c, "rotateMode", kRotateModes, RotateMode::Tangent);
        cd.offsetRotation = number(c, "rotation", 0);
        cd.position = number(c, "position", 0);
        // A fixed position is a distance, a percentage is not: at scale 0.5 a fixed 100 becomes
        // 50, while a percentage of 0.25 stays as it is. The mode must therefore be read first.
        if (cd.positionMode == PositionMode::Fixed) cd.position *= scale_;
        cd.spacing = number(c, "spacing", 0);
        // Both Length and Fixed spacing take the scale; only Percent is left alone.
        if (cd.spacingMode != SpacingMode::Percent) cd.spacing *= scale_;
        cd.rotateMix = number(c, "rotateMix", 1);
        cd.translateMix = number(c, "translateMix", 1);
        data_->pathConstraints.push_back(std::move(cd));
    }

    // The int, float and string values read here are defaults, which readEventKeys() uses where a
    // key does not give its own. A fault in this list refuses the whole skeleton, as the caller
    // has no narrower catch around it.
    void readEvents(J root) {
        for (J e : object(root, "events")) {
            std::string name(e.key());
            auto ed = std::make_unique<EventData>();
            ed->name = name;
            ed->intValue = integer(e, "int", 0);
            ed->floatValue = number(e, "float", 0);
            ed->stringValue = text(e, "string");
            ed->audioPath = text(e, "audio");
            ed->volume = number(e, "volume", 1);
            ed->balance = number(e, "balance", 0);
            data_->events.push_back(std::move(ed));
        }
    }

    // ------------------------------------------------------------ skins and attachments

    struct PendingLink {
        // Points at a mesh owned by a skin. It stays valid while ownership moves from one
        // unique_ptr to another, but not once the attachment is replaced, so readSkin() removes
        // such links.
        MeshAttachment* mesh;
        std::string parentSkin, parent;
        // The parent mesh is looked up in this same slot, whichever skin holds it.
        int slot;
    };

    void readSkins(J root) {
        // Fetched without a required kind because two layouts are accepted: an object keyed by
        // skin name, or a list of skin objects that may also bring bones and constraints.
        J skins = root.find("skins");
        if (skins.isMissingOrNull()) return;
        if (skins.isObject()) {
            for (J slots : skins) readSkin(std::string(slots.key()), slots);
        } else if (skins.isArray()) {
            for (J s : skins) {
                if (!s.isObject()) throw BadData("a skin is not an object");
                std::string name = text(s, "name");
                if (name.empty()) throw BadData("a skin has no name");
                readSkin(name, object(s, "attachments"));
                // readSkin() has just appended its skin, so the last entry is the one these extras
                // belong to.
                readSkinExtras(*data_->skins.back(), s);
            }
        } else {
            throw BadData("\"skins\" is neither an object nor an array");
        }
        // The new skins must be indexed before the two steps below, which find them by name.
        data_->index();
        data_->defaultSkin = data_->findSkin("default");
        // Left until all skins are read, because a linked mesh may name a parent in a skin that
        // comes later in the file.
        linkMeshes();
    }

    // The bones and constraints a skin brings; unknown names and repeats are left out.
    void readSkinExtras(Skin& skin, J s) {
        const std::string where = "skin " + inQuotes(skin.name()) + " ";
        // One round covers this skin's bone list, so a bone named twice is added once, without a
        // message.
        const uint32_t round = nextRound();
        for (J b : array(s, "bones")) {
            std::string bone = b.isString() ? std::string(b.string()) : std::string();
            int index = boneIndex(bone);
            if (index < 0)
                warnOnce(where + "names an unknown bone " + inQuotes(bone) + "; left out");
            else if (mark(index, round))
                skin.bones.push_back(index);
        }
        // One set serves all three lists, which is enough because a constraint name is unique
        // across kinds.
        std::unordered_set<std::string> added;
        for (const char* kind : {"ik", "transform", "path"})
            for (J c : array(s, kind)) {
                std::string name = c.isString() ? std::string(c.string()) : std::string();
                auto ref = data_->findConstraint(name);
                if (!ref)
                    warnOnce(where + "names an unknown " + kind + " constraint " + inQuotes(name) + "; left out");
                else if (!added.insert(name).second)
                    warnOnce(where + "adds constraint " + inQuotes(name) + " twice; added once");
                else
                    skin.constraints.push_back(*ref);
            }
    }

    void readSkin(const std::string& name, J slots) {
        if (!slots.isMissingOrNull() && !slots.isObject())
            throw BadData("skin " + inQuotes(name) + " is not an object");
        // The skin rejects slot numbers from this count upwards, so the slots have to be loaded
        // before any skin.
        auto skin = std::make_unique<Skin>(name, data_->slots.size());
        for (J attachments : slots) {
            std::string slotName(attachments.key());
            int slot = slotIndex(slotName);
            if (slot < 0) {
                warnOnce("skin " + inQuotes(name) + " names an unknown slot " + inQuotes(slotName) +
                         "; its attachments are left out");
                // An unknown slot loses only its own attachments, whereas an entry of the wrong
                // JSON kind refuses the file.
                continue;
            }
            if (!attachments.isObject())
                throw BadData("skin " + inQuotes(name) + " slot " + inQuotes(slotName) + " is not an object");
            for (J a : attachments) {
                std::string attName(a.key());
                if (!a.isObject()) throw BadData("attachment " + inQuotes(attName) + " is not an object");
                // readAttachment() returns null for an attachment that is to be left out, and the
                // skin then simply lacks that name. It throws for one that is malformed.
                try {
                    if (auto att = readAttachment(slot, attName, a)) {
                        // A name given twice keeps the later attachment; a link the earlier one
                        // waited for goes with it.
                        if (const Attachment* earlier = skin->find(slot, att->name))
                            std::erase_if(pendingLinks_, [&](const PendingLink& l) { return l.mesh == earlier; });
                        skin->add(slot, std::move(att));
                    }
                } catch (const BadData& e) {
                    // Thrown again with the skin and attachment in front, since the inner message
                    // says only what was wrong. It then refuses the whole skeleton.
                    throw BadData("skin " + inQuotes(name) + " attachment " + inQuotes(attName) + ": " + e.what());
                }
            }
        }
        // The skin joins the list only when complete; readSkins() indexes the new entries
        // afterwards.
        data_->skins.push_back(std::move(skin));
    }

    // Gives null when there is no atlas or no such region, and the callers then leave the
    // attachment out of the skin.
    const AtlasRegion* region(const std::string& path) {
        const AtlasRegion* r = atlas_ ? atlas_->findRegion(path) : nullptr;
        // An atlas that failed to load has said so already; one line per missing region otherwise.
        if (!r && atlas_ && atlas_->ok())
            warnOnce("atlas " + inQuotes(atlas_->file()) + " has no region " + inQuotes(path) +
                     "; that attachment is not drawn");
        return r;
    }

    std::unique_ptr<Attachment> readAttachment(int slot, const std::string& key, J a) {
        // The path defaults to this name, and this name to the key. With the key "hand", a name
        // "hand-open" and no path, the region "hand-open" is looked up, yet the skin files the
        // attachment under "hand".
        std::string name = text(a, "name", key);
        std::string typeName = text(a, "type", "region");
        AttachmentType type;
        if (!lookup(kAttachmentTypes, std::size(kAttachmentTypes), typeName, type)) {
            warnOnce("attachment " + inQuotes(key) + " has unknown type " + inQuotes(typeName) + "; left out");
            return nullptr;
        }
        switch (type) {
            case AttachmentType::Region: {
                auto r = std::make_unique<RegionAttachment>();
                r->path = text(a, "path", name);
                r->region = region(r->path);
                if (!r->region) return nullptr;
                r->page = r->region->page;
                r->x = number(a, "x", 0) * scale_;
                r->y = number(a, "y", 0) * scale_;
                r->rotation = number(a, "rotation", 0);
                r->scaleX = number(a, "scaleX", 1);
                r->scaleY = number(a, "scaleY", 1);
                // The default size of 32 is in file units too, so at scale 0.5 an attachment
                // without a width is 16 wide.
                r->width = number(a, "width", 32) * scale_;
                r->height = number(a, "height", 32) * scale_;
                r->color = color(a, "color", Color4F{});
                r->update();
                return finish(std::move(r), key, type);
            }
            case AttachmentType::Mesh: {
                auto m = std::make_unique<MeshAttachment>();
                m->path = text(a, "path", name);
                m->region = region(m->path);
                if (!m->region) return nullptr;
                m->page = m->region->page;
                m->color = color(a, "color", Color4F{});
                m->width = number(a, "width", 0) * scale_;
                m->height = number(a, "height", 0) * scale_;
                // The table maps linked meshes to the same type as ordinary ones, so the original
                // type name has to tell them apart.
                if (typeName == "linkedmesh") {
                    std::string parent = text(a, "parent");
                    if (parent.empty()) throw BadData("linked mesh without a parent");
                    // "deform" takes precedence over "timelines"; with neither present the mesh
                    // inherits.
                    m->inheritDeform = boolean(a, "deform", boolean(a, "timelines", true));
                    // The mesh goes into the skin without uvs, vertices or triangles of its own,
                    // and linkMeshes() connects it to the mesh that has them.
                    pendingLinks_.push_back({m.get(), text(a, "skin", "default"), parent, slot});
                    return finish(std::move(m), key, type);
                }
                m->regionUVs = floats(array(a, "uvs"), "uvs");
                if (m->regionUVs.empty() || m->regionUVs.size() % 2)
                    throw BadData("mesh uvs are missing or odd in number");
                // The uv list fixes the vertex count: 8 numbers make 4 vertices. The vertex list
                // is then judged against that same 8 to tell plain positions from weighted ones.
                m->vertexCount = static_cast<int>(m->regionUVs.size() / 2);
                readVertices(*m, array(a, "vertices"), m->regionUVs.size());
                // Exactly 65536 vertices are still allowed, as the highest index is then 65535.
                if (m->vertexCount > 65536) throw BadData("mesh has more vertices than 16-bit indices reach");
                for (J t : array(a, "triangles")) {
                    // Tested before the cast to 16 bits, which would otherwise wrap a large index
                    // onto another vertex. Negative numbers and fractions are refused as well.
                    if (!t.isInteger() || t.number() < 0 || t.number() >= m->vertexCount)
                        throw BadData("mesh triangle index out of range");
                    m->triangles.push_back(static_cast<uint16_t>(t.number()));
                }
                if (m->triangles.size() % 3) throw BadData("mesh triangle list is not in threes");
                // Doubled from a count of vertices to a count of coordinates, so a hull of 4 is
                // stored as 8.
                m->hullLength = integer(a, "hull", 0) * 2;
                m->updateUVs();
                return finish(std::move(m), key, type);
            }
            case AttachmentType::Point: {
                auto p = std::make_unique<PointAttachment>();
                p->x = number(a, "x", 0) * scale_;
                p->y = number(a, "y", 0) * scale_;
                p->rotation = number(a, "rotation", 0);
                return finish(std::move(p), key, type);
            }
            case AttachmentType::BoundingBox:
                return finish(polygon(std::make_unique<PolygonAttachment>(), a), key, type);
            case AttachmentType::Path: {
                auto p = polygon(std::make_unique<PathAttachment>(), a);
                p->closed = boolean(a, "closed", false);
                p->constantSpeed = boolean(a, "constantSpeed", true);
                // A closed path of 6 vertices needs 6/3 = 2 lengths and an open one needs 6/3 - 1
                // = 1. Too few bring only a warning, and the path is still kept.
                p->lengths = floats(array(a, "lengths"), "lengths");
                // Lengths are distances along the path and must shrink or grow with its points.
                for (float& l : p->lengths) l *= scale_;
                // Each curve needs its two points and two handles.
                if (p->vertexCount < (p->closed ? 3 : 6) || p->vertexCount % 3 ||
                    p->lengths.size() < static_cast<size_t>(p->vertexCount / 3 - (p->closed ? 0 : 1)))
                    warnOnce("path " + inQuotes(key) + " has too few points or lengths; bones on it stay where they are");
                return finish(std::move(p), key, type);
            }
            case AttachmentType::Clipping: {
                auto c = polygon(std::make_unique<ClippingAttachment>(), a);
                std::string end = text(a, "end");
                // An unknown or absent end slot is stored as -1 and the clipping is kept, as the
                // warnings here refuse nothing.
                c->endSlot = slotIndex(end);
                if (c->endSlot < 0)
                    warnOnce("clipping " + inQuotes(key) + ": end slot " + inQuotes(end) +
                             " is not a slot; it clips to the end of the draw order");
                else if (c->endSlot < slot)
                    warnOnce("clipping " + inQuotes(key) + ": end slot " + inQuotes(end) +
                             " comes before it; it clips to the end of the draw order unless the order changes");
                if (c->vertexCount < 3)
                    warnOnce("clipping " + inQuotes(key) + " has fewer than three vertices; it hides what it clips");
                else if (c->vertexCount > Clipper::kMaxVertices)
                    warnOnce("clipping " + inQuotes(key) + " has " + std::to_string(c->vertexCount) +
                             " vertices, more than " + std::to_string(Clipper::kMaxVertices) + "; it is not applied");
                return finish(std::move(c), key, type);
            }
        }
        // Each type in the name table returns from its own case above.
        return nullptr;
    }

    // Hands back the same object with its derived type, so that paths and clippings can go on to
    // set their own fields.
    template <class T>
    std::unique_ptr<T> polygon(std::unique_ptr<T> v, J a) {
        v->vertexCount = integer(a, "vertexCount", 0);
        // Checked ahead of the cast to size_t, where a negative count would become a huge one.
        if (v->vertexCount < 0) throw BadData("negative vertex count");
        readVertices(*v, array(a, "vertices"), static_cast<size_t>(v->vertexCount) * 2);
        return v;
    }

    static std::unique_ptr<Attachment> finish(std::unique_ptr<Attachment> a, const std::string& key,
                                              AttachmentType type) {
        // Named by its key in the skin rather than by its "name" field, because the key is what
        // slots and timelines look it up with.
        a->name = key;
        a->type = type;
        return a;
    }

    // Plain x, y pairs when the list is as long as the vertex coordinates; weighted groups otherwise.
    void readVertices(VertexAttachment& v, J list, size_t coordinates) {
        std::vector<float> raw = floats(list, "vertices");
        // The length alone tells the layouts apart. A plain vertex takes 2 numbers and a weighted
        // one at least 5, a count plus bone, x, y and weight, so the two cannot be confused unless
        // there are no vertices.
        if (raw.size() == coordinates) {
            for (float& f : raw) f *= scale_;
            v.vertices = std::move(raw);
            return;
        }
        size_t i = 0;
        int boneCount = static_cast<int>(data_->bones.size());
        // A group of 2, 0, 10, 5, 0.75, 3, -4, 2, 0.25 means two bones: bone 0 at (10, 5) with
        // weight 0.75 and bone 3 at (-4, 2) with weight 0.25. v.bones receives 2, 0, 3, and
        // v.vertices receives the two triples with x and y scaled.
        for (int vertex = 0; vertex < v.vertexCount; ++vertex) {
            if (i >= raw.size()) throw BadData("weighted vertices end early");
            float count = raw[i++];
            // Bounding the count by the list's length first keeps the cast and the multiplication
            // in range. The second test then makes sure that all four numbers of every bone are
            // present, so the inner loop reads without further checks.
            if (!(count >= 1 && count <= static_cast<float>(raw.size())) ||
                i + static_cast<size_t>(count) * 4 > raw.size())
                throw BadData("weighted vertices end early");
            int n = static_cast<int>(count);
            v.bones.push_back(n);
            for (int k = 0; k < n; ++k) {
                // Compared while still a float, because casting a value outside int's range is
                // undefined.
                if (!(raw[i] >= 0 && raw[i] < static_cast<float>(boneCount)))
                    throw BadData("weighted vertex names bone " + std::to_string(raw[i]));
                int bone = static_cast<int>(raw[i]);
                if (bone < 0 || bone >= boneCount) throw BadData("weighted vertex names bone " + std::to_string(bone));
                v.bones.push_back(bone);
                v.vertices.push_back(raw[i + 1] * scale_);
                v.vertices.push_back(raw[i + 2] * scale_);
                // The weight is a share of the vertex, not a distance, and stays unscaled.
                v.vertices.push_back(raw[i + 3]);
                i += 4;
            }
        }
        // Left-over numbers mean that the groups were not what the vertex count promised, so the
        // list is refused, not cut short.
        if (i != raw.size()) throw BadData("weighted vertices do not match the vertex count");
    }

    void linkMeshes() {
        // Each linked mesh's named parent first; chains are then followed to the mesh that owns the
        // geometry. A chain that misses a parent or comes back on itself leaves its meshes undrawn.
        std::map<const MeshAttachment*, const MeshAttachment*> parentOf;
        // Collects the direct parents only, since a parent may be a linked mesh itself. A named
        // skin that does not exist is replaced by the default skin, and a parent that is not a
        // mesh counts as not found.
        for (const auto& link : pendingLinks_) {
            const Skin* skin = data_->findSkin(link.parentSkin);
            if (!skin) skin = data_->defaultSkin;
            const Attachment* parent = skin ? skin->find(link.slot, link.parent) : nullptr;
            if (parent && parent->type == AttachmentType::Mesh)
                parentOf[link.mesh] = static_cast<const MeshAttachment*>(parent);
        }
        for (const auto& link : pendingLinks_) {
            // Starts with the mesh itself, so one that names itself as parent is caught at the
            // first step.
            std::set<const MeshAttachment*> seen{link.mesh};
            auto it = parentOf.find(link.mesh);
            const char* fault = it == parentOf.end() ? "not found" : nullptr;
            const MeshAttachment* root = nullptr;
            // For a chain A to B to C, where C has no parent, the loop visits B, goes on, visits C
            // and stops there, so A is linked straight to C. `it` is valid at each turn, because
            // the loop breaks as soon as a mesh has no parent entry.
            for (; !fault; it = parentOf.find(root)) {
                root = it->second;
                if (!seen.insert(root).second) fault = "links back to itself";
                else if (parentOf.find(root) == parentOf.end()) break;
            }
            if (fault) {
                warnOnce("linked mesh " + inQuotes(link.mesh->name) + ": parent mesh " + inQuotes(link.parent) + " " +
                         fault + "; not drawn");
                continue;
            }
            // Linked to the end of the chain and not to the next mesh, so the order in which
            // meshes are linked does not matter.
            link.mesh->linkTo(root);
        }
        // Nothing may keep these raw mesh pointers once the links are settled.
        pendingLinks_.clear();
    }

    // ------------------------------------------------------------ animations

    void readAnimations(J root) {
        J animations = root.find("animations");
        // A missing or wrongly typed "animations" leaves the skeleton without any and is not
        // reported.
        if (!animations.isObject()) return;
        for (J a : animations) {
            std::string name(a.key());
            try {
                if (!a.isObject()) throw BadData("not an object");
                // The timelines are read in full before anything is appended, so a fault in any of
                // them drops this animation whole and leaves the others untouched.
                data_->animations.push_back(std::make_unique<Animation>(name, readTimelines(a)));
            } catch (const BadData& e) {
                warnOnce("animation " + inQuotes(name) + " left out: " + e.what());
            }
        }
    }

    using Timelines = std::vector<std::unique_ptr<Timeline>>;

    Timelines readTimelines(J a) {
        Timelines out;
        readBoneTimelines(object(a, "bones"), out);
        readSlotTimelines(object(a, "slots"), out);
        // Two keys in this method have an older spelling, "ffd" here and "draworder" below; each
        // is used only when the current one is absent.
        J deform = a.contains("deform") ? object(a, "deform") : object(a, "ffd");
        readDeformTimelines(deform, out);
        J order = a.contains("drawOrder") ? array(a, "drawOrder") : array(a, "draworder");
        // An absent or empty list adds no timeline at all.
        if (!order.empty()) out.push_back(readDrawOrder(order));
        if (!array(a, "events").empty()) out.push_back(readEventKeys(array(a, "events")));
        readIkTimelines(object(a, "ik"), out);
        readTransformTimelines(object(a, "transform"), out);
        readPathTimelines(object(a, "path"), out);
        return out;
    }

    // Keys must come in time order; each gets its curve.
    template <class TL, class Set>
    static void keyTimes(J keys, TL& timeline, Set&& set) {
        // Starts below zero so that a first key at time 0 passes. Keys at equal times are allowed;
        // only going back in time is a fault.
        float last = -1;
        size_t k = 0;
        for (J key : keys) {
            if (!key.isObject()) throw BadData("a key is not an object");
            float time = number(key, "time", 0);
            if (time < last) throw BadData("keys out of time order");
            last = time;
            set(k, time, key);
            readCurve(key, timeline.curves(), k);
            ++k;
        }
    }

    // A curve comes as a name, a list of four numbers, or a number with the rest in separate keys.
    // With "curve" 0.25 and "c3" 0.75 the control values are 0.25, 0, 0.75, 1. A key without a
    // curve leaves the timeline's entry as it was created.
    static void readCurve(J key, Curves& curves, size_t k) {
        J curve = key.find("curve");
        if (curve.isMissingOrNull()) return;
        if (curve.isString()) {
            if (curve.string() == "stepped")
                curves.setStepped(k);
            else if (curve.string() == "linear")
                curves.setLinear(k);
            else
                throw BadData("unknown curve " + inQuotes(curve.string()));
        } else if (curve.isArray()) {
            std::vector<float> c = floats(curve, "curve");
            // Checked before use, as the call below reads exactly four entries.
            if (c.size() != 4) throw BadData("a bezier curve needs four numbers");
            curves.setBezier(k, c[0], c[1], c[2], c[3]);
        } else if (curve.isNumber()) {
            // 3.8 splits the control points over "curve", "c2", "c3" and "c4".
            curves.setBezier(k, finite(curve.number(), "\"curve\""), number(key, "c2", 0), number(key, "c3", 1),
                             number(key, "c4", 1));
        } else {
            throw BadData("a curve is neither a name, a list nor a number");
        }
    }

    void readBoneTimelines(J bones, Timelines& out) {
        // Kind, its JSON name, and the neutral value of its keys.
        struct XYKind {
            const char* name;
            Property kind;
            float neutral;
            float scale;
        };
        // The neutral value fills in a missing x or y: a scale key that gives only x = 2 becomes
        // (2, 1), a translate key (2, 0). Translation alone is a distance and takes the load
        // scale.
        const XYKind kinds[] = {{"translate", Property::Translate, 0, scale_},
                                {"scale", Property::Scale, 1, 1},
                                {"shear", Property::Shear, 0, 1}};
        for (J timelines : bones) {
            std::string boneName(timelines.key());
            int bone = boneIndex(boneName);
            // Throwing here gives up the whole animation, while an unknown timeline type further
            // down loses only its own keys.
            if (bone < 0) throw BadData("unknown bone " + inQuotes(boneName));
            for (J keys : timelines) {
                std::string type(keys.key());
                if (!keys.isArray()) throw BadData("bone " + inQuotes(boneName) + " " + type + " keys are not a list");
                if (keys.empty()) continue;
                if (type == "rotate") {
                    auto t = std::make_unique<RotateTimeline>(bone, keys.size());
                    keyTimes(keys, *t, [&](size_t k, float time, J key) {
                        // The angle is looked for under "angle" first, then under "value", and is
                        // 0 when neither is there.
                        t->setKey(k, time, number(key, "angle", number(key, "value", 0)));
                    });
                    out.push_back(std::move(t));
                    continue;
                }
                const XYKind* xy = nullptr;
                for (const auto& kd : kinds)
                    if (type == kd.name) xy = &kd;
                if (!xy) {
                    warnOnce("bone timeline " + inQuotes(type) + " is not applied");
                    continue;
                }
                auto t = std::make_unique<BoneXYTimeline>(xy->kind, bone, keys.size());
                keyTimes(keys, *t, [&](size_t k, float time, J key) {
                    t->setKey(k, time, number(key, "x", xy->neutral) * xy->scale,
                              number(key, "y", xy->neutral) * xy->scale);
                });
                out.push_back(std::move(t));
            }
        }
    }

    // Constraint timelines name a constraint that loaded; one left out at load takes its keys along.
    int constraintIndex(const std::string& name, ConstraintKind kind) {
        // The kind has to match as well, because the index returned counts within that kind's list
        // and would point at the wrong constraint in another.
        auto ref = data_->findConstraint(name);
        if (ref && ref->kind == kind) return ref->index;
        warnOnce("timelines of constraint " + inQuotes(name) + ", which did not load, are not applied");
        return -1;
    }

    void readIkTimelines(J ik, Timelines& out) {
        for (J keys : ik) {
            int c = constraintIndex(std::string(keys.key()), ConstraintKind::Ik);
            // Skipped quietly when the list is empty or not a list; an unknown constraint has been
            // logged by constraintIndex() already.
            if (c < 0 || !keys.isArray() || keys.empty()) continue;
            auto t = std::make_unique<IkConstraintTimeline>(c, keys.size());
            keyTimes(keys, *t, [&](size_t k, float time, J key) {
                // A field missing from a key takes these fixed defaults, not the constraint's own
                // setup value: a key without "mix" means full mix even if the constraint was
                // loaded with less. The transform and path mix keys below do the same.
                IkConstraintTimeline::Switches s;
                s.bendDirection = static_cast<int8_t>(boolean(key, "bendPositive", true) ? 1 : -1);
                s.compress = boolean(key, "compress", false);
                s.stretch = boolean(key, "stretch", false);
                t->setKey(k, time, number(key, "mix", 1), number(key, "softness", 0) * scale_, s);
            });
            out.push_back(std::move(t));
        }
    }

    void readTransformTimelines(J transform, Timelines& out) {
        for (J keys : transform) {
            int c = constraintIndex(std::string(keys.key()), ConstraintKind::Transform);
            if (c < 0 || !keys.isArray() || keys.empty()) continue;
            auto t = std::make_unique<TransformConstraintTimeline>(c, keys.size());
            keyTimes(keys, *t, [&](size_t k, float time, J key) {
                t->setKey(k, time, number(key, "rotateMix", 1), number(key, "translateMix", 1),
                          number(key, "scaleMix", 1), number(key, "shearMix", 1));
            });
            out.push_back(std::move(t));
        }
    }

    void readPathTimelines(J paths, Timelines& out) {
        for (J timelines : paths) {
            int c = constraintIndex(std::string(timelines.key()), ConstraintKind::Path);
            if (c < 0) continue;
            // The constraint's own modes are needed to decide whether the key values are
            // distances.
            const PathConstraintData& cd = data_->pathConstraints[static_cast<size_t>(c)];
            for (J keys : timelines) {
                std::string type(keys.key());
                if (!keys.isArray() || keys.empty()) continue;
                if (type == "position" || type == "spacing") {
                    // Fixed and length values are distances, scaled as the skeleton is.
                    bool distance = type == "position" ? cd.positionMode == PositionMode::Fixed
                                                       : cd.spacingMode != SpacingMode::Percent;
                    float s = distance ? scale_ : 1.0f;
                    auto t = std::make_unique<PathConstraintTimeline>(
                        type == "position" ? Property::PathPosition : Property::PathSpacing, c, keys.size());
                    keyTimes(keys, *t, [&](size_t k, float time, J key) {
                        // In these two timelines the value sits under the timeline's own name, so
                        // a "spacing" timeline reads "spacing" from each key.
                        t->setKey(k, time, number(key, type.c_str(), 0) * s);
                    });
                    out.push_back(std::move(t));
                } else if (type == "mix") {
                    auto t = std::make_unique<PathConstraintTimeline>(Property::PathMix, c, keys.size());
                    keyTimes(keys, *t, [&](size_t k, float time, J key) {
                        t->setKey(k, time, number(key, "rotateMix", 1), number(key, "translateMix", 1));
                    });
                    out.push_back(std::move(t));
                } else {
                    warnOnce("path constraint timeline " + inQuotes(type) + " is not applied");
                }
            }
        }
    }

    void readSlotTimelines(J slots, Timelines& out) {
        for (J timelines : slots) {
            std::string slotName(timelines.key());
            int slot = slotIndex(slotName);
            if (slot < 0) throw BadData("unknown slot " + inQuotes(slotName));
            for (J keys : timelines) {
                std::string type(keys.key());
                if (!keys.isArray()) throw BadData("slot " + inQuotes(slotName) + " " + type + " keys are not a list");
                if (keys.empty()) continue;
                if (type == "attachment") {
                    auto t = std::make_unique<AttachmentTimeline>(slot, keys.size());
                    // Has its own loop because these keys switch a name and carry no curve, which
                    // keyTimes() would try to read. The rule on time order is the same.
                    float last = -1;
                    size_t k = 0;
                    for (J key : keys) {
                        float time = number(key, "time", 0);
                        if (time < last) throw BadData("keys out of time order");
                        last = time;
                        // A missing or null name is stored as an empty string.
                        t->setKey(k++, time, text(key, "name"));
                    }
                    out.push_back(std::move(t));
                } else if (type == "color") {
                    auto t = std::make_unique<ColorTimeline>(slot, keys.size());
                    keyTimes(keys, *t,
                             [&](size_t k, float time, J key) { t->setKey(k, time, color(key, "color", Color4F{})); });
                    out.push_back(std::move(t));
                } else if (type == "twoColor") {
                    auto t = std::make_unique<TwoColorTimeline>(slot, keys.size());
                    keyTimes(keys, *t, [&](size_t k, float time, J key) {
                        // Keys that omit a colour get the defaults that readSlots() uses, with
                        // opaque black for the dark one.
                        t->setKey(k, time, color(key, "light", Color4F{}), color(key, "dark", Color4F{0, 0, 0, 1}));
                    });
                    out.push_back(std::move(t));
                } else {
                    warnOnce("slot timeline " + inQuotes(type) + " is not applied");
                }
            }
        }
    }

    void readDeformTimelines(J deform, Timelines& out) {
        for (J slots : deform) {
            std::string skinName(slots.key());
            // Relies on readSkins() having indexed the skins before any animation is read.
            const Skin* skin = data_->findSkin(skinName);
            if (!skin) throw BadData("deform of unknown skin " + inQuotes(skinName));
            for (J attachments : slots) {
                std::string slotName(attachments.key());
                int slot = slotIndex(slotName);
                if (slot < 0) throw BadData("deform of unknown slot " + inQuotes(slotName));
                for (J keys : attachments) {
                    std::string attName(keys.key());
                    const Attachment* att = skin->find(slot, attName);
                    if (!att) continue;  // left out at load (its region is missing): nothing to move
                    // Regions and points carry no vertex list, so a deform aimed at one is a fault
                    // in the file.
                    auto* va = dynamic_cast<const VertexAttachment*>(att);
                    if (!va) throw BadData("deform of " + inQuotes(attName) + ", which has no vertices");
                    if (!keys.isArray() || keys.empty()) continue;
                    size_t n = va->deformLength();
                    auto t = std::make_unique<DeformTimeline>(slot, va, keys.size());
                    keyTimes(keys, *t, [&](size_t k, float time, J key) {
                        // Keys may list just the changed run, and the rest stays zero. With n = 8,
                        // offset 2, values 1 and 2 and scale 1, the result is 0, 0, 1, 2, 0, 0, 0,
                        // 0 before any setup positions are added.
                        std::vector<float> v(n, 0.0f);
                        J given = array(key, "vertices");
                        if (!given.empty()) {
                            // A negative offset is taken as 0, which also keeps the cast to an
                            // unsigned type from wrapping.
                            size_t offset = static_cast<size_t>(std::max(0, integer(key, "offset", 0)));
                            std::vector<float> f = floats(given, "vertices");
                            // Checked before copying, which would otherwise write past the end of
                            // `v`.
                            if (offset + f.size() > n)
                                throw BadData("deform key of " + inQuotes(attName) + " has too many vertices");
                            for (size_t i = 0; i < f.size(); ++i) v[offset + i] = f[i] * scale_;
                        }
                        // Keys of a mesh on one bone are offsets from its setup shape; hold them as positions.
                        if (!va->weighted())
                            for (size_t i = 0; i < n; ++i) v[i] += va->vertices[i];
                        t->setKey(k, time, std::move(v));
                    });
                    out.push_back(std::move(t));
                }
            }
        }
    }

    std::unique_ptr<Timeline> readDrawOrder(J keys) {
        const int n = static_cast<int>(data_->slots.size());
        auto t = std::make_unique<DrawOrderTimeline>(keys.size());
        float last = -1;
        size_t k = 0;
        for (J key : keys) {
            float time = number(key, "time", 0);
            if (time < last) throw BadData("keys out of time order");
            last = time;
            J offsets = array(key, "offsets");
            if (offsets.empty()) {
                // A key without offsets stores an empty order instead of a full list of slots.
                t->setKey(k++, time, {});
                continue;
            }
            // Moved slots go to their own index plus offset; the others keep their relative order.
            std::vector<std::pair<int, int>> moves;
            for (J o : offsets) {
                std::string name = text(o, "slot");
                int slot = slotIndex(name);
                if (slot < 0) throw BadData("draw order names unknown slot " + inQuotes(name));
                moves.emplace_back(slot, integer(o, "offset", 0));
            }
            // Sorting by slot lets the walk below go through the slots once, and puts two moves of
            // the same slot next to each other.
            std::sort(moves.begin(), moves.end());
            // order[i] is the slot drawn at place i, with -1 for a place still free. For four
            // slots with slot 0 moved by +2, order[2] becomes 0 and `unchanged` holds 1, 2, 3.
            // Filling the free places from the back then gives 1, 2, 0, 3.
            std::vector<int> order(static_cast<size_t>(n), -1), unchanged;
            int original = 0;
            for (const auto& [slot, offset] : moves) {
                // `original` has already stepped past the last moved slot, so a repeated slot is
                // smaller than it.
                if (slot < original) throw BadData("draw order moves a slot twice");
                while (original != slot) unchanged.push_back(original++);
                // Added in 64 bits so that no offset can overflow the sum before the range check.
                // That check also refuses two slots sent to the same place.
                int64_t to = static_cast<int64_t>(original) + offset;
                if (to < 0 || to >= n || order[static_cast<size_t>(to)] != -1)
                    throw BadData("draw order offset out of range");
                order[static_cast<size_t>(to)] = original++;
            }
            while (original < n) unchanged.push_back(original++);
            for (int i = n - 1; i >= 0; --i)
                if (order[static_cast<size_t>(i)] == -1) {
                    // There are as many free places as unmoved slots, so the list never runs out
                    // here. Taking from its end while going down keeps their relative order.
                    order[static_cast<size_t>(i)] = unchanged.back();
                    unchanged.pop_back();
                }
            t->setKey(k++, time, std::move(order));
        }
        return t;
    }

    std::unique_ptr<Timeline> readEventKeys(J keys) {
        std::vector<Event> events;
        float last = -1;
        for (J key : keys) {
            std::string name = text(key, "name");
            const EventData* ed = data_->findEvent(name);
            // An unknown event drops the whole animation, like an unknown bone or slot.
            if (!ed) throw BadData("unknown event " + inQuotes(name));
            Event e;
            // Points at the entry owned by data_->events, whose address does not change as that
            // list holds its entries through unique_ptr.
            e.data = ed;
            e.time = number(key, "time", 0);
            if (e.time < last) throw BadData("keys out of time order");
            last = e.time;
            // Where the key leaves out a value, the one given with the event's definition is used.
            e.intValue = integer(key, "int", ed->intValue);
            e.floatValue = number(key, "float", ed->floatValue);
            e.stringValue = text(key, "string", ed->stringValue);
            events.push_back(std::move(e));
        }
        return std::make_unique<EventTimeline>(std::move(events));
    }

    std::string file_;
    std::shared_ptr<const Atlas> atlas_;
    // Multiplies distances only; angles, factors, weights and mixes are stored as they are in the
    // file.
    float scale_;
    std::shared_ptr<SkeletonData> data_;
    // Filled while skins are read and emptied by linkMeshes().
    std::vector<PendingLink> pendingLinks_;
    std::vector<int> firstInTree_, subtreeSize_;        // by bone: see spanSubtrees

    // Marks bones as named within one list, to find a name given twice without a search.
    std::vector<uint32_t> boneMark_;
    // Counts up from 0 before use, so the first round is 1 and a bone never marked, holding 0,
    // cannot match it.
    uint32_t round_ = 0;
    uint32_t nextRound() {
        // Sized to the bones on each call, with new entries unmarked. Earlier marks stay but no
        // longer match: a bone marked in round 1 still holds 1 and counts as free in round 2.
        boneMark_.resize(data_->bones.size(), 0);
        return ++round_;
    }
    // False when the bone was marked already this round.
    bool mark(int bone, uint32_t round) {
        // The bone must be a valid index, so callers test the result of boneIndex() first.
        uint32_t& m = boneMark_[static_cast<size_t>(bone)];
        if (m == round) return false;
        m = round;
        return true;
    }
    // Names of the constraints that loaded, of all three kinds.
    std::unordered_set<std::string> constraintNames_;
};

}  // namespace

// Uses a fresh reader for each call, so no state carries over between files. On failure the result
// is null and `error` says why. `unsupported` may be null; otherwise it is written on success and
// failure alike, and lets the caller tell a refused format version from a damaged file.
std::shared_ptr<SkeletonData> readSkeletonJson(const std::string& text, const std::string& file,
                                               std::shared_ptr<const Atlas> atlas, float scale, std::string& error,
                                               bool* unsupported) {
    JsonReader reader(file, std::move(atlas), scale);
    auto data = reader.read(text, error);
    if (unsupported) *unsupported = reader.unsupported;
    return data;
}

}  // namespace vellum::skel
