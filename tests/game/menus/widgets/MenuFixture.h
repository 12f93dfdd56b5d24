#pragma once
// Headless menus: an offscreen frame for hit testing, the music manager's interface sounds, and
// taps on objects by their rectangle.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "Harness.h"
#include "game/core/audio/VkMusicManager.h"
#include "platform/device/DataPath.h"
#include "platform/input/Input.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

// A data directory of its own for the saves, removed afterwards.
struct TempDataDir {
  TempDataDir() {
    char tmpl[] = "/tmp/vk-menu-XXXXXX";
    if (mkdtemp(tmpl)) path = tmpl;
    DataPath::Set(path.string());
  }
  ~TempDataDir() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  std::filesystem::path path;
};

class MenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Renderer::Install();
    Renderer::SetOffscreenSize(640, 360);
    auto* g = GameObject::Create("Music");
    music = g->AddComponent<VkMusicManager>();
    music->_uiButtonSfx = Ref<AudioSource>(validate = Sound("Validate"));
    music->_uiButtonBackSfx = Ref<AudioSource>(cancel = Sound("Cancel"));
    music->_uiButtonChooseSfx = Ref<AudioSource>(choose = Sound("Choose"));
  }
  void TearDown() override { Time::SetTimeScale(1); }

  static AudioSource* Sound(const std::string& pName) {
    auto* s = GameObject::Create(pName)->AddComponent<AudioSource>();
    s->SetPlayOnAwake(false);
    s->SetClip(AudioClip::FromSamples(pName, std::vector<int16_t>(100, 0), 1, 100));
    return s;
  }
  // The interface sounds that started since the last call, as "validate", "cancel", "choose".
  std::vector<std::string> Sounds() {
    std::vector<std::string> out;
    for (auto [s, name] : {std::pair{validate, "validate"}, {cancel, "cancel"}, {choose, "choose"}})
      if (s->IsPlaying()) out.push_back(name), s->Stop();
    return out;
  }

  Canvas* MakeCanvas(const char* pName = "Canvas") {
    auto* c = GameObject::Create(pName)->AddComponent<Canvas>();
    c->ScaleWithScreenSize = false;
    return c;
  }
  // A hit-testable box centred at a point (pixels, y up) of its parent.
  static GameObject* Box(GameObject* pParent, Vec2 pCentre, Vec2 pSize = {80, 40}, const char* pName = "Box") {
    auto* g = GameObject::Create(pName, pParent);
    auto* rt = RectTransform::Of(g);
    rt->AnchorMin = rt->AnchorMax = {0, 0};
    rt->SizeDelta = pSize;
    rt->AnchoredPosition = pCentre;
    g->AddComponent<Image>();
    return g;
  }

  void Press(int pFinger, GameObject* pTarget) {
    h.Step();
    Input::InjectTouchBegan(pFinger, RectTransform::Of(pTarget)->WorldRect().Center());
    h.Step();
  }
  void Release(int pFinger, GameObject* pTarget) {
    Input::InjectTouchEnded(pFinger, RectTransform::Of(pTarget)->WorldRect().Center());
    h.Step();
  }
  void Tap(int pFinger, GameObject* pTarget) {
    Press(pFinger, pTarget);
    Release(pFinger, pTarget);
  }

  Harness h;
  VkMusicManager* music = nullptr;
  AudioSource *validate = nullptr, *cancel = nullptr, *choose = nullptr;
  using Strings = std::vector<std::string>;
};
