#pragma once
#include <memory>
#include <string>

#include "spine/SkeletonData.h"

namespace vellum::skel {

class Atlas;

// Reads a skeleton exported as JSON by the 3.x editors (skins as an object, or as an array from
// 3.8 on). Regions come from `atlas`; `scale` multiplies every length and position.
//
// A file that is not JSON, or whose bones, slots or skins do not hold together, gives null and
// the reason in `error`. Smaller faults are logged once each and cost only their part: an
// attachment whose region the atlas lacks is left out, a constraint that cannot work is left
// out, an animation with a bad key is skipped. An export of a later editor generation (4.x) is
// refused as a whole: null, with `unsupported` set.
std::shared_ptr<SkeletonData> readSkeletonJson(const std::string& text, const std::string& file,
                                               std::shared_ptr<const Atlas> atlas, float scale, std::string& error,
                                               bool* unsupported = nullptr);

}  // namespace vellum::skel
