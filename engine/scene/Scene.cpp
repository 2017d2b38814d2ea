/*
 * Scenes and layers start as nodes the size of the director's window, read once in init(), by one
 * shared helper.
 */
#include "scene/Scene.h"

#include "director/Director.h"

namespace vellum {

namespace {
void makeFullWindow(Node* n) {
    n->setIgnoreAnchorForPosition(true);
    n->setAnchorPoint({0.5f, 0.5f});
    n->setContentSize(Director::getInstance()->getWinSize());
}
}  // namespace

Scene* Scene::create() { return createAutoreleased<Scene>(); }

bool Scene::init() {
    makeFullWindow(this);
    return true;
}

std::string Scene::sceneName() const {
    // Only direct children are searched; a scene without a layer goes by its own class.
    for (Node* c : getChildren())
        if (dynamic_cast<Layer*>(c)) return c->typeName();
    return typeName();
}

Layer* Layer::create() { return createAutoreleased<Layer>(); }

bool Layer::init() {
    makeFullWindow(this);
    return true;
}

}  // namespace vellum
