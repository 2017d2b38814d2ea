/*
 * Defines the run's option globals with the values they hold until something assigns them.
 */
#include "common/GameConfig.h"

std::string privacyPolicyUrl = "https://quillmoor.com/privacy-policy";
bool captionsOnCommandLine = false;
std::optional<std::string> languageOnCommandLine;
std::function<std::optional<std::string>()> deviceLanguage;
