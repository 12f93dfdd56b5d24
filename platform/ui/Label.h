#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Resources.h"
#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Graphic.h"

typedef struct _TTF_Font TTF_Font;
struct SDL_Texture;

// A font family for labels: TrueType files by name. A bare file name is looked up in the system's
// DejaVu folder (/usr/share/fonts/truetype/dejavu/), any other path in the content.
class FontAsset : public DataAsset {
 public:
  std::string Regular = "DejaVuSans.ttf";
  std::string Bold = "DejaVuSans-Bold.ttf";

  template <typename F> static void Describe(F& f) {
    DataAsset::Describe(f);
    f.Field("Regular", &FontAsset::Regular);
    f.Field("Bold", &FontAsset::Bold);
  }

  // DejaVu Sans.
  static std::shared_ptr<FontAsset> Default();
  // The font at a pixel size, or null when the file cannot be opened (logged once).
  TTF_Font* Get(int pixelSize, bool bold);
  ~FontAsset() override;

 private:
  struct Open {
    int size;
    bool bold;
    TTF_Font* font;
  };
  std::vector<Open> _open;
  bool _failedRegular = false, _failedBold = false;
};

struct SpriteAssetEntry {
  std::string Name;
  std::vector<std::shared_ptr<Sprite>> Sprites;
  template <typename F> static void Describe(F& f) {
    f.Field("Name", &SpriteAssetEntry::Name);
    f.Field("Sprites", &SpriteAssetEntry::Sprites);
  }
};

// Names to sprites for inline sprite tags: <sprite="gold icon" index=0> picks Sprites[0] of the entry
// "gold icon"; <sprite=N> the Nth sprite of all entries in order; <sprite name="x"> the entry's first.
class SpriteAsset : public DataAsset {
 public:
  std::vector<SpriteAssetEntry> Entries;
  template <typename F> static void Describe(F& f) {
    DataAsset::Describe(f);
    f.Field("Entries", &SpriteAsset::Entries);
  }
  // Null when there is no such sprite.
  std::shared_ptr<Sprite> Find(const std::string& name, int index) const;
  std::shared_ptr<Sprite> At(int flatIndex) const;

  // The table used by labels that name none.
  static std::shared_ptr<SpriteAsset> Default();
  static void SetDefault(std::shared_ptr<SpriteAsset> asset);
};

enum class TextAlignment { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };
VK_ENUM_NAMES(TextAlignment, {"TopLeft", TextAlignment::TopLeft}, {"Top", TextAlignment::Top},
              {"TopRight", TextAlignment::TopRight}, {"Left", TextAlignment::Left}, {"Center", TextAlignment::Center},
              {"Right", TextAlignment::Right}, {"BottomLeft", TextAlignment::BottomLeft},
              {"Bottom", TextAlignment::Bottom}, {"BottomRight", TextAlignment::BottomRight})

// Rich text laid out into a few textured pieces: tags <color=#rrggbb(aa)>…</color>, <size=N>…</size>,
// <b>…</b>, <br>, and inline sprites. Anything else between < and > is shown as written.
// The pieces are made again only when the text, font, size, colour, boldness, alignment or wrap width
// change; alpha (canvas groups) is applied when drawing. The layouts of the last kRecent styles shown
// before are kept with their textures (kRecentPixels of them at most), so that a text coming back (a
// countdown's digits) is neither laid out nor rasterised again.
class TextBlock {
 public:
  static constexpr size_t kRecent = 16;
  static constexpr size_t kRecentPixels = size_t{1} << 17;  // 512 KiB of RGBA texture
  TextBlock() = default;
  TextBlock(const TextBlock&) = delete;
  TextBlock& operator=(const TextBlock&) = delete;
  ~TextBlock();
  struct Style {
    std::string text;
    FontAsset* font = nullptr;  // null: the default font
    SpriteAsset* sprites = nullptr;
    int fontSize = 36;   // pixels
    float tagScale = 1;  // applied to <size=N>
    Color color = Color::White();
    bool bold = false;
    bool richText = true;
    TextAlignment alignment = TextAlignment::Center;
    int wrapWidth = 0;  // pixels, 0 for no wrapping
    float lineSpacing = 1;
  };
  // Brings the pieces up to date; true when they changed (made again or taken from the recent ones).
  bool Update(const Style& style);
  // Draws with the block's top-left corner at (x, y) in target pixels (y down), scaled.
  // Text is measured by Update and rasterised here, the first time it is drawn.
  void Draw(SDL_Renderer* renderer, float x, float y, float scale, float alpha);
  int Width() const { return _now.w; }
  int Height() const { return _now.h; }
  // Layouts made (those taken back from the recent ones not counted).
  int RenderCount() const { return _renders; }
  // Where each piece's top-left corner lies in the block, in pixels (tests).
  std::vector<Vec2> PieceOrigins() const;
  // Lines laid out, wrapped ones included.
  int LineCount() const { return _now.lines; }
  // The text with tags removed (what shows).
  const std::string& PlainText() const { return _now.plain; }
  // Makes the pieces again at the next Update; the recent layouts are let go.
  void Invalidate() { _valid = false; }
  // Earlier layouts kept, and the pixels of their textures.
  size_t RecentCount() const { return _recent.size(); }
  size_t RecentPixels() const;

 private:
  struct Piece {
    SDL_Texture* texture = nullptr;  // owned; null for sprites and text not drawn yet
    std::shared_ptr<Sprite> sprite;
    float x = 0, y = 0, w = 0, h = 0;
    std::string text{};        // a run of text to rasterise
    TTF_Font* font = nullptr;  // null once rasterised (or failed)
    Color color{};
  };
  // The pieces made for one style, with what they measure.
  struct Layout {
    Style key;
    std::vector<Piece> pieces;
    std::string plain;
    int w = 0, h = 0, lines = 0;
    size_t pixels = 0;  // of its textures, counted when it joins the recent ones
  };
  static void Raster(Piece& p, SDL_Renderer* renderer);
  static bool Same(const Style& a, const Style& b);
  // Destroys the layout's textures (DrawTape::DestroyTexture) when they are the current renderer's.
  void Release(Layout& l) const;
  // Puts the current layout among the recent ones, the oldest let go to make room; the current one
  // is left with the storage of one let go, or empty.
  void Keep();
  void Build(const Style& s);
  Layout _now;
  std::vector<Layout> _recent;  // the oldest first
  uint64_t _generation = 0;
  int _renders = 0;
  bool _valid = false;
};

// A rich-text label on a canvas, laid out in its rectangle.
class Label : public Graphic {
 public:
  std::string Text;
  std::shared_ptr<FontAsset> Font;  // null: DejaVu Sans
  int FontSize = 36;                // pixels before the canvas scale
  TextAlignment Alignment = TextAlignment::Center;
  bool Bold = false;
  bool RichText = true;
  bool WordWrap = true;
  float LineSpacing = 1;
  std::shared_ptr<::SpriteAsset> SpriteAsset;  // null: SpriteAsset::Default()

  template <typename F> static void Describe(F& f) {
    Graphic::Describe(f);
    f.Field("Text", &Label::Text);
    f.Field("Font", &Label::Font);
    f.Field("FontSize", &Label::FontSize, {1, 512});
    f.Field("Alignment", &Label::Alignment);
    f.Field("Bold", &Label::Bold);
    f.Field("RichText", &Label::RichText);
    f.Field("WordWrap", &Label::WordWrap);
    f.Field("LineSpacing", &Label::LineSpacing, {0, 10});
    f.Field("SpriteAsset", &Label::SpriteAsset);
  }

  Label() { RaycastTarget = false; }
  void SetText(const std::string& text) { Text = text; }
  // Size of the text in canvas units, wrapped to the rectangle's width (brings the pieces up to date).
  Vec2 PreferredSize();
  const std::string& PlainText();
  int RenderCount() const { return _block.RenderCount(); }
  // The laid-out text, brought up to date.
  const TextBlock& Block();

  void DrawUI(const UiDrawContext& context) override;

 private:
  const TextBlock::Style& StyleFor(float scale, int wrap);
  int WrapWidth() const;
  TextBlock::Style _style;  // reused each frame: no copy of the text is made
  TextBlock _block;
};

// A rich-text label placed in the world, drawn by cameras among sprites.
// FontSize is in pixels at PixelsPerUnit pixels per world unit.
class WorldLabel : public RendererComponent {
 public:
  std::string Text;
  std::shared_ptr<FontAsset> Font;
  int FontSize = 36;
  float PixelsPerUnit = 100;
  ::Color Color = ::Color::White();
  TextAlignment Alignment = TextAlignment::Center;
  bool Bold = false;
  bool RichText = true;
  std::shared_ptr<::SpriteAsset> SpriteAsset;

  template <typename F> static void Describe(F& f) {
    RendererComponent::Describe(f);
    f.Field("Text", &WorldLabel::Text);
    f.Field("Font", &WorldLabel::Font);
    f.Field("FontSize", &WorldLabel::FontSize, {1, 512});
    f.Field("PixelsPerUnit", &WorldLabel::PixelsPerUnit, {1, 10000});
    f.Field("Color", &WorldLabel::Color);
    f.Field("Alignment", &WorldLabel::Alignment);
    f.Field("Bold", &WorldLabel::Bold);
    f.Field("RichText", &WorldLabel::RichText);
    f.Field("SpriteAsset", &WorldLabel::SpriteAsset);
  }

  void SetText(const std::string& text) { Text = text; }
  int RenderCount() const { return _block.RenderCount(); }
  void Draw(const RenderView& view) override;

 private:
  TextBlock::Style _style;
  TextBlock _block;
};
