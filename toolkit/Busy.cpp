/*
 * The guard lives in the node's own opacity, so any value but 255, even one left by an unrelated
 * fade, counts as busy.
 */
#include "toolkit/Busy.h"

#include "actions/Actions.h"
#include "scene/Node.h"

namespace {
constexpr uint8_t kReady = 255;
constexpr uint8_t kBusy = 250;  // hardly visible
}  // namespace

bool isReady(const vellum::Node* node) { return node->getOpacity() == kReady; }

void markBusy(vellum::Node* node, float seconds) {
    using namespace vellum;
    node->runAction(Sequence::create(FadeTo::create(0, kBusy), DelayTime::create(seconds), FadeTo::create(0, kReady)));
}
