#pragma once
// Icon togglers: arrow buttons step through a list of icons, wrapping at both ends, and
// show only the icon at the index. `weapontoggler` has three icons, `weapontoggler1` four;
// nothing is stored.

#include <vector>

#include "engine/core/Component.h"

class weapontoggler : public engine::Component {
 public:
  std::vector<engine::Ref<engine::GameObject>> icons;
  /// The index on show.
  int i = 0;

  void arrowforward();
  void arrowbackward();

  void onStart() override;
  const engine::MethodTable& methods() const override;
  std::string typeName() const override { return "weapontoggler"; }

 protected:
  /// The last index before wrapping (2 for three icons).
  virtual int lastIndex() const { return 2; }

 private:
  void step(int by);
  void showCurrent();
};

class weapontoggler1 : public weapontoggler {
 public:
  std::string typeName() const override { return "weapontoggler1"; }

 protected:
  int lastIndex() const override { return 3; }
};
