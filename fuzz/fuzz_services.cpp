// Arbitrary bytes as the game services' records file: every input is read as far as it can be, never
// lost (a file not read whole is kept aside), and the records written back read the same.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "FuzzSupport.h"
#include "platform/services/GameServices.h"

namespace fs = std::filesystem;

namespace {
// The achievements with progress: the file keeps no other.
std::vector<AchievementRecord> Progressed(const GameServices& pServices) {
  std::vector<AchievementRecord> out;
  for (const AchievementRecord& a : pServices.Achievements())
    if (a.Percent > 0 || a.Steps != 0 || a.Unlocked) out.push_back(a);
  return out;
}

bool Same(const GameServices& a, const GameServices& b) {
  auto x = Progressed(a), y = Progressed(b);
  if (x.size() != y.size()) return false;
  for (size_t i = 0; i < x.size(); ++i)
    if (x[i].Id != y[i].Id || x[i].Percent != y[i].Percent || x[i].Steps != y[i].Steps ||
        x[i].Unlocked != y[i].Unlocked)
      return false;
  if (a.Leaderboards() != b.Leaderboards()) return false;
  for (const std::string& board : a.Leaderboards()) {
    auto s = a.Scores(board, false, -1), t = b.Scores(board, false, -1);
    if (s.size() != t.size()) return false;
    for (size_t i = 0; i < s.size(); ++i)
      if (s[i].PlayerName != t[i].PlayerName || s[i].Score != t[i].Score) return false;
  }
  return true;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::StartHeadless();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fs::path dir = fuzz::Folder() / "data";
  std::error_code ec;
  fs::remove_all(dir, ec);
  fs::create_directories(dir);
  const fs::path file = dir / GameServices::kFileName;
  fuzz::WriteFile(file, data, size);

  GameServices first(dir.string());
  first.Activate();
  // Nothing is ever lost: the input is still there, whole, under its own name or kept aside.
  bool kept = false;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.path().filename().string().rfind(std::string(GameServices::kFileName) + ".bad", 0) == 0)
      kept = kept || fs::file_size(e.path()) == size;
  if (!kept && fs::exists(file) && fs::file_size(file) != size) std::abort();

  // What was read, written and read again, is the same.
  if (!fs::exists(file)) return 0;
  GameServices second(dir.string());
  second.Activate();
  if (!Same(first, second)) std::abort();
  return 0;
}
