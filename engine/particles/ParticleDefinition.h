#pragma once
#include <string>
#include <vector>

#include "base/Color.h"
#include "base/Geometry.h"
#include "base/Ref.h"
#include "media/Texture.h"
#include "render/Renderer.h"

namespace vellum {

class PropertyList;

// What a particle-designer file says, in the designer's units: seconds, points, degrees
// (angles counter-clockwise from +x, spins clockwise), colours 0..1. Each "Var" is the
// half-width of a uniform spread around its value. Absent keys keep the values below.
struct ParticleDefinition {
    enum class Emitter { Gravity = 0, Radial = 1 };
    // Free: particles stay where they were emitted when the system moves; Relative: they move with it.
    enum class Positions { Free = 0, Relative = 1 };
    static constexpr int kMaxParticles = 16383;  // four vertices each must fit 16-bit indices

    Emitter emitter = Emitter::Gravity;
    Positions positions = Positions::Free;
    int maxParticles = 100;
    float duration = -1;  // negative: endless
    float life = 1, lifeVar = 0;
    float angle = 90, angleVar = 0;
    Vec2 sourceVar;  // emission area: half-width and half-height around the system's origin

    // gravity emitter
    float speed = 100, speedVar = 0;
    Vec2 gravity;
    float radialAccel = 0, radialAccelVar = 0;
    float tangentialAccel = 0, tangentialAccelVar = 0;
    // radial emitter: particles turn about the origin, going from the start radius to the end one
    float startRadius = 100, startRadiusVar = 0;
    float endRadius = 0, endRadiusVar = 0;
    float spin = 0, spinVar = 0;  // degrees per second about the origin

    Color4F startColor{1, 1, 1, 1}, startColorVar{0, 0, 0, 0};
    Color4F endColor{1, 1, 1, 0}, endColorVar{0, 0, 0, 0};
    float startSize = 32, startSizeVar = 0;
    float endSize = kSameAsStart, endSizeVar = 0;
    static constexpr float kSameAsStart = -1;
    float startRotation = 0, startRotationVar = 0;
    float endRotation = 0, endRotationVar = 0;

    int blendSource = 770, blendDestination = 771;  // GL blend-factor enums, as the designer writes them
    std::string textureFile;
    std::string textureData;  // base64 of a gzip'd (or plain) picture

    RefPtr<Texture> texture;  // resolved by the loader; null draws plain squares

    BlendMode blendMode() const;
    float emissionRate() const;  // particles a second: maxParticles / life

    // Reads the designer keys present in `plist`; false when it holds none of them. `problems`
    // gets one line for each value not taken as it stands, saying what is used instead.
    bool read(const PropertyList& plist, std::vector<std::string>& problems);
};

}  // namespace vellum
