#pragma once
// Switch a component or an object off depending on the platform the game runs on.
#include <algorithm>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Reflect.h"
#include "platform/device/Device.h"

VK_ENUM_NAMES(PlatformId, {"Linux", PlatformId::Linux}, {"Windows", PlatformId::Windows}, {"MacOS", PlatformId::MacOS},
              {"Android", PlatformId::Android}, {"IOS", PlatformId::IOS}, {"Unknown", PlatformId::Unknown})

namespace MorvinEngine::Utils {

// On when the platform is listed and Enable is set, or when it is not listed and Enable is clear.
class MnPlatformDependentComponent : public Component {
 public:
  std::vector<PlatformId> Platforms;
  bool Enable = true;

  void Awake() override {
    bool listed = std::find(Platforms.begin(), Platforms.end(), Device::Platform()) != Platforms.end();
    if (listed != Enable) SetEnabled(false);
  }

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("Platforms", &MnPlatformDependentComponent::Platforms);
    f.Field("Enable", &MnPlatformDependentComponent::Enable);
  }
};

// The same rule with Activate, for the whole object.
class MnPlatformDependentObject : public Component {
 public:
  std::vector<PlatformId> Platforms;
  bool Activate = true;

  void Awake() override {
    bool listed = std::find(Platforms.begin(), Platforms.end(), Device::Platform()) != Platforms.end();
    if (listed != Activate) GetGameObject()->SetActive(false);
  }

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("Platforms", &MnPlatformDependentObject::Platforms);
    f.Field("Activate", &MnPlatformDependentObject::Activate);
  }
};

}  // namespace MorvinEngine::Utils
