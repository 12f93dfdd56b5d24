#pragma once
#include <atomic>
#include <cstdint>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

// Files of the data directory are replaced whole: written to a temporary file made new beside
// them (never through an existing file or link), pushed to the disk, then renamed over the old
// one. A failed write leaves the old file as it was and removes the temporary one.
namespace AtomicFile {
// "<path>.tmp", the temporary name of Write.
std::string TempPath(const std::string& pPath);
// Makes pTempPath anew for writing: a file or link left there is removed first (a link is never
// followed) and the file is created exclusively. -1 (with a reason) when it cannot be made.
int CreateTemp(const std::string& pTempPath, std::string* pError = nullptr);
// Writes all of pData to pFd, again after an interrupted or short write; false (errno set, ENOSPC
// for a write that took nothing) when it cannot.
bool WriteAll(int pFd, const char* pData, size_t pSize);
// Whether a write through pTempPath could begin: the temporary file is made as Write makes it, then
// removed. False (with a reason) when it cannot be made.
bool CanWrite(const std::string& pTempPath, std::string* pError = nullptr);
// Syncs and closes pFd (from CreateTemp), then renames pTempPath over pPath and syncs the folder.
// False (with a reason) on any failure; the temporary file is removed then.
bool Commit(int pFd, const std::string& pTempPath, const std::string& pPath, std::string* pError = nullptr);
// Commit's steps, for a caller that renames under a lock of its own: syncs and closes pFd (false, with
// a reason, when its data may not be on the disk); renames pTempPath over pPath, a regular file, a link
// or nothing (false, with a reason, otherwise; the temporary file is left); syncs the folder of pPath.
bool SyncClose(int pFd, const std::string& pTempPath, std::string* pError = nullptr);
bool Replace(const std::string& pTempPath, const std::string& pPath, std::string* pError = nullptr);
// Whether Replace could put a file at pPath: a regular file, a link or nothing is there.
bool CanReplace(const std::string& pPath, std::string* pError = nullptr);
void SyncFolderOf(const std::string& pPath);
// False (with a reason) when the file cannot be written whole.
bool Write(const std::string& pPath, std::string_view pData, std::string* pError = nullptr);
bool Write(const std::string& pPath, const std::string& pTempPath, std::string_view pData, std::string* pError);
// Copies a regular file the same way.
bool Copy(const std::string& pFrom, const std::string& pTo, std::string* pError = nullptr);
// Reads a whole file, read-only; false when it cannot be opened or is longer than pMaxBytes.
bool Read(const std::string& pPath, std::string& pOut, size_t pMaxBytes = 16u << 20);
// Removes the temporary file a crash left at exactly pTempPath (a file or a link, never what a
// link points to, never a folder). True when one went.
bool RemoveLeftover(const std::string& pTempPath);
// Moves pPath out of the way without ever replacing anything: to "<pPath><pSuffix>", or when that
// name is taken (by a file, a folder, anything), "<pPath><pSuffix>.1", ".2" and so on. False (with
// a reason) when it cannot be moved: the file is then still at pPath. pKeptAs gets the new name.
bool KeepAside(const std::string& pPath, const std::string& pSuffix, std::string* pKeptAs = nullptr,
               std::string* pError = nullptr);
// Makes the rename of a file in this folder durable.
void SyncFolder(const std::string& pFolder);

// The bytes last written whole to one file, and which file that left: a rewrite of the same bytes over
// that same file, untouched since (same file, size, change and modification times), would put nothing
// on the disk that is not there already.
class LastWrite {
 public:
  // After a write of pData to pPath that succeeded (synced and renamed).
  void Remember(const std::string& pPath, std::string_view pData);
  void Forget() { _known = false; }
  bool Holds(const std::string& pPath, std::string_view pData) const;

 private:
  struct Stamp {
    uint64_t dev = 0, ino = 0, size = 0;
    int64_t mtime = 0, mtimeNs = 0, ctime = 0, ctimeNs = 0;
    bool operator==(const Stamp&) const = default;
  };
  static bool StampOf(const std::string& pPath, Stamp& pOut);
  bool _known = false;
  std::string _path, _data;
  Stamp _stamp;
};

class PendingCommit;

// Write's first half, done at once: the bytes go to a temporary file made new and the target is found
// replaceable (false, with a reason, otherwise; nothing is left then). Its second half, Commit, runs on
// a thread of its own: pOut gets it, to wait for.
bool BeginWrite(const std::string& pPath, const std::string& pTempPath, std::string_view pData,
                std::shared_ptr<PendingCommit>& pOut, std::string* pError = nullptr);

// Write done whole on the commit thread, after the commits begun before it: for a file whose last write
// is still being committed, so that its temporary name is free again by then. What can be told without
// that name (the target replaceable, no folder at the temporary name) is found at once: false (with a
// reason) then, and nothing is queued. A failure of the write itself is told by Wait.
bool QueueWrite(const std::string& pPath, const std::string& pTempPath, std::string_view pData,
                std::shared_ptr<PendingCommit>& pOut, std::string* pError = nullptr);

// A Commit running on the commit thread, which runs them one at a time in the order they were begun and,
// when the program ends, finishes those still pending before it goes.
class PendingCommit {
 public:
  // Returns once the file is synced, renamed and its folder synced: false (with a reason) when that failed.
  bool Wait(std::string* pError = nullptr);
  // Whether it is done (Wait would not wait).
  bool Done() const;
  // After a commit that succeeded: the bytes written, and the file they left.
  const LastWrite& Written() const { return _written; }
  // The bytes it puts in the file.
  std::string_view Data() const { return _data; }
  // Returns once every commit begun so far is done.
  static void WaitAll();

 private:
  friend bool BeginWrite(const std::string&, const std::string&, std::string_view, std::shared_ptr<PendingCommit>&,
                         std::string*);
  friend bool QueueWrite(const std::string&, const std::string&, std::string_view, std::shared_ptr<PendingCommit>&,
                         std::string*);
  friend class Committer;
  int _fd = -1;  // the temporary file written, or -1 when the commit thread writes it too
  std::string _tempPath, _path, _data, _error;
  bool _done = false, _ok = false;
  LastWrite _written;
};

// Writes one file at a time as Write does, on a thread of its own, so that the caller never waits
// on the disk. Queue copies the text; a write queued and not begun yet is replaced by a newer one to
// the same file (only the newest text needs writing), and a write to another file waits for the one
// queued first. Buffers are kept between writes: a steady stream of writes allocates nothing.
class QueuedWriter {
 public:
  QueuedWriter() = default;
  // Waits for the writes queued, then stops the thread.
  ~QueuedWriter();
  QueuedWriter(const QueuedWriter&) = delete;
  QueuedWriter& operator=(const QueuedWriter&) = delete;

  // Starts the thread once (Queue does it too, when needed), with room for texts of pRoom bytes.
  void Start(size_t pRoom = 4096);
  void Queue(std::string_view pPath, std::string_view pTempPath, std::string_view pData);
  // Returns once nothing is queued or being written.
  void Wait();
  // What the writes finished since the last take did.
  struct Finished {
    int Count = 0, Failures = 0;
    bool LastFailed = false;  // the newest of them
    bool Idle = false;        // nothing queued or being written after them
    std::string Error;        // why the newest that failed did
  };
  // False, at the cost of an atomic load, when no write has finished since the last take.
  bool Take(Finished& pOut);
  // Writes queued or being written.
  bool Busy();

 private:
  void Run();

  std::mutex _mutex;
  std::condition_variable _wake, _idle;
  std::thread _thread;
  bool _queued = false, _writing = false, _stop = false;
  std::string _path, _tempPath, _data;        // the write queued
  std::string _doPath, _doTempPath, _doData;  // the write under way, copied from the queued one
  std::atomic<int> _finished{0};              // since the last Take
  int _failures = 0;
  bool _lastFailed = false;
  std::string _lastError, _doError;
};
}  // namespace AtomicFile
