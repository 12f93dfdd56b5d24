#pragma once
// Test-scene helper: a trigger zone that shows, by its colour, whether something is inside.
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"

class TriggerZoneTint : public Component {
 public:
  Color Inside{0.3f, 0.9f, 0.3f, 0.6f};
  Color Outside{0.9f, 0.9f, 0.9f, 0.3f};
  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("Inside", &TriggerZoneTint::Inside);
    f.Field("Outside", &TriggerZoneTint::Outside);
  }
  void Start() override { Apply(); }
  void OnTriggerEnter2D(Collider2D*) override {
    ++_count;
    Apply();
  }
  void OnTriggerExit2D(Collider2D*) override {
    if (_count > 0) --_count;
    Apply();
  }
  int Count() const { return _count; }

 private:
  void Apply();
  int _count = 0;
};
