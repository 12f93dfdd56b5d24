/*
 * Replaces files whole through a temporary file and a rename, and reads, copies and moves them
 * aside. A write runs CreateTemp, WriteAll, then Commit, which syncs, renames and syncs the folder
 * in that order. Write does this on the caller's thread; BeginWrite and QueueWrite hand the end or
 * the whole of it to the Committer's single thread through a shared PendingCommit, and
 * QueuedWriter runs Write on its own thread from a one-place queue. Failures travel as false with
 * errno set, which Fail turns into text, so cleanup that could change errno comes after Fail or
 * saves it.
 */
#include "platform/device/AtomicFile.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <deque>

namespace AtomicFile {

namespace {
// Returns false so that a caller can fail and report in one statement. The default reads errno at
// the call, so nothing that may change errno should run between the failed call and this one.
bool Fail(std::string* pError, const std::string& pWhat, int pErrno = errno) {
  if (pError) *pError = pWhat + ": " + std::strerror(pErrno);
  return false;
}

// Best effort: a folder that cannot be opened or synced is not reported, as the rename it follows
// has already taken place.
void SyncFolderAt(const char* pFolder) {
  int fd = ::open(pFolder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// Moves pFrom to pTo only if nothing is at pTo: EEXIST otherwise.
bool MoveNoReplace(const std::string& pFrom, const std::string& pTo) {
  // The kernel tests for the target and renames in one step, so a file made there by another
  // process in between is not overwritten.
  if (::renameat2(AT_FDCWD, pFrom.c_str(), AT_FDCWD, pTo.c_str(), RENAME_NOREPLACE) == 0) return true;
  // These two say that the flag or the call is not supported. Any other error, EEXIST above all,
  // goes back in errno for KeepAside to judge.
  if (errno != EINVAL && errno != ENOSYS) return false;
  // A file system without the flag: a hard link cannot replace anything either.
  if (::link(pFrom.c_str(), pTo.c_str()) != 0) return false;
  // The file has both names here. If the old one cannot go, the new one is taken back so that the
  // file stays at pFrom only, and the first errno is kept over the second unlink's.
  if (::unlink(pFrom.c_str()) != 0) {
    int err = errno;
    ::unlink(pTo.c_str());
    errno = err;
    return false;
  }
  return true;
}
}  // namespace

bool WriteAll(int pFd, const char* pData, size_t pSize) {
  while (pSize > 0) {
    ssize_t n = ::write(pFd, pData, pSize);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A write of 0 bytes sets no errno, so one is given here for the caller's message.
      if (n == 0) errno = ENOSPC;
      return false;
    }
    // A short write goes on where it stopped: of 10000 bytes with 4096 taken, the next call gets
    // the remaining 5904.
    pData += n;
    pSize -= static_cast<size_t>(n);
  }
  return true;
}

std::string TempPath(const std::string& pPath) { return pPath + ".tmp"; }

void SyncFolder(const std::string& pFolder) { SyncFolderAt(pFolder.empty() ? "." : pFolder.c_str()); }

// The folder's name is copied on the stack: a write's end allocates nothing.
void SyncFolderOf(const std::string& pPath) {
  // "/data/a/b.json" syncs "/data/a", "b.json" syncs "." and "/b.json" syncs "/".
  size_t slash = pPath.find_last_of('/');
  if (slash == std::string::npos) return SyncFolderAt(".");
  if (slash == 0) return SyncFolderAt("/");
  char folder[4096];
  // slash is also the folder's length, and the terminator needs a byte: 4095 characters still fit,
  // longer names take the allocating way.
  if (slash >= sizeof folder) return SyncFolderAt(pPath.substr(0, slash).c_str());
  pPath.copy(folder, slash);
  folder[slash] = '\0';
  SyncFolderAt(folder);
}

int CreateTemp(const std::string& pTempPath, std::string* pError) {
  // unlink removes a link itself, never its target; a folder there stays and the create fails.
  if (::unlink(pTempPath.c_str()) != 0 && errno != ENOENT && errno != EISDIR && errno != EPERM) {
    Fail(pError, "cannot remove the old " + pTempPath);
    return -1;
  }
  int fd;
  // O_EXCL makes the open fail if something appeared at the name since the unlink, rather than
  // write into it.
  do fd = ::open(pTempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  while (fd < 0 && errno == EINTR);
  if (fd < 0) Fail(pError, "cannot create " + pTempPath);
  return fd;
}

// This removes a file already at pTempPath, so it must not be called while a write through the
// same name is under way.
bool CanWrite(const std::string& pTempPath, std::string* pError) {
  int fd = CreateTemp(pTempPath, pError);
  if (fd < 0) return false;
  ::close(fd);
  ::unlink(pTempPath.c_str());
  return true;
}

bool SyncClose(int pFd, const std::string& pTempPath, std::string* pError) {
  bool ok = true;
  if (::fsync(pFd) != 0) ok = Fail(pError, "cannot write " + pTempPath);
  // The close runs even after a failed sync, so the descriptor is given up either way; ok keeps
  // the first reason from being overwritten.
  if (::close(pFd) != 0 && ok) ok = Fail(pError, "cannot write " + pTempPath);
  return ok;
}

bool CanReplace(const std::string& pPath, std::string* pError) {
  // lstat looks at a link itself, as rename replaces the link and not its target. When lstat
  // fails, for one because nothing is there, the answer is true and the rename has the last word.
  struct stat st {};
  // A device, pipe or folder at the target is not a file of ours to replace.
  if (::lstat(pPath.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode))
    return Fail(pError, "cannot replace " + pPath, S_ISDIR(st.st_mode) ? EISDIR : EINVAL);
  return true;
}

bool Replace(const std::string& pTempPath, const std::string& pPath, std::string* pError) {
  if (!CanReplace(pPath, pError)) return false;
  if (::rename(pTempPath.c_str(), pPath.c_str()) != 0) return Fail(pError, "cannot replace " + pPath);
  return true;
}

bool Commit(int pFd, const std::string& pTempPath, const std::string& pPath, std::string* pError) {
  // The data must be on the disk before the rename, or a crash could leave the new name on a file
  // with missing bytes. pFd is closed whatever the result.
  if (!SyncClose(pFd, pTempPath, pError) || !Replace(pTempPath, pPath, pError)) {
    ::unlink(pTempPath.c_str());
    return false;
  }
  SyncFolderOf(pPath);
  return true;
}

bool LastWrite::StampOf(const std::string& pPath, Stamp& pOut) {
  struct stat st {};
  if (::lstat(pPath.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  // The inode tells a file renamed into place from the old one, and the change time moves even
  // when a program sets the modification time back.
  pOut = {static_cast<uint64_t>(st.st_dev),     static_cast<uint64_t>(st.st_ino),
          static_cast<uint64_t>(st.st_size),    static_cast<int64_t>(st.st_mtim.tv_sec),
          static_cast<int64_t>(st.st_mtim.tv_nsec), static_cast<int64_t>(st.st_ctim.tv_sec),
          static_cast<int64_t>(st.st_ctim.tv_nsec)};
  return true;
}

void LastWrite::Remember(const std::string& pPath, std::string_view pData) {
  // A size other than that of pData means the file was changed since the write, so nothing is
  // remembered. _stamp may be overwritten even then; _known tells whether it counts.
  _known = StampOf(pPath, _stamp) && _stamp.size == pData.size();
  if (!_known) return;
  _path = pPath;
  _data.assign(pData);
}

bool LastWrite::Holds(const std::string& pPath, std::string_view pData) const {
  Stamp now;
  // The comparisons in memory come first, so the disk is asked only when path and bytes match.
  // False means only that the file is not known to hold them.
  return _known && pPath == _path && pData == _data && StampOf(pPath, now) && now == _stamp;
}

namespace {
// A temporary file made new with pData in it: its descriptor, or -1 (with a reason) and no file.
int CreateWritten(const std::string& pTempPath, std::string_view pData, std::string* pError) {
  int fd = CreateTemp(pTempPath, pError);
  if (fd < 0) return -1;
  if (!WriteAll(fd, pData.data(), pData.size())) {
    // The reason is taken before close and unlink, which may change errno.
    Fail(pError, "cannot write " + pTempPath);
    ::close(fd);
    ::unlink(pTempPath.c_str());
    return -1;
  }
  return fd;
}
}  // namespace

bool Write(const std::string& pPath, const std::string& pTempPath, std::string_view pData, std::string* pError) {
  int fd = CreateWritten(pTempPath, pData, pError);
  return fd >= 0 && Commit(fd, pTempPath, pPath, pError);
}

// The commit thread: started by the first commit, and at the program's end it finishes the queue first.
class Committer {
 public:
  static Committer& Get() {
    static Committer committer;
    return committer;
  }
  ~Committer() {
    {
      std::unique_lock lock(_mutex);
      // Set under the lock, so that Run cannot test the flag, miss the change and then sleep
      // through the notification. The lock is released before the join because Run needs it to
      // finish.
      _stop = true;
    }
    _wake.notify_one();
    if (_thread.joinable()) _thread.join();
  }
  // Hands over a write: the descriptor of its temporary file written, or -1 to write it whole here.
  bool Enqueue(int pFd, const std::string& pPath, const std::string& pTempPath, std::string_view pData,
               std::shared_ptr<PendingCommit>& pOut) {
    auto c = std::make_shared<PendingCommit>();
    c->_fd = pFd;
    c->_tempPath = pTempPath;
    c->_path = pPath;
    // Copied, since the caller's bytes may be gone when the thread gets to them. The queue holds
    // its own reference, so the commit runs even if the caller drops pOut.
    c->_data.assign(pData);
    pOut = c;
    Add(std::move(c));
    return true;
  }
  void Add(std::shared_ptr<PendingCommit> pCommit) {
    {
      std::lock_guard lock(_mutex);
      _queue.push_back(std::move(pCommit));
      // Started under the lock, so two first commits cannot both start a thread; the new one waits
      // in Run until the lock is released.
      if (!_thread.joinable()) _thread = std::thread([this] { Run(); });
    }
    _wake.notify_one();
  }
  void Wait(const PendingCommit& pCommit) {
    std::unique_lock lock(_mutex);
    _done.wait(lock, [&] { return pCommit._done; });
  }
  bool Done(const PendingCommit& pCommit) {
    std::lock_guard lock(_mutex);
    return pCommit._done;
  }
  void WaitAll() {
    std::unique_lock lock(_mutex);
    // An empty queue is not enough: the commit being run has already been taken off it, and
    // _running stands for that one.
    _done.wait(lock, [&] { return _queue.empty() && !_running; });
  }

 private:
  void Run() {
    std::unique_lock lock(_mutex);
    for (;;) {
      _wake.wait(lock, [this] { return !_queue.empty() || _stop; });
      if (_queue.empty()) return;  // stopping, with nothing left to commit
      std::shared_ptr<PendingCommit> c = std::move(_queue.front());
      _queue.pop_front();
      _running = true;
      // The disk work runs unlocked, so that Enqueue and Done do not wait for a sync.
      lock.unlock();
      std::string error;
      // A descriptor comes from BeginWrite, whose temporary file is already written; -1 comes from
      // QueueWrite, which leaves the whole write to this thread.
      bool ok = c->_fd >= 0 ? Commit(c->_fd, c->_tempPath, c->_path, &error)
                            : Write(c->_path, c->_tempPath, c->_data, &error);
      // Set without the lock, so Written may be read only after Wait has returned or Done has said
      // true.
      if (ok) c->_written.Remember(c->_path, c->_data);
      lock.lock();
      c->_ok = ok;
      c->_error = std::move(error);
      c->_done = true;
      _running = false;
      _done.notify_all();
    }
  }
  std::mutex _mutex;
  std::condition_variable _wake, _done;
  std::deque<std::shared_ptr<PendingCommit>> _queue;
  std::thread _thread;
  bool _running = false, _stop = false;
};

namespace {
// Whether pPath is a file marked immutable or append-only, which no rename replaces (true, with the
// rename's reason).
bool Pinned(const std::string& pPath, std::string* pError) {
  // O_NONBLOCK keeps a pipe from holding up the open. A link fails to open and counts as not
  // pinned, as does a file that cannot be read.
  int fd = ::open(pPath.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  int flags = 0;
  bool pinned = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 && (flags & (FS_IMMUTABLE_FL | FS_APPEND_FL)) != 0;
  ::close(fd);
  // Fail returns false, so its negation is true: it only adds the reason when the file is pinned.
  return pinned && !Fail(pError, "cannot replace " + pPath, EPERM);
}
}  // namespace

bool BeginWrite(const std::string& pPath, const std::string& pTempPath, std::string_view pData,
                std::shared_ptr<PendingCommit>& pOut, std::string* pError) {
  pOut.reset();
  int fd = CreateWritten(pTempPath, pData, pError);
  if (fd < 0) return false;
  // Checked here so that the caller hears of it at once; Commit runs CanReplace again, as the
  // target may change before its turn.
  if (!CanReplace(pPath, pError) || Pinned(pPath, pError)) {
    ::close(fd);
    ::unlink(pTempPath.c_str());
    return false;
  }
  return Committer::Get().Enqueue(fd, pPath, pTempPath, pData, pOut);
}

bool QueueWrite(const std::string& pPath, const std::string& pTempPath, std::string_view pData,
                std::shared_ptr<PendingCommit>& pOut, std::string* pError) {
  pOut.reset();
  struct stat st {};
  // A folder there stays when the write removes what lies at the name, and the file cannot be made.
  if (::lstat(pTempPath.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
    return Fail(pError, "cannot create " + pTempPath, EEXIST);
  if (!CanReplace(pPath, pError) || Pinned(pPath, pError)) return false;
  return Committer::Get().Enqueue(-1, pPath, pTempPath, pData, pOut);
}

bool PendingCommit::Wait(std::string* pError) {
  Committer::Get().Wait(*this);
  // No lock is needed: the commit thread does not touch _ok or _error after setting _done. The
  // reason is copied, so Wait can be called again.
  if (!_ok && pError) *pError = _error;
  return _ok;
}

bool PendingCommit::Done() const { return Committer::Get().Done(*this); }

void PendingCommit::WaitAll() { Committer::Get().WaitAll(); }

bool Write(const std::string& pPath, std::string_view pData, std::string* pError) {
  return Write(pPath, TempPath(pPath), pData, pError);
}

bool Copy(const std::string& pFrom, const std::string& pTo, std::string* pError) {
  std::string data;
  // The whole file is held in memory, up to 1 GiB. The copy gets CreateTemp's permissions, not
  // those of pFrom.
  if (!Read(pFrom, data, size_t{1} << 30)) return Fail(pError, "cannot read " + pFrom, errno ? errno : EIO);
  return Write(pTo, data, pError);
}

bool Read(const std::string& pPath, std::string& pOut, size_t pMaxBytes) {
  pOut.clear();
  int fd;
  do fd = ::open(pPath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  while (fd < 0 && errno == EINTR);
  if (fd < 0) return false;
  struct stat st {};
  bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);  // a pipe or device could block or never end
  if (!ok) errno = EINVAL;
  char buf[8192];
  while (ok) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) ok = false;
    if (n <= 0) break;
    // Tested before appending, so exactly pMaxBytes still passes: with a limit of 10000, reads of
    // 8192 and 1808 are accepted and one byte more gives EFBIG.
    if (pOut.size() + static_cast<size_t>(n) > pMaxBytes) {
      errno = EFBIG;
      ok = false;
      break;
    }
    pOut.append(buf, static_cast<size_t>(n));
  }
  int err = errno;
  ::close(fd);
  errno = err;
  if (!ok) pOut.clear();
  return ok;
}

bool RemoveLeftover(const std::string& pTempPath) {
  struct stat st {};
  if (pTempPath.empty() || ::lstat(pTempPath.c_str(), &st) != 0) return false;
  if (!S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode)) return false;
  return ::unlink(pTempPath.c_str()) == 0;
}

bool KeepAside(const std::string& pPath, const std::string& pSuffix, std::string* pKeptAs, std::string* pError) {
  // Far more copies than anyone keeps; past them the file stays where it is.
  constexpr int kMaxCopies = 10000;
  for (int n = 0; n < kMaxCopies; ++n) {
    // With "a.json" and ".bad" the names tried are "a.json.bad", "a.json.bad.1" and so on up to
    // ".9999".
    std::string to = pPath + pSuffix + (n == 0 ? "" : "." + std::to_string(n));
    if (MoveNoReplace(pPath, to)) {
      SyncFolderOf(to);
      if (pKeptAs) *pKeptAs = to;
      return true;
    }
    // Only a taken name is worth another try; other errors end the search at once.
    if (errno != EEXIST && errno != ENOTEMPTY) return Fail(pError, "cannot move " + pPath + " to " + to);
  }
  return Fail(pError, "cannot move " + pPath + " aside: " + std::to_string(kMaxCopies) + " copies are kept already",
              EEXIST);
}

QueuedWriter::~QueuedWriter() {
  {
    std::unique_lock lock(_mutex);
    // Waits before setting _stop, so the last text queued reaches its write before the thread is
    // told to end.
    _idle.wait(lock, [this] { return !_queued && !_writing; });
    _stop = true;
  }
  _wake.notify_one();
  if (_thread.joinable()) _thread.join();
}

void QueuedWriter::Start(size_t pRoom) {
  std::lock_guard lock(_mutex);
  // Only the first call sets the room, so a caller wanting more than the default must call Start
  // before its first Queue.
  if (_thread.joinable()) return;
  _path.reserve(256);
  _tempPath.reserve(256);
  _data.reserve(pRoom);
  _thread = std::thread([this] { Run(); });
}

void QueuedWriter::Queue(std::string_view pPath, std::string_view pTempPath, std::string_view pData) {
  // Before the lock below, because Start takes the same mutex, which is not recursive.
  Start();
  {
    std::unique_lock lock(_mutex);
    // Another file's write is never dropped for this one.
    _idle.wait(lock, [&] { return !_queued || (_path == pPath && _tempPath == pTempPath); });
    _path.assign(pPath);
    _tempPath.assign(pTempPath);
    _data.assign(pData);
    _queued = true;
  }
  _wake.notify_one();
}

void QueuedWriter::Wait() {
  std::unique_lock lock(_mutex);
  _idle.wait(lock, [this] { return !_queued && !_writing; });
}

bool QueuedWriter::Busy() {
  std::lock_guard lock(_mutex);
  return _queued || _writing;
}

bool QueuedWriter::Take(Finished& pOut) {
  if (_finished.load(std::memory_order_acquire) == 0) return false;
  std::lock_guard lock(_mutex);
  // Run changes the count and the failures under this lock too, so they agree. Of three writes
  // with only the second failed, Count is 3, Failures 1, LastFailed false and Error the second's
  // reason.
  pOut.Count = _finished.exchange(0);
  pOut.Failures = _failures;
  pOut.LastFailed = _lastFailed;
  pOut.Idle = !_queued && !_writing;
  // Without a failure pOut.Error keeps its earlier content, so it means something only when
  // Failures is above 0.
  if (_failures > 0) pOut.Error.swap(_lastError);
  _failures = 0;
  return true;
}

void QueuedWriter::Run() {
  std::unique_lock lock(_mutex);
  for (;;) {
    _wake.wait(lock, [this] { return _queued || _stop; });
    if (!_queued) return;
    // Copied rather than swapped: the caller's buffers keep their room, and only this thread grows its own.
    _doPath.assign(_path);
    _doTempPath.assign(_tempPath);
    _doData.assign(_data);
    // The place is freed and _writing set under one lock, so Wait and Busy see no idle moment
    // between them. A text queued during the write becomes the next one.
    _queued = false;
    _writing = true;
    _idle.notify_all();  // room for a write to another file
    lock.unlock();
    bool ok = Write(_doPath, _doTempPath, _doData, &_doError);
    lock.lock();
    _writing = false;
    _lastFailed = !ok;
    if (!ok) {
      _lastError.swap(_doError);
      ++_failures;
    }
    _finished.fetch_add(1, std::memory_order_release);
    _idle.notify_all();
  }
}

}  // namespace AtomicFile
