#include "platform/render/ParticleSystem.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Time.h"

VK_REGISTER_TYPE(ParticleSystem);

namespace {
inline Uint8 Byte(float f) { return static_cast<Uint8>(Mathf::Clamp01(f) * 255.0f + 0.5f); }
}

void ParticleSystem::Awake() {
  _particles.reserve(static_cast<size_t>(std::clamp(MaxParticles, 1, 100000)));
  if (PlayOnAwake) Play();
}

void ParticleSystem::Play() {
  std::sort(Bursts.begin(), Bursts.end(), [](const ParticleBurst& a, const ParticleBurst& b) { return a.Time < b.Time; });
  if (!_playing) {
    _time = 0;
    _emitDebt = 0;
    _nextBurst = 0;
  }
  _playing = true;
}

void ParticleSystem::Stop() { _playing = false; }
void ParticleSystem::Clear() { _particles.clear(); }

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
    q.z = p.z;
    q.velocity = Vec2{std::cos(a), std::sin(a)} * StartSpeed;
    q.age = 0;
    q.lifetime = std::max(1e-3f, StartLifetime);
    q.size = StartSize;
    _particles.push_back(q);
  }
}

void ParticleSystem::Update() {
  if (!_playing && _particles.empty()) return;  // idle: nothing to advance
  Simulate(Time::DeltaTime());
}

void ParticleSystem::Simulate(float dt) {
  if (dt <= 0) return;
  for (size_t i = 0; i < _particles.size();) {
    Particle& q = _particles[i];
    q.age += dt;
    if (q.age >= q.lifetime) {
      q = _particles.back();
      _particles.pop_back();
      continue;
    }
    q.velocity.y -= 9.81f * GravityModifier * dt;
    q.position += q.velocity * dt;
    ++i;
  }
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
  ::Sprite* sprite = Sprite ? Sprite.get() : Sprite::White().get();
  for (const Particle& q : _particles) {
    Vec2 px;
    float ppu;
    if (!view.Project(Vec3(q.position, q.z), px, ppu)) continue;
    float s = q.size * ppu;
    if (s < 0.5f) continue;
    Color c = ColorOverLifetime ? Color::Lerp(StartColor, EndColor, q.age / q.lifetime) : StartColor;
    SDL_Texture* tex = sprite->TextureFor(static_cast<int>(std::lround(s)), static_cast<int>(std::lround(s)));
    if (!tex) continue;
    SDL_SetTextureColorMod(tex, Byte(c.r), Byte(c.g), Byte(c.b));
    SDL_SetTextureAlphaMod(tex, Byte(c.a));
    SDL_FRect d{px.x - s / 2, px.y - s / 2, s, s};
    SDL_RenderCopyF(view.renderer, tex, nullptr, &d);
  }
}
