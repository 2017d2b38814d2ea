/*
 * Checks a menu by sending touches through the director, as the platform would, and counting how
 * often the item's callback runs. Each touch is queued and then one frame is run, so the
 * dispatcher has handled it before the next one follows. The tests cover where the item can be
 * hit, which picture it shows, what listeners below get to see, and how the menu recovers when a
 * finger's end is lost. The tables of cases reuse one menu, so state left by one case meets the
 * next.
 */
#include <functional>

#include "MediaTest.h"
#include "input/EventDispatcher.h"
#include "scene/Menu.h"
#include "scene/Sprite.h"

using namespace vellum;

namespace {

// One 40 x 30 button at (0, 0) in a menu at (810, 384): on screen it spans x 790..830, y 369..399.
class MenuTest : public MediaTest {
protected:
    void SetUp() override {
        MediaTest::SetUp();
        holder = Layer::create();
        scene->addChild(holder);
        // The count goes up in the callback itself, which also checks that the sender is the item
        // and not the menu.
        item = MenuItemImage::create("box_40x30.png", "box_16x24.png", [this](Ref* sender) {
            ++presses;
            EXPECT_EQ(sender, item);
        });
        menu = Menu::createWithItem(item);
        menu->setPosition(810, 384);
        holder->addChild(menu);
    }

public:  // the tables of cases below reach in
    void setInput(bool on) { director()->getEventDispatcher()->setEnabled(on); }
    void touch(TouchPhase phase, Vec2 at, int id = 0) {
        director()->queueTouches(phase, {{id, at}});
        // Without a frame between them, the press and the release of a tap would be handled
        // together.
        frames(1);
    }
    void tap(Vec2 down, Vec2 up) {
        touch(TouchPhase::Began, down);
        touch(TouchPhase::Ended, up);
    }
    bool showsSelected() const {
        // Both halves matter: the selected picture must not merely lie on top of the normal one.
        return item->getSelectedImage()->isVisible() && !item->getNormalImage()->isVisible();
    }

    // kOn is a little off the centre, so the small slides added to it below stay on the item; kOff
    // is 90 to the left of its edge.
    static constexpr Vec2 kOn{815, 390}, kOff{700, 384};
    Layer* holder = nullptr;
    MenuItemImage* item = nullptr;
    Menu* menu = nullptr;
    int presses = 0;
};

}  // namespace

TEST_F(MenuTest, AnItemAtTheOriginIsCentredOnTheMenusPosition) {
    EXPECT_EQ(menu->convertToWorldSpace(item->getPosition()), Vec2(810, 384));
    EXPECT_EQ(item->getContentSize(), Size(40, 30));
    // The lower-left corner itself still hits; x 831 is one past the right edge at 830.
    EXPECT_EQ(menu->itemAt({790, 369}), item);
    EXPECT_EQ(menu->itemAt({831, 384}), nullptr);
}

TEST_F(MenuTest, TheCallBackRunsOnlyOnAReleaseInsideAVisibleEnabledItem) {
    struct Case {
        const char* what;
        std::function<void(MenuTest&)> setup;
        Vec2 down, up;
        int presses;
    };
    // From the fourth case on, the tap is a good one and the setup spoils a single condition.
    // Scale 0 leaves the item visible and enabled but without any area to hit.
    const Case cases[] = {
        {"press and release on it", [](MenuTest&) {}, kOn, kOn, 1},
        {"released off it", [](MenuTest&) {}, kOn, kOff, 0},
        {"pressed off it, released on it", [](MenuTest&) {}, kOff, kOn, 0},
        {"item hidden", [](MenuTest& t) { t.item->setVisible(false); }, kOn, kOn, 0},
        {"item disabled", [](MenuTest& t) { t.item->setEnabled(false); }, kOn, kOn, 0},
        {"menu disabled", [](MenuTest& t) { t.menu->setEnabled(false); }, kOn, kOn, 0},
        {"a parent hidden", [](MenuTest& t) { t.holder->setVisible(false); }, kOn, kOn, 0},
        {"scaled to nothing", [](MenuTest& t) { t.item->setScale(0); }, kOn, kOn, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        presses = 0;
        // Undoes what the previous setup changed, so that each case differs from a working menu in
        // one thing only.
        item->setVisible(true);
        item->setEnabled(true);
        item->setScale(1);
        menu->setEnabled(true);
        holder->setVisible(true);
        c.setup(*this);
        tap(c.down, c.up);
        EXPECT_EQ(presses, c.presses);
        // An item must not stay selected, even when the press ended elsewhere or was refused.
        EXPECT_FALSE(item->isSelected());
    }
}

TEST_F(MenuTest, TheSelectedPictureShowsWhileTheFingerIsOnTheItem) {
    touch(TouchPhase::Began, kOn);
    EXPECT_TRUE(showsSelected());
    touch(TouchPhase::Moved, kOff);
    EXPECT_FALSE(showsSelected());
    EXPECT_FALSE(item->isSelected());
    // Sliding off does not end the press: the same finger can come back, and its release then
    // counts.
    touch(TouchPhase::Moved, kOn);
    EXPECT_TRUE(showsSelected());
    touch(TouchPhase::Ended, kOn);
    EXPECT_FALSE(showsSelected());
    EXPECT_EQ(presses, 1);
}

TEST_F(MenuTest, AClaimedTouchIsHiddenFromListenersBelow) {
    int below = 0;
    auto* l = EventListenerTouchOneByOne::create();
    // Counts the touch and claims it; the comma expression returns true.
    l->onTouchBegan = [&](Touch*, Event*) { return ++below, true; };
    director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, holder);
    tap(kOn, kOn);
    EXPECT_EQ(below, 0);
    // The menu leaves a touch beside its item alone, so it reaches the listener on the layer.
    tap(kOff, kOff);
    EXPECT_EQ(below, 1);
    EXPECT_EQ(presses, 1);
}

TEST_F(MenuTest, ReplacedPicturesSetTheItemsSizeAndTakeItsOpacity) {
    // Set before the pictures are replaced, so the new ones have to take it over from the item.
    item->setOpacity(100);
    item->setNormalImage("box_16x24.png");
    item->setSelectedImage(Sprite::create("box_40x30.png"));
    EXPECT_EQ(item->getContentSize(), Size(16, 24));
    EXPECT_EQ(item->getNormalImage()->getTextureFile(), "box_16x24.png");
    EXPECT_EQ(item->getNormalImage()->getOpacity(), 100);
    EXPECT_EQ(item->getSelectedImage()->getOpacity(), 100);
    // Two children means the old pictures were removed, not just covered.
    EXPECT_EQ(item->getChildrenCount(), 2u);
    // The hit area follows: 16 wide around x 810.
    EXPECT_EQ(menu->itemAt({815, 384}), item);
    EXPECT_EQ(menu->itemAt({820, 384}), nullptr);
}

TEST_F(MenuTest, AMenuTakenAwayByItsOwnCallBackStopsListening) {
    // Takes the place of the fixture's callback and removes the menu's layer while the release is
    // still being handled.
    item->setCallback([this](Ref*) {
        ++presses;
        holder->removeFromParent();
    });
    tap(kOn, kOn);
    EXPECT_EQ(presses, 1);
    tap(kOn, kOn);
    EXPECT_EQ(presses, 1);
    // A listener left behind would keep receiving touches for a menu that is off the scene.
    EXPECT_EQ(director()->getEventDispatcher()->listenerCount(), 0u);
}

TEST_F(MenuTest, ATouchWhoseEndNeverArrivesDoesNotDeadenTheMenu) {
    struct Case {
        const char* what;
        std::function<void(MenuTest&)> lose;  // a press whose end the menu never hears
    };
    // Each case leaves a press open in its own way, and the tap that follows must count exactly
    // once. Finger 0 is the one that taps, so the cases with finger 7 also need the menu to let go
    // of another finger.
    const Case cases[] = {
        {"the same id goes down again", [](MenuTest& t) { t.touch(TouchPhase::Began, kOn); }},
        {"it ends while input is off",
         [](MenuTest& t) {
             t.touch(TouchPhase::Began, kOn);
             t.setInput(false);
             t.touch(TouchPhase::Ended, kOn);
             t.setInput(true);
         }},
        // Another finger whose end is lost: the next tap takes over from it.
        {"another finger stays on it", [](MenuTest& t) { t.touch(TouchPhase::Began, kOn, 7); }},
        {"another finger slid off first",
         [](MenuTest& t) {
             t.touch(TouchPhase::Began, kOn, 7);
             t.touch(TouchPhase::Moved, kOff, 7);
         }},
        {"another finger slid on it",
         [](MenuTest& t) {
             t.touch(TouchPhase::Began, kOn, 7);
             t.touch(TouchPhase::Moved, kOn + Vec2(3, 2), 7);
         }},
        {"another finger, then the app went away",
         [](MenuTest& t) {
             t.touch(TouchPhase::Began, kOn, 7);
             t.touch(TouchPhase::Moved, kOn + Vec2(3, 2), 7);
             // No frame runs after this, so the cancel is still waiting when the tap's press is
             // queued behind it.
             t.director()->queueCancelAllTouches();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        presses = 0;
        c.lose(*this);
        tap(kOn, kOn);
        EXPECT_EQ(presses, 1);
        EXPECT_FALSE(item->isSelected());
    }
}

TEST_F(MenuTest, AFingerSlidingOnTheItemKeepsItWhileASecondOneTaps) {
    touch(TouchPhase::Began, kOn, 7);
    touch(TouchPhase::Moved, kOn + Vec2(2, 0), 7);
    // The second press alone does not decide who owns the item. In the lost-finger cases finger 7
    // is silent from here on and the tap wins; here it moves again, which keeps its claim.
    touch(TouchPhase::Began, kOn, 0);
    touch(TouchPhase::Moved, kOn + Vec2(4, 0), 7);  // the first finger is alive
    touch(TouchPhase::Ended, kOn, 0);
    // The release of the second finger is not a press, because the first one still holds the item.
    EXPECT_EQ(presses, 0);
    EXPECT_TRUE(showsSelected());
    touch(TouchPhase::Ended, kOn, 7);
    EXPECT_EQ(presses, 1);
    EXPECT_FALSE(item->isSelected());
}
