#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vellum::skel {

// How a keyed value travels from one key to the next: straight, held until the next key, or
// along a cubic bezier through (0, 0), (cx1, cy1), (cx2, cy2), (1, 1) in time/value fractions.
// A bezier is sampled at ten equal steps of its parameter when it is set and read off that
// polyline, as the exporting editor's own players do: cheap, and the shape artists saw.
class Curves {
public:
    enum class Kind : uint8_t { Linear, Stepped, Bezier };

    static constexpr size_t kSamples = 9;  // inner points of the polyline; (0, 0) and (1, 1) are implied

    void resize(size_t keys) {
        kind_.assign(keys, Kind::Linear);
        samples_.clear();
        firstSample_.assign(keys, 0);
    }
    void setLinear(size_t key) { kind_[key] = Kind::Linear; }
    void setStepped(size_t key) { kind_[key] = Kind::Stepped; }
    void setBezier(size_t key, float cx1, float cy1, float cx2, float cy2);
    Kind kind(size_t key) const { return kind_[key]; }

    // The value fraction reached after `fraction` of the time from `key` to the next one.
    float percent(size_t key, float fraction) const;

private:
    std::vector<Kind> kind_;
    std::vector<uint32_t> firstSample_;  // per bezier key: where its x, y pairs start in samples_
    std::vector<float> samples_;
};

}  // namespace vellum::skel
