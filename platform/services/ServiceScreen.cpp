#include "platform/services/ServiceScreen.h"

#include <SDL.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "platform/ui/Label.h"

ServiceScreen& ServiceScreen::Get() {
  static ServiceScreen s;
  // Closed without a word: whoever listened is gone with the world.
  static const WorldReset::On reset([] {
    ServiceScreen& screen = Get();
    screen._open = screen._timed = false;
    screen._title.clear();
    screen._lines.clear();
    screen._progress = 0;
    screen.OnClosed.Clear();
  });
  return s;
}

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
  _open = false;
  OnClosed.Invoke();
}

std::string ServiceScreen::TextDump() const {
  std::string out = _title;
  for (auto& l : _lines) out += "\n  " + l;
  return out;
}

void ServiceScreen::Attach() {
  if (_attached) return;
  _attached = true;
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
  ts.fontSize = h / 14 > 12 ? h / 14 : 12;
  ts.alignment = TextAlignment::Top;
  title.Update(ts);
  title.Draw(r, panel.x + (panel.w - title.Width()) / 2.0f, panel.y + h / 40.0f, 1, 1);
  TextBlock::Style bs = ts;
  bs.text.clear();
  bs.richText = true;
  for (size_t i = 0; i < _lines.size() && i < 12; ++i) bs.text += (i ? "<br>" : "") + _lines[i];
  bs.fontSize = h / 26 > 10 ? h / 26 : 10;
  bs.alignment = TextAlignment::TopLeft;
  bs.wrapWidth = panel.w - panel.w / 10;
  body.Update(bs);
  body.Draw(r, panel.x + panel.w / 20.0f, panel.y + title.Height() + h / 20.0f, 1, 1);

  if (_timed) {
    SDL_Rect bar{panel.x + panel.w / 20, panel.y + panel.h - h / 15, (panel.w * 9 / 10), h / 40};
    SDL_SetRenderDrawColor(r, 80, 80, 100, 255);
    SDL_RenderFillRect(r, &bar);
    bar.w = static_cast<int>(bar.w * (_progress < 0 ? 0 : _progress > 1 ? 1 : _progress));
    SDL_SetRenderDrawColor(r, 240, 190, 40, 255);
    SDL_RenderFillRect(r, &bar);
  }
}
