/*
 * Registers the VkVocabularyData type; no other logic is here.
 */
#include "game/core/VkVocabularyData.h"

VK_REGISTER_TYPE(VkVocabularyData);
