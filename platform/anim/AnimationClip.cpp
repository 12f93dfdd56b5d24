#include "platform/anim/AnimationClip.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/core/Methods.h"
#include "platform/core/Log.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"

VK_REGISTER_TYPE(AnimationClip);

void FieldCodec<Keyframe>::Read(Keyframe& k, const Json& j, LoadContext& ctx) {
  if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !(j[1].is_number() || j[1].is_boolean())) {
    ctx.Error("expected a key [time, value]");
    return;
  }
  k.time = j[0].get<float>();
  k.value = j[1].is_boolean() ? (j[1].get<bool>() ? 1.0f : 0.0f) : j[1].get<float>();
}

void FieldCodec<SpriteKey>::Read(SpriteKey& k, const Json& j, LoadContext& ctx) {
  if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_string()) {
    ctx.Error("expected a sprite key [time, \"sprite path\"]");
    return;
  }
  k.time = j[0].get<float>();
  k.sprite = ::Sprite::Load(j[1].get<std::string>());
}

float AnimationCurve::Evaluate(float t) const {
  if (Keys.empty()) return 0;
  if (t <= Keys.front().time) return Keys.front().value;
  if (t >= Keys.back().time) return Keys.back().value;
  // Few keys per curve: a linear search is the fastest.
  size_t i = 1;
  while (i < Keys.size() && Keys[i].time < t) ++i;
  const Keyframe& a = Keys[i - 1];
  const Keyframe& b = Keys[i];
  bool constant = Mode == Interpolation::Constant || Property == AnimatedProperty::Active;
  if (t == b.time) return b.value;
  if (constant || b.time <= a.time) return a.value;
  return a.value + (b.value - a.value) * ((t - a.time) / (b.time - a.time));
}

const std::shared_ptr<::Sprite>* AnimationCurve::SpriteAt(float t) const {
  const std::shared_ptr<::Sprite>* found = Sprites.empty() ? nullptr : &Sprites.front().sprite;
  for (auto& k : Sprites)
    if (k.time <= t) found = &k.sprite;
  return found;
}

float AnimationCurve::LastTime() const {
  float last = 0;
  for (auto& k : Keys) last = std::max(last, k.time);
  for (auto& k : Sprites) last = std::max(last, k.time);
  return last;
}

void AnimationClip::OnLoaded() {
  for (auto& c : Curves) {
    if (c.Property == AnimatedProperty::None)
      LogContentError(AssetPath(), "curve of \"" + c.Path + "\" has no property");
    if (c.Property == AnimatedProperty::Sprite && c.Sprites.empty() && !c.Keys.empty())
      LogContentError(AssetPath(), "a sprite curve needs \"Sprites\" keys");
  }
  Prepare();
}

void AnimationClip::Prepare() {
  for (auto& c : Curves) {
    std::stable_sort(c.Keys.begin(), c.Keys.end(), [](auto& a, auto& b) { return a.time < b.time; });
    std::stable_sort(c.Sprites.begin(), c.Sprites.end(), [](auto& a, auto& b) { return a.time < b.time; });
  }
  std::stable_sort(Events.begin(), Events.end(), [](auto& a, auto& b) { return a.Time < b.Time; });
  if (Length <= 0) {
    float last = 0;
    for (auto& c : Curves) last = std::max(last, c.LastTime());
    for (auto& e : Events) last = std::max(last, e.Time);
    Length = last;
  }
}

void AnimationClip::SampleAnimation(GameObject* pRoot, float pTime) const {
  ClipBinder b;
  // The binder keeps the clip alive only while it runs: borrow it.
  b.Bind(std::shared_ptr<const AnimationClip>(std::shared_ptr<const AnimationClip>{}, this), pRoot);
  b.Apply(pTime);
}

float WrapClipTime(double t, float length, bool loop) {
  if (length <= 0) return 0;
  if (!loop) return static_cast<float>(std::clamp(t, 0.0, static_cast<double>(length)));
  const double len = length;
  double w;
  if (t >= 0 && t < len) {
    w = t;
  } else {
    // The remainder t - n * len is exact, so with the right n one fused multiply-add gives it
    // bit for bit; n from the rounded quotient is off by one at most, and a miss shows in the range.
    w = -1;
    double q = t / len;
    if (q >= 1 && q < 4503599627370496.0) {  // 2^52
      double n = static_cast<double>(static_cast<long long>(q));
      w = std::fma(-n, len, t);
      if (w < 0) w = std::fma(-(n - 1), len, t);
      else if (w >= len) w = std::fma(-(n + 1), len, t);
    }
    if (!(w >= 0 && w < len)) w = std::fmod(t, len);
  }
  if (w < 0) w += length;
  // The end of a loop shows its last frame, not its first.
  if (w == 0 && t > 0) w = length;
  return static_cast<float>(w);
}

// ---------------------------------------------------------------- targets

namespace {
struct ColorAdapter {
  AnimTargets::Match match;
  AnimTargets::ColorGet get;
  AnimTargets::ColorSet set;
};
struct AlphaAdapter {
  AnimTargets::Match match;
  AnimTargets::AlphaGet get;
  AnimTargets::AlphaSet set;
};
struct SpriteAdapter {
  AnimTargets::Match match;
  AnimTargets::SpriteSet set;
};
std::vector<ColorAdapter>& Colors() {
  static std::vector<ColorAdapter> v;
  return v;
}
std::vector<AlphaAdapter>& Alphas() {
  static std::vector<AlphaAdapter> v;
  return v;
}
std::vector<SpriteAdapter>& SpritesSet() {
  static std::vector<SpriteAdapter> v;
  return v;
}

const ColorAdapter* ColorOf(Component* c) {
  for (auto& a : Colors())
    if (a.match(c)) return &a;
  return nullptr;
}
const AlphaAdapter* AlphaOf(Component* c) {
  for (auto& a : Alphas())
    if (a.match(c)) return &a;
  return nullptr;
}
const SpriteAdapter* SpriteOf(Component* c) {
  for (auto& a : SpritesSet())
    if (a.match(c)) return &a;
  return nullptr;
}

// Sprite renderers, UI graphics (images, labels) show colours; sprite renderers
// and images show sprites; canvas groups have an alpha of their own.
struct BuiltInTargets {
  BuiltInTargets() {
    AnimTargets::AddAlpha(
        &AnimTargets::Is<CanvasGroup>, [](Component* c) { return static_cast<CanvasGroup*>(c)->Alpha; },
        [](Component* c, float v) { static_cast<CanvasGroup*>(c)->Alpha = v; });
    AnimTargets::AddColor(
        &AnimTargets::Is<Graphic>, [](Component* c) { return static_cast<Graphic*>(c)->Color; },
        [](Component* c, Color v) { static_cast<Graphic*>(c)->Color = v; });
    AnimTargets::AddSprite(&AnimTargets::Is<Image>, [](Component* c, const std::shared_ptr<::Sprite>& s) {
      static_cast<Image*>(c)->Sprite = s;
    });
    AnimTargets::AddColor(
        &AnimTargets::Is<SpriteRenderer>, [](Component* c) { return static_cast<SpriteRenderer*>(c)->Color(); },
        [](Component* c, Color v) { static_cast<SpriteRenderer*>(c)->SetColor(v); });
    AnimTargets::AddSprite(&AnimTargets::Is<SpriteRenderer>, [](Component* c, const std::shared_ptr<::Sprite>& s) {
      static_cast<SpriteRenderer*>(c)->SetSprite(s);
    });
  }
} g_builtIn;

bool IsColorProperty(AnimatedProperty p) {
  return p == AnimatedProperty::ColorR || p == AnimatedProperty::ColorG || p == AnimatedProperty::ColorB ||
         p == AnimatedProperty::ColorA || p == AnimatedProperty::Alpha;
}
}  // namespace

void AnimTargets::AddColor(Match m, ColorGet g, ColorSet s) { Colors().push_back({m, g, s}); }
void AnimTargets::AddAlpha(Match m, AlphaGet g, AlphaSet s) { Alphas().push_back({m, g, s}); }
void AnimTargets::AddSprite(Match m, SpriteSet s) { SpritesSet().push_back({m, s}); }

// ---------------------------------------------------------------- binder

namespace {
// Whether the curve gives the same value, to the bit, at every time that is a number: all its keys
// hold one finite value (a negative zero would come out positive between two keys) at finite times.
bool Timeless(const AnimationCurve& c) {
  if (c.Keys.empty()) return true;
  const float v = c.Keys.front().value;
  if (!std::isfinite(v) || (v == 0 && std::signbit(v))) return false;
  return std::all_of(c.Keys.begin(), c.Keys.end(), [v](const Keyframe& k) {
    return std::bit_cast<uint32_t>(k.value) == std::bit_cast<uint32_t>(v) && std::isfinite(k.time);
  });
}
}  // namespace

void ClipBinder::Bind(std::shared_ptr<const AnimationClip> pClip, GameObject* pRoot) {
  _clip = std::move(pClip);
  _root = pRoot;
  _targets.clear();
  _components.clear();
  _stamps.clear();
  _looked.Forget();
  _settled = false;
  _transformsOnly = _timeless = false;
  _lastAt = kNoTime;
  if (!_clip || !pRoot) return;
  for (auto& curve : _clip->Curves) {
    if (curve.Property == AnimatedProperty::None) continue;
    GameObject* g = curve.Path.empty() ? pRoot : pRoot->FindChild(curve.Path);
    auto missing = [&](const std::string& what) {
      if (curve._reported) return;
      curve._reported = true;
      Log::Error("Animation " + _clip->AssetPath() + " on " + pRoot->name + ": " + what + "; the curve is skipped");
    };
    if (!g) {
      missing("no object \"" + curve.Path + "\" under " + pRoot->name);
      continue;
    }
    Target t;
    t.curve = &curve;
    t.object = g;
    Ref<Component> found;
    if (IsColorProperty(curve.Property) || curve.Property == AnimatedProperty::Sprite) {
      for (auto& c : g->Components()) {
        Component* comp = c.get();
        if (curve.Property == AnimatedProperty::Sprite) {
          if (SpriteOf(comp)) {
            found = comp;
            break;
          }
        } else if (curve.Property == AnimatedProperty::Alpha && AlphaOf(comp)) {
          found = comp;
          t.alphaTarget = true;
          break;
        } else if (ColorOf(comp) && !found) {
          found = comp;
          if (curve.Property != AnimatedProperty::Alpha) break;
        }
      }
      if (!found) {
        missing("\"" + g->name + "\" has nothing that shows " +
                (curve.Property == AnimatedProperty::Sprite ? std::string("a sprite") : std::string("a colour")));
        continue;
      }
    }
    if (found) {
      t.component = static_cast<int>(_components.size());
      _components.push_back(found);
    }
    _targets.push_back(std::move(t));
  }
  _transformsOnly = std::all_of(_targets.begin(), _targets.end(), [](const Target& t) {
    AnimatedProperty p = t.curve->Property;
    return p == AnimatedProperty::PositionX || p == AnimatedProperty::PositionY || p == AnimatedProperty::PositionZ ||
           p == AnimatedProperty::Rotation || p == AnimatedProperty::ScaleX || p == AnimatedProperty::ScaleY;
  });
  _timeless = _transformsOnly &&
              std::all_of(_targets.begin(), _targets.end(), [](const Target& t) { return Timeless(*t.curve); });
  _stamps.assign(_targets.size(), 0);
}

namespace {
// The adapter of a target's component, found at its first write: a target's component stays the
// same object until the binder binds again, which makes its targets anew.
template <typename A, typename T> const A* Adapter(T& t, Component* c, const A* (*find)(Component*)) {
  if (!t.adapter) t.adapter = find(c);
  return static_cast<const A*>(t.adapter);
}
}  // namespace

void ClipBinder::Apply(float time) {
  // Only a clip sampled at the time it was last sampled at can find its values in place; a
  // transform's values change only with its stamp, so while no stamp moved, writing them again
  // would change nothing.
  const uint32_t at = std::bit_cast<uint32_t>(time);
  const bool again = _transformsOnly && (at == _lastAt || (_timeless && time == time));
  // Every target's object is looked up again only once something was deleted, in one tight pass, so
  // that their reads overlap instead of waiting on each other.
  if (_looked.Changed()) {
    for (auto& t : _targets) t.live = t.object.Get();
    _looked.Mark();
  }
  if (again && _settled) {
    size_t i = 0;
    for (; i < _targets.size(); ++i) {
      GameObject* g = _targets[i].live;
      if (!g || g->GetTransform().WriteStamp() != _stamps[i]) break;
    }
    if (i == _targets.size()) return;
  }
  _lastAt = at;
  _settled = false;
  const uint64_t writes = again ? Transform::Writes() : 0;
  for (auto& t : _targets) __builtin_prefetch(t.curve->Keys.data());
  // Switching an object on or off runs other code that may destroy targets: after that the rest
  // are looked up again.
  bool ranCode = false;
  for (auto& t : _targets) {
    GameObject* g = ranCode ? t.object.Get() : t.live;
    if (!g) continue;
    const AnimationCurve& c = *t.curve;
    if (c.Property == AnimatedProperty::Sprite) {
      if (Component* comp = ComponentOf(t))
        if (auto* s = c.SpriteAt(time)) Adapter(t, comp, SpriteOf)->set(comp, *s);
      continue;
    }
    if (c.Keys.empty()) continue;
    float v = c.Evaluate(time);
    Transform& tr = g->GetTransform();
    switch (c.Property) {
      case AnimatedProperty::PositionX: {
        Vec3 p = tr.LocalPosition();
        p.x = v;
        tr.SetLocalPosition(p);
        break;
      }
      case AnimatedProperty::PositionY: {
        Vec3 p = tr.LocalPosition();
        p.y = v;
        tr.SetLocalPosition(p);
        break;
      }
      case AnimatedProperty::PositionZ: {
        Vec3 p = tr.LocalPosition();
        p.z = v;
        tr.SetLocalPosition(p);
        break;
      }
      case AnimatedProperty::Rotation: tr.SetLocalRotation(v); break;
      case AnimatedProperty::ScaleX: {
        Vec2 s = tr.LocalScale();
        s.x = v;
        tr.SetLocalScale(s);
        break;
      }
      case AnimatedProperty::ScaleY: {
        Vec2 s = tr.LocalScale();
        s.y = v;
        tr.SetLocalScale(s);
        break;
      }
      case AnimatedProperty::Active:
        if (g->ActiveSelf() != (v > 0.5f)) {
          g->SetActive(v > 0.5f);
          ranCode = true;
        }
        break;
      default: {
        Component* comp = ComponentOf(t);
        if (!comp) break;
        if (t.alphaTarget) {
          Adapter(t, comp, AlphaOf)->set(comp, v);
          break;
        }
        const ColorAdapter* a = Adapter(t, comp, ColorOf);
        Color col = a->get(comp);
        switch (c.Property) {
          case AnimatedProperty::ColorR: col.r = v; break;
          case AnimatedProperty::ColorG: col.g = v; break;
          case AnimatedProperty::ColorB: col.b = v; break;
          default: col.a = v; break;
        }
        a->set(comp, col);
        break;
      }
    }
  }
  // Settled once a pass wrote nothing: only then are the values known to be this time's.
  if (again && Transform::Writes() == writes) {
    _settled = true;
    for (size_t i = 0; i < _targets.size(); ++i) {
      GameObject* g = _targets[i].live;
      if (!g) {
        _settled = false;
        break;
      }
      _stamps[i] = g->GetTransform().WriteStamp();
    }
  }
}

void ClipBinder::FireEvents(double from, double to, bool includeFrom, bool loop) {
  const AnimationClip* clip = _clip.get();
  if (!clip || clip->Events.empty() || to < from) return;
  // Hold the clip and the root: a called method may rebind this binder or destroy things.
  auto keep = _clip;
  GameObject* root = _root.Get();
  if (!root) return;
  Ref<GameObject> rootRef = _root;
  double length = clip->Length;
  auto fire = [&](const AnimationEvent& e) {
    if (!rootRef) return;
    MethodArg arg{e.Int, e.Float, e.String};
    if (Methods::Send(rootRef.Get(), e.Function, arg) == 0 && !e._reported) {
      e._reported = true;
      Log::Error("Animation " + clip->AssetPath() + ": no component of " + rootRef->name + " has a method \"" +
                 e.Function + "\"; the event is skipped");
    }
  };
  if (!loop || length <= 0) {
    for (auto& e : clip->Events) {
      double t = e.Time;
      if ((t > from || (includeFrom && t == from)) && t <= to) fire(e);
    }
    return;
  }
  long long first = static_cast<long long>(std::floor(from / length));
  long long last = static_cast<long long>(std::floor(to / length));
  if (last - first > 64) first = last - 64;  // a huge step meets each event a bounded number of times
  for (long long k = first; k <= last; ++k)
    for (auto& e : clip->Events) {
      double t = k * length + e.Time;
      if ((t > from || (includeFrom && t == from)) && t <= to) fire(e);
    }
}
