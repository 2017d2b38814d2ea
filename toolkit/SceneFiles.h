#pragma once
// Whether a scene's files are there yet. A host that brings the asset pack in parts while the game
// runs (the browser page) tells the share that has arrived; everywhere else every file is there
// from the start and the answer is always 1.
#include <functional>
#include <string>

// The share 0..1 of the files the scene (by the class of its layer) needs that are there.
using SceneFilesShare = std::function<float(const std::string& scene)>;
void setSceneFilesShare(SceneFilesShare share);
float sceneFilesShare(const std::string& scene);
inline bool sceneFilesHere(const std::string& scene) { return sceneFilesShare(scene) >= 1.0f; }
