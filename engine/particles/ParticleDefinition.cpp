/*
 * Fills a particle definition from a designer's property list. Tables pair each key with the
 * member it sets, and one reading routine walks them, so supporting another plain key takes only a
 * table row. The emitter and position types are read apart, as they become enums. Blend mode and
 * emission rate are worked out on request from the members read.
 */
#include "particles/ParticleDefinition.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "particles/PropertyList.h"

namespace vellum {

namespace {

using Def = ParticleDefinition;

// The function returns a reference to the member, so the reader can assign through it. Rows are
// read in table order: where two spellings share a member and a file has both, the later row wins.
struct NumberKey {
    const char* key;
    float& (*field)(Def&);
};
// A lambda rather than a pointer to member, since a single one cannot reach into a nested member
// such as sourceVar.x.
#define FIELD(member) [](Def& d) -> float& { return d.member; }

// Designer key -> member. Some designers spell the acceleration variances out in full.
const NumberKey kNumberKeys[] = {
    {"duration", FIELD(duration)},
    {"particleLifespan", FIELD(life)},
    {"particleLifespanVariance", FIELD(lifeVar)},
    {"angle", FIELD(angle)},
    {"angleVariance", FIELD(angleVar)},
    {"sourcePositionVariancex", FIELD(sourceVar.x)},
    {"sourcePositionVariancey", FIELD(sourceVar.y)},
    {"speed", FIELD(speed)},
    {"speedVariance", FIELD(speedVar)},
    {"gravityx", FIELD(gravity.x)},
    {"gravityy", FIELD(gravity.y)},
    {"radialAcceleration", FIELD(radialAccel)},
    {"radialAccelVariance", FIELD(radialAccelVar)},
    {"radialAccelerationVariance", FIELD(radialAccelVar)},
    {"tangentialAcceleration", FIELD(tangentialAccel)},
    {"tangentialAccelVariance", FIELD(tangentialAccelVar)},
    {"tangentialAccelerationVariance", FIELD(tangentialAccelVar)},
    {"maxRadius", FIELD(startRadius)},
    {"maxRadiusVariance", FIELD(startRadiusVar)},
    {"minRadius", FIELD(endRadius)},
    {"minRadiusVariance", FIELD(endRadiusVar)},
    {"rotatePerSecond", FIELD(spin)},
    {"rotatePerSecondVariance", FIELD(spinVar)},
    {"startColorRed", FIELD(startColor.r)},
    {"startColorGreen", FIELD(startColor.g)},
    {"startColorBlue", FIELD(startColor.b)},
    {"startColorAlpha", FIELD(startColor.a)},
    {"startColorVarianceRed", FIELD(startColorVar.r)},
    {"startColorVarianceGreen", FIELD(startColorVar.g)},
    {"startColorVarianceBlue", FIELD(startColorVar.b)},
    {"startColorVarianceAlpha", FIELD(startColorVar.a)},
    {"finishColorRed", FIELD(endColor.r)},
    {"finishColorGreen", FIELD(endColor.g)},
    {"finishColorBlue", FIELD(endColor.b)},
    {"finishColorAlpha", FIELD(endColor.a)},
    {"finishColorVarianceRed", FIELD(endColorVar.r)},
    {"finishColorVarianceGreen", FIELD(endColorVar.g)},
    {"finishColorVarianceBlue", FIELD(endColorVar.b)},
    {"finishColorVarianceAlpha", FIELD(endColorVar.a)},
    {"startParticleSize", FIELD(startSize)},
    {"startParticleSizeVariance", FIELD(startSizeVar)},
    {"finishParticleSize", FIELD(endSize)},
    {"finishParticleSizeVariance", FIELD(endSizeVar)},
    {"rotationStart", FIELD(startRotation)},
    {"rotationStartVariance", FIELD(startRotationVar)},
    {"rotationEnd", FIELD(endRotation)},
    {"rotationEndVariance", FIELD(endRotationVar)},
};
#undef FIELD

// The same for int members; a fraction in the file is cut off, so 12.7 is read as 12.
struct WholeKey {
    const char* key;
    int& (*field)(Def&);
};
const WholeKey kWholeKeys[] = {
    {"maxParticles", [](Def& d) -> int& { return d.maxParticles; }},
    {"blendFuncSource", [](Def& d) -> int& { return d.blendSource; }},
    {"blendFuncDestination", [](Def& d) -> int& { return d.blendDestination; }},
};

struct TextKey {
    const char* key;
    std::string Def::*field;
};
const TextKey kTextKeys[] = {
    {"textureFileName", &Def::textureFile},
    {"textureImageData", &Def::textureData},
};

// OpenGL's own numbers for these blend factors, which the designer's blendFunc keys are compared
// with.
constexpr int kGlOne = 1, kGlSrcAlpha = 770, kGlOneMinusSrcAlpha = 771;
struct BlendRow {
    int source, destination;
    BlendMode mode;
};
const BlendRow kBlendModes[] = {
    {kGlOne, kGlOne, BlendMode::Additive},
    {kGlSrcAlpha, kGlOne, BlendMode::Additive},
    {kGlOne, kGlOneMinusSrcAlpha, BlendMode::Premultiplied},
    {kGlSrcAlpha, kGlOneMinusSrcAlpha, BlendMode::Alpha},
};

}  // namespace

// Pairs outside the table are judged by destination alone: one that keeps all of what is behind
// (772, 1) adds, any other blends by alpha.
BlendMode ParticleDefinition::blendMode() const {
    for (const auto& row : kBlendModes)
        if (row.source == blendSource && row.destination == blendDestination) return row.mode;
    return blendDestination == kGlOne ? BlendMode::Additive : BlendMode::Alpha;
}

// The rate that replaces particles as they die: 100 particles living 2 seconds need 50 a second. A
// life of zero or less gives 0 instead of a division by zero.
float ParticleDefinition::emissionRate() const { return life > 0 ? static_cast<float>(maxParticles) / life : 0.0f; }

// Members whose keys are absent keep the values they had, so defaults must be in place beforehand.
// Problems are appended to `badKeys` and don't stop the reading. False means that no known key was
// found; a number key with an unreadable value still counts as known.
bool ParticleDefinition::read(const PropertyList& plist, std::vector<std::string>& badKeys) {
    int known = 0;
    auto readNumber = [&](const char* key, auto& field) {
        if (!plist.has(key)) return;
        ++known;
        auto v = plist.number(key);
        if (!v) {
            badKeys.push_back(std::string("bad value for ") + key + "; using the default");
            return;
        }
        // Past a billion nothing on screen changes; the bound keeps the conversions defined.
        field = static_cast<std::remove_reference_t<decltype(field)>>(std::clamp(*v, -1e9, 1e9));
    };
    for (const auto& k : kNumberKeys) readNumber(k.key, k.field(*this));
    for (const auto& k : kWholeKeys) readNumber(k.key, k.field(*this));
    for (const auto& k : kTextKeys) {
        if (auto v = plist.text(k.key)) {
            ++known;
            this->*k.field = *v;
        }
    }
    // Starting from the current enums lets an absent or unreadable key leave them as they are,
    // which relies on Radial being 1 and Free being 0 in their declarations.
    int emitterType = static_cast<int>(emitter), positionType = static_cast<int>(positions);
    readNumber("emitterType", emitterType);
    readNumber("positionType", positionType);
    emitter = emitterType == 1 ? Emitter::Radial : Emitter::Gravity;
    positions = positionType == 0 ? Positions::Free : Positions::Relative;  // 2 (grouped) moves with the system too
    // Reported before the clamp, while the asked number is still there to name; a negative count
    // becomes 0 without a report.
    if (maxParticles > kMaxParticles)
        badKeys.push_back("maxParticles " + std::to_string(maxParticles) + " is more than " +
                          std::to_string(kMaxParticles) + "; using " + std::to_string(kMaxParticles));
    maxParticles = std::clamp(maxParticles, 0, kMaxParticles);
    return known > 0;
}

}  // namespace vellum
