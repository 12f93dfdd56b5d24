#include "../BootFixture.h"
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
  } cases[] = {{"fr", -2, "Menu principal"}, {"fr", 0, "Main menu"}, {"en", 1, "Menu principal"}, {"en", 7, "Main menu"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.system) + " " + std::to_string(c.stored));
    NewRun();
    Device::SetSystemLanguageCode(c.system);
    if (c.stored != -2) WriteAnsweredOptions(c.stored);
    LogCapture log;
    VkIntro::PrepareDirectStart();
    ASSERT_NE(SceneManager::LoadSceneNow(3), nullptr);
    h.Step(2);
    Label* title = Find<Label>();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->Text, c.title);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_TRUE(std::filesystem::exists(File("options")));
  }
}
