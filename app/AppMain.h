#pragma once
// The native start-up hook: the engine's host calls it once per process, after it has made the
// drawing surface, to get the application object. A second call replaces the first instance.
class GameApp;

GameApp& applicationMain();
