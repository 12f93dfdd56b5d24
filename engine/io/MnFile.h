#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace MorvinEngine::IO {

// An open file. Errors are thrown as std::system_error naming the path.
class MnFileStream {
 public:
  MnFileStream() = default;
  MnFileStream(int fd, std::string path) : _fd(fd), _path(std::move(path)) {}
  MnFileStream(MnFileStream&& o) noexcept : _fd(o._fd), _path(std::move(o._path)) { o._fd = -1; }
  MnFileStream& operator=(MnFileStream&& o) noexcept;
  MnFileStream(const MnFileStream&) = delete;
  MnFileStream& operator=(const MnFileStream&) = delete;
  ~MnFileStream();  // closes quietly; call Close to learn of errors

  bool IsOpen() const { return _fd >= 0; }
  const std::string& Path() const { return _path; }
  int64_t Length() const;
  // Reads up to pCount bytes; 0 at the end of the file.
  size_t Read(void* pBuffer, size_t pCount);
  // The rest of the file; a file longer than pMaxBytes is an error.
  std::vector<uint8_t> ReadAll(size_t pMaxBytes = SIZE_MAX);
  std::string ReadAllText(size_t pMaxBytes = SIZE_MAX);
  void Write(const void* pData, size_t pCount);
  void Write(std::string_view pText) { Write(pText.data(), pText.size()); }
  // Pushes what was written to the disk (fsync).
  void Sync();
  void Close();

 private:
  [[noreturn]] void Fail(const char* what) const;
  int _fd = -1;
  std::string _path;
};

// Files of the platform's file system.
class MnFile {
 public:
  static bool Exists(const std::string& pPath);
  static void Delete(const std::string& pPath);
  // A new empty file (an existing one is emptied).
  static MnFileStream Create(const std::string& pPath);
  // Opens read-only from the start; a missing file is created empty. Only regular files open.
  static MnFileStream OpenRead(const std::string& pPath);
  // Opens and empties an existing file, or creates a missing one.
  static MnFileStream OpenWrite(const std::string& pPath);
  // Moves pFrom onto pTo in one step, replacing pTo, and makes the move durable.
  static void Replace(const std::string& pFrom, const std::string& pTo);
};

}  // namespace MorvinEngine::IO
