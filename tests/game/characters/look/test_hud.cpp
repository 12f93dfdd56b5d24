/*
 * Builds small HUD and fighter templates from JSON and checks that hearts, bullets and the height
 * marker follow the fighter or shooter they are bound to. Data flows by events: a test changes the
 * life, raises the touch or bullet event by hand, and reads back active flags, spacing, colours
 * and scales. The fixture's settings and the game manager's colour indices must be in place before
 * a panel is initialised, and timed effects are driven by stepping the harness.
 */
#include <gtest/gtest.h>

#include <string>

#include "Harness.h"
#include "TempContent.h"
#include "game/characters/VkPlayer.h"
#include "game/core/flow/VkGameManager.h"
#include "game/core/settings/VkSettings.h"
#include "game/characters/look/VkFighterMarks.h"
#include "game/characters/look/VkHudHealth.h"
#include "game/characters/look/VkPlayerAmunitionsUI.h"
#include "game/characters/look/VkPlayerHealth.h"
#include "game/characters/weapons/VkManualShooterController.h"
#include "game/characters/weapons/VkPlayerBullet.h"
#include "platform/ui/HorizontalLayoutGroup.h"

using MorvinEngine::UI::MnScaledAnimatedText;

namespace {

// Three icons, each an image with its scale animation on its own parent object.
std::string Icons(const std::string& pPrefix) {
  // The objects are joined by commas without outer brackets, so the caller puts them inside a
  // children array. One animation lasts 0.1 s of growth plus 0.1 s of shrinking: 0.06 s after its
  // start it is still growing, and after 0.3 s it is over.
  std::string out;
  for (int i = 0; i < 3; ++i) {
    if (i) out += ",";
    out += R"({"name": ")" + pPrefix + std::to_string(i) +
           R"(", "components": [{"type": "RectTransform", "SizeDelta": [20, 20]}],
      "children": [{"name": "Icon", "components": [{"type": "RectTransform"}, {"type": "Image"},
        {"type": "MnScaledAnimatedText", "GrowDuration": 0.1, "WaitDuration": 0, "ShrinkDuration": 0.1, "MaxScale": 1.5}]}]})";
  }
  return out;
}

// References from the template's root: Panel/H0/Icon#Type...
std::string IconRefs(const std::string& pPanel, const std::string& pPrefix, const std::string& pType) {
  // Returns a whole JSON array, brackets included. For "Hearts", "H" and "Image" the first entry
  // is "Hearts/H0/Icon#Image", which has to match the object names that Icons writes.
  std::string out;
  for (int i = 0; i < 3; ++i)
    out += std::string(i ? "," : "") + "\"" + pPanel + "/" + pPrefix + std::to_string(i) + "/Icon#" + pType + "\"";
  return "[" + out + "]";
}

struct HudTest : ::testing::Test {
  Harness h{0.02};
  TempContent content;
  VkSettings* settings = nullptr;
  VkGameManager* gm = VkGameManager::Instance();

  HudTest() {
    settings = GameObject::Create("Settings")->AddComponent<VkSettings>();
    // The waits in the over-head tests are sized around this half second: 0.3 s falls inside it,
    // 0.6 s outlasts it.
    settings->BlinkDuration = 0.5f;
    settings->PlayerColors = {Color(1, 0, 0, 1), Color(0, 0, 1, 1)};
    // Slot 0 points at palette entry 0, red, and slot 1 at entry 1, blue, so a panel initialised
    // for slot 1 must turn blue.
    gm->PlayerColorIndexs = {0, 1, 0, 0};
    // Both layouts start with a spacing the tests can recognise. The hearts' 10 is the base that
    // Init multiplies, while the bullets' 99 is in no entry of Spacings, so a panel that failed to
    // set its spacing would show up.
    content.Write("panels.json", R"({"name": "Hud", "components": [{"type": "Canvas"}], "children": [
      {"name": "Hearts", "components": [{"type": "RectTransform"}, {"type": "HorizontalLayoutGroup", "Spacing": 10},
        {"type": "VkPlayerHealth", "Healths": )" +
                                     IconRefs("Hearts", "H", "Image") + R"(, "ScaledHearts": )" +
                                     IconRefs("Hearts", "H", "MnScaledAnimatedText") + R"(}],
       "children": [)" + Icons("H") + R"(]},
      {"name": "Bullets", "components": [{"type": "RectTransform"}, {"type": "HorizontalLayoutGroup", "Spacing": 99},
        {"type": "VkPlayerAmunitionsUI", "Spacings": [30, 20, 10], "BulletImages": )" +
                                     IconRefs("Bullets", "B", "Image") + R"(, "ScaledBullets": )" +
                                     IconRefs("Bullets", "B", "MnScaledAnimatedText") + R"(}],
       "children": [)" + Icons("B") + R"(]}]})");
  }

  // A fighter with its over-head hearts, as the fighter template has them.
  VkPlayer* Fighter(int pLife) {
    // The life is part of the file name, so fighters with different lives come from separate
    // templates. References such as "Hud/Row/A" are paths from the template's root, not from the
    // Hud object that holds the component.
    content.Write("f" + std::to_string(pLife) + ".json", R"({"name": "Fighter", "components": [
        {"type": "VkPlayer", "Life": )" + std::to_string(pLife) +
                                                             R"(}],
      "children": [{"name": "Hud", "components": [{"type": "VkHudHealth", "Player": "#VkPlayer", "Parent": "Hud/Row",
          "SpecialSpacingValue": 0.1, "Healths": ["Hud/Row/A#SpriteRenderer", "Hud/Row/B#SpriteRenderer", "Hud/Row/C#SpriteRenderer"]}],
        "children": [{"name": "Row", "components": [{"type": "HorizontalLayoutGroup", "Spacing": 0.3, "CellWidth": 0.5}],
          "children": [{"name": "A", "components": [{"type": "SpriteRenderer"}]},
                       {"name": "B", "components": [{"type": "SpriteRenderer"}]},
                       {"name": "C", "components": [{"type": "SpriteRenderer"}]}]}]}]})");
    GameObject* g = Instantiate(*Resources::Load<Template>("f" + std::to_string(pLife) + ".json"));
    h.Step();  // the hearts start
    return g->GetComponent<VkPlayer>();
  }
  static VkHudHealth* Hearts(VkPlayer* p) { return p->GetComponentInChildren<VkHudHealth>(true); }
  static GameObject* Row(VkPlayer* p) { return p->GetGameObject()->FindChild("Hud/Row"); }
  static float Alpha(VkPlayer* p, const char* pHeart) {
    return Row(p)->FindChild(pHeart)->GetComponent<SpriteRenderer>()->Color().a;
  }
};

TEST_F(HudTest, OverHeadHeartsShowForAMomentAfterAHitAndAHitRestartsTheMoment) {
  VkPlayer* p = Fighter(3);
  VkHudHealth* hearts = Hearts(p);
  EXPECT_FALSE(Row(p)->ActiveSelf());
  EXPECT_FLOAT_EQ(Row(p)->GetComponent<HorizontalLayoutGroup>()->Spacing, 0.3f);
  // A hit before the round's first show only updates the hearts.
  p->SetCurrentLife(2);
  // Invoking the event takes no life by itself, so the life is set first and the hearts read it
  // from there. The second argument is the damage. Lost hearts turn transparent and keep their
  // place in the row: at life 2, B has alpha 1 and C has 0.
  p->OnBeTouched.Invoke(p, 1, 1, E_DeathType::Bullet);
  EXPECT_FALSE(Row(p)->ActiveSelf());
  EXPECT_FLOAT_EQ(Alpha(p, "B"), 1);
  EXPECT_FLOAT_EQ(Alpha(p, "C"), 0);

  hearts->ShowAsync();
  EXPECT_TRUE(Row(p)->ActiveSelf());
  // The hit lands 0.3 s into the show. At 0.6 s the first half second is over but only 0.3 s have
  // passed since the hit, so the row is still up; at 0.9 s the restarted time has run out too.
  h.StepSeconds(0.3);
  p->SetCurrentLife(1);
  p->OnBeTouched.Invoke(p, 1, 1, E_DeathType::Bullet);
  EXPECT_FLOAT_EQ(Alpha(p, "B"), 0);
  h.StepSeconds(0.3);
  EXPECT_TRUE(Row(p)->ActiveSelf()) << "the second hit restarted the full duration";
  h.StepSeconds(0.3);
  EXPECT_FALSE(Row(p)->ActiveSelf());
}

TEST_F(HudTest, OverHeadHeartsFollowLifeAndTheNoDamageSetting) {
  struct Case {
    int life;
    bool showIfNoDamage;
    float spacing;
    bool shownByNoDamageHit;
  };
  // Only a starting life of 2 takes the special spacing of 0.1; lives 3 and 1 keep the layout's
  // own 0.3. Hearts beyond the starting life are deactivated, unlike hearts lost later, which just
  // fade.
  for (Case c : {Case{2, true, 0.1f, true}, Case{3, false, 0.3f, false}, Case{1, true, 0.3f, true}}) {
    VkPlayer* p = Fighter(c.life);
    p->SetShowIfNoDamage(c.showIfNoDamage);
    EXPECT_FLOAT_EQ(Row(p)->GetComponent<HorizontalLayoutGroup>()->Spacing, c.spacing) << c.life;
    EXPECT_EQ(Row(p)->FindChild("B")->ActiveSelf(), c.life > 1) << c.life;
    EXPECT_EQ(Row(p)->FindChild("C")->ActiveSelf(), c.life > 2) << c.life;
    Hearts(p)->ShowAsync();
    // The first show has to end before the hit. Otherwise the row would still be up and the
    // setting's effect could not be seen.
    h.StepSeconds(0.6);
    p->OnBeTouched.Invoke(p, 0, 1, E_DeathType::None);
    EXPECT_EQ(Row(p)->ActiveSelf(), c.shownByNoDamageHit) << c.life;
  }
}

TEST_F(HudTest, DisabledOverHeadHeartsNeverShowAgain) {
  VkPlayer* p = Fighter(3);
  Hearts(p)->Disable();
  Hearts(p)->ShowAsync();
  EXPECT_FALSE(Row(p)->ActiveSelf());
  p->SetCurrentLife(2);
  // The life is 2 now, so a heart display that still heard the event would set C's alpha to 0.
  p->OnBeTouched.Invoke(p, 1, 1, E_DeathType::Bullet);
  EXPECT_FALSE(Row(p)->ActiveSelf());
  EXPECT_FLOAT_EQ(Alpha(p, "C"), 1) << "no longer listening";
}

TEST_F(HudTest, HeartPanelSpacingGrowsAsLifeShrinks) {
  for (int life : {3, 2, 1}) {
    GameObject* hud = Instantiate(*Resources::Load<Template>("panels.json"));
    VkPlayer* p = Fighter(life);
    auto* panel = hud->FindChild("Hearts")->GetComponent<VkPlayerHealth>();
    panel->Init(p, 1);
    // The base spacing of 10 is multiplied by 4 minus the life: 10 for three hearts, 20 for two,
    // 30 for one.
    EXPECT_FLOAT_EQ(panel->GetComponent<HorizontalLayoutGroup>()->Spacing, 10.0f * (4 - life)) << life;
    for (int i = 0; i < 3; ++i) {
      GameObject* slot = hud->FindChild("Hearts/H" + std::to_string(i));
      EXPECT_EQ(slot->ActiveSelf(), i < life) << life << " " << i;
      EXPECT_EQ(slot->FindChild("Icon")->GetComponent<Image>()->Color, Color(0, 0, 1, 1));
    }
    Destroy(hud);
    h.Step();
  }
}

TEST_F(HudTest, HeartPanelAnimatesLostAndRegainedHeartsButNotNoDamageHits) {
  GameObject* hud = Instantiate(*Resources::Load<Template>("panels.json"));
  VkPlayer* p = Fighter(3);
  auto* panel = hud->FindChild("Hearts")->GetComponent<VkPlayerHealth>();
  panel->Init(p, 0);
  auto icon = [&](int i) { return hud->FindChild("Hearts/H" + std::to_string(i) + "/Icon"); };
  auto scale = [&](int i) { return icon(i)->GetTransform().LocalScale().x; };

  // The life drops before the harmless hit on purpose. A panel that refreshed on any touch would
  // switch icon 2 off here, so the icon staying on shows that the damage argument decides.
  p->SetCurrentLife(2);
  p->OnBeTouched.Invoke(p, 0, 1, E_DeathType::None);
  EXPECT_TRUE(icon(2)->GetComponent<Image>()->Enabled()) << "a 0-damage hit changes nothing";
  p->OnBeTouched.Invoke(p, 1, 1, E_DeathType::Bullet);
  EXPECT_FALSE(icon(2)->GetComponent<Image>()->Enabled());
  // 0.06 s is within the growth, so the lost heart is larger than 1 while its neighbour rests at
  // 1. The next 0.3 s go past the 0.2 s animation and bring it back to 1.
  h.StepSeconds(0.06);
  EXPECT_GT(scale(2), 1.0f);
  EXPECT_FLOAT_EQ(scale(1), 1.0f);
  h.StepSeconds(0.3);
  EXPECT_FLOAT_EQ(scale(2), 1.0f);

  // No event is raised by hand here: giving the heart must itself notify the panel, which lights
  // the icon and animates it again.
  ASSERT_TRUE(p->GiveOneHeart());
  EXPECT_TRUE(icon(2)->GetComponent<Image>()->Enabled());
  h.StepSeconds(0.06);
  EXPECT_GT(scale(2), 1.0f);

  panel->Disable();
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(icon(i)->GetComponent<Image>()->Enabled());
}

TEST_F(HudTest, BulletPanelShowsTheShootersBulletsWithTheSpacingOfItsMaximum) {
  GameObject* hud = Instantiate(*Resources::Load<Template>("panels.json"));
  auto* panel = hud->FindChild("Bullets")->GetComponent<VkPlayerAmunitionsUI>();
  auto* layout = panel->GetComponent<HorizontalLayoutGroup>();
  auto* shooter = GameObject::Create("Gun")->AddComponent<VkManualShooterController>();
  auto icon = [&](int i) { return hud->FindChild("Bullets/B" + std::to_string(i) + "/Icon"); };

  // A maximum of 2 picks spacing entry 1, which is 20, and deactivates the third slot. A slot
  // within the maximum stays active even when its bullet is missing; just its image is disabled.
  panel->Init(shooter, 1, 2);
  EXPECT_FLOAT_EQ(layout->Spacing, 20);
  EXPECT_TRUE(hud->FindChild("Bullets/B1")->ActiveSelf());
  EXPECT_FALSE(hud->FindChild("Bullets/B2")->ActiveSelf());
  EXPECT_EQ(icon(0)->GetComponent<Image>()->Color, Color(0, 0, 1, 1));
  // The shooter holds none: both icons go out.
  EXPECT_FALSE(icon(0)->GetComponent<Image>()->Enabled());
  EXPECT_FALSE(icon(1)->GetComponent<Image>()->Enabled());
  h.StepSeconds(0.3);  // their animations end

  // The event's number is the count now held, so 1 lights icon 0 alone. Icon 1 was off already and
  // must not animate again, which can be told only because the earlier animations have ended.
  shooter->OnNumberOfBulletsChanged.Invoke(shooter, 1);
  EXPECT_TRUE(icon(0)->GetComponent<Image>()->Enabled());
  EXPECT_FALSE(icon(1)->GetComponent<Image>()->Enabled());
  h.StepSeconds(0.06);
  EXPECT_GT(icon(0)->GetTransform().LocalScale().x, 1.0f);
  EXPECT_FLOAT_EQ(icon(1)->GetTransform().LocalScale().x, 1.0f);

  panel->Disable();
  EXPECT_FALSE(icon(0)->GetComponent<Image>()->Enabled());
}

TEST_F(HudTest, BulletSpacingEntryStaysInsideTheList) {
  // Entry m - 1 for m bullets; no bullets or more bullets than entries take the nearest entry.
  const struct { int bullets, entries, index; } cases[] = {{1, 3, 0}, {3, 3, 2}, {0, 3, 0}, {5, 3, 2}, {2, 0, -1}};
  for (auto c : cases)
    EXPECT_EQ(VkPlayerAmunitionsUI::SpacingIndex(c.bullets, c.entries), c.index) << c.bullets << " of " << c.entries;

  GameObject* hud = Instantiate(*Resources::Load<Template>("panels.json"));
  auto* panel = hud->FindChild("Bullets")->GetComponent<VkPlayerAmunitionsUI>();
  auto* shooter = GameObject::Create("Gun")->AddComponent<VkManualShooterController>();
  panel->Init(shooter, 0);  // an empty hand: no bullets shown, the first spacing
  EXPECT_EQ(panel->BulletsMax(), 0);
  EXPECT_FLOAT_EQ(panel->GetComponent<HorizontalLayoutGroup>()->Spacing, 30);
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(hud->FindChild("Bullets/B" + std::to_string(i))->ActiveSelf());
  // With an empty list the index is -1, so Init leaves the layout alone and it keeps the 30 from
  // the call before.
  panel->_spacings.clear();
  panel->Init(shooter, 0, 7);  // more bullets than icons and no spacings: shows what it has
  EXPECT_FLOAT_EQ(panel->GetComponent<HorizontalLayoutGroup>()->Spacing, 30);
  EXPECT_TRUE(hud->FindChild("Bullets/B2")->ActiveSelf());
  // Seven bullets meet three icons, so the update has to stop at the last icon instead of indexing
  // by the count.
  shooter->OnNumberOfBulletsChanged.Invoke(shooter, 7);
  EXPECT_TRUE(hud->FindChild("Bullets/B2/Icon")->GetComponent<Image>()->Enabled());
}

TEST(HeightIndicator, ShrinksLinearlyAsTheFighterRises) {
  Harness h;
  auto* fighter = GameObject::Create("Fighter");
  auto* marker = GameObject::Create("Marker")->AddComponent<VkInvisibleHeightIndicator>();
  // The scale is 1.5 up to height 1, 0.5 from height 3, and linear between. At height 2, halfway,
  // it is 1.5 - 0.5 * (1.5 - 0.5) = 1.0.
  marker->Init(&fighter->GetTransform(), 0.5f, 1.5f, 1, 3);
  const struct { float y, scale; } cases[] = {{0, 1.5f}, {1, 1.5f}, {2, 1.0f}, {3, 0.5f}, {8, 0.5f}};
  for (auto c : cases) {
    fighter->GetTransform().SetLocalPosition({0, c.y, 0});
    h.Step();
    EXPECT_FLOAT_EQ(marker->GetTransform().LocalScale().x, c.scale) << c.y;
    EXPECT_FLOAT_EQ(marker->GetTransform().LocalScale().y, c.scale) << c.y;
  }
}

}  // namespace
