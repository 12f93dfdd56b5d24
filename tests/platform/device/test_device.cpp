/*
 * Tests the static Device and Screen calls: the identifier, language codes, opening of addresses
 * and screen size. The tests that use Harness run headless, so they read the outcome from return
 * values and captured log messages, not from a window or browser. Language, PATH and resolution
 * are set process-wide, so a test that changes one sets it again before it ends.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "Harness.h"
#include "platform/device/Device.h"
#include "platform/device/Screen.h"
#include "platform/render/Renderer.h"

TEST(Device, IdentifierIsStableHexAndNotRandom) {
  const std::string& id = Device::UniqueIdentifier();
  EXPECT_EQ(id.size(), 40u);
  EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos);
  EXPECT_EQ(id, Device::UniqueIdentifier());
}

TEST(Device, LanguageCodesMapToTheTableNumbers) {
  struct Case {
    const char* code;
    SystemLanguage language;
  } cases[] = {
      {"en", SystemLanguage::English},   {"fr_FR.UTF-8", SystemLanguage::French},      {"FR", SystemLanguage::French},
      {"nb", SystemLanguage::Norwegian}, {"zh-CN", SystemLanguage::ChineseSimplified}, {"xx", SystemLanguage::Unknown},
      {"", SystemLanguage::Unknown}};
  for (auto& c : cases) EXPECT_EQ(Device::LanguageFromCode(c.code), c.language) << c.code;
  EXPECT_EQ(static_cast<int>(SystemLanguage::French), 14);
  EXPECT_EQ(static_cast<int>(SystemLanguage::Unknown), 42);
  Device::SetSystemLanguageCode("fr");
  EXPECT_EQ(Device::GetSystemLanguage(), SystemLanguage::French);
  // An empty code is not kept as the language: what is read back afterwards is still non-empty.
  Device::SetSystemLanguageCode("");
  EXPECT_FALSE(Device::SystemLanguageCode().empty());
}

TEST(Device, OpensOnlyWebAddressesAndNothingHeadless) {
  Harness h;
  LogCapture log;
  for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)", "ftp://x.org", "http://", "https://a b.org",
                          "xdg-open", "", "HTTP:/x"}) {
    EXPECT_FALSE(Device::OpenURL(bad)) << bad;
  }
  // Each of the eight addresses must log its own refusal, so a silent false fails here too.
  int refused = 0;
  for (auto& m : log.messages) refused += m.text.find("refused") != std::string::npos;
  EXPECT_EQ(refused, 8);
  EXPECT_TRUE(Device::OpenURL("https://example.org/privacy?x=1"));
  // The scheme is accepted in capitals too, and the address is kept as given, not lowercased.
  EXPECT_TRUE(Device::OpenURL("HTTP://example.org"));
  EXPECT_EQ(Device::LastOpenedURL(), "HTTP://example.org");
  EXPECT_TRUE(log.Contains("headless"));
}

// A desktop without xdg-open has nothing to open addresses with, and says so.
TEST(Device, KnowsWhetherTheDesktopCanOpenAddresses) {
  const char* saved = std::getenv("PATH");
  // Copied, because the setenv below may invalidate the pointer getenv returned.
  std::string path = saved ? saved : "";
  char dir[] = "/tmp/vk-path-XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  std::string opener = std::string(dir) + "/xdg-open";
  // With only the new, empty folder on PATH, an xdg-open installed on the machine cannot be found.
  setenv("PATH", dir, 1);
  EXPECT_FALSE(Device::HasUrlHandler());
  FILE* f = std::fopen(opener.c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::fclose(f);
  EXPECT_FALSE(Device::HasUrlHandler()) << "not executable";
  chmod(opener.c_str(), 0755);
  // The search must get past a folder that does not exist and an empty entry before it reaches the
  // opener.
  setenv("PATH", (std::string("/nowhere::") + dir).c_str(), 1);
  EXPECT_TRUE(Device::HasUrlHandler());
  setenv("PATH", path.c_str(), 1);
  std::remove(opener.c_str());
  rmdir(dir);
}

TEST(Screen, SizeFollowsTheOffscreenFrameAndDpiIsUnknownHeadless) {
  Harness h;
  Renderer::Install();
  Screen::SetResolution(320, 240, false);
  EXPECT_EQ(Screen::Width(), 320);
  EXPECT_EQ(Screen::Height(), 240);
  EXPECT_EQ(Screen::Dpi(), 0);
  EXPECT_EQ(Screen::SafeArea(), (Rect{0, 0, 320, 240}));
  EXPECT_TRUE(Device::SplashFinished());
  EXPECT_EQ(Device::PlatformName(), "Linux");
  Screen::SetResolution(1280, 720, false);
}
