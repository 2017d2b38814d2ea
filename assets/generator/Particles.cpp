/*
 * Turns a table of emitter settings into property-list text and registers the small pictures those
 * emitters name. particleDefinitions walks the table in order and hands each row to plistOf, which
 * builds one document by appending to a string through the key helpers. addParticleTextures works
 * apart from that and only adds painters to the book. The two halves meet in the texture names
 * alone, so a picture renamed in one must be renamed in the other.
 */
#include "Particles.h"

#include <cmath>
#include <cstdio>

// One row per definition: the usual particle-designer keys of a gravity emitter. Sizes are in
// design points; colours are 0..1; duration -1 emits for ever.
namespace {

struct Emitter {
    const char* name;
    const char* texture;
    int maxParticles;
    double duration;
    double lifespan, lifespanVar;
    // Degrees counter-clockwise from the right: 90 sends particles up and 270 down. A variance of
    // 180 covers the full circle, which is how the bursts fly apart in all directions.
    double angle, angleVar;
    double speed, speedVar;
    // A negative gravityY pulls down, as on the falling confetti; the small positive values help
    // steam, notes and hearts to rise.
    double gravityX, gravityY;
    double radialAccel, tangentialAccel;
    // Half the width and height of the box in which particles are born: 512 and 384 spread them
    // over 1024 by 768 points.
    double sourceVarX, sourceVarY;
    double startSize, startSizeVar, finishSize, finishSizeVar;
    double rotationStart, rotationStartVar, rotationEnd, rotationEndVar;
    // The spread applies to each channel by itself: a start blue of 0.85 with a variance of 0.15
    // runs from 0.7 to 1.
    Rgba start, startVar, finish, finishVar;
    bool additive;
};

// Rows come out of particleDefinitions in this order. Each name must end in ".plist", because
// plistOf cuts off its last six characters.
const Emitter kEmitters[] = {
    // twinkles scattered over the whole sky
    {"SkyParticle.plist", "particle_sparkle.png", 40, -1, 3.0, 1.0, 90, 30, 6, 4, 0, 0, 0, 0, 512, 384, 22, 10,
     4, 2, 0, 0, 90, 45, {1, 1, 0.85, 0.9}, {0, 0, 0.15, 0.1}, {1, 1, 1, 0}, {0, 0, 0, 0}, true},
    // a small burst of golden stars where a task was done
    {"ToolCompleteParticle.plist", "particle_star.png", 60, 0.25, 1.0, 0.3, 90, 180, 260, 80, 0, -320, 0, 0, 10, 10,
     42, 12, 12, 6, 0, 180, 360, 90, {1, 0.85, 0.25, 1}, {0, 0.15, 0.2, 0}, {1, 0.5, 0.1, 0}, {0, 0.2, 0.1, 0}, true},
    // the level buttons' burst: coloured confetti
    {"Tool_Completion_Particle.plist", "particle_confetti.png", 70, 0.3, 1.2, 0.3, 90, 180, 240, 70, 0, -300, 0, 0, 20,
     20, 26, 8, 16, 4, 0, 180, 540, 180, {0.8, 0.5, 0.5, 1}, {0.2, 0.5, 0.5, 0}, {0.8, 0.6, 0.6, 0.4}, {0.2, 0.4, 0.4, 0},
     false},
    // the phase-complete shower, falling from the top centre over the whole width
    {"PhaseCompleteParticle.plist", "particle_confetti.png", 260, 3.0, 4.0, 1.0, 270, 25, 170, 60, 0, -90, 0, 0, 512, 0,
     30, 10, 24, 6, 0, 180, 720, 360, {0.75, 0.55, 0.55, 1}, {0.25, 0.45, 0.45, 0}, {0.75, 0.6, 0.6, 0.6},
     {0.25, 0.4, 0.4, 0}, false},
    // steam over a hot cup
    {"Coffy_Particle_kvrt.plist", "particle_steam.png", 18, -1, 2.2, 0.4, 90, 12, 32, 8, 4, 10, 0, 0, 8, 2, 26, 8, 60,
     10, 0, 30, 0, 30, {1, 1, 1, 0.55}, {0, 0, 0, 0.1}, {1, 1, 1, 0}, {0, 0, 0, 0}, false},
    // crumbs falling from a mouth
    {"eating_particale.plist", "particle_crumb.png", 30, 0.6, 0.9, 0.3, 270, 70, 110, 40, 0, -420, 0, 0, 14, 6, 14, 5,
     9, 3, 0, 180, 360, 180, {0.55, 0.33, 0.16, 1}, {0.1, 0.08, 0.05, 0}, {0.45, 0.27, 0.12, 0.3}, {0, 0, 0, 0}, false},
    // notes floating up from the music toy
    {"music2.plist", "particle_note.png", 16, -1, 3.0, 0.6, 90, 35, 45, 12, 6, 12, 0, 0, 14, 6, 34, 6, 26, 6, -15, 15,
     15, 15, {0.7, 0.4, 0.9, 1}, {0.3, 0.4, 0.1, 0}, {0.5, 0.6, 1, 0}, {0.2, 0.3, 0, 0}, false},
    // sleepy Z's drifting up and to the right
    {"sleeping.plist", "particle_zzz.png", 8, -1, 3.0, 0.4, 70, 10, 26, 6, 6, 4, 0, 0, 6, 4, 22, 4, 42, 6, -10, 5, 10, 5,
     {0.75, 0.85, 1, 1}, {0.05, 0.05, 0, 0}, {0.9, 0.95, 1, 0}, {0, 0, 0, 0}, false},
    // hearts rising around a kissed face
    {"heartsCover.plist", "particle_heart.png", 24, -1, 2.0, 0.5, 90, 50, 60, 20, 0, 20, 0, 0, 40, 20, 30, 8, 12, 4,
     -15, 15, 15, 15, {1, 0.35, 0.55, 1}, {0, 0.15, 0.15, 0}, {1, 0.55, 0.75, 0}, {0, 0.1, 0.1, 0}, true},
};

// Rounds to four decimals, then %g drops trailing zeros and a bare decimal point: 3.0 becomes "3"
// and 0.85 stays "0.85".
std::string real(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", std::round(v * 10000) / 10000);
    return buf;
}

// `typed` goes in as it is, so the caller passes a complete element whose text needs no XML
// escaping.
void key(std::string& out, const char* k, const std::string& typed) { out += "\t<key>" + std::string(k) + "</key>\n\t" + typed + "\n"; }
void keyReal(std::string& out, const char* k, double v) { key(out, k, "<real>" + real(v) + "</real>"); }
void keyInt(std::string& out, const char* k, int v) { key(out, k, "<integer>" + std::to_string(v) + "</integer>"); }
// One colour becomes four keys made from the prefix: "startColor" gives startColorAlpha,
// startColorBlue, startColorGreen and startColorRed. The joined string lives until the call ends,
// so its c_str() stays valid for as long as keyReal uses it.
void keyColour(std::string& out, const char* prefix, Rgba c) {
    keyReal(out, (std::string(prefix) + "Alpha").c_str(), c.a);
    keyReal(out, (std::string(prefix) + "Blue").c_str(), c.b);
    keyReal(out, (std::string(prefix) + "Green").c_str(), c.g);
    keyReal(out, (std::string(prefix) + "Red").c_str(), c.r);
}

// Keys are written in alphabetical order, capitals before small letters; with the fixed rounding,
// the same row gives the same text on each run.
std::string plistOf(const Emitter& e) {
    std::string out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">\n<dict>\n";
    keyReal(out, "angle", e.angle);
    keyReal(out, "angleVariance", e.angleVar);
    // Additive particles add their light to the picture behind them, so overlaps grow brighter;
    // the others cover it according to their alpha.
    keyInt(out, "blendFuncDestination", e.additive ? 1 : 771);
    keyInt(out, "blendFuncSource", 770);
    // Keeps the name without its extension: "music2.plist" has 12 characters, so the first 6
    // remain. The subtraction is unsigned and would wrap round for a name shorter than six.
    key(out, "configName", "<string>" + std::string(e.name, std::string(e.name).size() - 6) + "</string>");
    keyReal(out, "duration", e.duration);
    keyInt(out, "emitterType", 0);
    keyColour(out, "finishColor", e.finish);
    keyColour(out, "finishColorVariance", e.finishVar);
    keyReal(out, "finishParticleSize", e.finishSize);
    keyReal(out, "finishParticleSizeVariance", e.finishSizeVar);
    keyReal(out, "gravityx", e.gravityX);
    keyReal(out, "gravityy", e.gravityY);
    keyInt(out, "maxParticles", e.maxParticles);
    // The radius keys, and rotatePerSecond further down, belong to the radial kind of emitter; a
    // gravity emitter has no use for them, so they are written as 0.
    keyReal(out, "maxRadius", 0);
    keyReal(out, "maxRadiusVariance", 0);
    keyReal(out, "minRadius", 0);
    keyReal(out, "minRadiusVariance", 0);
    keyReal(out, "particleLifespan", e.lifespan);
    keyReal(out, "particleLifespanVariance", e.lifespanVar);
    keyReal(out, "radialAccelVariance", 0);
    keyReal(out, "radialAcceleration", e.radialAccel);
    keyReal(out, "rotatePerSecond", 0);
    keyReal(out, "rotatePerSecondVariance", 0);
    keyReal(out, "rotationEnd", e.rotationEnd);
    keyReal(out, "rotationEndVariance", e.rotationEndVar);
    keyReal(out, "rotationStart", e.rotationStart);
    keyReal(out, "rotationStartVariance", e.rotationStartVar);
    keyReal(out, "sourcePositionVariancex", e.sourceVarX);
    keyReal(out, "sourcePositionVariancey", e.sourceVarY);
    // With the source at 0, 0 the birth box is centred on the emitter's own origin, and placing
    // the emitter places the whole effect.
    keyReal(out, "sourcePositionx", 0);
    keyReal(out, "sourcePositiony", 0);
    keyReal(out, "speed", e.speed);
    keyReal(out, "speedVariance", e.speedVar);
    keyColour(out, "startColor", e.start);
    keyColour(out, "startColorVariance", e.startVar);
    keyReal(out, "startParticleSize", e.startSize);
    keyReal(out, "startParticleSizeVariance", e.startSizeVar);
    keyReal(out, "tangentialAccelVariance", 0);
    keyReal(out, "tangentialAcceleration", e.tangentialAccel);
    key(out, "textureFileName", "<string>" + std::string(e.texture) + "</string>");
    out += "</dict>\n</plist>\n";
    return out;
}

}  // namespace

std::vector<ParticleDefinition> particleDefinitions() {
    std::vector<ParticleDefinition> out;
    // The table's character pointers become strings of their own here, and the text is built
    // afresh on each call.
    for (const auto& e : kEmitters) out.push_back({e.name, e.texture, plistOf(e)});
    return out;
}

// The textures: white or light shapes, tinted by the particles' colours.
void addParticleTextures(PictureBook& book) {
    // The painters are stored in the book and run after this function has returned, so they
    // capture the colour by value; a reference to this local would dangle.
    const Rgba white = hex(0xffffff);
    book.add("particle_sparkle.png", 32, 32, [white](Canvas& c) {
        c.star(16, 16, 15, 3.5, 4, white, 0);
        c.circle(16, 16, 4, white, 0);
    });
    book.add("particle_star.png", 32, 32, [white](Canvas& c) { c.star(16, 17, 15, 6.5, 5, white, 0); });
    book.add("particle_confetti.png", 16, 24, [white](Canvas& c) { c.roundRect(2, 2, 12, 20, 3, white, 0); });
    book.add("particle_steam.png", 32, 32, [](Canvas& c) {
        // The gradient runs from nearly opaque white in the centre to fully clear at 16 pixels,
        // the edge of the picture. Beyond that radius the last stop carries on, so the corners
        // stay clear and no square outline shows.
        cairo_pattern_t* p = cairo_pattern_create_radial(16, 16, 0, 16, 16, 16);
        cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 0.9);
        cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0);
        cairo_set_source(c.cr(), p);
        cairo_paint(c.cr());
        // The context holds its own reference to the pattern, so this gives up only the one made
        // above.
        cairo_pattern_destroy(p);
    });
    book.add("particle_crumb.png", 16, 16, [white](Canvas& c) {
        c.polygon({{3, 6}, {8, 2}, {14, 5}, {13, 12}, {6, 14}}, white, 0);
    });
    book.add("particle_heart.png", 32, 32, [white](Canvas& c) { c.heart(16, 17, 30, white, 0); });
    book.add("particle_zzz.png", 32, 32, [white](Canvas& c) { c.label("Z", 16, 16, 30, white, hex(0x223366, 0.6)); });
    book.add("particle_note.png", 32, 32, [white](Canvas& c) {
        c.ellipse(11, 25, 7, 5, white, 0);
        c.line(17, 25, 17, 4, white, 3);
        c.line(17, 4, 27, 9, white, 3);
    });
}
