#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/Geometry.h"
#include "base/Ref.h"
#include "director/View.h"
#include "input/EventDispatcher.h"
#include "scheduler/Scheduler.h"

namespace vellum {

class Scene;

// Runs one scene. A frame: start (a pending scene replacement takes effect), queued input,
// timers and actions (unless paused), then the pool drains. replaceScene() takes effect at the
// start of the next frame.
class Director {
public:
    static Director* getInstance();
    static Director* peekInstance();  // null before first use; for destructors at exit

    Scheduler* getScheduler() { return &scheduler_; }
    ActionManager* getActionManager() { return &scheduler_.actionManager(); }
    EventDispatcher* getEventDispatcher() { return &dispatcher_; }

    View* getView() { return view_.get(); }
    void setView(std::unique_ptr<View> view) { view_ = std::move(view); }
    Size getWinSize() const;  // the design size once set, else the frame size

    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const { return running_.get(); }
    Scene* getNextScene() const { return next_.get(); }

    void pause() { paused_ = true; }
    void resume() { paused_ = false; }
    bool isPaused() const { return paused_; }
    void setAnimationInterval(double seconds) { interval_ = seconds; }
    double getAnimationInterval() const { return interval_; }
    void setDisplayStats(bool on) { displayStats_ = on; }
    bool isDisplayStats() const { return displayStats_; }

    // Input arriving between frames, delivered at the start of the next one.
    void queueTouches(TouchPhase phase, std::vector<EventDispatcher::TouchPoint> points);
    void queueKey(KeyCode key, bool pressed);
    // Every finger down at that point of the input is cancelled: the hosts queue it as the app
    // goes to the background, since the platform reports no more of those fingers.
    void queueCancelAllTouches();

    // One frame of dt seconds. `time` (seconds since launch) advances even while paused.
    void mainLoop(float dt);
    // Applies a pending scene change now (what the start of a frame does).
    void applyPendingScene();
    uint64_t frames() const { return frames_; }
    double time() const { return time_; }
    int scenesEntered() const { return scenesEntered_; }

    // Drops every scene, timer, action, listener and pending input: a clean engine for the next test.
    void reset();

private:
    Director();
    void setNextScene();

    Scheduler scheduler_;
    EventDispatcher dispatcher_;
    std::unique_ptr<View> view_;
    RefPtr<Scene> running_;
    RefPtr<Scene> next_;
    bool paused_ = false;
    bool sceneLeft_ = false;  // this frame: the cache lets go of the old scene's pictures once it is gone
    bool displayStats_ = false;
    double interval_ = 1.0 / 60;
    uint64_t frames_ = 0;
    double time_ = 0;
    int scenesEntered_ = 0;

    struct QueuedInput {
        bool isKey = false;
        bool cancelAll = false;
        TouchPhase phase = TouchPhase::Began;
        std::vector<EventDispatcher::TouchPoint> points;
        KeyCode key = KeyCode::Unknown;
        bool pressed = false;
    };
    std::vector<QueuedInput> input_;
};

}  // namespace vellum
