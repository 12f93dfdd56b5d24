#pragma once
// The key-value save: four tables by key, written whole to one DES-encrypted file.
#include <cerrno>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "engine/design/MnSingleton.h"
#include "engine/game/MnGameSaveCodec.h"
#include "engine/game/MnSaveCipher.h"
#include "engine/io/MnDirectory.h"
#include "engine/io/MnFile.h"
#include "engine/io/MnPath.h"
#include "platform/device/AtomicFile.h"
#include "platform/core/Event.h"
#include "platform/core/Log.h"

namespace MorvinEngine::Game {

template <typename T> class MnGameSave;

// Where and how a save's file is stored.
template <typename T> class MnIGameSaveHandler {
 public:
  virtual ~MnIGameSaveHandler() = default;
  virtual void ComputePath(const std::string& pName) = 0;
  virtual void Init(MnGameSave<T>* pGameSave) = 0;
  virtual void Save() = 0;
  virtual void Load() = 0;
  virtual void Delete() = 0;
  // Takes the file out of the way under a name of its own ("<file><pSuffix>", numbered when taken),
  // never deleting it; false when it cannot be moved, and then it is never written over this run.
  virtual bool MoveAside(const std::string& pSuffix) = 0;
};

// The file handler of every platform: <data>/<Name>.sav, written through <Name>.sav.temp.
template <typename T> class MnAndroidGameSaveHandler : public MnIGameSaveHandler<T> {
 public:
  // What an unreadable file is kept aside as.
  static constexpr const char* CORRUPT_SUFFIX = ".corrupt";

  static bool Exists(const std::string& pPath) { return IO::MnFile::Exists(pPath); }

  const std::string& Path() const { return _path; }
  const std::string& TempPath() const { return _tempPath; }
  const std::string& CorruptPath() const { return _corruptPath; }

  void ComputePath(const std::string& pName) override {
    _path = IO::MnPath::Combine(IO::MnDirectory::PATH_DATA(), pName + ".sav");
    _tempPath = _path + ".temp";
    _corruptPath = _path + CORRUPT_SUFFIX;
  }

  ~MnAndroidGameSaveHandler() override { FinishCommit(); }

  void Init(MnGameSave<T>* pGameSave) override {
    _gameSave = pGameSave;
    FinishCommit();
    // What a crash left half written at this save's own temporary name (another handler's write of the
    // same file is on the disk before it is looked at).
    AtomicFile::PendingCommit::WaitAll();
    AtomicFile::RemoveLeftover(_tempPath);
    if (Exists(_path)) {
      Load();
      return;
    }
    _gameSave->CreateNewFile();
    Save();
  }

  // The file is opened read-only. Only bytes that cannot be decoded are a broken file (moved
  // aside); a file that cannot be opened or read is left alone, and this run never writes over it.
  void Load() override {
    if (!_gameSave) return;
    FinishCommit();
    _keepFile = false;
    _written.Forget();
    std::vector<uint8_t> bytes;
    try {
      IO::MnFileStream file = IO::MnFile::OpenRead(_path);
      bytes = file.ReadAll(MnSaveCodec::MAX_FILE_BYTES);
      file.Close();
    } catch (const std::system_error& e) {
      if (e.code().value() != EFBIG) {
        Log::Error("save " + _path + " cannot be read, it is left as it is and not written this run: " + e.what());
        _keepFile = true;
        _gameSave->OnLoadError(E_LoadResult::Error, false);
        return;
      }
      Log::Warning("save " + _path + " cannot be read: " + e.what());
      _gameSave->OnLoadError(E_LoadResult::Error, true);
      return;
    }
    bool read = false;
    try {
      MnSaveCodec::Decode(bytes, _gameSave->Tables(), _gameSave->CipherSettings);
      read = true;
    } catch (const std::exception& e) { Log::Warning("save " + _path + " cannot be read: " + e.what()); } catch (...) {
      Log::Warning("save " + _path + " cannot be read");
    }
    // Only the read itself decides: what EndLoad and its subscribers do afterwards is not a load error.
    if (read) _gameSave->RunEndLoad();
    else _gameSave->OnLoadError(E_LoadResult::Error, true);
  }

  // Writes a temporary file made new, syncs it, then renames it over the target in one step, so
  // that a crash leaves either the old file or the new one. The bytes are written at once and the
  // target is checked, which decides success; the sync, rename and folder sync run on the commit thread.
  // A save made while the last one is still being committed is written whole there, after it. A load or
  // removal of this file, or the program's end, waits for them; a failure there is logged then (or at
  // the next save), and the next save writes the file again.
  void Save() override {
    if (!_gameSave) return;
    FinishCommit(false);
    bool written = false;
    if (_keepFile) {
      Log::Warning("save " + _path + " is not written: it could not be read at the start");
    } else {
      try {
        std::vector<uint8_t> bytes = MnSaveCodec::Encode(_gameSave->Tables(), _gameSave->CipherSettings);
        std::string_view data(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        std::string error;
        // The same bytes over the file this run last wrote, untouched since, are on the disk already:
        // only whether the file could still be written is found out, without waiting on the disk.
        if (!_commits.empty()) {
          // A write of this file is still being committed: this one follows it on the commit thread,
          // unless it puts the very same bytes.
          written = _commits.back()->Data() == data || Queue(AtomicFile::QueueWrite(_path, _tempPath, data, _next, &error));
        } else {
          bool same = _written.Holds(_path, data);
          written = same ? AtomicFile::CanWrite(_tempPath, &error)
                         : Queue(AtomicFile::BeginWrite(_path, _tempPath, data, _next, &error));
          if (!written || !same) _written.Forget();  // a new write: known again once its commit is done
        }
        if (!written) Log::Warning("save " + _path + " cannot be written: " + error);
      } catch (const std::exception& e) { Log::Warning("save " + _path + " cannot be written: " + e.what()); }
    }
    if (_gameSave->_notifySave) {
      if (written) _gameSave->OnSaveSucceed();
      else _gameSave->OnSaveFailed();
    }
  }

  void Delete() override {
    FinishCommit();
    _written.Forget();
    try {
      IO::MnFile::Delete(_path);
    } catch (const std::exception& e) { Log::Error(e.what()); }
  }

  // <Name>.sav becomes <Name>.sav<pSuffix>, or .1, .2 ... after it when that is taken: every copy is kept.
  bool MoveAside(const std::string& pSuffix) override {
    FinishCommit();
    _written.Forget();
    if (!Exists(_path)) return true;
    std::string keptAs, error;
    if (AtomicFile::KeepAside(_path, pSuffix, &keptAs, &error)) {
      Log::Warning("save " + _path + " kept as " + keptAs);
      return true;
    }
    Log::Error("save " + _path + " cannot be kept aside, it is left as it is and not written this run: " + error);
    _keepFile = true;
    return false;
  }

 private:
  std::string _path;
  std::string _tempPath;
  std::string _corruptPath;
  MnGameSave<T>* _gameSave = nullptr;
  bool _keepFile = false;  // the file could not be read: it is not ours to replace
  AtomicFile::LastWrite _written;
  // The writes on the commit thread not waited for yet, oldest first.
  std::vector<std::shared_ptr<AtomicFile::PendingCommit>> _commits;
  std::shared_ptr<AtomicFile::PendingCommit> _next;

  bool Queue(bool pBegun) {
    if (pBegun) _commits.push_back(std::move(_next));
    return pBegun;
  }
  // Waits for the writes on the commit thread (or, not pWait, takes only those done, oldest first), and
  // keeps what the last one left.
  void FinishCommit(bool pWait = true) {
    size_t done = 0;
    std::string error;
    for (; done < _commits.size() && (pWait || _commits[done]->Done()); ++done) {
      if (_commits[done]->Wait(&error)) {
        _written = _commits[done]->Written();
      } else {
        _written.Forget();
        Log::Warning("save " + _path + " cannot be written: " + error);
      }
    }
    _commits.erase(_commits.begin(), _commits.begin() + static_cast<std::ptrdiff_t>(done));
  }
};

template <typename T> class MnGameSave : public Design::MnSingletonPrefab<T> {
 public:
  static constexpr int FILE_END_ID = MnSaveCodec::FILE_END_ID;

  Event<E_LoadResult> OnLoaded;
  Event<> OnSaveFailed;
  Event<> OnSaveSucceed;
  Event<> OnBeginSave;

  // The DES key and vector of the file; both saves use the defaults.
  MnSaveCipherSettings CipherSettings;

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("Name", &MnGameSave::_name);
    f.Field("CipherSettings", &MnGameSave::CipherSettings);
  }

  void Awake() override {
    Design::MnSingletonPrefab<T>::Awake();
    // Made even for a refused duplicate, as the base reports nothing.
    _gameSaveHandler = std::make_unique<MnAndroidGameSaveHandler<T>>();
    _gameSaveHandler->ComputePath(_name);
  }
  void OnDestroy() override { Design::MnSingletonPrefab<T>::OnDestroy(); }
  void OnDynamicallyInstantiated() override { Init(); }

  // Raises OnLoaded with the result, then the result reads Ok again.
  virtual void EndLoad() {
    OnLoaded(_loadResult);
    _loadResult = E_LoadResult::Ok;
  }
  virtual void CreateNewFile() {}

  // Loads the file, or writes a new one when there is none.
  void Init() {
    if (!_gameSaveHandler) {
      Log::Error("save " + _name + " started before its creation");
      return;
    }
    _initialized = true;
    _gameSaveHandler->Init(this);
  }
  void Load() {
    if (_initialized) _gameSaveHandler->Load();
  }
  void Save(bool pNotifySave) {
    _notifySave = pNotifySave;
    if (pNotifySave) OnBeginSave();
    if (!_initialized) {
      Log::Error("save " + _name + " written before Init");
      if (_notifySave) OnSaveFailed();
      return;
    }
    _gameSaveHandler->Save();
  }
  // Takes the file aside before its values are thrown away (Reset): nothing read is ever lost.
  bool KeepFileAside(const std::string& pSuffix) { return _gameSaveHandler && _gameSaveHandler->MoveAside(pSuffix); }
  // Empty tables, then the first values; nothing is written.
  void Reset() {
    _intData.Clear();
    _floatData.Clear();
    _boolData.Clear();
    _stringData.Clear();
    CreateNewFile();
  }

  int32_t GetInt(const std::string& pKey, int32_t pDefault) { return Get(_intData, pKey, pDefault); }
  float GetFloat(const std::string& pKey, float pDefault) { return Get(_floatData, pKey, pDefault); }
  bool GetBool(const std::string& pKey, bool pDefault) { return Get(_boolData, pKey, pDefault); }
  std::optional<std::string> GetString(const std::string& pKey, std::optional<std::string> pDefault) {
    return Get(_stringData, pKey, std::move(pDefault));
  }
  void SetInt(const std::string& pKey, int32_t pValue) { _intData.Set(pKey, pValue); }
  void SetFloat(const std::string& pKey, float pValue) { _floatData.Set(pKey, pValue); }
  void SetBool(const std::string& pKey, bool pValue) { _boolData.Set(pKey, pValue); }
  void SetString(const std::string& pKey, std::optional<std::string> pValue) {
    _stringData.Set(pKey, std::move(pValue));
  }

  E_LoadResult LoadResult() const { return _loadResult; }
  const std::string& Name() const { return _name; }
  MnIGameSaveHandler<T>* GameSaveHandler() const { return _gameSaveHandler.get(); }

 protected:
  MnSaveTablesRef Tables() { return {_intData, _floatData, _boolData, _stringData}; }

  MnIntTable _intData;
  MnFloatTable _floatData;
  MnBoolTable _boolData;
  MnStringTable _stringData;
  std::unique_ptr<MnIGameSaveHandler<T>> _gameSaveHandler;
  E_LoadResult _loadResult = E_LoadResult::Ok;
  bool _notifySave = true;
  std::string _name;

 private:
  friend class MnAndroidGameSaveHandler<T>;

  template <typename V, typename D> static V Get(MnSaveTable<V>& pTable, const std::string& pKey, D pDefault) {
    if (V* v = pTable.Find(pKey)) return *v;
    pTable.Add(pKey, pDefault);
    return pDefault;
  }

  // EndLoad runs after the file is closed; a failure inside it or its subscribers is logged,
  // never a load error, and the result still reads Ok afterwards.
  void RunEndLoad() {
    try {
      EndLoad();
    } catch (const std::exception& e) {
      Log::Error("save " + _name + ": the end of the load failed: " + e.what());
      _loadResult = E_LoadResult::Ok;
    } catch (...) {
      Log::Error("save " + _name + ": the end of the load failed");
      _loadResult = E_LoadResult::Ok;
    }
  }

  // The file could not be read: start from the first values, move a broken file aside, tell the subscribers.
  void OnLoadError(E_LoadResult pResult, bool pMoveAside) {
    _loadResult = pResult;
    try {
      Reset();
    } catch (const std::exception& e) { Log::Error("save " + _name + ": the new values failed: " + e.what()); }
    if (pMoveAside) _gameSaveHandler->MoveAside(MnAndroidGameSaveHandler<T>::CORRUPT_SUFFIX);
    if (_loadResult == E_LoadResult::Error) RunEndLoad();
  }

  bool _initialized = false;
};

}  // namespace MorvinEngine::Game
