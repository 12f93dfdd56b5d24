#pragma once
// The bots' developer scenes: fighters and bots made by the scene itself, without a versus round,
// the bots stepped every frame, a slider for the time scale, and a few keys and clicks per scene.
#include <memory>
#include <optional>
#include <vector>

#include "game/bots/VkBot.h"
#include "game/bots/VkBotData.h"
#include "game/core/items/VkCostumeData.h"
#include "game/core/items/VkWeaponData.h"
#include "game/versus/VkVersusPlayer.h"
#include "platform/core/Resources.h"
#include "platform/render/Camera.h"
#include "platform/ui/Label.h"
#include "platform/ui/Widgets.h"

class VkPlayer;
class VkMultiRocket;
class VkVersusCatManiaMode;

class VkBotTest : public Component {
 public:
  int _nbPlayers = 1;
  bool _isJetpackOn = false;
  bool _isTrampolineOn = false;
  std::shared_ptr<Template> _playerPrefab;
  std::shared_ptr<Template> _jetPackPrefab;
  std::vector<std::shared_ptr<VkCostumeData>> _costumeData;
  std::vector<std::shared_ptr<VkWeaponData>> _weaponData;
  std::shared_ptr<VkBotData> _botData;
  Ref<Slider> _timeScaleSlider;
  Ref<Label> _timeScaleLabel;
  std::shared_ptr<Template> _settingsPrefab;  // made when the game did not boot through its first scenes
  Ref<::Camera> _camera;

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("NbPlayers", &VkBotTest::_nbPlayers, {1, 4});
    f.Field("IsJetpackOn", &VkBotTest::_isJetpackOn);
    f.Field("IsTrampolineOn", &VkBotTest::_isTrampolineOn);
    f.Field("PlayerPrefab", &VkBotTest::_playerPrefab);
    f.Field("JetPackPrefab", &VkBotTest::_jetPackPrefab);
    f.Field("CostumeData", &VkBotTest::_costumeData);
    f.Field("WeaponData", &VkBotTest::_weaponData);
    f.Required("BotData", &VkBotTest::_botData);
    f.Field("TimeScaleSlider", &VkBotTest::_timeScaleSlider);
    f.Field("TimeScaleLabel", &VkBotTest::_timeScaleLabel);
    f.Field("SettingsPrefab", &VkBotTest::_settingsPrefab);
    f.Field("Camera", &VkBotTest::_camera);
  }

  const std::vector<std::unique_ptr<VkBot>>& Bots() const { return _bots; }
  VkPlayer* Fighter(int pSlot) const;
  // The bot of a slot, or none (a hand-driven fighter).
  VkBot* BotOf(int pSlot) const;
  void SetTimeScale(float pSliderValue);

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 protected:
  enum class Teams { Unchanged, BySlot, FirstAgainstOthers };
  // What fighter 0 is: one of the others, driven by hand, a bot that seeks (and shoots, or only
  // comes close), or a bot that stands and shoots.
  enum class Lead { AsOthers, HandDriven, Seeker, Approacher, Shooter };
  virtual Teams TeamsOf() const { return Teams::BySlot; }
  virtual Lead LeadOf() const { return Lead::AsOthers; }
  virtual bool InvertsFighters() const { return false; }
  virtual float ShotDistance() const { return 0; }
  // The time scale the scene starts at, when it is not 1.
  virtual std::optional<float> OriginalTimeScale() const { return std::nullopt; }
  // The brain of a bot other than a leading one.
  virtual void StartBot(VkBot& pBot, int pSlot) = 0;
  virtual void AfterStart() {}
  virtual void Controls() {}
  // Debug shapes drawn over the arena.
  virtual void DrawGizmos() {}

  // Shared controls.
  void ShootWithLead();
  void FaceLeadWithKeys();
  void MoveLeadToClick();
  // Every bot's fighter shoots; a bot whose gun then has a shot bullet goes to collect it.
  void ShootAndCollect();
  bool ClickedPoint(Vec3& opPoint) const;
  static void StillBody(VkPlayer* pPlayer);

  std::vector<std::unique_ptr<VkBot>> _bots;
  std::vector<std::shared_ptr<VkVersusPlayer>> _versus;

 private:
  void PrepareSlots();
  void StartLead(VkBot* pBot, VkPlayer* pPlayer);
};

class VkBotAvoidBulletTest : public VkBotTest {
 public:
  template <typename F> static void Describe(F& f) { VkBotTest::Describe(f); }

 protected:
  Lead LeadOf() const override { return Lead::HandDriven; }
  void StartBot(VkBot& pBot, int pSlot) override;
  void Controls() override;
};

// The scenes of moving hazards: the bots watch their warning and danger areas, the scene starts at
// its own time scale, and Space makes every bot shoot and fetch its bullet.
class VkBotHazardTest : public VkBotTest {
 public:
  Vec2 _warningArea{};
  Vec2 _dangerArea{};
  float _originalTimeScale = 1;

  template <typename F> static void Describe(F& f) {
    VkBotTest::Describe(f);
    f.Field("WarningArea", &VkBotHazardTest::_warningArea);
    f.Field("DangerArea", &VkBotHazardTest::_dangerArea);
    f.Field("OriginalTimeScale", &VkBotHazardTest::_originalTimeScale, {0, 10});
  }

 protected:
  Teams TeamsOf() const override { return Teams::Unchanged; }
  std::optional<float> OriginalTimeScale() const override { return _originalTimeScale; }
  void Controls() override { ShootAndCollect(); }
  // Its fighter on the enemy layer, its areas set.
  void PrepareBot(VkBot& pBot, int pSlot);
};

class VkBotAvoidCatsTest : public VkBotHazardTest {
 public:
  Ref<VkVersusCatManiaMode> _catMode;  // its pool, timings and waves

  template <typename F> static void Describe(F& f) {
    VkBotHazardTest::Describe(f);
    f.Required("CatMode", &VkBotAvoidCatsTest::_catMode);
  }

 protected:
  void StartBot(VkBot& pBot, int pSlot) override;
  void AfterStart() override;
};

class VkBotAvoidRocketTest : public VkBotHazardTest {
 public:
  Ref<VkMultiRocket> _rocket;
  Ref<GameObject> _startPosition;
  float _rocketShotDelay = 1;

  template <typename F> static void Describe(F& f) {
    VkBotHazardTest::Describe(f);
    f.Required("Rocket", &VkBotAvoidRocketTest::_rocket);
    f.Field("StartPosition", &VkBotAvoidRocketTest::_startPosition);
    f.Field("RocketShotDelay", &VkBotAvoidRocketTest::_rocketShotDelay, {0, 60});
  }
  // The rocket again, at fighter 0.
  void Launch();

 protected:
  void StartBot(VkBot& pBot, int pSlot) override;
  void AfterStart() override;
};

// The scenes whose fighter 0 is a shooting bot, with its largest shot distance.
class VkBotShooterTest : public VkBotTest {
 public:
  float _shotDistance = 6;

  template <typename F> static void Describe(F& f) {
    VkBotTest::Describe(f);
    f.Field("ShotDistance", &VkBotShooterTest::_shotDistance, {0, 100});
  }

 protected:
  float ShotDistance() const override { return _shotDistance; }
};

// The same with fighters and bots that shoot behind them.
class VkBotInverseTest : public VkBotShooterTest {
 public:
  bool _isInverse = false;

  template <typename F> static void Describe(F& f) {
    VkBotShooterTest::Describe(f);
    f.Field("IsInverse", &VkBotInverseTest::_isInverse);
  }

 protected:
  bool InvertsFighters() const override { return _isInverse; }
  void AfterStart() override;
};

class VkBotAvoidPlayerTest : public VkBotShooterTest {
 public:
  template <typename F> static void Describe(F& f) { VkBotShooterTest::Describe(f); }

 protected:
  Teams TeamsOf() const override { return Teams::FirstAgainstOthers; }
  Lead LeadOf() const override { return Lead::Seeker; }
  void DrawGizmos() override;
  void StartBot(VkBot& pBot, int pSlot) override;
};

class VkBotCollectBulletTest : public VkBotShooterTest {
 public:
  template <typename F> static void Describe(F& f) { VkBotShooterTest::Describe(f); }

 protected:
  Lead LeadOf() const override { return Lead::Seeker; }
  void DrawGizmos() override;
  void StartBot(VkBot& pBot, int pSlot) override;
};

class VkBotGetCloseToTargetTest : public VkBotInverseTest {
 public:
  template <typename F> static void Describe(F& f) { VkBotInverseTest::Describe(f); }

 protected:
  Lead LeadOf() const override { return Lead::Approacher; }
  void DrawGizmos() override;
  void StartBot(VkBot& pBot, int pSlot) override;
};

class VkBotMoveToSpotAndStayTest : public VkBotTest {
 public:
  Vec3 _spot{};

  template <typename F> static void Describe(F& f) {
    VkBotTest::Describe(f);
    f.Field("Spot", &VkBotMoveToSpotAndStayTest::_spot);
  }

 protected:
  void DrawGizmos() override;
  void StartBot(VkBot& pBot, int pSlot) override;
  void Controls() override;
};

class VkBotRunAwayFromPlayerTest : public VkBotShooterTest {
 public:
  template <typename F> static void Describe(F& f) { VkBotShooterTest::Describe(f); }

 protected:
  Teams TeamsOf() const override { return Teams::FirstAgainstOthers; }
  Lead LeadOf() const override { return Lead::Seeker; }
  void StartBot(VkBot& pBot, int pSlot) override;
};

class VkBotShootOnlyTest : public VkBotInverseTest {
 public:
  template <typename F> static void Describe(F& f) { VkBotInverseTest::Describe(f); }

 protected:
  Lead LeadOf() const override { return Lead::Shooter; }
  void StartBot(VkBot& pBot, int pSlot) override;
  void Controls() override;
};

class VkBotWanderTest : public VkBotTest {
 public:
  template <typename F> static void Describe(F& f) { VkBotTest::Describe(f); }

 protected:
  Teams TeamsOf() const override { return Teams::Unchanged; }
  void StartBot(VkBot& pBot, int pSlot) override;
};

// Draws where an invisible fighter may be sampled: its two points and the bot data's errors
// around them.
class VkBotInvisibleTest : public Component {
 public:
  Ref<GameObject> _playerTransform;
  Ref<GameObject> _targetTransform;
  std::shared_ptr<VkBotData> _botData;

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("PlayerTransform", &VkBotInvisibleTest::_playerTransform);
    f.Field("TargetTransform", &VkBotInvisibleTest::_targetTransform);
    f.Field("BotData", &VkBotInvisibleTest::_botData);
  }
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Draw();
};
