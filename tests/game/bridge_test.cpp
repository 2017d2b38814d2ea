/*
 * Calls go both ways between the game and its host, and the tests check what each leaves behind.
 * Outward requests are read back from the event recorder as "host" events with a class and a
 * method. Inward calls are made straight on the host functions and judged by the globals, the
 * settings store, the running scene and the director. The fixture launches nothing by itself, so a
 * test that needs a running scene launches the game first.
 */
#include <limits>
#include <string>
#include <vector>

#include "GameTest.h"
#include "common/HostChannel.h"
#include "common/demoClass.h"

using namespace vellum;

using BridgeTest = GameTest;

TEST_F(BridgeTest, OutwardRequestsNameTheirJavaClassAndMethod) {
    struct Call {
        // A plain function pointer: the lambdas in the table capture nothing, so they convert to
        // it and can fix the argument of a request that takes one.
        void (*request)();
        const char* cls;
        const char* method;
    };
    const std::vector<Call> calls = {
        {&demoClass::getInstance, "org/vellum/cpp/AppActivity", "getInstance"},
        {&demoClass::ZentPromotion_ShowMoreButton, "org/vellum/cpp/AppActivity", "showMore"},
        {&demoClass::ZentPromotion_HideMoreButton, "org/vellum/cpp/AppActivity", "hideMore"},
        {[] { demoClass::ZentPromotion_ShowHomeScreenPopup(true); }, "org/vellum/cpp/AppActivity", "mainScreenTrue"},
        {[] { demoClass::ZentPromotion_ShowHomeScreenPopup(false); }, "org/vellum/cpp/AppActivity", "mainScreenFalse"},
        {[] { demoClass::setMultiTouchOn(true); }, "org/vellum/lib/VellumGLSurfaceView", "multitouchon"},
        {[] { demoClass::setMultiTouchOn(false); }, "org/vellum/lib/VellumGLSurfaceView", "multitouchoff"},
        {&demoClass::ShowFullScreenAd, "org/vellum/lib/ZentActivity", "showInterstitialAd"},
    };
    for (const auto& c : calls) {
        // Cleared before each request, so the single event found afterwards can only be this
        // row's.
        events->clear();
        c.request();
        auto host = events->of("host");
        ASSERT_EQ(host.size(), 1u) << c.method;
        EXPECT_EQ(host[0]["class"], c.cls);
        EXPECT_EQ(host[0]["method"], c.method);
    }
}

struct SqueezeCase {
    const char* what;
    std::vector<const char*> texts;  // successive ScaleMyView calls; nullptr: the host sent no text
    float scaleY;
    float scalePixels;
};

// The pixel figure is the number read plus one: 84 gives 85, 99 gives 100, and text that is no
// number reads as 0 and gives 1. Only 100 leaves the scene at full height here; any other figure
// gives 0.85, however far off it is.
TEST_F(BridgeTest, ScaleMyViewSqueezesTheRunningSceneTo85PercentWhenTheFigureDiffers) {
    const std::vector<SqueezeCase> cases = {
        {"84", {"84"}, 0.85f, 85},
        {"84 twice", {"84", "84"}, 0.85f, 85},
        {"99 is full height", {"99"}, 1.0f, 100},
        {"50 still gives 0.85", {"50"}, 0.85f, 51},
        {"not a number", {"abc"}, 0.85f, 1},
        {"no text at all", {nullptr}, 0.85f, 1},
        // The C library clamps to its long: 2^63 - 1 on 64-bit processors, 2^31 - 1 on 32-bit ARM.
        {"a figure past the largest number", {"99999999999999999999"}, 0.85f,
         static_cast<float>(std::numeric_limits<long>::max())},
    };
    launch();
    frames(1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Scene* scene = Director::getInstance()->getRunningScene();
        // Scene and stored ratio go back to full height, or the 0.85 of the row before could pass
        // for this row's result.
        scene->setScaleY(1.0f);
        SettingsStore::instance().setFloat("Scale_Ratio", 1.0f);
        // The null has to be sorted out first, since a std::string can't be built from a null
        // pointer.
        for (const char* t : c.texts) host::ScaleMyView(t ? std::optional<std::string>(t) : std::nullopt);
        EXPECT_FLOAT_EQ(scene->getScaleY(), c.scaleY);
        EXPECT_FLOAT_EQ(ScalePixels, c.scalePixels);
        EXPECT_FLOAT_EQ(SettingsStore::instance().getFloat("Scale_Ratio"), c.scaleY);
        // "Ad_Gravity_Bottom" is false after launch: the scene keeps its bottom edge.
        EXPECT_EQ(scene->getAnchorPoint(), Vec2(0.5f, 0.0f));
        EXPECT_TRUE(IsScaleWithAnimation);
    }
    // With the flag set, the anchor moves from the bottom edge to the top, so the squeezed scene
    // keeps its top edge.
    SettingsStore::instance().setBool("Ad_Gravity_Bottom", true);
    host::ScaleMyView(std::string("84"));
    EXPECT_EQ(Director::getInstance()->getRunningScene()->getAnchorPoint(), Vec2(0.5f, 1.0f));
}

// Nothing is launched, so there is no scene to squeeze, and the one trace of the call is a request
// to the host.
TEST_F(BridgeTest, ScaleMyViewBeforeAnySceneHandsBackToTheHost) {
    host::ScaleMyView(std::string("84"));
    // From here on the local name hides the host namespace, so the call has to come first.
    auto host = events->of("host");
    ASSERT_EQ(host.size(), 1u);
    EXPECT_EQ(host[0]["class"], "com/quillmoor/vellum/jni/AndroidJNI");
    EXPECT_EQ(host[0]["method"], "taskbarRemoveCallback");
}

TEST_F(BridgeTest, PromotionDataReplacesListsAndKeepsFiguresNotDelivered) {
    // All three start at 3, a value the delivery doesn't contain, so a figure that was left alone
    // can be told from one that was set.
    MoreInterstitialDisplayRate = MoreInterstitialRefreshRate = MoreBTNRefreshRate = 3;
    // Two values fill the first two figures in order; the third gets none and stays at 3.
    host::getMoreAppExtras({5, 7});
    EXPECT_EQ(MoreInterstitialDisplayRate, 5);
    EXPECT_EQ(MoreInterstitialRefreshRate, 7);
    EXPECT_EQ(MoreBTNRefreshRate, 3);
    host::getMoreAppImgPath({"a.png", "b.png"}, {"https://a"});
    // A shorter delivery replaces the longer one whole, and an empty list of addresses clears the
    // earlier one.
    host::getMoreAppImgPath({"c.png"}, {});
    EXPECT_EQ(MoreAppImgPath, (std::vector<std::string>{"c.png"}));
    EXPECT_TRUE(MoreAppImgUrl.empty());
    // An empty delivery empties the list itself but leaves the figures taken from the last one.
    host::getMoreAppExtras({});
    EXPECT_TRUE(MoreAppExtras.empty());
    EXPECT_EQ(MoreInterstitialDisplayRate, 5);

    launch();
    frames(1);
    host::PauseView();
    EXPECT_TRUE(Director::getInstance()->isPaused());
    host::ResumeView();
    EXPECT_FALSE(Director::getInstance()->isPaused());
}
