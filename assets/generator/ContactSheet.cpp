/*
 * Decodes PNG bytes into small canvases and lays them out in a grid, each with its name and
 * original size. `add` keeps only the thumbnail and the dimensions, so the full picture is gone by
 * the time `render` runs. The map sorts the entries by name, whatever the order of the calls.
 */
#include "ContactSheet.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int kColumns = 10;
// A thumbnail box leaves 8 pixels on either side of its cell; the height below it holds two lines
// of text.
constexpr int kCellW = 200, kCellH = 150, kThumbW = 184, kThumbH = 112;

// A read position over bytes it does not own; they must outlive the decoding.
struct Reader {
    const std::vector<uint8_t>* bytes;
    size_t at = 0;
};

cairo_status_t readBytes(void* closure, unsigned char* data, unsigned int length) {
    auto* r = static_cast<Reader*>(closure);
    // A request past the end fails as a whole, so a cut-off PNG becomes a decoding error instead
    // of an overrun.
    if (r->at + length > r->bytes->size()) return CAIRO_STATUS_READ_ERROR;
    std::memcpy(data, r->bytes->data() + r->at, length);
    r->at += length;
    return CAIRO_STATUS_SUCCESS;
}

}  // namespace

void ContactSheet::add(const std::string& name, const std::vector<uint8_t>& png) {
    Reader reader{&png};
    cairo_surface_t* s = cairo_image_surface_create_from_png_stream(readBytes, &reader);
    Entry e;
    if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS) {
        e.width = cairo_image_surface_get_width(s);
        e.height = cairo_image_surface_get_height(s);
        // The 1.0 keeps small pictures from being enlarged. A 736 x 224 picture gets 0.25 and
        // becomes 184 x 56; the minimum of 1 below saves very thin strips from vanishing.
        double k = std::min({1.0, double(kThumbW) / e.width, double(kThumbH) / e.height});
        int tw = std::max(1, int(e.width * k)), th = std::max(1, int(e.height * k));
        e.thumb = std::make_unique<Canvas>(tw, th);
        cairo_t* cr = e.thumb->cr();
        cairo_scale(cr, k, k);
        cairo_set_source_surface(cr, s, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
        cairo_paint(cr);
    }
    cairo_surface_destroy(s);
    // An undecodable picture is stored too, without a thumbnail and as 0 x 0, so `render` can show
    // it. A repeated name replaces the earlier entry.
    entries_[name] = std::move(e);
}

std::vector<uint8_t> ContactSheet::render() {
    // Rounds up, so 21 pictures take 3 rows. An empty sheet still gets one row under the 40 pixel
    // heading.
    int rows = (static_cast<int>(entries_.size()) + kColumns - 1) / kColumns;
    Canvas sheet(kColumns * kCellW, std::max(1, rows) * kCellH + 40);
    sheet.rect(0, 0, sheet.width(), sheet.height(), hex(0xffffff), 0);
    sheet.label("plumwick asset pack: " + std::to_string(entries_.size()) + " pictures", sheet.width() / 2.0, 20, 20);
    int i = 0;
    for (auto& [name, e] : entries_) {
        double x = (i % kColumns) * kCellW, y = 40 + (i / kColumns) * kCellH;
        ++i;
        double bx = x + (kCellW - kThumbW) / 2.0, by = y + 4;
        for (int cy = 0; cy < kThumbH; cy += 8)
            for (int cx = 0; cx < kThumbW; cx += 8)
                sheet.rect(bx + cx, by + cy, 8, 8, ((cx + cy) / 8) % 2 ? hex(0xdddddd) : hex(0xf4f4f4), 0);
        if (e.thumb) {
            double tx = bx + (kThumbW - e.thumb->width()) / 2.0, ty = by + (kThumbH - e.thumb->height()) / 2.0;
            sheet.drawCanvas(*e.thumb, tx, ty, e.thumb->width(), e.thumb->height());
        } else {
            sheet.label("not a PNG", bx + kThumbW / 2.0, by + kThumbH / 2.0, 14, hex(0xcc0000));
        }
        // A halo with alpha 0 switches the halo stroke off, which keeps this small print thin.
        sheet.labelFit(name, x + kCellW / 2.0, y + kThumbH + 14, 11, kCellW - 6, hex(0x202020), hex(0xffffff, 0));
        sheet.labelFit(std::to_string(e.width) + " x " + std::to_string(e.height), x + kCellW / 2.0, y + kThumbH + 28,
                       9, kCellW - 6, hex(0x707070), hex(0xffffff, 0));
    }
    return sheet.png();
}
