#pragma once
// A button that leads to another scene after a wait reads that scene's load list ahead
// (toolkit/SceneLoads.h): the worker decodes its pictures, parses its skeletons and particle
// definitions and measures its sounds during the wait, so the real build finds them ready. No
// scene is built for it.
#include <string>
#include <vector>

#include "toolkit/SceneLoads.h"

// By the class of the scene's layer. A scene without a list is read when it is built.
void preloadNextScene(const std::string& scene);
// Starts reading the files on the worker; a file the pack lacks is left to the build, which
// reports it as usual.
void readAhead(const std::vector<SceneLoad>& loads);
