#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/ChangeWatch.h"
#include "platform/core/Object.h"
#include "platform/core/Reflect.h"
#include "platform/core/Resources.h"
#include "platform/render/Sprite.h"

// What a curve of a clip writes on its object.
enum class AnimatedProperty {
  None,
  PositionX,
  PositionY,
  PositionZ,
  Rotation,
  ScaleX,
  ScaleY,
  ColorR,
  ColorG,
  ColorB,
  ColorA,
  Alpha,
  Active,
  Sprite
};
VK_ENUM_NAMES(AnimatedProperty, {"None", AnimatedProperty::None}, {"LocalPosition.x", AnimatedProperty::PositionX},
              {"LocalPosition.y", AnimatedProperty::PositionY}, {"LocalPosition.z", AnimatedProperty::PositionZ},
              {"LocalRotation", AnimatedProperty::Rotation}, {"LocalScale.x", AnimatedProperty::ScaleX},
              {"LocalScale.y", AnimatedProperty::ScaleY}, {"Color.r", AnimatedProperty::ColorR},
              {"Color.g", AnimatedProperty::ColorG}, {"Color.b", AnimatedProperty::ColorB},
              {"Color.a", AnimatedProperty::ColorA}, {"Alpha", AnimatedProperty::Alpha},
              {"Active", AnimatedProperty::Active}, {"Sprite", AnimatedProperty::Sprite})

enum class Interpolation { Linear, Constant };
VK_ENUM_NAMES(Interpolation, {"Linear", Interpolation::Linear}, {"Constant", Interpolation::Constant})

// One key: [time, value] in content.
struct Keyframe {
  float time = 0;
  float value = 0;
};
// One sprite key: [time, "sprite path"] in content.
struct SpriteKey {
  float time = 0;
  std::shared_ptr<::Sprite> sprite;
};
template <> struct FieldCodec<Keyframe> {
  static void Read(Keyframe& k, const Json& j, LoadContext& ctx);
  static void Remap(Keyframe&, CloneContext&) {}
};
template <> struct FieldCodec<SpriteKey> {
  static void Read(SpriteKey& k, const Json& j, LoadContext& ctx);
  static void Remap(SpriteKey&, CloneContext&) {}
};

// The keys of one property of one object, found by its path under the animated root ("" is the root).
struct AnimationCurve {
  std::string Path;
  AnimatedProperty Property = AnimatedProperty::None;
  Interpolation Mode = Interpolation::Linear;  // "Interpolation" in content; flags and sprites are always constant
  std::vector<Keyframe> Keys;
  std::vector<SpriteKey> Sprites;
  mutable bool _reported = false;  // a missing target was logged

  template <typename F> static void Describe(F& f) {
    f.Field("Path", &AnimationCurve::Path);
    f.Field("Property", &AnimationCurve::Property);
    f.Field("Interpolation", &AnimationCurve::Mode);
    f.Field("Keys", &AnimationCurve::Keys);
    f.Field("Sprites", &AnimationCurve::Sprites);
  }
  float Evaluate(float pTime) const;
  const std::shared_ptr<::Sprite>* SpriteAt(float pTime) const;
  float LastTime() const;
};

// A call of a method, by name, on the components of the animated object at a clip time.
struct AnimationEvent {
  float Time = 0;
  std::string Function;
  int Int = 0;
  float Float = 0;
  std::string String;
  mutable bool _reported = false;  // a missing method was logged

  template <typename F> static void Describe(F& f) {
    f.Field("Time", &AnimationEvent::Time, {0, 3600});
    f.Field("Function", &AnimationEvent::Function);
    f.Field("Int", &AnimationEvent::Int);
    f.Field("Float", &AnimationEvent::Float);
    f.Field("String", &AnimationEvent::String);
  }
};

// An animation clip data asset: {"type": "AnimationClip", "Length": 1, "Loop": false, "Curves": [...], "Events":
// [...]}.
class AnimationClip : public DataAsset {
 public:
  float Length = 0;  // seconds; 0 takes the last key or event
  bool Loop = false;
  std::vector<AnimationCurve> Curves;
  std::vector<AnimationEvent> Events;

  template <typename F> static void Describe(F& f) {
    DataAsset::Describe(f);
    f.Field("Length", &AnimationClip::Length, {0, 3600});
    f.Field("Loop", &AnimationClip::Loop);
    f.Field("Curves", &AnimationClip::Curves);
    f.Field("Events", &AnimationClip::Events);
  }
  void OnLoaded() override;
  // Events sorted by time, lengths filled in; also for clips made in code.
  void Prepare();
  // Applies the clip at this time to a hierarchy, resolving paths on each call (tools, tests).
  void SampleAnimation(GameObject* pRoot, float pTime) const;
};

// Colour, alpha and sprite access to the components that show them; the renderers and the UI
// register theirs. Alpha prefers an alpha target (a canvas group) over a colour's alpha.
namespace AnimTargets {
using ColorGet = Color (*)(Component*);
using ColorSet = void (*)(Component*, Color);
using AlphaGet = float (*)(Component*);
using AlphaSet = void (*)(Component*, float);
using SpriteSet = void (*)(Component*, const std::shared_ptr<::Sprite>&);
using Match = bool (*)(Component*);
void AddColor(Match pMatch, ColorGet pGet, ColorSet pSet);
void AddAlpha(Match pMatch, AlphaGet pGet, AlphaSet pSet);
void AddSprite(Match pMatch, SpriteSet pSet);
template <typename T> bool Is(Component* c) { return dynamic_cast<T*>(c) != nullptr; }
}  // namespace AnimTargets

// A clip bound to one hierarchy: targets are looked up once, then written at every sample.
class ClipBinder {
 public:
  void Bind(std::shared_ptr<const AnimationClip> pClip, GameObject* pRoot);
  const AnimationClip* Clip() const { return _clip.get(); }
  bool HasEvents() const { return _clip && !_clip->Events.empty(); }
  GameObject* Root() const { return _root.Get(); }
  // Writes every bound curve at the clip time (wrapped by the caller). A clip that keys only
  // transforms and found them already at this time's values is not written again at the same
  // time (at any time, when none of its curves changes with time) while none of those transforms
  // has been written since.
  void Apply(float pTime);
  // Calls the events met going forward from pFrom to pTo (unwrapped clip seconds); with
  // pIncludeFrom an event exactly at pFrom is met too. Looping clips meet their events once per loop.
  void FireEvents(double pFrom, double pTo, bool pIncludeFrom, bool pLoop);

 private:
  // Kept small, as every sample walks them all: the few components (colours, sprites) are apart.
  struct Target {
    GameObject* live = nullptr;  // the object as last looked up
    const AnimationCurve* curve = nullptr;
    Ref<GameObject> object;
    int component = -1;             // index in _components, or none
    bool alphaTarget = false;       // the component is an alpha target, not a colour
    const void* adapter = nullptr;  // the component's, found at its first write
  };
  Component* ComponentOf(const Target& t) const { return t.component < 0 ? nullptr : _components[t.component].Get(); }
  static constexpr uint32_t kNoTime = 0x7fc0dead;  // a NaN no sample is taken at
  std::shared_ptr<const AnimationClip> _clip;
  Ref<GameObject> _root;
  std::vector<Target> _targets;
  std::vector<Ref<Component>> _components;
  std::vector<uint64_t> _stamps;  // each target's transform stamp once the values were in place
  DestructionWatch _looked;  // since the targets' objects were looked up
  bool _transformsOnly = false;
  bool _timeless = false;      // transforms only, each curve one value at every time
  bool _settled = false;       // the last sample wrote nothing: its values were in place
  uint32_t _lastAt = kNoTime;  // the bits of the time last sampled at
};

// Wraps or clamps a clip time.
float WrapClipTime(double pTime, float pLength, bool pLoop);
