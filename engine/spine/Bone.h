#pragma once
#include <cmath>
#include <vector>

#include "base/Geometry.h"
#include "spine/SkeletonData.h"

namespace vellum::skel {

// A bone of a posed skeleton. The local pose (x, y, rotation in degrees counter-clockwise,
// scale, shear) is what animations set; the world transform maps the bone's space to the
// skeleton's: (x, y) -> (a x + b y + worldX, c x + d y + worldY). The applied pose (ax ...) is
// the local pose the world transform was last made from; constraints that move the world
// transform leave it stale until it is read back from the world transform.
struct Bone {
    const BoneData* data = nullptr;
    Bone* parent = nullptr;
    std::vector<Bone*> children;
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, shearX = 0, shearY = 0;
    float ax = 0, ay = 0, arotation = 0, ascaleX = 1, ascaleY = 1, ashearX = 0, ashearY = 0;
    float a = 1, b = 0, c = 0, d = 1, worldX = 0, worldY = 0;
    bool appliedValid = true;
    bool active = true;  // false: a skin bone whose skin is not set; not updated
    bool sorted = false;  // scratch for building the update order

    void setToSetupPose();
    // Needs the parent's world transform to be current.
    void updateWorldTransform() { updateWorldTransform(x, y, rotation, scaleX, scaleY, shearX, shearY); }
    void updateWorldTransform(float x, float y, float rotation, float scaleX, float scaleY, float shearX,
                              float shearY);
    // Reads the applied pose back from the world transform.
    void updateAppliedTransform();
    void applyLocalAsApplied() {
        ax = x, ay = y, arotation = rotation, ascaleX = scaleX, ascaleY = scaleY, ashearX = shearX, ashearY = shearY;
        appliedValid = true;
    }
    // Direction of the bone's x axis in the skeleton, degrees counter-clockwise.
    float worldRotation() const { return radToDeg(std::atan2(c, a)); }
    float worldScaleX() const { return std::hypot(a, c); }
    float worldScaleY() const { return std::hypot(b, d); }
    Vec2 localToWorld(Vec2 p) const { return {p.x * a + p.y * b + worldX, p.x * c + p.y * d + worldY}; }
    // Turns the world transform by the angle of this cosine and sine.
    void rotateWorld(float cos, float sin) {
        float ra = a, rb = b, rc = c, rd = d;
        a = cos * ra - sin * rc;
        b = cos * rb - sin * rd;
        c = sin * ra + cos * rc;
        d = sin * rb + cos * rd;
    }
};

}  // namespace vellum::skel
