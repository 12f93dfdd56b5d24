/*
 * Records SDL draw calls on a tape and plays them later. Record makes a tape the current one for
 * its thread; from then on the DrawCalls functions append commands to it instead of calling SDL.
 * Play sorts the items by place, then plays each item's range of commands followed by its look.
 * Tapes outlive the calls they record, so textures are pinned and sprites held in shared tables
 * until Clear gives them back, which also starts a new filling number.
 */
#include "platform/render/DrawTape.h"

#include <algorithm>
#include <utility>

#include "platform/render/FrameDeveloper.h"
#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"

namespace {
thread_local DrawTape* g_recording = nullptr;  // a frame developer plays tapes on a thread of its own

// Textures named by tapes, with how many name them and whether their owner let them go meanwhile.
struct Pin {
  SDL_Texture* texture;
  int tapes;
  // Set by DestroyTexture while tapes still name the texture; the last UnpinTexture then destroys
  // it.
  bool released;
};

// The pins of the current renderer (those of a renderer gone died with its textures). Never freed: a
// tape may be cleared while the program ends.
std::vector<Pin>& Pins() {
  static auto* pins = new std::vector<Pin>();
  static uint64_t generation = 0;
  // Checked on every access, because a new renderer may reuse an old texture's address and a stale
  // pin would then match it.
  if (generation != Renderer::Generation()) {
    pins->clear();
    generation = Renderer::Generation();
  }
  return *pins;
}

// Counts tapes, not uses: a tape's _seen set lets it pin a texture only once.
void PinTexture(SDL_Texture* pTexture) {
  auto& pins = Pins();
  for (Pin& p : pins)
    if (p.texture == pTexture) {
      ++p.tapes;
      return;
    }
  pins.push_back({pTexture, 1, false});
}

// If two tapes name a texture and its owner destroys it, the first tape to clear lowers the count
// from 2 to 1 and leaves it; the second brings it to 0 and destroys it. A texture without a pin is
// ignored.
void UnpinTexture(SDL_Texture* pTexture) {
  auto& pins = Pins();
  for (size_t i = 0; i < pins.size(); ++i) {
    if (pins[i].texture != pTexture) continue;
    if (--pins[i].tapes > 0) return;
    if (pins[i].released) SDL_DestroyTexture(pTexture);
    // The last pin fills the gap, as their order does not matter.
    pins[i] = pins.back();
    pins.pop_back();
    return;
  }
}
// A first-in first-out queue over a vector that keeps its memory: refilled alike, it allocates nothing.
template <typename T> struct Queue {
  std::vector<T> items;
  // Index of the front item; those before it are popped but still in the vector.
  size_t head = 0;
  bool Empty() const { return head == items.size(); }
  T& Front() { return items[head]; }
  void Push(const T& pItem) { items.push_back(pItem); }
  // Popping moves head instead of the items. Once at least 64 are popped and they make up half the
  // vector, the rest slides down: with head 64 of 100, 36 items move. A move therefore never
  // shifts more items than were popped.
  void Pop() {
    if (++head == items.size()) {
      items.clear();
      head = 0;
    } else if (head >= 64 && head * 2 >= items.size()) {
      items.erase(items.begin(), items.begin() + static_cast<std::ptrdiff_t>(head));
      head = 0;
    }
  }
  void Clear() {
    items.clear();
    head = 0;
  }
};

// The sprites the renderers' holds keep for the tapes (SpriteHold), a slot each. Never freed, as the pins.
struct SpriteHolds {
  // A hold refers to its sprite by index here, so entries must not move while their slots are in
  // use.
  std::vector<std::shared_ptr<Sprite>> slots;
  std::vector<uint32_t> free;
  struct Retired {
    uint64_t last;  // the last filling that may name its sprite
    uint32_t slot;
  };
  Queue<Retired> retired;  // holds their renderers moved on from, oldest first
  Queue<uint64_t> filled;  // the fillings of the tapes not cleared since, oldest first; 0 once cleared

  uint32_t Take(const std::shared_ptr<Sprite>& pSprite) {
    if (free.empty()) {
      slots.push_back(pSprite);
      // At most one free entry exists per slot, so with this capacity the push in LetGo cannot
      // allocate.
      free.reserve(slots.capacity());  // a slot let go is kept without a block
      return static_cast<uint32_t>(slots.size() - 1);
    }
    uint32_t slot = free.back();
    free.pop_back();
    slots[slot] = pSprite;
    return slot;
  }
  void LetGo(uint32_t pSlot) {
    free.push_back(pSlot);
    // Destroyed when the function returns. By then the slot is empty and listed as free, so
    // anything the sprite's destructor triggers finds the tables consistent.
    std::shared_ptr<Sprite> gone = std::move(slots[pSlot]);  // the sprite may go with it
  }
  // Drops cleared entries from the front as it looks. With nothing filled it returns the largest
  // value, so that every hold compares as older.
  uint64_t OldestFilled() {
    while (!filled.Empty() && filled.Front() == 0) filled.Pop();
    return filled.Empty() ? UINT64_MAX : filled.Front();
  }
  // Lets the slot go at once if no filling still waiting can name it, else queues it. With 7 in
  // front, a hold last named in 6 goes now and one last named in 7 waits.
  void Retire(uint32_t pSlot, uint64_t pLast) {
    if (pLast < OldestFilled()) return LetGo(pSlot);
    // A lower number is raised to that of the entry before it: 8 after 9 is stored as 9. This can
    // only delay a release, never bring it forward.
    if (!retired.Empty()) pLast = std::max(pLast, retired.items.back().last);  // kept in order
    retired.Push({pLast, pSlot});
  }
  // After a tape is cleared: the holds no tape may name any more are let go; all of them once no tape
  // is filled (true then: the holds taken before hold nothing).
  bool Cleared() {
    uint64_t oldest = OldestFilled();
    if (oldest == UINT64_MAX) {
      // Slot numbers start from zero again after this, which is why the caller must change the
      // epoch.
      retired.Clear();
      free.clear();
      for (auto& s : slots) std::shared_ptr<Sprite> gone = std::move(s);
      slots.clear();
      return true;
    }
    // May stop at the first hold still needed, because Retire keeps the numbers from falling.
    for (; !retired.Empty() && retired.Front().last < oldest; retired.Pop()) LetGo(retired.Front().slot);
    return false;
  }
};

SpriteHolds& Holds() {
  static auto* holds = [] {
    auto* h = new SpriteHolds();
    h->slots.reserve(1024);  // room for a busy scene's sprites, so that holding one seldom allocates
    h->free.reserve(1024);
    return h;
  }();
  return *holds;
}

// The last filling number handed out. It is raised before use, so no filling is numbered 0 and
// that value can mark a cleared entry.
uint64_t g_takes = 0;
}  // namespace

SpriteHold::~SpriteHold() {
  // The hold does not know which tapes name its sprite, so it assumes the newest filling might.
  // After an epoch change its slot may belong to another sprite and must not be retired.
  if (_sprite && _epoch == DrawTape::_holdEpoch) Holds().Retire(_slot, g_takes);
}

// A renderer is kept once in a filling: the sprite it named until now, no later than the last one.
void DrawTape::HoldAnother(const std::shared_ptr<Sprite>& pSprite, SpriteHold& pHold) {
  SpriteHolds& holds = Holds();
  // The filling has to be listed before a slot is taken, or another tape's Clear could find
  // nothing filled and empty all slots.
  if (!_filled) Filled();
  // This tape names the new sprite instead, so only earlier fillings can need the old one. In
  // filling 8 it is retired with 7, and goes at once if no filling before 8 is waiting.
  if (pHold._sprite && pHold._epoch == _holdEpoch) holds.Retire(pHold._slot, _take - 1);
  pHold._sprite = pSprite.get();
  pHold._epoch = _holdEpoch;
  // A null sprite takes no slot; _sprite is then null, which keeps the destructor and the next
  // call from retiring one.
  if (pSprite) pHold._slot = holds.Take(pSprite);
}

void DrawTape::Filled() {
  _filled = true;
  Holds().filled.Push(_take);
}

// A texture that tapes still name is only marked, so that they can be played; one without a pin is
// destroyed at once.
void DrawTape::DestroyTexture(SDL_Texture* pTexture) {
  if (!pTexture) return;
  for (Pin& p : Pins())
    if (p.texture == pTexture) {
      p.released = true;
      return;
    }
  SDL_DestroyTexture(pTexture);
}

DrawTape::DrawTape() : _take(++g_takes) {}

DrawTape::~DrawTape() {
  // Otherwise later draw calls on this thread would be written to a tape that is gone.
  if (g_recording == this) g_recording = nullptr;
  Clear();
}

// Finds the slot that holds the pointer, or the empty one where it belongs, by stepping on from
// its hash and wrapping at the end. The mask needs a table size that is a power of two, and the
// loop ends only because Insert keeps at least half the slots empty. The table must not be empty.
size_t PointerSet::Slot(const void* p) const {
  size_t mask = _slots.size() - 1;
  // The low bits are shifted out first, as alignment makes them alike in most pointers.
  size_t i = (reinterpret_cast<uintptr_t>(p) >> 4) * 0x9e3779b97f4a7c15ull >> 20 & mask;
  while (_slots[i] && _slots[i] != p) i = (i + 1) & mask;
  return i;
}

// Returns true only if the pointer was not yet in the set. Null marks an empty slot, so callers
// must not insert it.
bool PointerSet::Insert(const void* p) {
  if (!_slots.empty()) {
    size_t i = Slot(p);
    if (_slots[i]) return false;
    // At most half full: 64 slots take 32 pointers, and the 33rd doubles the table to 128.
    if ((_count + 1) * 2 <= _slots.size()) {
      _slots[i] = p;
      ++_count;
      return true;
    }
  }
  // Grown to twice what it holds, never shrunk: a set refilled alike allocates nothing.
  std::vector<const void*> old(std::max<size_t>(64, _slots.size() * 2), nullptr);
  // After the swap old holds the former entries. They are inserted afresh because a slot depends
  // on the table's size.
  old.swap(_slots);
  for (const void* q : old)
    if (q) _slots[Slot(q)] = q;
  _slots[Slot(p)] = p;
  ++_count;
  return true;
}

void PointerSet::Clear() {
  if (_count) std::fill(_slots.begin(), _slots.end(), nullptr);
  _count = 0;
}

void DrawTape::Clear() {
  // Kept for FetchForRefill. Clearing a tape that is already empty leaves the earlier sizes alone.
  if (_used) _lastUsed = _used;
  if (!_items.empty()) _lastItems = _items.size();
  // The pins of another generation went with their renderer; unpinning by address now could hit a
  // new texture.
  if (_generation == Renderer::Generation())
    for (SDL_Texture* t : _textures) UnpinTexture(t);
  _textures.clear();
  _seen.Clear();
  _commands.clear();
  _vertices.clear();
  _indices.clear();
  _items.clear();
  _decisions.clear();
  _placing = _placeItem = false;
  _after = 0;
  _used = 0;
  _looks = 0;
  _eye = RenderEye{};
  if (_filled) {
    _filled = false;
    SpriteHolds& holds = Holds();
    auto& takes = holds.filled.items;
    for (size_t i = holds.filled.head; i < takes.size(); ++i)  // mostly the first: tapes go as they came
      if (takes[i] == _take) {
        // Zeroed in place instead of erased, so the rest of the queue stays put; OldestFilled
        // drops it once it reaches the front.
        takes[i] = 0;
        break;
      }
    // All slots were emptied, so slot numbers that holds took under the old epoch become invalid.
    if (holds.Cleared()) ++_holdEpoch;
  }
  // Each filling gets its own number, which lets Retire tell what this tape named before from what
  // it names next.
  _take = ++g_takes;
}

// Never deleted, so it can still be used while the program ends.
Event<>& DrawTape::RendererEnding() {
  static auto* ending = new Event<>();
  return *ending;
}

void DrawTape::Reserve(size_t pCommands, size_t pLooks, size_t pLookWords) {
  _commands.reserve(pCommands);
  _items.reserve(pCommands + pLooks);
  _decisions.reserve(pLooks);
  // The buffer is replaced without copying, so this is done only while it holds no looks.
  if (_used == 0 && _room < pLookWords) {
    _bytes = std::make_unique_for_overwrite<uint64_t[]>(pLookWords);
    _room = pLookWords;
  }
}

// An item without a draw function: Play runs its commands and then goes on to the next.
void DrawTape::KeepCallsPlace(uint32_t pTo) { _items.push_back({_place, _placeFrom, pTo, 0, nullptr}); }

void DrawTape::EndPlaces() {
  if (_placing) ClosePlace();
  _placing = false;
  // Commands from here on belong to no place and are played after all the items.
  _after = _commands.size();
  if (_decisions.empty()) return;
  // Decisions run in the order their items will be drawn. They refer to items by index, so this
  // has to happen before Play sorts _items.
  std::sort(_decisions.begin(), _decisions.end(),
            [this](const Decision& a, const Decision& b) { return DrawsBefore(_items[a.item], _items[b.item]); });
  RenderView view = View();
  for (const Decision& d : _decisions) d.decide(_bytes.get() + d.look, view, *this);
  _decisions.clear();
}

RenderView DrawTape::View() const { return {Renderer::Sdl(), nullptr, _viewW, _viewH, _eye}; }

// Compares layer, order, depth and sequence in turn. A remaining tie goes to the item whose
// commands were recorded first, since std::sort does not keep the order of equal elements.
bool DrawTape::DrawsBefore(const Item& a, const Item& b) {
  if (a.place.layer != b.place.layer) return a.place.layer < b.place.layer;
  if (a.place.order != b.place.order) return a.place.order < b.place.order;
  if (a.place.z != b.place.z) return a.place.z > b.place.z;  // farther first
  if (a.place.sequence != b.place.sequence) return a.place.sequence < b.place.sequence;
  return a.from < b.from;
}

// Asks the processor to load the memory the next filling will write, in steps of 64 bytes. The
// last filling's size is the estimate, limited to what is allocated. It is only a hint and changes
// no data.
void DrawTape::FetchForRefill() const {
  auto fetch = [](const void* p, size_t bytes) {
    for (size_t i = 0; i < bytes; i += 64) __builtin_prefetch(static_cast<const char*>(p) + i, 1);
  };
  fetch(_bytes.get(), std::min(_lastUsed, _room) * 8);
  fetch(_items.data(), std::min(_lastItems, _items.capacity()) * sizeof(Item));
}

void DrawTape::HoldTexture(SDL_Texture* pTexture) {
  // A texture already seen is pinned already; Clear unpins each one once, so the counts have to
  // match.
  if (!pTexture || !_seen.Insert(pTexture)) return;
  _textures.push_back(pTexture);
  PinTexture(pTexture);
}

void DrawTape::SetView(const RenderEye& pEye, int pWidth, int pHeight) {
  _eye = pEye;
  _viewW = pWidth;
  _viewH = pHeight;
}

// Reserves space for a look's data and adds the item that draws it. Items store offsets, not
// addresses, because the buffer moves when it grows; the returned pointer is good only until then.
void* DrawTape::KeepLookElse(KeptDraw pDraw, size_t pBytes) {
  // Rounded up to whole 8-byte words: 20 bytes take 3 words.
  size_t words = (pBytes + 7) / 8;
  if (_used + words > _room) {  // grown to twice, never shrunk
    size_t room = std::max({_room * 2, _used + words, size_t{512}});
    auto grown = std::make_unique_for_overwrite<uint64_t[]>(room);
    if (_used) std::memcpy(grown.get(), _bytes.get(), _used * 8);
    _bytes = std::move(grown);
    _room = room;
  }
  void* at = _bytes.get() + _used;
  uint32_t here = static_cast<uint32_t>(_commands.size());
  if (_placing && !_placeItem) {  // the place's item, from its first call
    _items.push_back({_place, _placeFrom, here, static_cast<uint32_t>(_used), pDraw});
    _placeItem = true;
  } else {  // a second look, or one outside the places: a place of its own after the last
    if (_placing) _items.back().to = here;
    _items.push_back({_placing ? _place : Place{0, 0, 0, 0}, here, here, static_cast<uint32_t>(_used), pDraw});
  }
  _used += words;
  ++_looks;
  return at;
}

// The recorded textures belong to the renderer of that generation and mean nothing to another.
bool DrawTape::Playable() const { return _generation == Renderer::Generation() && Renderer::Sdl(); }

DrawTape* DrawTape::Recording() { return g_recording; }

// Null ends the recording; any other tape is emptied and started afresh.
void DrawTape::Record(DrawTape* pTape) {
  g_recording = pTape;
  if (!pTape) return;
  // Must come before the generation is updated, because Clear uses the old one to decide whether
  // its textures are still pinned.
  pTape->Clear();
  pTape->_generation = Renderer::Generation();
  if (SDL_Renderer* r = Renderer::Sdl()) {
    uint8_t c[4] = {0, 0, 0, 0};
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    SDL_GetRenderDrawColor(r, &c[0], &c[1], &c[2], &c[3]);
    SDL_GetRenderDrawBlendMode(r, &blend);
    // The current colour and blend mode become the first commands, so playing starts from the
    // state the recording started from.
    pTape->DrawColor(c[0], c[1], c[2], c[3]);
    pTape->DrawBlend(blend);
  }
}

// The reference is good only until the next Push, which may move the commands.
DrawTape::Command& DrawTape::Push(Op pOp) {
  Command& c = _commands.emplace_back();
  c.op = pOp;
  return c;
}

// Notes the texture's colour, alpha and blend mode as they are now, since they may have changed by
// the time the tape is played. Null is allowed and stands for untextured geometry.
void DrawTape::Keep(Command& pCommand, SDL_Texture* pTexture) {
  pCommand.texture = pTexture;
  if (!pTexture) return;
  Look& l = pCommand.look;
  SDL_GetTextureColorMod(pTexture, &l.r, &l.g, &l.b);
  SDL_GetTextureAlphaMod(pTexture, &l.a);
  SDL_GetTextureBlendMode(pTexture, &l.blend);
  if (!_seen.Insert(pTexture)) return;
  _textures.push_back(pTexture);
  PinTexture(pTexture);
}

void DrawTape::DrawColor(uint8_t pR, uint8_t pG, uint8_t pB, uint8_t pA) {
  Command& c = Push(Op::DrawColor);
  c.color[0] = pR, c.color[1] = pG, c.color[2] = pB, c.color[3] = pA;
}

void DrawTape::DrawBlend(SDL_BlendMode pMode) {
  Push(Op::DrawBlend).blend = pMode;
  // Remembered so that GetRenderDrawBlendMode can answer during recording, when SDL's own mode is
  // not being changed.
  _drawBlend = pMode;
}

void DrawTape::Viewport(const SDL_Rect* pRect) {
  Command& c = Push(Op::Viewport);
  // The rectangle is copied, as the caller's may be gone by playing time. Null is kept as a flag,
  // because SDL takes it to mean the whole target.
  if ((c.hasRect = pRect != nullptr)) c.rect = *pRect;
}

void DrawTape::Clip(const SDL_Rect* pRect) {
  Command& c = Push(Op::Clip);
  if ((c.hasRect = pRect != nullptr)) c.rect = *pRect;
}

void DrawTape::Fill(const SDL_Rect* pRect) {
  Command& c = Push(Op::Fill);
  if ((c.hasRect = pRect != nullptr)) c.rect = *pRect;
}

void DrawTape::Fill(const SDL_FRect* pRect) {
  Command& c = Push(Op::FillF);
  if ((c.hasRect = pRect != nullptr)) c.frect = *pRect;
}

void DrawTape::Copy(SDL_Texture* pTexture, const SDL_Rect* pSrc, const SDL_FRect* pDst) {
  if (!pTexture || !pDst) return;
  Command& c = Push(Op::Copy);
  Keep(c, pTexture);
  // Without a source rectangle the whole texture is drawn.
  if ((c.hasRect = pSrc != nullptr)) c.rect = *pSrc;
  c.frect = *pDst;
}

void DrawTape::CopyTurned(SDL_Texture* pTexture, const SDL_Rect* pSrc, const SDL_FRect* pDst, double pAngle,
                          const SDL_FPoint* pCentre, SDL_RendererFlip pFlip) {
  if (!pTexture || !pDst) return;
  Command& c = Push(Op::CopyTurned);
  Keep(c, pTexture);
  if ((c.hasRect = pSrc != nullptr)) c.rect = *pSrc;
  c.frect = *pDst;
  c.angle = pAngle;
  // Without a centre SDL turns the copy about the middle of the destination.
  if ((c.hasCentre = pCentre != nullptr)) c.centre = *pCentre;
  c.flip = pFlip;
}

void DrawTape::Geometry(SDL_Texture* pTexture, const SDL_Vertex* pVertices, int pCount, const int* pIndices,
                        int pIndexCount) {
  if (!pVertices || pCount <= 0) return;
  Command& c = Push(Op::Geometry);
  Keep(c, pTexture);
  // Vertices of all commands share one vector, which may move as it grows, so the command keeps an
  // offset. Indices stay relative to it: if 3 vertices came before, first is 3 and index 0 means
  // the fourth in the vector.
  c.first = static_cast<uint32_t>(_vertices.size());
  c.count = static_cast<uint32_t>(pCount);
  _vertices.insert(_vertices.end(), pVertices, pVertices + pCount);
  if ((c.hasIndices = pIndices && pIndexCount > 0)) {
    c.firstIndex = static_cast<uint32_t>(_indices.size());
    c.indexCount = static_cast<uint32_t>(pIndexCount);
    _indices.insert(_indices.end(), pIndices, pIndices + pIndexCount);
  }
}

void DrawTape::Play(SDL_Renderer* r) const {
  if (!r || (!FrameDeveloper::Current() && !Playable())) return;  // a developer has its own textures
  if (_items.empty()) {
    PlayCommands(r, 0, _commands.size());
    return;
  }
  std::sort(_items.begin(), _items.end(), DrawsBefore);
  size_t first = _commands.size();
  // Commands before the first item, such as the starting colour and blend mode, are played ahead
  // of all items. With items covering 2 to 8 of 10 commands and _after at 8, Play runs 0 to 2, the
  // items in sorted order, then 8 to 10.
  for (const Item& item : _items) first = std::min<size_t>(first, item.from);
  // A place still open has no end yet, so nothing is left to play after the items.
  size_t after = _placing ? _commands.size() : _after;
  PlayCommands(r, 0, first);
  // With a tape still recording, the DrawCalls made by looks would be added to it instead of
  // reaching SDL. It is put back after the loop, even when that stops early.
  DrawTape* recording = std::exchange(g_recording, nullptr);  // looks draw at once
  RenderView view{r, nullptr, _viewW, _viewH, _eye};
  const FrameDeveloper* developer = FrameDeveloper::Current();
  for (const Item& item : _items) {
    if (developer && developer->Stopping()) break;  // nobody wants this picture any more
    PlayCommands(r, item.from, item.to);
    if (item.draw) item.draw(_bytes.get() + item.look, view);
  }
  g_recording = recording;
  PlayCommands(r, after, _commands.size());
}

void DrawTape::PlayCommands(SDL_Renderer* r, size_t pFrom, size_t pTo) const {
  for (size_t i = pFrom; i < pTo; ++i) {
    const Command& c = _commands[i];
    const SDL_Rect* rect = c.hasRect ? &c.rect : nullptr;
    // Gives the texture to use on this thread, which may be a developer's own copy of the recorded
    // one.
    SDL_Texture* texture = FrameDeveloper::Here(c.texture);
    if (c.texture && !texture) continue;  // a developer that could not copy it
    Look was;
    if (texture) {  // drawn as it looked then, and left as it looks now
      SDL_GetTextureColorMod(texture, &was.r, &was.g, &was.b);
      SDL_GetTextureAlphaMod(texture, &was.a);
      SDL_GetTextureBlendMode(texture, &was.blend);
      SDL_SetTextureColorMod(texture, c.look.r, c.look.g, c.look.b);
      SDL_SetTextureAlphaMod(texture, c.look.a);
      SDL_SetTextureBlendMode(texture, c.look.blend);
    }
    switch (c.op) {
      case Op::DrawColor: SDL_SetRenderDrawColor(r, c.color[0], c.color[1], c.color[2], c.color[3]); break;
      case Op::DrawBlend: SDL_SetRenderDrawBlendMode(r, c.blend); break;
      case Op::Viewport: SDL_RenderSetViewport(r, rect); break;
      case Op::Clip: SDL_RenderSetClipRect(r, rect); break;
      case Op::Fill: SDL_RenderFillRect(r, rect); break;
      // Float rectangles are kept in a field of their own, so rect cannot be passed here.
      case Op::FillF: SDL_RenderFillRectF(r, c.hasRect ? &c.frect : nullptr); break;
      case Op::Copy: SDL_RenderCopyF(r, texture, rect, &c.frect); break;
      case Op::CopyTurned:
        SDL_RenderCopyExF(r, texture, rect, &c.frect, c.angle, c.hasCentre ? &c.centre : nullptr, c.flip);
        break;
      case Op::Geometry:
        SDL_RenderGeometry(r, texture, _vertices.data() + c.first, static_cast<int>(c.count),
                           c.hasIndices ? _indices.data() + c.firstIndex : nullptr,
                           c.hasIndices ? static_cast<int>(c.indexCount) : 0);
        break;
    }
    // The texture is shared with code outside the tape, which expects its own settings back. The
    // renderer's colour, blend mode, viewport and clip are left as the commands set them.
    if (texture) {
      SDL_SetTextureColorMod(texture, was.r, was.g, was.b);
      SDL_SetTextureAlphaMod(texture, was.a);
      SDL_SetTextureBlendMode(texture, was.blend);
    }
  }
}

namespace DrawCalls {
int SetRenderDrawColor(SDL_Renderer* r, uint8_t pR, uint8_t pG, uint8_t pB, uint8_t pA) {
  // The tape's functions return nothing, so the comma supplies 0, SDL's code for success. While
  // recording, the renderer is not touched.
  if (DrawTape* t = g_recording) return t->DrawColor(pR, pG, pB, pA), 0;
  return SDL_SetRenderDrawColor(r, pR, pG, pB, pA);
}
int SetRenderDrawBlendMode(SDL_Renderer* r, SDL_BlendMode pMode) {
  if (DrawTape* t = g_recording) return t->DrawBlend(pMode), 0;
  return SDL_SetRenderDrawBlendMode(r, pMode);
}
int GetRenderDrawBlendMode(SDL_Renderer* r, SDL_BlendMode* pMode) {
  if (DrawTape* t = g_recording) {
    // Answered from the tape, so code that saves and restores the mode gets back what it recorded.
    if (pMode) *pMode = t->CurrentDrawBlend();
    return 0;
  }
  return SDL_GetRenderDrawBlendMode(r, pMode);
}
int RenderSetViewport(SDL_Renderer* r, const SDL_Rect* pRect) {
  if (DrawTape* t = g_recording) return t->Viewport(pRect), 0;
  return SDL_RenderSetViewport(r, pRect);
}
int RenderSetClipRect(SDL_Renderer* r, const SDL_Rect* pRect) {
  if (DrawTape* t = g_recording) return t->Clip(pRect), 0;
  return SDL_RenderSetClipRect(r, pRect);
}
int RenderFillRect(SDL_Renderer* r, const SDL_Rect* pRect) {
  if (DrawTape* t = g_recording) return t->Fill(pRect), 0;
  return SDL_RenderFillRect(r, pRect);
}
int RenderFillRectF(SDL_Renderer* r, const SDL_FRect* pRect) {
  // The pointer's type selects the float version of Fill, even when it is null.
  if (DrawTape* t = g_recording) return t->Fill(pRect), 0;
  return SDL_RenderFillRectF(r, pRect);
}
int RenderCopyF(SDL_Renderer* r, SDL_Texture* pTexture, const SDL_Rect* pSrc, const SDL_FRect* pDst) {
  if (DrawTape* t = g_recording) return t->Copy(pTexture, pSrc, pDst), 0;
  return SDL_RenderCopyF(r, pTexture, pSrc, pDst);
}
int RenderCopyExF(SDL_Renderer* r, SDL_Texture* pTexture, const SDL_Rect* pSrc, const SDL_FRect* pDst, double pAngle,
                  const SDL_FPoint* pCentre, SDL_RendererFlip pFlip) {
  if (DrawTape* t = g_recording) return t->CopyTurned(pTexture, pSrc, pDst, pAngle, pCentre, pFlip), 0;
  return SDL_RenderCopyExF(r, pTexture, pSrc, pDst, pAngle, pCentre, pFlip);
}
int RenderGeometry(SDL_Renderer* r, SDL_Texture* pTexture, const SDL_Vertex* pVertices, int pCount, const int* pIndices,
                   int pIndexCount) {
  // Vertices and indices are copied to the tape, so the caller may reuse its arrays straight away.
  if (DrawTape* t = g_recording) return t->Geometry(pTexture, pVertices, pCount, pIndices, pIndexCount), 0;
  return SDL_RenderGeometry(r, pTexture, pVertices, pCount, pIndices, pIndexCount);
}
}  // namespace DrawCalls
