#pragma once
// The stress scene of StressContent.h written the way a program on the peer library writes it:
// sf::Sprite objects moved and turned by a small per-sprite tween, a particle fountain, and an
// off-screen render texture of 1024 x 768. Knows nothing of vellum.
#include <SFML/Graphics.hpp>

#include <random>
#include <string>
#include <vector>

namespace peer {

// The peer library aborts the process when it finds no X display, so ask first.
bool displayAvailable();

enum class DrawMode {
    VertexArrays,  // one sf::VertexArray per run of sprites with the same picture
    Sprites,       // one draw call per sf::Sprite
};

class StressScene {
public:
    // False with `error` when the render texture or a picture cannot be made.
    bool open(int sprites, const std::string& particlePicture, std::string& error);
    // Moves the sprites along their cycles and the particles along their paths.
    void step(float dt);
    // Makes the frame's vertices: the sprites' (vertex arrays only; a sprite draws its own) and
    // the particles'.
    void fillVertices(DrawMode mode);
    // Issues the frame's draws.
    void draw(DrawMode mode);
    // Ends the frame and waits for the rasteriser by reading a pixel back, as ours does.
    void finishFrame();
    size_t particleCount() const { return particles_.size(); }

private:
    // Where a sprite is in its move / turn / move-back cycle.
    struct Cycle {
        int part = 0;
        float elapsed = 0;
        void advance(sf::Transformable& sprite, float dt);
    };
    struct Particle {
        sf::Vector2f position, velocity;
        float alpha = 1, alphaStep = 0;
        float timeLeft = 0;
    };
    void emitParticles(float dt);
    void moveParticles(float dt);
    void fillParticleVertices();

    sf::RenderTexture target_;
    sf::Texture pictures_[4];
    sf::Texture particlePicture_;
    std::vector<sf::Sprite> sprites_;
    std::vector<Cycle> cycles_;
    std::vector<sf::VertexArray> runs_;  // one per run of the same picture
    std::vector<Particle> particles_;
    sf::VertexArray particleVertices_{sf::Quads};
    float emitCounter_ = 0;
    std::mt19937 random_{1};
};

}  // namespace peer
