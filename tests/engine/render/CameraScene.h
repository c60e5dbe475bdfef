#pragma once
// A scene of one main camera on the null back end, built with whatever a test puts in it.

#include <gtest/gtest.h>

#include <functional>

#include "engine/core/GameObject.h"
#include "engine/render/RenderSystem.h"
#include "tests/testkit/Harness.h"

namespace rendertest {

struct CameraScene : ::testing::Test {
  testkit::Harness h;
  engine::Camera* cam = nullptr;
  /// Loads a scene of the main camera and what `build` makes.
  void load(const std::function<void()>& build) {
    h.addScene("t", [&](engine::Scene&) {
      engine::GameObject* go = engine::GameObject::create("Cam");
      go->setTag("MainCamera");
      cam = go->addComponent<engine::Camera>();
      build();
    });
    h.load("t");
  }
  engine::RenderSystem& rs() { return h.engine().system<engine::RenderSystem>(); }
};

}  // namespace rendertest
