#pragma once
#include <cstdint>
#include <vector>

#include <SDL_blendmode.h>
#include <SDL_rect.h>
#include <SDL_render.h>

#include <cstring>
#include <memory>
#include <type_traits>

#include "platform/core/Event.h"
#include "platform/render/Renderer.h"

class Camera;
class RenderTexture;
class Sprite;
struct FrameImage;

// Pointers, each once: open-addressed, a power of two long; clearing keeps its memory.
class PointerSet {
 public:
  // True when p was not in the set (and is now).
  bool Insert(const void* p);
  void Clear();
  size_t Size() const { return _count; }

 private:
  size_t Slot(const void* p) const;
  std::vector<const void*> _slots;
  size_t _count = 0;
};

// A renderer's hold on the sprite its kept looks name (DrawTape::Hold), taken when a tape first keeps
// that sprite and left alone while the renderer keeps it: a look names its sprite at no cost. Once the
// renderer names another sprite, or goes, the one held is let go when every tape filled until then is
// cleared; every hold is let go once no tape is filled. A copy holds nothing.
class SpriteHold {
 public:
  SpriteHold() = default;
  SpriteHold(const SpriteHold&) {}
  SpriteHold& operator=(const SpriteHold&) { return *this; }
  ~SpriteHold();
  // The sprite held, and the holds' epoch it was taken in.
  const Sprite* Held() const { return _sprite; }
  uint32_t Epoch() const { return _epoch; }

 private:
  friend class DrawTape;
  const Sprite* _sprite = nullptr;
  uint32_t _slot = 0;   // among the held sprites
  uint32_t _epoch = 0;  // the holds' epoch it was taken in: from an earlier one, it holds nothing
};

// What a camera's drawing asks of the renderer, kept to be drawn later: the drawing calls in order, each
// texture's colour, alpha and blend as they stood when it was asked for, and the vertices. The textures
// it names are pinned (Renderer::DestroyTexture waits for them) until the tape is cleared. A tape is
// played on the renderer it was made on; the renderer going makes it void.
// A camera taken (Take) keeps, of each renderer that can, only what its drawing reads (its look), with
// the renderer's sorting keys and the camera's eye: the projection, the sort, the choice of textures
// and the drawing calls are made when the tape is played, by the same code that draws the renderer
// live. The sprites those looks name are held (SpriteHold) until the tape is cleared.
// Clearing keeps its memory: a tape refilled with drawings of about the same size allocates nothing.
class DrawTape {
 public:
  DrawTape();
  DrawTape(const DrawTape&) = delete;
  DrawTape& operator=(const DrawTape&) = delete;
  ~DrawTape();

  void Clear();
  // Room for this many calls, looks and words of look bytes before any is kept: a tape first filled in
  // play then allocates nothing.
  void Reserve(size_t pCommands, size_t pLooks, size_t pLookWords);
  bool Empty() const { return _commands.empty(); }
  // Whether it can be played now: made on the current renderer.
  bool Playable() const;
  // Draws it into the renderer's current target, each texture left as it was found.
  void Play(SDL_Renderer* pRenderer) const;
  // Keeps (anew) what the camera alone draws into a target of pTarget's size; nothing is drawn and the
  // frame is left as it is.
  void Take(Camera& pCamera, const std::shared_ptr<RenderTexture>& pTarget);
  // Draws it into pTarget and reads that back into pOut (bytes B, G, R, A). False when the renderer it
  // was made on is gone.
  bool DrawInto(RenderTexture& pTarget, FrameImage& pOut) const;
  // Raised just before the renderer goes, with its textures: what holds tapes draws them here.
  static Event<>& RendererEnding();
  size_t CommandCount() const { return _commands.size(); }
  // The renderer's textures it names (its drawing calls' and its looks' pinned ones), each once.
  const std::vector<SDL_Texture*>& Textures() const { return _textures; }

  // Destroys a texture now, or once no tape names it (owners of textures a camera draws call it for
  // SDL_DestroyTexture).
  static void DestroyTexture(SDL_Texture* pTexture);

  // The tape the drawing calls go to (DrawCalls), or null: they draw at once.
  static DrawTape* Recording();
  // Makes calls go to pTape from now, started empty with the renderer's draw colour and blend; null
  // makes them draw again.
  static void Record(DrawTape* pTape);

  // A renderer's place among those a camera draws (its sorting keys): what is kept from here to the next place (or
  // EndPlaces) is drawn in that place, the places sorted as the camera sorts its renderers.
  using Place = RenderPlace;
  // The keys of the renderer whose place begins next, but its depth.
  void NextPlace(int pLayer, int pOrder, long long pSequence) {
    _nextLayer = pLayer;
    _nextOrder = pOrder;
    _nextSequence = pSequence;
  }
  // Begins the place of the renderer NextPlace named, at depth pZ.
  void BeginPlace(float pZ) {
    if (_placing) ClosePlace();
    _placing = true;
    _place = Place{_nextLayer, _nextOrder, pZ, _nextSequence};
    _placeFrom = static_cast<uint32_t>(_commands.size());
    _placeItem = false;
  }
  // Ends the last place: what is kept from here is drawn after every place.
  void EndPlaces();
  // The eye and the viewport size the looks are drawn for.
  void SetView(const RenderEye& pEye, int pWidth, int pHeight);
  // That view, with no renderer to draw into.
  RenderView KeptView() const { return {nullptr, nullptr, _viewW, _viewH, _eye}; }
  // Room in the current place for a look of type T and pExtra bytes after it (Extra), drawn by Draw
  // when the tape is played; good until the next Keep. Looks are copied as bytes.
  template <typename T, void (*Draw)(const T&, const RenderView&)> T* Keep(size_t pExtra = 0) {
    static_assert(std::is_trivially_copyable_v<T> && alignof(T) <= 8);
    return static_cast<T*>(KeepLook(&Trampoline<T, Draw>, ((sizeof(T) + 7) & ~size_t{7}) + pExtra));
  }
  template <typename E, typename T> static E* Extra(T* pLook) {
    static_assert(alignof(E) <= 8);
    return reinterpret_cast<E*>(reinterpret_cast<char*>(pLook) + ((sizeof(T) + 7) & ~size_t{7}));
  }
  template <typename E, typename T> static const E* Extra(const T* pLook) { return Extra<E>(const_cast<T*>(pLook)); }
  // Has Decide called on a look of the current place once every place is kept (EndPlaces), in the
  // order the places draw in, with the view: for the choices whose outcome hangs on the order of the
  // drawing (a texture cache's counts), made when the frame is taken as the camera would make them.
  template <typename T, void (*Decide)(T&, const RenderView&, DrawTape&)> void DecideInOrder(T* pLook) {
    _decisions.push_back({static_cast<uint32_t>(_items.size() - 1),
                          static_cast<uint32_t>(reinterpret_cast<uint64_t*>(pLook) - _bytes.get()),
                          &DecideTrampoline<T, Decide>});
  }
  // Pins a texture that a look names until the tape is cleared.
  void HoldTexture(SDL_Texture* pTexture);
  // Holds a sprite that a look names, through its renderer's hold, until the tape is cleared.
  void Hold(const std::shared_ptr<Sprite>& pSprite, SpriteHold& pHold) {
    if (!HoldsAlready(pSprite.get(), pHold.Held(), pHold.Epoch())) HoldAnother(pSprite, pHold);
  }
  // Whether a hold that held pHeld in pEpoch holds pSprite now, with nothing to do.
  static bool HoldsAlready(const Sprite* pSprite, const Sprite* pHeld, uint32_t pEpoch) {
    return pSprite == pHeld && pEpoch == _holdEpoch;
  }
  size_t LookCount() const { return _looks; }

  // Kept calls (DrawCalls).
  void DrawColor(uint8_t pR, uint8_t pG, uint8_t pB, uint8_t pA);
  void DrawBlend(SDL_BlendMode pMode);
  SDL_BlendMode CurrentDrawBlend() const { return _drawBlend; }
  void Viewport(const SDL_Rect* pRect);
  void Clip(const SDL_Rect* pRect);
  void Fill(const SDL_Rect* pRect);
  void Fill(const SDL_FRect* pRect);
  void Copy(SDL_Texture* pTexture, const SDL_Rect* pSrc, const SDL_FRect* pDst);
  void CopyTurned(SDL_Texture* pTexture, const SDL_Rect* pSrc, const SDL_FRect* pDst, double pAngle,
                  const SDL_FPoint* pCentre, SDL_RendererFlip pFlip);
  void Geometry(SDL_Texture* pTexture, const SDL_Vertex* pVertices, int pCount, const int* pIndices, int pIndexCount);

 private:
  enum class Op : uint8_t { DrawColor, DrawBlend, Viewport, Clip, Fill, FillF, Copy, CopyTurned, Geometry };
  struct Look {  // a texture's state when it was drawn
    uint8_t r = 255, g = 255, b = 255, a = 255;
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
  };
  struct Command {
    Op op;
    bool hasRect = false;  // rect given (Viewport, Clip, Fill, the source of a copy)
    bool hasCentre = false;
    SDL_RendererFlip flip = SDL_FLIP_NONE;
    uint8_t color[4] = {0, 0, 0, 0};
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;
    SDL_Texture* texture = nullptr;
    Look look;
    SDL_Rect rect{0, 0, 0, 0};
    SDL_FRect frect{0, 0, 0, 0};
    SDL_FPoint centre{0, 0};
    double angle = 0;
    uint32_t first = 0, count = 0, firstIndex = 0, indexCount = 0;
    bool hasIndices = false;
  };
  Command& Push(Op pOp);
  void Keep(Command& pCommand, SDL_Texture* pTexture);
  void PlayCommands(SDL_Renderer* pRenderer, size_t pFrom, size_t pTo) const;
  using KeptDraw = void (*)(const void* pLook, const RenderView& pView);
  template <typename T, void (*Draw)(const T&, const RenderView&)>
  static void Trampoline(const void* pLook, const RenderView& pView) {
    Draw(*static_cast<const T*>(pLook), pView);
  }
  // A place's first look, in the room there is, made inline: the rest (growing, a second look, a look
  // outside the places) by KeepLookElse.
  void* KeepLook(KeptDraw pDraw, size_t pBytes) {
    size_t words = (pBytes + 7) / 8;
    if (!_placing || _placeItem || _used + words > _room || _items.size() == _items.capacity())
      return KeepLookElse(pDraw, pBytes);
    void* at = _bytes.get() + _used;
    _items.push_back(
        {_place, _placeFrom, static_cast<uint32_t>(_commands.size()), static_cast<uint32_t>(_used), pDraw});
    _placeItem = true;
    _used += words;
    ++_looks;
    return at;
  }
  void* KeepLookElse(KeptDraw pDraw, size_t pBytes);
  using Decider = void (*)(void* pLook, const RenderView& pView, DrawTape& pTape);
  template <typename T, void (*Decide)(T&, const RenderView&, DrawTape&)>
  static void DecideTrampoline(void* pLook, const RenderView& pView, DrawTape& pTape) {
    Decide(*static_cast<T*>(pLook), pView, pTape);
  }
  struct Decision {
    uint32_t item, look;
    Decider decide;
  };
  std::vector<Decision> _decisions;
  RenderView View() const;
  std::vector<Command> _commands;
  std::vector<SDL_Vertex> _vertices;
  std::vector<int> _indices;
  std::vector<SDL_Texture*> _textures;  // pinned, each once
  PointerSet _seen;                     // _textures
  uint64_t _generation = 0;
  SDL_BlendMode _drawBlend = SDL_BLENDMODE_BLEND;

  struct Item {  // a place: its commands, and its look (at a word of _bytes) drawn by draw
    Place place;
    uint32_t from, to;
    uint32_t look;
    KeptDraw draw;
  };
  static bool DrawsBefore(const Item& a, const Item& b);  // as the camera sorts its renderers
  mutable std::vector<Item> _items;                       // sorted when played
  bool _placing = false;
  bool _placeItem = false;  // the current place has its item (the last)
  Place _place{};           // the current place, and its first command
  int _nextLayer = 0, _nextOrder = 0;
  long long _nextSequence = 0;
  uint32_t _placeFrom = 0;
  void ClosePlace() {
    uint32_t to = static_cast<uint32_t>(_commands.size());
    if (_placeItem) _items.back().to = to;
    else if (_placeFrom != to) KeepCallsPlace(to);  // drew calls alone
  }
  void KeepCallsPlace(uint32_t pTo);
  size_t _after = 0;  // the first command after the places
  std::unique_ptr<uint64_t[]> _bytes;
  size_t _used = 0, _room = 0;  // words
  size_t _looks = 0;
  RenderEye _eye;
  int _viewW = 0, _viewH = 0;
  friend class SpriteHold;
  void HoldAnother(const std::shared_ptr<Sprite>& pSprite, SpriteHold& pHold);
  void Filled();  // counted among the filled tapes
  static inline uint32_t _holdEpoch = 1;  // moves on when no tape is filled: every hold let go
  uint64_t _take = 0;  // told apart from every other tape's filling
  bool _filled = false;  // taken since it was cleared: its looks may name held sprites
  // The memory of the last filling, fetched to be written again: a recorder refills a tape it filled
  // long before, gone from the caches.
  size_t _lastUsed = 0, _lastItems = 0;
  void FetchForRefill() const;
};

// The drawing calls a camera's renderers and canvases make, as SDL's: drawn at once, or kept on the tape
// being recorded. Setting a texture's colour, alpha or blend is left to SDL: the tape reads it back.
namespace DrawCalls {
int SetRenderDrawColor(SDL_Renderer* pRenderer, uint8_t pR, uint8_t pG, uint8_t pB, uint8_t pA);
int SetRenderDrawBlendMode(SDL_Renderer* pRenderer, SDL_BlendMode pMode);
int GetRenderDrawBlendMode(SDL_Renderer* pRenderer, SDL_BlendMode* pMode);
int RenderSetViewport(SDL_Renderer* pRenderer, const SDL_Rect* pRect);
int RenderSetClipRect(SDL_Renderer* pRenderer, const SDL_Rect* pRect);
int RenderFillRect(SDL_Renderer* pRenderer, const SDL_Rect* pRect);
int RenderFillRectF(SDL_Renderer* pRenderer, const SDL_FRect* pRect);
int RenderCopyF(SDL_Renderer* pRenderer, SDL_Texture* pTexture, const SDL_Rect* pSrc, const SDL_FRect* pDst);
int RenderCopyExF(SDL_Renderer* pRenderer, SDL_Texture* pTexture, const SDL_Rect* pSrc, const SDL_FRect* pDst,
                  double pAngle, const SDL_FPoint* pCentre, SDL_RendererFlip pFlip);
int RenderGeometry(SDL_Renderer* pRenderer, SDL_Texture* pTexture, const SDL_Vertex* pVertices, int pCount,
                   const int* pIndices, int pIndexCount);
}  // namespace DrawCalls
