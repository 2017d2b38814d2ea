#pragma once
// Requests from the game to the Java host. Each looks up a static Java method and calls it; a
// method the host lacks makes the request do nothing.
class demoClass {
public:
    static void getInstance();
    static void ZentPromotion_ShowMoreButton();
    static void ZentPromotion_HideMoreButton();
    static void ZentPromotion_ShowHomeScreenPopup(bool show);
    static void setMultiTouchOn(bool on);
    static void ShowFullScreenAd();
    // The view squeeze for a banner (see ScaleMyView).
    static void ScaleMyView_Global();
};
