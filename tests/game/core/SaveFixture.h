#pragma once
// A fresh data directory per test, and the saves of the game read straight from their files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Harness.h"
#include "engine/game/MnGameSaveCodec.h"
#include "platform/device/AtomicFile.h"
#include "platform/device/DataPath.h"
#include "platform/services/GameServices.h"

// The four tables of a save file, decoded.
struct SaveFile {
  MorvinEngine::Game::MnIntTable ints;
  MorvinEngine::Game::MnFloatTable floats;
  MorvinEngine::Game::MnBoolTable bools;
  MorvinEngine::Game::MnStringTable strings;
  bool read = false;

  explicit SaveFile(const std::filesystem::path& path) {
    AtomicFile::PendingCommit::WaitAll();  // the saves' writes are committed on a thread of their own
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    try {
      MorvinEngine::Game::MnSaveCodec::Decode(bytes, {ints, floats, bools, strings}, {});
      read = true;
    } catch (const std::exception&) {}
  }
};

class DataDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/vk-core-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = tmpl;
    DataPath::Set(dir.string());
    Resources::SetContentRoot(VK_CONTENT_DIR);
  }
  void TearDown() override {
    Log::SetListener(nullptr);
    GameServices::Get().WaitForWrites();  // its writer thread may still be writing into the folder
    AtomicFile::PendingCommit::WaitAll();  // and so may the saves' commit thread
    std::filesystem::remove_all(dir);
  }
  // A save's file, once the writes begun are committed: a test reads, writes or removes it as it stands.
  std::filesystem::path File(const std::string& name) const {
    AtomicFile::PendingCommit::WaitAll();
    return dir / (name + ".sav");
  }

  template <typename T> T* Spawn(const std::string& name) { return GameObject::Create(name)->AddComponent<T>(); }
  // Ends this run of a save: its object goes as at the end of the program.
  void EndRun(Component* c) { DestroyImmediate(c->GetGameObject()); }

  Harness h;
  std::filesystem::path dir;
};
