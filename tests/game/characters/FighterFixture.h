/*
 * Gives character tests a stepped world where fighters meet real colliders. The constructor writes
 * a fighter template to temporary content, loads it into the settings, resets parts of the shared
 * game manager and builds the ground and walls. Fighters then has the manager create, place and
 * start the fighters and steps until they have settled. The static helpers read or move a fighter
 * through its components.
 */
#pragma once
// A small arena with real physics: ground on the ground layer from x -9 to 9 with its top at
// y 0, walls at both ends, the settings, and fighters made from a template by the game manager.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Harness.h"
#include "TempContent.h"
#include "game/characters/VkDashController.h"
#include "game/characters/VkJumpController.h"
#include "game/characters/VkPlayer.h"
#include "game/characters/VkPlayerInput.h"
#include "game/characters/VkTouchInputs.h"
#include "game/core/flow/VkGameManager.h"
#include "game/core/settings/VkSettings.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"

namespace vktest {

constexpr int GROUND_LAYER = 1;
constexpr int WALL_LAYER = 9;
constexpr int OTHER_LAYER = 10;

// Records what reaches an input authority.
class RecordingAuthority : public Object, public VkIInputAuthority {
 public:
  // One letter per command in order of arrival, so a test can compare a whole sequence with one
  // string; the hold calls add nothing.
  std::string moves;
  void Up() override { moves += "U"; }
  void Left() override { moves += "L"; }
  void Right() override { moves += "R"; }
  void Down() override { moves += "D"; }
  void Shoot() override { moves += "S"; }
  void BeginHoldUp() override {}
  void EndHoldUp() override {}
};

struct FighterFixture : ::testing::Test {
  // Declared first, so it is built before the content and the manager lookup and destroyed after
  // the content.
  Harness h{0.02};
  TempContent content;
  VkGameManager* manager = VkGameManager::Instance();
  VkSettings* settings = nullptr;

  FighterFixture() {
    content.Write("fighter.json", R"({"name": "Fighter",
      "components": [
        {"type": "Rigidbody2D", "Constraints": "FreezeRotation"},
        {"type": "BoxCollider2D", "Size": [0.8, 1]},
        {"type": "VkPlayer", "Speed": 4, "Life": 3, "Body": "Body"},
        {"type": "VkJumpController", "NbJumps": 2, "DoubleJumpDelay": 0.1, "DoubleController": "#VkDashController"},
        {"type": "VkDashController", "MoveController": "#VkJumpController"},
        {"type": "VkPlayerInput", "Player": "#VkPlayer"},
        {"type": "VkTouchInputs"}],
      "children": [{"name": "Body"}]})");
    settings = GameObject::Create("Settings")->AddComponent<VkSettings>();
    settings->Gravity = -30;
    settings->Forces = std::make_shared<VkForcesData>();
    settings->Forces->JumpForces = {12, 10};
    settings->LowGravityForces = settings->Forces;
    settings->GroundLayer = GROUND_LAYER;
    // The ground is set as a layer index but the walls as a bit mask: layer 9 becomes 1 << 9 =
    // 512.
    settings->WallLayerMask = 1 << WALL_LAYER;
    settings->DashSpeed = 20;
    settings->DashLifetime = 0.2f;
    settings->DashForce = 20;
    settings->StartPositions = {-6, -2, 2, 6};
    // The load has to come after the template was written above.
    settings->PlayerPrefab = Resources::Load<Template>("fighter.json");
    manager->SetNormalGravity();
    manager->PlayerData.assign(4, VkPlayerData{});
    manager->SetSignificantPositions(nullptr);
    // A height of 1 centred at -0.5 puts the top at 0. The walls, 1 wide and centred at 9.5 from
    // the middle, begin where the ground ends.
    Box("Ground", GROUND_LAYER, {0, -0.5f}, {18, 1});
    Box("LeftWall", WALL_LAYER, {-9.5f, 5}, {1, 10});
    Box("RightWall", WALL_LAYER, {9.5f, 5}, {1, 10});
    VkTouchInputs::Enable = false;
  }
  // The flag is static and would otherwise carry over into the next test.
  ~FighterFixture() override { VkTouchInputs::Enable = false; }

  static GameObject* Box(const std::string& pName, int pLayer, Vec2 pCenter, Vec2 pSize) {
    GameObject* g = GameObject::Create(pName);
    g->layer = pLayer;
    g->GetTransform().SetPosition(Vec3(pCenter, 0));
    g->AddComponent<BoxCollider2D>()->SetSize(pSize);
    return g;
  }

  // Fighters in the given slots, made and started by the game manager; they stand at x.
  std::vector<VkPlayer*> Fighters(std::vector<int> pSlots, std::vector<float> pXs) {
    for (int slot : pSlots) manager->PlayerData[slot].CostumeData = std::make_shared<VkCostumeData>();
    manager->CreatePlayers(4, true, 1, false, false);
    std::vector<VkPlayer*> out;
    // Positions go by place in the slot list, not by slot number, so pXs needs at least as many
    // entries: slots {0, 2} with {-1, 3} put slot 2 at x 3.
    for (size_t i = 0; i < pSlots.size(); ++i) {
      VkPlayer* p = manager->Players()[pSlots[i]].Get();
      manager->PlacePlayer(p, pXs[i]);
      out.push_back(p);
    }
    manager->StartLevel();
    h.Step(10);  // settle on the ground
    return out;
  }
  VkPlayer* Fighter(float pX = 0) { return Fighters({0}, {pX})[0]; }

  static VkJumpController* Jumps(VkPlayer* p) { return p->GetComponent<VkJumpController>(); }
  static VkDashController* Dash(VkPlayer* p) { return p->GetComponent<VkDashController>(); }
  static Vec3 Pos(VkPlayer* p) { return p->GetTransform().Position(); }
  // Moves a fighter through the air at a height, at rest.
  static void Lift(VkPlayer* p, float pY) {
    Vec3 at = Pos(p);
    // Clearing the velocity as well keeps an earlier run or fall from carrying on at the new
    // height.
    p->Rigidbody()->SetPosition(Vec2(at.x, pY));
    p->Rigidbody()->SetVelocity(Vec2());
  }
};

}  // namespace vktest
