/*
 * Turns a puppet into skeleton JSON, an atlas text and the page picture that the atlas describes.
 * writePuppet works out the setup pose's bounding box, writes bones, slots, attachments and
 * animations as JSON, then packs the regions, paints them onto one page and records where each
 * went. The JSON and the atlas are tied together by region names, and the atlas and the page by
 * the positions that pack returns.
 */
#include "Puppet.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

using ordered_json = nlohmann::ordered_json;

namespace {

// Numbers as short decimals, so the JSON stays readable and identical from run to run.
double tidy(double v) {
    double r = std::round(v * 1000) / 1000;
    // Rounding a tiny negative number such as -0.0002 gives minus zero, which equals 0 and is
    // replaced by plain 0, so "-0.0" does not reach the JSON.
    return r == 0 ? 0 : r;
}

// `region` points into the vector given to pack, so that vector must outlive the result and must
// not grow meanwhile.
struct Packed {
    const PuppetRegion* region;
    int x, y;
};

// Shelf packing: tallest first, left to right, 2 px apart.
std::vector<Packed> pack(const std::vector<PuppetRegion>& regions, int pageWidth, int& pageHeight) {
    std::vector<const PuppetRegion*> order;
    for (const auto& r : regions) order.push_back(&r);
    // The stable sort keeps regions of equal height in their given order, so the layout is the
    // same on each run.
    std::stable_sort(order.begin(), order.end(), [](auto* a, auto* b) { return a->height > b->height; });
    std::vector<Packed> out;
    int x = 2, y = 2, shelf = 0;
    for (auto* r : order) {
        // With a 512 page and regions 200 wide, two land at x = 2 and 204; the third would need
        // 406 + 200 + 2 = 608, so it opens a new shelf below the tallest region of this one. A
        // region has to be at most pageWidth - 4 wide to fit.
        if (x + r->width + 2 > pageWidth) {
            x = 2;
            y += shelf + 2;
            shelf = 0;
        }
        out.push_back({r, x, y});
        x += r->width + 2;
        shelf = std::max(shelf, r->height);
    }
    int used = y + shelf + 2;
    // The height is the smallest power of two, from 64 up, that holds all the shelves: 300 used
    // rows give 512.
    pageHeight = 64;
    while (pageHeight < used) pageHeight *= 2;
    return out;
}

// Bones are written without rotation or scaling in the setup pose. writePuppet relies on this when
// it finds world positions by adding offsets alone.
ordered_json boneJson(const PuppetBone& b) {
    ordered_json j;
    j["name"] = b.name;
    if (!b.parent.empty()) j["parent"] = b.parent;
    if (b.length) j["length"] = tidy(b.length);
    j["x"] = tidy(b.x);
    j["y"] = tidy(b.y);
    j["rotation"] = 0;
    j["scaleX"] = 1;
    j["scaleY"] = 1;
    return j;
}

ordered_json animationJson(const PuppetAnimation& a) {
    ordered_json anim = ordered_json::object();
    if (!a.attachment.empty() || !a.colour.empty()) {
        ordered_json slots = ordered_json::object();
        for (const auto& [slot, keys] : a.attachment) {
            ordered_json list = ordered_json::array();
            for (const auto& k : keys) {
                ordered_json key;
                key["time"] = tidy(k.time);
                // A null name is the format's way to show nothing in the slot from this time on.
                key["name"] = k.name.empty() ? ordered_json(nullptr) : ordered_json(k.name);
                list.push_back(key);
            }
            slots[slot]["attachment"] = list;
        }
        // A slot with both kinds of key gets both timelines in one object, since slots[slot] finds
        // the entry made by the loop above or creates it.
        for (const auto& [slot, keys] : a.colour) {
            ordered_json list = ordered_json::array();
            for (const auto& k : keys) list.push_back({{"time", tidy(k.time)}, {"color", k.rgba}});
            slots[slot]["color"] = list;
        }
        anim["slots"] = slots;
    }
    ordered_json bones = ordered_json::object();
    for (const auto& [bone, keys] : a.rotate) {
        ordered_json list = ordered_json::array();
        for (const auto& k : keys) list.push_back({{"time", tidy(k.time)}, {"angle", tidy(k.angle)}});
        bones[bone]["rotate"] = list;
    }
    for (const auto& [bone, keys] : a.translate) {
        ordered_json list = ordered_json::array();
        for (const auto& k : keys) list.push_back({{"time", tidy(k.time)}, {"x", tidy(k.x)}, {"y", tidy(k.y)}});
        bones[bone]["translate"] = list;
    }
    for (const auto& [bone, keys] : a.scale) {
        ordered_json list = ordered_json::array();
        for (const auto& k : keys) list.push_back({{"time", tidy(k.time)}, {"x", tidy(k.x)}, {"y", tidy(k.y)}});
        bones[bone]["scale"] = list;
    }
    anim["bones"] = bones;
    return anim;
}

}  // namespace

PuppetFiles writePuppet(const Puppet& p) {
    PuppetFiles files;
    files.pageName = p.name + ".png";

    // World positions of the bones in the setup pose, for the header's bounding box.
    std::map<std::string, Pt> world;
    // A parent has to come before its children in p.bones, because its finished position is read
    // here. A parent at (10, 20) and a child offset of (5, -3) put the child at (15, 17).
    for (const auto& b : p.bones) {
        Pt parent = b.parent.empty() ? Pt{0, 0} : world[b.parent];
        world[b.name] = {parent.x + b.x, parent.y + b.y};
    }
    std::map<std::string, std::string> boneOfSlot;
    for (const auto& s : p.slots) boneOfSlot[s.name] = s.bone;
    double minX = 1e9, minY = 1e9, maxX = -1e9, maxY = -1e9;
    for (const auto& s : p.slots) {
        for (const auto& r : p.regions) {
            // Only the attachment a slot shows in the setup pose counts; its alternatives do not
            // widen the box.
            if (r.slot != s.name || r.name != s.attachment) continue;
            Pt c = world[s.bone];
            // A region's x and y are its centre relative to the bone. Dividing by 2.0 keeps the
            // half pixel of odd sizes: 15 gives 7.5.
            minX = std::min(minX, c.x + r.x - r.width / 2.0);
            maxX = std::max(maxX, c.x + r.x + r.width / 2.0);
            minY = std::min(minY, c.y + r.y - r.height / 2.0);
            maxY = std::max(maxY, c.y + r.y + r.height / 2.0);
        }
    }

    ordered_json j;
    j["skeleton"] = {{"hash", "plumwick-" + p.name},
                     {"spine", "3.8.99"},
                     {"x", tidy(minX)},
                     {"y", tidy(minY)},
                     {"width", tidy(maxX - minX)},
                     {"height", tidy(maxY - minY)},
                     {"images", "./images/"},
                     {"audio", ""}};
    ordered_json bones = ordered_json::array();
    for (const auto& b : p.bones) bones.push_back(boneJson(b));
    j["bones"] = bones;
    // The order of the slots is also the drawing order, from back to front.
    ordered_json slots = ordered_json::array();
    for (const auto& s : p.slots) {
        ordered_json slot = {{"name", s.name}, {"bone", s.bone}, {"color", "ffffffff"}};
        if (!s.attachment.empty()) slot["attachment"] = s.attachment;
        slots.push_back(slot);
    }
    j["slots"] = slots;
    ordered_json attachments = ordered_json::object();
    for (const auto& s : p.slots) {
        for (const auto& r : p.regions) {
            if (r.slot != s.name) continue;
            // A picture used by two slots is listed under both, each time with its own offset,
            // while its name leads to one atlas region.
            attachments[s.name][r.name] = {{"x", tidy(r.x)},       {"y", tidy(r.y)},
                                           {"rotation", 0},        {"width", r.width},
                                           {"height", r.height}};
        }
    }
    // The explicit array() keeps the single skin inside a list.
    j["skins"] = ordered_json::array({{{"name", "default"}, {"attachments", attachments}}});
    ordered_json animations = ordered_json::object();
    for (const auto& a : p.animations) animations[a.name] = animationJson(a);
    j["animations"] = animations;
    files.json = j.dump(1, '\t') + "\n";

    // The page: every region drawn once, under its own name (a picture shared by two slots,
    // such as both arms, is one region).
    std::vector<PuppetRegion> unique;
    // The first region of a name wins and later ones are never painted, so regions sharing a name
    // must share size and picture.
    for (const auto& r : p.regions) {
        bool seen = std::any_of(unique.begin(), unique.end(), [&](const auto& u) { return u.name == r.name; });
        if (!seen) unique.push_back(r);
    }
    int pageWidth = 512, pageHeight = 0;
    auto placed = pack(unique, pageWidth, pageHeight);
    // Heights are powers of two, so this means 2048 or more. The wider second layout is kept
    // whatever its height.
    if (pageHeight > 1024) {
        pageWidth = 1024;
        placed = pack(unique, pageWidth, pageHeight);
    }
    Canvas page(pageWidth, pageHeight);
    std::string atlas = files.pageName + "\n";
    atlas += "size: " + std::to_string(pageWidth) + "," + std::to_string(pageHeight) + "\n";
    atlas += "format: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n";
    // Sorting by name only orders the atlas entries; the places are already fixed and do not
    // overlap.
    std::sort(placed.begin(), placed.end(), [](const Packed& a, const Packed& b) { return a.region->name < b.region->name; });
    for (const auto& pk : placed) {
        const PuppetRegion& r = *pk.region;
        // Each region is painted on a canvas of its own size, so its painter counts from 0, 0 and
        // cannot spill onto its neighbours.
        Canvas piece(r.width, r.height);
        r.paint(piece);
        page.drawCanvas(piece, pk.x, pk.y, r.width, r.height);
        char buf[256];
        // Nothing is turned or trimmed, hence no rotation, equal size and orig, and a zero offset.
        std::snprintf(buf, sizeof buf,
                      "%s\n  rotate: false\n  xy: %d, %d\n  size: %d, %d\n  orig: %d, %d\n  offset: 0, 0\n  index: -1\n",
                      r.name.c_str(), pk.x, pk.y, r.width, r.height, r.width, r.height);
        atlas += buf;
    }
    files.atlas = atlas;
    files.page = page.png();
    return files;
}
