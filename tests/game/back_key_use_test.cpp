#include "GameTest.h"
#include "screens/BackKeyUse.h"

using namespace vellum;

// A host with a back button of its own asks whether the game would act on the back key; where
// the game says no, that button leaves the game.
TEST_F(GameTest, TheBackKeyIsOfUseOnlyWhereAScreenActsOnIt) {
    launch();
    EXPECT_FALSE(screenUsesBackKey()) << "the splash";
    ASSERT_TRUE(runUntilScene("MainScreen"));
    EXPECT_FALSE(screenUsesBackKey()) << "the title screen's first second";
    seconds(1.1);
    EXPECT_TRUE(screenUsesBackKey()) << "the title screen, which hands the key to the host";
    tap(290, 189);  // play: the key listener is off from here on
    frames(1);
    EXPECT_FALSE(screenUsesBackKey()) << "the title screen once play was pressed";
    ASSERT_TRUE(runUntilScene("Level_Screen1", 8));
    EXPECT_FALSE(screenUsesBackKey()) << "level selection's first two seconds";
    seconds(2.1);
    EXPECT_TRUE(screenUsesBackKey()) << "level selection, whose back key returns to the title screen";
    sim->key(KeyCode::Back);
    frames(2);
    EXPECT_FALSE(screenUsesBackKey()) << "the switch back to the title screen";
    ASSERT_TRUE(runUntilScene("MainScreen", 3));
    seconds(1.1);
    EXPECT_TRUE(screenUsesBackKey()) << "the title screen again";

    tap(290, 189);
    ASSERT_TRUE(runUntilScene("Level_Screen1", 8));
    seconds(2.1);
    tap(190, 220);  // level 1
    ASSERT_TRUE(runUntilScene("phase1_buildView", 4));
    for (double s : {0.5, 1.5, 10.0}) {
        seconds(s);
        EXPECT_FALSE(screenUsesBackKey()) << "phase 1, whose back key does nothing";
    }
}
