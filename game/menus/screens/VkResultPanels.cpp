/*
 * Scores a finished round, animates the bars from the old standing to the new one, then leads on
 * to the next round or the final results. Show calls ShowBars, which draws the starting state,
 * scores through VkRoundScoring and sets the targets; DisplayScoreAsync then moves the bars and
 * EndDisplay lands them. Skip and Continue stop that routine and land the bars the same way. The
 * base panel owns this flow, and its two subclasses decide what the bars show: victories towards a
 * total, or rank and points.
 */
#include "game/menus/screens/VkResultPanels.h"

#include <algorithm>

#include "game/core/audio/VkMusicManager.h"
#include "game/core/flow/VkGameManager.h"
#include "game/core/items/VkCostumeData.h"
#include "game/core/settings/VkSettings.h"
#include "game/menus/screens/VkFinalResults.h"
#include "game/menus/screens/VkOutroMenus.h"
#include "game/versus/VkMultiHelper.h"
#include "game/versus/VkMultiPlayerLogic.h"
#include "game/versus/VkRoundScoring.h"
#include "game/menus/screens/VkScreenInput.h"
#include "platform/core/Reflect.h"
#include "platform/core/Time.h"

using MorvinEngine::Design::MnCoroutine;

namespace {
// The clamp keeps a progress outside 0 to 1 from carrying a bar past its ends.
float Lerp(float pFrom, float pTo, float pT) { return pFrom + (pTo - pFrom) * std::clamp(pT, 0.0f, 1.0f); }

void SetColor(const Ref<Image>& pImage, Color pColor) {
  if (Image* i = pImage.Get()) i->Color = pColor;
}
Color WithAlpha(Color pColor, float pAlpha) {
  pColor.a = pAlpha;
  return pColor;
}
template <typename T> void SetShown(const Ref<T>& pComponent, bool pValue) {
  if (T* c = pComponent.Get()) c->GetGameObject()->SetActive(pValue);
}
// Null for an index out of range as well as for an empty reference, so a negative winner can be
// passed straight in.
template <typename T> T* At(const std::vector<Ref<T>>& pList, int pIndex) {
  return pIndex >= 0 && pIndex < static_cast<int>(pList.size()) ? pList[static_cast<size_t>(pIndex)].Get() : nullptr;
}
}  // namespace

// ---------------------------------------------------------------- bars

float VkScoreBarBase::FullHeight() const {
  RectTransform* background = _backgroundTransform.Get();
  return background ? background->Size().y : 0;
}

// Measured against the full height: 0 is a full bar and minus FullHeight() an empty one.
float VkScoreBarBase::Offset() const {
  RectTransform* bar = _scoreTransform.Get();
  return bar ? bar->SizeDelta.y : 0;
}

void VkScoreBarBase::SetOffset(float pOffset) {
  if (RectTransform* bar = _scoreTransform.Get()) bar->SizeDelta.y = pOffset;
}

// The badge's own active flag is the only record of a won round; a bar without a badge reads
// false.
bool VkScoreBarBase::WonRound() const {
  Image* i = _wonRoundImage.Get();
  return i && i->GetGameObject()->ActiveSelf();
}

void VkScoreBarBase::SetWonRound(bool pValue) { SetShown(_wonRoundImage, pValue); }

void VkScoreBarBase::SetJumping(bool pValue) {
  if (Animator* a = _characterAnimator.Get()) a->SetBool(BOOL_JUMP, pValue);
}

// Also stores the player index, which UpdateRank reads later. The badge ends up off, so a caller
// that wants it on must set it afterwards.
void VkScoreBarBase::ShowCharacter(int pPlayerIndex) {
  _playerIndex = pPlayerIndex;
  VkGameManager* gm = VkGameManager::Instance();
  Color colour = gm->GetPlayerColor(pPlayerIndex);
  Color dark = gm->GetDarkPlayerColor(pPlayerIndex);
  SetColor(_background, colour);
  SetColor(_otherBackground, WithAlpha(colour, _alpha));
  SetColor(_borders, dark);
  SetColor(_otherBorders, WithAlpha(dark, _alpha));
  const VkCostumeData* costume = nullptr;
  if (pPlayerIndex >= 0 && pPlayerIndex < static_cast<int>(gm->PlayerData.size()))
    costume = gm->PlayerData[static_cast<size_t>(pPlayerIndex)].CostumeData.get();
  // A player without a costume still gets the player colours, but the body and limbs keep what
  // they had.
  if (costume) {
    if (Image* body = _body.Get()) body->Sprite = costume->Sprite();
    SetColor(_leftLeg, costume->DarkLegColor());
    SetColor(_rightLeg, costume->LightLegColor());
    SetColor(_rightHand, costume->RightHandColor());
    SetColor(_leftHand, costume->LeftHandColor());
  }
  VkSettings* settings = VkSettings::Instance();
  // The check for an empty setting keeps a costume with an empty sprite name from matching it.
  SetShown(_angelWing, costume && settings && !settings->AngelSpriteName.empty() &&
                           costume->SpriteName() == settings->AngelSpriteName);
  SetWonRound(false);
}

int VkMultiPlayerScoreUI::NbVictories() { return std::max(1, VkMultiHelper::RoundOptions().NbVictories); }

float VkMultiPlayerScoreUI::MaskFill() const {
  Image* mask = _mask.Get();
  return mask ? mask->FillAmount : 0;
}

// Draws the victories as counted at the time of the call; the panel calls it before scoring the
// round, so BeginWinCrown can animate from here.
void VkMultiPlayerScoreUI::Show(int pPlayerIndex) {
  ShowCharacter(pPlayerIndex);
  int v = NbVictories();
  // The places needed spread over the bar, the first from the top; the first victory lights the bottom one.
  auto place = [v](GameObject* pCrown, int pIndex) {
    pCrown->SetActive(pIndex < v);
    if (RectTransform* rt = RectTransform::Of(pCrown); rt && pIndex < v) {
      // With four victories needed, index 0 sits at 1 - 0.5 / 4 = 0.875 and index 3 at 0.125.
      // Crowns beyond the number needed are switched off.
      float y = 1 - (static_cast<float>(pIndex) + 0.5f) / static_cast<float>(v);
      rt->AnchorMin.y = rt->AnchorMax.y = y;
    }
  };
  for (int i = 0; i < static_cast<int>(_crowns.size()); ++i)
    if (auto* crown = _crowns[static_cast<size_t>(i)].Get()) place(crown->GetGameObject(), i);
  // With four needed and one won, only index 3, the bottom place, has its other crown made
  // transparent.
  int victories = VkMultiHelper::GetStats(pPlayerIndex).Victories;
  for (int i = 0; i < static_cast<int>(_otherCrowns.size()); ++i)
    if (Image* crown = _otherCrowns[static_cast<size_t>(i)].Get()) {
      place(crown->GetGameObject(), i);
      // Places won in earlier rounds show their crown already.
      crown->Color = i >= v - victories ? Color(0, 0, 0, 0) : Color::White();
    }
  SetHeight(victories);
  SetWonRound(false);
}

// The victories needed count as at least one, so no bar divides by zero.
void VkMultiPlayerScoreUI::SetHeight(int pScore) {
  // With a height of 200, four victories needed and a score of 1, the offset is 50 - 200 = -150
  // and the mask fills to 0.25.
  float h = FullHeight(), v = static_cast<float>(NbVictories());
  SetOffset(h / v * static_cast<float>(pScore) - h);
  if (Image* mask = _mask.Get()) mask->FillAmount = static_cast<float>(pScore) / v;
}

// pScore already includes the new victory. This only stores the start and end values; the bar does
// not move until UpdateWinCrown.
void VkMultiPlayerScoreUI::BeginWinCrown(int pScore) {
  SetWonRound(true);
  float h = FullHeight(), v = static_cast<float>(NbVictories());
  _from = Offset();
  _fromMask = MaskFill();
  // With a height of 200, four needed and a score of 2, the bar goes from -150 to -100 and the
  // mask from 0.25 to 0.5.
  _to = h / v * static_cast<float>(pScore) - h;
  _toMask = static_cast<float>(pScore) / v;
  // Crowns are indexed from the top but won from the bottom: the second of four victories gives
  // index 2.
  _crownIndex = NbVictories() - pScore;
}

void VkMultiPlayerScoreUI::PreUpdateCrown() { SetJumping(true); }

void VkMultiPlayerScoreUI::UpdateWinCrown(float pPercentage) {
  SetOffset(Lerp(_from, _to, pPercentage));
  if (Image* mask = _mask.Get()) mask->FillAmount = Lerp(_fromMask, _toMask, pPercentage);
}

// Writes the exact targets, since the last animated frame stops short of them and a skip can come
// before any frame has run.
void VkMultiPlayerScoreUI::EndWinCrown() {
  if (auto* crown = At(_crowns, _crownIndex)) crown->Animate();
  if (Image* other = At(_otherCrowns, _crownIndex)) other->Color = Color(0, 0, 0, 0);
  SetOffset(_to);
  if (Image* mask = _mask.Get()) mask->FillAmount = _toMask;
  SetJumping(false);
}

const std::string& VkMultiPlayerPointsScoreUI::TotalText() const {
  // Gives the returned reference something that outlives the call when there is no label or text.
  static const std::string none;
  auto* l = _totalPointsLabel.Get();
  return l && l->Text() ? l->Text()->Text : none;
}

void VkMultiPlayerPointsScoreUI::SetTotal(int pValue, bool pAnimate) {
  if (auto* l = _totalPointsLabel.Get()) {
    l->Init();
    l->UpdateText(std::to_string(pValue), pAnimate);
  }
}

void VkMultiPlayerPointsScoreUI::Show(int pPlayerIndex, int pNbPlayers, int pCurrentPoints, int pPointsToAdd,
                                      bool pIsWinner) {
  if (auto* l = _totalPointsLabel.Get()) l->Init();
  ShowCharacter(pPlayerIndex);
  // Has to follow ShowCharacter, which turns the badge off.
  SetWonRound(pIsWinner);
  _nbPlayers = std::max(1, pNbPlayers);
  // One place in the ranking is worth an equal share of the height.
  _step = FullHeight() / static_cast<float>(_nbPlayers);
  int rank = VkMultiHelper::GetStats(pPlayerIndex).FinalRank;
  // A player with no rank yet starts from the last place.
  if (rank <= 0) rank = _nbPlayers;
  // Start and target are equal for now; UpdateRank moves the target once the whole round is
  // scored.
  _from = _to = GetHeight(rank);
  SetOffset(_from);
  SetTotal(pCurrentPoints, false);
  if (Label* l = _pointsToAddLabel.Get()) l->SetText("+" + std::to_string(pPointsToAdd));
  // The update steps return at once until this is set, so a bar that received no points entry
  // stays still.
  _isInit = true;
  _fromScore = _previousScore = pCurrentPoints;
  // Kept for the end of the animation: a skip then shows the new total, not the old one.
  _pointsToAdd = pPointsToAdd;
  _toScore = pCurrentPoints + pPointsToAdd;
}

// With four players and a height of 200 a step is 50: rank 1 gives 200 - 200 = 0, a full bar, and
// rank 4 gives 50 - 200 = -150, a quarter.
float VkMultiPlayerPointsScoreUI::GetHeight(int pRank) const {
  return _step * static_cast<float>(_nbPlayers - pRank + 1) - FullHeight();
}

// Changes only the target, so the bar still sets off from the height Show gave it.
void VkMultiPlayerPointsScoreUI::UpdateRank() {
  int rank = VkMultiHelper::GetStats(_playerIndex).FinalRank;
  _to = GetHeight(rank <= 0 ? _nbPlayers : rank);
}

void VkMultiPlayerPointsScoreUI::PreUpdatePoints() {
  if (!_isInit) return;
  SetJumping(true);
  _previousScore = _fromScore;
}

// True only when the whole number on the label changed, which the panel uses to time its sound.
bool VkMultiPlayerPointsScoreUI::UpdatePoints(float pPercentage) {
  if (!_isInit) return false;
  SetOffset(Lerp(_from, _to, pPercentage));
  // The cast drops the fraction: from 10 to 13 at half way is 11.5 and shows 11. The full total
  // appears only at progress 1, which EndUpdatePoints supplies.
  int shown = static_cast<int>(Lerp(static_cast<float>(_fromScore), static_cast<float>(_toScore), pPercentage));
  if (shown == _previousScore) return false;
  SetTotal(shown, true);
  _previousScore = shown;
  return true;
}

void VkMultiPlayerPointsScoreUI::EndUpdatePoints() {
  if (!_isInit) return;
  SetOffset(_to);
  // With nothing added the label already shows the right total and is not animated again.
  if (_pointsToAdd > 0) SetTotal(_toScore, true);
  _previousScore = _toScore;
  SetJumping(false);
}

// ---------------------------------------------------------------- panels

void VkRoundResultPanel::Awake() {
  // The panel takes no clicks until Show turns them on.
  SetHitTesting(false);
  if (VkNavigableButton* b = _continueButton.Get()) b->OnClick.Add(this, &VkRoundResultPanel::Continue);
  if (Button* b = _skipButton.Get()) b->OnClick.Add(this, &VkRoundResultPanel::Skip);
}

void VkRoundResultPanel::SetHitTesting(bool pValue) { VkSetHitTesting(_graphicRaycaster, this, pValue); }

// The IsPlaying flag keeps a bar for a slot that no longer has a player object when the round
// ends.
bool VkRoundResultPanel::SlotPlays(int pSlot) {
  const auto& players = VkGameManager::Instance()->Players();
  return (pSlot >= 0 && pSlot < static_cast<int>(players.size()) && players[static_cast<size_t>(pSlot)]) ||
         VkMultiHelper::GetStats(pSlot).IsPlaying;
}

VkRoundOutcome VkRoundOutcome::Of(const VkMultiPlayerLogic* pLogic) {
  // Without a logic the outcome keeps its default values.
  if (!pLogic) return {};
  return {pLogic->Winner(), pLogic->Ranking(), pLogic->NbPlayers()};
}

void VkRoundResultPanel::Show(VkMultiPlayerLogic* pMultiplayerLogic, int pGoldToAdd) {
  Show(VkRoundOutcome::Of(pMultiplayerLogic), pGoldToAdd);
}

// The same scoring as the controller's ShowResults, over what the round left.
void VkRoundResultPanel::Show(const VkRoundOutcome& pRound, int pGoldToAdd) {
  _goldToAdd = pGoldToAdd;
  // More than a redraw: ShowBars also scores the round. It runs before the object is activated, so
  // the panel appears with its bars at their starting heights.
  bool moves = ShowBars(pRound);
  GetGameObject()->SetActive(true);
  SetHitTesting(true);
  SetShown(_skipButton, true);
  // When no bar has to move, the end state is set at once, which also hides the skip button again.
  if (moves) _displayCoroutine.Start(DisplayScoreAsync());
  else EndDisplay();
}

Routine VkRoundResultPanel::DisplayScoreAsync() {
  co_await WaitForSeconds(_preDelay);
  if (AudioSource* s = _scoreSfx.Get()) {
    // An earlier run leaves the pitch raised.
    s->SetPitch(1);
    s->Play();
  }
  PreUpdateBars();
  for (float t = _duration; t > 0; t -= Time::DeltaTime()) {
    // With a duration of 2 and 0.5 left, progress is 0.75. The loop ends before progress reaches
    // 1, so EndDisplay has to land the bars. A duration of 0 never enters the loop and so never
    // divides by zero.
    float p = 1 - t / _duration;
    if (AudioSource* s = _scoreSfx.Get()) s->SetPitch(1 + _pitchMax * p);
    UpdateBars(p);
    co_await NextFrame();
  }
  EndDisplay();
}

// The common end of a finished, skipped or unneeded animation, so EndBars has to work from any
// progress.
void VkRoundResultPanel::EndDisplay() {
  SetShown(_skipButton, false);
  if (AudioSource* s = _scoreSfx.Get()) s->Stop();
  PlayCrown();
  EndBars();
}

void VkRoundResultPanel::PlayCrown() {
  if (AudioSource* s = _crownSfx.Get()) s->Play();
}

void VkRoundResultPanel::Skip() {
  if (!IsDisplaying()) return;
  if (VkMusicManager* m = VkMusicManager::Instance()) m->PlayUIButton();
  // Stopped before the bars land; a later frame of the routine would pull them back to a halfway
  // position.
  _displayCoroutine.Stop();
  EndDisplay();
}

bool VkRoundResultPanel::CheckIfWinner() { return VkMultiHelper::IsMatchOver(); }

void VkRoundResultPanel::Continue() {
  // Comes first, so a second click cannot continue twice.
  SetHitTesting(false);
  // A continue during the animation lands every bar first.
  if (IsDisplaying()) {
    _displayCoroutine.Stop();
    EndDisplay();
  }
  bool decided = CheckIfWinner();
  GetGameObject()->SetActive(false);
  VkMultiResultPanel* results = _resultPanel.Get();
  if (decided) {
    // The awards are set before the results panel is shown, so it can read them.
    VkMultiHelper::SetAwards();
    if (results) results->Show(_playerSkinTransforms, _goldToAdd);
    return;
  }
  // The callback holds a reference instead of the bare pointer, so it does nothing if this panel
  // is gone by the time the gold screen closes.
  Ref<VkRoundResultPanel> self(this);
  if (results)
    results->ShowGoldScreen(
        [self] {
          if (VkRoundResultPanel* p = self.Get()) p->NextRound();
        },
        _goldToAdd);
  else NextRound();
}

void VkRoundResultPanel::NextRound() {
  if (VkMusicManager* m = VkMusicManager::Instance()) m->UnPause();
  VkMultiOutroMenu::LaunchNextRound(_votePrefab, this);
}

void VkRoundResultPanel::Deactivate() { GetGameObject()->SetActive(false); }

VkMultiPlayerScoreUI* VkIntermediateResultPanel::Bar(int pSlot) const { return At(_scoreUIs, pSlot); }

bool VkIntermediateResultPanel::ShowBars(const VkRoundOutcome& pRound) {
  for (int slot = 0; slot < 4; ++slot)
    if (VkMultiPlayerScoreUI* bar = Bar(slot)) {
      bar->GetGameObject()->SetActive(SlotPlays(slot));
      if (SlotPlays(slot)) bar->Show(slot);
    }
  // Scored only after every bar is drawn, so the winner's bar starts at its old count and
  // BeginWinCrown gets the new one.
  _winner = VkRoundScoring::ScoreVictories(pRound.Winner);
  if (VkMultiPlayerScoreUI* bar = Bar(_winner)) bar->BeginWinCrown(VkMultiHelper::GetStats(_winner).Victories);
  return _winner >= 0;
}

void VkIntermediateResultPanel::PreUpdateBars() {
  // After a round without a winner Bar returns null, and this step and the two below do nothing.
  if (VkMultiPlayerScoreUI* bar = Bar(_winner)) bar->PreUpdateCrown();
}

void VkIntermediateResultPanel::UpdateBars(float pProgress) {
  if (VkMultiPlayerScoreUI* bar = Bar(_winner)) bar->UpdateWinCrown(pProgress);
}

void VkIntermediateResultPanel::EndBars() {
  if (VkMultiPlayerScoreUI* bar = Bar(_winner)) bar->EndWinCrown();
}

VkMultiPlayerPointsScoreUI* VkPointsResultPanel::Bar(int pSlot) const { return At(_scoreUIs, pSlot); }

bool VkPointsResultPanel::ShowBars(const VkRoundOutcome& pRound) {
  for (int slot = 0; slot < 4; ++slot)
    if (VkMultiPlayerPointsScoreUI* bar = Bar(slot)) {
      // Clears the previous show, so that only the bars given an entry by the scoring below take
      // part in the animation.
      bar->ResetShow();
      bar->GetGameObject()->SetActive(SlotPlays(slot));
    }
  // The "Round won" badge goes to the round's winner alone: after a draw the first group shares
  // the points, but nobody won the round.
  int winner = pRound.Winner;
  // The callback gives each scored player's bar its total before the round and the points to add.
  VkRoundScoring::ScorePoints(pRound.Ranking, pRound.NbPlayers, VkRoundScoring::GroupThreshold(),
                              [this, winner](const VkRoundScoring::PointsEntry& e) {
                                if (VkMultiPlayerPointsScoreUI* bar = Bar(e.PlayerIndex))
                                  bar->Show(e.PlayerIndex, e.NbPlayers, e.PointsBefore, e.Points,
                                            e.IsFirstGroup && e.PlayerIndex == winner);
                              });
  // Waits until all the points are scored, because one player's points can change another's rank.
  for (const VkMultiRanking& entry : pRound.Ranking)
    if (VkMultiPlayerPointsScoreUI* bar = Bar(entry.PlayerIndex)) bar->UpdateRank();
  for (const Ref<Canvas>& c : _topCanvas)
    if (Canvas* canvas = c.Get()) canvas->SortOrder = _topCanvasSortOrder;
  // Here NbVictories is the number of rounds to play: with 5 set and 3 played the label shows 2,
  // and at 0 or below it is hidden.
  int roundsLeft = VkMultiHelper::RoundOptions().NbVictories - VkMultiHelper::Rounds();
  SetShown(_roundsLeftLabel, roundsLeft > 0);
  if (roundsLeft > 0)
    if (VkValueLocalizedInt* l = _roundsLeftLabel.Get()) l->SetValue(roundsLeft);
  // The animation runs even after a draw, since points and ranks can change without a winner.
  return true;
}

void VkPointsResultPanel::PreUpdateBars() {
  for (const Ref<VkMultiPlayerPointsScoreUI>& b : _scoreUIs)
    if (VkMultiPlayerPointsScoreUI* bar = b.Get()) bar->PreUpdatePoints();
}

void VkPointsResultPanel::UpdateBars(float pProgress) {
  // The crown sound plays for each bar whose shown number changed this frame, so it ticks along
  // with the count.
  for (const Ref<VkMultiPlayerPointsScoreUI>& b : _scoreUIs)
    if (VkMultiPlayerPointsScoreUI* bar = b.Get(); bar && bar->UpdatePoints(pProgress)) PlayCrown();
}

void VkPointsResultPanel::EndBars() {
  for (const Ref<VkMultiPlayerPointsScoreUI>& b : _scoreUIs)
    if (VkMultiPlayerPointsScoreUI* bar = b.Get()) bar->EndUpdatePoints();
}

VK_REGISTER_TYPE(VkMultiPlayerScoreUI);
VK_REGISTER_TYPE(VkMultiPlayerPointsScoreUI);
VK_REGISTER_TYPE(VkIntermediateResultPanel);
VK_REGISTER_TYPE(VkPointsResultPanel);
