/*
 * Loads small JSON templates, some with a deliberate content fault and some sound, and checks the
 * errors that loading logs. Each test runs a table of cases: every pass makes its own Harness and
 * TempContent, writes the files, starts a LogCapture and then loads the template. The expected
 * texts must appear in the log and the number of errors must match, so an extra error fails a case
 * just as a missing one does.
 */
#include <gtest/gtest.h>

#include <string>

#include "Harness.h"
#include "TempContent.h"
#include "game/tutorials/VkCoopTutorialLogic.h"
#include "game/tutorials/VkMultiplayerTutorialLogic.h"
#include "platform/core/Resources.h"

// A tutorial with no lesson, or a lesson of a move that does not exist, is a fault of its
// content, reported with the file, the component and the field.
TEST(TutorialContent, AnEmptyLessonListOrAnUnknownLessonIsAContentFault) {
  struct Case {
    const char* name;
    const char* lessonType;
    const char* tutorials;
    // One entry per expected error, because the size also serves as the expected count; empty
    // means the content must load without errors.
    std::vector<std::string> faults;
  };
  // The first row's lesson component is sound, so only the empty list is at fault. The second
  // row's unknown type costs two errors, one for the component and one for the reference in
  // Tutorials that names it. The third keeps the object name Fly with a known type, so the type
  // alone decides.
  const Case cases[] = {
      {"no lesson",
       "VkMultiJumpLesson",
       "[]",
       {"logic.json: Logic [VkMultiplayerTutorialLogic.Tutorials]: must be set"}},
      {"a move that does not exist",
       "VkMultiFlyLesson",
       R"(["Lessons/Fly#VkMultiFlyLesson"])",
       {"logic.json: Logic/Lessons/Fly [VkMultiFlyLesson]: unknown component type",
        "[VkMultiplayerTutorialLogic.Tutorials]"}},
      {"a lesson of a move that exists", "VkMultiJumpLesson", R"(["Lessons/Fly#VkMultiJumpLesson"])", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Harness h;
    TempContent content;
    content.Write("mode.json", R"({"type": "VkMultiplayerData", "KeyName": "M"})");
    content.Write("logic.json", std::string(R"({"name": "Logic",
      "components": [{"type": "VkMultiplayerTutorialLogic", "Tutorials": )") +
                                    c.tutorials + R"(, "Sign": "Sign#VkMultiTutorialPlayerSign",
        "NextGameMode": "mode.json", "OutroScreen": "Outro#VkMultiTutorialOutroScreen"}],
      "children": [
        {"name": "Lessons", "children": [{"name": "Fly", "components": [{"type": ")" +
                                    c.lessonType + R"(", "ScreenMessage": "K"}]}]},
        {"name": "Sign", "components": [{"type": "Label"}, {"type": "MnScaledAnimatedTextMesh"},
          {"type": "VkMultiTutorialPlayerSign", "Text": "Sign#MnScaledAnimatedTextMesh"}]},
        {"name": "Outro", "components": [{"type": "VkMultiTutorialOutroScreen", "ContinueButton": "Outro#VkNavigableButton"},
          {"type": "VkNavigableButton"}]}]})");
    LogCapture log;
    Resources::Load<Template>("logic.json");
    for (const std::string& fault : c.faults) EXPECT_TRUE(log.Contains(fault)) << fault;
    if (c.faults.empty()) {
      EXPECT_EQ(log.Count(LogLevel::Error), 0) << (log.messages.empty() ? "" : log.messages.front().text);
    } else {
      EXPECT_EQ(log.Count(LogLevel::Error), static_cast<int>(c.faults.size()));
    }
  }
}

// The co-op tutorial's enemy task needs an enemy at least, and a height for each.
TEST(TutorialContent, AnEnemyTaskWithoutEnemiesOrWithTooFewHeightsIsAContentFault) {
  struct Case {
    const char* name;
    const char* fields;
    // Null marks the row that must load without errors.
    const char* fault;
  };
  // With both lists empty their lengths agree, so the missing enemies are the single error; with 2
  // enemies and 1 height the mismatch is.
  const Case cases[] = {
      {"no enemy", R"("EnemyPrefabs": [], "EnemyHeights": [])", "[VkEnemyWaveLesson.EnemyPrefabs]: must be set"},
      {"a height short", R"("EnemyPrefabs": ["enemy.json", "enemy.json"], "EnemyHeights": [1])",
       "[VkEnemyWaveLesson.EnemyHeights]: needs one height per enemy: 2 enemies, 1 heights"},
      {"a height each", R"("EnemyPrefabs": ["enemy.json", "enemy.json"], "EnemyHeights": [1, 2])", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Harness h;
    TempContent content;
    content.Write("enemy.json", R"({"name": "Enemy"})");
    // The fields are spliced in after a comma, so a row needs at least one JSON member and no
    // trailing comma.
    content.Write("wave.json",
                  std::string(R"({"name": "Wave", "components": [{"type": "VkEnemyWaveLesson", )") + c.fields + "}]}");
    LogCapture log;
    Resources::Load<Template>("wave.json");
    if (c.fault) {
      EXPECT_TRUE(log.Contains(c.fault)) << (log.messages.empty() ? "" : log.messages.front().text);
      EXPECT_EQ(log.Count(LogLevel::Error), 1);
    } else {
      EXPECT_EQ(log.Count(LogLevel::Error), 0) << (log.messages.empty() ? "" : log.messages.front().text);
    }
  }
}
