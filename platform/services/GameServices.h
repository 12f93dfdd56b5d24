#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Event.h"
#include "platform/device/AtomicFile.h"
#include "platform/services/ServiceSettings.h"

struct AchievementRecord {
  std::string Id;
  std::string Name;
  double Percent = 0;  // 0 to 100
  int Steps = 0;       // steps reported so far
  int TotalSteps = 0;  // > 0 for an incremental achievement
  bool Unlocked = false;
};

struct LeaderboardEntry {
  std::string PlayerName;
  int64_t Score = 0;
  int Rank = 0;  // 1 for the best
};

// The local game services: sign-in, achievements and leaderboards, kept in "game_services.json" of the
// data directory (written whole through a temporary file). Signing in succeeds at once with the profile
// name of the settings, or fails when the settings (or a test) say so. Reports made while signed out
// are dropped. A write that fails keeps the records in memory, logs a warning and raises OnWriteFailed;
// the file already on disk is left as it was. A file that cannot be read, or only in part, is first
// kept aside as "game_services.json.bad" (numbered when taken), and what could be read is kept.
// Steps that unlock nothing are held in memory and written with the next report that writes, by Flush,
// at a reset, or kHoldSeconds of play later: written at once, a kill would cost its frame a file write.
// Files are written on a thread of the client's own (AtomicFile::QueuedWriter), started at Activate:
// a report only queues a copy of the text. Flush, a reset and the destructor wait for the queued
// write; the outcome of a write (LastWriteFailed, OnWriteFailed) is taken on the caller's thread at
// the next report, FlushWhenDue or wait.
class GameServices {
 public:
  static constexpr const char* kFileName = "game_services.json";
  static constexpr double kHoldSeconds = 30;
  static constexpr size_t kTextRoom = 16384;  // the records' text, as a game's grows to

  // The process's client, over the data directory.
  static GameServices& Get();
  // pDataDir empty: the data directory.
  explicit GameServices(std::string pDataDir = {});
  ~GameServices() { Flush(); }
  GameServices(const GameServices&) = delete;
  GameServices& operator=(const GameServices&) = delete;
  // Signed out, records forgotten until read again; subscribers stay. The process's client does it
  // at every world reset, and drops its subscribers too.
  void Reset();

  // Reads the settings and the records (once; Authenticate does it when needed).
  void Activate();
  bool IsActivated() const { return _activated; }
  const ServiceSettings& Settings() const { return _settings; }

  // Signs the local profile in; the callback gets the result before this returns.
  void Authenticate(const std::function<void(bool)>& pDone);
  bool IsAuthenticated() const { return _signedIn; }
  void SignOut() { _signedIn = false; }
  const std::string& UserName() const { return _userName; }
  // Forces sign-in to fail (true) or follow the settings (false).
  void SetSignInFails(bool pFails) { _forceFail = pFails; }

  // Progress in per cent (100 unlocks); never goes down. False when dropped (signed out, bad value).
  bool ReportProgress(const std::string& pAchievementId, double pPercent);
  // Adds steps; an incremental achievement unlocks at its total. False when dropped.
  bool IncrementAchievement(const std::string& pAchievementId, int pSteps);
  // Keeps the profile's best score on the board. False when dropped.
  bool ReportScore(const std::string& pLeaderboardId, int64_t pScore);

  std::vector<AchievementRecord> Achievements() const;
  const AchievementRecord* FindAchievement(const std::string& pId) const;
  // Best first, at most pMax entries; only the signed-in profile's with pOnlyMine.
  std::vector<LeaderboardEntry> Scores(const std::string& pLeaderboardId, bool pOnlyMine = false, int pMax = 100) const;
  std::vector<std::string> Leaderboards() const;

  // The services' own screens (ServiceScreen); each needs a signed-in profile.
  bool ShowAchievementsUI();
  bool ShowLeaderboardUI(const std::string& pLeaderboardId = {});

  // Writes the steps held back, if any, and waits for every write queued; false when one failed.
  bool Flush();
  bool HasHeldSteps() const { return _held; }
  // Waits for the writes queued and takes their outcome.
  void WaitForWrites();
  // Takes the outcome of finished writes, and queues the steps once they have been held kHoldSeconds
  // of unscaled time (the process's client, each frame). Never waits on the disk.
  void FlushWhenDue();

  bool LastWriteFailed() const { return _writeFailed; }
  std::string FilePath() const;
  Event<const std::string&> OnWriteFailed;  // the reason

 private:
  void Load();
  bool KeepAside(const std::string& pPath, const std::string& pWhy);
  // Queues the records' text; false when the file is not to be written.
  bool Write();
  // Takes the outcome of the writes finished, and raises OnWriteFailed for a failed one.
  void TakeWritten();
  // FilePath's value, kept in _path.
  const std::string& CurrentPath();
  static void AppendJsonString(std::string& pOut, std::string_view pText);
  static void AppendJsonInteger(std::string& pOut, int64_t pValue);
  static void AppendJsonNumber(std::string& pOut, double pValue);
  AchievementRecord& Achievement(const std::string& pId);

  std::string _dir;
  ServiceSettings _settings;
  bool _activated = false, _signedIn = false, _forceFail = false, _writeFailed = false;
  bool _held = false;  // steps not written yet
  double _heldSince = 0;
  std::string _heldPath;   // where they go
  bool _keepFile = false;  // the file on disk could not be read nor kept aside: it is not written over
  std::string _userName;
  std::map<std::string, AchievementRecord> _achievements;
  std::map<std::string, std::map<std::string, int64_t>> _boards;  // board -> player -> best
  std::string _path, _tempPath, _text;                            // the last write's, kept for their capacity
  bool _writesOut = false;                                        // writes queued whose outcome is not taken yet
  AtomicFile::QueuedWriter::Finished _written;
  AtomicFile::QueuedWriter _writer;  // last: stopped first
};
