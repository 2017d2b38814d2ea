#pragma once
#include <memory>
#include <string>
#include <vector>

#include "particles/ParticleDefinition.h"
#include "render/Renderer.h"
#include "scene/Node.h"

namespace vellum {

// A node that emits and draws particles as its definition says: maxParticles / life particles a
// second, for `duration` seconds from its start (negative: for ever), each drawn as one textured
// quad with its colour, size and spin. Emission starts when the system enters the running scene;
// hiding it only stops the drawing. Particles live in a flat array of maxParticles slots, so a
// frame costs time in proportion to the live ones and allocates nothing.
class ParticleSystem : public Node {
public:
    using Positions = ParticleDefinition::Positions;

    // A definition that cannot be read gives a system that emits nothing (and one log line).
    static ParticleSystem* create(const std::string& plistFile);
    static ParticleSystem* createWithDefinition(std::shared_ptr<const ParticleDefinition> definition,
                                                const std::string& name = "");
    using Node::init;  // the plain init() stays callable beside this one
    bool init(const std::string& plistFile);
    bool init(std::shared_ptr<const ParticleDefinition> definition, const std::string& name);

    // No new particles; those alive play out.
    void stopSystem();
    // Starts again from nothing: the live particles go, the duration counts from now.
    void resetSystem();
    bool isActive() const { return active_; }
    void setDuration(float seconds) { duration_ = seconds; }
    float getDuration() const { return duration_; }
    float getElapsed() const { return elapsed_; }

    size_t getParticleCount() const { return live_.size(); }
    int getTotalParticles() const { return definition_->maxParticles; }
    float getEmissionRate() const { return emissionRate_; }
    void setEmissionRate(float perSecond) { emissionRate_ = perSecond; }
    Positions getPositionType() const { return positions_; }
    void setPositionType(Positions p) { positions_ = p; }
    // For pictures with premultiplied alpha: the colour is scaled by the alpha too.
    void setOpacityModifyRGB(bool on) { opacityModifiesRGB_ = on; }
    bool isOpacityModifyRGB() const { return opacityModifiesRGB_; }
    BlendMode getBlendMode() const { return blend_; }
    const Texture* getTexture() const { return definition_->texture.get(); }
    const ParticleDefinition& getDefinition() const { return *definition_; }
    const std::string& getPlistFile() const { return plistFile_; }

    // Where each live particle is now, in this node's space, oldest first; for tests.
    std::vector<Vec2> particlePositions() const;

    void onEnter() override;
    void update(float dt) override;
    void draw(Renderer& renderer, const AffineTransform& toWorld) override;
    void describe(nlohmann::json& record) const override;

private:
    struct Particle {
        Vec2 pos;        // from the emitter's origin at its birth
        Vec2 birthPlace; // the system's position in its parent's space at the particle's birth
        Color4F color, colorStep;
        float size = 0, sizeStep = 0;
        float rotation = 0, rotationStep = 0;
        float timeLeft = 0;
        // gravity emitter
        Vec2 velocity;
        float radialAccel = 0, tangentialAccel = 0;
        // radial emitter
        float angle = 0, spin = 0, radius = 0, radiusStep = 0;
    };
    void emitOne();
    void moveParticles(float dt);
    Vec2 placeOf(const Particle& p) const;

    std::shared_ptr<const ParticleDefinition> definition_;
    std::string plistFile_;
    std::vector<Particle> live_;    // capacity maxParticles, reserved once
    std::vector<Vertex> vertices_;  // four per particle, reserved once
    std::vector<uint16_t> indices_; // six per particle, filled once
    bool active_ = false;
    float duration_ = -1;
    float elapsed_ = 0;
    float emitCounter_ = 0;
    float emissionRate_ = 0;
    Positions positions_ = Positions::Free;
    BlendMode blend_ = BlendMode::Alpha;
    bool opacityModifiesRGB_ = false;
};

}  // namespace vellum
