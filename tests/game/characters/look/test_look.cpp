/*
 * Dresses a fighter from costume and weapon data and checks the resulting objects, renderer
 * colours and controller bindings. The fixture writes its templates and data, loads them into the
 * settings and the game manager, and then instantiates the fighter. ApplySkin looks up a slot's
 * costume and weapon there, while CreateSkin and ApplyWeaponSkin do one half each and may come in
 * either order. Hands belong to the weapon but take their colours from the costume, so both halves
 * must be present before they are coloured.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Harness.h"
#include "TempContent.h"
#include "game/characters/VkCharacterController.h"
#include "game/characters/VkPlayer.h"
#include "game/core/flow/VkGameManager.h"
#include "game/core/settings/VkSettings.h"
#include "game/characters/look/VkCustomizedCharacter.h"

namespace {

// Counts the characters it was bound to.
class CountingController : public VkCharacterController {
 public:
  int inits = 0;
  VkCharacter* boundTo = nullptr;
  // Records the call and nothing more, so a test can tell how often a controller was bound and to
  // whom.
  void Init(VkCharacter* pCharacter) override {
    ++inits;
    boundTo = pCharacter;
  }
};
// Registration lets the "type" entries in the JSON templates create this class by name.
VK_REGISTER_TYPE(CountingController);

// These four colours repeat the values in dude.json and are compared exactly, so a change on one
// side needs the same change on the other.
const Color DARK_LEG{0.1f, 0.2f, 0.3f, 1};
const Color LIGHT_LEG{0.7f, 0.8f, 0.9f, 1};
const Color RIGHT_HAND{0.9f, 0.5f, 0.1f, 1};
const Color LEFT_HAND{0.4f, 0.2f, 0.05f, 1};

struct LookTest : ::testing::Test {
  Harness h;
  TempContent content;
  VkGameManager* gm = VkGameManager::Instance();
  VkSettings* settings = nullptr;
  GameObject* fighter = nullptr;
  VkCustomizedCharacter* look = nullptr;
  VkPlayer* player = nullptr;

  LookTest() {
    content.Write(
        "dude.svg",
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8"><rect width="8" height="8" fill="#fff"/></svg>)");
    content.Write("costume.json",
                  R"({"name": "Costume", "children": [{"name": "Body", "components": [{"type": "SpriteRenderer"}]}]})");
    // The weapon data says "Weapons/Gun", and the file lies under "templates/" with a ".json"
    // ending, so those parts are added on lookup. The sprite starts red so that a white result
    // proves the skin reset it. The Inner child carries a second controller to show that binding
    // stops at the root.
    content.Write("templates/Weapons/Gun.json", R"({"name": "Gun",
      "components": [
        {"type": "VkCustomizedWeapon", "WeaponSprite": "Sprite#SpriteRenderer", "RightHand": "Right#SpriteRenderer",
         "LeftHand": "Left#SpriteRenderer"},
        {"type": "CountingController"}],
      "children": [
        {"name": "Sprite", "components": [{"type": "SpriteRenderer", "Color": "#ff0000"}]},
        {"name": "Right", "components": [{"type": "SpriteRenderer"}]},
        {"name": "Left", "components": [{"type": "SpriteRenderer"}]},
        {"name": "Inner", "components": [{"type": "CountingController"}]}]})");
    content.Write("gun.json", R"({"type": "VkWeaponData", "AttackColor": "#00ff00", "AssetPath": "Weapons/Gun",
      "InvertedAssetPath": "Weapons/Missing"})");
    content.Write("dude.json", R"({"type": "VkCostumeData", "Sprite": "dude.svg", "DarkLegColor": [0.1, 0.2, 0.3, 1],
      "LightLegColor": [0.7, 0.8, 0.9, 1], "RightHandColor": [0.9, 0.5, 0.1, 1], "LeftHandColor": [0.4, 0.2, 0.05, 1]})");
    // The parents have non-zero positions, so a costume or weapon at local zero is shown to sit
    // exactly on its parent. The left leg's order of 7 is the value the look reports as its
    // sorting order, and the spring legs start inactive.
    content.Write("fighter.json", R"({"name": "Fighter",
      "components": [
        {"type": "VkPlayer"},
        {"type": "VkCustomizedCharacter", "CostumeParent": "Costume", "WeaponParent": "Weapon",
         "LeftLegSprite": "LeftLeg#SpriteRenderer", "RightLegSprite": "RightLeg#SpriteRenderer",
         "LeftSpringLegSprite": "LeftSpring#SpriteRenderer", "RightSpringLegSprite": "RightSpring#SpriteRenderer"}],
      "children": [
        {"name": "Costume", "position": [0, 0.6]},
        {"name": "Weapon", "position": [0.3, 0.4]},
        {"name": "LeftLeg", "components": [{"type": "SpriteRenderer", "OrderInLayer": 7}]},
        {"name": "RightLeg", "components": [{"type": "SpriteRenderer"}]},
        {"name": "LeftSpring", "active": false, "components": [{"type": "SpriteRenderer"}]},
        {"name": "RightSpring", "active": false, "components": [{"type": "SpriteRenderer"}]}]})");
    settings = GameObject::Create("Settings")->AddComponent<VkSettings>();
    settings->CostumePrefab = Resources::Load<Template>("costume.json");
    // Four slots are created but only slot 1 gets a costume, which leaves slot 0 for the
    // missing-costume case and slot 9 out of range.
    gm->PlayerData.assign(4, VkPlayerData{});
    // All four entries share one empty weapon object. Slot 1 is then pointed at its own data,
    // which leaves the shared object unchanged.
    gm->WeaponData.assign(4, std::make_shared<VkWeaponData>());
    gm->PlayerData[1].CostumeData = Resources::LoadData<VkCostumeData>("dude.json");
    gm->WeaponData[1] = Resources::LoadData<VkWeaponData>("gun.json");
    fighter = Instantiate(*Resources::Load<Template>("fighter.json"));
    look = fighter->GetComponent<VkCustomizedCharacter>();
    player = fighter->GetComponent<VkPlayer>();
  }

  SpriteRenderer* Renderer(const std::string& pPath) const {
    return fighter->FindChild(pPath)->GetComponent<SpriteRenderer>();
  }
};

TEST_F(LookTest, ASlotsLookIsItsCostumeAndWeaponWithColouredLegsAndHands) {
  // The returned colour is the weapon data's AttackColor, here green. The last argument selects
  // the inverted weapon path.
  Color attack = look->ApplySkin(player, 1, false, false);
  EXPECT_EQ(attack, Color(0, 1, 0, 1));

  Transform* costumeParent = look->CostumeParent();
  ASSERT_EQ(costumeParent->ChildCount(), 1);
  Transform* costume = costumeParent->GetChild(0);
  EXPECT_EQ(costume->LocalPosition(), Vec3(0, 0, 0));
  ASSERT_NE(look->BodySprite(), nullptr);
  EXPECT_EQ(look->BodySprite()->Sprite(), gm->PlayerData[1].CostumeData->Sprite());
  EXPECT_EQ(look->BodySprite()->Color(), Color::White());
  EXPECT_EQ(Renderer("LeftLeg")->Color(), DARK_LEG);
  EXPECT_EQ(Renderer("RightLeg")->Color(), LIGHT_LEG);
  EXPECT_EQ(look->SortingOrder(), 7);

  VkCustomizedWeapon* weapon = look->CustomizedWeapon();
  ASSERT_NE(weapon, nullptr);
  EXPECT_EQ(weapon->GetTransform().Parent(), &fighter->FindChild("Weapon")->GetTransform());
  EXPECT_EQ(weapon->GetTransform().LocalPosition(), Vec3(0, 0, 0));
  EXPECT_EQ(weapon->WeaponSprite()->Color(), Color::White());
  EXPECT_EQ(weapon->RightHand()->Color(), RIGHT_HAND);
  EXPECT_EQ(weapon->LeftHand()->Color(), LEFT_HAND);

  // Only the controllers on the weapon's root are bound to the fighter.
  auto* root = weapon->GetComponent<CountingController>();
  auto* inner = weapon->GetGameObject()->FindChild("Inner")->GetComponent<CountingController>();
  EXPECT_EQ(root->inits, 1);
  EXPECT_EQ(root->boundTo, player);
  EXPECT_EQ(inner->inits, 0);
}

TEST_F(LookTest, AWeaponPathThatNamesNoTemplateBuildsNoWeaponAndBindsNothing) {
  LogCapture log;
  // The inverted path of this weapon names no template.
  Color attack = look->ApplySkin(player, 1, false, true);
  // The attack colour comes from the data, not from the built weapon, so it is returned even when
  // no template was found.
  EXPECT_EQ(attack, Color(0, 1, 0, 1));
  EXPECT_EQ(look->CustomizedWeapon(), nullptr);
  EXPECT_EQ(fighter->FindChild("Weapon")->GetTransform().ChildCount(), 0);
  EXPECT_TRUE(log.Contains("Weapons/Missing"));
  // The costume is still there, and the hands wait for a weapon.
  EXPECT_EQ(look->CostumeParent()->ChildCount(), 1);
  // With no weapon there are no hands to colour, and the call has to return without touching a
  // weapon.
  look->ApplyHandColor(gm->PlayerData[1].CostumeData.get(), true);

  // A slot without a costume or out of range is reported, never followed.
  EXPECT_EQ(look->ApplySkin(player, 0, false, false), Color::White());
  // Both failures return white, so the caller still gets a usable colour, and the log tells the
  // two cases apart.
  EXPECT_EQ(look->ApplySkin(player, 9, false, false), Color::White());
  EXPECT_TRUE(log.Contains("slot 0 has no costume"));
  EXPECT_TRUE(log.Contains("no player slot 9"));
}

TEST_F(LookTest, ACostumeWithoutASpriteShowsBlack) {
  auto nameless = std::make_shared<VkCostumeData>();
  gm->PlayerData[1].CostumeData = nameless;
  // ApplySkin checks for the sprite, and when it is missing black replaces the body, leg and hand
  // colours alike, even though the costume data has colours of its own.
  look->ApplySkin(player, 1, false, false);
  EXPECT_EQ(look->BodySprite()->Color(), Color::Black());
  EXPECT_EQ(Renderer("LeftLeg")->Color(), Color::Black());
  EXPECT_EQ(Renderer("RightLeg")->Color(), Color::Black());
  EXPECT_EQ(look->CustomizedWeapon()->RightHand()->Color(), Color::Black());
  EXPECT_EQ(look->CustomizedWeapon()->LeftHand()->Color(), Color::Black());
  // Unchecked, the same costume shows its own colours.
  look->ApplyCostumeSkin(nameless, false, false);
  // The second argument of ApplyCostumeSkin asks for the sprite check and the third for spring
  // legs. With the check off, the body is white and the hands take the costume's colours.
  EXPECT_EQ(look->BodySprite()->Color(), Color::White());
  EXPECT_EQ(look->CustomizedWeapon()->RightHand()->Color(), nameless->RightHandColor());
}

TEST_F(LookTest, SpringLegsReplaceTheLegsAndStayUntilShownOtherwise) {
  auto costume = gm->PlayerData[1].CostumeData;
  // The spring legs take over the leg colours, dark on the left and light on the right, as the two
  // pairs are swapped by their active flags.
  look->CreateSkin(costume, true);
  EXPECT_TRUE(fighter->FindChild("LeftSpring")->ActiveSelf());
  EXPECT_TRUE(fighter->FindChild("RightSpring")->ActiveSelf());
  EXPECT_FALSE(fighter->FindChild("LeftLeg")->ActiveSelf());
  EXPECT_FALSE(fighter->FindChild("RightLeg")->ActiveSelf());
  EXPECT_EQ(Renderer("LeftSpring")->Color(), DARK_LEG);
  EXPECT_EQ(Renderer("RightSpring")->Color(), LIGHT_LEG);

  // Without spring legs the legs' active state is left alone.
  Renderer("LeftLeg")->SetColor(Color(0.5f, 0.5f, 0.5f, 1));
  // The grey set just before would remain if hidden legs were skipped. Getting the dark colour
  // back shows that the ordinary legs are recoloured even while inactive.
  look->ApplyCostumeSkin(costume, true, false);
  EXPECT_TRUE(fighter->FindChild("LeftSpring")->ActiveSelf());
  EXPECT_FALSE(fighter->FindChild("LeftLeg")->ActiveSelf());
  EXPECT_EQ(Renderer("LeftLeg")->Color(), DARK_LEG);
}

TEST_F(LookTest, HandsAreColouredByWhicheverComesSecondAndTintsMultiply) {
  auto costume = gm->PlayerData[1].CostumeData;
  // Weapon first: its hands stay as they are until a costume comes.
  look->ApplyHandColor(costume.get(), true);
  GameObject* weapon = look->ApplyWeaponSkin(gm->WeaponData[1].get(), false);
  ASSERT_NE(weapon, nullptr);
  // The colour given before the weapon existed was not stored, so the new hands are still white.
  // CreateSkin then finds a weapon and colours them.
  EXPECT_EQ(look->CustomizedWeapon()->RightHand()->Color(), Color::White());
  look->CreateSkin(costume, false);
  EXPECT_EQ(look->CustomizedWeapon()->RightHand()->Color(), RIGHT_HAND);

  const Color half{0.5f, 0.5f, 0.5f, 1};
  look->ForceCostumeColor(half);
  look->ForceWeaponColor(half);
  // The hands are tinted once although both calls ran: red goes from 0.9 to 0.45, where a double
  // tint would give 0.225. The body was white and so becomes the tint itself.
  EXPECT_EQ(look->CustomizedWeapon()->RightHand()->Color(), RIGHT_HAND * half);
  EXPECT_EQ(Renderer("LeftLeg")->Color(), DARK_LEG * half);
  EXPECT_EQ(look->BodySprite()->Color(), half);
  EXPECT_EQ(look->CustomizedWeapon()->WeaponSprite()->Color(), half);
  // The spring legs were not in use, so the costume tint leaves them white.
  EXPECT_EQ(Renderer("LeftSpring")->Color(), Color::White());

  // A second costume adds an object; Clear removes the newest of each.
  look->CreateSkin(costume, false);
  ASSERT_EQ(look->CostumeParent()->ChildCount(), 2);
  GameObject* first = look->CostumeParent()->GetChild(0)->GetGameObject();
  look->Clear();
  // The step comes before the count so that a removal deferred to the end of the frame is done by
  // then.
  h.Step();
  ASSERT_EQ(look->CostumeParent()->ChildCount(), 1);
  // Comparing the object, not just the count, proves that the newer costume went and the older one
  // stayed.
  EXPECT_EQ(look->CostumeParent()->GetChild(0)->GetGameObject(), first);
  EXPECT_EQ(fighter->FindChild("Weapon")->GetTransform().ChildCount(), 0);
}

}  // namespace
