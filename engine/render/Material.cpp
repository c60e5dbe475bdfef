/*
 * Each factory starts from the class defaults and changes only what its kind needs.
 */
#include "engine/render/Material.h"

namespace engine {

std::shared_ptr<Material> Material::makeLit(Color c, std::string name) { return std::make_shared<Material>(c, std::move(name)); }

std::shared_ptr<Material> Material::makeUnlit(Color c, std::string name) {
  auto m = std::make_shared<Material>(c, std::move(name));
  m->unlit = true;
  return m;
}

std::shared_ptr<Material> Material::makeGlass(Color c, std::string name) {
  auto m = std::make_shared<Material>(c, std::move(name));
  // unlit keeps its default of false, so glass still takes the lights.
  m->transparent = true;
  m->specular = 0.8f;
  return m;
}

}  // namespace engine
