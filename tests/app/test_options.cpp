/*
 * Feeds command lines to ParseAppOptions and checks both what it fills in and what it turns down.
 * Each case goes through Parse, which builds an argv as main receives one, into a fresh AppOptions
 * and error text, so no value carries over from another case. A good line must return true and set
 * the fields; a bad one must return false and leave a message.
 */
#include <gtest/gtest.h>

#include <vector>

#include "app/AppOptions.h"

namespace {
// The arguments are taken by value so that data() gives writable characters that live through the
// call. Slot 0 holds a program name, as in main, so the options start at index 1.
bool Parse(std::vector<std::string> args, AppOptions& o, std::string& err) {
  std::vector<char*> argv{const_cast<char*>("vkarena")};
  for (auto& a : args) argv.push_back(a.data());
  return ParseAppOptions(static_cast<int>(argv.size()), argv.data(), o, err);
}
}  // namespace

TEST(AppOptions, ReadsEveryOption) {
  AppOptions o;
  std::string err;
  ASSERT_TRUE(Parse({"--headless",  "--frames",   "30",     "--size",      "800x600",      "--seed",
                     "7",           "--data-dir", "/tmp/x", "--log-level", "debug",        "--fullscreen",
                     "--scene",     "Boot",       "--mode", "bomb",        "--difficulty", "Hard",
                     "--victories", "5",          "--bots", "2",           "--options",    "Ghost,Jetpack"},
                    o, err))
      << err;
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.frames, 30);
  EXPECT_EQ(o.width, 800);
  EXPECT_EQ(o.height, 600);
  EXPECT_TRUE(o.seedSet);
  EXPECT_EQ(o.seed, 7u);
  EXPECT_EQ(o.dataDir, "/tmp/x");
  EXPECT_EQ(o.logLevel, "debug");
  EXPECT_TRUE(o.fullscreen);
  EXPECT_EQ(o.scene, "Boot");
  // The developer scene checks these values itself.
  const std::map<std::string, std::string> scene{
      {"mode", "bomb"}, {"difficulty", "Hard"}, {"victories", "5"}, {"bots", "2"}, {"options", "Ghost,Jetpack"}};
  // Keys are kept without their dashes and values as text: the 5 of --victories stays "5".
  EXPECT_EQ(o.sceneArgs, scene);
}

TEST(AppOptions, RefusesBadValues) {
  // The sizes 7681x720 and 1280x4321 lie one past 7680x4320, which is accepted further down. The
  // scenes 4294967296 and 4294967302 are 2^32 and 2^32 + 6: cut to 32 bits they would pass for
  // scenes 0 and 6.
  const std::vector<std::vector<std::string>> bad = {
      {"--frames"},
      {"--frames", "0"},
      {"--frames", "x"},
      {"--size", "800"},
      {"--size", "10x10"},
      {"--seed", "-1"},
      {"--bogus"},
      {"--data-dir"},
      {"--mode"},
      // Numbers are whole, plain and in range: no blanks, signs, trailing text or overflow.
      {"--frames", " 5"},
      {"--frames", "5 "},
      {"--frames", "+5"},
      {"--frames", "5x"},
      {"--seed", "99999999999999999999"},
      {"--scene", "4294967296"},
      {"--scene", "4294967302"},
      {"--scene", " 5"},
      {"--scene", ""},
      {"--size", "800x 600"},
      {"--size", " 800x600"},
      {"--size", "800x600x"},
      {"--size", "7681x720"},
      {"--size", "1280x4321"},
      {"--size", "100000x100000"},
      {"--taps", ""},
      {"--taps", "0.5,0.5"},
      {"--taps", "0.5@1"},
      {"--taps", "1.5,0.5@1"},
      {"--taps", "0.5,0.5@-1"},
      {"--taps", "0.5,0.5@1;"},
      {"--taps", "0.5, 0.5@1"},
      {"--taps", "0.5,0.5@1x"}};
  for (auto& args : bad) {
    AppOptions o;
    std::string err;
    EXPECT_FALSE(Parse(args, o, err)) << args[0];
    EXPECT_FALSE(err.empty());
  }
}

// Taps for a headless run through the menus, in order, each where and when.
TEST(AppOptions, TapsAreReadInOrder) {
  AppOptions o;
  std::string err;
  ASSERT_TRUE(Parse({"--taps", "0.5,0.25@2;0,1@10.5"}, o, err)) << err;
  // These fractions are exact in binary, so the comparison needs no tolerance.
  const std::vector<AppOptions::Tap> taps{{0.5f, 0.25f, 2}, {0, 1, 10.5f}};
  EXPECT_EQ(o.taps, taps);
}

TEST(AppOptions, SceneIsANameOrAnIndex) {
  struct Case {
    const char* value;
    // -1 marks a value that is a name, not a number.
    int index;
  } cases[] = {{"6", 6}, {"0", 0}, {"Boot", -1}, {"arena_1", -1}};
  for (auto& c : cases) {
    AppOptions o;
    std::string err;
    ASSERT_TRUE(Parse({"--scene", c.value}, o, err)) << c.value << ": " << err;
    EXPECT_EQ(o.scene, c.value);
    EXPECT_EQ(o.sceneIndex, c.index) << c.value;
  }
  AppOptions o;
  std::string err;
  ASSERT_TRUE(Parse({"--size", "7680x4320"}, o, err)) << err;
  EXPECT_EQ(o.width, 7680);
}
