#pragma once
#include <memory>
#include <vector>

#include "platform/render/DrawTape.h"
#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"

struct ParticleBurst {
  float Time = 0;  // seconds into the cycle
  int Count = 10;
  template <typename F> static void Describe(F& f) {
    f.Field("Time", &ParticleBurst::Time, {0, 3600});
    f.Field("Count", &ParticleBurst::Count, {0, 10000});
  }
};

// Simple CPU particles in world space, simulated on scaled time once a frame, after updates and
// routines. The system is its own renderer. Only systems with work to do (emitting, or with live
// particles) are visited each frame; idle ones cost nothing.
class ParticleSystem : public RendererComponent {
  // What a frame's step reads comes first, side by side, so that it spans as few cache lines as can be.
  struct Particle {  // what every step moves
    Vec2 position, velocity;
    float age, lifetime;
  };
  struct Look {  // read only when drawn, at the same index
    float size, z;
  };
  // A system's step reads its first cache line, and the second only while it emits or a particle dies.
  alignas(64) std::vector<Particle> _particles;

 public:
  std::vector<ParticleBurst> Bursts;

 private:
  float _time = 0, _emitDebt = 0;

 public:
  float GravityModifier = 0;  // times the 9.81 m/s² downward gravity

 private:
  bool _playing = false;

 public:
  bool Loop = true;
  float Duration = 5;       // seconds of one cycle
  float EmissionRate = 10;  // particles per second while playing

 private:
  uint32_t _nextBurst = 0;
  std::vector<Look> _looks;

 public:
  bool PlayOnAwake = true;
  float StartLifetime = 5;
  float StartSpeed = 5;
  float StartSize = 1;  // world units
  Color StartColor = Color::White();
  float Spread = 360;  // degrees of the emission cone around the transform's up
  bool ColorOverLifetime = false;
  Color EndColor = Color(1, 1, 1, 0);  // colour reached at the end of a life
  int MaxParticles = 1000;
  std::shared_ptr<::Sprite> Sprite;  // null draws squares

  template <typename F> static void Describe(F& f) {
    RendererComponent::Describe(f);
    f.Field("Duration", &ParticleSystem::Duration, {0, 3600});
    f.Field("Loop", &ParticleSystem::Loop);
    f.Field("PlayOnAwake", &ParticleSystem::PlayOnAwake);
    f.Field("EmissionRate", &ParticleSystem::EmissionRate, {0, 10000});
    f.Field("Bursts", &ParticleSystem::Bursts);
    f.Field("StartLifetime", &ParticleSystem::StartLifetime, {0, 3600});
    f.Field("StartSpeed", &ParticleSystem::StartSpeed);
    f.Field("StartSize", &ParticleSystem::StartSize, {0, 100});
    f.Field("StartColor", &ParticleSystem::StartColor);
    f.Field("GravityModifier", &ParticleSystem::GravityModifier);
    f.Field("Spread", &ParticleSystem::Spread, {0, 360});
    f.Field("ColorOverLifetime", &ParticleSystem::ColorOverLifetime);
    f.Field("EndColor", &ParticleSystem::EndColor);
    f.Field("MaxParticles", &ParticleSystem::MaxParticles, {0, 100000});
    f.Field("Sprite", &ParticleSystem::Sprite);
  }

  ParticleSystem() { SetIdle(true); }

  // Starts (or resumes) emitting from the beginning of a cycle.
  void Play();
  // Stops emitting; live particles finish their lives.
  void Stop();
  // Removes every live particle.
  void Clear();
  // Emits this many particles now.
  void Emit(int count);
  // Emitting, or particles still alive.
  bool IsPlaying() const { return _playing || !_particles.empty(); }
  bool IsEmitting() const { return _playing; }
  int ParticleCount() const { return static_cast<int>(_particles.size()); }
  float CycleTime() const { return _time; }

  // Advances the simulation (the frame loop calls it with the scaled frame time).
  void Simulate(float dt);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Draw(const RenderView& view) override;
  bool Keep(DrawTape& tape) const override;

 private:
  // What drawing reads beyond the particles (kept after it, then their looks).
  struct Kept {
    ::Sprite* sprite;
    Color start, end;
    bool overLifetime;
    uint32_t count;
  };
  static void DrawKept(const Kept& kept, const RenderView& view);
  static void DrawParticles(const Kept& kept, const Particle* particles, const Look* looks, const RenderView& view);
  friend class ParticleRunner;
  void Run();   // joins the systems the frame loop advances
  void Thaw();  // after a change the frame loop has to look at
  void Step(float dt);
  static constexpr size_t kNotRunning = static_cast<size_t>(-1);
  size_t _runIndex = kNotRunning;
  mutable SpriteHold _hold;  // on the sprite drawn, for the tapes that keep it
};
