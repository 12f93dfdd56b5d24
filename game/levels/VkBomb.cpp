/*
 * The bomb is either glued or loose, and Update counts down only while both _isGlue and
 * _isDiffused are false. StartBomb sets the clock, listens to the first player's hits and calls
 * Glue; a hurting hit goes to UnGlue, which detaches and throws the root, and a later contact
 * returns through CheckGlue to Glue. Two delays follow a throw: the _glueBlock coroutine, during
 * which Glue returns at once, and _timeToAcquireBomb, which keeps the collider off.
 */
#include "game/levels/VkBomb.h"

#include <cmath>
#include <string>

#include "game/characters/VkPlayer.h"
#include "game/core/flow/VkGameManager.h"
#include "game/core/settings/VkSettings.h"
#include "platform/core/Time.h"

namespace {
VkPlayer* FirstPlayer() { return VkGameManager::Instance()->Players()[0].Get(); }
float Sign(float pValue) { return pValue < 0 ? -1.0f : 1.0f; }
}  // namespace

void VkBomb::Awake() {
  Transform* parent = GetTransform().Parent();
  _parent = parent ? Ref<GameObject>(parent->GetGameObject()) : Ref<GameObject>();
  _parentRigidBody2D =
      parent ? Ref<Rigidbody2D>(parent->GetGameObject()->GetComponent<Rigidbody2D>()) : Ref<Rigidbody2D>();
  _collider2D = Ref<Collider2D>(GetGameObject()->GetComponent<Collider2D>());
}

void VkBomb::OnDestroy() {
  // Balances the Add in StartBomb, so the player's event does not go on naming a destroyed bomb.
  if (VkPlayer* player = _player.Get()) player->OnBeTouched.Remove(this, &VkBomb::UnGlue);
}

void VkBomb::ShowArrow(bool pShow) {
  if (Animator* arrow = ArrowAnimator.Get()) arrow->GetGameObject()->SetActive(pShow);
}

void VkBomb::Pulse(bool pPlay) {
  if (MorvinEngine::UI::MnPulseUI* pulse = PulseUI.Get()) {
    if (pPlay) pulse->Play();
    else pulse->Stop();
  }
}

void VkBomb::StartBomb(float pDuration) {
  ShowArrow(false);
  _timeLeft = pDuration;
  _timeCounter = 0;
  // The fraction is dropped: 10.5 shows 10.
  _counter = static_cast<int>(pDuration);
  if (WorldLabel* label = CounterLabel.Get()) label->SetText(std::to_string(_counter));
  if (VkPlayer* player = FirstPlayer()) {
    _player = Ref<VkPlayer>(player);
    player->OnBeTouched.Add(this, &VkBomb::UnGlue);
  }
  Glue();
  _isDiffused = false;
}

void VkBomb::Glue() {
  if (IsGlueBlocked()) return;
  VkPlayer* player = _player.Get();
  GameObject* root = _parent.Get();
  if (Rigidbody2D* body = _parentRigidBody2D.Get()) {
    // A kinematic body ignores gravity and forces but keeps its velocity, so that is cleared for
    // the root to rest on its anchor.
    body->SetVelocity(Vec2(0, 0));
    body->SetBodyType(RigidbodyType2D::Kinematic);
  }
  if (root && player) {
    GameObject* anchor = player->Body.Get() ? player->Body.Get() : player->GetGameObject();
    root->SetParent(anchor, false);
    Transform& t = root->GetTransform();
    t.SetLocalPosition(Vec3(0, 0, 0));
    // Facing with the player, whichever way the holder of his body was mirrored.
    Transform* holder = anchor->GetTransform().Parent();
    Vec2 scale = t.LocalScale();
    // Under a holder with x scale -1, a local 1 becomes -1. UnGlue puts the scale back to (1, 1),
    // so the next Glue starts from a positive x.
    scale.x *= Sign(holder ? holder->LossyScale().x : anchor->GetTransform().LossyScale().x);
    t.SetLocalScale(scale);
  }
  _isGlue = true;
  _timeToAcquireBomb = DelayToAcquireBomb;
  Pulse(false);
  ShowArrow(false);
}

void VkBomb::UnGlue(VkPlayer*, int pDamages, int pDirection, E_DeathType) {
  if (pDamages <= 0 || !_isGlue || _isDiffused) return;
  _isGlue = false;
  GameObject* root = _parent.Get();
  if (root) root->SetParent(static_cast<GameObject*>(nullptr), true);
  if (Rigidbody2D* body = _parentRigidBody2D.Get()) {
    // The body must be dynamic before AddForce, as a kinematic one would not react. With (250,
    // 500), a pDirection of -1 throws it with (-250, 500).
    body->SetBodyType(RigidbodyType2D::Dynamic);
    VkSettings* settings = VkSettings::Instance();
    Vec2 force = settings ? settings->BombForce : Vec2(250, 500);
    body->AddForce(Vec2(force.x * static_cast<float>(pDirection), force.y), ForceMode2D::Force);
  }
  if (root) root->GetTransform().SetLocalScale(Vec2(1, 1));
  if (Collider2D* collider = _collider2D.Get()) collider->SetEnabled(false);
  _glueBlock.Start(GlueBlockAsync(), true);
}

Routine VkBomb::GlueBlockAsync() {
  VkSettings* settings = VkSettings::Instance();
  // Testing for >= 0 makes even a zero delay wait one frame.
  for (float t = settings ? settings->GlueDelay : 0.25f; t >= 0; t -= static_cast<float>(Time::DeltaTime()))
    co_await NextFrame();
  Pulse(true);
  ShowArrow(true);
}

void VkBomb::CheckGlue(Collider2D*) {
  // This runs on staying as well as entering, so a contact that began during the block still glues
  // once it ends.
  if (!_isGlue) Glue();
}

void VkBomb::StopBomb() {
  // Posing as glued turns later touches away in CheckGlue, and _isDiffused makes UnGlue ignore
  // hits.
  _isGlue = true;
  Pulse(false);
  ShowArrow(false);
  _isDiffused = true;
}

void VkBomb::DecrementCounter() {
  if (WorldLabel* label = CounterLabel.Get()) label->SetText(std::to_string(_counter));
  if (_counter > 0) {
    if (AudioSource* tick = Countdown.Get()) tick->Play();
    return;
  }
  ShowArrow(false);
  Pulse(false);
  // It goes off once.
  _isDiffused = true;
  OnBombExplode.Invoke();
}

void VkBomb::Update() {
  float dt = static_cast<float>(Time::DeltaTime());
  // The digits never read mirrored.
  if (WorldLabel* label = CounterLabel.Get()) {
    Transform& lt = label->GetTransform();
    // The label takes its root's sign, so the two cancel out. The absolute value keeps it from
    // flipping back every frame.
    float rootSign = _parent ? Sign(_parent->GetTransform().LossyScale().x) : 1.0f;
    Vec2 scale = lt.LocalScale();
    lt.SetLocalScale(Vec2(std::fabs(scale.x) * rootSign, scale.y));
  }
  if (_isDiffused || _isGlue) return;
  _timeLeft -= dt;
  _timeCounter += dt;
  if (_timeToAcquireBomb > 0) {
    _timeToAcquireBomb -= dt;
    if (_timeToAcquireBomb <= 0)
      if (Collider2D* collider = _collider2D.Get()) collider->SetEnabled(true);
  }
  if (_timeCounter >= 1) {
    // Subtracting keeps the remainder: 1.02 leaves 0.02 for the next second.
    _timeCounter -= 1;
    --_counter;
    DecrementCounter();
  }
}

VK_REGISTER_TYPE(VkBomb);
