/*
 * Turns a decoded reply into the id and title as text, passing each value through TextOf so that
 * an id sent as a number or as a string is stored alike.
 */
#include "engine/services/MnFacebookObjectBase.h"

namespace MorvinEngine::Services {

std::string MnFacebookObjectBase::TextOf(const MnSocialData& pValue) {
  switch (pValue.type()) {
    case MnSocialData::value_t::string: return pValue.get<std::string>();
    case MnSocialData::value_t::boolean: return pValue.get<bool>() ? "True" : "False";
    case MnSocialData::value_t::number_integer: return std::to_string(pValue.get<int64_t>());
    case MnSocialData::value_t::number_unsigned: return std::to_string(pValue.get<uint64_t>());
    case MnSocialData::value_t::null: return "";
    // Floats, arrays and objects become their JSON text.
    default: return pValue.dump();
  }
}

bool MnFacebookObjectBase::Deserialize(const MnSocialData& pData) {
  if (!pData.is_object()) return true;
  // A key holding null empties the field, unlike a missing key.
  if (auto it = pData.find("title"); it != pData.end()) _title = TextOf(*it);
  if (auto it = pData.find("id"); it != pData.end()) _id = TextOf(*it);
  return true;
}

}  // namespace MorvinEngine::Services
