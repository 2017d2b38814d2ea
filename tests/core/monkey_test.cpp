#include <vector>

#include "scene/Menu.h"
#include "sim/MonkeyTargets.h"
#include "support/EngineTest.h"

using namespace vellum;

namespace {

using MonkeyTest = EngineTest;

const Size kScreen{1024, 768};

Node* box(Node* parent, Rect r) {
    auto* n = Node::create();
    n->setContentSize(r.size);
    n->setPosition(r.origin);
    parent->addChild(n);
    return n;
}

}  // namespace

// The monkey aims at what shows: nodes drawn on screen, in screen space, clipped to it; menu
// buttons are marked, as they are its way out of a screen.
TEST_F(MonkeyTest, TargetsAreTheOnScreenBoxesOfTheNodesThatShow) {
    box(scene, {100, 100, 50, 40});
    Node* hidden = box(scene, {300, 300, 50, 50});
    hidden->setVisible(false);
    box(hidden, {0, 0, 20, 20});  // under a hidden parent: not shown either
    box(scene, {500, 500, 60, 60})->setOpacity(0);
    box(scene, {0, 0, 1024, 768});              // a background: most of the screen
    box(scene, {1000, 700, 100, 100});          // half off the screen
    Node* scaled = box(scene, {200, 600, 10, 10});
    scaled->setScale(3);                        // turns about its anchor (0, 0)
    auto* item = createAutoreleased<MenuItem>();
    item->setContentSize({40, 30});
    auto* menu = Menu::createWithItem(item);
    menu->setPosition(0, 0);
    item->setPosition(700, 100);
    scene->addChild(menu);

    std::vector<Rect> boxes;
    std::vector<bool> buttons;
    for (const auto& t : monkeyTargets(scene, kScreen)) {
        boxes.push_back(t.box);
        buttons.push_back(t.menuItem);
    }
    const std::vector<Rect> expected = {{100, 100, 50, 40}, {1000, 700, 24, 68}, {200, 600, 30, 30},
                                        {700, 100, 40, 30}};
    ASSERT_EQ(boxes.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(boxes[i].minX(), expected[i].minX(), 1e-3);
        EXPECT_NEAR(boxes[i].minY(), expected[i].minY(), 1e-3);
        EXPECT_NEAR(boxes[i].size.width, expected[i].size.width, 1e-3);
        EXPECT_NEAR(boxes[i].size.height, expected[i].size.height, 1e-3);
    }
    EXPECT_EQ(buttons, (std::vector<bool>{false, false, false, true}));
    item->setEnabled(false);
    EXPECT_FALSE(monkeyTargets(scene, kScreen).back().menuItem);
}
