/*
 * Builds the sprites and particles once in open, then makes each frame in four calls: step,
 * fillVertices, draw and finishFrame, in that order. step moves the sprites and ages the
 * particles, fillVertices turns the result into vertices on the CPU, and draw sends them to the
 * render texture. Both of the latter need the same mode, since draw takes the vertex arrays as
 * they were last filled.
 */
#include "PeerStress.h"

#include <SFML/OpenGL.hpp>

#include <algorithm>
#include <cmath>

#include "StressContent.h"

namespace peer {

namespace {
// The peer draws with y down; the design space has y up.
float down(float y) { return static_cast<float>(stress::kHeight) - y; }
}  // namespace

bool StressScene::open(int sprites, const std::string& particlePicture, std::string& error) {
    if (!target_.create(stress::kWidth, stress::kHeight)) {
        error = "cannot create a 1024 x 768 render texture";
        return false;
    }
    const int side = stress::kPictureSize;
    for (int p = 0; p < stress::kPictures; ++p) {
        std::vector<sf::Uint8> px(static_cast<size_t>(side) * side * 4, stress::shadeOf(p));
        sf::Image image;
        image.create(side, side, px.data());
        if (!pictures_[p].loadFromImage(image)) {
            error = "cannot upload a picture";
            return false;
        }
        pictures_[p].setSmooth(true);  // ours samples every picture linearly
    }
    if (!particlePicture_.loadFromFile(particlePicture)) {
        error = "cannot load " + particlePicture;
        return false;
    }
    particlePicture_.setSmooth(true);

    sprites_.reserve(static_cast<size_t>(sprites));
    for (int i = 0; i < sprites; ++i) {
        // A sprite keeps a pointer to its texture, so pictures_ must stay in place. The origin at
        // the centre makes rotate turn it on the spot.
        sf::Sprite s(pictures_[stress::pictureOf(i)]);
        s.setOrigin(side / 2.0f, side / 2.0f);
        s.setPosition(stress::xOf(i), down(stress::yOf(i)));
        sprites_.push_back(s);
    }
    cycles_.assign(sprites_.size(), Cycle{});
    // Rounded up, so a short last run gets its own array: with runs of 500, 1,200 sprites make 3.
    runs_.assign((sprites_.size() + stress::kRun - 1) / stress::kRun, sf::VertexArray(sf::Quads));
    particles_.reserve(stress::kMaxParticles);
    for (int i = 0; i < stress::kSettleFrames; ++i) step(stress::kFrameSeconds);
    return true;
}

void StressScene::Cycle::advance(sf::Transformable& sprite, float dt) {
    const float length = stress::kStepSeconds;
    // One dt may cross from part to part, so it is spent in pieces: with 0.01 s left and a dt of
    // 0.016, 0.01 s ends this part and 0.006 s starts the next. Over a cycle the two moves cancel,
    // while the turn adds up.
    while (dt > 0) {
        float now = std::min(dt, length - elapsed);
        float share = now / length;
        switch (part) {
            case 0: sprite.move(stress::kMoveX * share, 0); break;
            case 1: sprite.rotate(stress::kTurnDegrees * share); break;
            default: sprite.move(-stress::kMoveX * share, 0); break;
        }
        elapsed += now;
        dt -= now;
        // The tolerance ends a part that rounding has left a hair short.
        if (elapsed >= length - 1e-6f) {
            elapsed = 0;
            part = (part + 1) % 3;
        }
    }
}

void StressScene::step(float dt) {
    for (size_t i = 0; i < sprites_.size(); ++i) cycles_[i].advance(sprites_[i], dt);
    emitParticles(dt);
    moveParticles(dt);
}

void StressScene::emitParticles(float dt) {
    // Spacing at which births balance deaths once the fountain is full. Were life 2 s and the
    // limit 1,000, it would be 2 ms: a 16.7 ms step emits 8 and carries 0.7 ms over. At the limit
    // the counter stands still, so no backlog builds up.
    const float interval = stress::kParticleLife / stress::kMaxParticles;
    std::uniform_real_distribution<float> turn(0.0f, 6.2831853f);
    if (particles_.size() < static_cast<size_t>(stress::kMaxParticles)) emitCounter_ += dt;
    while (particles_.size() < static_cast<size_t>(stress::kMaxParticles) && emitCounter_ > interval) {
        float a = turn(random_);
        Particle p;
        p.position = {stress::kEmitterX, down(stress::kEmitterY)};
        p.velocity = {std::cos(a) * stress::kParticleSpeed, std::sin(a) * stress::kParticleSpeed};
        p.timeLeft = stress::kParticleLife;
        p.alphaStep = -1.0f / stress::kParticleLife;
        particles_.push_back(p);
        emitCounter_ -= interval;
    }
}

void StressScene::moveParticles(float dt) {
    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.timeLeft -= dt;
        if (p.timeLeft <= 0) {
            // The last particle fills the gap and i stays put, so that one is aged in this step
            // too. Order is not kept.
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        p.position += p.velocity * dt;
        p.alpha = std::max(0.0f, p.alpha + p.alphaStep * dt);
        ++i;
    }
}

void StressScene::fillParticleVertices() {
    const float half = stress::kParticleSize / 2;
    const sf::Vector2f size(particlePicture_.getSize());
    particleVertices_.resize(particles_.size() * 4);
    for (size_t i = 0; i < particles_.size(); ++i) {
        const Particle& p = particles_[i];
        sf::Color c(255, 255, 255, static_cast<sf::Uint8>(p.alpha * 255.0f + 0.5f));
        sf::Vertex* q = &particleVertices_[i * 4];
        q[0] = sf::Vertex(p.position + sf::Vector2f(-half, -half), c, {0, 0});
        q[1] = sf::Vertex(p.position + sf::Vector2f(half, -half), c, {size.x, 0});
        q[2] = sf::Vertex(p.position + sf::Vector2f(half, half), c, {size.x, size.y});
        q[3] = sf::Vertex(p.position + sf::Vector2f(-half, half), c, {0, size.y});
    }
}

void StressScene::fillVertices(DrawMode mode) {
    if (mode == DrawMode::VertexArrays) {
        const float side = stress::kPictureSize;
        // Used twice: as a sprite's local corners and as texture coordinates, which are in pixels
        // here. Transforming the corners now lets a whole run go out in one draw.
        const sf::Vector2f corners[4] = {{0, 0}, {side, 0}, {side, side}, {0, side}};
        for (size_t r = 0; r < runs_.size(); ++r) {
            size_t first = r * stress::kRun, last = std::min(sprites_.size(), first + stress::kRun);
            sf::VertexArray& quads = runs_[r];
            quads.resize((last - first) * 4);
            for (size_t i = first; i < last; ++i) {
                const sf::Transform& t = sprites_[i].getTransform();
                sf::Vertex* q = &quads[(i - first) * 4];
                for (int k = 0; k < 4; ++k) q[k] = sf::Vertex(t.transformPoint(corners[k]), corners[k]);
            }
        }
    }
    fillParticleVertices();
}

void StressScene::draw(DrawMode mode) {
    target_.clear(sf::Color::Black);
    if (mode == DrawMode::Sprites) {
        for (const sf::Sprite& s : sprites_) target_.draw(s);
    } else {
        // The first sprite of a run names the picture for all of it, so pictures may change only
        // at multiples of kRun.
        for (size_t r = 0; r < runs_.size(); ++r)
            target_.draw(runs_[r], &pictures_[stress::pictureOf(static_cast<int>(r * stress::kRun))]);
    }
    target_.draw(particleVertices_, &particlePicture_);
}

void StressScene::finishFrame() {
    target_.display();
    // The raw GL read acts on the current context, so the target is made current first; if that
    // fails, the frame ends without the wait.
    if (!target_.setActive(true)) return;
    GLubyte pixel[4];
    glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
}

}  // namespace peer
