/*
 * Both event methods resolve the same described reference and set the active state of its object;
 * when it resolves to nothing, the request is dropped without a report.
 */
#pragma once
#include "platform/core/GameObject.h"
#include "platform/core/Reflect.h"

// Shows or hides one scene object when authored events ask.
class VkGameObjectActivator : public Component {
 public:
  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("GameObject", &VkGameObjectActivator::_gameObject);
  }

  void ActivateGameObject() {
    if (GameObject* g = _gameObject.Get()) g->SetActive(true);
  }
  void DeactivateGameObject() {
    if (GameObject* g = _gameObject.Get()) g->SetActive(false);
  }

 private:
  Ref<GameObject> _gameObject;
};
