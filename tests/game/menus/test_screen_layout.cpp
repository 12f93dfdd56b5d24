// Every screen a player meets, from the title to the outro menu, and the co-op level list, at 16:9 and
// 4:3 in English and French: each shown text and control lies inside the safe area, each text fits its
// box, a button's text holds on one line, and no two shown texts or controls of the screens in front
// overlap (one inside the other, a label in its own button, is fine). Headless; each screen leaves a
// picture in screenshots/MenuScreens next to the test binary, for a person to look at.
#include <string>
#include <vector>

#include "MenuScene.h"
#include "WindowScreens.h"
#include "game/characters/VkPlayer.h"
#include "game/characters/VkTouchInputs.h"
#include "game/core/flow/VkLoadingScreenManager.h"
#include "game/core/settings/VkSettings.h"
#include "game/menus/VkBotPanel.h"
#include "game/menus/VkClashdomePanel.h"
#include "game/menus/VkCoopLevelSelectionPanel.h"
#include "game/menus/VkCreditsPanel.h"
#include "game/menus/VkCupPanel.h"
#include "game/menus/VkGameModeOptionPanel.h"
#include "game/menus/VkGameModeSelectionPanel.h"
#include "game/menus/VkMultiCharacterSelectionPanel.h"
#include "game/menus/screens/VkChests.h"
#include "game/menus/screens/VkFinalResults.h"
#include "game/menus/screens/VkGoldScreen.h"
#include "game/menus/screens/VkIntroScreen.h"
#include "game/menus/screens/VkOutroMenus.h"
#include "game/menus/screens/VkOutroScreen.h"
#include "game/menus/screens/VkPauseMenuPanel.h"
#include "game/menus/screens/VkResultPanels.h"
#include "game/menus/screens/VkVotePanel.h"
#include "game/menus/widgets/VkNotice.h"
#include "game/menus/widgets/VkNotificationPanel.h"
#include "game/services/VkConsentPanel.h"
#include "game/services/VkPrivacySettingsPanel.h"
#include "game/versus/VkMultiHelper.h"
#include "game/versus/VkMultiPlayerLogic.h"
#include "platform/device/Screen.h"
#include "platform/services/ServiceScreen.h"
#include "platform/ui/Label.h"
#include "platform/ui/Widgets.h"

namespace {

struct Look {
  // The size is in pixels; language is the index stored in the save, 0 for English and 1 for
  // French.
  int width, height, language;
  // Starts the name of each picture and marks failures through SCOPED_TRACE, so it has to differ
  // between looks.
  const char* name;
};

// A shown text or control: where it draws and what it belongs to.
struct Element {
  GameObject* object;
  // For a text this is the extent of its words, not its box, so two wide boxes may cross as long
  // as their words do not. For a control it is the whole rectangle.
  Rect rect;
  // Compared as a whole, element by element from the root canvas; see SortOrderOf.
  std::vector<int> sortOrder;
  bool text;
};

// Allows a pixel of rounding, so touching edges do not count. With a from 0 to 100, b starting at
// 99 is clear (99 < 99 fails) and b starting at 98 overlaps, provided they also meet in y.
bool Overlap(const Rect& a, const Rect& b) {
  return a.x < b.x + b.width - 1 && b.x < a.x + a.width - 1 && a.y < b.y + b.height - 1 && b.y < a.y + a.height - 1;
}

// Starts at the parent, so an object is not its own ancestor; Check tests for pRoot itself
// separately.
bool IsAncestor(const GameObject* pAncestor, const GameObject* pOf) {
  for (const Transform* t = pOf->GetTransform().Parent(); t; t = t->Parent())
    if (t->GetGameObject() == pAncestor) return true;
  return false;
}

// The product of the canvas groups' alphas over the object.
float GroupAlpha(const GameObject* pOf) {
  // The walk starts at the object's own group. A group at 0.8 under one at 0.5 gives 0.4, but 0.8
  // if the inner one ignores its parents: its own alpha is multiplied in before the walk stops.
  float alpha = 1;
  for (const Transform* t = &pOf->GetTransform(); t; t = t->Parent()) {
    if (auto* group = t->GetGameObject()->GetComponent<CanvasGroup>()) {
      alpha *= group->Alpha;
      if (group->IgnoreParentGroups) break;
    }
  }
  return alpha;
}

// Where an object draws: the sort orders of the canvases over it, the root's first. A nested canvas
// draws over its parent's own content, so a longer key that starts with another sorts after it.
std::vector<int> SortOrderOf(const GameObject* pOf) {
  // The walk goes upwards, so each order is put in at the front. A canvas of order 5 nested in a
  // root of order 10 gives {10, 5}, which sorts after {10} but before {11}: a nested canvas cannot
  // climb over a higher root, whatever its own order.
  std::vector<int> order;
  for (const Transform* t = &pOf->GetTransform(); t; t = t->Parent())
    if (auto* canvas = t->GetGameObject()->GetComponent<Canvas>()) order.insert(order.begin(), canvas->SortOrder);
  return order;
}

// A disabled canvas leaves its objects active in the hierarchy, so the active flag alone would
// count them as shown. One disabled canvas anywhere above is enough to hide the object.
bool CanvasShown(const GameObject* pOf) {
  for (const Transform* t = &pOf->GetTransform(); t; t = t->Parent())
    if (auto* canvas = t->GetGameObject()->GetComponent<Canvas>(); canvas && !canvas->Enabled()) return false;
  return true;
}

// The text's own extent in its box, as the label aligns it.
Rect TextRect(Label* pLabel) {
  RectTransform* rt = RectTransform::Of(pLabel->GetGameObject());
  Rect box = rt->WorldRect();
  // Turns the label's own units into screen pixels: a box 200 units wide drawn 300 pixels wide
  // gives 1.5, so words that need 100 units take 150 pixels. The lower bound of 1 avoids dividing
  // by a zero width.
  float scale = box.width / std::max(1.0f, rt->Size().x);
  Vec2 need = pLabel->PreferredSize() * scale;
  // The alignments count row by row from the top left, three to a row. Value 5 gives h = 2 and v =
  // 1: right-aligned, in the middle row.
  int h = static_cast<int>(pLabel->Alignment) % 3, v = static_cast<int>(pLabel->Alignment) / 3;
  // With a box at x 100, 300 wide, and 150 of text, left gives 100, centred 175 and right 250. y
  // grows upwards, so the top row is the one that adds the box's height.
  float x = h == 0 ? box.x : h == 1 ? box.x + (box.width - need.x) / 2 : box.x + box.width - need.x;
  float y = v == 0 ? box.y + box.height - need.y : v == 1 ? box.y + (box.height - need.y) / 2 : box.y;
  return {x, y, need.x, need.y};
}

class MenuScreens : public MenuSceneTest {
 protected:
  void TearDown() override {
    VkGameManager::Instance()->GameLogicPrefab.reset();
    // A static flag outlives the fixture, so whatever value a walk leaves would otherwise reach
    // the next test.
    VkTouchInputs::Enable = false;
    MenuSceneTest::TearDown();
  }

  static std::vector<GameObject*> AllRoots() {
    std::vector<GameObject*> roots;
    // The persistent scene is put in by hand next to the ones SceneManager counts, so that objects
    // living there are measured as well.
    std::vector<Scene*> scenes{SceneManager::PersistentScene()};
    for (int i = 0; i < SceneManager::SceneCount(); ++i) scenes.push_back(SceneManager::GetSceneAt(i));
    for (Scene* s : scenes)
      for (GameObject* root : s->Roots()) roots.push_back(root);
    return roots;
  }

  // Every shown text and control of the loaded scenes that lies on the screen.
  static std::vector<Element> Shown() {
    std::vector<Element> found;
    Rect screen{0, 0, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
    // A stack instead of recursion. The order of the results has no meaning; draw order comes from
    // the sort keys.
    std::vector<GameObject*> todo = AllRoots();
    while (!todo.empty()) {
      GameObject* g = todo.back();
      todo.pop_back();
      // Tested before the children are pushed, so an inactive or dying object takes its whole
      // subtree out of the walk.
      if (!g->ActiveInHierarchy() || g->IsDestroying()) continue;
      for (Transform* t : g->GetTransform().Children()) todo.push_back(t->GetGameObject());
      auto* label = g->GetComponent<Label>();
      // An empty or nearly transparent label shows nothing a player could read, so it must not
      // raise a false overlap.
      bool text = label && label->Enabled() && !label->PlainText().empty() && label->Color.a > 0.05f;
      bool control = g->GetComponent<Selectable>() != nullptr;
      if ((!text && !control) || !g->GetComponent<RectTransform>() || !CanvasShown(g) || GroupAlpha(g) < 0.05f)
        continue;
      // An object that is both a text and a control is measured as a text.
      Rect r = text ? TextRect(label) : RectTransform::Of(g)->WorldRect();
      // Drops what is wholly off the screen, such as a panel parked outside it. An element that is
      // partly on stays, so the safe area rule can report it.
      if (!Overlap(r, screen)) continue;
      found.push_back({g, r, SortOrderOf(g), text});
    }
    return found;
  }

  // A dim or a backdrop of a canvas sorted over pOrder that covers most of the screen.
  static bool Covered(const Element& pElement) {
    float area = static_cast<float>(Screen::Width() * Screen::Height());
    std::vector<GameObject*> todo = AllRoots();
    while (!todo.empty()) {
      GameObject* g = todo.back();
      todo.pop_back();
      if (!g->ActiveInHierarchy() || g->IsDestroying()) continue;
      for (Transform* t : g->GetTransform().Children()) todo.push_back(t->GetGameObject());
      auto* image = g->GetComponent<Image>();
      // The key has to be strictly greater: a backdrop on the element's own canvas has an equal
      // key and does not cover it.
      if (!image || !image->Enabled() || !CanvasShown(g) || SortOrderOf(g) <= pElement.sortOrder) continue;
      // The opacity that counts is the image's times its groups'. A dim at 0.6 covers; the same
      // dim in a group faded to 0.5 comes to 0.3 and does not, so what lies behind still takes
      // part in the overlap rule.
      if (image->Color.a * GroupAlpha(g) < 0.45f) continue;
      Rect r = RectTransform::Of(g)->WorldRect();
      // At 1280x720 the image needs at least 737280 of the 921600 square pixels. It must also
      // contain the element entirely, or a part sticking out would still be seen.
      bool wide = r.width * r.height >= 0.8f * area;
      bool over = r.x <= pElement.rect.x && r.y <= pElement.rect.y &&
                  r.x + r.width >= pElement.rect.x + pElement.rect.width &&
                  r.y + r.height >= pElement.rect.y + pElement.rect.height;
      if (wide && over) return true;
    }
    return false;
  }

  // The rules, over the screen pRoot belongs to and whatever shows in front of it.
  void Check(GameObject* pRoot, const std::string& pName, bool pPicture = true) {
    // A fatal assertion leaves only the function it is in. After a failed Check the walk goes on,
    // unless the caller wraps it in ASSERT_NO_FATAL_FAILURE.
    ASSERT_NE(pRoot, nullptr) << pName;
    // One frame for the layout to catch up with the last change before anything is measured.
    h.Step();
    // Taken before the rules, so a screen that breaks them still leaves its picture. Callers pass
    // false when they go through many states of one screen.
    if (pPicture) { ASSERT_NO_FATAL_FAILURE(_shots.Take(std::string(_look->name) + "_" + pName)); }
    Rect safe = Screen::SafeArea();
    auto wholeScreen = [&](const Rect& r) { return r.width >= safe.width - 1 && r.height >= safe.height - 1; };
    // Two sets come out of this list. The safe area and fit rules look at the elements of pRoot
    // only, while the overlap rule takes all that is in front, other panels such as the top bar
    // included.
    std::vector<Element> shown = Shown();
    std::vector<Element> front;
    for (const Element& e : shown) {
      bool mine = e.object == pRoot || IsAncestor(pRoot, e.object);
      // The box and not e.rect: for a text the two differ, and the whole box has to be inside the
      // safe area.
      Rect box = RectTransform::Of(e.object)->WorldRect();
      // A control over the whole screen (a tap anywhere) is in it by definition.
      if (mine && !wholeScreen(box)) {
        bool inside = box.x >= safe.x - 1 && box.y >= safe.y - 1 && box.x + box.width <= safe.x + safe.width + 1 &&
                      box.y + box.height <= safe.y + safe.height + 1;
        EXPECT_TRUE(inside) << pName << ": " << e.object->Path() << " at " << box.x << "," << box.y << " " << box.width
                            << "x" << box.height;
      }
      if (mine && e.text) {
        Label* label = e.object->GetComponent<Label>();
        Vec2 need = label->PreferredSize();
        // Both sizes are in the label's own units, so no scale is needed. The slack is 2: words of
        // 201.5 fit a box of 200, words of 203 do not.
        Vec2 size = RectTransform::Of(e.object)->Size();
        std::string what = pName + ": " + e.object->Path() + " \"" + label->PlainText() + "\"";
        EXPECT_LE(need.x, size.x + 2) << what << " is too wide";
        EXPECT_LE(need.y, size.y + 2) << what << " is too tall";
        // A button's own text holds on one line unless it asks for more (toggles carry sentences).
        Transform* parent = e.object->GetTransform().Parent();
        // Goes by the type name of the direct parent's components, so each class with Button in
        // its name counts. Asking for Selectable would bring in the toggles too.
        bool onButton = false;
        if (parent)
          for (const auto& c : parent->GetGameObject()->Components())
            onButton = onButton || c->TypeName().find("Button") != std::string::npos;
        // A line break written in the text is a wish for more lines, so only a wrap forced by the
        // width fails.
        if (onButton && label->PlainText().find('\n') == std::string::npos) {
          EXPECT_EQ(label->Block().LineCount(), 1) << what << " wraps in its button";
        }
      }
      // A layer over the whole screen would overlap everything, and a covered element is behind a
      // dim, so neither can clash with what the player sees.
      if (!wholeScreen(e.rect) && !Covered(e)) front.push_back(e);
    }
    // Each pair is compared once. Being nested means nested in the hierarchy: a text lying on a
    // button that is not its ancestor is reported, even if it fits inside it.
    for (size_t i = 0; i < front.size(); ++i)
      for (size_t j = i + 1; j < front.size(); ++j) {
        const Element &a = front[i], &b = front[j];
        if (!(a.text || b.text) && a.object->GetComponent<Selectable>() && b.object->GetComponent<Selectable>() &&
            (IsAncestor(a.object, b.object) || IsAncestor(b.object, a.object)))
          continue;
        if (IsAncestor(a.object, b.object) || IsAncestor(b.object, a.object)) continue;
        EXPECT_FALSE(Overlap(a.rect, b.rect)) << pName << ": " << a.object->Path() << " overlaps " << b.object->Path();
      }
  }

  // A full-screen layer (a dim, a tap anywhere) covers the whole safe area.
  static void ExpectCoversSafeArea(GameObject* pLayer, const std::string& pName) {
    ASSERT_NE(pLayer, nullptr) << pName;
    // Compares rectangles only; whether the layer is active or visible is not looked at. It may
    // fall short by one pixel on each side.
    Rect r = RectTransform::Of(pLayer)->WorldRect();
    Rect safe = Screen::SafeArea();
    EXPECT_TRUE(r.x <= safe.x + 1 && r.y <= safe.y + 1 && r.x + r.width >= safe.x + safe.width - 1 &&
                r.y + r.height >= safe.y + safe.height - 1)
        << pName << ": " << pLayer->Path() << " at " << r.x << "," << r.y << " " << r.width << "x" << r.height;
  }

  // Two shown rectangles leave each other clear (a button never sits over a card).
  static void ExpectApart(GameObject* pA, GameObject* pB, const std::string& pName) {
    ASSERT_TRUE(pA && pB) << pName;
    // Works on the full rectangles, so it also serves for objects that are neither texts nor
    // controls, which Check does not compare.
    EXPECT_FALSE(Overlap(RectTransform::Of(pA)->WorldRect(), RectTransform::Of(pB)->WorldRect()))
        << pName << ": " << pA->Path() << " overlaps " << pB->Path();
  }

  // A control can be touched when it is active and the raycaster found above it is enabled.
  // Whether it is interactable is not part of this, and null gives false, so it can be polled
  // before the control exists.
  static bool Takes(const Component* pControl) {
    auto* r = pControl ? pControl->GetGameObject()->GetComponentInParent<GraphicRaycaster>() : nullptr;
    return r && r->Enabled() && pControl->GetGameObject()->ActiveInHierarchy();
  }
  // No loading manager, or one without a canvas, counts as uncovered.
  static bool Uncovered() {
    VkLoadingScreenManager* loading = VkLoadingScreenManager::Instance();
    return !(loading && loading->GetCanvas() && loading->GetCanvas()->Enabled());
  }
  VkMultiPlayerLogic* Logic() const { return FirstStart::Find<VkMultiPlayerLogic>(); }
  void TapThrough(Component* pControl, double pSeconds = 5) {
    ASSERT_TRUE(StepUntil([&] { return Takes(pControl); }, pSeconds)) << pControl->GetGameObject()->Path();
    TapAndSettle(pControl);
  }

  // A bot panel once it takes touches.
  void CheckBotPanel(VkBotPanelBase* pBots, const std::string& pName) {
    ASSERT_TRUE(StepUntil([&] { return Takes(pBots->_continueButton.Get()); }, 3));
    h.StepSeconds(0.5);
    Check(pBots->GetGameObject(), pName);
  }
  void BackToMainMenu() {
    // Stops as soon as the main menu has the input, so no back is sent to the main menu itself.
    // Four is the limit for the screens left open by a walk.
    for (int i = 0; i < 4 && !Main()->HasInput(); ++i) Back();
    ASSERT_TRUE(StepUntil([&] { return Main()->HasInput(); }, 3)) << "back on the main menu";
  }

  // From the boot to the main menu: the rate-us prompt, the title, the main menu and the top bar.
  void WalkToMainMenu() {
    ASSERT_NO_FATAL_FAILURE(BootToMenu());
    // The prompt would stay in front of the title, so it is answered before the title is measured.
    if (VkRateUsPanel* rate = FirstStart::Find<VkRateUsPanel>()) {
      h.StepSeconds(1);
      Check(rate->GetGameObject(), "rate_us");
      TapAndSettle(rate->_laterButton.Get());
    }
    Check(Title()->GetGameObject(), "title");
    TapAndSettle(Title()->_button.Get());
    Check(Main()->GetGameObject(), "main_menu");
    Check(Top()->GetGameObject(), "top_bar");
    // The platform's own screens, closed by a tap.
    TapAndSettle(Top()->_leaderboardButton.Get());
    // Only a picture is taken here, without the layout rules. The screen has to be closed again
    // before the next button of the top bar is tapped.
    if (ServiceScreen::Get().IsOpen()) {
      ASSERT_NO_FATAL_FAILURE(_shots.Take(std::string(_look->name) + "_leaderboards"));
      ServiceScreen::Get().Close();
    }
    TapAndSettle(Top()->_achivementButton.Get());
    if (ServiceScreen::Get().IsOpen()) {
      EXPECT_EQ(ServiceScreen::Get().Title(), Translate("SERVICE_ACHIEVEMENTS"));
      ASSERT_NO_FATAL_FAILURE(_shots.Take(std::string(_look->name) + "_achievements"));
      ServiceScreen::Get().Close();
    }
  }

  // The options, the credits, the consent and privacy panels and a notice.
  void WalkOptions() {
    TapAndSettle(Main()->_optionButton.Get());
    Check(Options()->GetGameObject(), "options");
    Tap(Options()->_consentButton->GetGameObject());
    // Filled in by the condition below, which looks the panel up at each step until it is there
    // and takes touches; the null test has to come first.
    VkConsentPanel* consent = nullptr;
    ASSERT_TRUE(
        StepUntil([&] { return (consent = FirstStart::Find<VkConsentPanel>()) && consent->TakesTouches(); }, 3));
    Check(consent->GetGameObject(), "consent");
    Tap(consent->_agreeCheckBox->GetGameObject());
    // Measured a second time, as ticking the box changes what the panel shows.
    Check(consent->GetGameObject(), "consent_ticked");
    Tap(consent->_continueButton->GetGameObject());
    ASSERT_TRUE(StepUntil([&] { return !consent->GetGameObject()->ActiveSelf(); }, 3));
    Tap(Options()->_privacySettingsButton->GetGameObject());
    VkPrivacySettingsPanel* privacy = nullptr;
    ASSERT_TRUE(StepUntil(
        [&] { return (privacy = FirstStart::Find<VkPrivacySettingsPanel>()) && privacy->TakesTouches(); }, 3));
    Check(privacy->GetGameObject(), "privacy");
    Tap(privacy->_continueButton->GetGameObject());
    ASSERT_TRUE(StepUntil([&] { return !privacy->GetGameObject()->ActiveSelf(); }, 3));
    // Opened directly, so the notice can be measured without failing to open a browser.
    VkNotificationPanel* notice =
        VkNotice::Show("NOTICE_NO_BROWSER_TITLE", "NOTICE_NO_BROWSER_MESSAGE", "https://example.org/privacy");
    ASSERT_NE(notice, nullptr);
    h.StepSeconds(0.5);
    Check(notice->GetGameObject(), "notice");
    Tap(notice->_continueButton->GetGameObject());
    TapAndSettle(Options()->_creditsButtons.Get());
    h.StepSeconds(2);
    // A picture only: the text is scrolling across the edges of the screen, which the safe area
    // rule would report.
    ASSERT_NO_FATAL_FAILURE(_shots.Take(std::string(_look->name) + "_credits"));
    // Waited out, since there is no back handler while the credits roll. The Back after it leaves
    // the options.
    ASSERT_TRUE(StepUntil([&] { return Options()->HasInput(); }, 30)) << "the credits end";
    Back();
  }

  // The story's level list on a level, and its character selection; then back to the main menu.
  void WalkCoopLevels() {
    // The manager hands the panel out under another type; the cast gives null if it is not this
    // one, and the assertion then ends the walk.
    auto* levels = dynamic_cast<VkCoopLevelSelectionPanel*>(Manager()->_levelSelectionPanel.Get());
    ASSERT_NE(levels, nullptr);
    TapAndSettle(Main()->_coopButton.Get());
    // The right arrow is the only thing that moves the selection here, so the level has to be
    // reachable with it from wherever the list opens.
    while (levels->SelectedLevel != VkCoopLevelSelectionPanel::FIRST_LEVEL_INDEX + 1)
      TapAndSettle(levels->_rightArrow.Get());
    Check(levels->GetGameObject(), "coop_levels");
    TapAndSettle(levels->_continueButton.Get());
    Check(Manager()->_coopCharacterSelectionPanel->GetGameObject(), "coop_character_selection");
    ASSERT_NO_FATAL_FAILURE(BackToMainMenu());
  }

  // The cups, a cup's fighter and its bots; then back to the main menu.
  void WalkCups() {
    TapAndSettle(Main()->_cupButton.Get());
    auto* cups = dynamic_cast<VkCupPanel*>(Manager()->_cupPanel.Get());
    ASSERT_NE(cups, nullptr);
    ASSERT_TRUE(StepUntil([&] { return Takes(cups->_continueButton.Get()); }, 3));
    Check(cups->GetGameObject(), "cups");
    TapAndSettle(cups->_continueButton.Get());
    VkCupCharacterSelectionPanel* selection = cups->CharacterSelectionPanel();
    Check(selection->GetGameObject(), "cup_character_selection");
    // A plain Tap is enough, because CheckBotPanel does the waiting for the panel that follows.
    Tap(selection->_validateButton->GetGameObject());
    VkSimpleBotPanel* bots = selection->_simpleBotPanel.Get();
    ASSERT_NO_FATAL_FAILURE(CheckBotPanel(bots, "cup_bots"));
    TapAndSettle(bots->_backButton.Get());
    h.StepSeconds(0.5);
    ASSERT_NO_FATAL_FAILURE(BackToMainMenu());
  }

  // The clashdome by vote, its fighter and bots, and the vote before its first round; back to the menu.
  void WalkClashdome() {
    TapAndSettle(Main()->_clashdomeButton.Get());
    auto* clashdome = dynamic_cast<VkClashdomePanel*>(Manager()->_clashdomePanel.Get());
    ASSERT_NE(clashdome, nullptr);
    ASSERT_TRUE(StepUntil([&] { return Takes(clashdome->_validateButton.Get()); }, 3));
    // The vote screen awaited further down belongs to this mode, so the selector is moved on when
    // it stands on another.
    if (clashdome->CurrentMode() != E_ClashdomeMode::Vote) TapAndSettle(clashdome->_gameModeButton->RightArrow());
    Check(clashdome->GetGameObject(), "clashdome");
    TapAndSettle(clashdome->_validateButton.Get());
    VkClashdomeCharacterSelectionPanel* selection = clashdome->CharacterSelectionPanel();
    Tap(selection->_validateButton->GetGameObject());
    VkBotPanel* bots = selection->_botPanel.Get();
    ASSERT_NO_FATAL_FAILURE(CheckBotPanel(bots, "clashdome_bots"));
    Tap(bots->_continueButton->GetGameObject());
    VkVotePanel* vote = nullptr;
    // The vote can exist and count while the loading screen still hides it, so all three
    // conditions are needed before it is measured.
    ASSERT_TRUE(StepUntil([&] { return (vote = Live<VkVotePanel>()) && vote->IsCountingDown() && Uncovered(); }, 10));
    h.StepSeconds(0.5);
    Check(vote->GetGameObject(), "vote");
    VkGameManager::Instance()->GoBackToMenu();
    // The menu scene can be current while the loading screen is still over it, and taps would then
    // not reach the menu.
    ASSERT_TRUE(StepUntil([] { return FirstStart::SceneIs("Menu") && Uncovered(); }, 10));
    h.StepSeconds(1);
    ASSERT_NO_FATAL_FAILURE(BackToMainMenu());
  }

  // A custom match of one round, from its set-up to the outro menu.
  void WalkMatch() {
    TapAndSettle(Main()->_multiPlayerButton.Get());
    auto* modes = dynamic_cast<VkGameModeSelectionPanel*>(Manager()->_gameModeSelectionPanel.Get());
    ASSERT_NE(modes, nullptr);
    // Every mode's name in the selector's row, and its description.
    for (size_t i = 0; i < modes->GameModes().size(); ++i) {
      // One tap and one check for each entry of the list. The name in the messages is read back
      // from the match settings, so it is the mode really chosen, or "none".
      TapAndSettle(modes->Row(E_MultiOptionType::GameMode)->_rightArrow.Get());
      const VkMultiplayerDataPtr& mode = VkMultiHelper::MatchSettings().GameMode;
      Check(modes->GetGameObject(), "set_up_" + (mode ? mode->Name() : std::string("none")), false);
    }
    ASSERT_NO_FATAL_FAILURE(ChooseMode(modes, "last_man_standing"));
    // First to one victory: the round decides the match.
    while (VkMultiHelper::MatchSettings().NbVictories > 1)
      TapAndSettle(modes->Row(E_MultiOptionType::VictoriesCount)->_leftArrow.Get());
    // The loop also ends below 1, so the exact value is asserted: the final results further down
    // come only if this one round decides the match.
    ASSERT_EQ(VkMultiHelper::MatchSettings().NbVictories, 1);
    Check(modes->GetGameObject(), "set_up");
    TapAndSettle(modes->_settingsButton.Get());
    Check(modes->_gameModeOptionPanel->GetGameObject(), "mode_options");
    Back();
    TapAndSettle(modes->_continueButton.Get());
    VkMultiCharacterSelectionPanel* selection = modes->CharacterSelectionPanel();
    Check(selection->GetGameObject(), "character_selection");
    Tap(selection->_validateButton->GetGameObject());
    VkBotPanel* bots = selection->_botPanel.Get();
    ASSERT_NO_FATAL_FAILURE(CheckBotPanel(bots, "bot_panel"));
    // Every difficulty's name.
    for (int i = 0; i < 4; ++i) {
      // No pictures here; only the fit of each difficulty's name is of interest.
      TapAndSettle(bots->_botsDifficultyButton->RightArrow());
      Check(bots->GetGameObject(), "bot_panel_" + std::to_string(i), false);
    }
    Tap(bots->_continueButton->GetGameObject());

    // The round's screens.
    VkMultiIntroScreen* intro = nullptr;
    // The intro may be found before its button can be pressed, and behind the loading screen, so
    // the wait covers all of it.
    ASSERT_TRUE(StepUntil([&] {
      return Uncovered() && (intro = FirstStart::Find<VkMultiIntroScreen>()) && intro->_startButton->IsInteractable();
    }));
    h.StepSeconds(0.5);
    Check(intro->GetGameObject(), "round_intro");
    Tap(intro->_startButton->GetGameObject());
    // Serves as the sign that the round is really running; the pause button is tapped only after
    // it.
    ASSERT_TRUE(StepUntil([] { return VkMultiHelper::CanCollectStats; }, 5));
    h.StepSeconds(1);
    ASSERT_NO_FATAL_FAILURE(_shots.Take(std::string(_look->name) + "_round"));
    VkPauseMenuPanel* pause = Logic()->PauseMenu<VkPauseMenuPanel>();
    Tap(pause->PauseButton()->GetGameObject());
    h.StepSeconds(0.5);
    Check(pause->GetGameObject(), "pause");
    Tap(pause->_resumeButton->GetGameObject());
    // The round has to be running again before the bots are killed.
    ASSERT_TRUE(StepUntil([&] { return !pause->IsPaused(); }, 3));
    // Leaves the player as the last one standing, which ends the round and, with one victory
    // needed, the match.
    windowscreens::KillTheBots();
    ASSERT_TRUE(StepUntil(
        [&] {
          return Logic()->OutroScreen<VkMultiOutroScreen>() &&
                 Takes(Logic()->OutroScreen<VkMultiOutroScreen>()->_skipButton.Get());
        },
        10));
    VkMultiOutroScreen* outro = Logic()->OutroScreen<VkMultiOutroScreen>();
    // While the replay is written: its notice and the saving label show.
    Check(outro->GetGameObject(), "replay");
    Tap(outro->_skipButton->GetGameObject());
    VkRoundResultPanel* round = outro->_intermediateResultPanel.Get();
    ASSERT_TRUE(StepUntil([&] { return round->GetGameObject()->ActiveInHierarchy(); }, 10));
    // The bars must still be moving here, or the tap below would prove nothing.
    ASSERT_TRUE(round->IsDisplaying());
    // This button is what catches the tap anywhere, so it has to reach the corner used below.
    ExpectCoversSafeArea(round->_skipButton->GetGameObject(), "round_results");
    ExpectCoversSafeArea(round->GetGameObject()->FindChild("Dim"), "round_results");
    // A tap anywhere lands the moving bars.
    Vec2 corner{Screen::SafeArea().x + 4, Screen::SafeArea().y + Screen::SafeArea().height - 4};
    // The point is 4 pixels in from the left and top edges of the safe area. Press and release get
    // a step each, so the input sees them in separate frames.
    Input::InjectTouchBegan(0, corner);
    h.Step();
    Input::InjectTouchEnded(0, corner);
    h.Step();
    EXPECT_FALSE(round->IsDisplaying()) << "the tap anywhere skips the bars";
    // True at once when the tap worked. If it did not, this lets the bars finish so that the rules
    // still measure a panel at rest.
    ASSERT_TRUE(StepUntil([&] { return !round->IsDisplaying(); }, 10));
    Check(round->GetGameObject(), "round_results");
    Tap(round->_continueButton->GetGameObject());
    VkMultiResultPanel* final = round->_resultPanel.Get();
    ASSERT_TRUE(StepUntil([&] { return final->GetGameObject()->ActiveInHierarchy() && !final->IsDisplaying(); }, 10));
    Check(final->GetGameObject(), "final_results");
    // Check compares texts and controls only, so a button over the bare part of a card would pass
    // there. A missing card fails the assertion in ExpectApart.
    for (const char* card : {"Box/Card0", "Box/Card1", "Box/Card2", "Box/Card3"})
      ExpectApart(final->_continueButton->GetGameObject(), final->GetGameObject()->FindChild(card), "final_results");
    Tap(final->_continueButton->GetGameObject());
    VkGoldScreen* gold = nullptr;
    // Waits for the count to finish, so the amount is measured at its final width.
    ASSERT_TRUE(StepUntil([&] { return (gold = final->GoldScreen()) && !gold->IsCounting(); }, 10));
    Check(gold->GetGameObject(), "gold_screen");
    // The chest the purse pays for, held open, and its reward.
    Tap(gold->_openChestButton->GetGameObject());
    VkChestScreen* chest = nullptr;
    ASSERT_TRUE(StepUntil(
        [&] {
          // The chest screen is asked for anew at each step, as it is null until the gold screen
          // has made it.
          chest = gold->ChestScreen() ? gold->ChestScreen()->GetComponentInChildren<VkChestScreen>() : nullptr;
          return chest && Takes(chest->_holdButton.Get());
        },
        5));
    Check(chest->GetGameObject(), "chest");
    Vec2 on = RectTransform::Of(chest->_holdButton->GetGameObject())->WorldRect().Center();
    // The touch stays down through the whole wait, since the chest opens by being held. It is let
    // go only once the reward takes touches.
    Input::InjectTouchBegan(0, on);
    VkChestRewardScreen* reward = chest->_rewardScreen.Get();
    ASSERT_TRUE(StepUntil([&] { return Takes(reward->_continueButton.Get()); }, 10)) << "the chest opens";
    Input::InjectTouchEnded(0, on);
    h.StepSeconds(0.5);
    Check(reward->GetGameObject(), "chest_reward");
    Tap(reward->_continueButton->GetGameObject());
    // The chest screen has to be gone first, or it would still lie in front of the button tapped
    // next.
    ASSERT_TRUE(StepUntil([&] { return !gold->ChestScreen() && Takes(gold->_continueButton.Get()); }, 5));
    Tap(gold->_continueButton->GetGameObject());
    VkMultiOutroMenu* menu = final->_outroMenu.Get();
    ASSERT_TRUE(StepUntil([&] { return Takes(menu->_quitButton.Get()); }, 5));
    EXPECT_TRUE(gold->GetGameObject()->ActiveInHierarchy()) << "the gold screen stays under the outro menu";
    h.StepSeconds(0.5);
    // The gold screen is still active underneath, so its texts stay out of the overlap rule only
    // because the menu's dim covers them; see Covered.
    Check(menu->GetGameObject(), "outro_menu");
    ExpectCoversSafeArea(menu->GetGameObject()->FindChild("Dim"), "outro_menu");
    ExpectCoversSafeArea(final->GetGameObject()->FindChild("Dim"), "final_results");
  }

  void Walk(const Look& pLook) {
    // Set before anything else, because the picture names are built from it. It is only a pointer,
    // so pLook has to live as long as the walk.
    _look = &pLook;
    Renderer::SetOffscreenSize(pLook.width, pLook.height);
    // A sixth session: the rate-us prompt comes with the title.
    WriteLaterStart(pLook.language, 6);
    ASSERT_NO_FATAL_FAILURE(WalkToMainMenu());
    // Exactly the price of one chest, so that the gold screen at the end of the match can open it.
    // Set after the boot, when the save is in use.
    VkGameSave::Instance()->SetCoins(VkSettings::Instance()->ChestCost);
    // Each part starts from the main menu and comes back to it. The match goes last because it
    // ends on the outro menu.
    ASSERT_NO_FATAL_FAILURE(WalkOptions());
    ASSERT_NO_FATAL_FAILURE(WalkCoopLevels());
    ASSERT_NO_FATAL_FAILURE(WalkCups());
    ASSERT_NO_FATAL_FAILURE(WalkClashdome());
    ASSERT_NO_FATAL_FAILURE(WalkMatch());
  }

  // The look being walked; null until Walk sets it, so Check cannot take a picture before that.
  const Look* _look = nullptr;
  Screenshots _shots{"MenuScreens"};
};

TEST_F(MenuScreens, EveryScreenInBothLanguagesAndBothShapes) {
  const Look looks[] = {
      {1280, 720, 0, "1280x720_en"},
      {1280, 720, 1, "1280x720_fr"},
      {800, 600, 0, "800x600_en"},
      {800, 600, 1, "800x600_fr"},
  };
  for (const Look& look : looks) {
    SCOPED_TRACE(look.name);
    NewRun();
    // Not wrapped, so a fatal failure ends this look only and the remaining ones are still walked.
    Walk(look);
    // TearDown runs once, after the last look, so the prefab is cleared here between looks as
    // well.
    VkGameManager::Instance()->GameLogicPrefab.reset();
  }
}

}  // namespace
