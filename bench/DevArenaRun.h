#pragma once
// The developer arena loaded as the game starts it, from a fresh world and a data folder of its own,
// headless at 1280x720 or in a window of that size. Everything goes when it ends.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Scene.h"
#include "platform/device/DataPath.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"

class DevArenaRun {
 public:
  // Fails (Error() says why) when a window is asked for without a display, or the scene does not load.
  explicit DevArenaRun(bool pWindow, int pWarmFrames = 30) : _window(pWindow) {
    Log::SetLevel(LogLevel::Error);
    EngineOptions o;
    o.headless = !pWindow;
    o.virtualClock = true;  // 60 frames a second of play, however long they take
    Engine::Init(o);
    Engine::ResetWorld();
    Resources::SetContentRoot(VK_CONTENT_DIR);
    SceneManager::LoadBuildSettings();
    char tmpl[] = "/tmp/vk-bench-arena-XXXXXX";
    _dir = mkdtemp(tmpl) ? tmpl : "";
    if (!_dir.empty()) DataPath::Set(_dir);
    if (pWindow) {
      if (!std::getenv("DISPLAY")) {
        _error = "no display";
        return;
      }
      WindowOptions w;
      w.Width = 1280;
      w.Height = 720;
      if (!Window::Open(w)) {
        _error = "no window";
        return;
      }
    } else {
      Renderer::SetOffscreenSize(1280, 720);
    }
    if (!SceneManager::LoadSceneNow(SceneManager::BuildIndexByName("DevArena"))) {
      _error = "no DevArena scene";
      return;
    }
    for (int i = 0; i < pWarmFrames; ++i) Engine::Frame();
  }
  ~DevArenaRun() {
    Engine::ResetWorld();
    if (_window) Window::Close();
    std::error_code ec;
    if (!_dir.empty()) std::filesystem::remove_all(_dir, ec);
    DataPath::Reset();
  }
  bool Ok() const { return _error.empty(); }
  const char* Error() const { return _error.c_str(); }

 private:
  bool _window;
  std::string _dir, _error;
};
