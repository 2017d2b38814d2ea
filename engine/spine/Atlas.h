#pragma once
#include <memory>
#include <string>
#include <vector>

#include "base/Ref.h"

namespace vellum {
class Texture;
}

namespace vellum::skel {

struct AtlasPage {
    std::string name;
    int width = 0, height = 0;  // from the page header; the texture's own size when absent
    RefPtr<Texture> texture;
};

// One packed picture. Pixel values are as in the atlas file: `x`, `y` from the page's top-left,
// `width`/`height` the picture as it stands in the page before rotation, `offset` from the lower
// left of the original (untrimmed) picture of size `originalWidth` x `originalHeight`.
struct AtlasRegion {
    std::string name;
    int page = 0;
    int x = 0, y = 0, width = 0, height = 0;
    float offsetX = 0, offsetY = 0;
    int originalWidth = 0, originalHeight = 0;
    bool rotate = false;  // stored turned a quarter counter-clockwise in the page
    int index = -1;
    // Page texture coordinates of the packed rect (0..1, v down).
    float u = 0, v = 0, u2 = 0, v2 = 0;

    // Page coordinates of a point of the packed rect given as s (right) and t (down), 0..1 each,
    // in the picture's own orientation.
    void pageUV(float s, float t, float& outU, float& outV) const {
        if (rotate) {
            outU = u + t * (u2 - u);
            outV = v + (1 - s) * (v2 - v);
        } else {
            outU = u + s * (u2 - u);
            outV = v + t * (v2 - v);
        }
    }
};

// A libGDX-style text atlas: pages separated by blank lines, each a picture file name, its
// header fields, then its regions. Pages load through the texture cache, relative to the atlas.
class Atlas {
public:
    // A missing or unreadable file, or a malformed line, is logged once; what was read before the
    // fault is kept. Never null.
    static std::shared_ptr<Atlas> load(const std::string& atlasFile);
    // Parses text already read; `file` names it in log lines and locates the pages. Pages are
    // loaded only when `loadPages` is set.
    static std::shared_ptr<Atlas> parse(const std::string& text, const std::string& file, bool loadPages = true);

    // For the decode worker: the same parse, touching neither the texture cache nor the log of
    // missing files; null wherever parse would report a fault or a page is sized by its picture.
    static std::shared_ptr<Atlas> parseOffThread(const std::string& text, const std::string& file);
    // Main thread: points the pages at their pictures, preloaded or cached; false if one is not
    // there (or is a placeholder), and then the atlas is not to be used.
    bool attachPreloadedPages();

    const AtlasRegion* findRegion(const std::string& name) const;
    const std::vector<AtlasPage>& pages() const { return pages_; }
    const std::vector<AtlasRegion>& regions() const { return regions_; }
    const std::string& file() const { return file_; }
    bool ok() const { return ok_; }

private:
    void placeRegions();  // texture coordinates from the page sizes

    std::string file_;
    std::vector<AtlasPage> pages_;
    std::vector<AtlasRegion> regions_;
    bool ok_ = true;
};

}  // namespace vellum::skel
