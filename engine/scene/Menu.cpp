/*
 * Runs a menu by touch: a finger going down picks the topmost enabled item under it, sliding moves
 * the highlight, and lifting over the highlighted item runs its call-back. One tracked finger owns
 * the highlight; a second one may wait beside it and win if the first turns out to be resting. The
 * listener is registered on entering the scene and taken off on leaving, which also drops both
 * fingers. Image items show their state by switching between two child sprites.
 */
#include "scene/Menu.h"

#include "base/Log.h"
#include "director/Director.h"
#include "input/EventDispatcher.h"
#include "scene/Sprite.h"

namespace vellum {

// ---------------------------------------------------------------- MenuItem

void MenuItem::activate() {
    if (!enabled_ || !callback_) return;
    RefPtr<MenuItem> keep(this);  // the call-back may remove the item
    // Runs a copy, so a call-back that replaces the item's own callback_ does not destroy the
    // function being executed.
    Callback cb = callback_;
    cb(this);
}

// ---------------------------------------------------------------- MenuItemImage

MenuItemImage* MenuItemImage::create(const std::string& normalFile, const std::string& selectedFile,
                                     Callback callback) {
    return createAutoreleased<MenuItemImage>(normalFile, selectedFile, std::move(callback));
}

bool MenuItemImage::init(const std::string& normalFile, const std::string& selectedFile, Callback callback) {
    setAnchorPoint({0.5f, 0.5f});
    setCallback(std::move(callback));
    setNormalImage(normalFile);
    setSelectedImage(selectedFile);
    return true;
}

void MenuItemImage::adopt(Sprite*& slot, Sprite* image) {
    if (slot == image) return;
    if (slot) removeChild(slot, true);
    slot = image;
    if (!image) return;
    image->setAnchorPoint({0, 0});
    image->setPosition(0, 0);
    // A child holds its own opacity and colour, so a picture arriving late takes over the item's
    // current ones; later changes reach it through the setters below.
    image->setOpacity(getOpacity());
    image->setColor(getColor());
    addChild(image);
}

void MenuItemImage::setNormalImage(Sprite* image) {
    if (!image) {
        log::error("MenuItemImage: a null normal picture was ignored");
        return;
    }
    adopt(normal_, image);
    setContentSize(image->getContentSize());
    showPictures();
}

void MenuItemImage::setNormalImage(const std::string& file) { setNormalImage(Sprite::create(file)); }

void MenuItemImage::setSelectedImage(Sprite* image) {
    adopt(selectedImage_, image);
    showPictures();
}

void MenuItemImage::setSelectedImage(const std::string& file) {
    setSelectedImage(file.empty() ? nullptr : Sprite::create(file));
}

void MenuItemImage::showPictures() {
    // An item without a selected picture goes on showing the normal one while pressed.
    bool showSelected = selected_ && selectedImage_;
    if (normal_) normal_->setVisible(!showSelected);
    if (selectedImage_) selectedImage_->setVisible(showSelected);
}

void MenuItemImage::selected() {
    MenuItem::selected();
    showPictures();
}

void MenuItemImage::unselected() {
    MenuItem::unselected();
    showPictures();
}

void MenuItemImage::setOpacity(uint8_t opacity) {
    Node::setOpacity(opacity);
    for (Sprite* s : {normal_, selectedImage_})
        if (s) s->setOpacity(opacity);
}

void MenuItemImage::setColor(Color3B color) {
    Node::setColor(color);
    for (Sprite* s : {normal_, selectedImage_})
        if (s) s->setColor(color);
}

// ---------------------------------------------------------------- Menu

Menu* Menu::create() { return createAutoreleased<Menu>(); }
Menu* Menu::createWithItem(MenuItem* item) { return createWithArray({item}); }
Menu* Menu::createWithArray(const std::vector<MenuItem*>& items) { return createAutoreleased<Menu>(items); }

bool Menu::init() {
    Size win = Director::getInstance()->getWinSize();
    setIgnoreAnchorForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(win);
    setPosition(win.width / 2, win.height / 2);

    listener_ = EventListenerTouchOneByOne::create();
    listener_->setSwallowTouches(true);
    listener_->onTouchBegan = [this](Touch* t, Event*) { return touchBegan(t); };
    listener_->onTouchMoved = [this](Touch* t, Event*) { touchMoved(t); };
    listener_->onTouchEnded = [this](Touch* t, Event*) { touchEnded(t); };
    listener_->onTouchCancelled = [this](Touch* t, Event*) { touchCancelled(t); };
    return true;
}

bool Menu::init(const std::vector<MenuItem*>& items) {
    if (!init()) return false;
    for (MenuItem* item : items) {
        if (item)
            addChild(item);
        else
            log::error("Menu: a null item was left out");
    }
    return true;
}

void Menu::onEnter() {
    Node::onEnter();
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener_.get(), this);
}

void Menu::onExit() {
    Director::getInstance()->getEventDispatcher()->removeEventListener(listener_.get());
    // Unselects the held item, so it does not come back highlighted when the menu enters again;
    // the listener is kept for that.
    letGo();
    stopWaiting();
    Node::onExit();
}

bool Menu::shownOnScreen() const {
    for (const Node* n = this; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

MenuItem* Menu::itemAt(Vec2 worldPoint) const {
    Vec2 local = convertToNodeSpace(worldPoint);
    const auto& kids = getChildren();
    MenuItem* best = nullptr;
    // The item drawn last is on top: highest z, and the later of equal ones.
    for (Node* child : kids) {
        auto* item = dynamic_cast<MenuItem*>(child);
        if (!item || !item->isVisible() || !item->isEnabled() || !item->boundingBox().containsPoint(local)) continue;
        // The >= lets the later child win a tie: with z 0, 2, 2 the third is taken.
        if (!best || item->getLocalZOrder() >= best->getLocalZOrder()) best = item;
    }
    return best;
}

bool Menu::touchBegan(Touch* touch) {
    auto* dispatcher = Director::getInstance()->getEventDispatcher();
    // A finger whose end never reached us (it ended while input was off) is let go.
    if (tracked_ && !dispatcher->isTouchDown(tracked_.get())) letGo();
    if (waiting_ && !dispatcher->isTouchDown(waiting_.get())) stopWaiting();
    if (!enabled_ || !shownOnScreen()) return false;
    MenuItem* item = itemAt(touch->getLocation());
    if (!item) return false;
    if (tracked_) {
        // A finger that has moved and is over an item is in use, so the new one only waits; one
        // that never moved, or is off every item, gives way at once.
        if (pressed_ && tracked_->moveCount() > 0) {
            // A third finger replaces the waiting one, whose end then matches neither touch and
            // does nothing.
            waiting_ = touch;
            waitingItem_ = item;
            // Compared when the waiting finger lifts: 3 now and 3 then means the tracked one
            // rested, 5 then means it is still in use and the tap is dropped.
            trackedMovesAtWait_ = tracked_->moveCount();
            return true;
        }
        letGo();
    }
    stopWaiting();
    track(touch, item);
    return true;
}

void Menu::track(Touch* touch, MenuItem* item) {
    tracked_ = touch;
    pressed_ = item;
    item->selected();
}

void Menu::touchMoved(Touch* touch) {
    if (touch != tracked_.get()) return;
    // Null off every item, which clears the highlight; sliding back on sets it again, and sliding
    // to another item moves it there.
    MenuItem* item = itemAt(touch->getLocation());
    if (item == pressed_.get()) return;
    if (pressed_) pressed_->unselected();
    pressed_ = item;
    if (item) item->selected();
}

void Menu::touchEnded(Touch* touch) {
    RefPtr<Menu> keep(this);  // the call-back may take the menu out of the scene
    RefPtr<MenuItem> item;
    if (touch == waiting_.get()) {
        // The tracked finger stayed still all the while (or is gone): it gives way to this tap.
        bool takesOver = !tracked_ || tracked_->moveCount() == trackedMovesAtWait_;
        item = waitingItem_;
        stopWaiting();
        if (!takesOver) return;
        letGo();
    } else if (touch == tracked_.get()) {
        item = pressed_;
        letGo();
    } else {
        return;
    }
    // The finger's own state is reset before the call-back runs, as that may remove the item or
    // the menu. The finger must lift over the same item, which is looked up again because it may
    // have been hidden, disabled or moved since.
    if (item && enabled_ && item.get() == itemAt(touch->getLocation())) item->activate();
}

void Menu::touchCancelled(Touch* touch) {
    if (touch == tracked_.get()) letGo();
    if (touch == waiting_.get()) stopWaiting();
}

// Later moves and the end of this finger are then ignored, since they no longer match tracked_.
void Menu::letGo() {
    if (pressed_) pressed_->unselected();
    pressed_ = nullptr;
    tracked_ = nullptr;
}

void Menu::stopWaiting() {
    waiting_ = nullptr;
    waitingItem_ = nullptr;
}

}  // namespace vellum
