/*
 * Records the multi-touch events that reach a node, so a test can compare them as short strings.
 * listenOn() fills events, and phases() formats them.
 */
#include "TouchLog.h"

#include "director/Director.h"

namespace desktop_test {

void TouchLog::listenOn(vellum::Node* node) {
    auto* l = vellum::EventListenerTouchAllAtOnce::create();
    // Makes one handler per phase. Each holds a pointer to this log, which must therefore stay in
    // place for as long as the listener can be called.
    auto record = [this](const char* phase) {
        return [this, phase](const std::vector<vellum::Touch*>& touches, vellum::Event*) {
            Entry e{phase, {}, {}};
            for (auto* t : touches) {
                e.ids.push_back(t->getID());
                e.at.push_back(t->getLocation());
            }
            events.push_back(e);
        };
    };
    l->onTouchesBegan = record("began");
    l->onTouchesMoved = record("moved");
    l->onTouchesEnded = record("ended");
    l->onTouchesCancelled = record("cancelled");
    vellum::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, node);
}

std::vector<std::string> TouchLog::phases() const {
    std::vector<std::string> out;
    for (auto& e : events) {
        std::string s = e.phase + " ";
        for (size_t i = 0; i < e.ids.size(); ++i) s += (i ? "," : "") + std::to_string(e.ids[i]);
        out.push_back(s);
    }
    return out;
}

}  // namespace desktop_test
