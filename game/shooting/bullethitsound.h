#pragma once
// The scene's glass sound: a broken bottle plays glasssound once from this object's audio
// source; a collider tagged "Bullethit" passing through this object's trigger plays it too.

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

class bullethitsound : public engine::Component {
 public:
  engine::AudioClipRef glasssound;

  void onTriggerEnter(engine::Collider& other) override;
  std::string typeName() const override { return "bullethitsound"; }
};
