#pragma once
#include <string>
#include <string_view>

// Files of the data directory are replaced whole: written to "<path>.tmp", pushed to the disk,
// then renamed over the old one. A failed write leaves the old file as it was.
namespace AtomicFile {
// False (with a reason) when the file cannot be written; the temporary file is removed then.
bool Write(const std::string& pPath, std::string_view pData, std::string* pError = nullptr);
// Reads a whole file; false when it cannot be opened or is longer than pMaxBytes.
bool Read(const std::string& pPath, std::string& pOut, size_t pMaxBytes = 16u << 20);
// Makes the rename of a file in this folder durable.
void SyncFolder(const std::string& pFolder);
}  // namespace AtomicFile
