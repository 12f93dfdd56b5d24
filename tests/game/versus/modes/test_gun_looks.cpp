/*
 * Loads the blaster template, checks that each of its tables holds four different entries, and
 * then switches range and type to see that the gun picks the matching sprite and sound.
 */
#include <gtest/gtest.h>

#include <set>

#include "Harness.h"
#include "game/versus/VkMultiplayerGun.h"
#include "platform/audio/AudioSource.h"

namespace {

// The shipped blaster tells the four gun types apart by look, short look and shot sound.
TEST(VersusGunLooks, TheBlasterHasADistinctLookAndSoundPerGunType) {
  Harness h;
  Resources::SetContentRoot(VK_CONTENT_DIR);
  auto blaster = Resources::Load<Template>("templates/Weapons/Blaster.json");
  ASSERT_TRUE(blaster);
  auto* gun = Instantiate(*blaster)->GetComponent<VkMultiplayerGun>();
  ASSERT_NE(gun, nullptr);
  for (const auto* table : {&gun->_gunSprites, &gun->_shortGunSprites}) {
    ASSERT_EQ(table->size(), 4u);
    // A set drops duplicates, so a size of 4 means four different sprites. One empty entry would
    // still pass that, which is why each is also tested for being there.
    EXPECT_EQ(std::set(table->begin(), table->end()).size(), 4u);
    for (const auto& s : *table) EXPECT_TRUE(s);
  }
  ASSERT_EQ(gun->_gunSounds.size(), 4u);
  EXPECT_EQ(std::set(gun->_gunSounds.begin(), gun->_gunSounds.end()).size(), 4u);

  // Range chooses the sprite table and type the entry, while the sound depends on type alone:
  // short range with type 2 must give _shortGunSprites[2] and _gunSounds[2].
  for (bool shortRange : {false, true}) {
    gun->SetIsShortRange(shortRange);
    for (int type = 0; type < 4; ++type) {
      SCOPED_TRACE(testing::Message() << "short " << shortRange << " type " << type);
      gun->SetGunType(static_cast<E_GunType>(type));
      EXPECT_EQ(gun->_gunRenderer->Sprite(), (shortRange ? gun->_shortGunSprites : gun->_gunSprites)[type]);
      EXPECT_EQ(gun->_audioSource->Clip(), gun->_gunSounds[type]);
    }
  }
}

}  // namespace
