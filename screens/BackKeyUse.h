#pragma once
// Whether the back key would do something in the game now: a host that has a back button of its
// own (the browser's) leaves the game when the game has no use for it.

// True while the running screen listens for the back key and acts on it: the title screen (which
// hands it to the host) and level selection (back to the title), once their key listener is on.
// False in the phases, whose back key does nothing, and during a scene switch.
bool screenUsesBackKey();
