#pragma once
// Small lookups on transforms, string arrays and lists of editor text records.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/GameObject.h"

namespace MorvinEngine::Extensions {

class MnTransform {
 public:
  // The object's layer, then every descendant's, child by child, depth first.
  static void ChangeLayerRecursively(Transform* tpTransform, int pLayer) {
    if (!tpTransform) return;
    tpTransform->GetGameObject()->layer = pLayer;
    for (Transform* child : tpTransform->Children()) ChangeLayerRecursively(child, pLayer);
  }
};

class MnStringArrayExtension {
 public:
  // The first exact match, or -1.
  static int IndexOf(std::span<const std::string> tpArray, std::string_view pItem) {
    for (size_t i = 0; i < tpArray.size(); ++i)
      if (tpArray[i] == pItem) return static_cast<int>(i);
    return -1;
  }
};

// An editor text record: a text and its tooltip.
struct GUIContent {
  std::string text;
  std::string tooltip;
};

class MnListGUIContentExtension {
 public:
  static int IndexOf(const std::vector<GUIContent>& tpList, std::string_view pItem) {
    for (size_t i = 0; i < tpList.size(); ++i)
      if (tpList[i].text == pItem) return static_cast<int>(i);
    return -1;
  }
  static void Add(std::vector<GUIContent>& tpList, std::string pContent) {
    tpList.push_back({std::move(pContent), {}});
  }
  static void Add(std::vector<GUIContent>& tpList, std::string pContent, std::string pToolTip) {
    tpList.push_back({std::move(pContent), std::move(pToolTip)});
  }
  static bool Contains(const std::vector<GUIContent>& tpList, std::string_view pContent) {
    return IndexOf(tpList, pContent) >= 0;
  }
};

}  // namespace MorvinEngine::Extensions
