#pragma once
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

class Texture;

namespace MorvinEngine::Services {

// A decoded reply of the social network: a dictionary from text to value.
using MnSocialData = nlohmann::json;

// Base of a shareable social-network object: read from a decoded reply, written as the text a post sends.
class MnFacebookObjectBase {
 public:
  MnFacebookObjectBase() = default;
  virtual ~MnFacebookObjectBase() = default;

  const std::string& Id() const { return _id; }
  const std::string& Title() const { return _title; }

  // Takes "title" and "id" as text when present; missing keys leave the fields as they were. Returns true.
  virtual bool Deserialize(const MnSocialData& pData);
  virtual std::string Serialize() = 0;

  // The text form of a value: strings as they are, integers in decimal, booleans "True" or "False".
  static std::string TextOf(const MnSocialData& pValue);

 protected:
  std::string _id;
  std::string _title;
};

// A user's name and picture.
class MnFacebookProfile {
 public:
  MnFacebookProfile() = default;
  const std::string& FirstName() const { return _userName; }
  void SetFirstName(const std::string& pName) { _userName = pName; }
  const std::shared_ptr<Texture>& Picture() const { return _picture; }
  void SetPicture(std::shared_ptr<Texture> pPicture) { _picture = std::move(pPicture); }

 private:
  std::string _userName;
  std::shared_ptr<Texture> _picture;
};

}  // namespace MorvinEngine::Services
