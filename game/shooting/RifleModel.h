#pragma once
// The sniper rifle as a model: stock and grip, receiver, bolt, fluted barrel with its muzzle
// brake, magazine, trigger guard, and a scope on two rings with a glinting lens. Its furniture
// (stock, receiver, magazine) shares one material whose texture is the weapon finish, so the
// gameplay scene and the weapon shop dress it by swapping that texture. Meshes and textures
// are made once per run.

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"

/// The texture of the plain black furniture the rifle has when no finish is chosen (made once per run).
engine::TextureRef plainRifleFinish();

/// Builds the rifle under `parent`, its barrel along +Z and the eye behind it (-Z), about
/// 1.2 units long; every piece goes on `layer`. Children: "Stock", "Receiver", "Barrel",
/// "Scope", "ScopeLens", "Bolt" (its handle and knob), "Mag" (the magazine); the first three
/// of them and the magazine share the furniture material. Returns that material, its main
/// texture `finish` (null: the plain finish).
engine::MaterialRef buildRifleModel(engine::GameObject* parent, int layer = 0, engine::TextureRef finish = nullptr);
