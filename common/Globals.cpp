/*
 * Gives the shared globals their starting values: both sound switches on, no advertisement asked
 * for, and no phase handle set.
 */
#include "common/Globals.h"

int music = 1;
int effects = 1;
bool isIphone5 = false;
bool isIphone = false;
bool isshowFullAdAtLevelScreenFromService = false;
unsigned int vocal_finish = 0;

// A percentage: demoClass::ScaleMyView_Global divides it by 100, so this start value means a scale
// of 1.0.
float ScalePixels = 100.0f;
bool IsScaleWithAnimation = false;
bool FullAdClosed = false;
std::vector<std::string> MoreAppImgPath, MoreAppImgUrl;
std::vector<std::string> MoreAppBTNImgPath, MoreAppBTNImgUrl;
std::vector<int> MoreAppExtras;
int MoreInterstitialDisplayRate = 3;
int MoreInterstitialRefreshRate = 3;
int MoreBTNRefreshRate = 3;

// Null at start-up, so code that can run before a phase has set its handle must check it first.
SettingPanel* phase1_setting = nullptr;
HintAnimation* phase1_hint = nullptr;
ParticleSetup* phase1_particle = nullptr;
SettingPanel* P2_setting = nullptr;
HintAnimation* P2_hint = nullptr;
ParticleSetup* p2_parti = nullptr;
SettingPanel* P3_setting = nullptr;
HintAnimation* P3_Hint[5] = {};
ParticleSetup* P3_parti = nullptr;
int main_type_no = 0;
SettingPanel* P4_setting = nullptr;
HintAnimation* P4_hint = nullptr;
ParticleSetup* P4_parti = nullptr;
int no_lines = 1;
SettingPanel* phase5_setting = nullptr;
ParticleSetup* phase5_particle = nullptr;
