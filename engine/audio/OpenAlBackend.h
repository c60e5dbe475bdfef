#pragma once
// The OpenAL Soft back end. When no audio device opens (machines without a sound card) it
// plays on a silent loopback device instead, rendering and dropping the samples once a
// frame, so the game runs the same; one log line says which device it uses.

#include <memory>

#include "engine/audio/AudioBackend.h"

namespace engine {

/// Opens the default device, or a silent one; nullptr (and a log line) only when OpenAL cannot start at all.
std::unique_ptr<AudioBackend> makeOpenAlBackend(bool forceSilent = false);

}  // namespace engine
