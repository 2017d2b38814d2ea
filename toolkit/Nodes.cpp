/*
 * Builds nodes and listeners already attached to their parent or owner, and returns them for
 * further set-up. The listener helpers copy the given functions into their lambdas, so the
 * caller's own objects may go out of scope.
 */
#include "toolkit/Nodes.h"

#include <cstdio>

#include "director/Director.h"
#include "input/EventDispatcher.h"
#include "scene/Sprite.h"
#include "spine/SkeletonAnimation.h"

using namespace vellum;

Sprite* addSprite(Node* parent, const std::string& file, Vec2 at, int z) {
    auto* s = Sprite::create(file);
    s->setPosition(at);
    parent->addChild(s, z);
    return s;
}

SkeletonAnimation* addSkeleton(Node* parent, const std::string& name, Vec2 at, float sx, float sy, int z) {
    auto* sk = SkeletonAnimation::createWithJsonFile(name + ".json", name + ".atlas", 1.0f);
    sk->setPosition(at);
    sk->setScale(sx, sy);
    parent->addChild(sk, z);
    return sk;
}

// Gives "Level_3.png" for "Level_%d.png" and 3; the unused second number is ignored. The pattern
// may hold at most two int conversions, and a result over 127 characters is cut to fit the buffer.
std::string fileName(const char* pattern, int a, int b) {
    char buf[128];
    std::snprintf(buf, sizeof buf, pattern, a, b);
    return buf;
}

EventListenerKeyboard* addKeyListener(Node* owner, std::function<void(KeyCode)> onReleased) {
    auto* l = EventListenerKeyboard::create();
    l->onKeyReleased = [onReleased](KeyCode k, Event*) { onReleased(k); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, owner);
    l->setEnabled(false);
    return l;
}

// All three functions must be set, as calling an empty std::function throws. The ended function
// serves both release and cancel, so it cannot tell them apart.
EventListenerTouchOneByOne* addTouchListener(Node* owner, std::function<bool(Touch*)> began,
                                             std::function<void(Touch*)> moved, std::function<void(Touch*)> ended) {
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [began](Touch* t, Event*) { return began(t); };
    l->onTouchMoved = [moved](Touch* t, Event*) { moved(t); };
    l->onTouchEnded = [ended](Touch* t, Event*) { ended(t); };
    l->onTouchCancelled = [ended](Touch* t, Event*) { ended(t); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, owner);
    return l;
}
