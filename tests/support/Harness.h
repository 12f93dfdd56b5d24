#pragma once
// Headless test harness: a fresh world on a virtual clock, stepped frame by frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"

class Harness {
 public:
  explicit Harness(double frameSeconds = 1.0 / 60) {
    EngineOptions o;
    o.headless = true;
    o.virtualClock = true;
    o.virtualFrameSeconds = frameSeconds;
    Engine::Init(o);
    Engine::ResetWorld();
    Random::Seed(1);
  }
  ~Harness() {
    Log::SetListener(nullptr);
    Engine::ResetWorld();
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) Engine::Frame();
  }
  // Steps until at least this much unscaled time has passed.
  void StepSeconds(double seconds) {
    double end = Time::UnscaledTime() + seconds - 1e-9;
    while (Time::UnscaledTime() < end) Engine::Frame();
  }
};

// Collects log messages for tests that check exact log texts.
class LogCapture {
 public:
  LogCapture() {
    Log::SetListener([this](LogLevel l, const std::string& m) { messages.push_back({l, m}); });
  }
  ~LogCapture() { Log::SetListener(nullptr); }
  bool Contains(const std::string& text) const {
    for (auto& m : messages)
      if (m.text.find(text) != std::string::npos) return true;
    return false;
  }
  int Count(LogLevel level) const {
    int n = 0;
    for (auto& m : messages) n += m.level == level;
    return n;
  }
  struct Entry {
    LogLevel level;
    std::string text;
  };
  std::vector<Entry> messages;
};
