/*
 * Drives the real Director through a scene set up before each test body and reset after it. A
 * fixture that overrides SetUp must call this one first, since addNode() needs the scene, which is
 * null until then.
 */
#pragma once
#include <gtest/gtest.h>

#include "director/Director.h"
#include "scene/Scene.h"

// A clean engine per test: one running scene, frames of exactly 1/60 s.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene = vellum::Scene::create();
        director()->runWithScene(scene);
        director()->applyPendingScene();
    }
    void TearDown() override { director()->reset(); }

    static vellum::Director* director() { return vellum::Director::getInstance(); }
    static void frames(int n) {
        for (int i = 0; i < n; ++i) director()->mainLoop(1.0f / 60);
    }
    vellum::Node* addNode() {
        auto* n = vellum::Node::create();
        scene->addChild(n);
        return n;
    }

    vellum::Scene* scene = nullptr;
};
