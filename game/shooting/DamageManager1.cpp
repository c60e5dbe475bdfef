/*
 * Hits lower hp, and death is settled by one of two routes. The ApplyDamage overload with a body
 * part calls Dead itself, while the other leaves the spent hp for onUpdate to find. Dead swaps in
 * the body and hides the creature, then AfterDead scores with the distance the last hit stored.
 */
#include "game/shooting/DamageManager1.h"

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "game/gameplay/ScoreManager.h"

void DamageManager1::ApplyDamage(int damage, engine::vec3 velosity, float distance, int suffix) {
  if (hp <= 0) return;
  ApplyDamage(damage, velosity, distance);
  if (hp <= 0) Dead(suffix);
}

void DamageManager1::ApplyDamage(int damage, engine::vec3, float distance) {
  if (hp <= 0) return;  // a dead creature takes no more damage
  distancedamage = distance;
  hp -= damage;
}

void DamageManager1::onUpdate() {
  if (hp > 0) return;
  // With nothing to replace it with, the kill is scored once (unless the killing hit did) and
  // the creature goes, rather than scoring again every frame.
  if (deadbody.empty()) {
    if (kills_ == 0) Dead(0);
  } else {
    Dead(engine::Random::range(0, static_cast<int>(deadbody.size())));
  }
  // Dead has already hidden the creature if it put a body in its place; this covers the other case
  // without asking for removal twice.
  if (gameObject().activeSelf()) remove();
}

void DamageManager1::Dead(int suffix) {
  if (suffix >= 0 && suffix < static_cast<int>(deadbody.size()) && deadbody[static_cast<std::size_t>(suffix)]) {
    engine::Transform& t = transform();
    if (engine::GameObject* body =
            engine::instantiate(deadbody[static_cast<std::size_t>(suffix)], t.position(), t.rotation())) {
      CopyTransformsRecurse(t, *body);
      engine::destroy(body, 5);
    }
    remove();
  }
  AfterDead(suffix);
}

void DamageManager1::AfterDead(int suffix) {
  ++kills_;
  // With Score 10, suffix 2 adds 50 and other values add 10.
  if (ScoreManager* score = engine::findObjectOfType<ScoreManager>())
    score->AddScore(suffix == 2 ? Score * 5 : Score, distancedamage);
}

void DamageManager1::remove() {
  gameObject().setActive(false);
  engine::destroy(&gameObject(), 1);
}

void DamageManager1::CopyTransformsRecurse(const engine::Transform& source, engine::GameObject& destination) {
  engine::Transform& d = destination.transform();
  // The parent is posed before its children, since moving it afterwards would carry them along. A
  // child with no like-named counterpart keeps its pose relative to its parent.
  d.setPosition(source.position());
  d.setRotation(source.rotation());
  for (engine::Transform* child : d.children())
    for (engine::Transform* like : source.children())
      if (like->gameObject().name() == child->gameObject().name()) {
        CopyTransformsRecurse(*like, child->gameObject());
        break;
      }
}

void DamageManager1::describe(nlohmann::json& out) const {
  out["hp"] = hp;
  out["Score"] = Score;
}
