/*
 * Replaces files whole and reads them back under a size limit. Write syncs the temporary file
 * before the rename, so that the final name does not come to stand for data not yet on the disk,
 * and syncs the folder last, because the rename itself is a change to the folder.
 */
#include "platform/services/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace AtomicFile {

namespace {
bool Fail(std::string* pError, const std::string& pWhat) {
  // Reads errno, so callers run it before close or unlink, which may overwrite it.
  if (pError) *pError = pWhat + ": " + std::strerror(errno);
  return false;
}
}  // namespace

void SyncFolder(const std::string& pFolder) {
  // A bare file name has an empty parent path, which means the current folder.
  int fd = ::open(pFolder.empty() ? "." : pFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

bool Write(const std::string& pPath, std::string_view pData, std::string* pError) {
  std::string tmp = pPath + ".tmp";
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return Fail(pError, "cannot create " + tmp);
  const char* p = pData.data();
  size_t left = pData.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    // Interrupted before writing anything: the same bytes are tried again.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      Fail(pError, "cannot write " + tmp);
      ::close(fd);
      ::unlink(tmp.c_str());
      return false;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  if (::fsync(fd) != 0 || ::close(fd) != 0) {
    Fail(pError, "cannot write " + tmp);
    ::unlink(tmp.c_str());
    return false;
  }
  if (::rename(tmp.c_str(), pPath.c_str()) != 0) {
    Fail(pError, "cannot replace " + pPath);
    ::unlink(tmp.c_str());
    return false;
  }
  SyncFolder(std::filesystem::path(pPath).parent_path().string());
  return true;
}

bool Read(const std::string& pPath, std::string& pOut, size_t pMaxBytes) {
  pOut.clear();
  FILE* f = std::fopen(pPath.c_str(), "rb");
  if (!f) return false;
  char buf[8192];
  size_t n;
  bool ok = true;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) {
    // Checked before appending: with a limit of 10000, chunks of 8192 and 1808 pass, one more byte
    // fails.
    if (pOut.size() + n > pMaxBytes) {
      ok = false;
      break;
    }
    pOut.append(buf, n);
  }
  if (std::ferror(f)) ok = false;
  std::fclose(f);
  if (!ok) pOut.clear();
  return ok;
}

}  // namespace AtomicFile
