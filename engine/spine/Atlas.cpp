/*
 * Turns the text of an atlas into pages and regions with texture coordinates. AtlasParser walks
 * the lines and fills the atlas's own vectors; placeRegions then divides pixel positions by page
 * sizes, so those must be known first, from the header or from the loaded texture. parse does all
 * of this at once and reports faults. parseOffThread accepts only text whose pages state their
 * sizes, and leaves the pictures to a later attachPreloadedPages.
 */
#include "spine/Atlas.h"

#include <cmath>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "base/Log.h"
#include "media/FileLookup.h"
#include "media/Texture.h"

namespace vellum::skel {

namespace {

// Lines are split at '\n' alone, so '\r' has to go here or it would stay on names and numbers. A
// line of blanks comes out empty, which run takes as the end of a page.
std::string_view trim(std::string_view s) {
    size_t a = 0, b = s.size();
    while (a < b && (s[a] == ' ' || s[a] == '\t' || s[a] == '\r')) ++a;
    while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t' || s[b - 1] == '\r')) --b;
    return s.substr(a, b - a);
}

// "a, b, c" into exactly `count` numbers.
bool parseNumbers(std::string_view value, float* out, size_t count) {
    // Each pass cuts one number off the front. With count 2, "4, 5" fills both; "4" leaves n at 1
    // and fails the last check; "4, 5, 6" fails because a comma still follows the second number.
    size_t n = 0;
    while (n < count) {
        size_t comma = value.find(',');
        std::string_view part = trim(value.substr(0, comma));
        if (part.empty()) return false;
        // strtof needs a terminated string, which a view into the text is not. Its end pointer
        // must reach the end of the copy, so "12px" is refused.
        std::string tmp(part);
        char* end = nullptr;
        out[n++] = std::strtof(tmp.c_str(), &end);
        // Pixel values; anything past a million (or not a number) is damage, not a picture.
        if (end != tmp.c_str() + tmp.size() || !(std::fabs(out[n - 1]) <= 1e6f)) return false;
        if (comma == std::string_view::npos) break;
        value = value.substr(comma + 1);
        if (n == count) return false;  // more values than the field takes
    }
    return n == count;
}

// Keeps the slash so that a page name can be appended directly: "ui/hero.atlas" gives "ui/".
std::string folderOf(const std::string& file) {
    auto slash = file.find_last_of('/');
    return slash == std::string::npos ? std::string() : file.substr(0, slash + 1);
}

// What a region has read so far; turned into an AtlasRegion once its fields are complete.
struct PendingRegion {
    AtlasRegion r;
    bool hasXY = false, hasSize = false, hasOrig = false;
};

// A page name is expected at the start and after a blank line. After it, a line without a colon
// names a region, and one with a colon is a field of the open region, or of the page while no
// region is open. Results go straight into the caller's vectors, which must outlive the parser.
class AtlasParser {
public:
    AtlasParser(std::vector<AtlasPage>& pages, std::vector<AtlasRegion>& regions) : pages_(pages), regions_(regions) {}

    // False with `why` at the first malformed line; whole regions before it are kept.
    bool run(std::string_view text, std::string& why) {
        size_t lineNo = 0;
        bool expectPage = true;
        while (!text.empty()) {
            size_t nl = text.find('\n');
            std::string_view line = trim(text.substr(0, nl));
            text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
            ++lineNo;
            if (line.empty()) {
                // A blank line closes the open region as well as the page. Several in a row are
                // harmless, since no region is open by the second.
                if (!finishRegion(why, lineNo)) return false;
                expectPage = true;
                continue;
            }
            size_t colon = line.find(':');
            if (expectPage) {
                if (colon != std::string_view::npos) {
                    why = "line " + std::to_string(lineNo) + ": a field before any page name";
                    return false;
                }
                pages_.push_back(AtlasPage{std::string(line), 0, 0, {}});
                expectPage = false;
                continue;
            }
            if (colon == std::string_view::npos) {
                if (!finishRegion(why, lineNo)) return false;
                pending_ = PendingRegion{};
                pending_->r.name = std::string(line);
                // A region can start only after a page was pushed, so the index is at least 0 and
                // placeRegions can use it unchecked.
                pending_->r.page = static_cast<int>(pages_.size()) - 1;
                continue;
            }
            std::string_view key = trim(line.substr(0, colon));
            std::string_view value = trim(line.substr(colon + 1));
            bool ok = pending_ ? regionField(key, value) : pageField(key, value);
            if (!ok) {
                why = "line " + std::to_string(lineNo) + ": malformed \"" + std::string(line) + "\"";
                return false;
            }
        }
        // The text may end without a blank line, so the last region is closed here.
        return finishRegion(why, lineNo);
    }

private:
    // Unknown keys are accepted, but a size that is present must be well formed. pages_.back()
    // exists because run takes no field before a page name.
    bool pageField(std::string_view key, std::string_view value) {
        if (key == "size") {
            float wh[2];
            if (!parseNumbers(value, wh, 2)) return false;
            pages_.back().width = static_cast<int>(wh[0]);
            pages_.back().height = static_cast<int>(wh[1]);
        }
        return true;  // format, filter, repeat, pma: the renderer decides those
    }

    bool regionField(std::string_view key, std::string_view value) {
        AtlasRegion& r = pending_->r;
        float n[4];
        if (key == "rotate") {
            if (value == "true" || value == "90")
                r.rotate = true;
            else if (value == "false" || value == "0")
                r.rotate = false;
            else
                return false;
        } else if (key == "xy") {
            if (!parseNumbers(value, n, 2)) return false;
            r.x = static_cast<int>(n[0]);
            r.y = static_cast<int>(n[1]);
            pending_->hasXY = true;
        } else if (key == "size") {
            if (!parseNumbers(value, n, 2)) return false;
            r.width = static_cast<int>(n[0]);
            r.height = static_cast<int>(n[1]);
            pending_->hasSize = true;
        } else if (key == "bounds") {
            // "2, 4, 30, 50" stands for xy 2, 4 and size 30, 50, so this one field meets both
            // requirements of finishRegion.
            if (!parseNumbers(value, n, 4)) return false;
            r.x = static_cast<int>(n[0]);
            r.y = static_cast<int>(n[1]);
            r.width = static_cast<int>(n[2]);
            r.height = static_cast<int>(n[3]);
            pending_->hasXY = pending_->hasSize = true;
        } else if (key == "orig") {
            if (!parseNumbers(value, n, 2)) return false;
            r.originalWidth = static_cast<int>(n[0]);
            r.originalHeight = static_cast<int>(n[1]);
            pending_->hasOrig = true;
        } else if (key == "offset") {
            if (!parseNumbers(value, n, 2)) return false;
            r.offsetX = n[0];
            r.offsetY = n[1];
        } else if (key == "offsets") {
            // The offset comes first, then the original size, which therefore counts as given.
            if (!parseNumbers(value, n, 4)) return false;
            r.offsetX = n[0];
            r.offsetY = n[1];
            r.originalWidth = static_cast<int>(n[2]);
            r.originalHeight = static_cast<int>(n[3]);
            pending_->hasOrig = true;
        } else if (key == "index") {
            if (!parseNumbers(value, n, 1)) return false;
            r.index = static_cast<int>(n[0]);
        }
        return true;  // split, pad: nine-patch data, not used by skeletons
    }

    bool finishRegion(std::string& why, size_t lineNo) {
        if (!pending_) return true;
        // Moved out and reset before the checks, so a refused region does not stay open.
        PendingRegion p = std::move(*pending_);
        pending_.reset();
        if (!p.hasXY || !p.hasSize || p.r.width < 0 || p.r.height < 0) {
            why = "region \"" + p.r.name + "\" before line " + std::to_string(lineNo) + " has no position or size";
            return false;
        }
        // Without an original size the picture counts as untrimmed. The attachments scale by these
        // values.
        if (!p.hasOrig) {
            p.r.originalWidth = p.r.width;
            p.r.originalHeight = p.r.height;
        }
        regions_.push_back(std::move(p.r));
        return true;
    }

    std::vector<AtlasPage>& pages_;
    std::vector<AtlasRegion>& regions_;
    // Holds a region from its name line until finishRegion takes it; while it is empty, fields
    // belong to the page.
    std::optional<PendingRegion> pending_;
};

}  // namespace

std::shared_ptr<Atlas> Atlas::load(const std::string& atlasFile) {
    auto text = FileLookup::instance().readText(atlasFile);  // reports a missing file itself
    if (!text) {
        auto atlas = std::make_shared<Atlas>();
        atlas->file_ = atlasFile;
        atlas->ok_ = false;
        return atlas;
    }
    return parse(*text, atlasFile);
}

std::shared_ptr<Atlas> Atlas::parse(const std::string& text, const std::string& file, bool loadPages) {
    auto atlas = std::make_shared<Atlas>();
    atlas->file_ = file;
    std::string why;
    AtlasParser parser(atlas->pages_, atlas->regions_);
    // A fault clears ok_ but does not end the function: the pages read so far are still loaded and
    // their regions placed.
    if (!parser.run(text, why)) {
        atlas->ok_ = false;
        FileLookup::instance().reportMissing(file, "corrupt atlas, " + why);
    } else if (atlas->pages_.empty()) {
        atlas->ok_ = false;
        FileLookup::instance().reportMissing(file, "atlas without pages");
    }

    std::string folder = folderOf(file);
    for (auto& page : atlas->pages_) {
        if (loadPages) {
            TextureCache::instance().keepWhole(folder + page.name);  // the regions' coordinates are the page's
            page.texture = TextureCache::instance().addImage(folder + page.name);
        }
        // Has to happen before placeRegions. If there is no texture either, the page stays without
        // a size and its regions keep zero coordinates.
        if ((page.width <= 0 || page.height <= 0) && page.texture) {
            page.width = page.texture->sourceWidth();
            page.height = page.texture->sourceHeight();
        }
    }
    atlas->placeRegions();
    return atlas;
}

std::shared_ptr<Atlas> Atlas::parseOffThread(const std::string& text, const std::string& file) {
    auto atlas = std::make_shared<Atlas>();
    atlas->file_ = file;
    std::string why;
    AtlasParser parser(atlas->pages_, atlas->regions_);
    // The reason is dropped here; null is all the caller learns.
    if (!parser.run(text, why) || atlas->pages_.empty()) return nullptr;
    for (auto& page : atlas->pages_)
        if (page.width <= 0 || page.height <= 0) return nullptr;  // sized by its picture: the main thread's to do
    atlas->placeRegions();
    return atlas;
}

bool Atlas::attachPreloadedPages() {
    std::string folder = folderOf(file_);
    for (auto& page : pages_) {
        page.texture = TextureCache::instance().getPreloaded(folder + page.name);
        // Stops at the first page that fails, with the pages before it already set.
        if (!page.texture || page.texture->isPlaceholder()) return false;
    }
    return true;
}

void Atlas::placeRegions() {
    for (auto& r : regions_) {
        const AtlasPage& page = pages_[static_cast<size_t>(r.page)];
        if (page.width <= 0 || page.height <= 0) continue;
        float pw = static_cast<float>(page.width), ph = static_cast<float>(page.height);
        // Width and height swap for a turned picture. One of 30 x 50 at 10, 0 on a 100 x 100 page
        // covers 50 x 30 there, so u runs from 0.1 to 0.6 and v from 0 to 0.3.
        int packedW = r.rotate ? r.height : r.width;
        int packedH = r.rotate ? r.width : r.height;
        r.u = r.x / pw;
        r.v = r.y / ph;
        r.u2 = (r.x + packedW) / pw;
        r.v2 = (r.y + packedH) / ph;
    }
}

// The pointer leads into regions_, so it is good only as long as the atlas lives.
const AtlasRegion* Atlas::findRegion(const std::string& name) const {
    // Sequences share a name; the lowest index comes first in the file.
    for (const auto& r : regions_)
        if (r.name == name) return &r;
    return nullptr;
}

}  // namespace vellum::skel
