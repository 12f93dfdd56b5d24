#pragma once
// The training room: the developer arena's fighter of slot 0 under a tutorial input, so that the
// room's buttons can begin single-player lessons on it, and a blackboard that shows the lesson it
// is taking and the goals it has left.
#include <memory>
#include <string>

#include "game/tutorials/VkTutorialInputAuthority.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Label.h"

class VkTrainingRoom : public Component {
 public:
  Ref<Label> _blackBoard;
  std::string _goalsLeftKey;  // a format whose {0} is the goals left
  std::string _doneKey;

  template <typename F> static void Describe(F& f) {
    Component::Describe(f);
    f.Field("BlackBoard", &VkTrainingRoom::_blackBoard);
    f.Field("GoalsLeftKey", &VkTrainingRoom::_goalsLeftKey);
    f.Field("DoneKey", &VkTrainingRoom::_doneKey);
  }

  VkTutorialInputAuthority* Authority() const { return _authority.get(); }

  void LateUpdate() override;

 private:
  // Once the fighter of slot 0 stands in the arena: every move free until a lesson says more.
  void Install();

  std::unique_ptr<VkTutorialInputAuthority> _authority;
};
