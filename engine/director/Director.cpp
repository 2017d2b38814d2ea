/*
 * Owns the frame loop and the running scene. Requests only store a scene or append to the input
 * queue; mainLoop then applies the scene change, delivers input, ticks the scheduler and drains
 * the pool, in that order. setNextScene pairs enter and exit calls across plain scenes and
 * transitions, whose incoming scene is entered by the transition itself and must not be entered
 * twice.
 */
#include "director/Director.h"

#include "base/Events.h"
#include "director/Transition.h"
#include "media/Texture.h"
#include "scene/Scene.h"

namespace vellum {

namespace {
Director*& instanceSlot() {
    static Director* d = nullptr;
    return d;
}
}  // namespace

Director* Director::getInstance() {
    Director*& d = instanceSlot();
    // Never destroyed: nodes released during process exit still reach it safely.
    if (!d) d = new Director();
    return d;
}

Director* Director::peekInstance() { return instanceSlot(); }

Director::Director() : view_(std::make_unique<View>()) {}

Size Director::getWinSize() const {
    if (view_ && view_->hasDesignResolution()) return view_->getDesignResolutionSize();
    // The fixed size serves only when setView was handed a null view.
    return view_ ? view_->getFrameSize() : Size{1024, 768};
}

void Director::runWithScene(Scene* scene) { replaceScene(scene); }

void Director::replaceScene(Scene* scene) {
    if (!scene) return;
    next_ = scene;
}

void Director::applyPendingScene() {
    if (next_) setNextScene();
}

void Director::setNextScene() {
    RefPtr<Scene> old = running_;
    RefPtr<Scene> incoming = next_;
    // Cleared before any scene callback runs, so a replaceScene made inside one stays pending for
    // the next frame.
    next_ = nullptr;
    auto* oldTransition = dynamic_cast<TransitionScene*>(old.get());
    auto* newTransition = dynamic_cast<TransitionScene*>(incoming.get());
    // True when a transition hands over to its own incoming scene. For a fade from A to B, the
    // first change runs the transition, which enters B; finish() then queues B, and this second
    // change only retires the transition.
    bool alreadyEntered = oldTransition && oldTransition->getInScene() == incoming.get();

    if (newTransition) {
        // The outgoing scene keeps running under the transition until it finishes.
        Scene* out = oldTransition ? oldTransition->getInScene() : old.get();
        // Cutting one transition short with another makes the first one's incoming scene the
        // outgoing scene of the second. The first must exit before the second enters: its onExit
        // turns dispatching on, and the new onEnter turns it off again.
        if (oldTransition) {
            oldTransition->onExit();
            oldTransition->cleanup();
        }
        newTransition->setOutScene(out);
    } else if (old) {
        old->onExitTransitionDidStart();
        old->onExit();
        old->cleanup();
        if (oldTransition && !alreadyEntered && oldTransition->getInScene()) {
            // A transition cut short by another change: its incoming scene leaves too.
            oldTransition->getInScene()->onExit();
            oldTransition->getInScene()->cleanup();
        }
    }

    running_ = incoming;
    // Not set when a transition starts, since the old scene is still drawn under it.
    if (old && !newTransition) sceneLeft_ = true;
    if (!alreadyEntered) {
        running_->onEnter();
        running_->onEnterTransitionDidFinish();
        Scene* shown = newTransition ? newTransition->getInScene() : running_.get();
        ++scenesEntered_;
        Events::instance().emit("scene", {{"name", shown ? shown->sceneName() : std::string("Scene")}});
    }
}

void Director::queueTouches(TouchPhase phase, std::vector<EventDispatcher::TouchPoint> points) {
    QueuedInput q;
    q.phase = phase;
    q.points = std::move(points);
    input_.push_back(std::move(q));
}

void Director::queueKey(KeyCode key, bool pressed) {
    QueuedInput q;
    q.isKey = true;
    q.key = key;
    q.pressed = pressed;
    input_.push_back(std::move(q));
}

void Director::queueCancelAllTouches() {
    QueuedInput q;
    q.cancelAll = true;
    input_.push_back(std::move(q));
}

void Director::mainLoop(float dt) {
    ++frames_;
    time_ += dt;
    Events::instance().setTime(time_);
    scheduler_.beginFrame();
    applyPendingScene();

    std::vector<QueuedInput> input;
    // Input queued by a handler lands in the emptied queue and waits for the next frame.
    input.swap(input_);
    for (auto& q : input) {
        if (q.cancelAll)
            dispatcher_.cancelAllTouches();
        else if (q.isKey)
            dispatcher_.handleKey(q.key, q.pressed);
        else
            dispatcher_.handleTouches(q.phase, q.points);
    }

    if (!paused_) scheduler_.tick(dt);
    // Pictures decoded in the background join the cache on this thread.
    TextureCache::instance().pump();
    AutoreleasePool::current().drain();
    // Runs after the drain, when objects kept alive by the pool alone are already gone.
    if (sceneLeft_) {
        sceneLeft_ = false;
        TextureCache::instance().releaseAfterSceneSwitch();
    }
}

void Director::reset() {
    next_ = nullptr;
    if (running_) {
        RefPtr<Scene> old = running_;
        // Scene callbacks below see no running scene, while the local reference keeps this one
        // alive.
        running_ = nullptr;
        if (auto* t = dynamic_cast<TransitionScene*>(old.get())) {
            // A transition's own exit retires just the outgoing scene, so the incoming one is
            // taken down here.
            if (t->getInScene() && t->getInScene()->isRunning()) {
                t->getInScene()->onExit();
                t->getInScene()->cleanup();
            }
        }
        if (old->isRunning()) old->onExit();
        old->cleanup();
    }
    input_.clear();
    scheduler_.clear();
    dispatcher_.removeAllEventListeners();
    // A transition dropped halfway may have left dispatching off.
    dispatcher_.setEnabled(true);
    AutoreleasePool::current().drain();
    paused_ = false;
    sceneLeft_ = false;
    frames_ = 0;
    time_ = 0;
    scenesEntered_ = 0;
    interval_ = 1.0 / 60;
    Events::instance().setTime(0);
}

}  // namespace vellum
