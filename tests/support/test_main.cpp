#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
  // Headless by default: no display, no sound card (an explicit setting wins).
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  setenv("ALSOFT_DRIVERS", "null", 0);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
