/*
 * Presents a finished match and settles what it earned. The panel has each card fill itself at
 * once with its statistics hidden, then a coroutine reveals them in steps shared by the cards;
 * Skip and Continue stop that coroutine and complete the cards directly. After Continue the
 * screens follow one another through callbacks: an optional medal screen, the gold screen, then
 * the outro menu. If a screen's template is missing, the next step is called directly, so the
 * chain still reaches its end.
 */
#include "game/menus/screens/VkFinalResults.h"

#include <algorithm>

#include "engine/ui/MnLocalization.h"
#include "game/core/audio/VkMusicManager.h"
#include "game/core/flow/VkGameManager.h"
#include "game/core/saves/VkGameSave.h"
#include "game/core/services/VkServiceManager.h"
#include "game/core/settings/VkSettings.h"
#include "game/core/utils/VkFormat.h"
#include "game/menus/data/VkCupData.h"
#include "game/menus/screens/VkCupScreen.h"
#include "game/menus/screens/VkGoldScreen.h"
#include "game/menus/screens/VkOutroMenus.h"
#include "game/versus/VkMultiHelper.h"
#include "game/versus/VkRoundOptionsProviders.h"
#include "platform/core/Time.h"
#include "game/menus/screens/VkScreenInput.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"

using MorvinEngine::UI::MnLocalization;

namespace {
// The number goes into the pattern before translation, so the translated key already contains it:
// each rank or award can have its own text.
std::string Translated(const std::string& pPattern, int pValue) {
  return MnLocalization::Instance()->Translate(VkFormat::Format(pPattern, pValue));
}
template <typename T> void SetShown(const Ref<T>& pComponent, bool pValue) {
  if (T* c = pComponent.Get()) c->GetGameObject()->SetActive(pValue);
}
void SetColor(const Ref<Image>& pImage, Color pColor) {
  if (Image* i = pImage.Get()) i->Color = pColor;
}
void SetValue(const Ref<VkValueLocalizedString>& pLabel, int pValue) {
  if (VkValueLocalizedString* l = pLabel.Get()) l->SetValue(std::to_string(pValue));
}
}  // namespace

// ---------------------------------------------------------------- card

VkValueLocalizedString* VkMultiPlayerResultUI::StatLabel(Stat pStat) const {
  switch (pStat) {
    case Stat::Points: return PointsLabel();
    case Stat::Victories: return VictoryLabel();
    case Stat::HeartsLost: return HeartsLostLabel();
    case Stat::Shots: return ShotsLabel();
    case Stat::Accuracy: return AccuracyLabel();
  }
  // Reached only for a value outside the enum. A missing label also gives null, so callers test
  // the result.
  return nullptr;
}

std::vector<E_AwardType> VkMultiPlayerResultUI::PickAwards(const std::vector<E_AwardType>& pPremium,
                                                           const std::vector<E_AwardType>& pOthers, int pCap) {
  // A negative cap counts as zero. With a cap of 1 and three premium awards, only the first
  // premium one is returned and nothing is drawn.
  size_t cap = static_cast<size_t>(std::max(0, pCap));
  if (cap < pPremium.size()) return {pPremium.begin(), pPremium.begin() + static_cast<std::ptrdiff_t>(cap)};
  std::vector<E_AwardType> out = pPremium;
  size_t room = cap - pPremium.size();
  // When the others all fit, they keep their order and no random number is used.
  if (room >= pOthers.size()) {
    out.insert(out.end(), pOthers.begin(), pOthers.end());
    return out;
  }
  // Draws without replacement from a copy. With two premium awards, five others and a cap of 4,
  // room is 2: the first index comes from 0 to 4, the second from 0 to 3. Range has to exclude its
  // upper bound for the index to stay valid.
  std::vector<E_AwardType> left = pOthers;
  for (size_t i = 0; i < room; ++i) {
    size_t k = static_cast<size_t>(Random::Range(0, static_cast<int>(left.size())));
    out.push_back(left[k]);
    left.erase(left.begin() + static_cast<std::ptrdiff_t>(k));
  }
  return out;
}

int VkMultiPlayerResultUI::Show(int pPlayer, const std::string& pRankKey, const std::string& pAwardKey,
                                RectTransform* pPlayerSkinTransform, bool pShowPoints,
                                const std::vector<std::shared_ptr<::Sprite>>& pMedalSprites,
                                Vec2 pLocalPositionOffset) {
  (void)pAwardKey;
  _playerIndex = pPlayer;
  GetGameObject()->SetActive(true);
  if (pPlayerSkinTransform)
    if (RectTransform* parent = _playerTransformParent.Get()) {
      Transform& t = pPlayerSkinTransform->GetTransform();
      // The skin is moved under the card first, then its scale and position are reset, because
      // those values are relative to the new parent.
      t.SetParent(&parent->GetTransform(), false);
      t.SetLocalScale({1, 1});
      pPlayerSkinTransform->AnchoredPosition = {0, 0};
      t.SetLocalPosition({0, 0, 0});
    }
  VkGameManager* gm = VkGameManager::Instance();
  SetColor(_backgroundImage, gm->GetDarkPlayerColor(pPlayer));
  SetColor(_borderImage, gm->GetPlayerColor(pPlayer));
  SetColor(_rankBgImage, gm->GetPlayerColor(pPlayer));

  VkMultiPlayerStats stats = VkMultiHelper::GetStats(pPlayer);
  int rank = stats.FinalRank;
  if (Label* l = _rankLabel.Get()) l->SetText(Translated(pRankKey, rank));
  // The running tally of victories rises while the card is filled, so Show is meant to run once
  // per match for a slot; another call would count the same win again.
  if (rank == 1 && pPlayer >= 0 && pPlayer < 4) VkMultiHelper::CumulVictories()[static_cast<size_t>(pPlayer)] += 1;

  // One image serves as crown or medal. In a cup it appears only for a nonzero medal that has a
  // sprite: medal 2 needs at least three entries in the list. In other matches it marks rank 1.
  if (Image* crown = _crownImage.Get()) {
    if (VkMultiHelper::MatchType == E_MatchType::Cup) {
      auto medal = static_cast<size_t>(VkCupData::ConvertRankToMedal(rank));
      bool shown = medal != 0 && medal < pMedalSprites.size() && pMedalSprites[medal];
      crown->GetGameObject()->SetActive(shown);
      if (shown) {
        crown->Sprite = pMedalSprites[medal];
        if (RectTransform* rt = RectTransform::Of(crown->GetGameObject())) rt->AnchoredPosition = pLocalPositionOffset;
        // Clears the rotation the crown may have, so the medal stands straight.
        crown->GetTransform().SetLocalRotation(0);
      }
    } else {
      crown->GetGameObject()->SetActive(rank == 1);
    }
  }

  _pointsShown = pShowPoints;
  if (VkValueLocalizedString* points = _pointsLabel.Get()) {
    points->GetGameObject()->SetActive(pShowPoints);
    if (pShowPoints) {
      points->SetValue(std::to_string(stats.Points));
      float height = RectTransform::Of(points->GetGameObject())->Size().y;
      for (const Ref<RectTransform>& r : _uiToOffset)
        if (RectTransform* rt = r.Get()) rt->AnchoredPosition.y -= height;
    }
  }
  SetValue(_victoryLabel, stats.Victories);
  SetValue(_heartsLostLabel, stats.Damages);
  SetValue(_shotsLabel, stats.TotalShots);
  SetValue(_accuracyLabel, stats.Accuracy);

  VkSettings* settings = VkSettings::Instance();
  // Both the setting and the number of labels limit the awards: a maximum of 3 with two labels
  // keeps 2. Without settings no award is kept.
  int cap = std::min(settings ? settings->AwardsMax : 0, static_cast<int>(_awardsUI.size()));
  // The draw happens here once and is stored, so the staged display and a skip show the same
  // awards.
  _allAwards = PickAwards(*stats.PremiumAwards, *stats.Awards, cap);
  for (const Ref<Label>& a : _awardsUI)
    if (Label* l = a.Get()) l->SetText("");

  // The values are already set; the stages that follow only have to reveal them.
  for (Stat s : {Stat::Points, Stat::Victories, Stat::HeartsLost, Stat::Shots, Stat::Accuracy})
    if (VkValueLocalizedString* l = StatLabel(s)) l->SetShow(false);
  return AwardsCount();
}

void VkMultiPlayerResultUI::ShowStat(Stat pStat) {
  if (VkValueLocalizedString* l = StatLabel(pStat)) l->SetShow(true);
}

void VkMultiPlayerResultUI::SetAward(int pIndex, const std::string& pAwardKey) {
  // Cards may hold fewer awards than the longest list, so an index past a card's own awards is
  // ignored. At index 2, a card with two awards stays as it is.
  if (pIndex < 0 || pIndex >= AwardsCount() || pIndex >= static_cast<int>(_awardsUI.size())) return;
  if (Label* l = _awardsUI[static_cast<size_t>(pIndex)].Get())
    l->SetText(Translated(pAwardKey, static_cast<int>(_allAwards[static_cast<size_t>(pIndex)])));
}

void VkMultiPlayerResultUI::ShowNextAward(int pAwardIndex, const std::string& pAwardKey) {
  SetAward(pAwardIndex, pAwardKey);
}

void VkMultiPlayerResultUI::ShowAll(const std::string& pAwardKey) {
  for (Stat s : {Stat::Victories, Stat::HeartsLost, Stat::Shots, Stat::Accuracy}) ShowStat(s);
  // Labels beyond the card's awards are emptied, so the loop leaves no old text whichever stage
  // was interrupted.
  for (int i = 0; i < static_cast<int>(_awardsUI.size()); ++i) {
    if (i < AwardsCount()) SetAward(i, pAwardKey);
    else if (Label* l = _awardsUI[static_cast<size_t>(i)].Get()) l->SetText("");
  }
}

// ---------------------------------------------------------------- panel

void VkMultiResultPanel::Awake() {
  SetHitTesting(false);
  if (VkNavigableButton* b = _continueButton.Get()) b->OnClick.Add(this, &VkMultiResultPanel::Continue);
  if (Button* b = _skipButton.Get()) b->OnClick.Add(this, &VkMultiResultPanel::Skip);
}

void VkMultiResultPanel::SetHitTesting(bool pValue) { VkSetHitTesting(_graphicRaycaster, this, pValue); }

// References that no longer resolve are dropped, so callers can use each card without testing it.
std::vector<VkMultiPlayerResultUI*> VkMultiResultPanel::ActiveResults() const {
  std::vector<VkMultiPlayerResultUI*> out;
  for (const Ref<VkMultiPlayerResultUI>& r : _activeResults)
    if (VkMultiPlayerResultUI* card = r.Get()) out.push_back(card);
  return out;
}

void VkMultiResultPanel::Show(const std::vector<Ref<RectTransform>>& pPlayerSkinTransforms, int pGoldToAdd) {
  _goldToAdd = pGoldToAdd;
  GetGameObject()->SetActive(true);
  bool showPoints = VkMultiHelper::RoundOptions().IsChampionship;
  _activeResults.clear();
  _awardCountMax = 0;
  const auto& players = VkGameManager::Instance()->Players();
  // The slot limit of 4 also bounds the index into the players below.
  for (int i = 0; i < static_cast<int>(_results.size()) && i < 4; ++i) {
    VkMultiPlayerResultUI* card = _results[static_cast<size_t>(i)].Get();
    if (!card) continue;
    // A card is hidden only when the slot has neither a player nor statistics marked as playing. A
    // slot whose player is gone still gets its card if it took part.
    if (!players[static_cast<size_t>(i)] && !VkMultiHelper::GetStats(i).IsPlaying) {
      card->GetGameObject()->SetActive(false);
      continue;
    }
    RectTransform* skin = i < static_cast<int>(pPlayerSkinTransforms.size())
                              ? pPlayerSkinTransforms[static_cast<size_t>(i)].Get()
                              : nullptr;
    int awards = card->Show(i, _resultKey, _awardKey, skin, showPoints, _medalSprites, _medalOffset);
    _activeResults.push_back(Ref<VkMultiPlayerResultUI>(card));
    // The longest award list sets the number of award steps: cards with 3, 1 and 2 awards need 3.
    _awardCountMax = std::max(_awardCountMax, awards);
  }
  // Comes after activation and the filling of the cards, so hit testing ends up on even if
  // activation runs Awake, which turns it off.
  SetHitTesting(true);
  SetShown(_skipButton, true);
  _displayCoroutine.Start(DisplayScoreAsync(showPoints));
}

void VkMultiResultPanel::ShowStage(VkMultiPlayerResultUI::Stat pStat) {
  // Played once per stage, not once per card.
  if (AudioSource* s = _statSfx.Get()) s->Play();
  for (VkMultiPlayerResultUI* card : ActiveResults()) card->ShowStat(pStat);
}

Routine VkMultiResultPanel::DisplayScoreAsync(bool pShowPoints) {
  using Stat = VkMultiPlayerResultUI::Stat;
  // With the default times and no points, victories appear after 0.5 s, hearts lost after 0.9 s,
  // shots after 1.3 s and accuracy after 1.7 s. Points, when shown, push each of these back by 0.4
  // s.
  co_await WaitForSeconds(_preDelay);
  if (pShowPoints) {
    ShowStage(Stat::Points);
    co_await WaitForSeconds(_statDuration);
  }
  for (Stat s : {Stat::Victories, Stat::HeartsLost, Stat::Shots}) {
    ShowStage(s);
    co_await WaitForSeconds(_statDuration);
  }
  ShowStage(Stat::Accuracy);
  // Each award waits for its own duration first, so only the difference is waited here. With 0.6 s
  // per statistic and 0.4 s per award, this waits 0.2 s and the first award comes 0.6 s after
  // accuracy. When the difference is zero or negative, one frame passes instead.
  if (float wait = _statDuration - _awardDuration; wait > 0) co_await WaitForSeconds(wait);
  else co_await NextFrame();
  for (int k = 0; k < _awardCountMax; ++k) {
    co_await WaitForSeconds(_awardDuration);
    if (AudioSource* s = _statSfx.Get()) s->Play();
    for (VkMultiPlayerResultUI* card : ActiveResults()) card->ShowNextAward(k, _awardKey);
  }
  SetShown(_skipButton, false);
}

void VkMultiResultPanel::Skip() {
  // Once the display has ended, a late click changes nothing and makes no sound.
  if (!IsDisplaying()) return;
  if (VkMusicManager* m = VkMusicManager::Instance()) m->PlayUIButton();
  SetShown(_skipButton, false);
  if (AudioSource* s = _statSfx.Get()) s->Play();
  // Stopped before the cards are completed, so no pending step touches them afterwards.
  _displayCoroutine.Stop();
  for (VkMultiPlayerResultUI* card : ActiveResults()) card->ShowAll(_awardKey);
}

void VkMultiResultPanel::Continue() {
  // Input goes off first: a second click would settle the match twice.
  SetHitTesting(false);
  if (IsDisplaying()) {
    _displayCoroutine.Stop();
    for (VkMultiPlayerResultUI* card : ActiveResults()) card->ShowAll(_awardKey);
  }
  GiveFirstWin();
  // When a new medal is settled, the progress is already saved and the medal screen's callback
  // will call EndMatch. Going on here would open the gold screen a second time.
  if (VkMultiHelper::MatchType == E_MatchType::Cup && SettleCupMedal()) return;
  if (VkGameSave* save = VkGameSave::Instance()) save->Save(true);
  EndMatch();
}

bool VkMultiResultPanel::SettleCupMedal() {
  auto* provider = dynamic_cast<VkCupOptionsProvider*>(VkMultiHelper::RoundProvider.get());
  // A missing provider, or one of another kind, gives no cup. The caller then saves and ends the
  // match without a medal.
  const VkCupData* cup = provider ? provider->CupData().get() : nullptr;
  if (!cup) {
    Log::Error("VkMultiResultPanel: a cup ends without its cup; no medal is kept");
    return false;
  }
  // The human of a cup plays slot 0.
  E_Medal medal = VkCupData::ConvertRankToMedal(VkMultiHelper::GetStats(0).FinalRank);
  E_BotsDifficulty difficulty = VkMultiHelper::MatchSettings().BotsDifficulty;
  VkGameManager* gm = VkGameManager::Instance();
  int index = cup->Index();
  if (index >= 0) {
    // The table grows on demand, with zeros in the new places: with two entries, index 4 makes it
    // five long.
    if (gm->CupMedals.size() <= static_cast<size_t>(index)) gm->CupMedals.resize(static_cast<size_t>(index) + 1, 0);
    int& kept = gm->CupMedals[static_cast<size_t>(index)];
    // A worse result never lowers the entry: 2 stays 2 after a 1. This relies on higher enum
    // values being better medals.
    kept = std::max(kept, static_cast<int>(medal));
  } else {
    Log::Warning("VkMultiResultPanel: the cup has no place in the medal table");
  }
  gm->CheckMedalsAchievements();
  // This test also looks at the difficulty, which the table above does not record. On false the
  // caller does the saving.
  if (!cup->HasNewMedal(medal, difficulty)) return false;
  cup->WinMedal(medal, difficulty);
  // Saved before the medal screen opens, so quitting during its animation keeps the medal.
  if (VkGameSave* save = VkGameSave::Instance()) save->Save(true);
  ShowMedalPanel(medal);
  return true;
}

void VkMultiResultPanel::ShowMedalPanel(E_Medal pMedal) {
  GetGameObject()->SetActive(false);
  GameObject* made = _medalScreenPrefab ? Instantiate(*_medalScreenPrefab) : nullptr;
  VkCupScreen* screen = made ? made->GetComponentInChildren<VkCupScreen>(true) : nullptr;
  if (!screen) {
    Log::Error("VkMultiResultPanel: no medal screen template; going on without it");
    if (made) Destroy(made);
    // The medal is already kept by now, so only its presentation is left out.
    EndMatch();
    return;
  }
  made->SetActive(true);
  _medalScreen = Ref<VkCupScreen>(screen);
  // The callback holds a reference, not a bare pointer, so it does nothing if the panel is gone
  // when the medal screen closes.
  Ref<VkMultiResultPanel> self(this);
  screen->Show(
      [self] {
        if (VkMultiResultPanel* p = self.Get()) p->EndMatch();
      },
      pMedal);
}

void VkMultiResultPanel::GiveFirstWin() {
  if (VkMultiHelper::MatchType == E_MatchType::Cup) return;
  VkGameManager* gm = VkGameManager::Instance();
  for (int i = 0; i < 4; ++i) {
    VkMultiPlayerStats stats = VkMultiHelper::GetStats(i);
    // A slot beyond the player data counts as human.
    bool bot = i < static_cast<int>(gm->PlayerData.size()) && gm->PlayerData[static_cast<size_t>(i)].IsBot;
    if (!stats.IsPlaying || stats.FinalRank != 1 || bot) continue;
    // The statistic is set to 1, not increased, so later wins leave it unchanged, and the first
    // human winner found is enough.
    if (VkIAchievements* a = VkServiceManager::Instance()->Achievements()) a->SetStatValue(E_Achievements::FirstWin, 1);
    return;
  }
}

// Both ways out of Continue, with or without a medal screen, meet here.
void VkMultiResultPanel::EndMatch() {
  GetGameObject()->SetActive(false);
  Ref<VkMultiResultPanel> self(this);
  ShowGoldScreen(
      [self] {
        if (VkMultiResultPanel* p = self.Get()) p->ShowOutroPanel();
      },
      _goldToAdd);
}

void VkMultiResultPanel::ShowOutroPanel() {
  if (VkMultiOutroMenu* menu = _outroMenu.Get()) menu->ShowPanel();
}

VkGoldScreen* VkMultiResultPanel::ShowGoldScreen(std::function<void()> pContinueCallback, int pGoldToAdd) {
  VkGoldScreen* gold = VkGoldScreen::Create(_goldScreenPrefab, *this);
  if (!gold) {
    Log::Error("VkMultiResultPanel: no gold screen template; going on without it");
    // Calling the callback at once stands in for the player's continue, so the outro menu still
    // appears.
    if (pContinueCallback) pContinueCallback();
    return nullptr;
  }
  _goldScreen = Ref<VkGoldScreen>(gold);
  gold->Show(std::move(pContinueCallback), pGoldToAdd);
  return gold;
}

VK_REGISTER_TYPE(VkMultiPlayerResultUI);
VK_REGISTER_TYPE(VkMultiResultPanel);
