#pragma once
#include <cstdint>
#include <vector>

#include <SDL_blendmode.h>
#include <SDL_rect.h>
#include <SDL_render.h>

#include <memory>

#include "platform/core/Event.h"

class Camera;
class RenderTexture;
struct FrameImage;

// What a camera's drawing asks of the renderer, kept to be drawn later: the drawing calls in order, each
// texture's colour, alpha and blend as they stood when it was asked for, and the vertices. The textures
// it names are pinned (Renderer::DestroyTexture waits for them) until the tape is cleared. A tape is
// played on the renderer it was made on; the renderer going makes it void.
// Clearing keeps its memory: a tape refilled with drawings of about the same size allocates nothing.
class DrawTape {
 public:
  DrawTape() = default;
  DrawTape(const DrawTape&) = delete;
  DrawTape& operator=(const DrawTape&) = delete;
  ~DrawTape();

  void Clear();
  // Room for this many commands and vertices (indices half as many again) before any is kept.
  void Reserve(size_t pCommands, size_t pVertices);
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

  // Destroys a texture now, or once no tape names it (owners of textures a camera draws call it for
  // SDL_DestroyTexture).
  static void DestroyTexture(SDL_Texture* pTexture);

  // The tape the drawing calls go to (DrawCalls), or null: they draw at once.
  static DrawTape* Recording();
  // Makes calls go to pTape from now, started empty with the renderer's draw colour and blend; null
  // makes them draw again.
  static void Record(DrawTape* pTape);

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
  std::vector<Command> _commands;
  std::vector<SDL_Vertex> _vertices;
  std::vector<int> _indices;
  bool Seen(SDL_Texture* pTexture);     // whether it is among _textures; added to the set if not
  std::vector<SDL_Texture*> _textures;  // pinned, each once
  std::vector<SDL_Texture*> _seen;      // _textures as an open-addressed set (a power of two long, or empty)
  uint64_t _generation = 0;
  SDL_BlendMode _drawBlend = SDL_BLENDMODE_BLEND;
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
