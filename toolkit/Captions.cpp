/*
 * Keeps at most one caption node, tied to the id of the effect it belongs to. A new voice line, a
 * stop call, the node's frame check or its leaving the scene all lead to end(), which clears both
 * and emits "caption_end".
 */
#include "toolkit/Captions.h"

#include "base/Events.h"
#include "director/Director.h"
#include "director/Transition.h"
#include "media/AudioEngine.h"
#include "scene/Scene.h"
#include "toolkit/CaptionTable.h"

using namespace vellum;

namespace {
constexpr int kCaptionZ = 100000;  // above everything a scene holds
}

Captions& Captions::instance() {
    static Captions* captions = new Captions();  // outlives the nodes released at exit
    return *captions;
}

void Captions::attach() { AudioEngine::instance().setEffectObserver(this); }

void Captions::setEnabled(bool on) {
    enabled_ = on;
    if (!on) end(true);
}

// The scene a child sees: during a transition, the one it brings in.
Scene* Captions::shownScene() {
    Scene* running = Director::getInstance()->getRunningScene();
    if (auto* t = dynamic_cast<TransitionScene*>(running); t && t->getInScene()) return t->getInScene();
    return running;
}

void Captions::effectStarted(unsigned id, const std::string& file, const std::string& language) {
    if (!enabled_) return;
    const char* text = captionFor(file.c_str(), language.empty() ? kEnglish : languageIndex(language).value_or(kEnglish));
    if (!text) return;
    Scene* scene = shownScene();
    // A line that cannot play (its file is missing) shows nothing.
    if (!scene || !AudioEngine::instance().isEffectPlaying(id)) return;
    // This waits until the early returns are past, so a sound without a caption leaves the old one
    // standing. It must come before the new id is stored, because end() sets effectId_ to 0.
    end(true);
    effectId_ = id;
    node_ = CaptionNode::create(text);
    scene->addChild(node_.get(), kCaptionZ);
    Events::instance().emit("caption", {{"text", text}});
}

void Captions::effectStopped(unsigned id) {
    if (node_ && id == effectId_) end(true);
}

void Captions::allEffectsStopped() { end(true); }

void Captions::frame() {
    if (!node_) return;
    if (node_->getParent() != shownScene() || !AudioEngine::instance().isEffectPlaying(effectId_)) end(true);
}

void Captions::nodeLeft(CaptionNode* node) {
    if (node == node_.get()) end(false);
}

void Captions::end(bool remove) {
    if (!node_) return;
    // The local reference keeps the node alive while node_ is cleared. Removal leads through
    // onExit to nodeLeft, which then finds no match, so "caption_end" is emitted once.
    RefPtr<CaptionNode> node = node_;
    node_ = nullptr;
    effectId_ = 0;
    Events::instance().emit("caption_end");
    if (remove) node->removeFromParent();
}
