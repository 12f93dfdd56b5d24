#include "game/bots/tests/VkVersusDevPilot.h"

#include <cstdio>
#include <string_view>

#include "game/core/settings/VkSettings.h"
#include "game/menus/widgets/VkNavigableButton.h"
#include "game/versus/VkMultiHelper.h"
#include "game/versus/VkMultiPlayerLogic.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widgets.h"

namespace {

// Real seconds between two looks at the screens: a tap comes at most this late.
constexpr float kLookSeconds = 0.1f;

// The last name of a path.
std::string_view LastName(std::string_view pPath) {
  size_t slash = pPath.rfind('/');
  return slash == std::string_view::npos ? pPath : pPath.substr(slash + 1);
}

// Whether the object's path ends with pPath's names.
bool PathEndsWith(const GameObject* pObject, std::string_view pPath) {
  for (const GameObject* g = pObject; g; g = g->Parent()) {
    std::string_view name = LastName(pPath);
    if (g->name != name) return false;
    if (name.size() == pPath.size()) return true;
    pPath = pPath.substr(0, pPath.size() - name.size() - 1);
  }
  return false;
}

// A button that takes a tap: enabled and interactable.
bool TakesTaps(const GameObject* pObject) {
  for (const auto& c : pObject->Components()) {
    if (!c->Enabled() || c->IsDestroying()) continue;
    if (auto* b = dynamic_cast<const Button*>(c.get()); b && b->IsInteractable()) return true;
    if (auto* b = dynamic_cast<const VkNavigableButton*>(c.get()); b && b->Interactable()) return true;
  }
  return false;
}

// Whether a tap at the centre of the object lands on it (or on a child of it).
bool TapReaches(GameObject* pObject) {
  auto* rect = pObject->GetComponent<RectTransform>();
  if (!rect) return false;
  for (GameObject* g = EventSystem::Raycast(rect->WorldRect().Center()); g; g = g->Parent())
    if (g == pObject) return true;
  return false;
}

// The first of pTaps, by index, among the active objects under pRoot that take a tap where it lands;
// pNames holds the last name of each.
void FindWaiting(GameObject* pRoot, const std::vector<std::string>& pTaps, const std::vector<std::string_view>& pNames,
                 size_t& opIndex, GameObject*& opFound) {
  if (!pRoot->ActiveInHierarchy()) return;
  for (size_t i = 0; i < opIndex; ++i)
    if (pRoot->name == pNames[i] && PathEndsWith(pRoot, pTaps[i]) && TakesTaps(pRoot) && TapReaches(pRoot)) {
      opIndex = i;
      opFound = pRoot;
      break;
    }
  for (Transform* child : pRoot->GetTransform().Children())
    FindWaiting(child->GetGameObject(), pTaps, pNames, opIndex, opFound);
}

std::string Seconds(float pValue) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", static_cast<double>(pValue));
  return text;
}

}  // namespace

GameObject* VkVersusDevPilot::Waiting() const {
  size_t index = Taps.size();
  GameObject* found = nullptr;
  std::vector<std::string_view> names(Taps.begin(), Taps.end());
  for (std::string_view& name : names) name = LastName(name);
  for (Canvas* canvas : Canvas::EnabledCanvases())
    if (canvas->IsRootCanvas() && canvas->GetGameObject()->IsLive())
      FindWaiting(canvas->GetGameObject(), Taps, names, index, found);
  return found;
}

void VkVersusDevPilot::Update() {
  // The finger of a tap lifts on the frame after it came down.
  if (_fingerDown) {
    Input::InjectTouchEnded(0, _tapAt);
    _fingerDown = false;
    return;
  }
  _sinceLook += Time::UnscaledDeltaTime();
  if (_sinceLook >= kLookSeconds) Look();
}

void VkVersusDevPilot::Look() {
  const float elapsed = _sinceLook;
  _sinceLook = 0;
  Scene* active = SceneManager::GetActiveScene();
  if (!_logic && active) {
    for (GameObject* root : active->Roots())
      if (auto* logic = root->GetComponent<VkMultiPlayerLogic>(); logic && !root->IsDestroying()) {
        _logic = Ref<VkMultiPlayerLogic>(logic);
        _roundLogged = false;
      }
  }
  if (VkMultiPlayerLogic* logic = _logic.Get(); logic && !_roundLogged) {
    auto* outro = dynamic_cast<Component*>(logic->OutroScreen());
    if (outro && outro->GetGameObject()->ActiveInHierarchy()) {
      _roundLogged = true;
      LogRound(logic);
    }
  }
  // The scores are read while the match still holds them; the menu's start clears them.
  const VkSettings* settings = VkSettings::Instance();
  const bool inMenu = settings && active && active->BuildIndex() == settings->MainMenu;
  if (!inMenu && _rounds > 0 && VkMultiHelper::IsMatchOver()) {
    const bool points = VkMultiHelper::RoundOptions().IsChampionship;
    _scores = points ? "points" : "victories";
    for (int slot = 0; slot < 4; ++slot)
      if (VkMultiPlayerStats stats = VkMultiHelper::GetStats(slot); stats.IsPlaying)
        _scores += " " + std::to_string(slot) + ":" + std::to_string(points ? stats.Points : stats.Victories);
  }
  if (inMenu && !_scores.empty()) {
    Log::Info("VersusDev: the match is over after " + std::to_string(_rounds) +
              (_rounds == 1 ? " round; " : " rounds; ") + _scores + "; the run ends");
    Engine::RequestQuit();
    return;
  }

  // While a round plays, no screen waits for a tap: the screens are not searched.
  GameObject* button = VkMultiHelper::CanCollectStats ? nullptr : Waiting();
  if (button != _waiting.Get()) {
    _waiting = Ref<GameObject>(button);
    _waited = 0;
    return;
  }
  if (!button) return;
  _waited += elapsed;
  if (_waited < TapDelay) return;
  _tapAt = button->GetComponent<RectTransform>()->WorldRect().Center();
  Input::InjectTouchBegan(0, _tapAt);
  _fingerDown = true;
  _waiting.Reset();
  _waited = 0;
  Log::Info("VersusDev: tap on " + button->Path());
}

void VkVersusDevPilot::LogRound(VkMultiPlayerLogic* pLogic) {
  ++_rounds;
  const VkMultiplayerDataPtr& mode = VkMultiHelper::RoundOptions().GameMode;
  std::string ranking;
  for (const VkMultiRanking& r : pLogic->Ranking())
    ranking += " " + std::to_string(r.PlayerIndex) + "@" + Seconds(r.TimeAlive);
  Log::Info("VersusDev: round " + std::to_string(_rounds) + " of " + (mode ? mode->Name() : std::string("?")) + ": " +
            (pLogic->Winner() >= 0 ? "won by " + std::to_string(pLogic->Winner()) : std::string("a draw")) +
            "; ranking" + ranking);
}
