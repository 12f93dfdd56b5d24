#pragma once
// A save of one data object as JSON text in a plain file: its designer fields (Describe) by name.
#include <exception>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/design/MnSingleton.h"
#include "engine/io/MnDirectory.h"
#include "engine/io/MnFile.h"
#include "engine/io/MnPath.h"
#include "engine/io/MnRecordFields.h"
#include "platform/core/Log.h"
#include "platform/device/AtomicFile.h"

namespace MorvinEngine::Game {

template <typename S = void, typename O = void> class MnJsonGameSave;

// The generic reader and writer: MnJsonGameSave<>::Load<T>(path). They throw on any error.
template <> class MnJsonGameSave<void, void> {
 public:
  // Reads the file (a missing one is created empty, which is then not valid JSON).
  template <typename T> static T Load(const std::string& pPath) {
    IO::MnFileStream file = IO::MnFile::OpenRead(pPath);
    std::string text = file.ReadAllText();
    file.Close();
    T object{};
    IO::MnFromJson(object, nlohmann::json::parse(text));
    return object;
  }
  // One compact JSON object and a line break, replacing the file whole.
  template <typename T> static void Write(const std::string& pPath, const T& pObject) {
    std::string text = IO::MnToJson(pObject).dump() + "\n";
    std::string error;
    if (!AtomicFile::Write(pPath, text, &error)) throw std::runtime_error(error);
  }
  static bool Exists(const std::string& pPath) { return IO::MnFile::Exists(pPath); }
};

// The operations log their errors and report them as false; none of them ends the program.
template <typename S, typename O> class MnJsonGameSave : public Design::MnSingletonPrefab<S> {
 public:
  std::string Name;

  template <typename F> static void Describe(F& f) {
    f.Field("Name", &MnJsonGameSave::Name);
    f.Field("AutoSave", &MnJsonGameSave::_autoSave);
  }

  void Awake() override {
    Design::MnSingletonPrefab<S>::Awake();
    ComputePath();
  }
  void LateUpdate() override {
    if (!_save) return;
    _save = false;
    InternalSave();
  }

  static bool Exists(const std::string& pPath) { return MnJsonGameSave<>::Exists(pPath); }
  bool Exists() const { return Exists(_path); }

  bool Save(const std::string& pPath) {
    return Guard("write", pPath, [&] { MnJsonGameSave<>::Write(pPath, _gameSave); });
  }
  bool Load(const std::string& pPath) {
    return Guard("read", pPath, [&] { _gameSave = MnJsonGameSave<>::template Load<O>(pPath); });
  }
  // Writes now, or once in this frame's late update with auto-save.
  bool Save() {
    if (_autoSave) {
      _save = true;
      return true;
    }
    return InternalSave();
  }
  bool Load() {
    if (_path.empty()) ComputePath();
    return Load(_path);
  }
  bool InternalSave() {
    if (_path.empty()) ComputePath();
    return Save(_path);
  }
  // A fresh object, written over the file.
  bool Reset() {
    if (_path.empty()) ComputePath();
    Guard("delete", _path, [&] { IO::MnFile::Delete(_path); });
    _gameSave = O{};
    return InternalSave();
  }
  // <data>/<Name>.sav, or <Name>.sav in the working directory when there is no data directory;
  // then reads the file when it exists, else writes a fresh one.
  bool ComputePath() {
    std::string dir = IO::MnDirectory::PATH_DATA();
    _path = dir.empty() ? Name + ".sav" : IO::MnPath::Combine(dir, Name + ".sav");
    return Exists() ? Load(_path) : Save(_path);
  }

  O& GameSave() { return _gameSave; }
  const std::string& Path() const { return _path; }
  bool AutoSave() const { return _autoSave; }
  void SetAutoSave(bool pAutoSave) { _autoSave = pAutoSave; }

 protected:
  bool _autoSave = false;
  O _gameSave{};
  bool _save = false;
  std::string _path;

 private:
  template <typename Fn> bool Guard(const char* pWhat, const std::string& pPath, Fn&& pFn) {
    try {
      pFn();
      return true;
    } catch (const std::exception& e) {
      Log::Error(std::string("JSON save: cannot ") + pWhat + " " + pPath + ": " + e.what());
      return false;
    }
  }
};

}  // namespace MorvinEngine::Game
