// A test suite that draws: one offscreen window with its GL ES context, SIDE x SIDE pixels,
// opened for the whole suite.
#pragma once

#include <gtest/gtest.h>

#include "engine/platform/window.h"

template <int SIDE>
class OffscreenGl : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    window = new engine::Window;
    engine::Window::Options o;
    o.headless = true;
    o.width = SIDE;
    o.height = SIDE;
    window->open(o);
  }
  static void TearDownTestSuite() {
    delete window;
    window = nullptr;
  }
  void SetUp() override { ASSERT_TRUE(window->has_gl()) << "the offscreen window has no GL ES context"; }

  static inline engine::Window* window = nullptr;
};
