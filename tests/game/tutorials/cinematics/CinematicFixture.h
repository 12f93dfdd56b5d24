#pragma once
// A cinematic on its own, headless: the progress save, the music manager's interface sounds and
// speech blip, and a loading screen, settings and menu scene to go back to.
#include <memory>
#include <optional>
#include <string>

#include "../../menus/widgets/MenuFixture.h"
#include "TempContent.h"
#include "game/core/flow/VkGameManager.h"
#include "game/core/flow/VkLoadingScreenManager.h"
#include "game/core/saves/VkGameSave.h"
#include "game/core/services/VkServiceManager.h"
#include "game/core/settings/VkSettings.h"
#include "platform/core/Methods.h"
#include "platform/ui/Label.h"
#include "platform/ui/Widgets.h"

class CinematicTest : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    data.emplace();
    content.emplace();
    content->Write("build.json", R"({"scenes": ["menu.json", "next.json"]})");
    content->Write("menu.json", R"({"name": "Menu", "objects": []})");
    content->Write("next.json", R"({"name": "Next", "objects": []})");
    content->Write("loading.json", R"({"name": "LoadingScreen",
      "components": [{"type": "Canvas"}, {"type": "VkLoadingScreenManager", "FadeInDuration": 0.1,
                      "FadeOutDuration": 0.1, "LoadingDurationMin": 0.1, "LoadingScreen": "Screen#Image"}],
      "children": [{"name": "Screen", "components": [{"type": "Image"}]}]})");
    SceneManager::LoadBuildSettings();
    Instantiate(*Resources::Load<Template>("loading.json"));
    GameObject* holder = GameObject::Create("Settings");
    holder->SetActive(false);
    auto* settings = holder->AddComponent<VkSettings>();
    settings->ItemDatabase = std::make_shared<VkItemDatabase>();
    settings->MainMenu = 0;
    holder->SetActive(true);
    music->_uiSpeechSfx = Ref<AudioSource>(speech = Sound("Speech"));
    save = GameObject::Create("GameSave")->AddComponent<VkGameSave>();
    save->Init();
    save->OnSaveSucceed.Add([this] { ++writes; });
  }
  void TearDown() override {
    VkServiceManager::Instance()->Reset();
    MenuTest::TearDown();
    content.reset();
    data.reset();
  }

  // Steps a frame and counts the speech blips started in it.
  void StepCounting(int pFrames = 1) {
    for (int i = 0; i < pFrames; ++i) {
      h.Step();
      CountSpeech();
    }
  }
  void CountSpeech() {
    if (speech->IsPlaying()) ++blips, speech->Stop();
  }
  // Loads of the menu scene asked for so far: the loading screen is up, or the menu is in.
  bool MenuAsked() {
    VkLoadingScreenManager* loading = VkLoadingScreenManager::Instance();
    Scene* s = SceneManager::GetActiveScene();
    return (loading && loading->GetCanvas() && loading->GetCanvas()->Enabled()) || (s && s->Name() == "Menu");
  }
  bool StepUntilScene(const std::string& pName, double pSeconds = 10) {
    for (double end = Time::UnscaledTime() + pSeconds; Time::UnscaledTime() < end; h.Step()) {
      Scene* s = SceneManager::GetActiveScene();
      if (s && s->Name() == pName) return true;
    }
    return false;
  }
  // A full-screen tap area with its canvas and hit testing.
  struct TapArea {
    GraphicRaycaster* raycaster;
    Button* button;
  };
  TapArea MakeTapArea() {
    Canvas* c = MakeCanvas("SkipCanvas");
    auto* raycaster = c->GetGameObject()->AddComponent<GraphicRaycaster>();
    GameObject* area = Box(c->GetGameObject(), {320, 180}, {640, 360}, "Skip");
    return {raycaster, area->AddComponent<Button>()};
  }
  Label* MakeLabel(const char* pName) {
    auto* g = GameObject::Create(pName, MakeCanvas(pName)->GetGameObject());
    auto* rt = RectTransform::Of(g);
    rt->AnchorMin = rt->AnchorMax = {0, 0};
    rt->SizeDelta = {600, 80};
    rt->AnchoredPosition = {320, 60};
    return g->AddComponent<Label>();
  }

  std::optional<TempDataDir> data;
  std::optional<TempContent> content;
  VkGameSave* save = nullptr;
  AudioSource* speech = nullptr;
  int blips = 0;
  int writes = 0;
};
