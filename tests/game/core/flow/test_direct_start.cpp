#include "../BootFixture.h"
#include "game/menus/VkTitleScreen.h"
#include "platform/ui/Label.h"

namespace {
class DirectStartTest : public BootTest {};
}  // namespace

// A scene opened on its own (--scene) shows its texts in the stored language, else the device's.
TEST_F(DirectStartTest, TheMenuOpenedDirectlyIsTranslated) {
  struct Case {
    const char* system;
    int stored;  // -2: no options file yet
    const char* title;
  } cases[] = {{"fr", -2, "Touchez pour jouer"},
               {"fr", 0, "Tap to play"},
               {"en", 1, "Touchez pour jouer"},
               {"en", 7, "Tap to play"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.system) + " " + std::to_string(c.stored));
    NewRun();
    Device::SetSystemLanguageCode(c.system);
    if (c.stored != -2) WriteAnsweredOptions(c.stored);
    LogCapture log;
    VkIntro::PrepareDirectStart();
    ASSERT_NE(SceneManager::LoadSceneNow(3), nullptr);
    h.Step(4);
    // The menu opens on the title screen.
    auto* screen = Find<VkTitleScreen>();
    ASSERT_NE(screen, nullptr);
    GameObject* tap = screen->GetGameObject()->FindChild("Safe/TapToPlay");
    Label* title = tap ? tap->GetComponent<Label>() : nullptr;
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->Text, c.title);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_TRUE(std::filesystem::exists(File("options")));
  }
}
