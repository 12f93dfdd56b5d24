/*
 * Runs interactive bot scenes on a shared base. Start fills the slots, creates the fighters, gives
 * each a versus record and, unless it is driven by hand, a bot; the scene's StartBot chooses loop
 * and objective, and AfterStart runs once the bots exist. Each frame the bots update first, then
 * the scene reads its keys and clicks. Scenes share the _bots list, which has no entry for a
 * hand-driven lead, so bots are found by fighter and not by index. One scene stands apart and only
 * draws the aim errors.
 */
#include "game/bots/tests/VkBotTests.h"

#include <cstdio>
#include <string>

#include "engine/game/MnTime.h"
#include "engine/utils/MnGui.h"
#include "game/bots/VkBotLoops.h"
#include "game/bots/VkBotObjectives.h"
#include "game/bots/tests/VkDevArena.h"
#include "game/characters/VkMoveController.h"
#include "game/characters/VkPlayer.h"
#include "game/characters/VkPlayerInput.h"
#include "game/characters/weapons/VkManualShooterController.h"
#include "game/core/flow/VkGameManager.h"
#include "game/core/settings/VkConstants.h"
#include "game/core/settings/VkSettings.h"
#include "game/versus/VkMultiHelper.h"
#include "game/versus/modes/VkMultiRocket.h"
#include "game/versus/modes/VkVersusCatManiaMode.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/physics/Rigidbody2D.h"

using MorvinEngine::Game::MnTime;
using MorvinEngine::Utils::MnGui;

namespace {
// Each call makes a new loop and objective, so bots never share an objective's state.
template <typename Loop, typename Objective> void Begin(VkBot& pBot) {
  pBot.BeginMatch(std::make_shared<Loop>(), std::make_shared<Objective>());
}

// A box of this size around a point, in the debug pass.
void DrawBox(Vec3 pCentre, Vec2 pSize, Color pColor) {
  // pSize is the full width and height: a size of 2 by 1 around the origin spans -1 to 1 and -0.5
  // to 0.5.
  Vec3 a = pCentre + Vec3(-pSize.x / 2, -pSize.y / 2, 0), b = pCentre + Vec3(pSize.x / 2, -pSize.y / 2, 0);
  Vec3 c = pCentre + Vec3(pSize.x / 2, pSize.y / 2, 0), d = pCentre + Vec3(-pSize.x / 2, pSize.y / 2, 0);
  MnGui::Line(a, b, pColor);
  MnGui::Line(b, c, pColor);
  MnGui::Line(c, d, pColor);
  MnGui::Line(d, a, pColor);
}
const Color kGreen{0, 1, 0, 1};

// The entries of a short list over the four slots, over and over.
template <typename T> std::shared_ptr<T> Cycled(const std::vector<std::shared_ptr<T>>& pList, size_t i) {
  // Two entries give slots 0 to 3 the entries 0, 1, 0, 1. The empty test also keeps the modulo
  // from dividing by zero.
  return pList.empty() ? nullptr : pList[i % pList.size()];
}
}  // namespace

// ---------------------------------------------------------------- common

VkPlayer* VkBotTest::Fighter(int pSlot) const {
  const auto& players = VkGameManager::Instance()->Players();
  // The sign is tested before the cast, which would turn -1 into a huge index.
  return pSlot >= 0 && pSlot < static_cast<int>(players.size()) ? players[static_cast<size_t>(pSlot)].Get() : nullptr;
}

// Null for an empty slot and for a lead driven by hand, so callers must test the result.
VkBot* VkBotTest::BotOf(int pSlot) const {
  VkPlayer* fighter = Fighter(pSlot);
  for (const auto& bot : _bots)
    if (fighter && bot->Player() == fighter) return bot.get();
  return nullptr;
}

void VkBotTest::SetTimeScale(float pSliderValue) {
  // The slider counts in tenths: 10 is normal speed, 5 is half speed.
  float scale = pSliderValue / 10;
  MnTime::SetTimeScale(scale);
  char text[32];
  std::snprintf(text, sizeof text, "x%.1f", scale);
  if (Label* l = _timeScaleLabel.Get()) l->SetText(text);
}

void VkBotTest::Awake() {
  // Done in Awake because Start reads the settings for the gravity scale; an instance that already
  // exists is kept.
  if (!VkSettings::Instance() && _settingsPrefab) Instantiate(*_settingsPrefab);
  SetTimeScale(10);
  if (Slider* s = _timeScaleSlider.Get()) s->OnValueChanged.Add(this, &VkBotTest::SetTimeScale);
  // A scene's own scale is converted to slider units, so 0.5 becomes 5. The listener is already
  // attached by then, and without a slider the scale is applied directly.
  if (auto scale = OriginalTimeScale()) {
    if (Slider* s = _timeScaleSlider.Get()) s->SetValue(*scale * 10);
    else SetTimeScale(*scale * 10);
  }
}

void VkBotTest::PrepareSlots() {
  // Slots from _nbPlayers on get no costume: with two players, slots 2 and 3 receive null. Weapons
  // are handed out to any slot asked for.
  VkDevArena::FillSlots([&](size_t i) { return static_cast<int>(i) < _nbPlayers ? Cycled(_costumeData, i) : nullptr; },
                        [&](size_t i) { return Cycled(_weaponData, i); }, LeadOf() != Lead::HandDriven);
}

// A kinematic body without gravity neither falls nor gets pushed, and the zero speed factor stops
// its own running. Setting its position directly, as MoveLeadToClick does, still works.
void VkBotTest::StillBody(VkPlayer* pPlayer) {
  if (auto* body = pPlayer->GetComponent<Rigidbody2D>()) {
    body->SetGravityScale(0);
    body->SetBodyType(RigidbodyType2D::Kinematic);
  }
  pPlayer->SetSpeedFactor(0);
}

void VkBotTest::Start() {
  PrepareSlots();
  VkGameManager* gm = VkGameManager::Instance();
  VkSettings* settings = VkSettings::Instance();
  if (InvertsFighters()) gm->SetNormalGravity();
  // Without settings a gravity scale of 1 is used.
  gm->CreatePlayers(_nbPlayers, false, settings ? settings->NormalGravityScale : 1, _isTrampolineOn, InvertsFighters(),
                    _isJetpackOn ? _jetPackPrefab : _playerPrefab);
  for (int i = 0; i < _nbPlayers; ++i) {
    VkPlayer* player = Fighter(i);
    if (!player) continue;
    gm->PlacePlayer(player, 0);
    player->SetIsInvincible(true);
    if (auto* move = player->GetComponent<VkMoveController>()) move->SetAutoJump(_isTrampolineOn);
    auto versus = std::make_shared<VkVersusPlayer>();
    versus->Init(this, player, nullptr, nullptr, nullptr, nullptr);
    versus->SetGunType(E_GunType::Damage);
    versus->ActivateGun(true);
    // Registration must come before StartBot, because PrepareBot looks the versus record up by
    // fighter to tag it.
    VkMultiHelper::RegisterPlayer(player, versus);
    _versus.push_back(versus);
    // With three players, BySlot gives teams 0, 1, 2 and FirstAgainstOthers gives 0, 1, 1.
    switch (TeamsOf()) {
      case Teams::BySlot: player->Team = i; break;
      case Teams::FirstAgainstOthers: player->Team = i == 0 ? 0 : 1; break;
      case Teams::Unchanged: break;
    }
    player->StartLevel(1);
    // Leaves the loop body before a bot is made, so from here on _bots is one entry shorter than
    // the slots.
    if (i == 0 && LeadOf() == Lead::HandDriven) {
      versus->TagGunToKillPlayers();
      StillBody(player);
      continue;
    }
    auto bot = std::make_unique<VkBot>();
    bot->Init(player, player->GetComponent<VkPlayerInput>(), _botData, true);
    if (i == 0 && LeadOf() != Lead::AsOthers) {
      versus->TagGunToKillPlayers();
      StartLead(bot.get(), player);
    } else {
      StartBot(*bot, i);
    }
    // The bot joins the list only now: BotOf cannot find it during StartBot, which must use the
    // reference it is given.
    _bots.push_back(std::move(bot));
  }
  // Waits until the loop is over, when the other fighters exist and have their teams.
  if (LeadOf() == Lead::Seeker || LeadOf() == Lead::Approacher)
    if (VkBot* lead = BotOf(0)) lead->PickTargetEnemyFromAll();
  AfterStart();
  gm->EnableInputs(true);
  MnGui::Install();
  MnGui::OnGizmos().Add(this, &VkBotTest::DrawGizmos);
}

void VkBotTest::StartLead(VkBot* pBot, VkPlayer* pPlayer) {
  // The seek objective closes in until the target is within this distance.
  pBot->MaxShotDistance = ShotDistance();
  if (LeadOf() == Lead::Shooter) {
    StillBody(pPlayer);
    Begin<VkObjectiveOnlyLoop, VkNothingObjective>(*pBot);
  } else {
    Begin<VkObjectiveOnlyLoop, VkSeekTargetObjective>(*pBot);
  }
  // Must follow Begin: the seek objective's own Begin sets CanShoot to true and would overwrite an
  // Approacher's false.
  pBot->CanShoot = LeadOf() != Lead::Approacher;
}

void VkBotTest::Update() {
  float dt = Time::DeltaTime();
  for (auto& bot : _bots) bot->Update(dt);
  Controls();
}

void VkBotTest::OnDestroy() {
  // The callback holds this object, so it has to go before the object does.
  MnGui::OnGizmos().Remove(this, &VkBotTest::DrawGizmos);
  // The time scale is global and would otherwise carry over into whatever runs next.
  MnTime::SetTimeScale(1);
}

bool VkBotTest::ClickedPoint(Vec3& opPoint) const {
  ::Camera* camera = _camera.Get();
  // On false opPoint is left untouched, so callers read it only after a true result.
  if (!camera || !Input::GetMouseButtonDown(0)) return false;
  // The camera's ray through the pointer, met with the plane z = 0.
  Vec2 mouse = Input::MousePosition();
  // A camera at z -10 needs a depth of 10 to reach the plane z = 0.
  float depth = -camera->GetTransform().Position().z;
  opPoint = camera->ScreenToWorldPoint(Vec3(mouse.x, mouse.y, depth));
  opPoint.z = 0;
  return true;
}

void VkBotTest::ShootWithLead() {
  if (!Input::GetKeyDown(KeyCode::Space)) return;
  if (VkPlayer* lead = Fighter(0)) lead->PlayerInputManager()->Shoot(true);
}

void VkBotTest::FaceLeadWithKeys() {
  VkPlayer* lead = Fighter(0);
  if (!lead) return;
  // If both keys go down in one frame, the right turn wins because it comes last.
  if (Input::GetKeyDown(KeyCode::A)) lead->SetDirection(-1);
  if (Input::GetKeyDown(KeyCode::D)) lead->SetDirection(1);
}

void VkBotTest::MoveLeadToClick() {
  Vec3 at;
  if (VkPlayer* lead = Fighter(0); lead && ClickedPoint(at)) lead->GetTransform().SetPosition(at);
}

void VkBotTest::ShootAndCollect() {
  if (!Input::GetKeyDown(KeyCode::Space)) return;
  for (auto& bot : _bots) {
    VkPlayer* player = bot->Player();
    if (!player) continue;
    player->PlayerInputManager()->Shoot(true);
    auto* shooter = player->GetComponentInChildren<VkManualShooterController>(true);
    // A bot with no shot bullet keeps the objective it has.
    if (!shooter || shooter->ShotBullets().empty()) continue;
    if (VkPlayerBullet* bullet = shooter->ShotBullets().front().Get()) {
      // The bullet is set first, since the collect objective ends itself at a Check that finds
      // none.
      bot->SetBulletToCollect(bullet);
      bot->SetObjective(std::make_shared<VkCollectBulletObjective>());
    }
  }
}

// ---------------------------------------------------------------- the scenes

void VkBotAvoidBulletTest::StartBot(VkBot& pBot, int) { Begin<VkAvoidBulletsLoop, VkWanderObjective>(pBot); }

void VkBotAvoidBulletTest::Controls() {
  ShootWithLead();
  FaceLeadWithKeys();
  MoveLeadToClick();
}

void VkBotHazardTest::PrepareBot(VkBot& pBot, int pSlot) {
  // The record was registered earlier in Start; a slot without one is simply not tagged.
  if (VkVersusPlayer* versus = VkMultiHelper::GetPlayer(Fighter(pSlot))) versus->TagAsEnemy();
  pBot.WarningArea = _warningArea;
  pBot.DangerArea = _dangerArea;
}

void VkBotAvoidCatsTest::StartBot(VkBot& pBot, int pSlot) {
  PrepareBot(pBot, pSlot);
  Begin<VkAvoidObstaclesLoop, VkWanderObjective>(pBot);
}

// The cats run as in cat mania, its waves growing; every cat of its pool is every bot's obstacle.
void VkBotAvoidCatsTest::AfterStart() {
  VkVersusCatManiaMode* mode = _catMode.Get();
  if (!mode) return;
  // Plain pointers for the mode; _bots remains the owner.
  std::vector<VkBot*> bots;
  for (auto& bot : _bots) bots.push_back(bot.get());
  mode->PreInit();
  mode->PostInit();
  mode->StartLevel(bots);
  // The mode's start gave the bots its own brains: they go back to the scene's.
  for (VkBot* bot : bots) {
    Begin<VkAvoidObstaclesLoop, VkWanderObjective>(*bot);
    bot->ShouldCheckObstacles = true;
  }
}

void VkBotAvoidPlayerTest::StartBot(VkBot& pBot, int) { Begin<VkCheckEnemiesLoop, VkWanderObjective>(pBot); }

void VkBotAvoidPlayerTest::DrawGizmos() {
  // The box reaches CheckEnemyDistance to each side of the bot in slot 1; its height of 0.5 is
  // only for show.
  if (VkBot* bot = BotOf(1); bot && _botData)
    DrawBox(bot->PlayerPosition(), {2 * _botData->CheckEnemyDistance(), 0.5f}, kGreen);
}

void VkBotAvoidRocketTest::StartBot(VkBot& pBot, int pSlot) {
  PrepareBot(pBot, pSlot);
  // The nothing objective never acts, so in this loop the bot moves only to dodge.
  Begin<VkAvoidSingleObstacleLoop, VkNothingObjective>(pBot);
  pBot.SingleObstacleToAvoid = _rocket.Get();
  // Matches Launch, which sends the rocket after the fighter in slot 0.
  pBot.IsChasedByObstacle = pSlot == 0;
  pBot.ShouldAvoidPlayers = false;
  pBot.ShouldCheckSingleObstacle = true;
}

void VkBotAvoidRocketTest::AfterStart() {
  // Each explosion launches the rocket again; the direct call below starts the first flight.
  if (VkMultiRocket* rocket = _rocket.Get()) rocket->OnExplode.Add(this, &VkBotAvoidRocketTest::Launch);
  Launch();
}

void VkBotAvoidRocketTest::Launch() {
  VkMultiRocket* rocket = _rocket.Get();
  if (!rocket) return;
  GameObject* start = _startPosition.Get();
  // Without a start object the rocket sets off from the origin.
  rocket->Begin(_rocketShotDelay, start ? start->GetTransform().LocalPosition() : Vec3{}, Fighter(0));
}

void VkBotCollectBulletTest::StartBot(VkBot& pBot, int) { Begin<VkAvoidBulletsLoop, VkWanderObjective>(pBot); }

void VkBotCollectBulletTest::DrawGizmos() {
  if (VkBot* bot = BotOf(0)) DrawBox(bot->PlayerPosition(), {2 * ShotDistance(), 0.5f}, kGreen);
}

void VkBotGetCloseToTargetTest::StartBot(VkBot& pBot, int) { Begin<VkAvoidBulletsLoop, VkWanderObjective>(pBot); }

void VkBotInverseTest::AfterStart() {
  // Runs over the finished list, so the lead's bot is switched too; the flag makes the seek
  // objective use SeekInverse.
  for (auto& bot : _bots) bot->IsInverse = _isInverse;
}

void VkBotGetCloseToTargetTest::DrawGizmos() {
  if (VkBot* bot = BotOf(0)) DrawBox(bot->PlayerPosition(), {2 * ShotDistance(), 0.5f}, kGreen);
}

void VkBotMoveToSpotAndStayTest::StartBot(VkBot& pBot, int) {
  Begin<VkOnlyGoToSpotLoop, VkWanderObjective>(pBot);
  pBot.Spot = _spot;
}

void VkBotMoveToSpotAndStayTest::Controls() {
  Vec3 at;
  if (!ClickedPoint(at)) return;
  // The scene keeps its own copy for the drawn marker, and the bots each get theirs; both must
  // change together.
  _spot = at;
  for (auto& bot : _bots) bot->Spot = at;
}

// A narrow, tall box, as a marker for the x position.
void VkBotMoveToSpotAndStayTest::DrawGizmos() { DrawBox(_spot, {0.2f, 10}, kGreen); }

void VkBotRunAwayFromPlayerTest::StartBot(VkBot& pBot, int) {
  Begin<VkAvoidBulletsLoop, VkRunAwayFromPlayersObjective>(pBot);
}

void VkBotShootOnlyTest::StartBot(VkBot& pBot, int) { Begin<VkAvoidBulletsLoop, VkWanderObjective>(pBot); }

void VkBotShootOnlyTest::Controls() {
  FaceLeadWithKeys();
  MoveLeadToClick();
}

void VkBotWanderTest::StartBot(VkBot& pBot, int) { Begin<VkObjectiveOnlyLoop, VkWanderObjective>(pBot); }

// Added and removed with enabling, so a disabled object draws nothing and repeated enabling leaves
// a single callback.
void VkBotInvisibleTest::OnEnable() {
  MnGui::Install();
  MnGui::OnGizmos().Add(this, &VkBotInvisibleTest::Draw);
}
void VkBotInvisibleTest::OnDisable() { MnGui::OnGizmos().Remove(this, &VkBotInvisibleTest::Draw); }

void VkBotInvisibleTest::Draw() {
  for (GameObject* g : {_playerTransform.Get(), _targetTransform.Get()}) {
    if (!g) continue;
    Vec3 at = g->GetTransform().Position();
    DrawBox(at, {1, 1}, kGreen);
    // Without bot data only the unit box is drawn.
    if (!_botData) continue;
    // Doubled because DrawBox takes full sizes: an error of 1 by 0.5 becomes a box of 2 by 1.
    DrawBox(at, _botData->PlayerInvisibleError() * 2, Color{1, 1, 0, 1});
    DrawBox(at, _botData->EnemyInvisibleError() * 2, Color{1, 0, 0, 1});
  }
}

VK_REGISTER_TYPE(VkBotAvoidBulletTest);
VK_REGISTER_TYPE(VkBotAvoidCatsTest);
VK_REGISTER_TYPE(VkBotAvoidPlayerTest);
VK_REGISTER_TYPE(VkBotAvoidRocketTest);
VK_REGISTER_TYPE(VkBotCollectBulletTest);
VK_REGISTER_TYPE(VkBotGetCloseToTargetTest);
VK_REGISTER_TYPE(VkBotMoveToSpotAndStayTest);
VK_REGISTER_TYPE(VkBotRunAwayFromPlayerTest);
VK_REGISTER_TYPE(VkBotShootOnlyTest);
VK_REGISTER_TYPE(VkBotWanderTest);
VK_REGISTER_TYPE(VkBotInvisibleTest);
