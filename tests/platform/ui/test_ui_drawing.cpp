/*
 * Lays out UI objects on an offscreen screen of 200 by 100 pixels, runs frames and checks the
 * outcome as rectangles, pixels or counters. The tests share the fixture's root canvas, which a
 * null parent stands for in Box and WhiteImage, and h.Step() runs the frame that fits canvases,
 * lays out rows and draws. Changes are therefore made first, then a step is taken, then the result
 * is read. Coordinates start at the bottom left with y upwards, and packed colours hold red in the
 * highest byte and alpha in the lowest.
 */
#include <functional>

#include "UiFixture.h"
#include "platform/ui/HorizontalLayoutGroup.h"

// The link between rectangle and transform works both ways: anchors and offsets place the object,
// and a position set on the transform is turned back into AnchoredPosition. The second half takes
// no step, so that conversion cannot wait for a frame.
TEST_F(UiTest, RectTransformsFollowAnchorsAndCanBeMovedByCode) {
  auto* panel = Box(nullptr, {100, 50}, {100, 50});
  auto* child = GameObject::Create("Child", panel);
  auto* rt = RectTransform::Of(child);
  rt->AnchorMin = {0, 0};
  rt->AnchorMax = {1, 0};  // stretched along the bottom edge
  rt->Pivot = {0.5f, 0};
  rt->SizeDelta = {-10, 20};
  rt->AnchoredPosition = {0, 5};
  h.Step();
  // The panel spans x 50 to 150 and y 25 to 75. The child is 100 - 10 = 90 wide, centred, so it
  // starts at 55, and its bottom is at 25 + 5 = 30.
  EXPECT_EQ(rt->WorldRect(), (Rect{55, 30, 90, 20}));
  // With this pivot the transform sits in the middle of the bottom edge, at (100, 30). Going to
  // (120, 40) adds (20, 10), which takes the left edge from 55 to 75 and the anchored position
  // from (0, 5) to (20, 15).
  child->GetTransform().SetPosition(Vec3{120, 40, 0});  // a drag moves the transform
  EXPECT_EQ(rt->WorldRect(), (Rect{75, 40, 90, 20}));
  EXPECT_EQ(rt->AnchoredPosition, (Vec2{20, 15}));
}

TEST_F(UiTest, ReferenceResolutionScalesTheCanvas) {
  canvas->ScaleWithScreenSize = true;
  canvas->ReferenceResolution = {400, 200};
  // At 0 the width alone decides, 200 / 400 = 0.5; at 1 the height alone does, 100 / 200 = 0.5.
  canvas->MatchWidthOrHeight = 0;
  EXPECT_FLOAT_EQ(canvas->EffectiveScale(200, 100), 0.5f);
  canvas->MatchWidthOrHeight = 1;
  EXPECT_FLOAT_EQ(canvas->EffectiveScale(400, 100), 0.5f);
  canvas->MatchWidthOrHeight = 0.5f;
  // The two ratios are 2 and 0.5, and the halfway blend is their geometric mean, 1. A plain
  // average would give 1.25.
  EXPECT_FLOAT_EQ(canvas->EffectiveScale(800, 100), 1.0f);  // 2x wide, half as tall
  canvas->MatchWidthOrHeight = 0;
  auto* img = WhiteImage(nullptr, {200, 100}, {200, 100});  // reference units
  h.Step();
  EXPECT_EQ(img->GetRectTransform()->WorldRect(), (Rect{50, 25, 100, 50}));
}

TEST_F(UiTest, CanvasUnderAMovedParentIsFittedBackToTheScreen) {
  auto* holder = GameObject::Create("Holder");
  holder->GetTransform().SetPosition(Vec3(30, -20, 0));
  canvas->GetGameObject()->SetParent(holder, true);
  Transform& t = canvas->GetTransform();
  // The moves add up, since Translate is relative. The zero moves stand for frames in which the
  // holder rests: the fit reached before has to hold there too.
  for (Vec3 move : {Vec3(0, 0, 0), Vec3(7, 3, 0), Vec3(0, 0, 0), Vec3(-40, 5, 0)}) {
    holder->GetTransform().Translate(move);
    h.Step();
    EXPECT_EQ(t.Position().XY(), (Vec2{100, 50}));
    EXPECT_EQ(canvas->GetComponent<RectTransform>()->SizeDelta, (Vec2{200, 100}));
  }
}

// Group alphas multiply down the hierarchy: the inner image is drawn at 0.5 * 0.5 = 0.25 over
// black, about 64 of 255. With IgnoreParentGroups the product starts again at the inner group,
// which gives 0.5, about 128.
TEST_F(UiTest, CanvasGroupAlphaFadesImagesAndNests) {
  auto* outer = Box(nullptr, {100, 50}, {200, 100});
  auto* group = outer->AddComponent<CanvasGroup>();
  WhiteImage(outer, {-50, 0}, {40, 40});
  auto* inner = Box(outer, {50, 0}, {40, 40});
  auto* innerGroup = inner->AddComponent<CanvasGroup>();
  WhiteImage(inner, {0, 0}, {40, 40});
  h.Step();
  EXPECT_EQ(At(50, 50), 0xffffffffu);
  group->Alpha = 0.5f;
  innerGroup->Alpha = 0.5f;
  h.Step();
  EXPECT_NEAR(Red(At(50, 50)), 128, 2);
  EXPECT_NEAR(Red(At(150, 50)), 64, 2);
  innerGroup->IgnoreParentGroups = true;
  h.Step();
  EXPECT_NEAR(Red(At(150, 50)), 128, 2);
  group->Alpha = 0;
  h.Step();
  EXPECT_EQ(At(50, 50), 0x000000ffu);
}

// Each case names one point that the fill must reach and one that it must leave black. Origin 0 is
// the left or bottom and 1 the right or top; for the radial fill 0 is the bottom and 2 the top. A
// quarter from the right of an 80 wide image lights offsets 20 to 40, so 35 is lit and -5 is not.
TEST_F(UiTest, FillAmountCutsTheImage) {
  struct Case {
    FillMethod method;
    int origin;
    float amount;
    bool clockwise;
    Vec2 lit, dark;  // offsets from the centre of a 80x80 image
  } cases[] = {
      {FillMethod::Horizontal, 0, 0.5f, true, {-20, 0}, {20, 0}},
      {FillMethod::Horizontal, 1, 0.25f, true, {35, 0}, {-5, 0}},
      {FillMethod::Vertical, 0, 0.5f, true, {0, -20}, {0, 20}},
      {FillMethod::Vertical, 1, 0.5f, true, {0, 20}, {0, -20}},
      {FillMethod::Radial360, 2, 0.25f, true, {20, 20}, {-20, 20}},   // from the top, clockwise: top-right
      {FillMethod::Radial360, 2, 0.25f, false, {-20, 20}, {20, 20}},  // counter-clockwise: top-left
      {FillMethod::Radial360, 0, 0.75f, true, {20, 20}, {20, -20}},   // from the bottom: all but bottom-right
  };
  for (auto& c : cases) {
    auto* img = WhiteImage(nullptr, {100, 50}, {80, 80});
    img->Type = ImageType::Filled;
    img->FillMethod = c.method;
    img->FillOrigin = c.origin;
    img->FillAmount = c.amount;
    img->FillClockwise = c.clockwise;
    h.Step();
    EXPECT_EQ(At(100 + c.lit.x, 50 + c.lit.y), 0xffffffffu) << int(c.method) << " " << c.origin << " " << c.amount;
    EXPECT_EQ(At(100 + c.dark.x, 50 + c.dark.y), 0x000000ffu) << int(c.method) << " " << c.origin << " " << c.amount;
    // An amount of zero must draw nothing, even at the origin of the fill.
    img->FillAmount = 0;
    h.Step();
    EXPECT_EQ(At(100 + c.lit.x, 50 + c.lit.y), 0x000000ffu);
    // The next case puts its image in the same place, so this one has to be gone at once or its
    // pixels would mix with the new ones.
    DestroyImmediate(img->GetGameObject());
  }
}

// Three layers are stacked on the screen's centre: a wide blue camera sprite, a red square over x
// 90 to 110 and a green one over 95 to 105. The points 100, 92 and 60 each see a different layer
// on top.
TEST_F(UiTest, OverlayCanvasesDrawOverCamerasBySortOrder) {
  MakeCamera();
  MakeSprite(Solid(0, 0, 255, 100, 10), {});
  auto* img = WhiteImage(nullptr, {100, 50}, {20, 20});
  img->Color = Color(1, 0, 0, 1);
  auto* top = GameObject::Create("Top")->AddComponent<Canvas>();
  top->ScaleWithScreenSize = false;
  top->SortOrder = 1;
  auto* g = GameObject::Create("Green", top->GetGameObject());
  auto* rt = RectTransform::Of(g);
  rt->SizeDelta = {10, 10};
  g->AddComponent<Image>()->Color = Color(0, 1, 0, 1);
  h.Step();
  EXPECT_EQ(At(100, 50), 0x00ff00ffu);
  EXPECT_EQ(At(92, 50), 0xff0000ffu);
  EXPECT_EQ(At(60, 50), 0x0000ffffu);
  // Now below the fixture's canvas, the green square is hidden by the red one, which covers it
  // completely.
  top->SortOrder = -1;
  h.Step();
  EXPECT_EQ(At(100, 50), 0xff0000ffu);
}

// A canvas nested in another draws over its parent's own content, among the parent's other nested
// canvases by SortOrder, with the fading and clipping of the objects over it, and never over a
// root canvas that sorts above its parent.
TEST_F(UiTest, NestedCanvasesSortWithinTheirParent) {
  // The canvas and its image share one rectangle, so the image fills the nested canvas and a
  // pixel's colour tells which canvas is on top there.
  auto nested = [&](GameObject* pParent, Vec2 pCentre, Vec2 pSize, int pOrder, Color pColor) {
    GameObject* g = Box(pParent, pCentre, pSize, "Nested");
    g->AddComponent<Canvas>()->SortOrder = pOrder;
    WhiteImage(g, {0, 0}, pSize)->Color = pColor;
    return g;
  };
  nested(nullptr, {50, 50}, {40, 40}, 2, Color(0, 1, 0, 1));
  nested(nullptr, {50, 50}, {40, 40}, 1, Color(0, 0, 1, 1));  // later in hierarchy, lower order
  GameObject* masked = Box(nullptr, {150, 50}, {20, 20});
  masked->AddComponent<RectMask>();
  masked->AddComponent<CanvasGroup>()->Alpha = 0.5f;
  nested(masked, {0, 0}, {60, 60}, 0, Color(1, 1, 1, 1));
  // Made after the nested canvases, this full-screen red would cover them if hierarchy order
  // decided. It also serves as the known background for the fading and clipping checks.
  WhiteImage(nullptr, {100, 50}, {200, 100})->Color = Color(1, 0, 0, 1);  // the parent's own, drawn last
  auto* over = GameObject::Create("Over")->AddComponent<Canvas>();
  over->ScaleWithScreenSize = false;
  // The green nested canvas has the higher number, 2 against 1, yet must lose here: a nested
  // SortOrder counts only inside its parent, and between roots it is the parent's own order that
  // matters.
  over->SortOrder = 1;
  auto* g = GameObject::Create("Grey", over->GetGameObject());
  RectTransform::Of(g)->SizeDelta = {10, 10};
  // From the centre at x 100 this lands at 60, over x 55 to 65. The green square reaches from 30
  // to 70, so 60 sees the overlap and 40 sees green alone.
  RectTransform::Of(g)->AnchoredPosition = {-40, 0};
  g->AddComponent<Image>()->Color = Color(0.5f, 0.5f, 0.5f, 1);
  h.Step();
  EXPECT_EQ(At(40, 50), 0x00ff00ffu) << "the higher order over the lower, both over their parent";
  EXPECT_EQ(At(100, 50), 0xff0000ffu);
  EXPECT_NEAR(Red(At(60, 50)), 128, 2) << "a root canvas above the parent stays above what it nests";
  // White at half alpha over red keeps red at 255 and lifts green to about 128, so the green byte
  // shows the fade.
  uint32_t faded = At(150, 50);
  EXPECT_EQ(Red(faded), 255);
  EXPECT_NEAR((faded >> 16) & 0xff, 128, 2) << "faded by the group over it";
  // The white image reaches from x 120 to 180 but its mask only from 140 to 160, so 165 would be
  // tinted without clipping.
  EXPECT_EQ(At(165, 50), 0xff0000ffu) << "clipped by the mask over it";
}

// RenderCount tells how often the label made its text anew. Quiet frames must leave it alone, and
// it has to rise once for a new text, a new size and a new colour.
TEST_F(UiTest, LabelsDrawRichTextAndRenderOnlyOnChange) {
  auto* label = Box(nullptr, {100, 50}, {200, 100})->AddComponent<Label>();
  label->Text = "<color=#ff0000>Red</color> <b>bold</b> <size=20>big</size>";
  label->FontSize = 24;
  DrawnSteps(3);
  EXPECT_EQ(label->RenderCount(), 1);
  EXPECT_EQ(label->PlainText(), "Red bold big");
  FrameImage f;
  ASSERT_TRUE(Renderer::ReadPixels(f));
  int red = 0, white = 0;
  for (size_t i = 0; i < f.rgba.size(); i += 4) {
    // Glyph edges are blended with the background, so the thresholds count nearly full pixels
    // only. Green separates the two: low in red text, high in white text.
    red += f.rgba[i] > 200 && f.rgba[i + 1] < 60;
    white += f.rgba[i] > 200 && f.rgba[i + 1] > 200;
  }
  EXPECT_GT(red, 20);
  EXPECT_GT(white, 20);
  label->Color = Color(1, 1, 1, 0.5f);  // alpha alone does not render again
  DrawnSteps();
  EXPECT_EQ(label->RenderCount(), 1);
  label->Text = "Other";
  DrawnSteps();
  label->FontSize = 30;
  DrawnSteps();
  label->Color = Color(0, 1, 0, 1);
  DrawnSteps(2);
  // One render for the first text and one for each of the three later changes, with no more for
  // the extra quiet frame at the end.
  EXPECT_EQ(label->RenderCount(), 4);
}

// Markup that cannot be read, be it an unknown tag or a known one with a bad value, stays in the
// text letter for letter. A sprite tag is looked up by name in the label's table, spaces in the
// name included.
TEST_F(UiTest, UnknownTagsShowAsTextAndSpriteTagsResolve) {
  LogCapture log;
  auto table = std::make_shared<SpriteAsset>();
  table->Entries.push_back({"gold icon", {Solid(255, 200, 0, 16, 16)}});
  auto* label = Box(nullptr, {100, 50}, {200, 100})->AddComponent<Label>();
  label->SpriteAsset = table;
  label->FontSize = 20;
  label->Text = "<wave>hi</wave> <color=bad>x";
  EXPECT_EQ(label->PlainText(), "<wave>hi</wave> <color=bad>x");
  label->Text = "5 <sprite=\"gold icon\" index=0>";
  DrawnSteps();
  FrameImage f;
  Renderer::ReadPixels(f);
  int gold = 0;
  // An exact match is possible because the sprite is one flat colour; the white text cannot
  // produce it.
  for (size_t i = 0; i < f.rgba.size(); i += 4) gold += f.rgba[i] == 255 && f.rgba[i + 1] == 200 && f.rgba[i + 2] == 0;
  EXPECT_GT(gold, 100);
  auto spriteLogs = [&] {
    int n = 0;
    for (auto& m : log.messages) n += m.text.find("sprite") != std::string::npos;
    return n;
  };
  EXPECT_EQ(spriteLogs(), 0);
  label->Text = "<sprite=\"silver icon\" index=0>";
  DrawnSteps();
  // The text differs, so the label handles the tag again, but the missing name was reported
  // already and must not be logged a second time.
  label->Text = "again <sprite=\"silver icon\" index=0>";
  DrawnSteps();
  EXPECT_EQ(spriteLogs(), 1);
  Renderer::ReadPixels(f);
  int magenta = 0;
  for (size_t i = 0; i < f.rgba.size(); i += 4)
    magenta += f.rgba[i] == 255 && f.rgba[i + 1] == 0 && f.rgba[i + 2] == 255;
  EXPECT_GT(magenta, 20);
}

TEST_F(UiTest, MissingFontFallsBackToDejaVuAndLogsOnce) {
  LogCapture log;
  auto font = std::make_shared<FontAsset>();
  font->Regular = "NoSuchFont.ttf";
  font->Bold = "NoSuchFont-Bold.ttf";
  auto* a = Box(nullptr, {100, 75}, {200, 50})->AddComponent<Label>();
  auto* b = Box(nullptr, {100, 25}, {200, 50})->AddComponent<Label>();
  // Both labels share one font asset, so the failure belongs to the asset and is reported once for
  // the two of them.
  a->Font = b->Font = font;
  a->Text = "Hello";
  b->Text = "Again";
  DrawnSteps(2);
  int fontErrors = 0;
  // The bold file's name contains this string too, so a message about either file would be
  // counted.
  for (auto& m : log.messages) fontErrors += m.text.find("NoSuchFont") != std::string::npos;
  EXPECT_EQ(fontErrors, 1);
  FrameImage f;
  Renderer::ReadPixels(f);
  int lit = 0;
  for (size_t i = 0; i < f.rgba.size(); i += 4) lit += f.rgba[i] > 128;
  EXPECT_GT(lit, 50);
}

// A block keeps the layouts of the texts it showed before within its budget of texture pixels: the
// oldest go first, and one larger than the budget alone is not kept.
TEST_F(UiTest, TextBlocksKeepTheirRecentTextsWithinTheirPixelBudget) {
  // The block is driven directly, without a label or frames. A layout enters the recent ones when
  // a different style replaces it, so what show() has just drawn is not yet among them.
  TextBlock block;
  TextBlock::Style s;
  s.fontSize = 100;
  auto show = [&](Color pColor) {
    s.color = pColor;
    block.Update(s);
    block.Draw(Renderer::Sdl(), 0, 0, 1, 1);
  };
  const Color white = Color::White(), red(1, 0, 0, 1), green(0, 1, 0, 1), blue(0, 0, 1, 1);
  s.text = std::string(40, 'W');
  show(white);
  s.text = "MMMMM";
  show(white);
  EXPECT_EQ(block.RecentCount(), 0u) << "too large to keep";
  // Red replaces the white MMMMM, which becomes the sole kept layout, so RecentPixels is now the
  // size of one.
  show(red);
  size_t one = block.RecentPixels();
  // The rest of the test leans on this ratio: two layouts fit the budget and a third does not. If
  // the font or the budget changes, the text above has to be chosen anew.
  ASSERT_EQ(TextBlock::kRecentPixels / one, 2u) << "each a little over a third of the budget";
  show(green);
  // Kept before this call are white and red; green joins them as blue takes its place, which is
  // one too many, so red and green remain.
  show(blue);  // white, the oldest, let go
  EXPECT_EQ(block.RecentCount(), 2u);
  EXPECT_LE(block.RecentPixels(), TextBlock::kRecentPixels);
  int renders = block.RenderCount();
  // Red comes back from the kept layouts without a render, while white has to be rendered again.
  show(red);
  EXPECT_EQ(block.RenderCount(), renders) << "kept";
  show(white);
  EXPECT_EQ(block.RenderCount(), renders + 1) << "let go, made anew";
}

TEST_F(UiTest, LabelsWrapToTheirWidthAndWorldLabelsDrawAtTheirPosition) {
  auto* box = Box(nullptr, {100, 50}, {400, 100});
  auto* label = box->AddComponent<Label>();
  label->Text = "one two three four";
  label->FontSize = 20;
  h.Step();
  float oneLine = label->PreferredSize().y;
  // The same text on a narrow box must break into at least three lines; the height is compared
  // with the measured single line, so no font metrics are written into the test.
  box->GetComponent<RectTransform>()->SizeDelta = {60, 100};
  h.Step();
  EXPECT_GE(label->PreferredSize().y, 3 * oneLine);

  DestroyImmediate(box);
  MakeCamera();
  auto* g = GameObject::Create("World");
  // Six units left of the centre at 10 pixels each is x = 100 - 60 = 40. All the green must
  // therefore lie in the left half; a label that ignored its transform would reach into the right
  // one.
  g->GetTransform().SetPosition(Vec3{-6, 0, 0});
  auto* w = g->AddComponent<WorldLabel>();
  w->Text = "<color=#00ff00>###</color>";
  w->FontSize = 30;
  w->PixelsPerUnit = 30;  // one unit per 30 font pixels: 10 screen pixels per unit here
  h.Step();
  FrameImage f;
  Renderer::ReadPixels(f);
  int left = 0, right = 0;
  for (int y = 0; y < f.height; ++y)
    for (int x = 0; x < f.width; ++x)
      if (f.At(x, y) == 0x00ff00ff) (x < 100 ? left : right)++;
  EXPECT_GT(left, 10);
  EXPECT_EQ(right, 0);
}

// A sliced sprite keeps its border at its authored size times the scale on any rectangle: red
// corners, green edges and a blue middle, on a wide box and on a small, doubled one.
TEST_F(UiTest, SlicedImagesKeepTheirBorders) {
  std::vector<uint8_t> px(20 * 20 * 4);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) {
      // Two border bands crossing make a corner, exactly one of them an edge, and neither the
      // middle, so a pixel's colour names the slice it came from.
      bool edgeX = x < 5 || x >= 15, edgeY = y < 5 || y >= 15;
      uint8_t* p = &px[static_cast<size_t>(y * 20 + x) * 4];
      p[0] = edgeX && edgeY ? 255 : 0, p[1] = edgeX != edgeY ? 255 : 0, p[2] = !edgeX && !edgeY ? 255 : 0, p[3] = 255;
    }
  auto sprite = Sprite::FromPixels(20, 20, px.data());
  sprite->SetBorder({5, 5, 5, 5});
  struct Case {
    Vec2 centre, size;
    // The wide box would stretch an unsliced border to 160 * 5 / 20 = 40 pixels across. The
    // doubled one covers 80 by 60 pixels and needs a border of 10, not 5.
    float scale;
  } cases[] = {{{100, 50}, {160, 60}, 1}, {{100, 50}, {40, 30}, 2}};
  for (const Case& c : cases) {
    GameObject* holder = Box(nullptr, c.centre, {0, 0}, "Holder");
    holder->GetTransform().SetLocalScale({c.scale, c.scale});
    Image* img = WhiteImage(holder, {0, 0}, c.size);
    img->Sprite = sprite;
    img->Type = ImageType::Sliced;
    h.Step();
    float halfW = c.size.x * c.scale / 2, halfH = c.size.y * c.scale / 2, border = 5 * c.scale;
    int left = static_cast<int>(c.centre.x - halfW), bottom = static_cast<int>(c.centre.y - halfH);
    // Less one, since the last pixel inside the rectangle starts one before its far edge: the wide
    // box covers x 20 to 179.
    int right = static_cast<int>(c.centre.x + halfW) - 1, top = static_cast<int>(c.centre.y + halfH) - 1;
    // For the doubled box this is 8, so the probe at (68, 28) is still red only if the corner grew
    // with the scale; the middle is then probed at 10 + 2 = 12 pixels in.
    int in = static_cast<int>(border) - 2;  // inside the border, clear of filtered seams
    SCOPED_TRACE(c.scale);
    for (auto [x, y] : {std::pair{left + 1, bottom + 1}, {right - 1, top - 1}, {left + 1, top - 1}})
      EXPECT_EQ(At(x, y), 0xff0000ffu) << "corner " << x << "," << y;
    EXPECT_EQ(At(left + 1, static_cast<int>(c.centre.y)), 0x00ff00ffu) << "left edge";
    EXPECT_EQ(At(static_cast<int>(c.centre.x), top - 1), 0x00ff00ffu) << "top edge";
    EXPECT_EQ(At(left + in, bottom + in), 0xff0000ffu) << "the corner keeps its size";
    EXPECT_EQ(At(left + static_cast<int>(border) + 2, static_cast<int>(c.centre.y)), 0x0000ffffu) << "middle";
    DestroyImmediate(holder);
  }
}

// Centred lines of odd widths, fractional line spacing and a sprite of fractional width: every
// piece of text still starts on a whole pixel, or filtering renderers smear its glyphs.
TEST_F(UiTest, CentredLinesOfTextStartOnWholePixels) {
  // A table entry of 13 by 10 pixels does not scale evenly to the text's height, which gives the
  // fractional width.
  auto table = std::make_shared<SpriteAsset>();
  table->Entries.push_back({"gold icon", {Solid(255, 200, 0, 13, 10)}});
  auto* label = Box(nullptr, {100, 50}, {200, 100})->AddComponent<Label>();
  label->SpriteAsset = table;
  label->FontSize = 17;
  label->LineSpacing = 1.15f;
  for (const char* text : {"How many victories\nit takes to win", "il\nWWW\nmi <sprite=\"gold icon\" index=0> ok",
                           "Right <sprite=\"gold icon\" index=0> x\nab"}) {
    SCOPED_TRACE(text);
    label->Text = text;
    for (TextAlignment a : {TextAlignment::Center, TextAlignment::Top, TextAlignment::Right}) {
      label->Alignment = a;
      // No frame is run between setting the alignment and this read, so the origins have to
      // reflect the new settings at once.
      std::vector<Vec2> origins = label->Block().PieceOrigins();
      // Guards the loop below, which would pass without checking anything if there were no pieces.
      EXPECT_GE(origins.size(), 2u);
      for (Vec2 o : origins) {
        EXPECT_EQ(o.x, std::round(o.x));
        EXPECT_EQ(o.y, std::round(o.y));
      }
    }
  }
}

// A turned rectangle is drawn and hit-tested turned about its pivot, plain or with a sprite.
TEST_F(UiTest, TurnedRectanglesDrawAndHitTurned) {
  auto* plain = WhiteImage(nullptr, {50, 50}, {60, 10});
  plain->GetTransform().SetLocalRotation(90);  // now 10 wide, 60 tall
  std::vector<uint8_t> px(20 * 10 * 4, 255);   // left half white, right half green
  // All bytes start at 255, which is opaque white; clearing red and blue in the right half leaves
  // green.
  for (int y = 0; y < 10; ++y)
    for (int x = 10; x < 20; ++x) px[(y * 20 + x) * 4] = 0, px[(y * 20 + x) * 4 + 2] = 0;
  auto* pictured = WhiteImage(nullptr, {150, 50}, {60, 30});
  pictured->Sprite = Sprite::FromPixels(20, 10, px.data());
  pictured->GetTransform().SetLocalRotation(90);  // counter-clockwise: the left half goes down
  h.Step();
  // The bar now covers x 45 to 55 and y 20 to 80. The point (50, 75) is inside only when turned,
  // and (75, 50) only when not, so the pair tells the two apart.
  EXPECT_EQ(At(50, 75), 0xffffffffu);
  EXPECT_EQ(At(75, 50), 0x000000ffu);
  EXPECT_EQ(At(150, 35), 0xffffffffu);
  EXPECT_EQ(At(150, 65), 0x00ff00ffu);
  EXPECT_EQ(At(175, 50), 0x000000ffu);
  EXPECT_EQ(EventSystem::Raycast({50, 75}), plain->GetGameObject());
  EXPECT_EQ(EventSystem::Raycast({75, 50}), nullptr);
  pictured->GetTransform().SetLocalRotation(45);
  h.Step();
  EXPECT_NE(At(150, 50), 0x000000ffu);
  // Seen in the rectangle's own axes, 28 to the right is about 20 along and 20 across, beyond its
  // half height of 15.
  EXPECT_EQ(At(150 + 28, 50), 0x000000ffu);  // the unturned rectangle's right end is empty now
}

// A row is laid out again when a child comes, goes, widens, is moved or loses its rectangle, and the
// spacing changes.
TEST_F(UiTest, HorizontalRowsFollowEveryChange) {
  auto* row = Box(nullptr, {100, 50}, {200, 20});
  auto* layout = row->AddComponent<HorizontalLayoutGroup>();
  layout->Spacing = 10;
  std::vector<RectTransform*> cells;
  for (int i = 0; i < 3; ++i) {
    auto* cell = RectTransform::Of(GameObject::Create("Cell", row));
    cell->SizeDelta = {20, 20};
    cells.push_back(cell);
  }
  auto xs = [&] {
    std::vector<float> out;
    for (auto* c : cells) out.push_back(c->AnchoredPosition.x);
    return out;
  };
  h.Step();
  EXPECT_EQ(xs(), (std::vector<float>{-30, 0, 30}));
  // A cell switched off gives up its width and its gap: 50 in all, with centres at -15 and 15.
  cells[1]->GetGameObject()->SetActive(false);
  h.Step();
  EXPECT_EQ(cells[0]->AnchoredPosition.x, -15);
  EXPECT_EQ(cells[2]->AnchoredPosition.x, 15);
  cells[1]->GetGameObject()->SetActive(true);
  cells[2]->SizeDelta.x = 40;
  h.Step();
  // The widths 20, 20 and 40 with two gaps make 100, so the row starts at -50 and the wide cell
  // runs from 10 to 50, centred on 30.
  EXPECT_EQ(xs(), (std::vector<float>{-40, -10, 30}));
  cells[0]->GetTransform().SetLocalPosition({0, 0, 0});  // moved by code: put back in the row
  layout->Spacing = 0;
  h.Step();
  EXPECT_EQ(xs(), (std::vector<float>{-30, -10, 20}));
  GameObject::Create("Late", row)->AddComponent<RectTransform>()->SizeDelta = {20, 20};
  h.Step();
  EXPECT_EQ(cells[0]->AnchoredPosition.x, -40);
  auto* stretched = RectTransform::Of(GameObject::Create("Stretched", row));  // as wide as the row less 180
  stretched->AnchorMin = {0, 0.5f};
  stretched->AnchorMax = {1, 0.5f};
  stretched->SizeDelta = {-180, 20};
  h.Step();
  // 200 - 180 = 20 more makes the row 120 wide, starting at -60.
  EXPECT_EQ(cells[0]->AnchoredPosition.x, -50);
  RectTransform::Of(row)->SizeDelta.x = 240;
  h.Step();
  // A wider parent also widens the stretched cell, to 60: the row is 160 wide and starts at -80.
  EXPECT_EQ(cells[0]->AnchoredPosition.x, -70);
  Destroy(cells[2]);  // without its rectangle the child is a cell of CellWidth
  // After this step cells[2] points at a destroyed rectangle, so xs() must not be called any more;
  // only the first cell is read.
  h.Step();
  EXPECT_EQ(cells[0]->AnchoredPosition.x, -50.5f);
}

// Each change a row depends on, made alone once the row has settled: the frame after it must leave the
// row as a fresh layout leaves it. The row holds three 20-wide cells, one switched off, one stretched to
// its width less 180, and a child without a rectangle.
TEST_F(UiTest, HorizontalRowsNoticeEachChangeAlone) {
  struct Row {
    GameObject* row;
    HorizontalLayoutGroup* layout;
    std::vector<RectTransform*> cells;  // 0..2; 3 off; 4 stretched
    GameObject* plain;
  };
  // Makes a fresh row for each case. With the default size it takes four cells of 20, one of 5 and
  // four gaps of 2, which is 93, so the first centre is at -36.5.
  auto make = [&] {
    Row r;
    r.row = Box(nullptr, {100, 50}, {200, 20}, "Row");
    r.layout = r.row->AddComponent<HorizontalLayoutGroup>();
    r.layout->Spacing = 2;
    r.layout->CellWidth = 5;
    for (int i = 0; i < 5; ++i) {
      auto* cell = RectTransform::Of(GameObject::Create("Cell", r.row));
      cell->SizeDelta = {20, 20};
      r.cells.push_back(cell);
    }
    r.cells[3]->GetGameObject()->SetActive(false);
    r.cells[4]->AnchorMin = {0, 0.5f};
    r.cells[4]->AnchorMax = {1, 0.5f};
    r.cells[4]->SizeDelta = {-180, 20};
    r.plain = GameObject::Create("Plain", r.row);
    return r;
  };
  // Reads the transforms of the children in their present order instead of the stored cells, as a
  // case may destroy, add or reorder them or take their rectangle away.
  auto xs = [](GameObject* row) {
    std::vector<float> out;
    for (Transform* c : row->GetTransform().Children()) out.push_back(c->LocalPosition().x);
    return out;
  };
  struct Case {
    const char* name;
    std::function<void(Row&)> change;
    int frames = 1;  // a destroyed object leaves at the end of the frame
  };
  const Case cases[] = {
      {"switched off", [](Row& r) { r.cells[1]->GetGameObject()->SetActive(false); }},
      {"switched on", [](Row& r) { r.cells[3]->GetGameObject()->SetActive(true); }},
      {"added",
       [](Row& r) {
         RectTransform::Of(GameObject::Create("Late", r.row))->SizeDelta = {30, 30};
       }},
      {"added without a rectangle", [](Row& r) { GameObject::Create("LatePlain", r.row); }},
      {"destroyed", [](Row& r) { Destroy(r.cells[1]->GetGameObject()); }, 2},
      {"its rectangle destroyed", [](Row& r) { Destroy(r.cells[1]); }},
      {"its rectangle destroyed, seen after it left", [](Row& r) { Destroy(r.cells[1]); }, 2},
      {"given a rectangle",
       [](Row& r) {
         r.plain->AddComponent<RectTransform>()->SizeDelta = {30, 30};
       }},
      {"moved by code",
       [](Row& r) {
         r.cells[0]->GetTransform().SetLocalPosition({0, 0, 0});
       }},
      {"moved by code without a rectangle",
       [](Row& r) {
         r.plain->GetTransform().SetLocalPosition({0, 0, 0});
       }},
      {"resized", [](Row& r) { r.cells[2]->SizeDelta.x = 40; }},
      {"parent resized", [](Row& r) { RectTransform::Of(r.row)->SizeDelta.x = 240; }},
      {"stretched by its anchors", [](Row& r) { r.cells[0]->AnchorMin.x = 0, r.cells[0]->AnchorMax.x = 1; }},
      {"pivot moved", [](Row& r) { r.cells[0]->Pivot.x = 0; }},
      {"spacing changed", [](Row& r) { r.layout->Spacing = 7; }},
      {"cell width changed", [](Row& r) { r.layout->CellWidth = 9; }},
      {"reordered", [](Row& r) { r.cells[0]->GetTransform().SetSiblingIndex(2); }},
      {"moved to another parent", [&](Row& r) { r.cells[1]->GetGameObject()->SetParent(canvas->GetGameObject()); }},
      {"resized as something else was made",
       [](Row& r) { GameObject::Create("Elsewhere"), r.cells[2]->SizeDelta.x = 40; }},
      {"resized the frame after something else was made",
       [this](Row& r) {
         GameObject::Create("Elsewhere");
         // This frame takes in the new object by itself, so the resize after it has to be noticed
         // on its own account.
         h.Step();
         r.cells[2]->SizeDelta.x = 40;
       }},
  };
  for (const Case& c : cases) {
    Row r = make();
    // Two frames let the row settle, so that the change is the sole reason left for a new layout.
    h.Step();
    h.Step();
    c.change(r);
    for (int i = 0; i < c.frames; ++i) h.Step();
    std::vector<float> after = xs(r.row);
    // Layout() called directly gives the expected positions, whatever the change was. The frame's
    // result must be read before it, as the call overwrites the positions.
    r.layout->Layout();
    EXPECT_EQ(after, xs(r.row)) << c.name;
    DestroyImmediate(r.row);
  }
}

// A root canvas is fitted again when moved by code, when its settings or the screen change, and when a
// nested canvas becomes a root.
TEST_F(UiTest, CanvasesFitAgainAfterEveryChange) {
  RectTransform* root = RectTransform::Of(canvas->GetGameObject());
  h.Step();
  EXPECT_EQ(root->WorldRect(), (Rect{0, 0, 200, 100}));
  canvas->GetTransform().SetPosition(Vec3{0, 0, 0});
  h.Step();
  EXPECT_EQ(root->WorldRect(), (Rect{0, 0, 200, 100}));
  // The offset counts in screens, not pixels: 1 shifts the canvas by its full width of 200.
  canvas->ScreenOffset = {1, 0};
  h.Step();
  EXPECT_EQ(root->WorldRect(), (Rect{200, 0, 200, 100}));
  canvas->ScreenOffset = {0, 0};
  canvas->ScaleFactor = 2;
  h.Step();
  // The size is kept in canvas units, pixels divided by the scale: 200 / 2 = 100, and after the
  // screen is halved 100 / 2 = 50.
  EXPECT_EQ(root->SizeDelta, (Vec2{100, 50}));
  Renderer::SetOffscreenSize(100, 50);
  h.Step();
  EXPECT_EQ(root->SizeDelta, (Vec2{50, 25}));
  Renderer::SetOffscreenSize(200, 100);

  auto* inner = Box(nullptr, {10, 10}, {20, 20}, "Inner");
  auto* nested = inner->AddComponent<Canvas>();
  nested->ScaleWithScreenSize = false;
  h.Step();
  // Nested, it keeps the size it was given; only as a root is it fitted to the screen.
  EXPECT_EQ(RectTransform::Of(inner)->SizeDelta, (Vec2{20, 20}));
  inner->SetParent(nullptr);
  h.Step();
  EXPECT_EQ(RectTransform::Of(inner)->WorldRect(), (Rect{0, 0, 200, 100}));
}

// A canvas switched off in any way is neither fitted nor drawn; switched back on it is both again.
TEST_F(UiTest, SwitchedOffCanvasesAreLeftAloneUntilSwitchedOn) {
  auto* holder = GameObject::Create("Holder");
  canvas->GetGameObject()->SetParent(holder, true);
  RectTransform* root = RectTransform::Of(canvas->GetGameObject());
  WhiteImage(nullptr, {100, 50}, {200, 100});
  struct Case {
    const char* how;
    std::function<void(bool)> on;
  };
  const Case cases[] = {
      {"component", [&](bool on) { canvas->SetEnabled(on); }},
      {"object", [&](bool on) { canvas->GetGameObject()->SetActive(on); }},
      {"parent", [&](bool on) { holder->SetActive(on); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    // Each case begins with a fit to the full screen, so the later size of 200 by 100 shows that
    // the canvas ignored the smaller screen while off.
    Renderer::SetOffscreenSize(200, 100);
    h.Step();
    c.on(false);
    Renderer::SetOffscreenSize(100, 50);
    h.Step();
    EXPECT_EQ(root->SizeDelta, (Vec2{200, 100}));
    EXPECT_EQ(Pixel(10, 10), 0x000000ffu);
    c.on(true);
    h.Step();
    EXPECT_EQ(root->SizeDelta, (Vec2{100, 50}));
    EXPECT_EQ(Pixel(10, 10), 0xffffffffu);
  }
  Renderer::SetOffscreenSize(200, 100);
}

// A canvas keeps where it draws while nothing changes; each of these changes is seen on the next frame.
TEST_F(UiTest, CanvasesNoticeWhereTheyDrawChanging) {
  Camera* left = MakeCamera();
  left->ViewportRect = {0, 0, 0.5f, 0.5f};  // 100x50
  Camera* right = MakeCamera();
  right->ViewportRect = {0.5f, 0, 0.25f, 1};  // 50x100
  GameObject* otherObject = GameObject::Create("Other");
  auto* other = otherObject->AddComponent<Canvas>();
  other->ScaleWithScreenSize = false;
  RectTransform* root = RectTransform::Of(canvas->GetGameObject());
  // Looks the rectangle up on each call, because one case destroys the one that root points at.
  // Cases after that must not use root.
  auto size = [&] { return RectTransform::Of(canvas->GetGameObject())->SizeDelta; };
  struct Case {
    const char* what;
    std::function<void()> change;
    Vec2 size;
  };
  // The cases build on each other: each starts from the mode, camera and parent that the ones
  // before it left, so their order matters. The expected size is the camera's viewport in pixels,
  // or the whole screen when there is no camera to draw to.
  std::vector<Case> cases = {
      {"an overlay", [] {}, {200, 100}},
      {"camera mode without a camera", [&] { canvas->RenderMode = RenderMode::ScreenSpaceCamera; }, {200, 100}},
      {"a camera given", [&] { canvas->WorldCamera = left; }, {100, 50}},
      {"another camera", [&] { canvas->WorldCamera = right; }, {50, 100}},
      {"back to an overlay", [&] { canvas->RenderMode = RenderMode::ScreenSpaceOverlay; }, {200, 100}},
      {"a camera again", [&] { canvas->RenderMode = RenderMode::ScreenSpaceCamera; }, {50, 100}},
      {"its viewport",
       [&] {
         right->ViewportRect = {0, 0, 0.5f, 1};
       },
       {100, 100}},
      {"the size written by code",
       [&] {
         root->SizeDelta = {7, 7};
       },
       {100, 100}},
      {"the anchors written by code",
       [&] {
         root->AnchorMin = {0, 0};
       },
       {100, 100}},
      {"the scale written by code",
       [&] {
         canvas->GetTransform().SetLocalScale({3, 3});
       },
       {100, 100}},
      {"its camera destroyed", [&] { DestroyImmediate(right->GetGameObject()); }, {200, 100}},
      {"a camera, then the rectangle destroyed",
       [&] {
         canvas->WorldCamera = left;
         DestroyImmediate(root);
       },
       {100, 50}},
      {"nested in another canvas: left as it is",
       [&] {
         canvas->GetGameObject()->SetParent(other->GetGameObject());
         RectTransform::Of(canvas->GetGameObject())->SizeDelta = {7, 7};
       },
       {7, 7}},
      {"a root again", [&] { canvas->GetGameObject()->SetParent(nullptr); }, {100, 50}},
      {"a parent that is no canvas",
       [&] {
         // Only the canvas component is destroyed; its object lives on as a plain parent, under
         // which this canvas still counts as a root.
         DestroyImmediate(other);
         canvas->GetGameObject()->SetParent(otherObject);
         otherObject->GetTransform().SetPosition(Vec3{30, 0, 0});
       },
       {100, 50}},
  };
  for (auto& k : cases) {
    k.change();
    h.Step();
    EXPECT_EQ(size(), k.size) << k.what;
    h.Step();  // and a quiet frame after it keeps it
    EXPECT_EQ(size(), k.size) << k.what;
    // Anchors and scale are checked in every case, so values written by code must have been put
    // back by the fit. The nested case passes because it writes the size alone.
    EXPECT_EQ(RectTransform::Of(canvas->GetGameObject())->AnchorMin, (Vec2{0.5f, 0.5f})) << k.what;
    EXPECT_EQ(canvas->GetTransform().LocalScale(), (Vec2{1, 1})) << k.what;
  }
  // The moved parent is followed: the canvas stays on its viewport's centre.
  EXPECT_EQ(canvas->GetTransform().Position().XY(), (Vec2{50, 25}));
  EXPECT_EQ(canvas->GetTransform().LocalScale(), (Vec2{1, 1}));
}
