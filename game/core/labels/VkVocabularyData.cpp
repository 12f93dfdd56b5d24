/*
 * Registers the vocabulary type; its behaviour is all in the header.
 */
#include "game/core/labels/VkVocabularyData.h"

VK_REGISTER_TYPE(VkVocabularyData);
