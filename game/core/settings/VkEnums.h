/*
 * Defines the game's shared enumerations and pairs each with a table of texts for its values.
 * EnumName walks that table to turn a value into text, and falls back to the number when no entry
 * matches. The numbers are written out because some carry meaning of their own: a table index, a
 * lane offset, a sign or a sample count. A new value therefore needs a number that keeps that
 * meaning, and an entry in the table below its enumeration.
 */
#pragma once
// Enumerations shared across the game, with their value names for content.
#include "platform/core/Reflect.h"

// None is 0, so a value-initialised E_MenuState{} is None. That does not hold for every
// enumeration here: E_Modifier{} is SpeedUp.
enum class E_MenuState { None = 0, Multi = 1, Coop = 2, Options = 3, Battle = 4, Cup = 5, Main = 6 };
// The texts are written apart from the enumerators, so renaming an enumerator leaves its text as
// it was, and the two have to be changed together if they are to stay alike.
VK_ENUM_NAMES(E_MenuState, {"None", E_MenuState::None}, {"Multi", E_MenuState::Multi}, {"Coop", E_MenuState::Coop},
              {"Options", E_MenuState::Options}, {"Battle", E_MenuState::Battle}, {"Cup", E_MenuState::Cup},
              {"Main", E_MenuState::Main})

enum class E_MatchType { Clashdome = 0, Custom = 1, Cup = 2 };
// Cup is 2 here but 5 in E_MenuState, so a number must not be carried from one enumeration to the
// other by a cast.
VK_ENUM_NAMES(E_MatchType, {"Clashdome", E_MatchType::Clashdome}, {"Custom", E_MatchType::Custom},
              {"Cup", E_MatchType::Cup})

enum class E_ClashdomeMode { Vote = 0, Random = 1 };
// Random is 1 here and 2 in E_Option; the shared text does not mean a shared number.
VK_ENUM_NAMES(E_ClashdomeMode, {"Vote", E_ClashdomeMode::Vote}, {"Random", E_ClashdomeMode::Random})

enum class E_Option { Off = 0, On = 1, Random = 2 };
// Three-way, so it cannot be treated as a bool: Random is 2 and would count as true, just like On.
VK_ENUM_NAMES(E_Option, {"Off", E_Option::Off}, {"On", E_Option::On}, {"Random", E_Option::Random})

enum class E_Modifier {
  // Lies below zero so that the eight real modifiers run from 0 to 7. Test for it before using a
  // value as an index, since -1 would point before the first element.
  None = -1,
  SpeedUp = 0,
  Jetpack = 1,
  Trampoline = 2,
  Invisible = 3,
  ShortRange = 4,
  LowGravity = 5,
  FastBullet = 6,
  ShootBehind = 7
};
// None has an entry too, so EnumName gives "None" for it rather than "-1".
VK_ENUM_NAMES(E_Modifier, {"None", E_Modifier::None}, {"SpeedUp", E_Modifier::SpeedUp},
              {"Jetpack", E_Modifier::Jetpack}, {"Trampoline", E_Modifier::Trampoline},
              {"Invisible", E_Modifier::Invisible}, {"ShortRange", E_Modifier::ShortRange},
              {"LowGravity", E_Modifier::LowGravity}, {"FastBullet", E_Modifier::FastBullet},
              {"ShootBehind", E_Modifier::ShootBehind})

enum class E_BotsDifficulty { Easy = 0, Medium = 1, Hard = 2, Insane = 3 };
// Four values from 0 to 3, as many as VkConstants::NB_DIFFICULTY; a fifth would call for a look at
// that constant as well.
VK_ENUM_NAMES(E_BotsDifficulty, {"Easy", E_BotsDifficulty::Easy}, {"Medium", E_BotsDifficulty::Medium},
              {"Hard", E_BotsDifficulty::Hard}, {"Insane", E_BotsDifficulty::Insane})

enum class E_GunType { Damage = 0, Steal = 1, Give = 2, Stun = 3 };
// There is no None here: a value-initialised E_GunType{} is Damage.
VK_ENUM_NAMES(E_GunType, {"Damage", E_GunType::Damage}, {"Steal", E_GunType::Steal}, {"Give", E_GunType::Give},
              {"Stun", E_GunType::Stun})

enum class E_EnemyType { CqcSmall = 0, CqcLong = 1, Shooter = 2, Vertical = 3, Cat = 4, Special = 5 };
// These numbers are separate from E_DeathType's. Cat is 4 in both, but 1 is CqcLong here and Enemy
// there.
VK_ENUM_NAMES(E_EnemyType, {"CqcSmall", E_EnemyType::CqcSmall}, {"CqcLong", E_EnemyType::CqcLong},
              {"Shooter", E_EnemyType::Shooter}, {"Vertical", E_EnemyType::Vertical}, {"Cat", E_EnemyType::Cat},
              {"Special", E_EnemyType::Special})

// The seven lanes by their offset from the centre lane.
enum class E_ChickenType {
  // Adding 3 gives the index that VkArenaGeometry::LaneX takes. LeftThree gives index 0 and x = 0
  // * 1.5 - 4.5 = -4.5; RightTwo gives index 5 and x = 5 * 1.5 - 4.5 = 3.
  LeftThree = -3,
  LeftTwo = -2,
  LeftOne = -1,
  Center = 0,
  RightOne = 1,
  RightTwo = 2,
  RightThree = 3
};
// Negative values are found like the others, because the lookup compares values and does not index
// the table. An offset outside the lanes, such as 4, comes back as "4".
VK_ENUM_NAMES(E_ChickenType, {"LeftThree", E_ChickenType::LeftThree}, {"LeftTwo", E_ChickenType::LeftTwo},
              {"LeftOne", E_ChickenType::LeftOne}, {"Center", E_ChickenType::Center},
              {"RightOne", E_ChickenType::RightOne}, {"RightTwo", E_ChickenType::RightTwo},
              {"RightThree", E_ChickenType::RightThree})

enum class E_AwardType {
  // Being 0, this is also what E_AwardType{} yields, so a variable meant to start without an award
  // has to be set to Nothing explicitly.
  NoDamages = 0,
  WinAllRounds = 1,
  NoShotsTaken = 2,
  MostShotsTakenButWinner = 3,
  AccuracyMax = 4,
  HighAccuracy = 5,
  HighRatioShotsOnTarget = 6,
  LessShotsTakenRatioButLose = 7,
  AlmostWinner = 8,
  MostShotsOnTargetButLoser = 9,
  HighRatioShots = 10,
  MostShotsOnTargetAndMostTotalShots = 11,
  LowRatioShots = 12,
  HighShotsOnTargetOverall = 13,
  LessShotsOnTargetAndWinner = 14,
  HighRatioSickMoves = 15,
  LessTimeAlive = 16,
  HighRatioEmptyShots = 17,
  NoShotsOnTarget = 18,
  LowShotsOnTargetOverall = 19,
  LowAccuracy = 20,
  LowSickMoves = 21,
  MostShotsTakenAndLoserAward = 22,
  HighRatioShotTaken = 23,
  // The empty value sits at the end, unlike None in the enumerations that start with it. The
  // awards proper are 0 to 23, so a loop over them stops before this one.
  Nothing = 24
};
// An award left out of this table would still compile, but EnumName would return its number as
// text.
VK_ENUM_NAMES(
    E_AwardType, {"NoDamages", E_AwardType::NoDamages}, {"WinAllRounds", E_AwardType::WinAllRounds},
    {"NoShotsTaken", E_AwardType::NoShotsTaken}, {"MostShotsTakenButWinner", E_AwardType::MostShotsTakenButWinner},
    {"AccuracyMax", E_AwardType::AccuracyMax}, {"HighAccuracy", E_AwardType::HighAccuracy},
    {"HighRatioShotsOnTarget", E_AwardType::HighRatioShotsOnTarget},
    {"LessShotsTakenRatioButLose", E_AwardType::LessShotsTakenRatioButLose},
    {"AlmostWinner", E_AwardType::AlmostWinner}, {"MostShotsOnTargetButLoser", E_AwardType::MostShotsOnTargetButLoser},
    {"HighRatioShots", E_AwardType::HighRatioShots},
    {"MostShotsOnTargetAndMostTotalShots", E_AwardType::MostShotsOnTargetAndMostTotalShots},
    {"LowRatioShots", E_AwardType::LowRatioShots}, {"HighShotsOnTargetOverall", E_AwardType::HighShotsOnTargetOverall},
    {"LessShotsOnTargetAndWinner", E_AwardType::LessShotsOnTargetAndWinner},
    {"HighRatioSickMoves", E_AwardType::HighRatioSickMoves}, {"LessTimeAlive", E_AwardType::LessTimeAlive},
    {"HighRatioEmptyShots", E_AwardType::HighRatioEmptyShots}, {"NoShotsOnTarget", E_AwardType::NoShotsOnTarget},
    {"LowShotsOnTargetOverall", E_AwardType::LowShotsOnTargetOverall}, {"LowAccuracy", E_AwardType::LowAccuracy},
    {"LowSickMoves", E_AwardType::LowSickMoves},
    {"MostShotsTakenAndLoserAward", E_AwardType::MostShotsTakenAndLoserAward},
    {"HighRatioShotTaken", E_AwardType::HighRatioShotTaken}, {"Nothing", E_AwardType::Nothing})

enum class E_Medal { None = 0, Bronze = 1, Silver = 2, Gold = 3 };
// The numbers rise with the medal, so values can be compared with < and >: Silver < Gold holds,
// and None is below them all.
VK_ENUM_NAMES(E_Medal, {"None", E_Medal::None}, {"Bronze", E_Medal::Bronze}, {"Silver", E_Medal::Silver},
              {"Gold", E_Medal::Gold})

enum class E_Achievements {
  // The value is the index into VkConstants::ACHIEVEMENTS_MAX_VALUES, so reordering would give
  // achievements each other's targets. The target comes from that table, not from the name:
  // Versus1000 is 0 and reads 500, Versus500 is 25 and reads 250.
  Versus1000 = 0,
  CompleteTutorial = 1,
  FirstWin = 2,
  FinishStory = 3,
  Village3Stars = 4,
  Warehouse3Stars = 5,
  VersusGhost = 6,
  VersusCats = 7,
  VersusBombs = 8,
  VersusStun = 9,
  VersusPassRocket = 10,
  VersusTrampoline = 11,
  VersusInvisible = 12,
  Jungle3Stars = 13,
  Laboratory3Stars = 14,
  VersusNoShooting = 15,
  VersusFlag = 16,
  VersusPredator = 17,
  VersusLastManNotShot = 18,
  Versus100 = 19,
  Destroy500 = 20,
  Temple3Stars = 21,
  Arena3Stars = 22,
  Versus100Accurracy = 23,
  VersusAllRoundsAllHearts = 24,
  Versus500 = 25,
  DestroyInRow = 26,
  CupBronze = 27,
  VersusThirdEye = 28,
  VersusHearts = 29,
  Mountain3Stars = 30,
  Space3Stars = 31,
  CupSilver = 32,
  VersusParasites = 33,
  VersusFatalDodgeball = 34,
  Stadium3Stars = 35,
  CupGold = 36,
  VersusAlienPet = 37,
  VersusGoldRush = 38,
  // The last index of the 40-entry target table. A value of 40 needs a longer table, or
  // AchievementMaxValue returns 0 for it.
  Ship3Stars = 39
};
// The texts match the enumerators letter for letter, including the double r in Versus100Accurracy;
// a comparison by text has to use the same spelling.
VK_ENUM_NAMES(
    E_Achievements, {"Versus1000", E_Achievements::Versus1000}, {"CompleteTutorial", E_Achievements::CompleteTutorial},
    {"FirstWin", E_Achievements::FirstWin}, {"FinishStory", E_Achievements::FinishStory},
    {"Village3Stars", E_Achievements::Village3Stars}, {"Warehouse3Stars", E_Achievements::Warehouse3Stars},
    {"VersusGhost", E_Achievements::VersusGhost}, {"VersusCats", E_Achievements::VersusCats},
    {"VersusBombs", E_Achievements::VersusBombs}, {"VersusStun", E_Achievements::VersusStun},
    {"VersusPassRocket", E_Achievements::VersusPassRocket}, {"VersusTrampoline", E_Achievements::VersusTrampoline},
    {"VersusInvisible", E_Achievements::VersusInvisible}, {"Jungle3Stars", E_Achievements::Jungle3Stars},
    {"Laboratory3Stars", E_Achievements::Laboratory3Stars}, {"VersusNoShooting", E_Achievements::VersusNoShooting},
    {"VersusFlag", E_Achievements::VersusFlag}, {"VersusPredator", E_Achievements::VersusPredator},
    {"VersusLastManNotShot", E_Achievements::VersusLastManNotShot}, {"Versus100", E_Achievements::Versus100},
    {"Destroy500", E_Achievements::Destroy500}, {"Temple3Stars", E_Achievements::Temple3Stars},
    {"Arena3Stars", E_Achievements::Arena3Stars}, {"Versus100Accurracy", E_Achievements::Versus100Accurracy},
    {"VersusAllRoundsAllHearts", E_Achievements::VersusAllRoundsAllHearts}, {"Versus500", E_Achievements::Versus500},
    {"DestroyInRow", E_Achievements::DestroyInRow}, {"CupBronze", E_Achievements::CupBronze},
    {"VersusThirdEye", E_Achievements::VersusThirdEye}, {"VersusHearts", E_Achievements::VersusHearts},
    {"Mountain3Stars", E_Achievements::Mountain3Stars}, {"Space3Stars", E_Achievements::Space3Stars},
    {"CupSilver", E_Achievements::CupSilver}, {"VersusParasites", E_Achievements::VersusParasites},
    {"VersusFatalDodgeball", E_Achievements::VersusFatalDodgeball}, {"Stadium3Stars", E_Achievements::Stadium3Stars},
    {"CupGold", E_Achievements::CupGold}, {"VersusAlienPet", E_Achievements::VersusAlienPet},
    {"VersusGoldRush", E_Achievements::VersusGoldRush}, {"Ship3Stars", E_Achievements::Ship3Stars})

enum class E_LeaderboardType { Friends = 0, MyScore = 1, Global = 2 };
// There is no empty value: 0 is Friends. The offline leaderboard ignores the type and gives an
// empty result for each.
VK_ENUM_NAMES(E_LeaderboardType, {"Friends", E_LeaderboardType::Friends}, {"MyScore", E_LeaderboardType::MyScore},
              {"Global", E_LeaderboardType::Global})

enum class E_LeaderboardUI { None = 0, InGame = 1, Custom = 2 };
// None is what the offline leaderboard returns from UIType.
VK_ENUM_NAMES(E_LeaderboardUI, {"None", E_LeaderboardUI::None}, {"InGame", E_LeaderboardUI::InGame},
              {"Custom", E_LeaderboardUI::Custom})

enum class E_ButtonSound { None = -1, Validate = 0, Cancel = 1, Choose = 2 };
// None is -1, which leaves 0 to 2 for the real sounds; a value-initialised E_ButtonSound{} is
// therefore Validate, not silence.
VK_ENUM_NAMES(E_ButtonSound, {"None", E_ButtonSound::None}, {"Validate", E_ButtonSound::Validate},
              {"Cancel", E_ButtonSound::Cancel}, {"Choose", E_ButtonSound::Choose})

enum class E_DeathType {
  None = 0,
  Enemy = 1,
  Bullet = 2,
  Cannon = 3,
  Cat = 4,
  Bomb = 5,
  Chicken = 6,
  Judge = 7,
  Mine = 8,
  Rocket = 9,
  Player = 10,
  God = 11,
  Blob = 12,
  Dodgeball = 13
};
// None is listed as a value of its own, so E_DeathType{} reads as "None" and not as one of the
// causes.
VK_ENUM_NAMES(E_DeathType, {"None", E_DeathType::None}, {"Enemy", E_DeathType::Enemy}, {"Bullet", E_DeathType::Bullet},
              {"Cannon", E_DeathType::Cannon}, {"Cat", E_DeathType::Cat}, {"Bomb", E_DeathType::Bomb},
              {"Chicken", E_DeathType::Chicken}, {"Judge", E_DeathType::Judge}, {"Mine", E_DeathType::Mine},
              {"Rocket", E_DeathType::Rocket}, {"Player", E_DeathType::Player}, {"God", E_DeathType::God},
              {"Blob", E_DeathType::Blob}, {"Dodgeball", E_DeathType::Dodgeball})

enum class E_CharacterState { Alive = 0, Touched = 1, Dead = 2 };
VK_ENUM_NAMES(E_CharacterState, {"Alive", E_CharacterState::Alive}, {"Touched", E_CharacterState::Touched},
              {"Dead", E_CharacterState::Dead})

// Facing directions travel as plain ints with these values; 0 means not walking.
enum class E_Direction { Left = -1, Right = 1 };
// The signs are opposite, so negating the number turns the facing round. The 0 for not walking has
// no enumerator, and EnumName gives "0" for it.
VK_ENUM_NAMES(E_Direction, {"Left", E_Direction::Left}, {"Right", E_Direction::Right})

enum class E_UnlockType { Costume = 0, Weapon = 1 };
VK_ENUM_NAMES(E_UnlockType, {"Costume", E_UnlockType::Costume}, {"Weapon", E_UnlockType::Weapon})

// The value is the sample count.
enum class E_AntiAliasing { Disabled = 0, TwoX = 2, FourX = 4, EightX = 8 };
// The numbers have gaps, so they cannot serve as positions in a list: EightX is 8 but stands
// fourth. A count such as 3 has no entry and is named "3".
VK_ENUM_NAMES(E_AntiAliasing, {"Disabled", E_AntiAliasing::Disabled}, {"TwoX", E_AntiAliasing::TwoX},
              {"FourX", E_AntiAliasing::FourX}, {"EightX", E_AntiAliasing::EightX})

// The name of an enumeration value, or its number when it has none.
template <typename E> std::string EnumName(E pValue) {
  // A linear search that returns the first match; if two entries shared a value, the earlier text
  // would win.
  for (auto& [name, value] : EnumNames<E>::List())
    if (value == pValue) return name;
  // Keeps an unlisted value readable instead of failing, which suits numbers cast from elsewhere.
  return std::to_string(static_cast<int>(pValue));
}
