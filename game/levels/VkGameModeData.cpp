/*
 * Finds the game mode among an object's components and checks that a level entry pairs a template
 * with data its mode accepts. The check looks at the template's own root, so it needs no instance.
 */
#include "game/levels/VkGameModeData.h"

#include "game/levels/VkEndlessLevelData.h"
#include "game/levels/VkIGameMode.h"
#include "platform/core/Reflect.h"
#include "platform/core/Resources.h"

VkIGameMode* VkFindGameMode(GameObject* pObject) {
  if (!pObject) return nullptr;
  for (const auto& c : pObject->Components())
    if (auto* mode = dynamic_cast<VkIGameMode*>(c.get())) return mode;
  return nullptr;
}

void VkCheckGameModeData(const VkGameModeData& pEntry, const std::string& pField, LoadContext& pContext) {
  const std::shared_ptr<Template>& prefab = pEntry.Prefab();
  VkIGameMode* mode = prefab ? VkFindGameMode(prefab->Root()) : nullptr;
  std::string fault;
  if (!prefab) fault = "no game mode template";
  else if (!mode) fault = prefab->Path() + " carries no game mode";
  else if (!mode->TakesData(pEntry.Data().get()))
    fault = (pEntry.Data() ? pEntry.Data()->AssetPath() : std::string("no data")) + " is not the data " +
            prefab->Path() + " takes";
  if (fault.empty()) return;
  // The context's field is lent to this one error and then put back, so the caller's own field
  // name survives the check.
  std::string saved = pContext.field;
  pContext.field = pField;
  pContext.Error(fault);
  pContext.field = saved;
}
