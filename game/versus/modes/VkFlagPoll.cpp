/*
 * Keeps a count of held items and shows that many sprites from the start of _flags. Init has to
 * run first to place the hand, dress the items and empty the holder. After that the count doubles
 * as the index of the next free item, which GiveFlag and LoseFlag rely on, and CaptureFlag joins
 * the two across holders.
 */
#include "game/versus/modes/VkFlagPoll.h"

#include "game/characters/look/VkCustomizedCharacter.h"
#include "game/versus/VkMultiHelper.h"

void VkFlagPoll::Init(VkCustomizedCharacter* pCharacter, const std::shared_ptr<Sprite>& pSprite, int pOrderSign) {
  SpriteRenderer* drawn = _hand.Get();
  VkCustomizedWeapon* weapon = pCharacter ? pCharacter->CustomizedWeapon() : nullptr;
  SpriteRenderer* hand = weapon ? (_isInverted ? weapon->RightHand() : weapon->LeftHand()) : nullptr;
  int order = drawn ? drawn->SortingOrder() : 0;
  if (hand && drawn) {
    Transform& t = hand->GetTransform();
    t.SetParent(&drawn->GetTransform(), false);
    t.SetLocalPosition(Vec3(0, 0, 0));
    t.SetLocalRotation(0);
    t.SetPosition(drawn->GetTransform().Position());
    hand->SetSprite(drawn->Sprite());
    drawn->SetEnabled(false);
    // Lowered to make room for the items below the hand's former order: with capacity 3 and order
    // 10 the hand drops to 6 and the items take 7, 8 and 9.
    if (_isInverted && pOrderSign == 1) hand->SetSortingOrder(hand->SortingOrder() - (Capacity() + 1));
    order = hand->SortingOrder();
  }
  for (int b = 0; b < Capacity(); ++b)
    if (SpriteRenderer* item = _flags[static_cast<size_t>(b)].Get()) {
      item->SetSortingOrder(order + (b + 1) * pOrderSign);
      item->SetSprite(pSprite);
    }
  Clear();
}

void VkFlagPoll::SetShown(int pIndex, bool pShown) {
  if (pIndex < 0 || pIndex >= Capacity()) return;
  if (SpriteRenderer* item = _flags[static_cast<size_t>(pIndex)].Get()) item->SetEnabled(pShown);
}

Vec3 VkFlagPoll::FxPosition(int pIndex) const {
  if (pIndex >= 0 && pIndex < static_cast<int>(_fxsTransforms.size()))
    if (GameObject* at = _fxsTransforms[static_cast<size_t>(pIndex)].Get()) return at->GetTransform().Position();
  // Also the place for items past the list, so an uncounted slot still gets its effect.
  return GetTransform().Position();
}

void VkFlagPoll::Clear() {
  _flagCount = 0;
  for (int b = 0; b < Capacity(); ++b) SetShown(b, false);
}

void VkFlagPoll::GiveFlag() {
  SetShown(_flagCount, true);
  VkMultiHelper::SpawnPickUp(FxPosition(_flagCount));
  ++_flagCount;
}

void VkFlagPoll::LoseFlag() {
  if (_flagCount <= 0) return;
  // Lowered first, so the count now points at the last item given: from 3, item 2 is hidden.
  --_flagCount;
  SetShown(_flagCount, false);
  VkMultiHelper::SpawnLoseFx(FxPosition(_flagCount));
}

void VkFlagPoll::CaptureFlag(VkFlagPoll* pFlag) {
  if (!pFlag || pFlag == this || pFlag->FlagCount() <= 0) return;
  pFlag->LoseFlag();
  GiveFlag();
}

VK_REGISTER_TYPE(VkFlagPoll);
VK_REGISTER_TYPE(VkFlagBearer);
