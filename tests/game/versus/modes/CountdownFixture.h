#pragma once
// Mode rounds that play on: shots from one fighter at another, the controller's death reports,
// and, for the modes whose fighters hold items, the items by slot and short countdowns.
#include <functional>
#include <string>
#include <vector>

#include "ModeFixture.h"
#include "game/versus/modes/VkFlagPoll.h"
#include "platform/core/Time.h"

namespace vktest {

template <typename Mode> struct PlayingRound : ModeRound<Mode> {
  // Steps until pDone, at most pSeconds of game time.
  bool StepUntil(const std::function<bool()>& pDone, double pSeconds) {
    double end = Time::UnscaledTime() + pSeconds;
    while (Time::UnscaledTime() < end) {
      if (pDone()) return true;
      this->h.Step();
    }
    return pDone();
  }
  // Fighter a steps next to fighter b, faces it and shoots; the shot lands. The others wait
  // behind the shooter, out of the line of fire.
  void Shoots(int a, int b) {
    auto& f = this->fighters;
    Vec3 at = f[static_cast<size_t>(b)]->GetTransform().Position();
    int side = a < b ? -1 : 1;
    for (size_t i = 0; i < f.size(); ++i)
      if (static_cast<int>(i) != a && static_cast<int>(i) != b)
        f[i]->GetTransform().SetPosition(Vec3(at.x + side * 3.2f, at.y, 0));
    f[static_cast<size_t>(a)]->GetTransform().SetPosition(Vec3(at.x + side * 1.6f, at.y, 0));
    f[static_cast<size_t>(a)]->SetDirection(-side);
    this->Shooter(static_cast<size_t>(a))->Shoot();
    this->h.StepSeconds(0.5);
  }
  // Each death leaves the round as the round controller reports it.
  void ReportDeaths() {
    for (size_t i = 0; i < this->fighters.size(); ++i)
      this->fighters[i]->OnDie.Add(
          this->host, [this, i](VkPlayer*, E_DeathType, const std::string&) { this->Dies(static_cast<int>(i)); });
  }
};

template <typename Mode> struct HolderRound : PlayingRound<Mode> {
  std::vector<int> Items() const {
    std::vector<int> out;
    for (size_t i = 0; i < this->fighters.size(); ++i) out.push_back(this->mode->ItemCount(static_cast<int>(i)));
    return out;
  }
  // Puts exactly these items in the fighters' hands.
  void Hold(const std::vector<int>& pItems) {
    for (size_t i = 0; i < pItems.size(); ++i) {
      VkFlagPoll* holder = this->mode->Holder(static_cast<int>(i));
      ASSERT_NE(holder, nullptr) << i;
      holder->Clear();
      for (int k = 0; k < pItems[i]; ++k) holder->GiveFlag();
    }
  }
  // Short countdowns, so a test sees several.
  void Quick() {
    this->mode->_duration = 1;
    this->mode->_shotDelay = 0.1f;
    this->mode->_shotDuration = 0.4f;
    this->mode->_intervalDelay = 0.4f;
  }
  // Drops the round's objects, for a fresh round in the same test.
  void Clear() {
    for (VkPlayer* f : this->fighters) Destroy(f->GetGameObject());
    Destroy(this->mode->GetGameObject());
    this->fighters.clear();
    this->versus.clear();
    this->bots.clear();
    this->brains.clear();
    this->h.Step();
  }
};

}  // namespace vktest
