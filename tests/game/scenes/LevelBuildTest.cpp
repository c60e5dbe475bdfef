// What the level manager builds for each of the 50 levels: environment, player placement,
// delayed turn, layout placement, objective text, sky, bystander, template flags, bullets.

#include <glm/gtc/quaternion.hpp>

#include "engine/render/MeshRenderer.h"
#include "engine/render/Sky.h"
#include "game/menus/BUY_Vehicals.h"
#include "game/shooting/RifleModel.h"
#include "tests/game/scenes/SceneFixture.h"

namespace scenetest {
namespace {

using engine::GameObject;

// How a layout copy is placed: Under makes it a child of its spawn at local zero, At leaves it a
// root object with the spawn's position and rotation, and Own leaves it a root with the position
// and rotation of its template.
enum class Kind { Under, At, Own };

// What one level should build. `env`, `placement` and `sky` are zero-based indices into the level
// manager's `Environments`, `PlayerPositionLevelVise` and `skybox`, so a reordering of those
// arrays has to be repeated here.
struct Expected {
  int env;
  int placement;
  bool pose;     // position and rotation copied at once (else position only)
  int turnTo;    // the placement whose rotation the player has one second after Play (-1: no turn)
  Kind kind;
  int bottles;
  int sky;
  bool girlHidden;
};

/// The level manager's tables, written out level by level.
Expected expected(int L) {
  // Both tables are read at L - 1, so L has to be from 1 to 50. They are kept apart from the level
  // data on purpose of comparison: a changed level needs its number changed here too.
  static const int bottles[50] = {3, 5, 6, 5, 6, 4, 6, 5, 5, 5, 4, 6, 10, 6, 10, 4, 6, 10, 8, 5, 5, 4, 10, 10, 3,
                                  5, 7, 6, 5, 11, 4, 6, 10, 8, 5, 5, 4, 10, 10, 14, 2, 3, 2, 3, 4, 4, 4, 5, 5, 5};
  static const int skies[50] = {0, 1, 2, 3, 4, 0, 1, 2, 3, 4, 0, 1, 2, 3, 4, 5, 5, 5, 5, 5, 5, 5, 5, 5, 3,
                                3, 3, 3, 3, 3, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5};
  Expected e{};
  e.bottles = bottles[L - 1];
  e.sky = skies[L - 1];
  // Level 40 shares its environment and player placement with 31 to 39, yet its layout goes under
  // the spawn like most others.
  e.kind = L == 27 ? Kind::Own : (L >= 31 && L <= 39) ? Kind::At : Kind::Under;
  // The defaults are a full pose and no later turn; the ranges below override them only where a
  // level differs.
  e.turnTo = -1;
  e.pose = true;
  // Each branch relies on the ones before it having failed, so the order matters: level 12 falls
  // through to the third, which copies only the position and leaves the rotation to the delayed
  // turn towards placement 2.
  if (L <= 5) {
    e.env = 0, e.placement = 0;
  } else if (L <= 10) {
    e.env = 1, e.placement = 1;
  } else if (L <= 15) {
    e.env = 2, e.placement = 2, e.pose = false, e.turnTo = 2;
  } else if (L <= 20) {
    e.env = 3, e.placement = 3;
  } else if (L <= 25) {
    e.env = 4, e.placement = 4;
  } else if (L <= 30) {
    e.env = 5, e.placement = 5, e.pose = false, e.turnTo = 5, e.girlHidden = true;
  } else if (L <= 40) {
    e.env = 6, e.placement = 7;
  } else if (L <= 45) {
    e.env = 7, e.placement = 16, e.pose = false, e.turnTo = 16, e.girlHidden = true;
  } else {
    e.env = 8, e.placement = 17, e.pose = false, e.turnTo = 17, e.girlHidden = true;
  }
  return e;
}

// A quaternion and its negative describe the same rotation, hence the absolute value. The
// threshold lets through a difference of about 1.6 degrees.
bool sameRotation(engine::quat a, engine::quat b) { return std::abs(glm::dot(a, b)) > 0.9999f; }

void expectNear(engine::vec3 a, engine::vec3 b, const char* what) {
  EXPECT_LT(glm::length(a - b), 1e-3f) << what << ": (" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x
                                       << ", " << b.y << ", " << b.z << ")";
}

/// Root objects of the active scene whose name starts with `prefix`.
std::vector<GameObject*> rootsNamed(const std::string& prefix) {
  // Only root objects are searched, so a layout placed under its spawn does not show up here. The
  // prefix also matches longer names: "Level_4" finds "Level_40" as well.
  std::vector<GameObject*> out;
  for (GameObject* r : engine::Scenes().active()->roots())
    if (r->name().rfind(prefix, 0) == 0) out.push_back(r);
  return out;
}

TEST_F(SceneTest, EveryLevelBuildsWhatTheLevelTablesSay) {
  for (int L = 1; L <= 50; ++L) {
    SCOPED_TRACE("level " + std::to_string(L));
    // Without this, a line logged by an earlier level could satisfy a later check: "Env1" from
    // level 1 would still be there for level 2.
    engine::Log::clear();
    enterLevel(L);
    const Expected e = expected(L);
    LevelManger& lm = levels();
    // The manager's arrays start at zero, so level 1 is slot 0.
    const auto k = static_cast<std::size_t>(L - 1);
    GameObject* rig = lm.Player.get();
    ASSERT_NE(rig, nullptr);

    // Environment: exactly one copy, of the right template, at the origin.
    const std::vector<GameObject*> envs = rootsNamed("Env_");
    ASSERT_EQ(envs.size(), 1u);
    EXPECT_EQ(envs[0]->name(), lm.Environments[static_cast<std::size_t>(e.env)]->name());
    expectNear(envs[0]->transform().position(), engine::vec3(0), "environment");

    // Player placement.
    GameObject* at = lm.PlayerPositionLevelVise[static_cast<std::size_t>(e.placement)].get();
    expectNear(rig->transform().position(), at->transform().position(), "player position");
    if (e.pose) {
      EXPECT_TRUE(sameRotation(rig->transform().rotation(), at->transform().rotation()));
    } else {
      // The identity rotation, written with w first. These levels take only the position when
      // built and get their heading after Play.
      EXPECT_TRUE(sameRotation(rig->transform().rotation(), engine::quat(1, 0, 0, 0))) << "the scene's rotation";
    }
    // The turn has to be pending already, before Play is pressed, and must not be scheduled in
    // levels without one.
    EXPECT_EQ(lm.isInvoking("RotationPlayerLvl_11"), e.turnTo >= 0);
    GameObject* player = rig->transform().find("Player") ? &rig->transform().find("Player")->gameObject() : nullptr;
    ASSERT_NE(player, nullptr);
    EXPECT_FLOAT_EQ(player->transform().localPosition().z, L == 3 ? 10.0f : 0.0f);

    // Layout copy and its placement kind.
    const auto* layoutT = &lm.ActiveLevels[k];
    GameObject* spawn = lm.LevelObjectsSpawn[k].get();
    engine::Transform* copyT = nullptr;
    if (e.kind == Kind::Under) {
      copyT = spawn->transform().find("Level_" + std::to_string(L));
      ASSERT_NE(copyT, nullptr) << "the layout is a child of its spawn";
      expectNear(copyT->localPosition(), engine::vec3(0), "layout local position");
    } else {
      const std::vector<GameObject*> copies = rootsNamed("Level_" + std::to_string(L));
      ASSERT_EQ(copies.size(), 1u) << "the layout has no parent";
      copyT = &copies[0]->transform();
      // An At layout is compared with its spawn, an Own layout with its template, so a copy that
      // took the wrong one of the two is caught.
      const engine::vec3 want = e.kind == Kind::At ? spawn->transform().position() : (*layoutT)->position();
      const engine::quat wantRot = e.kind == Kind::At ? spawn->transform().rotation() : (*layoutT)->rotation();
      expectNear(copyT->position(), want, "layout world position");
      EXPECT_TRUE(sameRotation(copyT->rotation(), wantRot));
    }
    // The search sees roots only, so an Under layout adds one by hand: 0 + 1 there and 1 + 0 for
    // the other kinds. A second, stray copy at the root would make it 2.
    EXPECT_EQ(rootsNamed("Level_").size() + (e.kind == Kind::Under ? 1u : 0u), 1u) << "one layout only";

    // Text, sky, bystander, template flags, bullets, objective links.
    EXPECT_EQ(lm.textStatment->text, "Shoot " + std::to_string(e.bottles) + " bottles");
    EXPECT_EQ(engine::Sky::material(), lm.skybox[static_cast<std::size_t>(e.sky)]);
    EXPECT_EQ(lm.GirlObject->activeSelf(), !e.girlHidden);
    // In levels 1 to 40 this flag is left as the scene had it, since the rebuild at the end of the
    // loop does not switch it on there; from level 46 the manager turns it off.
    EXPECT_EQ(lm.Environments[7]->active(), L <= 45);
    EXPECT_EQ(lm.playerGun.as<Gun>()->Clip, lm.TotalBullets[k]);  // a flight keeps the rifle, put away
    EXPECT_EQ(lm.TotalBullets[k], data().level(L)->TotalBullets);
    // The objective has to point at objects inside the copy. Links still leading to the template
    // would be non-null but would fail the child check.
    for (const AssociatedObject& a : ObjectiveHandler::instance->AllObjectives[k].All[0].AsociatedObjects) {
      ASSERT_NE(a.AObject.get(), nullptr);
      EXPECT_TRUE(a.AObject->transform().isChildOf(*copyT));
    }

    // Log lines of the ranges.
    const char* envLine = L <= 5 ? "Env1" : L <= 10 ? "Env2" : L <= 15 ? "Env3" : L <= 20 ? "Env4" :
                          L <= 25 ? nullptr : L <= 30 ? "player ki position" : L <= 40 ? nullptr : "hahahahah2222222";
    // Null marks the ranges with no line to look for, levels 21 to 25 and 31 to 40.
    if (envLine) {
      EXPECT_TRUE(testkit::Harness::logged(envLine));
    }
    if (L <= 6) {
      EXPECT_TRUE(testkit::Harness::logged("Level" + std::to_string(L)));
    }
    EXPECT_TRUE(testkit::Harness::logged("Annoying current lvl is " + std::to_string(L)));

    // One second of game time after Play the player has the final heading.
    const engine::quat before = rig->transform().rotation();
    ASSERT_TRUE(h->press("PlayButton"));
    // The two waits bracket the one-second delay: at 0.9 s the player must not have turned yet,
    // and at 1.1 s the turn must be done.
    h->stepSeconds(0.9);
    EXPECT_TRUE(sameRotation(rig->transform().rotation(), before));
    h->stepSeconds(0.2);
    if (e.turnTo >= 0) {
      GameObject* heading = lm.PlayerPositionLevelVise[static_cast<std::size_t>(e.turnTo)].get();
      EXPECT_TRUE(sameRotation(rig->transform().rotation(), heading->transform().rotation()));
      // Levels 11 to 15, 26 to 30 and 46 to 50 turn as well but must not log this line, so
      // equality is checked both ways.
      EXPECT_EQ(testkit::Harness::logged("SetRotation"), L >= 41 && L <= 45);
    } else {
      EXPECT_TRUE(sameRotation(rig->transform().rotation(), before));
    }

    // The template flags the manager switches: with them cleared, building again sets exactly these.
    (*layoutT)->setActive(false);
    lm.Environments[7]->setActive(false);
    lm.Environments[8]->setActive(false);
    lm.StartGame();
    lm.Active_Levels();
    // Below level 9 the layout's template has to stay off after a rebuild. Since all three flags
    // were cleared first, a flag that is on now was set by these two calls.
    EXPECT_EQ((*layoutT)->active(), L >= 9);
    EXPECT_EQ(lm.Environments[7]->active(), L >= 41 && L <= 45);
    EXPECT_EQ(lm.Environments[8]->active(), L >= 46);
  }
}

TEST_F(SceneTest, ALevelNumberOutsideTheRangeBuildsNothingAndStillRuns) {
  // One step past either end of the range, and a negative number, which would be a bad array index
  // if it were used unchecked.
  for (int L : {0, 51, -3}) {
    SCOPED_TRACE(L);
    enterLevel(L);
    EXPECT_TRUE(rootsNamed("Env_").empty());
    EXPECT_TRUE(rootsNamed("Level_").empty());
    EXPECT_EQ(levels().textStatment->text, "");
    expectNear(levels().Player->transform().position(), engine::vec3(0), "player stays");
    EXPECT_EQ(gun().Clip, 30) << "the gun keeps its own magazine count";
    ASSERT_TRUE(h->press("PlayButton"));
    h->stepSeconds(1);
    // Play has to leave game time running at normal speed even though no level was built.
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  }
}

}  // namespace
}  // namespace scenetest

namespace scenetest {
namespace {

TEST_F(SceneTest, TheChosenWeaponFinishGoesOnTheGun) {
  for (int finish : {0, 1, 2, 3}) {
    SCOPED_TRACE(finish);
    // Set before the level is entered, because the material is checked as it stands right after
    // that call.
    BUY_Vehicals::x = finish;
    enterLevel(5);
    GameDialogs_LS6& d = *GameDialogs_LS6::instance;
    // No finish chosen: the rifle keeps the plain furniture the scene gave it.
    const engine::TextureRef want = finish == 1 ? d.Gun1 : finish == 2 ? d.Gun2 : finish == 3 ? d.Gun3 : plainRifleFinish();
    EXPECT_EQ(d.Gun22->mainTexture, want);
    engine::Transform* receiver = gun().transform().find("Model/Receiver");
    ASSERT_NE(receiver, nullptr);
    auto* model = receiver->gameObject().getComponent<engine::MeshRenderer>();
    // The texture check alone would pass even if the rifle drew with some other material, so the
    // receiver has to use this very one.
    EXPECT_EQ(model->material, d.Gun22) << "the rifle draws with the finished material";
  }
  // A static value outlives the test, so zero is put back for the tests that follow.
  BUY_Vehicals::x = 0;
}

}  // namespace
}  // namespace scenetest
