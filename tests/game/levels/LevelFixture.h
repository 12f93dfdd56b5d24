#pragma once
// Story levels as the game plays them, headless on the virtual clock: the run-long objects of the
// boot scene, slot 0 dressed, and the real level logic launched into a level scene through the
// loading screen; and an automatic player for slot 0.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../versus/RoundFixture.h"
#include "game/characters/VkPlayerInput.h"
#include "game/characters/weapons/VkManualShooterController.h"
#include "game/characters/weapons/VkBullet.h"
#include "game/characters/weapons/VkPlayerBullet.h"
#include "game/levels/VkEndlessGameLogic.h"
#include "game/levels/VkEndlessLevelData.h"
#include "game/levels/VkEnemy.h"
#include "game/menus/screens/VkPauseMenuPanel.h"

namespace vktest {

// Plays slot 0 as a careful beginner would: turns toward its spent bullet to pick it up, turns
// toward the nearest enemy and shoots when it holds a bullet, jumps over what comes too close.
// Its choices come from the game's seeded random draws only.
class AutoPlayer {
 public:
  explicit AutoPlayer(VkPlayer* pPlayer) : _player(pPlayer) {}

  void Step() {
    VkPlayer* p = _player.Get();
    if (!p || p->State() == E_CharacterState::Dead) return;
    _wait -= Time::DeltaTime();
    if (_wait > 0) return;
    auto* input = p->GetComponent<VkPlayerInput>();
    auto* shooter = p->GetComponentInChildren<VkManualShooterController>(true);
    if (!input || !shooter) return;
    Vec3 me = p->GetTransform().Position();
    int facing = p->Direction() == 0 ? 1 : p->Direction();
    if (Threatened(me, facing)) {  // something about to touch it, or a shot coming: hop over, or flee
      if (FlyerOver(me)) input->Horizontal(-facing);
      else input->Vertical(1);
      _wait = 0.3f;
      return;
    }
    VkEnemy* target = Nearest(me);
    if (target && shooter->BulletsInHand() > 0) {
      Vec3 e = target->GetTransform().Position();
      float dx = e.x - me.x;
      if (std::fabs(e.y - me.y) < 0.9f) {
        if (dx * static_cast<float>(facing) < 0) input->Horizontal(dx > 0 ? 1 : -1);
        else input->Shoot();
        _wait = 0.15f;
        return;
      }
    }
    if (shooter->BulletsInHand() == 0)
      for (const Ref<VkPlayerBullet>& b : shooter->ShotBullets())
        if (VkPlayerBullet* bullet = b.Get(); bullet && bullet->CanBePicked()) {
          float dx = bullet->GetTransform().Position().x - me.x;
          if (dx * static_cast<float>(facing) < 0 && std::fabs(dx) > 0.3f) input->Horizontal(dx > 0 ? 1 : -1);
          break;
        }
    _wait = 0.05f;
  }

 private:
  // An enemy closing in at the fighter's height, or an enemy's bullet flying at it.
  static bool Threatened(Vec3 pMe, int pFacing) {
    bool threat = false;
    ForEachLive<VkEnemy>([&](VkEnemy* e) {
      if (e->State() == E_CharacterState::Dead) return;
      Vec3 at = e->GetTransform().Position();
      float dx = at.x - pMe.x, dy = at.y - pMe.y;
      bool ahead = dx * static_cast<float>(pFacing) > 0;
      if (dy > -0.6f && dy < 1.3f && std::fabs(dx) < (ahead ? 2.4f : 1.2f)) threat = true;
    });
    ForEachLive<VkBullet>([&](VkBullet* b) {
      if (dynamic_cast<VkPlayerBullet*>(b) || b->Direction() == 0) return;
      Vec3 at = b->GetTransform().Position();
      float dx = at.x - pMe.x;
      if (std::fabs(at.y - pMe.y - 0.4f) < 0.7f && dx * static_cast<float>(b->Direction()) < 0 && std::fabs(dx) < 2.5f)
        threat = true;
    });
    return threat;
  }
  // A flyer where a jump from here would meet it.
  static bool FlyerOver(Vec3 pMe) {
    bool over = false;
    ForEachLive<VkEnemy>([&](VkEnemy* e) {
      Vec3 at = e->GetTransform().Position();
      if (e->State() != E_CharacterState::Dead && at.y > pMe.y + 1.2f && std::fabs(at.x - pMe.x) < 2.2f) over = true;
    });
    return over;
  }
  template <typename T, typename F> static void ForEachLive(F pDo) {
    std::vector<T*> found;
    for (int i = 0; i < SceneManager::SceneCount(); ++i)
      for (GameObject* root : SceneManager::GetSceneAt(i)->Roots()) {
        found.clear();
        root->GetComponentsInChildren<T>(found, false);
        for (T* t : found) pDo(t);
      }
  }
  static VkEnemy* Nearest(Vec3 pFrom) {
    VkEnemy* best = nullptr;
    float bestD = 1e9f;
    std::vector<Scene*> scenes;
    for (int i = 0; i < SceneManager::SceneCount(); ++i) scenes.push_back(SceneManager::GetSceneAt(i));
    std::vector<VkEnemy*> found;
    for (Scene* s : scenes)
      for (GameObject* root : s->Roots()) {
        found.clear();
        root->GetComponentsInChildren<VkEnemy>(found, false);
        for (VkEnemy* e : found) {
          if (!e->IsIn() || e->State() == E_CharacterState::Dead) continue;
          float d =
              std::fabs(e->GetTransform().Position().x - pFrom.x) + std::fabs(e->GetTransform().Position().y - pFrom.y);
          if (d < bestD) bestD = d, best = e;
        }
      }
    return best;
  }

  Ref<VkPlayer> _player;
  float _wait = 0;
};

struct LevelFixture : RoundFixture {
  std::shared_ptr<Template> levelLogic;

  void SetUp() override {
    RoundFixture::SetUp();
    levelLogic = Resources::Load<Template>("templates/levels/level_logic.json");
    ASSERT_NE(levelLogic, nullptr);
    VkServiceManager::Instance()->SetAchievements(achievements);
  }

  static VkEndlessGameLogic* Level() { return FindLive<VkEndlessGameLogic>(); }
  static std::shared_ptr<VkEndlessLevelData> LevelAsset(int pIndex) {
    char path[64];
    std::snprintf(path, sizeof path, "data/levels/level_%02d.json", pIndex);
    return Resources::LoadData<VkEndlessLevelData>(path);
  }

  // Slot 0 dressed as a human fighter, then the level launched as the character selection does.
  void LaunchLevel(int pIndex) {
    auto level = LevelAsset(pIndex);
    ASSERT_NE(level, nullptr) << pIndex;
    LaunchLevel(level, pIndex);
  }
  void LaunchLevel(const std::shared_ptr<VkEndlessLevelData>& pLevel, int pIndex) {
    Slots(1, {true});
    gm->HasOnStarOnLevels.assign(10, false);
    gm->LaunchCoopLevel(pLevel, levelLogic, pIndex);
  }

  // Up to the start of play: the intro's start pressed and the countdown over.
  bool PlayToFight(int pIndex) {
    LaunchLevel(pIndex);
    return ToFight();
  }
  // From a launch to the start of play.
  bool ToFight() {
    bool shown = StepUntil(
        [&] {
          auto* intro = Find<VkCoopIntroScreen>();
          Button* start = intro ? intro->_startButton.Get() : nullptr;
          return start && start->IsInteractable();
        },
        10);
    if (!shown) return false;
    Find<VkCoopIntroScreen>()->_startButton->Press();
    return StepUntil([] { return Level() && Level()->IsPlaying(); }, 10);
  }

  VkPlayer* Fighter() const { return gm->Players()[0].Get(); }

  // The enemies of the loaded scenes that are not dead.
  static std::vector<VkEnemy*> ActiveEnemies() {
    std::vector<VkEnemy*> out, found;
    for (int i = 0; i < SceneManager::SceneCount(); ++i)
      for (GameObject* root : SceneManager::GetSceneAt(i)->Roots()) {
        found.clear();
        root->GetComponentsInChildren<VkEnemy>(found, false);
        for (VkEnemy* e : found)
          if (e->State() != E_CharacterState::Dead) out.push_back(e);
      }
    return out;
  }

  // Plays the level with the automatic player until the outro shows, or stops the level after
  // pSeconds of play by killing the fighter; false when the level stalled past that.
  bool AutoPlay(double pSeconds) {
    AutoPlayer player(Fighter());
    double end = Time::UnscaledTime() + pSeconds;
    while (Time::UnscaledTime() < end && Level() && Level()->IsPlaying()) {
      player.Step();
      h.Step();
    }
    if (Level() && Level()->IsPlaying()) Kill(0);
    return StepUntil([] { return Level() && Level()->IsFinished(); }, 20);
  }
};

}  // namespace vktest
