#pragma once
// Open-graph records of the sharing feature: an accused character with its verdict, and the
// world-wide tally of verdicts on a character. Each writes the one-line text a post sends and
// reads itself back from the network's reply.
#include <cstdint>
#include <string>

#include "engine/services/MnFacebookObjectBase.h"

class VkShareRecord : public MorvinEngine::Services::MnFacebookObjectBase {
 public:
  // The social namespace of the property names (account configuration).
  static inline std::string SocialNamespace = "vkarena";

  // The text as a quoted JSON string: quotes, backslashes, control characters and the angle
  // brackets and ampersand of markup escaped; other characters, non-ASCII included, kept.
  static std::string Quoted(const std::string& pText);

 protected:
  static std::string Property(const char* pWord) { return Quoted(SocialNamespace + ":" + pWord); }
  // "{ "og:title":"<title>"" followed by the given pairs and " }".
  std::string Open() const { return "{ " + Quoted("og:title") + ":" + Quoted(_title); }
};

class VkAccused : public VkShareRecord {
 public:
  static constexpr const char* OBJECT_TYPE = "accused";
  static constexpr bool IS_CUSTOM_OBJECT = true;

  VkAccused() = default;
  VkAccused(std::string pName, bool pIsVesky) : _isVesky(pIsVesky) { _title = std::move(pName); }

  bool IsVesky() const { return _isVesky; }

  // The title and id as the base takes them; false, and the verdict as it was, when "data" or its
  // boolean "vesky" is missing.
  bool Deserialize(const MorvinEngine::Services::MnSocialData& pData) override;
  std::string Serialize() override;

 private:
  bool _isVesky = false;
};

class VkWorldAccused : public VkShareRecord {
 public:
  static constexpr const char* OBJECT_TYPE = "world_accused";
  static constexpr bool IS_CUSTOM_OBJECT = true;

  VkWorldAccused() = default;
  explicit VkWorldAccused(std::string pName) { _title = std::move(pName); }

  int Veskies() const { return _veskies; }
  void SetVeskies(int pValue) { _veskies = pValue; }
  int Innocents() const { return _innocents; }
  void SetInnocents(int pValue) { _innocents = pValue; }
  int64_t Total() const { return static_cast<int64_t>(_veskies) + _innocents; }
  // Truncated per cent of the total; 0 for no verdict.
  int PercentageVeskies() const { return Percentage(_veskies); }
  int PercentageInnocents() const { return Percentage(_innocents); }

  // The title and id as the base takes them; false, and both counts as they were, when "data" or
  // one of its counts is missing, not an integer, or outside 0 to the largest int.
  bool Deserialize(const MorvinEngine::Services::MnSocialData& pData) override;
  std::string Serialize() override;

 private:
  int Percentage(int pCount) const;

  int _veskies = 0;
  int _innocents = 0;
};
