// The flight levels played as a pilot plays them, by input alone: one finger drags the stick
// to bring an enemy into the sight, the other holds FIRE while it is there. And a flight is
// lost when time runs out with enemies left, while they shoot back.

#include <cstdio>

#include "engine/ui/UiRect.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/GameUI.h"
#include "game/scenes/EnemyData.h"
#include "game/scenes/FlightMode.h"
#include "kits/aircombat/DamageManager.h"
#include "kits/aircombat/FlightSystem.h"
#include "kits/aircombat/PlayerController.h"
#include "tests/game/scenes/SceneFixture.h"

namespace scenetest {
namespace {

using engine::GameObject;
using engine::vec2;
using engine::vec3;

// Two distinct finger ids let the stick and FIRE be held at the same time; a lift has to name the
// id that went down.
constexpr int kStick = 0, kFire = 1;

/// A pilot's hands: where the stick finger went down, whether the fire finger is down.
struct Pilot {
  SceneTest& test;
  // The stick finger lands here, and later moves are offsets from this point of at most 110 pixels
  // an axis, so x stays between 310 and 530.
  vec2 stickCentre{420, 360};
  // These mirror what the harness has been told, so each finger goes down once before it is moved
  // or lifted.
  bool stickDown = false, firing = false;
  int fireFrames = 0, frames = 0;

  /// The gates of the level being flown.
  static const std::vector<GateData>& gates() {
    // The function returns a reference, so the empty list is static; an ordinary local would be
    // gone by the time the caller read it.
    static const std::vector<GateData> none;
    const EnemyLevel* e = EnemyData::shared().level(engine::Settings::getInt("CurrentLevel"));
    return e && e->flight ? e->flight->gates : none;
  }

  kits::FlightSystem* aircraft() const {
    // Looked up afresh on each call because the aircraft can be shot down during the level;
    // callers have to handle null.
    auto* p = engine::findObjectOfType<kits::PlayerController>();
    return p ? p->getComponent<kits::FlightSystem>() : nullptr;
  }

  /// The FIRE button's centre in touch pixels (bottom-left origin), from its anchored area.
  vec2 fireButton() const {
    // The centre moves with the screen's width but keeps its height: at 1280 pixels wide it is
    // (1155, 125).
    const float w = static_cast<float>(engine::Screen::width());
    return {w - 40 - 85, 40 + 85};
  }

  /// The enemy or gate nearest to the aircraft's nose (by angle, weighed with distance).
  GameObject* pick(const kits::FlightSystem& me) const {
    GameObject* best = nullptr;
    float bestScore = 1e9f;
    std::vector<GameObject*> targets = GameObject::findGameObjectsWithTag("Enemy");
    // Gates are added by name, since the tag search above is for enemies; a gate that is not found
    // is skipped.
    for (const GateData& g : gates())
      if (GameObject* gate = GameObject::find(g.name)) targets.push_back(gate);
    for (GameObject* e : targets) {
      const vec3 to = e->transform().position() - me.transform().position();
      // Rounding can push the dot product of two unit vectors just past 1, where acos gives NaN,
      // hence the clamp.
      const float off = glm::degrees(std::acos(std::clamp(glm::dot(glm::normalize(to), me.transform().forward()), -1.0f, 1.0f)));
      // One degree off the nose weighs as much as 40 units of distance. A target 10 degrees off at
      // 200 units scores 60 and beats one dead ahead at 700, which scores 70.
      const float score = off * 4 + glm::length(to) * 0.1f;
      if (score < bestScore) {
        bestScore = score;
        best = e;
      }
    }
    return best;
  }

  /// One frame of flying: steer towards where the target will be when a shot gets there, and
  /// hold FIRE while the nose is on it.
  void fly(GameObject& target, vec3& last) {
    kits::FlightSystem* me = aircraft();
    // Returning here steps no frame, so a caller that loops has to check for the aircraft itself
    // or game time would stand still.
    if (!me) return;
    const vec3 at = target.transform().position();
    // The speed comes from the movement since the previous call, so this must run once per frame
    // with the same `last`. When the target changes, the caller has to reset `last`, or the jump
    // between the two targets would read as an enormous speed.
    const vec3 velocity = (at - last) / static_cast<float>(test.h->frameStep());
    last = at;
    const vec3 from = me->transform().position();
    // Distance over 520 gives the seconds a shot is taken to need. At 260 units that is 0.5 s, so
    // a target moving at 40 units a second is led by 20.
    const float flight = glm::distance(at, from) / 520.0f;
    const vec3 aim = at + velocity * flight;
    const vec3 d = glm::normalize(aim - from);
    // The bearing is 0 along +z and 90 along +x. The raw difference can exceed half a turn: a
    // bearing of -170 with a heading of 170 gives -340, which the loops below bring to 20, the
    // short way round.
    float turn = glm::degrees(std::atan2(d.x, d.z)) - me->heading();
    while (turn > 180) turn -= 360;
    while (turn < -180) turn += 360;
    const float climb = glm::degrees(std::asin(std::clamp(d.y, -1.0f, 1.0f))) - me->pitch();
    // The stick is at full deflection from 12 degrees of turn or 8 of climb and eases off in
    // proportion below that: 6 degrees of turn gives half, a drag of 55 pixels.
    const vec2 stick = glm::clamp(vec2(turn / 12.0f, climb / 8.0f), vec2(-1), vec2(1));
    // The first frame only puts the finger down at the centre; the drag starts with the next call.
    if (!stickDown) {
      test.h->touchDown(stickCentre.x, stickCentre.y, kStick);
      stickDown = true;
    } else {
      test.h->touchMove(stickCentre.x + stick.x * 110, stickCentre.y + stick.y * 110, kStick);
    }
    // The angle is taken to the lead point, not to the target itself, because that is where the
    // shots have to go.
    const float off = glm::degrees(std::acos(std::clamp(glm::dot(d, me->transform().forward()), -1.0f, 1.0f)));
    // Fire while the lead point lies within the target's half-span, seen from here.
    const float range = glm::distance(at, from);
    // The half-span is 5 units, so at 100 units the nose may be about 2.9 degrees off. Beyond
    // roughly 286 units the angle would drop below 1 degree, and the floor of 1 applies up to the
    // 350 limit.
    const bool shoot = range < 350 && off < std::max(1.0f, glm::degrees(std::atan2(5.0f, range)));
    fireFrames += shoot;
    ++frames;
    // Touches are sent only when the decision changes; in between, the finger simply stays down.
    if (shoot != firing) {
      const vec2 b = fireButton();
      shoot ? test.h->touchDown(b.x, b.y, kFire) : test.h->touchUp(kFire);
      firing = shoot;
    }
    test.h->step();
  }

  // Lifts only the fingers that are down and then steps one frame, so the main loop can call it
  // while there is no target and time still passes.
  void letGo() {
    if (stickDown) test.h->touchUp(kStick);
    if (firing) test.h->touchUp(kFire);
    stickDown = firing = false;
    test.h->step();
  }
};

TEST_F(SceneTest, EveryFlightLevelIsWonByFlyingAndShootingInsideItsTime) {
  int flown = 0;
  for (int L = 1; L <= 50; ++L) {
    if (!isFlightLevel(L)) continue;
    ++flown;
    SCOPED_TRACE("level " + std::to_string(L));
    // Settings outlast a scene, so they are cleared for each level; otherwise coins from the
    // previous flight could spoil the exact `coinscore` check below.
    engine::Settings::deleteAll();
    enterLevel(L);
    EXPECT_FALSE(shown("PlayerRig")) << "no rifle in a flight";
    const double limit = engine::findObjectOfType<TimeController>()->timeToCompleteLevel;
    ASSERT_TRUE(h->press("PlayButton"));
    ASSERT_TRUE(h->stepUntil([] { return ObjectiveHandler::instance->Started; }, 10));
    const int targets = ObjectiveHandler::instance->Enemies;
    const int enemies = static_cast<int>(GameObject::findGameObjectsWithTag("Enemy").size());
    EXPECT_EQ(targets, enemies + static_cast<int>(Pilot::gates().size())) << "the aircraft and the gates";
    EXPECT_EQ(engine::findObjectOfType<GameUI>()->totalenemies, enemies);
    const double start = engine::Time::time();
    Pilot pilot{*this};
    engine::Ref<GameObject> target;
    vec3 last(0.0f);
    // The extra second lets the game show its own failure panel before the loop gives up.
    while (!shown("SuccessPanel") && !shown("FailedPanel") && engine::Time::time() - start < limit + 1) {
      kits::FlightSystem* me = pilot.aircraft();
      if (!me) break;
      if (!target || !target->activeInHierarchy()) {
        target = pilot.pick(*me);
        if (!target) {
          pilot.letGo();
          // No step is needed before going round again, because `letGo` has already advanced a
          // frame.
          continue;
        }
        // Starting from the new target's own position makes its measured speed zero on the first
        // frame.
        last = target->transform().position();
      }
      pilot.fly(*target, last);
    }
    pilot.letGo();
    ASSERT_TRUE(h->stepUntil([this] { return shown("SuccessPanel"); }, 2))
        << "failed: " << shown("FailedPanel") << ", pilot: " << (pilot.aircraft() != nullptr) << ", enemies left "
        << ObjectiveHandler::instance->Enemies << " after " << engine::Time::time() - start << " s, firing "
        << pilot.fireFrames << " of " << pilot.frames << " frames";
    const GameManager* tally = engine::findObjectOfType<GameManager>();
    // Gates count among the level's targets but not as kills, so the tally and the score are
    // checked against the aircraft alone.
    EXPECT_EQ(tally->Killed, enemies);
    EXPECT_EQ(tally->Score, 250 * enemies);
    EXPECT_EQ(engine::findObjectOfType<GameUI>()->killedtext->text,
              std::to_string(enemies) + "/" + std::to_string(enemies));
    EXPECT_EQ(engine::Settings::getInt("coinscore"), 200);
    const auto* me = engine::findObjectOfType<kits::PlayerController>();
    ASSERT_NE(me, nullptr) << "the pilot came through";
    std::printf("level %d: %d/%d enemies down, %.1f/%.0f s, armour %d, firing %d of %d frames\n", L, tally->Killed,
                enemies, engine::Time::time() - start, limit, me->getComponent<kits::DamageManager>()->HP,
                pilot.fireFrames, pilot.frames);
  }
  // Guards against the loop passing because `isFlightLevel` skipped levels that should have been
  // flown.
  EXPECT_EQ(flown, 5);
}

TEST_F(SceneTest, TheFlightDisplayLiesUnderEveryPanel) {
  enterLevel(41);
  const GameObject* hud = GameObject::find("FlightHUD");
  ASSERT_NE(hud, nullptr);
  // Children draw in order: a panel drawn after the display dims and covers it.
  const engine::Transform* canvas = hud->transform().parent();
  for (const char* panel : {"PlayPanel", "PausedPanel", "SuccessPanel", "FailedPanel"}) {
    const engine::Transform* p = canvas->find(panel);
    ASSERT_NE(p, nullptr) << panel;
    EXPECT_LT(hud->transform().siblingIndex(), p->siblingIndex()) << panel;
  }
}

TEST_F(SceneTest, TheWeaponRowSitsClearOfTheWeaponButtonAtEveryAspect) {
  for (auto [w, h2] : {std::pair{1024, 768}, std::pair{1280, 720}, std::pair{2560, 1080}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h2));
    // The size is set before the level is entered, so the scene is built at the aspect under test.
    engine::Screen::setSize(w, h2);
    enterLevel(41);
    ASSERT_TRUE(h->press("PlayButton"));
    h->step(2);
    const GameObject* row = GameObject::find("WeaponIconGUN");
    const GameObject* button = GameObject::find("WeaponBtn");
    ASSERT_TRUE(row && button);
    const engine::Rect r = row->getComponent<engine::UiRect>()->screenRect();
    const engine::Rect b = button->getComponent<engine::UiRect>()->screenRect();
    // Screen rectangles have y at the bottom edge, growing upwards, so y plus height is the
    // button's top; the gap has to be at least 2 pixels.
    EXPECT_GE(r.y, b.y + b.height + 2) << "the row's bottom edge above the button's top";
  }
  // The screen size is global and would otherwise carry over into later tests.
  engine::Screen::setSize(1280, 720);
}

TEST_F(SceneTest, FlakBurstsRoundThePlayerOnlyWhileItFliesOverTheEnemyGuns) {
  enterLevel(44);
  ASSERT_TRUE(h->press("PlayButton"));
  ASSERT_TRUE(h->stepUntil([] { return ObjectiveHandler::instance->Started; }, 10));
  const GameObject* zone = GameObject::find("FlakZone");
  ASSERT_NE(zone, nullptr);
  const engine::Ref<GameObject> fire(&zone->transform().find("FlakFire")->gameObject());
  auto* me = engine::findObjectOfType<kits::PlayerController>();
  ASSERT_NE(me, nullptr);
  const auto* armour = me->getComponent<kits::DamageManager>();
  h->stepSeconds(0.5);
  EXPECT_FALSE(fire->activeSelf()) << "quiet while the player is away";
  // Held over the guns for six seconds.
  const int before = armour->HP;
  for (int frame = 0; frame < 360; ++frame) {
    // The position is set again before every step because the aircraft keeps flying; placed only
    // once, it would drift away from the zone.
    me->transform().setPosition(zone->transform().position());
    h->step();
  }
  EXPECT_TRUE(fire->activeSelf());
  EXPECT_LT(armour->HP, before) << "the bursts hurt";
  // Straight above the zone, so only the height has changed: flying over the guns high enough has
  // to silence them too.
  me->transform().setPosition(zone->transform().position() + vec3(0, 200, 0));
  h->step(3);
  EXPECT_FALSE(fire->activeSelf());
}

TEST_F(SceneTest, AFlightIsLostWhenTimeRunsOutWhileTheEnemiesShootBack) {
  enterLevel(42);
  ASSERT_TRUE(h->press("PlayButton"));
  const double limit = engine::findObjectOfType<TimeController>()->timeToCompleteLevel;
  // Nothing is touched after Play, so the only way on is defeat; the 5 seconds are slack beyond
  // the level's own limit.
  ASSERT_TRUE(h->stepUntil([this] { return shown("FailedPanel"); }, limit + 5));
  EXPECT_GT(ObjectiveHandler::instance->Enemies, 0);
  const auto* me = engine::findObjectOfType<kits::PlayerController>();
  // Both outcomes show that the enemies fought back: either the aircraft is gone, or it survived
  // with less than its 100 points.
  if (me) {
    EXPECT_LT(me->getComponent<kits::DamageManager>()->HP, 100) << "the enemies attacked a pilot who flew on";
  } else {
    SUCCEED() << "shot down before the time ran out";
  }
}

}  // namespace
}  // namespace scenetest
