#pragma once
// Keeps its object turned towards the first bottle still standing, while the level has
// targets left.

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

class lootbottle : public engine::Component {
 public:
  /// The bottle looked at, found each frame (the first active object tagged "BreakableGlass").
  engine::Ref<engine::GameObject> bootlepos;

  /// Hides this object, then waits 1 s.
  engine::Routine afterhitbottle();

  void onUpdate() override;
  const engine::MethodTable& methods() const override;
  std::string typeName() const override { return "lootbottle"; }
};
