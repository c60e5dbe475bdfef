#pragma once
// A menu panel's "admob" medium rectangle with the panel's promotion icon: the rectangle when
// one has loaded (the top banner steps aside), the icon while none has; the bottom banner
// comes back when the panel closes.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

class AdsFBNativeADs : public engine::Component {
 public:
  /// Shown in place of the rectangle.
  engine::Ref<engine::GameObject> Adicon;

  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;
  std::string typeName() const override { return "AdsFBNativeADs"; }

  /// The "admob" way of showing a panel rectangle (also the "fb" rectangle's fallback).
  static void showAdmobRectangle(const engine::Ref<engine::GameObject>& adicon);
  /// Takes the panel's rectangle away and brings the bottom banner back.
  static void restoreBanners();
};
