// The asset pack in parts, in the order the page downloads them (the order the game wants them):
// each part takes the files its inventory lists and its scenes' load lists name, unless an
// earlier part took them already; the voice lines in other languages go with their English file,
// the fonts with the first part; whatever no part lists comes last ("rest").
//   scenes   the classes of the scenes' layers whose load lists the part covers
//   needs    parts whose files the part's scenes load too (phase 3 rebuilds phase 2's room)
//   files    more files for the part: effects several phases play, which their inventories list
//            with the first phase that plays them
// tests/web/run.mjs plays every simulator script natively with only the parts its scenes wait for.
// The first part holds everything up to the title screen and level selection: the game starts
// when it is there. A scene waits for its own parts and those it needs.
export const PARTS = [
  { name: "start", inventories: ["10-shell.txt", "20-front.txt", "30-toolkit.txt", "90-puppets.txt"],
    scenes: ["SplashScreen", "LoadingScene", "MainScreen", "Level_Screen1"], fonts: true,
    files: ["Tap Button.mp3", "CLAP.mp3", "two girl cheer.mp3", "LOVELY .mp3", "PERFECT .mp3", "baby 1 long laugh.mp3",
            "baby 1 short laugh.mp3", "baby 2 long laugh.mp3", "dog happy.mp3"] },
  { name: "phase1", inventories: ["40-phase1.txt"], scenes: ["phase1_buildView"] },
  { name: "phase2", inventories: ["50-phase2.txt"], scenes: ["P2_Room_Decoration"] },
  { name: "phase3", inventories: ["60-phase3.txt"], scenes: ["P3_Eating_View"], needs: ["phase2"] },
  { name: "phase4", inventories: ["70-phase4.txt"], scenes: ["P4_Star_Puzzel"] },
  { name: "phase5", inventories: ["80-phase5.txt"], scenes: ["phase5_sleepingView"] },
];
export const REST = "rest";
