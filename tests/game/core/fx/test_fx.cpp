/*
 * Covers the effects side of the game: pooled wall impacts, tinting and sound of pooled effects,
 * effects fired by contact, and the two kinds of screen flash. Most objects are built in code,
 * while the wall impact uses its authored template. Timed behaviour is checked by stepping the
 * harness to a point inside each phase and reading the alpha there. Some tests change global
 * state, such as the time scale or the build settings, and put it back at their end.
 */
#include "Harness.h"
#include "TempContent.h"
#include "game/core/fx/VkFlash.h"
#include "game/core/fx/VkFxManager.h"
#include "game/core/fx/VkFxPlayers.h"
#include "game/core/fx/VkPooledFx.h"
#include "game/core/fx/VkSceneFlash.h"

using MorvinEngine::Design::MnPool;

namespace {

// A pool of the game's wall effects, as the level scenes hold it.
MnPool* MakeWallPool(int pCount, bool pGrow) {
  // The fields have to be set before CreatePool, which makes the objects from them.
  auto* pool = GameObject::Create("Pool")->AddComponent<MnPool>();
  pool->ObjectToPool = Resources::Load<Template>("templates/fx/wall_shot_impact.json");
  // An EXPECT because gtest's ASSERT macros can only be used in functions that return void.
  EXPECT_NE(pool->ObjectToPool, nullptr);
  pool->StartCount = pCount;
  pool->Grow = pGrow;
  pool->CreatePool();
  return pool;
}

}  // namespace

TEST(Fx, WallImpactGoesToTheSideOfTheShotAndAnEmptyPoolGivesNothing) {
  Harness h;
  LogCapture log;
  // Two effects and no growth: the two cases below use the pool up, so that the third request
  // finds it empty.
  MnPool* pool = MakeWallPool(2, false);
  auto* manager = GameObject::Create("Fx")->AddComponent<VkFxManager>();
  manager->ShotImpactFx = Ref<MnPool>(pool);
  // The shot's x only picks the side: -3.2 lands on -5, and 0 counts as the right side and lands
  // on 5. Height and depth pass through unchanged.
  manager->WallBorder = 5;
  const struct { float x, expected; } cases[] = {{-3.2f, -5}, {0, 5}};
  for (auto c : cases) {
    VkPooledFx* fx = manager->SpawnWallShotImpaxFx(Vec3(c.x, 1.5f, 2));
    ASSERT_NE(fx, nullptr) << c.x;
    Vec3 at = fx->GetTransform().Position();
    EXPECT_FLOAT_EQ(at.x, c.expected);
    EXPECT_FLOAT_EQ(at.y, 1.5f);
    EXPECT_FLOAT_EQ(at.z, 2);
    EXPECT_TRUE(fx->Fx->IsEmitting());
    EXPECT_TRUE(fx->GetComponent<AudioSource>()->IsPlaying());
  }
  // Both effects in use and no growing: nothing, said in the log.
  EXPECT_EQ(manager->SpawnWallShotImpaxFx(Vec3(1, 0)), nullptr);
  EXPECT_TRUE(log.Contains("no free effect"));
  // A manager without a pool has to answer the same way as one whose pool is used up.
  manager->ShotImpactFx = Ref<MnPool>();
  EXPECT_EQ(manager->SpawnWallShotImpaxFx(Vec3(1, 0)), nullptr);
  // Once played they return and can be spawned again.
  h.StepSeconds(0.7);
  manager->ShotImpactFx = Ref<MnPool>(pool);
  EXPECT_NE(manager->SpawnWallShotImpaxFx(Vec3(1, 0)), nullptr);
}

TEST(Fx, PooledEffectsTintEverySystemAndPlayTheirSound) {
  Harness h;
  auto* g = GameObject::Create("Fx");
  auto* main = g->AddComponent<ParticleSystem>();
  auto* sub = GameObject::Create("Sub", g)->AddComponent<ParticleSystem>();
  auto* fx = g->AddComponent<VkPooledFxWithSfx>();
  fx->Fx = Ref<ParticleSystem>(main);
  // The second entry is empty on purpose: tinting has to skip it.
  fx->_subParticles = {Ref<ParticleSystem>(sub), Ref<ParticleSystem>()};
  auto* sound = g->AddComponent<AudioSource>();
  // Keeps the source silent at first, so that IsPlaying below proves that Play started it.
  sound->SetPlayOnAwake(false);
  sound->SetClip(AudioClip::FromSamples("puff", std::vector<int16_t>(100, 0), 1, 100));
  fx->_sfx = Ref<AudioSource>(sound);

  fx->ApplyColor(Color(1, 0, 0));
  EXPECT_EQ(main->StartColor, Color(1, 0, 0));
  EXPECT_EQ(sub->StartColor, Color(1, 0, 0));
  // The gradient form sets both ends and turns on colour over lifetime, on the main system and the
  // sub system alike; the single colour above is only checked on the start colour.
  fx->ApplyColor(VkParticleGradient{Color(0, 1, 0), Color(0, 0, 1, 0)});
  for (auto* s : {main, sub}) {
    EXPECT_EQ(s->StartColor, Color(0, 1, 0));
    EXPECT_EQ(s->EndColor, Color(0, 0, 1, 0));
    EXPECT_TRUE(s->ColorOverLifetime);
  }

  fx->Play();
  EXPECT_TRUE(main->IsEmitting());
  EXPECT_TRUE(sound->IsPlaying());
  // The pitch is not one fixed value, so only its range is checked.
  EXPECT_TRUE(sound->Pitch() >= 0.9f && sound->Pitch() <= 1.1f);
}

TEST(Fx, ContactPlayerFiresOnceAtItsPlace) {
  Harness h;
  auto* effect = GameObject::Create("Effect")->AddComponent<ParticleSystem>();
  effect->PlayOnAwake = false;
  // Makes sure the effect is not already running, so that emission below can only come from the
  // trigger.
  effect->Stop();
  auto* g = GameObject::Create("Trigger");
  g->GetTransform().SetPosition(Vec3(3, 4));
  auto* player = g->AddComponent<VkFxPlayer>();
  player->_fx = Ref<ParticleSystem>(effect);
  // No collider is passed, so the handler must not depend on one.
  player->OnTriggerEnter2D(nullptr);
  EXPECT_TRUE(effect->IsEmitting());
  EXPECT_FLOAT_EQ(effect->GetTransform().Position().x, 3);
  // Switching off its own object is what limits the player to one use. The effect sits on another
  // object and goes on playing.
  EXPECT_FALSE(g->ActiveSelf());

  auto* special = GameObject::Create("Special", g)->AddComponent<VkSpecialEffect>();
  // The trigger switched itself off above, and a child of an inactive object is inactive too.
  g->SetActive(true);
  special->PlayFrom(Vec3(1, 0));
  // The vector is an offset and not a place in the world: the parent stands at x 3, and 3 + 1
  // gives 4.
  EXPECT_FLOAT_EQ(special->GetTransform().Position().x, 4);
}

namespace {
// A flash whose four durations are the same, so the phase borders fall on multiples of one number.
// The image starts half transparent, which shows whether the flash sets the alpha itself.
struct FlashFixture {
  VkFlash* flash;
  Image* image;
  int calls = 0;
  explicit FlashFixture(float pEach) {
    auto* g = GameObject::Create("Flash");
    image = g->AddComponent<Image>();
    image->Color = Color(0.2f, 0.4f, 0.6f, 0.5f);
    flash = g->AddComponent<VkFlash>();
    flash->_fadeIn = flash->_flashDuration = flash->_fadeOut = flash->_delay = pEach;
  }
};
}  // namespace

// With 1 s for each phase, the fade-in runs to 1 s, the hold to 2 s, the fade-out to 3 s and the
// delay to 4 s. The steps look at 0.5, 1.5, 2.5, 3.1 and 4.1 s, so the image is already clear at
// 3.1 s while the callback is still due.
TEST(Flash, RunsItsPhasesOnUnscaledTimeThenCallsBack) {
  Harness h(0.1);
  FlashFixture f(1);
  Time::SetTimeScale(0);
  f.flash->Flash([&] { ++f.calls; });
  EXPECT_FLOAT_EQ(f.image->Color.a, 0);  // the fade in starts from clear
  h.StepSeconds(0.5);
  // The tolerance is one 0.1 s frame of a 1 s fade, plus a little for rounding.
  EXPECT_NEAR(f.image->Color.a, 0.5f, 0.11f);
  h.StepSeconds(1.0);
  EXPECT_FLOAT_EQ(f.image->Color.a, 1);
  h.StepSeconds(1.0);
  EXPECT_NEAR(f.image->Color.a, 0.5f, 0.11f);
  h.StepSeconds(0.6);
  EXPECT_FLOAT_EQ(f.image->Color.a, 0);
  EXPECT_EQ(f.calls, 0);
  h.StepSeconds(1.0);
  EXPECT_EQ(f.calls, 1);
  // Only the alpha is changed by the flash, and it ends at 0 instead of returning to the 0.5 it
  // had before.
  EXPECT_EQ(f.image->Color, Color(0.2f, 0.4f, 0.6f, 0));
  Time::SetTimeScale(1);
}

TEST(Flash, ZeroDurationsEndInsideTheCallAndNoCallbackIsFine) {
  Harness h;
  FlashFixture f(0);
  f.flash->Flash([&] { ++f.calls; });
  EXPECT_EQ(f.calls, 1);
  EXPECT_FLOAT_EQ(f.image->Color.a, 0);
  EXPECT_FALSE(f.flash->IsFlashing());

  // Inactive: it cannot run, so it calls back at once.
  f.flash->GetGameObject()->SetActive(false);
  // A duration above zero, so that the immediate callback is due to the inactive object and not to
  // a flash of no length.
  f.flash->_fadeIn = 1;
  f.flash->Flash([&] { ++f.calls; });
  EXPECT_EQ(f.calls, 2);

  FlashFixture g(0.2f);
  g.flash->Flash(nullptr);
  // Four phases of 0.2 s take 0.8 s.
  h.StepSeconds(1);
  EXPECT_FALSE(g.flash->IsFlashing());
  EXPECT_FLOAT_EQ(g.image->Color.a, 0);
}

TEST(SceneFlash, StaysOpaqueThroughTheLoadThenFadesAndGoes) {
  Harness h(0.1);
  LogCapture log;
  {
    TempContent content;
    content.Write("build.json", R"({"scenes": ["scenes/a.json", "scenes/menu.json"]})");
    content.Write("scenes/a.json", R"({"name": "A", "objects": []})");
    content.Write("scenes/menu.json", R"({"name": "Menu", "objects": [{"name": "MenuThing"}]})");
    ASSERT_TRUE(SceneManager::LoadBuildSettings());
    ASSERT_NE(SceneManager::LoadSceneNow(0), nullptr);

    // Index 1 is the menu and 7 has no scene. The failed load is logged, and the flash has to fade
    // and go just the same, or it would cover the screen for good.
    for (int menu : {1, 7}) {
      auto* g = GameObject::Create("Flash");
      auto* image = g->AddComponent<RawImage>();
      image->SetEnabled(false);
      auto* flash = g->AddComponent<VkSceneTransitionFlash>();
      flash->_menuScene = menu;
      flash->_fadeImage = Ref<Graphic>(image);
      flash->_flashDuration = 1;
      flash->_fadeDuration = 0.5f;
      // The flash destroys its own object, so the raw pointer cannot be asked afterwards; this
      // reference turns false instead.
      Ref<GameObject> alive(g);
      auto* player = GameObject::Create("Player")->AddComponent<VkSceneTransitionFlashPlayer>();
      player->_flash = Ref<VkSceneTransitionFlash>(flash);
      player->Flash();
      EXPECT_TRUE(image->Enabled());
      EXPECT_FLOAT_EQ(image->Color.a, 1);
      // The looks fall at 0.8 s, inside the 1 s of full opacity, at 1.25 s, inside the 0.5 s fade,
      // and at 1.75 s, after its end.
      h.StepSeconds(0.8);
      ASSERT_TRUE(alive) << menu;
      EXPECT_FLOAT_EQ(image->Color.a, 1);
      // The scene has already changed under the opaque image, so the flash object has outlived a
      // scene load by now.
      if (menu == 1) { EXPECT_EQ(SceneManager::GetActiveScene()->Name(), "Menu"); }
      h.StepSeconds(0.45);
      ASSERT_TRUE(alive) << menu;
      EXPECT_GT(image->Color.a, 0);
      EXPECT_LT(image->Color.a, 1);
      h.StepSeconds(0.5);
      EXPECT_FALSE(alive) << menu;
    }
    EXPECT_TRUE(log.Contains("no scene of build index 7"));
  }
  // The temporary content went out of scope above; reading the settings again replaces this test's
  // scene list.
  SceneManager::LoadBuildSettings();
}
