/*
 * Runs one round of a versus match, from building the fighters to detecting its end. Awake
 * prepares the shared helper, Init sets up the arena and StartLevel creates the fighters and the
 * mode. Closing the intro then leads to Launch for the countdown, and HandleLaunch starts play and
 * the statistics. Fighter events feed VkMultiHelper, while OnPlayerDied shrinks the mode's list of
 * available players, which LateUpdate watches to end the round. Bots to be updated are listed in
 * _bots, which owns none of them.
 */
#include "game/versus/VkMultiPlayerLogic.h"

#include <algorithm>

#include "engine/game/MnTime.h"
#include "engine/ui/MnLocalization.h"
#include "game/bots/VkBot.h"
#include "game/bots/VkBotData.h"
#include "game/bots/VkBotLoops.h"
#include "game/bots/VkBotObjectives.h"
#include "game/characters/VkCharacterController.h"
#include "game/characters/VkMoveController.h"
#include "game/characters/VkPlayer.h"
#include "game/characters/VkPlayerInput.h"
#include "game/characters/look/VkCamera.h"
#include "game/characters/look/VkDynamicCamera.h"
#include "game/characters/look/VkFighterMarks.h"
#include "game/characters/look/VkHudHealth.h"
#include "game/characters/look/VkJetpackController.h"
#include "game/characters/look/VkPlayerAmunitionsUI.h"
#include "game/characters/look/VkPlayerColourMark.h"
#include "game/characters/look/VkPlayerHealth.h"
#include "game/characters/weapons/VkManualShooterController.h"
#include "game/characters/weapons/VkPlayerBullet.h"
#include "game/core/audio/VkMusicManager.h"
#include "game/core/flow/VkEntryPoint.h"
#include "game/core/flow/VkGameManager.h"
#include "game/core/fx/VkPooledFx.h"
#include "game/core/settings/VkSettings.h"
#include "game/core/utils/VkFormat.h"
#include "game/levels/VkTimeAttackGameMode.h"
#include "game/menus/screens/VkIInGameScreens.h"
#include "game/menus/widgets/VkNavigableButton.h"
#include "game/versus/VkMultiGhost.h"
#include "game/versus/VkMultiHelper.h"
#include "game/versus/VkMultiplayerData.h"
#include "game/versus/VkVersusPlayer.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/core/Time.h"
#include "platform/render/SpriteRenderer.h"

using MorvinEngine::Design::MnCoroutine;
using MorvinEngine::Game::MnTime;

namespace {
// The mode every round can fall back on when its own has no template.
constexpr const char* kFallbackMode = "data/modes/last_man_standing.json";
// The number over a person's own fighter: {0} is the player number.
constexpr const char* PLAYER_TAG = "VERSUS_PLAYER_TAG";

VkMultiPlayerOptions& Round() { return VkMultiHelper::RoundOptions(); }
VkSettings* Settings() { return VkSettings::Instance(); }
VkMusicManager* Music() { return VkMusicManager::Instance(); }

// An index outside the list gives null like an empty entry does, so callers need a single null
// test.
template <typename T> T* At(const std::vector<Ref<T>>& pList, int pIndex) {
  return pIndex >= 0 && pIndex < static_cast<int>(pList.size()) ? pList[static_cast<size_t>(pIndex)].Get() : nullptr;
}
}  // namespace

VkMultiPlayerLogic::VkMultiPlayerLogic() = default;
VkMultiPlayerLogic::~VkMultiPlayerLogic() = default;

void VkMultiPlayerLogic::Awake() {
  _dynamicCamera = Ref<VkDynamicCamera>(GetGameObject()->GetComponent<VkDynamicCamera>());
  // The round options are filled first because everything built afterwards reads them through
  // Round().
  VkMultiHelper::StartRound();
  // The helper's pools are static while the effects belong to this scene, so each round has to
  // hand over its own.
  VkMultiHelper::PoofPool = _poofPool;
  VkMultiHelper::LoseFxPool = _loseFxPool;
  VkMultiHelper::PickUpFxPool = _pickUpFxPool;
  VkMultiHelper::RocketExplosionPool = _rocketExplosionPool;
  // The counter stands at 0 after a match reset, so the first round is number 1 from here on. Init
  // and InitGameMode use that to recognise it.
  VkMultiHelper::SetRounds(VkMultiHelper::Rounds() + 1);
  if (_pauseMenuPrefab)
    if (GameObject* made = Instantiate(*_pauseMenuPrefab))
      _pauseMenu = Ref<VkIPauseScreen>(made->GetComponentInChildren<VkIPauseScreen>(true));
  if (VkIPauseScreen* pause = _pauseMenu.Get()) {
    if (VkNavigableButton* quit = pause->QuitButton()) quit->OnClick.Add(this, &VkMultiPlayerLogic::Quit);
  } else {
    Log::Error("VkMultiPlayerLogic: no pause panel; the round starts without its countdown");
  }
}

void VkMultiPlayerLogic::Init(VkEntryPoint* pEntryPoint) {
  // This event is static and would keep handlers from the previous round. It is cleared before
  // StartLevel builds the fighters, so nothing subscribed during that work is lost.
  VkPlayerBullet::OnNeedDeactivation.Clear();
  _entryPoint = Ref<VkEntryPoint>(pEntryPoint);
  VkSettings* settings = Settings();
  VkGameManager* gm = VkGameManager::Instance();
  if (pEntryPoint) {
    if (Collider2D* left = pEntryPoint->LeftWall())
      left->GetTransform().SetPosition(left->GetTransform().Position() - Vec3(_wallOffset, 0, 0));
    if (Collider2D* right = pEntryPoint->RightWall())
      right->GetTransform().SetPosition(right->GetTransform().Position() + Vec3(_wallOffset, 0, 0));
    if (settings && !settings->EnableAnimationInArenas)
      for (const Ref<GameObject>& prop : pEntryPoint->Props())
        if (GameObject* g = prop.Get()) g->SetActive(false);
  }
  if (IsOn(Round().LowGravity)) {
    gm->SetLowGravity();
    if (_lowGravityFxPrefab) Instantiate(*_lowGravityFxPrefab);
    if (VkMusicManager* music = Music()) music->SetLowGravity();
  } else if (VkMusicManager* music = Music()) {
    music->SetNormalGravity();
  }
  if (VkMusicManager* music = Music(); music && pEntryPoint) {
    // The first round plays the song normally. Later rounds start at a drawn entry point, so they
    // do not all open with the same bars.
    if (VkMultiHelper::Rounds() <= 1) music->PlaySong(pEntryPoint->Song());
    else music->PlaySongFrom(pEntryPoint->Song(), DrawSongEntryPoint(pEntryPoint->SongEntryPoints()));
  }
  // Without settings the step is 0, and Update then adds no gold.
  _goldStep = settings ? settings->GoldPerSeconds : 0;
  StartLevel();
}

float VkMultiPlayerLogic::DrawSongEntryPoint(const std::vector<float>& pEntryPoints) {
  // Every entry may be drawn, the last one too; none plays the song from its start.
  if (pEntryPoints.empty()) return 0;
  return pEntryPoints[static_cast<size_t>(Random::Range(0, static_cast<int>(pEntryPoints.size())))];
}

// The result is never null, so callers use it without a test. A missing entry falls back on the
// default difficulty, and if that is missing too, on one shared empty object.
std::shared_ptr<VkBotData> VkMultiPlayerLogic::BotData(E_BotsDifficulty pDifficulty) {
  int index = static_cast<int>(pDifficulty);
  if (index < 0 || index >= static_cast<int>(_botsData.size()) || !_botsData[static_cast<size_t>(index)]) {
    // The warning is given once per instance, since this method is called for every bot and again
    // at launch.
    if (!_warnedBotsData)
      Log::Warning("VkMultiPlayerLogic: no bot data for difficulty " + std::to_string(index) +
                   "; the default difficulty plays");
    _warnedBotsData = true;
    index = static_cast<int>(VkMultiPlayerOptions{}.BotsDifficulty);
    if (index >= static_cast<int>(_botsData.size()) || !_botsData[static_cast<size_t>(index)]) {
      static const auto kEmpty = std::make_shared<VkBotData>();
      return kEmpty;
    }
  }
  return _botsData[static_cast<size_t>(index)];
}

int VkMultiPlayerLogic::PlayerNumber(int pSlot) {
  const std::vector<int>& colours = VkGameManager::Instance()->PlayerColorIndexs;
  // The number follows the chosen colour and not the slot: slot 0 with colour index 2 is player 3.
  // A slot without a colour entry uses its own index, so slot 1 becomes player 2.
  return (pSlot >= 0 && pSlot < static_cast<int>(colours.size()) ? colours[static_cast<size_t>(pSlot)] : pSlot) + 1;
}

GameObject* VkMultiPlayerLogic::AddOutline(VkPlayer* pPlayer, Color pColor) {
  return AddFighterOutline(pPlayer, _playerOutlineSprite, pColor);
}

void VkMultiPlayerLogic::StartLevel() {
  VkGameManager* gm = VkGameManager::Instance();
  VkSettings* settings = Settings();
  VkMultiPlayerOptions& round = Round();
  _nbHumanPlayers = 0;
  // The fighters must exist before the loop below, the camera and InitGameMode, which all work
  // from the manager's player list. A null template stands for fighters without a jetpack.
  _nbPlayers = gm->CreatePlayers(4, false, settings ? settings->NormalGravityScale : 1, IsOn(round.AutoJump),
                                 IsOn(round.ShootBehind), IsOn(round.Jetpack) ? _jetpackPlayerPrefab : nullptr);
  int order = 500;
  for (int i = 0; i < 4; ++i) {
    VkPlayer* player = gm->Players()[static_cast<size_t>(i)].Get();
    // Empty slots stay null in the list, so the index i remains the slot number throughout.
    if (!player) continue;
    if (!player->IsBot) ++_nbHumanPlayers;
    GameObject* outline = AddOutline(player, gm->GetPlayerColor(i));
    // The fighter's halo in its colour, and over a person's own fighter its marker and number.
    std::vector<VkPlayerColourMark*> marks;
    player->GetGameObject()->GetComponentsInChildren<VkPlayerColourMark>(marks, true);
    std::string tag =
        VkFormat::Format(MorvinEngine::UI::MnLocalization::Instance()->Translate(PLAYER_TAG), PlayerNumber(i));
    for (VkPlayerColourMark* mark : marks) mark->Apply(gm->GetPlayerColor(i), !player->IsBot, tag);
    if (IsOn(round.Invisible))
      outline->AddComponent<VkInvisibleHeightIndicator>()->Init(&player->GetTransform(), _scaleMin, _scaleMax,
                                                                _heightMin, _heightMax);
    if (VkHudHealth* hearts = player->GetComponentInChildren<VkHudHealth>(true))
      hearts->ApplyColor(gm->GetPlayerColor(i));
    gm->PlacePlayer(player, 0);
    std::vector<SpriteRenderer*> sprites;
    player->GetGameObject()->GetComponentsInChildren<SpriteRenderer>(sprites, true);
    // The offset is added to the existing orders, which keeps the layering inside a fighter.
    // Successive fighters get 500, 400, 300 and 200, so earlier ones are drawn over later ones as
    // long as their own orders span less than 100.
    for (SpriteRenderer* s : sprites) s->SetSortingOrder(s->SortingOrder() + order);
    order -= 100;
  }
  // If this object carries no dynamic camera, the one on the parent of the game camera is used.
  if (!_dynamicCamera.Get())
    if (VkCamera* camera = gm->Camera())
      if (Transform* rig = camera->GetTransform().Parent())
        _dynamicCamera = Ref<VkDynamicCamera>(rig->GetGameObject()->GetComponent<VkDynamicCamera>());
  if (VkDynamicCamera* camera = _dynamicCamera.Get()) camera->Init();
  if (VkTimeAttackGameMode* speedUp = _timeAttackGameMode.Get()) speedUp->StartGameMode();

  // MakeGameMode leaves _gameMode null when it fails, so a second attempt with the fallback mode
  // can follow directly.
  if (!MakeGameMode(round.GameMode ? round.GameMode->GameModePrefab() : nullptr)) {
    Log::Error("VkMultiPlayerLogic: the mode " + (round.GameMode ? round.GameMode->Name() : std::string("(none)")) +
               " has no template with a versus mode; last man standing plays");
    if (auto fallback = Resources::Load<VkMultiplayerData>(kFallbackMode)) MakeGameMode(fallback->GameModePrefab());
  }
  if (!_gameMode) Log::Error("VkMultiPlayerLogic: no versus mode for this round");
  // This has to wait for both the fighters and the mode, because it introduces one to the other.
  InitGameMode();

  gm->StartLevel();
  // The factor stays at 0 behind the intro until Launch sets it to 1.
  gm->SetFactor(0);
  if (VkIIntroScreen* intro = _introScreen.Get()) {
    // The callback holds a Ref and not a plain pointer, since the intro may close after this
    // object is gone.
    intro->AddOnHide([ref = Ref<VkMultiPlayerLogic>(this)] {
      if (VkMultiPlayerLogic* logic = ref.Get()) logic->Launch();
    });
    intro->Show();
  } else {
    Log::Error("VkMultiPlayerLogic: no intro screen; the countdown starts at once");
    Launch();
  }
  // Missing settings count as animations enabled, which matches Init, where the props then stay
  // active.
  if (!settings || settings->EnableAnimationInArenas) StartRoutine(LaunchAnimatedPropAsync());
}

bool VkMultiPlayerLogic::MakeGameMode(const std::shared_ptr<Template>& pPrefab) {
  GameObject* made = pPrefab ? Instantiate(*pPrefab) : nullptr;
  _gameMode = made ? made->GetComponentInChildren<VkIMultiplayerGameMode>(true) : nullptr;
  // An instance without a versus mode is useless to the round and is destroyed, so it does not
  // stay in the scene beside the fallback.
  if (made && !_gameMode) Destroy(made);
  return _gameMode != nullptr;
}

void VkMultiPlayerLogic::InitGameMode() {
  VkGameManager* gm = VkGameManager::Instance();
  // The mode is called in a fixed order: PreInit before any fighter, InitPlayer for each fighter,
  // then the count and the slots, and PostInit last, when all of that is known.
  if (_gameMode) _gameMode->PreInit();
  std::vector<int> created;
  for (int i = 0; i < 4; ++i) {
    VkPlayer* player = gm->Players()[static_cast<size_t>(i)].Get();
    VkPlayerHealth* hearts = At(_playerUIs, i);
    if (!player) {
      // An empty slot has its health and ammunition displays switched off, so no unused panels
      // remain on screen.
      if (hearts) hearts->Disable();
      if (VkPlayerAmunitionsUI* bullets = At(_playerBullets, i)) bullets->Disable();
      continue;
    }
    if (hearts) hearts->Init(player, i);
    int colour = i < static_cast<int>(gm->PlayerColorIndexs.size()) ? gm->PlayerColorIndexs[static_cast<size_t>(i)] : i;
    InitPlayer(player, At(_alterFeedback, colour));
    // Slot numbers are collected and not positions: fighters in slots 0 and 2 give a count of 2
    // and the list 0, 2.
    created.push_back(i);
  }
  if (_gameMode) {
    _gameMode->SetPlayerCount(static_cast<int>(created.size()));
    _gameMode->SetAvailablePlayers(created);
  }
  // The capacity is set in the first round and kept for the rest of the match. It comes before
  // PostInit, so draws made there already use it.
  if (VkMultiHelper::Rounds() == 1) VkMultiHelper::DrawsCapacity = static_cast<int>(created.size());
  if (_gameMode) _gameMode->PostInit();
}

void VkMultiPlayerLogic::InitPlayer(VkPlayer* pPlayer, VkAlertFeedback* pAlertFeedback) {
  VkGameManager* gm = VkGameManager::Instance();
  VkSettings* settings = Settings();
  VkMultiPlayerOptions& round = Round();
  int slot = pPlayer->PlayerIndex();
  if (pPlayer->IsBot) {
    auto bot = std::make_unique<VkBot>();
    bot->Init(pPlayer, pPlayer->GetComponent<VkPlayerInput>(), BotData(round.BotsDifficulty), true);
    bot->IsInverse = IsOn(round.ShootBehind);
    // _bots receives a plain pointer while _ownedBots keeps the object alive. Taking a brain out
    // of _bots therefore stops its updates without destroying it.
    _bots.push_back(bot.get());
    _ownedBots.push_back(std::move(bot));
  }
  pPlayer->AttackColor = gm->GetDarkPlayerColor(slot);
  pPlayer->OnTouch.Add(this, &VkMultiPlayerLogic::OnPlayerTouch);
  pPlayer->OnTouchCharacter.Add(this, &VkMultiPlayerLogic::OnPlayerTouchOnTarget);
  // A kill goes to the same handler as a touch, so it also counts as a shot taken by the victim.
  pPlayer->OnKill.Add(this, &VkMultiPlayerLogic::OnPlayerTouch);
  pPlayer->OnDie.Add(this, &VkMultiPlayerLogic::OnPlayerDied);
  pPlayer->OnBeTouched.Add(this, &VkMultiPlayerLogic::HandlePlayerBeTouched);
  if (auto* move = pPlayer->GetComponent<VkMoveController>()) {
    move->SetAutoJump(IsOn(round.AutoJump));
    move->OnHorizontalDash.Add(this, &VkMultiPlayerLogic::HandlePlayerDashed);
    move->OnVerticalDash.Add(this, &VkMultiPlayerLogic::HandlePlayerDashed);
    move->OnAnyJump.Add(this, &VkMultiPlayerLogic::HandlePlayerJumped);
  }
  if (_gameMode) _gameMode->InitPlayer(pPlayer);

  std::shared_ptr<::Sprite> extra = WearsAngelCostume(slot) ? _catAngelWingsSprite : nullptr;
  if (pAlertFeedback) pAlertFeedback->AttachToPlayer(pPlayer);

  VkPooledFx* impact = nullptr;
  // The impact effect is optional. Without an override pool, or when the pool gives nothing, null
  // is passed on.
  if (MorvinEngine::Design::MnPool* pool = _overrideImpactVfxPool.Get()) impact = pool->Spawn<VkPooledFx>();
  auto versus = std::make_shared<VkVersusPlayer>();
  VkManualShooterController* shooter = versus->Init(this, pPlayer, impact, extra, At(_playerBullets, slot),
                                                    IsOn(round.FastBullet) ? _fastBulletSprite : nullptr);
  // Init may return no shooter. The fighter is still registered below, but its shots are not
  // counted.
  if (shooter) {
    shooter->OnShootBullet.Add(this, &VkMultiPlayerLogic::OnPlayerShot);
    // This second handler removes itself at the fighter's first shot, while OnPlayerShot stays for
    // the whole round.
    shooter->OnShootBullet.Add(this, &VkMultiPlayerLogic::HandlePlayerIsNotAPeaceLover);
    shooter->OnEmptyShot.Add(this, &VkMultiPlayerLogic::HandlePlayerEmptyShot);
    if (IsOn(round.ShortRange) && settings)
      shooter->SetShotDistance(IsOn(round.FastBullet) ? settings->FastBulletShortShotDistance
                                                      : settings->ShortShotDistance);
  }
  // The helper's copy of the shared pointer keeps the versus player alive once this method ends.
  VkMultiHelper::RegisterPlayer(pPlayer, versus);
  // The ghost is built now and kept inactive, so a death later only has to place it and wake it.
  if (IsOn(round.Ghost)) PrepareGhost(pPlayer);
  if (IsOn(round.Jetpack))
    if (auto* jetpack = pPlayer->GetComponentInChildren<VkJetpackController>(true))
      if (SpriteRenderer* renderer = jetpack->JetpackRenderer.Get()) {
        int colour = slot < static_cast<int>(gm->PlayerColorIndexs.size())
                         ? gm->PlayerColorIndexs[static_cast<size_t>(slot)]
                         : slot;
        // The sprite is chosen by colour index. When the list has none for that colour, the
        // jetpack keeps the sprite of its template.
        if (colour >= 0 && colour < static_cast<int>(_jetpackSprites.size()))
          renderer->SetSprite(_jetpackSprites[static_cast<size_t>(colour)]);
      }
}

// Builds the ghost while its fighter still lives. On success the slot has an inactive body and,
// for a bot, a brain held in _ghostBots. On failure the slot stays empty, and SpawnGhostAsync then
// ends without a ghost.
void VkMultiPlayerLogic::PrepareGhost(VkPlayer* pPlayer) {
  int slot = pPlayer->PlayerIndex();
  if (slot < 0 || slot >= 4 || slot >= static_cast<int>(_ghostPrefabs.size()) ||
      !_ghostPrefabs[static_cast<size_t>(slot)]) {
    Log::Error("VkMultiPlayerLogic: no ghost template for slot " + std::to_string(slot));
    return;
  }
  GameObject* made = Instantiate(*_ghostPrefabs[static_cast<size_t>(slot)]);
  VkPlayer* body = made ? made->GetComponentInChildren<VkPlayer>(true) : nullptr;
  VkMultiGhost* ghost = made ? made->GetComponentInChildren<VkMultiGhost>(true) : nullptr;
  if (!body || !ghost) {
    Log::Error("VkMultiPlayerLogic: the ghost template of slot " + std::to_string(slot) + " lacks its player or ghost");
    if (made) Destroy(made);
    return;
  }
  body->IsBot = pPlayer->IsBot;
  body->Team = VkBot::TEAM_GHOST;
  // The ghost shares its fighter's slot. VkMultiGhost::AddBullet relies on this to ignore the
  // fighter's own bullets.
  body->SetPlayerIndex(slot);
  made->SetActive(false);
  Color colour = VkGameManager::Instance()->GetPlayerColor(slot);
  // The alpha is replaced before the colour is used, so the body and its outline become equally
  // translucent.
  colour.a = _ghostAlpha;
  ghost->ApplyColor(colour, slot);
  if (auto* move = body->GetComponent<VkMoveController>()) move->SetAutoJump(IsOn(Round().AutoJump));
  _ghostPlayers[static_cast<size_t>(slot)] = Ref<VkPlayer>(body);
  AddOutline(body, colour);
  if (pPlayer->IsBot) {
    auto bot = std::make_unique<VkBot>();
    bot->Init(body, body->GetComponent<VkPlayerInput>(), BotData(Round().BotsDifficulty), true);
    bot->SetGhost(ghost);
    // The ghost's brain stays out of _bots for now, so Update does not drive a body that is still
    // inactive.
    _ghostBots[static_cast<size_t>(slot)] = std::move(bot);
  }
}

Routine VkMultiPlayerLogic::SpawnGhostAsync(VkPlayer* pPlayer) {
  Ref<VkPlayer> dead(pPlayer);
  int slot = pPlayer->PlayerIndex();
  // The dead fighter's brain leaves the list before the delay. Doing it later could pick the
  // ghost's brain instead, since both report the same slot.
  RemoveBot(slot);
  co_await WaitForSeconds(_spawnGhostDelay);
  // Both objects may have been destroyed during the wait, so they are looked up again through
  // their references. The slot was read beforehand for the same reason.
  VkPlayer* fighter = dead.Get();
  VkPlayer* body = slot >= 0 && slot < 4 ? _ghostPlayers[static_cast<size_t>(slot)].Get() : nullptr;
  if (!fighter || !body) co_return;
  VkGameManager* gm = VkGameManager::Instance();
  if (MorvinEngine::Design::MnPool* pool = _ghostApparitionFxPool.Get())
    if (GameObject* fxObject = pool->Spawn()) {
      fxObject->GetTransform().SetLocalPosition(fighter->GetTransform().LocalPosition());
      if (auto* fx = fxObject->GetComponent<VkPooledFx>()) {
        fx->ApplyColor(gm->GetDarkPlayerColor(slot));
        fx->Play();
      }
    }
  body->SetIsGhost(true);
  body->SetSpeedFactor(_ghostSpeedFactor);
  body->GetTransform().SetPosition(fighter->GetTransform().Position());
  if (VkPlayerInput* input = body->GetComponent<VkPlayerInput>()) input->Register(false);
  body->SetDirection(fighter->Direction());
  std::vector<VkCharacterController*> controllers;
  body->GetGameObject()->GetComponents<VkCharacterController>(controllers);
  // The controllers are bound to the body while it is still inactive, so they are ready by the
  // time it is activated below.
  for (VkCharacterController* c : controllers) c->Init(body);
  if (VkBot* brain = _ghostBots[static_cast<size_t>(slot)].get()) {
    // The mode received its bots in HandleLaunch, before this brain joined, so its loop and
    // objective are given here.
    brain->BeginMatch(std::make_shared<VkObjectiveOnlyLoop>(), std::make_shared<VkWonderSeekBulletObjective>());
    _bots.push_back(brain);
  }
  body->GetGameObject()->SetActive(true);
  body->PlayerInputManager()->SetEnabled(true);
  // From now on the slot belongs to the ghost in the game manager, so code that asks for the
  // slot's player reaches the ghost and not the dead fighter.
  gm->SetPlayer(slot, body);
}

void VkMultiPlayerLogic::Launch() {
  VkGameManager* gm = VkGameManager::Instance();
  VkSettings* settings = Settings();
  VkMultiPlayerOptions& round = Round();
  gm->EnableInputsIfNotDead(true);
  gm->SetFactor(1);
  gm->ShowHeartsAsync();
  float distance = 0;
  if (round.GameMode)
    distance = _nbPlayers < 3 ? round.GameMode->MaxShotDistanceDuel() : round.GameMode->MaxShotDistance();
  if (IsOn(round.ShortRange)) distance = BotData(round.BotsDifficulty)->ShortDistance();
  if (IsOn(round.FastBullet) && settings) distance *= settings->FastBulletBotDistanceFactor;
  for (VkBot* bot : _bots) bot->BeginCountdown(distance);

  auto* loc = MorvinEngine::UI::MnLocalization::Instance();
  // Only a championship has a known last round. When victories decide, any round may be the last,
  // so the ordinary text is used.
  bool finalRound = round.IsChampionship && VkMultiHelper::Rounds() == round.NbVictories;
  std::string ready =
      VkFormat::Format(loc->Translate(finalRound ? _finalRoundLoc : _roundLoc), VkMultiHelper::Rounds());
  std::string go = loc->Translate(_fightLoc);
  if (VkIPauseScreen* pause = _pauseMenu.Get()) {
    pause->Launch(
        [ref = Ref<VkMultiPlayerLogic>(this)] {
          if (VkMultiPlayerLogic* logic = ref.Get()) logic->HandleLaunch();
        },
        ready, go);
  }
  // Bots are updated from here on, thus during the countdown as well. Their guns and the
  // statistics wait for HandleLaunch.
  _canUpdate = true;
  // With no pause panel nobody would call back after the countdown, so play starts at once.
  if (!_pauseMenu.Get()) HandleLaunch();
}

void VkMultiPlayerLogic::HandleLaunch() {
  // Collection starts with play itself, so shots or jumps during the countdown leave no trace in
  // the statistics.
  VkMultiHelper::CanCollectStats = true;
  if (_gameMode) _gameMode->StartLevel(_bots);
  for (const Ref<VkPlayer>& p : VkGameManager::Instance()->Players())
    if (VkVersusPlayer* versus = VkMultiHelper::GetPlayer(p.Get())) versus->ActivateGun(true);
  // The survival clock starts here and does not include the intro or the countdown.
  _incrementTimeAliveCoroutine.Start(IncrementTimeAsync());
  if (IsOn(Round().SpeedUp)) _speedUpCoroutine.Start(WaitForSpeedUp());
}

void VkMultiPlayerLogic::Update() {
  VkIPauseScreen* pause = _pauseMenu.Get();
  // Returning early while paused stops both the bots and the gold.
  if (!_canUpdate || (pause && pause->IsPaused())) return;
  // Brains react on the round's own clock: under the speed-up their reaction times shrink with
  // the fighters' moves, or Easy bots with a short range never catch one another.
  float gameDt = Time::DeltaTime();
  // Ghost brains join between frames, never while this loop runs.
  for (size_t i = 0; i < _bots.size(); ++i) _bots[i]->Update(gameDt);
  // Gold is earned in real time: at a step of 2, ten seconds give 20 even while the round is sped
  // up.
  _goldToAdd += Time::UnscaledDeltaTime() * _goldStep;
}

Routine VkMultiPlayerLogic::IncrementTimeAsync() {
  while (true) {
    // Unscaled time keeps survival times comparable when the game speeds up. A time scale of 0
    // would not stop that clock, so it is tested explicitly.
    if (MnTime::TimeScale() > 0) _time += Time::UnscaledDeltaTime();
    co_await NextFrame();
  }
}

Routine VkMultiPlayerLogic::WaitForSpeedUp() {
  co_await WaitForSeconds(_speedUpFrequency);
  while (MnTime::IsPaused()) co_await NextFrame();
  SpeedUp();
}

// The wait and this method call each other in turn, so the game gets faster at every
// _speedUpFrequency interval while the option is on. Stopping the old wait first leaves a single
// one pending.
void VkMultiPlayerLogic::SpeedUp() {
  if (!IsOn(Round().SpeedUp)) return;
  _speedUpCoroutine.Stop();
  if (VkTimeAttackGameMode* speedUp = _timeAttackGameMode.Get()) speedUp->SpeedUp(nullptr);
  _speedUpCoroutine.Start(WaitForSpeedUp());
}

void VkMultiPlayerLogic::Quit() { VkGameManager::Instance()->GoBackToMenu(); }

void VkMultiPlayerLogic::RemoveBot(int pPlayerIndex) {
  // The brain is found by its player's slot, and brains without a player are skipped. If none
  // matches, as for a person's slot, the list stays unchanged.
  auto it = std::find_if(_bots.begin(), _bots.end(), [&](VkBot* b) {
    VkPlayer* p = b->Player();
    return p && p->PlayerIndex() == pPlayerIndex;
  });
  if (it != _bots.end()) _bots.erase(it);
}

Routine VkMultiPlayerLogic::LaunchAnimatedPropAsync() {
  // The props start one frame later, and the entry point is checked again because it may be gone
  // by then.
  co_await NextFrame();
  if (VkEntryPoint* entry = _entryPoint.Get()) entry->StartAnimatedProps();
}

VkPlayer* VkMultiPlayerLogic::GhostPlayer(int pSlot) const {
  return pSlot >= 0 && pSlot < 4 ? _ghostPlayers[static_cast<size_t>(pSlot)].Get() : nullptr;
}

VkBot* VkMultiPlayerLogic::GhostBot(int pSlot) const {
  return pSlot >= 0 && pSlot < 4 ? _ghostBots[static_cast<size_t>(pSlot)].get() : nullptr;
}

void VkMultiPlayerLogic::OnPlayerDied(VkPlayer* pPlayer, E_DeathType, const std::string&) {
  if (!_gameMode || !pPlayer) return;
  std::vector<int>& available = _gameMode->AvailablePlayers();
  // The count is taken before the erase, so n - 1 is the number of fighters left, whatever the
  // mode does to its list in its own OnPlayerDied.
  int n = static_cast<int>(available.size());
  if (n == 0) return;
  int slot = pPlayer->PlayerIndex();
  if (VkPlayerInput* input = pPlayer->GetComponent<VkPlayerInput>()) input->OnPlayerDied();
  // Inserting at the front puts the latest death first, so the ranking reads from best to worst:
  // deaths of 2, 0 and 3 give 3, 0, 2.
  _ranking.insert(_ranking.begin(), VkMultiRanking(slot, _time));
  // The slot is removed before the mode is told, so the mode already sees the remaining fighters.
  std::erase(available, slot);
  _gameMode->OnPlayerDied(pPlayer);
  if (VkVersusPlayer* versus = VkMultiHelper::GetPlayer(pPlayer)) versus->DeactivateBullets(this);
  VkMultiHelper::IncrementTimeAlive(pPlayer, _time);
  VkMultiPlayerOptions& round = Round();
  // A ghost needs at least two fighters still in play. With four at the start, the first two
  // deaths bring a ghost and the third, which leaves one fighter, does not.
  if (IsOn(round.Ghost) && n - 1 >= 2) StartRoutine(SpawnGhostAsync(pPlayer));
  for (VkBot* bot : _bots) bot->HandlePlayerDied(pPlayer);
  // When the death leaves exactly two, the remaining bots switch to the duel distance with the
  // same fast-bullet factor as in Launch. Under a short range they keep the distance they have.
  if (n - 1 == 2 && !IsOn(round.ShortRange) && round.GameMode) {
    float distance = round.GameMode->MaxShotDistanceDuel();
    if (IsOn(round.FastBullet))
      if (VkSettings* settings = Settings()) distance *= settings->FastBulletBotDistanceFactor;
    for (VkBot* bot : _bots) bot->MaxShotDistance = distance;
  }
  // The counter goes down for people alone, because the bot test comes first. At 0 the bots are
  // told that no person is left.
  if (!pPlayer->IsBot && --_nbHumanPlayers == 0)
    for (VkBot* bot : _bots) bot->NoMoreHumans = true;
}

void VkMultiPlayerLogic::OnPlayerShot(VkCharacter* pCharacter) {
  VkMultiHelper::InCrementTotalShots(VkCharacter::PlayerOf(pCharacter));
}

void VkMultiPlayerLogic::HandlePlayerIsNotAPeaceLover(VkCharacter* pCharacter) {
  auto* player = VkCharacter::PlayerOf(pCharacter);
  if (!player) return;
  // One shot is enough to set the flag, so the handler unsubscribes and later shots do not repeat
  // the search.
  if (auto* shooter = player->GetComponentInChildren<VkManualShooterController>(true))
    shooter->OnShootBullet.Remove(this, &VkMultiPlayerLogic::HandlePlayerIsNotAPeaceLover);
  int slot = player->PlayerIndex();
  if (slot >= 0 && slot < 4) _hasShot[static_cast<size_t>(slot)] = true;
}

void VkMultiPlayerLogic::OnPlayerTouchOnTarget(VkCharacter* pAssailant, VkCharacter*) {
  VkMultiHelper::IncrementShotsOnTarget(VkCharacter::PlayerOf(pAssailant));
}

void VkMultiPlayerLogic::OnPlayerTouch(VkCharacter*, VkCharacter* pVictim) {
  VkMultiHelper::IncrementShotsTaken(VkCharacter::PlayerOf(pVictim));
}

void VkMultiPlayerLogic::HandlePlayerBeTouched(VkPlayer* pPlayer, int pDamages, int, E_DeathType) {
  VkMultiHelper::IncrementDamages(pPlayer, pDamages);
  int slot = pPlayer ? pPlayer->PlayerIndex() : -1;
  // The hearts lost follow the same conditions as the helper's damage counter, so the two figures
  // cover the same hits.
  if (VkMultiHelper::CanCollectStats && slot >= 0 && slot < 4) _heartsLost[static_cast<size_t>(slot)] += pDamages;
}

void VkMultiPlayerLogic::HandlePlayerEmptyShot(VkPlayer* pPlayer) { VkMultiHelper::IncrementEmptyShots(pPlayer); }
void VkMultiPlayerLogic::HandlePlayerDashed(VkPlayer* pPlayer) { VkMultiHelper::IncrementSickMoves(pPlayer); }
void VkMultiPlayerLogic::HandlePlayerJumped(VkPlayer* pPlayer) { VkMultiHelper::IncrementSickMoves(pPlayer); }

// The end is checked after the frame's updates, so deaths from the same frame are seen together.
// One fighter or none ends the round, and so does the lack of a mode.
void VkMultiPlayerLogic::LateUpdate() {
  if (!_canCheckEnd) return;
  if (_gameMode && _gameMode->AvailablePlayers().size() > 1) return;
  // Cleared before the routine starts, so the following frames do not start the ending again.
  _canCheckEnd = false;
  StartRoutine(EndLevelAsync());
}

VK_REGISTER_TYPE(VkMultiPlayerLogic);
