/*
 * Turns rich text into measured, wrapped lines of pieces and draws them with SDL, for labels on
 * the canvas and in the world. A label fills a style and passes it to TextBlock::Update, which
 * keeps the current layout if the style is the same, brings back a recent one if it matches, and
 * otherwise builds anew: parse to tokens, measure, break into lines, join runs into pieces. Text
 * becomes a texture only in Draw, so asking for a size needs no renderer. Textures belong to one
 * renderer generation, so Update has to come before Draw, which does nothing when the generations
 * differ. The label's opacity is no part of a layout; it is applied at each draw.
 */
#include "platform/ui/Label.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>

#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"
#include "platform/render/DrawTape.h"

VK_REGISTER_TYPE(FontAsset);
VK_REGISTER_TYPE(SpriteAsset);
VK_REGISTER_TYPE(Label);
VK_REGISTER_TYPE(WorldLabel);

namespace {
// A font name without a slash is appended straight to this, hence the slash at the end.
const char* kSystemFonts = "/usr/share/fonts/truetype/dejavu/";

using Log::LoggedOnce;

// A failed start is remembered as well, so later calls return false without another try or another
// log line.
bool EnsureTtf() {
  static int state = 0;  // 0 not tried, 1 ready, 2 failed
  if (state == 0) {
    state = TTF_WasInit() || TTF_Init() == 0 ? 1 : 2;
    if (state == 2) Log::Error(std::string("Label: cannot start the font engine: ") + TTF_GetError());
  }
  return state == 1;
}

// Rounds to the nearest step: 0.5 gives 127.5 + 0.5 = 128.
inline Uint8 Byte(float f) { return static_cast<Uint8>(Mathf::Clamp01(f) * 255.0f + 0.5f); }

// Null until SetDefault is called; sprite tags without a table of their own then show the
// placeholder.
std::shared_ptr<SpriteAsset> g_defaultSprites;

// ---------------------------------------------------------------- parsing

struct RunStyle {
  Color color;
  int size;
  bool bold;
  // Build joins neighbouring tokens into one texture while this holds, so a field that alters the
  // glyphs must be compared here too.
  bool operator==(const RunStyle& o) const { return color == o.color && size == o.size && bold == o.bold; }
};

// One word, one run of blanks, one line break or one sprite. Build fills in the measures; a line
// break keeps width 0.
struct Token {
  std::string text;
  RunStyle style;
  std::shared_ptr<Sprite> sprite;
  bool newline = false;
  bool space = false;
  // layout
  float w = 0, h = 0, ascent = 0;
};

// Takes #RRGGBB or #RRGGBBAA, quoted or not; six digits mean alpha 1. "#FF8000" gives 1, 0.502, 0.
// On failure out is left alone.
bool ParseHexColor(const std::string& v, Color& out) {
  std::string h = v;
  if (!h.empty() && h.front() == '"') h = h.substr(1);
  if (!h.empty() && h.back() == '"') h.pop_back();
  if (h.empty() || h[0] != '#') return false;
  h = h.substr(1);
  if (h.size() != 6 && h.size() != 8) return false;
  // strtol would accept a sign or stop early at a bad character, so each digit is checked first.
  for (char c : h)
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
  auto byte = [&](int i) { return std::strtol(h.substr(i, 2).c_str(), nullptr, 16) / 255.0f; };
  out = {byte(0), byte(2), byte(4), h.size() == 8 ? byte(6) : 1.0f};
  return true;
}

bool ParseInt(const std::string& v, int& out) {
  // strtol reads an empty string as 0 with nothing left over, which would pass the check below.
  // "12px" fails there, as the whole string has to be used up.
  if (v.empty()) return false;
  char* end = nullptr;
  long n = std::strtol(v.c_str(), &end, 10);
  if (*end != 0) return false;
  out = static_cast<int>(n);
  return true;
}

// <sprite="name" index=N>, <sprite=N>, <sprite name="name" index=N>
bool ParseSpriteTag(const std::string& t, std::string& name, int& index, bool& flat) {
  // The length of "sprite", which Parse has matched before the call.
  size_t p = 6;
  name.clear();
  index = 0;
  flat = false;
  auto readValue = [&](std::string& v) {
    v.clear();
    if (p < t.size() && t[p] == '"') {
      size_t e = t.find('"', p + 1);
      if (e == std::string::npos) return false;
      v = t.substr(p + 1, e - p - 1);
      p = e + 1;
      return true;
    }
    while (p < t.size() && t[p] != ' ') v += t[p++];
    // An unquoted value must have at least one character, while a quoted one may be empty.
    return !v.empty();
  };
  bool any = false;
  if (p < t.size() && t[p] == '=') {
    ++p;
    bool quoted = p < t.size() && t[p] == '"';
    std::string v;
    if (!readValue(v)) return false;
    // A bare number counts through the whole table, a quoted one is a name: <sprite=3> leads to
    // At(3), <sprite="3"> to Find("3", 0).
    if (!quoted && ParseInt(v, index)) flat = true;
    else name = v;
    any = true;
  } else if (p < t.size() && t[p] != ' ') {
    // A longer word that merely starts with "sprite" is no sprite tag and stays in the text.
    return false;
  }
  while (p < t.size()) {
    if (t[p] == ' ') {
      ++p;
      continue;
    }
    size_t eq = t.find('=', p);
    if (eq == std::string::npos) return false;
    std::string key = t.substr(p, eq - p), v;
    p = eq + 1;
    if (!readValue(v)) return false;
    if (key == "index") {
      if (!ParseInt(v, index)) return false;
      // An index is flat only as long as no name is known, and a later name clears flat again, so
      // the two may come in either order. Other keys are read and ignored.
      if (name.empty()) flat = true;
    } else if (key == "name") {
      name = v;
      flat = false;
    }
    any = true;
  }
  return any;
}

// Splits at changes between blanks and other characters: "a  b\n" gives "a", "  ", "b" and a line
// break. Only the space counts as blank, so a tab stays inside its word.
void Words(const std::string& text, const RunStyle& style, std::vector<Token>& out, std::string& plain) {
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '\n') {
      Token t;
      t.newline = true;
      t.style = style;
      out.push_back(t);
      plain += '\n';
      ++i;
      continue;
    }
    bool space = text[i] == ' ';
    size_t j = i;
    while (j < text.size() && text[j] != '\n' && (text[j] == ' ') == space) ++j;
    Token t;
    t.text = text.substr(i, j - i);
    t.style = style;
    t.space = space;
    plain += t.text;
    out.push_back(std::move(t));
    i = j;
  }
}

void Parse(const TextBlock::Style& s, std::vector<Token>& out, std::string& plain) {
  static std::vector<Color> colors;  // the open tags' stacks, their room kept
  static std::vector<int> sizes;
  // The bottom entry is the label's own style and is never popped, so back() is valid even with
  // too many closing tags. Alpha is 1 here because the label's opacity is applied in Draw.
  colors.assign(1, Color(s.color.r, s.color.g, s.color.b, 1));
  sizes.assign(1, s.fontSize);
  int bold = s.bold ? 1 : 0;
  auto style = [&] { return RunStyle{colors.back(), sizes.back(), bold > 0}; };
  std::string buf;
  auto flush = [&] {
    if (!buf.empty()) Words(buf, style(), out, plain);
    buf.clear();
  };
  std::string_view text = s.text;
  for (size_t i = 0; i < text.size(); ++i) {
    if (!s.richText || text[i] != '<') {
      buf += text[i];
      continue;
    }
    // A '<' that is never closed is an ordinary character.
    size_t close = text.find('>', i + 1);
    if (close == std::string::npos) {
      buf += text[i];
      continue;
    }
    std::string tag(text.substr(i + 1, close - i - 1));
    bool known = true;
    Color c;
    int n = 0;
    // The text so far must go out in the old style before the tag changes it.
    flush();
    // </b> does not go below the style's own weight, so it cannot turn off a label that is bold as
    // a whole. Sizes in tags are multiplied by tagScale, as the base size arrives already scaled:
    // <size=20> at 1.5 pushes 30. A colour or size that does not parse falls through to the
    // unknown case.
    if (tag == "b") ++bold;
    else if (tag == "/b") bold = std::max(s.bold ? 1 : 0, bold - 1);
    else if (tag.rfind("color=", 0) == 0 && ParseHexColor(tag.substr(6), c)) colors.push_back(c);
    else if (tag == "/color") {
      if (colors.size() > 1) colors.pop_back();
    } else if (tag.rfind("size=", 0) == 0 && ParseInt(tag.substr(5), n) && n > 0)
      sizes.push_back(std::max(1, static_cast<int>(std::lround(n * s.tagScale))));
    else if (tag == "/size") {
      if (sizes.size() > 1) sizes.pop_back();
    } else if (tag == "br") Words("\n", style(), out, plain);
    else if (tag.rfind("sprite", 0) == 0) {
      std::string name;
      int index = 0;
      bool flat = false;
      if (!ParseSpriteTag(tag, name, index, flat)) {
        known = false;
      } else {
        // With no table, or no match in it, the placeholder takes the sprite's place, so the text
        // keeps its flow.
        SpriteAsset* table = s.sprites ? s.sprites : SpriteAsset::Default().get();
        std::shared_ptr<Sprite> sp;
        if (table) sp = flat ? table->At(index) : table->Find(name, index);
        if (!sp) {
          if (!LoggedOnce("tag:" + tag)) Log::Warning("Label: no sprite for <" + tag + ">; showing the placeholder");
          sp = Sprite::Placeholder();
        }
        Token t;
        t.sprite = sp;
        t.style = style();
        out.push_back(std::move(t));
        // A sprite counts as one blank in the plain text. Build makes no pieces when the plain
        // text is empty, so without this a text of sprites alone would not show.
        plain += ' ';
      }
    } else {
      known = false;
    }
    // Unknown tags go back into the text with their brackets and are shown as typed.
    if (!known) buf += "<" + tag + ">";
    i = close;
  }
  flush();
}

// Falls back to the default font at the same size and weight. Null means the font engine did not
// start or neither font opens; Build then estimates the measures.
TTF_Font* FontFor(FontAsset* f, int size, bool bold) {
  if (!EnsureTtf()) return nullptr;
  FontAsset* font = f ? f : FontAsset::Default().get();
  TTF_Font* t = font->Get(size, bold);
  if (!t && font != FontAsset::Default().get()) t = FontAsset::Default()->Get(size, bold);
  return t;
}
}  // namespace

// ---------------------------------------------------------------- fonts and sprite tables

std::shared_ptr<FontAsset> FontAsset::Default() {
  static std::shared_ptr<FontAsset> f = std::make_shared<FontAsset>();
  return f;
}

FontAsset::~FontAsset() {
  // A font must not be closed after the engine has shut down, which can come before a static asset
  // such as the default one is destroyed.
  if (TTF_WasInit())
    for (auto& o : _open) TTF_CloseFont(o.font);
}

// Each size and weight is opened once and stays open until the asset is destroyed; the pointer
// remains the asset's. Sizes are clamped first, so 600 and 512 share one entry.
TTF_Font* FontAsset::Get(int size, bool bold) {
  size = std::clamp(size, 1, 512);
  for (auto& o : _open)
    if (o.size == size && o.bold == bold) return o.font;
  if (!EnsureTtf()) return nullptr;
  // A reference, so that a failure is stored in the asset: that weight's file is not tried again
  // at any size.
  bool& failed = bold ? _failedBold : _failedRegular;
  TTF_Font* font = nullptr;
  if (!failed) {
    const std::string& name = bold ? Bold : Regular;
    std::string path;
    if (name.find('/') == std::string::npos) path = kSystemFonts + name;
    else if (auto p = Resources::Resolve(name)) path = p->string();
    if (!path.empty()) font = TTF_OpenFont(path.c_str(), size);
    if (!font) {
      failed = true;
      if (!LoggedOnce("font:" + name)) Log::Error("Label: cannot open the font \"" + name + "\"");
    }
  }
  if (!font && bold && !_failedRegular) {  // no bold file: embolden the regular face
    // Serves as a test that the regular face opens. The recursion ends there, because this branch
    // needs bold.
    TTF_Font* regular = Get(size, false);
    if (regular) {
      const std::string& name = Regular;
      std::string path =
          name.find('/') == std::string::npos ? kSystemFonts + name : Resources::Resolve(name).value_or("").string();
      // A second handle on the same file: the style is set on the handle, and setting it on the
      // cached regular one would embolden regular text too.
      font = TTF_OpenFont(path.c_str(), size);
      if (font) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    }
  }
  // Stored under the weight asked for, so an emboldened regular face is found as bold next time.
  if (font) _open.push_back({size, bold, font});
  return font;
}

std::shared_ptr<Sprite> SpriteAsset::Find(const std::string& name, int index) const {
  // The first entry with the name decides: an index outside it gives null even if a later entry
  // has the same name.
  for (auto& e : Entries)
    if (e.Name == name) return index >= 0 && index < static_cast<int>(e.Sprites.size()) ? e.Sprites[index] : nullptr;
  return nullptr;
}

// Counts through the entries in order: with entries of 3 and 4 sprites, 5 becomes 5 - 3 = 2, the
// third sprite of the second entry.
std::shared_ptr<Sprite> SpriteAsset::At(int flat) const {
  if (flat < 0) return nullptr;
  for (auto& e : Entries) {
    if (flat < static_cast<int>(e.Sprites.size())) return e.Sprites[flat];
    flat -= static_cast<int>(e.Sprites.size());
  }
  return nullptr;
}

std::shared_ptr<SpriteAsset> SpriteAsset::Default() { return g_defaultSprites; }
void SpriteAsset::SetDefault(std::shared_ptr<SpriteAsset> a) { g_defaultSprites = std::move(a); }

// ---------------------------------------------------------------- text blocks

TextBlock::~TextBlock() {
  Release(_now);
  for (Layout& l : _recent) Release(l);
}

void TextBlock::Release(Layout& l) const {
  // SDL frees a renderer's textures along with it, so textures of an earlier generation must not
  // be destroyed again. Sprite textures are not the block's and are left alone.
  bool live = _generation == Renderer::Generation();
  for (auto& p : l.pieces)
    if (p.texture && live) DrawTape::DestroyTexture(p.texture);
  l.pieces.clear();
}

// Alpha is left out on purpose of the draw: a fading label keeps its layout and textures. Fonts
// and sprite tables compare by address. Any new style field that affects the layout belongs here.
bool TextBlock::Same(const Style& k, const Style& s) {
  return k.text == s.text && k.font == s.font && k.sprites == s.sprites && k.fontSize == s.fontSize &&
         k.tagScale == s.tagScale && k.color.r == s.color.r && k.color.g == s.color.g && k.color.b == s.color.b &&
         k.bold == s.bold && k.richText == s.richText && k.alignment == s.alignment && k.wrapWidth == s.wrapWidth &&
         k.lineSpacing == s.lineSpacing;
}

size_t TextBlock::RecentPixels() const {
  size_t n = 0;
  for (const Layout& l : _recent) n += l.pixels;
  return n;
}

// Puts the current layout at the end of the recent ones, which run from oldest to newest, and
// leaves _now for Build to overwrite.
void TextBlock::Keep() {
  Layout& now = _now;
  now.pixels = 0;
  for (const Piece& p : now.pieces)
    if (p.texture) now.pixels += static_cast<size_t>(p.w) * static_cast<size_t>(p.h);
  // A layout above the whole budget is freed at once; keeping it would push out all the others and
  // still not fit.
  if (now.pixels > kRecentPixels) {
    Release(now);
    return;
  }
  size_t pixels = RecentPixels();
  size_t drop = 0;  // the oldest ones let go
  while (drop < _recent.size() && (_recent.size() - drop >= kRecent || pixels + now.pixels > kRecentPixels)) {
    pixels -= _recent[drop].pixels;
    Release(_recent[drop++]);
  }
  if (drop == 0) {
    if (_recent.capacity() < kRecent) _recent.reserve(kRecent);
    _recent.push_back(std::move(now));
    now = Layout{};
    return;
  }
  // The current one takes the place of the last freed, the others freed are taken out, and it goes last.
  auto first = _recent.begin();
  // With A and B dropped from A B C D and N current: the swap gives A N C D, the erase N C D, the
  // rotation C D N. _now holds the emptied B, whose storage Build can use again.
  std::swap(now, first[static_cast<std::ptrdiff_t>(drop) - 1]);
  _recent.erase(first, first + static_cast<std::ptrdiff_t>(drop) - 1);
  std::rotate(_recent.begin(), _recent.begin() + 1, _recent.end());
}

// True means the layout is another one than before, whether built or brought back.
bool TextBlock::Update(const Style& s) {
  // A new generation needs a rebuild even for the same style: a piece gives up its font once
  // rasterised, so it could not make its texture again.
  if (_generation != Renderer::Generation()) {
    for (auto& p : _now.pieces) p.texture = nullptr;  // went with the old renderer
    _recent.clear();
    _valid = false;
  }
  if (_valid && Same(_now.key, s)) return false;
  if (!_valid) {
    for (Layout& l : _recent) Release(l);
    _recent.clear();
    Release(_now);
  } else {
    for (size_t i = _recent.size(); i-- > 0;) {
      if (!Same(_recent[i].key, s)) continue;
      // With N current and A B C kept, a match on B makes B current and leaves A N C, which the
      // rotation turns into A C N.
      std::swap(_now, _recent[i]);  // the current one goes last, the newest
      auto at = _recent.begin() + static_cast<std::ptrdiff_t>(i);
      std::rotate(at, at + 1, _recent.end());
      return true;
    }
    Keep();
  }
  Build(s);
  return true;
}

void TextBlock::Build(const Style& s) {
  Release(_now);
  _now.key = s;
  _valid = true;
  _generation = Renderer::Generation();
  _now.plain.clear();
  _now.w = _now.h = 0;
  ++_renders;
  // Shared by all blocks, as are the lines below, so Build must not run on two threads at once or
  // be entered again from within.
  static std::vector<Token> tokens;
  tokens.clear();
  Parse(s, tokens, _now.plain);

  // Measure.
  for (auto& t : tokens) {
    TTF_Font* f = FontFor(s.font, t.style.size, t.style.bold);
    // Without a font the measures are estimates: "abc" at size 20 is 3 * 20 * 0.5 = 30 wide, 24
    // high, with an ascent of 18.
    float skip = f ? static_cast<float>(TTF_FontLineSkip(f)) : t.style.size * 1.2f;
    float asc = f ? static_cast<float>(TTF_FontAscent(f)) : t.style.size * 0.9f;
    if (t.newline) {
      t.h = skip, t.ascent = asc;
    } else if (t.sprite) {
      // At size 20 a sprite is 22 high, with 18.7 of it above the baseline. One without a pixel
      // height counts as square.
      float h = t.style.size * 1.1f;
      float aspect =
          t.sprite->PixelHeight() > 0 ? static_cast<float>(t.sprite->PixelWidth()) / t.sprite->PixelHeight() : 1;
      t.w = h * aspect, t.h = h, t.ascent = h * 0.85f;
    } else {
      int w = 0, h = 0;
      if (f) TTF_SizeUTF8(f, t.text.c_str(), &w, &h);
      else w = static_cast<int>(t.text.size() * t.style.size * 0.5f);
      t.w = static_cast<float>(w), t.h = skip, t.ascent = asc;
    }
  }
  // Break into lines.
  struct Line {
    // Token indices, the end excluded. A line break belongs to the line it ends.
    size_t begin, end;
    float w = 0, h = 0, ascent = 0;
  };
  static std::vector<Line> lines;
  lines.clear();
  Line cur{0, 0};
  float x = 0;
  auto endLine = [&](size_t at) {
    cur.end = at;
    float w = 0, trailing = 0;
    for (size_t i = cur.begin; i < at; ++i) {
      if (tokens[i].newline) continue;
      w += tokens[i].w;
      trailing = tokens[i].space ? trailing + tokens[i].w : 0;
      cur.h = std::max(cur.h, tokens[i].h);
      cur.ascent = std::max(cur.ascent, tokens[i].ascent);
    }
    // A line without words or sprites takes the height of the base font, or of its line break if
    // that is taller. Empty text thus still measures one line.
    if (cur.h == 0) {
      TTF_Font* f = FontFor(s.font, s.fontSize, s.bold);
      cur.h = f ? static_cast<float>(TTF_FontLineSkip(f)) : s.fontSize * 1.2f;
      cur.ascent = f ? static_cast<float>(TTF_FontAscent(f)) : s.fontSize * 0.9f;
      for (size_t i = cur.begin; i < at; ++i) cur.h = std::max(cur.h, tokens[i].h);
    }
    cur.w = w - trailing;
    lines.push_back(cur);
    cur = Line{at, at};
    x = 0;
  };
  for (size_t i = 0; i < tokens.size(); ++i) {
    Token& t = tokens[i];
    if (t.newline) {
      // One past the break, so that it falls into the line it ends. Text that ends in a break gets
      // one more, empty line from the last call below.
      endLine(i + 1);
      continue;
    }
    // Breaks only before a word and only if something precedes it, so a word wider than the limit
    // stays whole on its own line. At a limit of 100, a word of 60, a blank of 5 and a word of 50
    // make 115, so the second word moves down.
    if (s.wrapWidth > 0 && !t.space && x > 0 && x + t.w > s.wrapWidth) { endLine(i); }
    // Blanks after an explicit line break stay, as an indent. A finished line also means i > 0,
    // which tokens[i - 1] relies on.
    if (t.space && x == 0 && cur.begin == i && !lines.empty() && !tokens[i - 1].newline) {
      cur.begin = i + 1;  // a wrapped line does not start with blanks
      continue;
    }
    x += t.w;
  }
  endLine(tokens.size());
  float blockW = 0, blockH = 0;
  for (size_t li = 0; li < lines.size(); ++li) {
    blockW = std::max(blockW, lines[li].w);
    // Spacing applies between lines, not after the last: two lines of 20 at 1.5 make 30 + 20 = 50.
    blockH += li + 1 < lines.size() ? lines[li].h * s.lineSpacing : lines[li].h;
  }
  _now.lines = static_cast<int>(lines.size());
  _now.w = static_cast<int>(std::ceil(blockW));
  _now.h = static_cast<int>(std::ceil(blockH));
  if (_now.plain.empty()) return;

  // Make the pieces: runs of one style on one line become one texture.
  int halign = static_cast<int>(s.alignment) % 3;
  float y = 0;
  std::string chunk;
  for (auto& line : lines) {
    float lx = halign == 0 ? 0 : halign == 1 ? (blockW - line.w) / 2 : blockW - line.w;
    size_t i = line.begin;
    while (i < line.end) {
      Token& t = tokens[i];
      if (t.newline) {
        ++i;
        continue;
      }
      if (t.sprite) {
        // Lowering each piece by the difference in ascent puts all sizes on one baseline: in a
        // line with ascent 30, a piece with ascent 18 starts 12 lower.
        _now.pieces.push_back({nullptr, t.sprite, std::round(lx), std::round(y + line.ascent - t.ascent), t.w, t.h});
        lx += t.w;
        ++i;
        continue;
      }
      chunk.clear();
      size_t j = i;
      float w = 0;
      // Blanks of the same style join the run, so a plain line is a single texture; a sprite or a
      // change of style ends it.
      while (j < line.end && !tokens[j].newline && !tokens[j].sprite && tokens[j].style == t.style) {
        chunk += tokens[j].text;
        w += tokens[j].w;
        ++j;
      }
      TTF_Font* f = FontFor(s.font, t.style.size, t.style.bold);
      Piece p;
      // Pieces land on whole pixels: glyphs drawn at half a pixel lose columns to filtering.
      p.x = std::round(lx), p.y = std::round(y + line.ascent - t.ascent), p.w = w, p.h = t.h;
      // A run of blanks alone makes no piece, but still moves the pen by its width below.
      bool blank = chunk.find_first_not_of(' ') == std::string::npos;
      if (!f) {
        if (!blank) {
          p.sprite = Sprite::Placeholder();
          _now.pieces.push_back(p);
        }
      } else if (!blank) {
        // Measured now, rasterised when first drawn.
        int tw = 0, th = 0;
        // Measured again as a whole, since kerning can make it differ from the sum of its words.
        // The piece takes this size so that its texture is not stretched, while the pen moves by
        // the sum the line was broken with.
        if (TTF_SizeUTF8(f, chunk.c_str(), &tw, &th) == 0) {
          p.w = static_cast<float>(tw), p.h = static_cast<float>(th);
          p.text = chunk, p.font = f, p.color = t.style.color;
          _now.pieces.push_back(std::move(p));
        }
      }
      lx += w;
      i = j;
    }
    y += line.h * s.lineSpacing;
  }
}

std::vector<Vec2> TextBlock::PieceOrigins() const {
  std::vector<Vec2> origins;
  for (const Piece& p : _now.pieces) origins.push_back({p.x, p.y});
  return origins;
}

void TextBlock::Raster(Piece& p, SDL_Renderer* r) {
  SDL_Color col{Byte(p.color.r), Byte(p.color.g), Byte(p.color.b), Byte(p.color.a)};
  // If either step fails the texture stays null, and Draw passes over the piece from then on.
  if (SDL_Surface* surf = TTF_RenderUTF8_Blended(p.font, p.text.c_str(), col)) {
    p.texture = SDL_CreateTextureFromSurface(r, surf);
    SDL_FreeSurface(surf);
    if (p.texture) SDL_SetTextureBlendMode(p.texture, SDL_BLENDMODE_BLEND);
    if (p.texture) SDL_SetTextureScaleMode(p.texture, SDL_ScaleModeLinear);
  }
  p.font = nullptr;  // tried once
}

void TextBlock::Draw(SDL_Renderer* r, float x, float y, float scale, float alpha) {
  // The pieces' textures are of no use to another generation; the next Update rebuilds them.
  if (!r || alpha <= 0 || _generation != Renderer::Generation()) return;
  Uint8 a = Byte(alpha);
  for (auto& p : _now.pieces) {
    SDL_FRect d{x + p.x * scale, y + p.y * scale, p.w * scale, p.h * scale};
    if (!p.texture && p.font) Raster(p, r);
    SDL_Texture* t = p.texture;
    if (!t && p.sprite) {
      t = p.sprite->TextureFor(static_cast<int>(std::lround(d.w)), static_cast<int>(std::lround(d.h)));
      // This texture belongs to the sprite and keeps whatever tint was last set on it, so the tint
      // is reset here, and the alpha below is set at every draw.
      if (t) SDL_SetTextureColorMod(t, 255, 255, 255);
    }
    if (!t) continue;
    SDL_SetTextureAlphaMod(t, a);
    DrawCalls::RenderCopyF(r, t, nullptr, &d);
  }
}

// ---------------------------------------------------------------- labels

const TextBlock::Style& Label::StyleFor(float scale, int wrap) {
  TextBlock::Style& s = _style;
  s.text = Text;  // reuses the string's room
  s.font = Font.get();
  s.sprites = SpriteAsset.get();
  // The scale goes into the font size, so glyphs are rasterised at their final size instead of
  // being stretched: 14 at scale 1.5 becomes 21.
  s.fontSize = std::max(1, static_cast<int>(std::lround(FontSize * scale)));
  s.tagScale = scale;
  s.color = Color * Tint();
  s.bold = Bold;
  s.richText = RichText;
  s.alignment = Alignment;
  s.wrapWidth = wrap;
  s.lineSpacing = LineSpacing;
  return s;
}

namespace {
float ScaleOf(const Component* c) {
  float s = std::fabs(c->GetTransform().LossyScale().y);
  // PreferredSize divides by this, so a scale near zero counts as 1.
  return s > 1e-4f ? s : 1;
}
}  // namespace

int Label::WrapWidth() const {
  RectTransform* rt = GetRectTransform();
  // In scaled pixels, like the font size; 0 turns wrapping off. DrawUI works out the same value,
  // so measuring and drawing share one layout.
  return WordWrap && rt ? static_cast<int>(std::lround(rt->WorldRect().width)) : 0;
}

Vec2 Label::PreferredSize() {
  float s = ScaleOf(this);
  _block.Update(StyleFor(s, WrapWidth()));
  // Back to the label's own units: a block 200 pixels wide at scale 2 is 100.
  return {_block.Width() / s, _block.Height() / s};
}

const TextBlock& Label::Block() {
  _block.Update(StyleFor(ScaleOf(this), WrapWidth()));
  return _block;
}

const std::string& Label::PlainText() {
  _block.Update(StyleFor(ScaleOf(this), WrapWidth()));
  return _block.PlainText();
}

void Label::DrawUI(const UiDrawContext& ctx) {
  RectTransform* rt = GetRectTransform();
  if (!rt || Text.empty()) return;
  float alpha = Color.a * Tint().a * ctx.alpha;
  if (alpha <= 0) return;
  Rect r = rt->WorldRect();
  float s = ScaleOf(this);
  _block.Update(StyleFor(s, WordWrap ? static_cast<int>(std::lround(r.width)) : 0));
  // The alignments run left to right, then top to bottom: 5 is column 2 and row 1, right and
  // middle.
  int h = static_cast<int>(Alignment) % 3, v = static_cast<int>(Alignment) / 3;
  float bw = static_cast<float>(_block.Width()), bh = static_cast<float>(_block.Height());
  float x = h == 0 ? r.x : h == 1 ? r.x + (r.width - bw) / 2 : r.x + r.width - bw;
  // The rectangle counts up from the bottom, the target down from the top: at height 600, a
  // rectangle at 100 that is 50 high has its top at 450.
  float top = ctx.height - (r.y + r.height);
  float y = v == 0 ? top : v == 1 ? top + (r.height - bh) / 2 : top + r.height - bh;
  // Whole pixels and scale 1 keep the textures from being filtered.
  _block.Draw(ctx.renderer, std::round(x), std::round(y), 1, alpha);
}

void WorldLabel::Draw(const RenderView& view) {
  if (Text.empty() || Color.a <= 0) return;
  Vec2 px;
  float ppu;
  if (!view.Project(GetTransform().Position(), px, ppu)) return;
  TextBlock::Style& s = _style;
  s.text = Text;
  s.font = Font.get();
  s.sprites = SpriteAsset.get();
  // Unlike a canvas label, the font size is not scaled: the text is rasterised once and stretched
  // by k, so moving or zooming the camera causes no new layout.
  s.fontSize = std::max(1, FontSize);
  s.color = Color;
  s.bold = Bold;
  s.richText = RichText;
  s.alignment = Alignment;
  _block.Update(s);
  // If Project gives 50 and PixelsPerUnit is 100, a scale of 2 makes k = 1. A PixelsPerUnit of
  // zero or less counts as 100.
  float k = ppu / (PixelsPerUnit > 0 ? PixelsPerUnit : 100) * std::fabs(GetTransform().LossyScale().y);
  float bw = _block.Width() * k, bh = _block.Height() * k;
  int h = static_cast<int>(Alignment) % 3, v = static_cast<int>(Alignment) / 3;
  // There is no rectangle here, so the alignment places the block about the projected point:
  // left-aligned text starts at it, right-aligned text ends at it.
  float x = h == 0 ? px.x : h == 1 ? px.x - bw / 2 : px.x - bw;
  float y = v == 0 ? px.y : v == 1 ? px.y - bh / 2 : px.y - bh;
  _block.Draw(view.renderer, x, y, k, Color.a);
}
