/*
 * Turns SDL events and injected input into touches, keys and buttons that stay steady for a whole
 * frame. FeedEvent translates events into a queue, InputSystem::Input applies the queue once per
 * frame, and the query methods read the result from the shared state g. Apply refuses an event
 * that would change the same finger, key or button back within one frame; the queue then stops
 * there, which keeps the order of arrival and spreads quick taps over several frames. The mouse
 * position bypasses the queue and is updated as soon as its event arrives.
 */
#include "platform/input/Input.h"

#include <SDL.h>

#include <algorithm>

#include "platform/core/Time.h"
#include "platform/device/Screen.h"
#include "platform/render/Window.h"

namespace {
// One queued event of one of three kinds. For a mouse button, finger holds the button number and
// down the direction; phase and position matter to touches alone.
struct Pending {
  enum Kind { kTouch, kKey, kMouseButton } kind;
  int finger = 0;
  TouchPhase phase = TouchPhase::Began;
  Vec2 position{};
  int32_t key = 0;
  bool down = false;
};

struct State {
  std::vector<Touch> touches;
  std::vector<Pending> pending;
  // held lasts from press to release, while keyDown and keyUp describe the current frame and are
  // emptied at the next step.
  std::vector<int32_t> held, keyDown, keyUp;
  std::vector<int> changedFingers;  // fingers that began or ended this frame
  // Pairs SDL's finger ids with the small ids the game sees, from finger down to finger up.
  std::vector<std::pair<SDL_FingerID, int>> fingerMap;
  unsigned mouseHeld = 0, mouseDown = 0, mouseUp = 0;
  Vec2 mouse;
  bool enabled = true;
  bool mouseAsFinger = false;  // the left button is down as finger 0
} g;

Touch* Find(int finger) {
  for (auto& t : g.touches)
    if (t.FingerId == finger) return &t;
  return nullptr;
}

bool Contains(const std::vector<int32_t>& v, int32_t k) { return std::find(v.begin(), v.end(), k) != v.end(); }

// SDL window coordinates (y down) to output pixels (y up).
Vec2 FromWindow(Uint32 windowId, float x, float y) {
  int ww = 0, wh = 0;
  if (SDL_Window* w = SDL_GetWindowFromID(windowId)) {
    if (w == Window::Sdl()) Window::ShownSize(ww, wh);  // what the display shows of it
    else SDL_GetWindowSize(w, &ww, &wh);
  }
  float sw = static_cast<float>(Screen::Width()), sh = static_cast<float>(Screen::Height());
  // Scales window units to output pixels: a window 800 wide on a 1600 pixel output gives 2, so x =
  // 100 becomes 200. An unknown window size leaves the scale at 1.
  float kx = ww > 0 ? sw / ww : 1, ky = wh > 0 ? sh / wh : 1;
  return {x * kx, sh - y * ky};
}

// Finds the lowest id that nothing uses. The queue counts too: a lifted finger is unmapped while
// its Ended may still be waiting, and a new finger given that id would be mixed up with the old
// touch.
int FreeFingerId() {
  for (int id = 0;; ++id) {
    bool used = Find(id) != nullptr || (id == 0 && g.mouseAsFinger);
    for (auto& [sdl, mine] : g.fingerMap) used = used || mine == id;
    for (auto& p : g.pending) used = used || (p.kind == Pending::kTouch && p.finger == id);
    if (!used) return id;
  }
}

int MapFinger(SDL_FingerID f, bool create) {
  for (auto& [sdl, mine] : g.fingerMap)
    if (sdl == f) return mine;
  // Moves and lifts of a finger without a recorded press, for example one still down after a world
  // reset, get -1 and are dropped by the caller.
  if (!create) return -1;
  int id = FreeFingerId();
  g.fingerMap.push_back({f, id});
  return id;
}

void UnmapFinger(SDL_FingerID f) {
  std::erase_if(g.fingerMap, [f](auto& e) { return e.first == f; });
}

// Applies one event; false when it must wait for the next frame.
bool Apply(const Pending& p) {
  switch (p.kind) {
    case Pending::kTouch: {
      bool changes = p.phase == TouchPhase::Began || p.phase == TouchPhase::Ended || p.phase == TouchPhase::Canceled;
      bool changed = std::find(g.changedFingers.begin(), g.changedFingers.end(), p.finger) != g.changedFingers.end();
      // One beginning or end per finger and frame; a second one waits, so the game can see the
      // first.
      if (changes && changed) return false;
      Touch* t = Find(p.finger);
      if (p.phase == TouchPhase::Began) {
        if (t) {  // a finger that never ended: treat as a move
          t->DeltaPosition += p.position - t->Position;
          t->Position = p.position;
          if (t->Phase == TouchPhase::Stationary) t->Phase = TouchPhase::Moved;
          return true;
        }
        Touch n;
        n.FingerId = p.finger;
        // RawPosition is written here and left alone by later moves, so it keeps the starting
        // point.
        n.Position = n.RawPosition = p.position;
        n.Phase = TouchPhase::Began;
        g.touches.push_back(n);
        g.changedFingers.push_back(p.finger);
        return true;
      }
      // Reported as applied although nothing happens: returning false would block the queue for
      // good, as this finger has no touch to wait for.
      if (!t) return true;
      // Several moves in a frame add up: from x = 10 to 14 and then to 20 gives a delta of 10.
      t->DeltaPosition += p.position - t->Position;
      t->Position = p.position;
      if (p.phase == TouchPhase::Moved || p.phase == TouchPhase::Stationary) {
        // A touch that began in this frame stays Began even if it also moves; its delta still
        // shows the motion.
        if (t->Phase == TouchPhase::Stationary && p.phase == TouchPhase::Moved) t->Phase = TouchPhase::Moved;
        return true;
      }
      t->Phase = p.phase;
      g.changedFingers.push_back(p.finger);
      return true;
    }
    case Pending::kKey:
      if (p.down) {
        // A press right after a release in the same frame waits, as otherwise keyUp and keyDown
        // would both hold the key.
        if (Contains(g.keyUp, p.key)) return false;
        // A second press without a release between changes nothing, so GetKeyDown does not fire
        // again.
        if (!Contains(g.held, p.key)) {
          g.held.push_back(p.key);
          g.keyDown.push_back(p.key);
        }
      } else {
        if (Contains(g.keyDown, p.key)) return false;
        if (Contains(g.held, p.key)) {
          std::erase(g.held, p.key);
          g.keyUp.push_back(p.key);
        }
      }
      return true;
    case Pending::kMouseButton: {
      // Buttons are kept as bits, 1 for button 0, 2 for button 1 and 4 for button 2, and follow
      // the same waiting rule as keys.
      unsigned bit = 1u << p.finger;
      if (p.down) {
        if (g.mouseUp & bit) return false;
        if (!(g.mouseHeld & bit)) g.mouseDown |= bit;
        g.mouseHeld |= bit;
      } else {
        if (g.mouseDown & bit) return false;
        if (g.mouseHeld & bit) g.mouseUp |= bit;
        g.mouseHeld &= ~bit;
      }
      return true;
    }
  }
  return true;
}
}  // namespace

void Input::Install() { Engine::AddSystem(&InputSystem::Get()); }

InputSystem& InputSystem::Get() {
  static InputSystem s;
  return s;
}

void InputSystem::Input() {
  // Polled before the queue is applied, so events that have just arrived can count in this very
  // frame.
  if (Window::IsOpen()) Window::Get().PollEvents(&Input::FeedEvent);
  // Nothing held, pressed, changed or waiting: the frame has nothing to step.
  if (g.touches.empty() && g.pending.empty() && g.keyDown.empty() && g.keyUp.empty() && g.changedFingers.empty() &&
      !g.mouseDown && !g.mouseUp)
    return;
  // Finished touches stayed visible for one frame and go now. This has to precede the loop below,
  // which overwrites the phase that marks them.
  std::erase_if(g.touches,
                [](const Touch& t) { return t.Phase == TouchPhase::Ended || t.Phase == TouchPhase::Canceled; });
  float dt = Time::UnscaledDeltaTime();
  for (auto& t : g.touches) {
    t.Phase = TouchPhase::Stationary;
    t.DeltaPosition = {};
    t.DeltaTime = dt;
  }
  // Cleared before Apply runs, because Apply consults these lists to decide what must wait.
  g.keyDown.clear();
  g.keyUp.clear();
  g.changedFingers.clear();
  g.mouseDown = g.mouseUp = 0;
  // Stops at the first refusal and leaves everything behind it queued. Press, release and press of
  // one key in a single burst thus take three frames: down, up, down.
  size_t used = 0;
  while (used < g.pending.size() && Apply(g.pending[used])) ++used;
  g.pending.erase(g.pending.begin(), g.pending.begin() + static_cast<long>(used));
}

// Also forgets keys and buttons that are physically down: they read as up until pressed again, and
// their late release is ignored. The mouse position is kept.
void InputSystem::OnWorldReset() {
  g.touches.clear();
  g.pending.clear();
  g.held.clear();
  g.keyDown.clear();
  g.keyUp.clear();
  g.changedFingers.clear();
  g.fingerMap.clear();
  g.mouseHeld = g.mouseDown = g.mouseUp = 0;
  g.mouseAsFinger = false;
  g.enabled = true;
}

int Input::TouchCount() { return static_cast<int>(g.touches.size()); }
const Touch& Input::GetTouch(int i) {
  // An index out of range yields this default touch, so the returned reference stays valid.
  static const Touch none{};
  return i >= 0 && i < TouchCount() ? g.touches[i] : none;
}
std::span<const Touch> Input::Touches() { return g.touches; }
const Touch* Input::FindTouch(int finger) { return Find(finger); }

bool Input::Enabled() { return g.enabled; }
void Input::SetEnabled(bool enabled) {
  if (enabled == g.enabled) return;
  g.enabled = enabled;
  if (!enabled) {
    // Waiting touch events are discarded first, then each current touch is queued as Canceled. The
    // game therefore sees the cancellation in a later Input step, not during this call.
    std::erase_if(g.pending, [](const Pending& p) { return p.kind == Pending::kTouch; });
    for (auto& t : g.touches) g.pending.push_back({Pending::kTouch, t.FingerId, TouchPhase::Canceled, t.Position});
    g.mouseAsFinger = false;
  }
}

bool Input::GetKey(int32_t k) { return Contains(g.held, k); }
bool Input::GetKeyDown(int32_t k) { return Contains(g.keyDown, k); }
bool Input::GetKeyUp(int32_t k) { return Contains(g.keyUp, k); }
bool Input::AnyKeyDown() { return !g.keyDown.empty() || g.mouseDown != 0; }

Vec2 Input::MousePosition() { return g.mouse; }
// The range test comes first because shifting by a negative or too large count is undefined.
bool Input::GetMouseButton(int b) { return b >= 0 && b < 8 && (g.mouseHeld >> b) & 1u; }
bool Input::GetMouseButtonDown(int b) { return b >= 0 && b < 8 && (g.mouseDown >> b) & 1u; }
bool Input::GetMouseButtonUp(int b) { return b >= 0 && b < 8 && (g.mouseUp >> b) & 1u; }

void Input::InjectTouch(int finger, TouchPhase phase, Vec2 position) {
  Install();
  if (!g.enabled) return;
  g.pending.push_back({Pending::kTouch, finger, phase, position});
}

void Input::InjectKey(int32_t key, bool down) {
  Install();
  Pending p{Pending::kKey};
  p.key = key;
  p.down = down;
  g.pending.push_back(p);
}

void Input::FeedEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      // The system's auto-repeat is dropped; a held key is already covered by GetKey.
      if (e.key.repeat) return;
      InjectKey(e.key.keysym.sym, e.type == SDL_KEYDOWN);
      return;
    case SDL_MOUSEMOTION: {
      // SDL also makes mouse events out of touches; those fingers arrive through the finger events
      // below.
      if (e.motion.which == SDL_TOUCH_MOUSEID) return;
      g.mouse = FromWindow(e.motion.windowID, static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
      if (g.mouseAsFinger) InjectTouch(0, TouchPhase::Moved, g.mouse);
      return;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) return;  // already seen as a finger
      bool down = e.type == SDL_MOUSEBUTTONDOWN;
      g.mouse = FromWindow(e.button.windowID, static_cast<float>(e.button.x), static_cast<float>(e.button.y));
      // Buttons other than left and right all share number 2.
      int button = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1 : 2;
      Pending p{Pending::kMouseButton, button};
      p.down = down;
      g.pending.push_back(p);
      if (button != 0) return;
      // The left button also plays finger 0 while input is on. The flag remembers that Began was
      // sent, so the release sends Ended just for a press that counted as a finger.
      if (down && !g.mouseAsFinger && g.enabled) {
        if (Find(0)) return;  // a real finger holds id 0
        InjectTouch(0, TouchPhase::Began, g.mouse);
        g.mouseAsFinger = true;
      } else if (!down && g.mouseAsFinger) {
        InjectTouch(0, TouchPhase::Ended, g.mouse);
        g.mouseAsFinger = false;
      }
      return;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return;  // the mouse, already finger 0
      // SDL gives finger positions from 0 to 1 with y down: y = 0.25 on a screen 1000 pixels high
      // becomes 750.
      Vec2 pos{e.tfinger.x * Screen::Width(), (1 - e.tfinger.y) * Screen::Height()};
      int id = MapFinger(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
      if (id < 0) return;
      TouchPhase phase = e.type == SDL_FINGERDOWN ? TouchPhase::Began
                         : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                                  : TouchPhase::Moved;
      InjectTouch(id, phase, pos);
      // Unmapped after the lift was sent under its id, so a later press with the same SDL id
      // starts a new touch.
      if (e.type == SDL_FINGERUP) UnmapFinger(e.tfinger.fingerId);
      return;
    }
    default: return;
  }
}
