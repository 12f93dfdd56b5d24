/*
 * Points the global content root at a new empty folder for the object's life, then puts the
 * previous root back. Objects that overlap must end in reverse order, or a root already deleted is
 * restored.
 */
#pragma once
// A throw-away content folder for tests that load scenes, templates and assets from files.
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "platform/core/Resources.h"

namespace vktest {
class TempContent {
 public:
  TempContent() {
    // The process id separates test processes running at once, the counter the objects within one.
    _root = std::filesystem::temp_directory_path() /
            ("vk_content_" + std::to_string(::getpid()) + "_" + std::to_string(++Counter()));
    std::filesystem::remove_all(_root);
    std::filesystem::create_directories(_root);
    _old = Resources::ContentRoot();
    Resources::SetContentRoot(_root);
  }
  ~TempContent() {
    Resources::SetContentRoot(_old);
    // With an error code, a failed removal does not throw out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(_root, ec);
  }
  void Write(const std::string& rel, const std::string& text) {
    auto p = _root / rel;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
  }
  const std::filesystem::path& Root() const { return _root; }

 private:
  static int& Counter() {
    static int c = 0;
    return c;
  }
  std::filesystem::path _root, _old;
};
}  // namespace vktest
using vktest::TempContent;
