/*
 * Shows one modal panel over the rendered frame and closes it on input. Open stores a title, lines
 * and mode, and Attach hooks the renderer's GUI event and the window's input event on the first
 * call. From then on both handlers stay registered and test _open themselves. A timed screen
 * ignores input, so its owner moves the bar and calls Close. The texts live in a function static,
 * and the world reset registered in Get restores them together with the screen's state.
 */
#include "platform/services/ServiceScreen.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "platform/ui/Label.h"

namespace {
ServiceTexts& CurrentTexts() {
  static ServiceTexts texts;
  return texts;
}

// Draws a fan of 40 triangles around the centre, which is vertex 0; the rim takes vertices 1 to
// 40.
void FillCircle(SDL_Renderer* r, float cx, float cy, float radius, SDL_Color c) {
  constexpr int kSides = 40;
  SDL_Vertex v[kSides + 1];
  int indices[kSides * 3];
  v[0] = {{cx, cy}, c, {0, 0}};
  for (int i = 0; i < kSides; ++i) {
    float a = 2 * 3.14159265f * static_cast<float>(i) / kSides;
    v[i + 1] = {{cx + radius * std::cos(a), cy + radius * std::sin(a)}, c, {0, 0}};
    // The modulo closes the circle: for i = 39 the last corner is 40 % 40 + 1 = 1, the first rim
    // vertex again.
    indices[i * 3] = 0, indices[i * 3 + 1] = i + 1, indices[i * 3 + 2] = (i + 1) % kSides + 1;
  }
  SDL_RenderGeometry(r, nullptr, v, kSides + 1, indices, kSides * 3);
}

void ThickLine(SDL_Renderer* r, float x0, float y0, float x1, float y1, float width, SDL_Color c) {
  float dx = x1 - x0, dy = y1 - y0, length = std::sqrt(dx * dx + dy * dy);
  // A line without length has no direction, and the division below would be by zero.
  if (length <= 0) return;
  // Half the width along the line's normal. From (0,0) to (10,0) with width 2 this gives (0,1), so
  // the corners lie at y = 1 and y = -1.
  float nx = -dy / length * width / 2, ny = dx / length * width / 2;
  SDL_Vertex v[4] = {{{x0 + nx, y0 + ny}, c, {0, 0}},
                     {{x1 + nx, y1 + ny}, c, {0, 0}},
                     {{x1 - nx, y1 - ny}, c, {0, 0}},
                     {{x0 - nx, y0 - ny}, c, {0, 0}}};
  static const int indices[6] = {0, 1, 2, 0, 2, 3};
  SDL_RenderGeometry(r, nullptr, v, 4, indices, 6);
}
}  // namespace

void ServiceScreen::SetTexts(ServiceTexts pTexts) { CurrentTexts() = std::move(pTexts); }
const ServiceTexts& ServiceScreen::Texts() { return CurrentTexts(); }

ServiceScreen& ServiceScreen::Get() {
  static ServiceScreen s;
  // Closed without a word: whoever listened is gone with the world.
  static const WorldReset::On reset([] {
    ServiceScreen& screen = Get();
    // _attached keeps its value, so a later Open does not add the two handlers again.
    screen._open = screen._timed = false;
    screen._title.clear();
    screen._lines.clear();
    screen._progress = 0;
    screen.OnClosed.Clear();
    CurrentTexts() = ServiceTexts{};
  });
  return s;
}

// Opening over an open screen replaces its content without invoking OnClosed; the listeners stay
// for the next Close.
void ServiceScreen::Open(std::string pTitle, std::vector<std::string> pLines, bool pTimed) {
  _title = std::move(pTitle);
  _lines = std::move(pLines);
  _timed = pTimed;
  _progress = 0;
  _open = true;
  Attach();
  if (Engine::Options().headless) Log::Info(TextDump());
}

void ServiceScreen::Close() {
  if (!_open) return;
  // Cleared before the listeners run, so one of them can open the next screen, and a nested Close
  // returns at once.
  _open = false;
  OnClosed.Invoke();
}

std::string ServiceScreen::TextDump() const {
  std::string out = _title;
  for (auto& l : _lines) out += "\n  " + l;
  if (!_timed) out += "\n  (" + Texts().Close + ")";
  return out;
}

void ServiceScreen::Attach() {
  if (_attached) return;
  _attached = true;
  // Both handlers capture this, so the screen has to outlive the events; the instance from Get is
  // a static.
  Renderer::Get().OnGui.Add([this] { Draw(); });
  Window::Get().OnSdlEvent.Add([this](const SDL_Event& e) {
    if (!_open || _timed) return;
    if (e.type == SDL_MOUSEBUTTONUP || e.type == SDL_FINGERUP ||
        (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_ESCAPE))
      Close();
  });
}

void ServiceScreen::Draw() {
  if (!_open) return;
  SDL_Renderer* r = Renderer::Sdl();
  if (!r) return;
  int w = Renderer::Width(), h = Renderer::Height();
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(r, 0, 0, 0, 210);
  SDL_Rect all{0, 0, w, h};
  SDL_RenderFillRect(r, &all);
  SDL_Rect panel{w / 8, h / 10, w * 3 / 4, h * 4 / 5};
  SDL_SetRenderDrawColor(r, 34, 38, 58, 255);
  SDL_RenderFillRect(r, &panel);

  // Kept for the run: their textures go with the renderer.
  static TextBlock& title = *new TextBlock;
  static TextBlock& body = *new TextBlock;
  TextBlock::Style ts;
  ts.text = _title;
  ts.richText = false;
  // Sizes follow the window height with a floor: 720 gives 51, while a height under 182 gives 12.
  ts.fontSize = h / 14 > 12 ? h / 14 : 12;
  ts.alignment = TextAlignment::Top;
  title.Update(ts);
  title.Draw(r, panel.x + (panel.w - title.Width()) / 2.0f, panel.y + h / 40.0f, 1, 1);
  TextBlock::Style bs = ts;
  bs.text.clear();
  bs.richText = true;
  // At most 12 lines are drawn, though TextDump lists them all. They are joined with break tags,
  // which is why the body is rich text.
  for (size_t i = 0; i < _lines.size() && i < 12; ++i) bs.text += (i ? "<br>" : "") + _lines[i];
  bs.fontSize = h / 26 > 10 ? h / 26 : 10;
  bs.alignment = TextAlignment::TopLeft;
  // Nine tenths of the panel, which leaves a twentieth on each side with the left offset used in
  // Draw below.
  bs.wrapWidth = panel.w - panel.w / 10;
  body.Update(bs);
  body.Draw(r, panel.x + panel.w / 20.0f, panel.y + title.Height() + h / 20.0f, 1, 1);

  if (!_timed) {
    // A close mark in the corner and the hint under the list: the screen says how it goes away.
    float radius = std::max(10.0f, h / 26.0f);
    // The centre sits 1.6 radii in from both edges, so the circle keeps a gap of 0.6 radii to the
    // corner's sides.
    float cx = panel.x + panel.w - radius * 1.6f, cy = panel.y + radius * 1.6f;
    FillCircle(r, cx, cy, radius, SDL_Color{106, 88, 184, 255});
    float arm = radius * 0.42f, width = std::max(2.0f, radius * 0.2f);
    ThickLine(r, cx - arm, cy - arm, cx + arm, cy + arm, width, SDL_Color{255, 255, 255, 255});
    ThickLine(r, cx - arm, cy + arm, cx + arm, cy - arm, width, SDL_Color{255, 255, 255, 255});
    static TextBlock& hint = *new TextBlock;
    TextBlock::Style hs = ts;
    hs.text = Texts().Close;
    hs.richText = false;
    hs.fontSize = h / 30 > 10 ? h / 30 : 10;
    hs.color = Color(0.72f, 0.70f, 0.84f, 1);
    hint.Update(hs);
    hint.Draw(r, panel.x + (panel.w - hint.Width()) / 2.0f, panel.y + panel.h - hint.Height() - h / 40.0f, 1, 1);
  }
  if (_timed) {
    SDL_Rect bar{panel.x + panel.w / 20, panel.y + panel.h - h / 15, (panel.w * 9 / 10), h / 40};
    SDL_SetRenderDrawColor(r, 80, 80, 100, 255);
    SDL_RenderFillRect(r, &bar);
    // The same rectangle is narrowed and drawn over the full-width trough. Progress is clamped
    // first: 0.25 of 800 pixels fills 200, and 1.5 fills all 800.
    bar.w = static_cast<int>(bar.w * (_progress < 0 ? 0 : _progress > 1 ? 1 : _progress));
    SDL_SetRenderDrawColor(r, 240, 190, 40, 255);
    SDL_RenderFillRect(r, &bar);
  }
}
