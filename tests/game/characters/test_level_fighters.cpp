/*
 * Checks how the game manager creates, starts, gates, kills and places the fighters of a level. A
 * costume in a slot's player data decides whether that slot gets a fighter, and the player list
 * keeps empty places, so an index in it is also the slot number. New fighters stand still with
 * their inputs off until StartLevel sets them going.
 */
#include <gtest/gtest.h>

#include "FighterFixture.h"
#include "game/core/flow/VkSignificantPositions.h"

namespace {

using LevelFightersTest = vktest::FighterFixture;

TEST_F(LevelFightersTest, CreatePlayersFillsOnlySlotsWithACostume) {
  manager->PlayerData[0].CostumeData = std::make_shared<VkCostumeData>();
  manager->PlayerData[2].CostumeData = std::make_shared<VkCostumeData>();
  manager->PlayerData[2].IsBot = true;
  // The result counts fighters made, not slots visited: four are asked for, and slots 0 and 2 have
  // a costume.
  EXPECT_EQ(manager->CreatePlayers(4, false, 0.5f, false, false), 2);
  const auto& players = manager->Players();
  ASSERT_TRUE(players[0] && players[2]);
  EXPECT_FALSE(players[1]);
  EXPECT_FALSE(players[3]);
  EXPECT_EQ(players[2]->PlayerIndex(), 2);
  EXPECT_TRUE(players[2]->IsBot);
  EXPECT_FALSE(players[2]->ShowIfNoDamage());
  EXPECT_EQ(players[0]->Direction(), 0);  // standing still until the level starts
  EXPECT_FALSE(players[0]->PlayerInputManager()->Enabled());
  EXPECT_FLOAT_EQ(players[0]->Rigidbody()->GravityScale(), 0.5f);

  manager->StartLevel();
  EXPECT_EQ(players[2]->Direction(), 1);
  EXPECT_TRUE(players[2]->PlayerInputManager()->Enabled());
  EXPECT_EQ(players[2]->PlayerInputManager()->MoveController(), Jumps(players[2].Get()));

  // Fewer slots asked for: the later ones are left as they were.
  manager->PlayerData[0].CostumeData.reset();
  // Slot 0 is visited and emptied because its costume is gone; slot 2 lies beyond the one slot
  // asked for and keeps its fighter.
  EXPECT_EQ(manager->CreatePlayers(1, true, 1, false, false), 0);
  EXPECT_FALSE(manager->Players()[0]);
  EXPECT_TRUE(manager->Players()[2]);
  manager->PlayerData[2].IsBot = false;
}

TEST_F(LevelFightersTest, InputsFactorAndKillAll) {
  auto ps = Fighters({0, 1}, {-3, 3});
  ps[1]->Touch(nullptr, 5, false, E_DeathType::Bullet, "");
  manager->EnableInputsIfNotDead(true);
  EXPECT_TRUE(ps[0]->PlayerInputManager()->Enabled());
  EXPECT_FALSE(ps[1]->PlayerInputManager()->Enabled());
  // Unlike the call before, this one also opens the inputs of a dead fighter.
  manager->EnableInputs(true);
  EXPECT_TRUE(ps[1]->PlayerInputManager()->Enabled());
  manager->SetFactor(0.5f);
  EXPECT_FLOAT_EQ(ps[0]->SpeedFactor(), 0.5f);

  ps[0]->Touch(nullptr, 1, false, E_DeathType::Bullet, "");  // blinking does not save it
  manager->KillAllPlayers(E_DeathType::Cat);
  EXPECT_EQ(ps[0]->State(), E_CharacterState::Dead);
  EXPECT_EQ(ps[0]->DeathType(), E_DeathType::Cat);
}

TEST_F(LevelFightersTest, PlacementOnTheLeftPointsLine) {
  GameObject* points = GameObject::Create("Points");
  auto* positions = points->AddComponent<VkSignificantPositions>();
  GameObject* left = GameObject::Create("Left", points);
  left->GetTransform().SetPosition(Vec3(-8, 2, 1));
  positions->_left = left;
  manager->SetSignificantPositions(positions);
  auto ps = Fighters({0, 1}, {0, 0});
  manager->PlacePlayer(ps[1], 1);  // start position 1 + slot 1
  // The height and depth come from the left point, but x does not: the point is at -8 and the
  // fighter stands at 2.
  EXPECT_EQ(Pos(ps[1]), Vec3(2, 2, 1));
  manager->PlacePlayerAtCenter(ps[0]);
  EXPECT_EQ(Pos(ps[0]), Vec3(0, 2, 1));
  // Start position 4 + slot 0 gives index 4.
  manager->PlacePlayer(ps[0], 4);  // past the table: logged, not moved
  EXPECT_EQ(Pos(ps[0]), Vec3(0, 2, 1));
  manager->SetSignificantPositions(nullptr);
}

}  // namespace
