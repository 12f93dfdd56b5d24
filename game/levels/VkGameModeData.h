#pragma once
// Finding a level game mode on its object, and checking a level's mode entry as content.
#include <string>

class GameObject;
class VkIGameMode;
struct LoadContext;
struct VkGameModeData;

// The game mode component of an object; none when it has none.
VkIGameMode* VkFindGameMode(GameObject* pObject);
// A template that carries a game mode, given data of the kind that mode takes: anything else is
// a fault of the field pField.
void VkCheckGameModeData(const VkGameModeData& pEntry, const std::string& pField, LoadContext& pContext);
