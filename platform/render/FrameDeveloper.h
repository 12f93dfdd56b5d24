#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <unordered_map>

#include <SDL_pixels.h>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
class DrawTape;
class Sprite;

// Draws kept camera frames (DrawTape) into a picture of its own, on a software renderer of its own, so
// that any one thread at a time can do it: the main renderer's textures cannot be drawn there, so the
// textures a tape names are copied first, on the main thread (Adopt), and the sprites its looks draw
// are rasterised again for this renderer. The pixels are those the main software renderer draws.
class FrameDeveloper {
 public:
  FrameDeveloper(int pWidth, int pHeight);
  ~FrameDeveloper();
  FrameDeveloper(const FrameDeveloper&) = delete;
  FrameDeveloper& operator=(const FrameDeveloper&) = delete;
  bool Ready() const { return _renderer != nullptr; }
  int Width() const { return _width; }
  int Height() const { return _height; }

  // Forgets the texture copies: a batch of tapes is adopted after this, before any is developed.
  void BeginBatch();
  // On the main thread, while the tape is playable: copies the textures it names that are not copied yet.
  void Adopt(const DrawTape& pTape);
  // Draws an adopted tape; the picture (bytes B, G, R, A) is at Pixels() until the next call.
  bool Develop(const DrawTape& pTape);
  // While pFlag (null: none) is set, a tape being drawn is left unfinished at its next look; Develop
  // still returns true, and the caller that set the flag drops the picture.
  void StopWhen(const std::atomic<bool>* pFlag) { _stop = pFlag; }
  bool Stopping() const { return _stop && _stop->load(std::memory_order_acquire); }
  const uint8_t* Pixels() const;
  int Pitch() const;

  // Developers are kept between their users (each recorder has one in turn), with the sprite textures
  // they made: on the main thread, a developer of that size, made when none is kept; and one given back.
  static std::unique_ptr<FrameDeveloper> Take(int pWidth, int pHeight);
  static void GiveBack(std::unique_ptr<FrameDeveloper> pDeveloper);

  // The developer drawing on this thread, or null.
  static FrameDeveloper* Current();
  // pTexture, or its copy when a developer draws on this thread (null when it has none).
  static SDL_Texture* Here(SDL_Texture* pTexture);
  // A sprite's texture at a drawn size on this developer's renderer, made once.
  SDL_Texture* SpriteTexture(const Sprite& pSprite, int pDrawWidth, int pDrawHeight, bool* pOpaque);

 private:
  struct Key {
    uint64_t sprite;
    int w, h;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    size_t operator()(const Key& k) const {
      return (k.sprite * 0x9e3779b97f4a7c15ull) ^ (static_cast<uint64_t>(k.w) << 20) ^ static_cast<uint64_t>(k.h);
    }
  };
  struct Made {
    SDL_Texture* texture = nullptr;
    bool opaque = false;
  };
  void DropSprites();
  void DropCopies();
  int _width, _height;
  SDL_Surface* _surface = nullptr;
  SDL_Renderer* _renderer = nullptr;
  std::unordered_map<SDL_Texture*, SDL_Texture*> _copies;  // main renderer's texture -> own copy
  std::unordered_map<Key, Made, KeyHash> _sprites;
  const std::atomic<bool>* _stop = nullptr;
};
