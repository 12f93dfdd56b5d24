/*
 * Wraps POSIX descriptors in a move-only stream and turns failed calls into exceptions built from
 * errno. The MnFile functions that return a stream get it from Open, which retries interrupted
 * opens and refuses anything but regular files. The stream owns its descriptor, and -1 marks one
 * that is closed or moved from. To swap in new contents durably, write them to a second file, call
 * Sync and Close on it, then Replace, which itself syncs only the folder.
 */
#include "engine/io/MnFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace MorvinEngine::IO {

namespace {
[[noreturn]] void Throw(int err, const std::string& what, const std::string& path) {
  throw std::system_error(err, std::generic_category(), what + " " + path);
}

MnFileStream Open(const std::string& path, int flags) {
  int fd;
  // Not blocking, so that a pipe put in the file's place cannot stall the open; only files are used.
  do fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NONBLOCK, 0644);
  while (fd < 0 && errno == EINTR);
  if (fd < 0) Throw(errno, "cannot open", path);
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    // A folder opened for reading gets this far and reports EISDIR; a pipe or device reports
    // EINVAL.
    int err = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    ::close(fd);
    Throw(err, "cannot open", path);
  }
  return MnFileStream(fd, path);
}
}  // namespace

MnFileStream& MnFileStream::operator=(MnFileStream&& o) noexcept {
  // Without this test, self-assignment would close the descriptor it is meant to keep.
  if (this != &o) {
    if (_fd >= 0) ::close(_fd);
    _fd = o._fd;
    _path = std::move(o._path);
    o._fd = -1;
  }
  return *this;
}

MnFileStream::~MnFileStream() {
  if (_fd >= 0) ::close(_fd);
}

// Reads errno, so nothing that may change it can run between the failing call and this one. Checks
// made by the stream itself set errno first.
void MnFileStream::Fail(const char* what) const { Throw(errno, what, _path); }

int64_t MnFileStream::Length() const {
  struct stat st {};
  if (_fd < 0) {
    errno = EBADF;
    Fail("cannot measure");
  }
  if (::fstat(_fd, &st) != 0) Fail("cannot measure");
  return st.st_size;
}

// May return fewer bytes than asked before the end of the file, so a caller needing an exact count
// must loop.
size_t MnFileStream::Read(void* pBuffer, size_t pCount) {
  if (_fd < 0) {
    errno = EBADF;
    Fail("cannot read");
  }
  for (;;) {
    ssize_t n = ::read(_fd, pBuffer, pCount);
    if (n >= 0) return static_cast<size_t>(n);
    if (errno != EINTR) Fail("cannot read");
  }
}

std::vector<uint8_t> MnFileStream::ReadAll(size_t pMaxBytes) {
  std::vector<uint8_t> out;
  uint8_t chunk[4096];
  for (;;) {
    size_t n = Read(chunk, sizeof chunk);
    if (n == 0) break;
    // Tested before the chunk is added. With a limit of 4096, a file of 4096 bytes passes, while
    // one of 4097 throws on its second chunk.
    if (out.size() + n > pMaxBytes) {
      errno = EFBIG;
      Fail("file too large:");
    }
    out.insert(out.end(), chunk, chunk + n);
  }
  return out;
}

std::string MnFileStream::ReadAllText(size_t pMaxBytes) {
  auto bytes = ReadAll(pMaxBytes);
  return std::string(bytes.begin(), bytes.end());
}

void MnFileStream::Write(const void* pData, size_t pCount) {
  if (_fd < 0) {
    errno = EBADF;
    Fail("cannot write");
  }
  auto* p = static_cast<const uint8_t*>(pData);
  // A single write may take only part of the data, so the loop moves on by what was accepted. An
  // error midway leaves the earlier bytes in the file.
  while (pCount > 0) {
    ssize_t n = ::write(_fd, p, pCount);
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail("cannot write");
    }
    p += n;
    pCount -= static_cast<size_t>(n);
  }
}

void MnFileStream::Sync() {
  if (_fd < 0) {
    errno = EBADF;
    Fail("cannot sync");
  }
  if (::fsync(_fd) != 0) Fail("cannot sync");
}

void MnFileStream::Close() {
  if (_fd < 0) return;
  int fd = _fd;
  // Cleared before closing, so the destructor cannot close the same number again if Fail throws.
  _fd = -1;
  if (::close(fd) != 0 && errno != EINTR) Fail("cannot close");
}

bool MnFile::Exists(const std::string& pPath) {
  std::error_code ec;
  return std::filesystem::is_regular_file(pPath, ec);
}

void MnFile::Delete(const std::string& pPath) {
  // A file that is already gone counts as deleted.
  if (::unlink(pPath.c_str()) != 0 && errno != ENOENT) Throw(errno, "cannot delete", pPath);
}

MnFileStream MnFile::Create(const std::string& pPath) { return Open(pPath, O_RDWR | O_CREAT | O_TRUNC); }

// Read-only, so that a file that cannot be written (immutable, on a read-only medium) still reads.
MnFileStream MnFile::OpenRead(const std::string& pPath) {
  try {
    return Open(pPath, O_RDONLY);
  } catch (const std::system_error& e) {
    // Only a missing file goes on to be created; other errors reach the caller.
    if (e.code().value() != ENOENT) throw;
  }
  Open(pPath, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW);  // a missing file is made empty, then read
  return Open(pPath, O_RDONLY);
}

MnFileStream MnFile::OpenWrite(const std::string& pPath) { return Open(pPath, O_WRONLY | O_CREAT | O_TRUNC); }

void MnFile::Replace(const std::string& pFrom, const std::string& pTo) {
  if (::rename(pFrom.c_str(), pTo.c_str()) != 0) Throw(errno, "cannot move " + pFrom + " to", pTo);
  // The rename itself is durable only once the folder is synced.
  std::string dir = std::filesystem::path(pTo).parent_path().string();
  // A bare name such as "a.txt" has an empty parent, which stands for the working directory.
  if (dir.empty()) dir = ".";
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}

}  // namespace MorvinEngine::IO
