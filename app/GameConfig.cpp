/*
 * Gives the command-line settings the values that hold when no option is passed.
 */
#include "app/GameConfig.h"

std::string privacyPolicyUrl = "https://quillmoor.com/privacy-policy";
bool captionsOnCommandLine = false;
