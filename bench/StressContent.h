#pragma once
// The stress scene as numbers, shared by BM_OffscreenFrame/stress (vellum) and BM_PeerFrame (the
// peer library), so both draw the same thing: sprites of four flat 32 x 32 pictures in runs of
// 500, each repeating move right / turn / move back, and a fountain of about 1,000 particles.
#include <cstdint>

namespace stress {

constexpr int kPictures = 4;
constexpr int kPictureSize = 32;
constexpr int kRun = 500;  // sprites in a row with the same picture, as a screen of decorations has them
inline int pictureOf(int sprite) { return (sprite / kRun) % kPictures; }
inline uint8_t shadeOf(int picture) { return static_cast<uint8_t>(60 * picture + 40); }
inline float xOf(int sprite) { return static_cast<float>((sprite * 37) % 1024); }
inline float yOf(int sprite) { return static_cast<float>((sprite * 53) % 768); }  // design space, y up

// Every sprite's cycle: three steps of this long each.
constexpr float kStepSeconds = 0.5f;
constexpr float kMoveX = 12;         // points right, then back
constexpr float kTurnDegrees = 45;   // clockwise

constexpr int kMaxParticles = 1000;
constexpr float kParticleLife = 2;   // seconds; maxParticles / life are born a second
constexpr float kParticleSpeed = 80; // points a second, in any direction
constexpr float kParticleSize = 16;
constexpr float kEmitterX = 512, kEmitterY = 384;
constexpr const char* kParticlePicture = "dot.png";

constexpr int kWidth = 1024, kHeight = 768;
constexpr float kFrameSeconds = 1.0f / 60;
constexpr int kSettleFrames = 150;   // the particles fill up
constexpr int kSpriteCounts[] = {500, 2000, 8000};

}  // namespace stress
