#pragma once
#include <functional>
#include <string>
#include <vector>

#include "input/Listeners.h"
#include "scene/Node.h"

namespace vellum {

class Sprite;

// Something a menu can press: a call-back, an enabled flag and a selected state.
class MenuItem : public Node {
public:
    using Callback = std::function<void(Ref*)>;

    void setCallback(Callback callback) { callback_ = std::move(callback); }
    // Calls the call-back with this item, if enabled.
    virtual void activate();
    virtual void selected() { selected_ = true; }
    virtual void unselected() { selected_ = false; }
    bool isSelected() const { return selected_; }
    virtual void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

protected:
    Callback callback_;
    bool selected_ = false;
    bool enabled_ = true;
};

// A button of two pictures: the normal one, and the selected one shown while a finger is on it
// (an empty file name means there is none, and the normal picture stays). The item's content size
// is its normal picture's; the pictures are its children and take its opacity and colour.
class MenuItemImage : public MenuItem {
public:
    static MenuItemImage* create(const std::string& normalFile, const std::string& selectedFile,
                                 Callback callback = {});
    using MenuItem::init;  // the plain init() stays callable beside this one
    bool init(const std::string& normalFile, const std::string& selectedFile, Callback callback);

    void setNormalImage(Sprite* image);  // null is ignored: an item always has a picture
    void setNormalImage(const std::string& file);
    void setSelectedImage(Sprite* image);  // null removes it
    void setSelectedImage(const std::string& file);
    Sprite* getNormalImage() const { return normal_; }
    Sprite* getSelectedImage() const { return selectedImage_; }

    void selected() override;
    void unselected() override;
    void setOpacity(uint8_t opacity) override;
    void setColor(Color3B color) override;

private:
    void adopt(Sprite*& slot, Sprite* image);
    void showPictures();

    Sprite* normal_ = nullptr;          // children of this item
    Sprite* selectedImage_ = nullptr;
};

// A full-window node, placed by its lower-left corner (at the window's centre until moved), that
// presses its items. It claims a touch that lands on a visible, enabled item (the menu and its
// parents visible too), shows that item selected while the finger is on it, and calls the item's
// call-back when the touch ends on it. Its listener swallows claimed touches and exists while the
// menu is in the running scene.
//
// A finger whose end was lost looks the same as one held still, so a second finger on an item
// never meets a dead menu: it takes over at once from a tracked finger that presses nothing or
// has not moved since it went down, and from one sliding on an item if that one stays still
// until the second lifts (the second's lift then presses as a tap does).
class Menu : public Node {
public:
    static Menu* create();
    static Menu* createWithItem(MenuItem* item);
    static Menu* createWithArray(const std::vector<MenuItem*>& items);
    template <class... Items>
        requires(sizeof...(Items) > 0)
    static Menu* create(Items*... items) {
        return createWithArray({static_cast<MenuItem*>(items)...});
    }
    bool init() override;
    bool init(const std::vector<MenuItem*>& items);

    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    // The top-most visible, enabled item under a point given in world space; null if none.
    MenuItem* itemAt(Vec2 worldPoint) const;

    void onEnter() override;
    void onExit() override;

private:
    bool touchBegan(Touch* touch);
    void touchMoved(Touch* touch);
    void touchEnded(Touch* touch);
    void touchCancelled(Touch* touch);
    void track(Touch* touch, MenuItem* item);
    void letGo();      // lets go of the tracked finger
    void stopWaiting();  // and of the one waiting to take over
    bool shownOnScreen() const;

    RefPtr<EventListenerTouchOneByOne> listener_;
    RefPtr<MenuItem> pressed_;  // the item under the tracked finger, shown selected
    RefPtr<Touch> tracked_;     // the finger being followed, if any
    RefPtr<Touch> waiting_;     // a second finger that takes over if the tracked one stays still
    RefPtr<MenuItem> waitingItem_;
    unsigned long trackedMovesAtWait_ = 0;
    bool enabled_ = true;
};

}  // namespace vellum
