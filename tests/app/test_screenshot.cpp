/*
 * Renders one small frame off screen and saves it through SaveScreenshot, to a place that works
 * and to places that fail. SetUp draws the frame before each test body, so there is a picture to
 * save. The checks look at the file on disk, at the temporary file and at the logged errors.
 */
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "TempFiles.h"
#include "Harness.h"
#include "app/AppOptions.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/device/AtomicFile.h"

namespace fs = std::filesystem;

namespace {
class ScreenshotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Renderer::Install();
    Renderer::SetOffscreenSize(64, 32);
    auto* c = GameObject::Create("Camera")->AddComponent<Camera>();
    c->GetGameObject()->GetTransform().SetPosition({0, 0, -10});
    c->BackgroundColor = Color(1, 0, 0, 1);
    h.Step();
  }
  static std::string Bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  Harness h;
  // Declared before dir, which is initialised from its path.
  vktest::TempDir temp;
  fs::path dir = temp.path;
};
}  // namespace

TEST_F(ScreenshotTest, TheLastFrameIsWrittenAsAWholePng) {
  fs::path shot = dir / "shot.png";
  ASSERT_TRUE(SaveScreenshot(shot.string()));
  SDL_Surface* png = IMG_Load(shot.c_str());
  ASSERT_NE(png, nullptr) << IMG_GetError();
  EXPECT_EQ(png->w, 64);
  EXPECT_EQ(png->h, 32);
  SDL_FreeSurface(png);
  EXPECT_FALSE(fs::exists(AtomicFile::TempPath(shot.string())));
}

// A screenshot that cannot be written whole says so and leaves the older file as it was.
TEST_F(ScreenshotTest, AFailedWriteIsReportedAndLeavesNoPartOfTheFile) {
  fs::path shot = dir / "shot.png";
  std::ofstream(shot) << "older";
  LogCapture log;
  EXPECT_FALSE(SaveScreenshot((dir / "missing" / "shot.png").string()));
  EXPECT_FALSE(fs::exists(dir / "missing"));
  {
    // A PNG's signature and header chunk alone take 33 bytes, so the write has to break off part
    // way.
    vktest::FileSizeLimit full(16);  // as a full disk
    EXPECT_FALSE(SaveScreenshot(shot.string()));
  }
  EXPECT_EQ(Bytes(shot), "older");
  EXPECT_FALSE(fs::exists(AtomicFile::TempPath(shot.string())));
  // One error for each refused save.
  EXPECT_EQ(log.Count(LogLevel::Error), 2);
}
