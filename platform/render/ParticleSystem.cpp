#include "platform/render/ParticleSystem.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/render/DrawTape.h"

VK_REGISTER_TYPE(ParticleSystem);

// The systems with work to do, advanced after updates and routines. A system leaves once idle.
class ParticleRunner final : public EngineSystem {
 public:
  // Never freed, so that systems destroyed at exit can still leave it.
  static ParticleRunner& Get() {
    static ParticleRunner* runner = new ParticleRunner();
    return *runner;
  }
  void Add(ParticleSystem* p) {
    if (p->_runIndex != ParticleSystem::kNotRunning) {
      _running[p->_runIndex].frozen = false;
      return;
    }
    p->_runIndex = _running.size();
    _running.push_back({p, false});
  }
  void Remove(ParticleSystem* p) {
    size_t i = p->_runIndex;
    if (i == ParticleSystem::kNotRunning) return;
    _running[i] = _running.back();
    _running[i].system->_runIndex = i;
    _running.pop_back();
    p->_runIndex = ParticleSystem::kNotRunning;
  }
  void SetFrozen(ParticleSystem* p, bool frozen) {
    if (p->_runIndex != ParticleSystem::kNotRunning) _running[p->_runIndex].frozen = frozen;
  }
  void AfterUpdate() override {
    float dt = Time::DeltaTime();
    for (size_t i = 0; i < _running.size();) {
      // The systems, their objects and particles a few places on are fetched while this one runs:
      // the walk waits on memory more than on work.
      if (i + 4 < _running.size()) {
        __builtin_prefetch(_running[i + 4].system);
        __builtin_prefetch(&_running[i + 4].system->_particles);
      }
      if (i + 2 < _running.size()) {
        const ParticleSystem* next = _running[i + 2].system;
        __builtin_prefetch(next->GetGameObject());
        __builtin_prefetch(next->_particles.data());
      }
      // Switched off while playing and not changed since: it stays, frozen, and is not touched.
      if (_running[i].frozen) {
        ++i;
        continue;
      }
      ParticleSystem* p = _running[i].system;
      GameObject* g = p->GetGameObject();
      // Switched off, it keeps its place and its particles, frozen, as a component skipped by updates.
      if (p->HasStarted() && p->Enabled() && !p->IsDestroying() && g->ActiveInHierarchy() && g->IsLive()) p->Step(dt);
      if (p->IsPlaying()) {
        ++i;
        continue;
      }
      Remove(p);  // the last one takes its place
    }
  }
  void OnWorldReset() override {
    for (Entry& e : _running) e.system->_runIndex = ParticleSystem::kNotRunning;
    _running.clear();
  }

 private:
  ParticleRunner() {
    _running.reserve(64);
    Engine::AddSystem(this);
  }
  struct Entry {
    ParticleSystem* system;
    // Switched off while playing: until it is switched on or changed, it would only be looked at.
    bool frozen;
  };
  std::vector<Entry> _running;
};

namespace {
inline Uint8 Byte(float f) { return static_cast<Uint8>(Mathf::Clamp01(f) * 255.0f + 0.5f); }
}  // namespace

void ParticleSystem::Awake() {
  const size_t room = static_cast<size_t>(std::clamp(MaxParticles, 1, 100000));
  _particles.reserve(room);
  _looks.reserve(room);
  if (PlayOnAwake) Play();
}

void ParticleSystem::OnEnable() { Thaw(); }
// Switched off, it can go on only once switched on again, which thaws it.
void ParticleSystem::OnDisable() { ParticleRunner::Get().SetFrozen(this, IsPlaying()); }
void ParticleSystem::OnDestroy() { ParticleRunner::Get().Remove(this); }

void ParticleSystem::Run() { ParticleRunner::Get().Add(this); }
void ParticleSystem::Thaw() { ParticleRunner::Get().SetFrozen(this, false); }

void ParticleSystem::Play() {
  std::sort(Bursts.begin(), Bursts.end(),
            [](const ParticleBurst& a, const ParticleBurst& b) { return a.Time < b.Time; });
  if (!_playing) {
    _time = 0;
    _emitDebt = 0;
    _nextBurst = 0;
  }
  _playing = true;
  Run();
}

void ParticleSystem::Stop() {
  _playing = false;
  Thaw();
}
void ParticleSystem::Clear() {
  _particles.clear();
  _looks.clear();
  SetIdle(true);
  Thaw();
}

void ParticleSystem::Emit(int count) {
  const Transform& t = GetTransform();
  Vec3 p = t.Position();
  float base = 90 + t.Rotation();
  int room = std::max(0, MaxParticles - ParticleCount());
  count = std::min(count, room);
  for (int i = 0; i < count; ++i) {
    float a = (base + Random::Range(-Spread * 0.5f, Spread * 0.5f)) * kDeg2Rad;
    Particle q;
    q.position = p.XY();
    q.velocity = Vec2{std::cos(a), std::sin(a)} * StartSpeed;
    q.age = 0;
    q.lifetime = std::max(1e-3f, StartLifetime);
    _particles.push_back(q);
    _looks.push_back({StartSize, p.z});
  }
  if (count > 0) {
    SetIdle(false);
    Run();
  }
}

void ParticleSystem::Simulate(float dt) {
  Thaw();
  Step(dt);
}

void ParticleSystem::Step(float dt) {
  if (dt <= 0) return;
  // Read once: the particles' stores could otherwise alias the field.
  const float fall = 9.81f * GravityModifier * dt;
  // One pass: each particle ages, then dies (the last one, not yet aged, takes its place and is looked at
  // next) or moves. The same outcome, bit for bit, as ageing all, taking out the dead, then moving.
  Particle* q = _particles.data();
  const size_t had = _particles.size();
  size_t n = had;
  for (size_t i = 0; i < n;) {
    Particle& p = q[i];
    p.age += dt;
    if (p.age < p.lifetime) {
      p.velocity.y -= fall;
      p.position += p.velocity * dt;
      ++i;
      continue;
    }
    p = q[--n];
    _looks[i] = _looks[n];
  }
  if (n != had) {
    _particles.resize(n);
    _looks.resize(n);
  }
  if (n == 0) SetIdle(true);
  if (!_playing) return;
  float start = _time;
  _time += dt;
  _emitDebt += EmissionRate * dt;
  if (_emitDebt >= 1) {
    int n = static_cast<int>(_emitDebt);
    _emitDebt -= n;
    Emit(n);
  }
  while (_nextBurst < Bursts.size() && Bursts[_nextBurst].Time <= _time) {
    if (Bursts[_nextBurst].Time >= start || start == 0) Emit(Bursts[_nextBurst].Count);
    ++_nextBurst;
  }
  if (_time >= Duration) {
    if (Loop && Duration > 0) {
      _time = std::fmod(_time, Duration);
      _nextBurst = 0;
      while (_nextBurst < Bursts.size() && Bursts[_nextBurst].Time <= _time) Emit(Bursts[_nextBurst++].Count);
    } else {
      _playing = false;
    }
  }
}

void ParticleSystem::Draw(const RenderView& view) {
  if (_particles.empty()) return;
  Kept kept{Sprite ? Sprite.get() : Sprite::White().get(), StartColor, EndColor, ColorOverLifetime,
            static_cast<uint32_t>(_particles.size())};
  DrawParticles(kept, _particles.data(), _looks.data(), view);
}

bool ParticleSystem::Keep(DrawTape& tape) const {
  if (_particles.empty()) return true;
  tape.BeginPlace(GetTransform().Position().z);
  size_t n = _particles.size();
  size_t bytes = n * sizeof(Particle);
  Kept* kept = tape.Keep<Kept, &DrawKept>(bytes + n * sizeof(Look));
  *kept = {Sprite ? Sprite.get() : Sprite::White().get(), StartColor, EndColor, ColorOverLifetime,
           static_cast<uint32_t>(n)};
  char* after = DrawTape::Extra<char>(kept);
  std::memcpy(after, _particles.data(), bytes);
  std::memcpy(after + bytes, _looks.data(), n * sizeof(Look));
  tape.Hold(Sprite ? Sprite : Sprite::White(), _hold);
  return true;
}

void ParticleSystem::DrawKept(const Kept& kept, const RenderView& view) {
  const char* after = DrawTape::Extra<char>(&kept);
  DrawParticles(kept, reinterpret_cast<const Particle*>(after),
                reinterpret_cast<const Look*>(after + kept.count * sizeof(Particle)), view);
}

void ParticleSystem::DrawParticles(const Kept& kept, const Particle* particles, const Look* looks,
                                   const RenderView& view) {
  ::Sprite* sprite = kept.sprite;
  for (size_t i = 0; i < kept.count; ++i) {
    const Particle& q = particles[i];
    const Look& look = looks[i];
    Vec2 px;
    float ppu;
    if (!view.Project(Vec3(q.position, look.z), px, ppu)) continue;
    float s = look.size * ppu;
    if (s < 0.5f) continue;
    Color c = kept.overLifetime ? Color::Lerp(kept.start, kept.end, q.age / q.lifetime) : kept.start;
    SDL_Texture* tex = sprite->TextureFor(static_cast<int>(std::lround(s)), static_cast<int>(std::lround(s)));
    if (!tex) continue;
    SDL_SetTextureColorMod(tex, Byte(c.r), Byte(c.g), Byte(c.b));
    SDL_SetTextureAlphaMod(tex, Byte(c.a));
    SDL_FRect d{px.x - s / 2, px.y - s / 2, s, s};
    DrawCalls::RenderCopyF(view.renderer, tex, nullptr, &d);
  }
}
