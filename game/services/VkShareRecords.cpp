/*
 * Turns share records into JSON text and reads verdicts and counts from replies. The two forms
 * differ: Serialize writes flat, namespaced properties with quoted values, while Deserialize
 * expects plain names inside a "data" object, with a real boolean or integers. The base reads its
 * own part first, even when the rest is then refused.
 */
#include "game/services/VkShareRecords.h"

#include <cstdio>
#include <limits>

#include "platform/core/Log.h"

using MorvinEngine::Services::MnSocialData;

std::string VkShareRecord::Quoted(const std::string& pText) {
  std::string out = "\"";
  // Read as unsigned, since a signed char would make the bytes of non-ASCII text negative and send
  // them into the escape branch below.
  for (unsigned char c : pText) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20 || c == '<' || c == '>' || c == '&') {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out + "\"";
}

namespace {

// Null when the reply is not an object, or when "data" is missing or is not an object itself.
const MnSocialData* DataEntry(const MnSocialData& pData) {
  if (!pData.is_object()) return nullptr;
  auto it = pData.find("data");
  return it != pData.end() && it->is_object() ? &*it : nullptr;
}

// A count of the reply: an integer from 0 to the largest int.
bool ReadCount(const MnSocialData& pData, const char* pKey, int& pOut) {
  auto it = pData.find(pKey);
  if (it == pData.end() || !it->is_number_integer()) return false;
  // Unsigned values are compared as unsigned: one above the signed 64-bit range would turn
  // negative if read as int64_t.
  if (it->is_number_unsigned()) {
    uint64_t v = it->get<uint64_t>();
    if (v > static_cast<uint64_t>(std::numeric_limits<int>::max())) return false;
    pOut = static_cast<int>(v);
    return true;
  }
  int64_t v = it->get<int64_t>();
  if (v < 0 || v > std::numeric_limits<int>::max()) return false;
  pOut = static_cast<int>(v);
  return true;
}

}  // namespace

bool VkAccused::Deserialize(const MnSocialData& pData) {
  MnFacebookObjectBase::Deserialize(pData);
  const MnSocialData* data = DataEntry(pData);
  if (!data) return false;
  auto it = data->find("vesky");
  if (it == data->end() || !it->is_boolean()) {
    Log::Warning("VkAccused: the reply has no verdict");
    return false;
  }
  _isVesky = it->get<bool>();
  return true;
}

std::string VkAccused::Serialize() {
  return Open() + "," + Property("vesky") + ":" + Quoted(_isVesky ? "True" : "False") + " }";
}

int VkWorldAccused::Percentage(int pCount) const {
  int64_t total = Total();
  // Multiplied in 64 bits, as 100 times a count above 21474836 overflows an int. Counts of 1 and 2
  // give 33 and 66, so the two percentages need not add up to 100.
  return total == 0 ? 0 : static_cast<int>(100 * static_cast<int64_t>(pCount) / total);
}

bool VkWorldAccused::Deserialize(const MnSocialData& pData) {
  MnFacebookObjectBase::Deserialize(pData);
  const MnSocialData* data = DataEntry(pData);
  if (!data) return false;
  // Both counts are read into locals first, so a good first count followed by a bad second one
  // changes neither field.
  int veskies = 0, innocents = 0;
  if (!ReadCount(*data, "veskies", veskies) || !ReadCount(*data, "innocents", innocents)) {
    Log::Warning("VkWorldAccused: the reply's counts are missing or out of range");
    return false;
  }
  _veskies = veskies;
  _innocents = innocents;
  return true;
}

std::string VkWorldAccused::Serialize() {
  return Open() + "," + Property("veskies") + ":" + Quoted(std::to_string(_veskies)) + "," + Property("innocents") +
         ":" + Quoted(std::to_string(_innocents)) + " }";
}
