#pragma once
// The game's process-wide state, shared by the screens and phases. Plain globals, read and written
// directly on the engine's thread; nothing here is saved.
#include <string>
#include <vector>

class SettingPanel;
class HintAnimation;
class ParticleSetup;

// Sound switches: 1 audible, 0 muted (muted music keeps playing at volume 0).
extern int music;
extern int effects;
// Device-layout flags: isIphone5 is forced true at launch, isIphone is never set.
extern bool isIphone5;
extern bool isIphone;
// The host asks for a full-screen advertisement on the way to level selection.
extern bool isshowFullAdAtLevelScreenFromService;
// Effect id of phase 2's opening vocal; phase 3 stops it.
extern unsigned int vocal_finish;

// Fed by the host.
extern float ScalePixels;
extern bool IsScaleWithAnimation;
extern bool FullAdClosed;
extern std::vector<std::string> MoreAppImgPath, MoreAppImgUrl;
extern std::vector<std::string> MoreAppBTNImgPath, MoreAppBTNImgUrl;
extern std::vector<int> MoreAppExtras;
extern int MoreInterstitialDisplayRate;
extern int MoreInterstitialRefreshRate;
extern int MoreBTNRefreshRate;

// Per-phase handles: the layers of the most recent scene of each phase (plain pointers, valid
// while that phase runs).
extern SettingPanel* phase1_setting;
extern HintAnimation* phase1_hint;
extern ParticleSetup* phase1_particle;
extern SettingPanel* P2_setting;
extern HintAnimation* P2_hint;
extern ParticleSetup* p2_parti;
extern SettingPanel* P3_setting;
extern HintAnimation* P3_Hint[5];
extern ParticleSetup* P3_parti;
extern int main_type_no;
extern SettingPanel* P4_setting;
extern HintAnimation* P4_hint;
extern ParticleSetup* P4_parti;
extern int no_lines;
extern SettingPanel* phase5_setting;
extern ParticleSetup* phase5_particle;
