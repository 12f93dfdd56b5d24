/*
 * Checks the unit conversions, tablet test and sleep switch of MnScreen, then the events of the
 * manager that watches the screen. The conversions are static and read the platform's screen,
 * where a DPI of zero or less is replaced by 200. The manager compares sizes only when the Harness
 * steps a frame, so a new resolution raises nothing before the next Step. Suspend and Resume are
 * called directly and also drive the listener volume shared by the process.
 */
#include <gtest/gtest.h>

#include "Harness.h"
#include "engine/ui/MnScreen.h"
#include "engine/ui/MnScreenManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/device/Screen.h"

using namespace MorvinEngine;
using namespace MorvinEngine::UI;

TEST(Screen, DpiZeroCountsAsDefaultAndConversionsRoundTrip) {
  EXPECT_EQ(MnScreen::EffectiveDpi(0), 200.0f);
  EXPECT_EQ(MnScreen::EffectiveDpi(-5), 200.0f);
  EXPECT_EQ(MnScreen::EffectiveDpi(440), 440.0f);
  // Headless the platform reports DPI 0.
  ASSERT_EQ(Screen::Dpi(), 0.0f);
  EXPECT_EQ(MnScreen::Dpi(), 200.0f);
  EXPECT_FLOAT_EQ(MnScreen::InchToPixel(1.0f), 200.0f);
  // 200 pixels per inch over 2.54 cm per inch gives 78.74.
  EXPECT_NEAR(MnScreen::CentimeterToPixel(1.0f), 78.74f, 0.01f);
  EXPECT_EQ(MnScreen::InchToPixel(Vec2{1, 2}), (Vec2{200, 400}));
  // The tolerance is absolute up to 1 cm and relative above it, since float error grows with the
  // value: 250 cm may be off by 0.025.
  for (float cm : {0.0f, 0.5f, 1.0f, 3.7f, 250.0f})
    EXPECT_NEAR(MnScreen::PixelToCentimeters(MnScreen::CentimeterToPixel(cm)), cm, 1e-4f * std::max(1.0f, cm));
}

TEST(Screen, SizesFollowTheScreenAndTheDiagonalTellsTablets) {
  Harness h;
  Screen::SetResolution(1000, 600, false);
  // At the default 200 DPI 1000x600 is 5 by 3 inches, so the diagonal below is the root of 25 + 9.
  EXPECT_EQ(MnScreen::SizeInInch(), (Vec2{5, 3}));
  EXPECT_NEAR(MnScreen::SizeInCentimeter().x, 12.7f, 1e-4f);
  EXPECT_NEAR(MnScreen::GetScreenSize(), std::sqrt(34.0f), 1e-4f);

  struct Case {
    int w, h;
    float dpi;
    bool tablet;
  };
  // The limit is 6 inches. 1920x1080 has a diagonal of about 2203 pixels: 5.0 inches at 440 DPI,
  // 7.3 at 300 and 11.0 at the default 200. 1000x600 stays just under it with 5.8.
  for (const Case& c : {Case{1920, 1080, 440, false}, Case{1920, 1080, 300, true}, Case{1920, 1080, 0, true},
                        Case{1000, 600, 0, false}}) {
    float d = MnScreen::DiagonalInInches(c.w, c.h, c.dpi);
    EXPECT_EQ(d >= 6.0f, c.tablet) << c.w << "x" << c.h << " at " << c.dpi << " dpi: " << d;
  }
  EXPECT_NEAR(MnScreen::DiagonalInInches(1920, 1080, 440), 5.0f, 0.01f);
  EXPECT_NEAR(MnScreen::DiagonalInInches(1920, 1080, 300), 7.34f, 0.01f);
  EXPECT_NE(MnScreen::IsTablet(), MnScreen::IsPhone());
}

TEST(Screen, SleepTimeoutSwitches) {
  MnScreen::DisableSleepTimeout();
  EXPECT_EQ(Screen::GetSleepTimeout(), SleepTimeout::NeverSleep);
  MnScreen::EnableSleepTimeout();
  EXPECT_EQ(Screen::GetSleepTimeout(), SleepTimeout::SystemSetting);
}

TEST(ScreenManager, RaisesOnTheFirstFrameThenOnlyOnResize) {
  Harness h;
  Screen::SetResolution(1280, 720, false);
  auto* manager = MnScreenManager::Instance();
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(manager->GetGameObject()->GetScene(), SceneManager::PersistentScene());
  int raised = 0;
  manager->OnScreenChanged().Add([&] { ++raised; });
  h.Step();
  EXPECT_EQ(raised, 1);  // the first check always counts
  EXPECT_EQ(manager->Width(), 1280);
  h.Step(3);
  EXPECT_EQ(raised, 1);

  Screen::SetResolution(1024, 768, false);
  h.Step();
  EXPECT_EQ(raised, 2);
  EXPECT_EQ(manager->Height(), 768);
  Screen::SetResolution(1024, 700, false);  // height alone
  h.Step();
  EXPECT_EQ(raised, 3);

  Screen::SetResolution(800, 600, false);  // changed and undone between two checks
  Screen::SetResolution(1024, 700, false);
  h.Step();
  EXPECT_EQ(raised, 3);

  // Had the first handler stayed, the next resize would give 14 and not 13.
  manager->SetOnScreenChanged([&] { raised += 10; });  // set replaces
  Screen::SetResolution(1280, 720, false);
  h.Step();
  EXPECT_EQ(raised, 13);
}

TEST(ScreenManager, SuspendAndResumeRaiseTheirEvents) {
  Harness h;
  auto* manager = MnScreenManager::Instance();
  int suspended = 0, resumed = 0;
  manager->OnSuspend.Add([&] { ++suspended; });
  manager->OnResume.Add([&] { ++resumed; });
  AudioListener::SetVolume(0.4f);
  // Resume sets full volume; it does not bring back the 0.4 from before.
  manager->Resume();  // without a prior suspend
  EXPECT_EQ(resumed, 1);
  EXPECT_EQ(AudioListener::Volume(), 1.0f);
  // The flag decides only about muting: the event is raised either way, which makes two with the
  // call below.
  manager->Suspend(false);
  EXPECT_EQ(AudioListener::Volume(), 1.0f);
  manager->Suspend(true);
  EXPECT_EQ(AudioListener::Volume(), 0.0f);
  EXPECT_EQ(suspended, 2);
  manager->Resume();
  EXPECT_EQ(AudioListener::Volume(), 1.0f);
}
