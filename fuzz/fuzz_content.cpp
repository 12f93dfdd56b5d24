// Arbitrary bytes as one JSON file of the content: every input is a scene, a template, a data asset
// or nothing, built and checked as --check-content does, with its faults counted and never a crash.
// The file sits in a copy of the shipped content, so that what it refers to is there.
#include <cstdint>
#include <cstdlib>
#include <filesystem>

#include "FuzzSupport.h"
#include "platform/core/Resources.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::StartHeadless();
  const fs::path content = fuzz::Folder() / "content";
  fs::copy(VK_CONTENT_DIR, content, fs::copy_options::recursive);
  Resources::SetContentRoot(content);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::WriteFile(fuzz::Folder() / "content" / "fuzz_input.json", data, size);
  if (Content::CheckFile("fuzz_input.json") < 0) std::abort();
  // Each input starts from nothing loaded, as a start of the game does.
  Engine::ResetWorld();
  return 0;
}
