#pragma once
// The templates the advertising configuration reader copies when it hands over, made once
// per run and shared by every scene that sets them.

#include "engine/core/Template.h"

/// The ad caller: the "admob" adapter and placements, the mediation, the "fb" and "unityad"
/// adapters and the frame-rate decider, on one object that survives scene changes.
const engine::TemplateRef& adsCallerTemplate();
/// The cross-promotion loader, which fills the promotion image cache and then removes itself.
const engine::TemplateRef& adIconLoaderTemplate();
/// The reader itself, with both templates set: what the main-menu hook copies once per run.
const engine::TemplateRef& xmlReaderTemplate();
