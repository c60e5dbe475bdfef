/*
 * Runs a weapon as a state machine advanced once per frame: 0 ready, 1 cooling down after a shot,
 * 2 working the bolt, 3 starting a reload, 4 reloading. Shoot and Reload act from state 0 and set
 * the next state; stepState then moves on by elapsed time or animation progress. AmmoIn is the
 * chambered round, Clip the rounds behind it and AmmoPack the reserve. The zoom flag is shared by
 * all guns and steers the camera's field of view, the look sensitivity and the overlay. Sway runs
 * separately in the physics step.
 */
#include "game/shooting/Gun.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/MadeAssets.h"
#include "engine/core/Log.h"
#include "engine/input/Screen.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Overlay.h"
#include "engine/ui/Slider.h"
#include "game/shooting/FPSController.h"
#include "game/shooting/FPSInputControllerMobile.h"
#include "game/shooting/SniperZoom.h"
#include "kits/fps/CharacterMotor.h"

using engine::vec2;
using engine::vec3;

bool Gun::Zooming = false;
bool Gun::drawGui = true;
engine::Ref<Gun> Gun::instance;

namespace {

// A number as the label shows it: the shortest text that reads back the same ("0", "-2", "1.5").
std::string numberText(float v) {
  // The shortest form of a float fits well within 32 characters, so the conversion result is used
  // without an error test.
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

// Progress is a fraction of the clip's length, and the comparison is strict: 0.9 itself has not
// yet passed 0.9.
bool passed(engine::Animation& anim, const std::string& state, float normalizedTime) {
  const engine::AnimationState* s = anim.state(state);
  // Without the state there is nothing to wait for: the step completes, so the gun cannot stall.
  return !s || s->normalizedTime() > normalizedTime;
}

}  // namespace

// [SECTION] Lifecycle

void Gun::onWake() {
  // The rest pose must be stored before the gun is lowered. Sway eases towards positionTemp, so
  // starting one unit below makes the weapon rise into view.
  rotationTemp = transform().localRotation();
  positionTemp = transform().localPosition();
  transform().setLocalPosition(positionTemp - vec3(0, 1, 0));
}

void Gun::onStart() {
  instance = this;
  // The bolt and reload states wait on clip progress, so the clips have to keep advancing even
  // while the gun is not being drawn.
  if (engine::Animation* anim = animation()) anim->cullingType = engine::Animation::Culling::AlwaysAnimate;
  if (engine::GameObject* root = &transform().root().gameObject())
    FPSmotor = root->getComponentInChildren<FPSController>(true);
  Zooming = false;
  if (!audiosource) audiosource = getComponent<engine::AudioSource>();
  // The unzoomed angle, which onUpdate eases back to and SetActive restores.
  if (engine::Camera* cam = NormalCamera.get()) fovTemp = cam->fieldOfView;
  // The chamber holds one round at most, whatever the scene has set.
  AmmoIn = std::min(AmmoIn, 1);
}

void Gun::onDestroy() {
  if (instance.get() == this) instance.reset();
}

engine::Animation* Gun::animation() const { return getComponent<engine::Animation>(); }

// [SECTION] Operations

void Gun::Shoot() {
  const float now = static_cast<float>(engine::Time::time());
  // Refused while the gun is inactive, within FireRate of the last shot, or in any state but
  // ready; a trigger held down therefore gives spaced shots.
  if (!Active || !(now > timefire + FireRate) || gunState != 0) return;

  if (AmmoIn >= 1) {
    FPSController* look = FPSmotor.get();
    if (look) look->stunY = KickPower;
    playSound(SoundGunFire);

    engine::Camera* cam = NormalCamera.get();
    if (Bullets && cam) {
      for (int i = 0; i < BulletNum; ++i) {
        // Bullets start from the middle of the screen, so they follow the crosshair and not the
        // gun's barrel.
        const vec3 origin =
            cam->screenToWorldPoint(vec3(engine::Screen::width() / 2, engine::Screen::height() / 2, 0));
        const engine::quat rotation = cam->transform().rotation();
        engine::GameObject* bullet = engine::instantiate(Bullets, origin, rotation);
        if (!bullet) continue;
        const int r1 = engine::Random::range(-Spread, Spread);
        const int r2 = engine::Random::range(-Spread, Spread);
        const int r3 = engine::Random::range(-Spread, Spread);
        // Offset and spread count in thousandths against the forward vector: an Offset.x of 5 adds
        // 0.005, about half a unit at a distance of 100.
        const vec3 dir = cam->transform().forward() + vec3(Offset.x + r1, Offset.y + r2, r3) * 0.001f;
        bullet->transform().lookAt(origin + dir, cam->transform().up());
        engine::destroy(bullet, LifeTimeBullet);
      }
    }

    // Arms the next bolt cycle to throw out one shell.
    boltout = false;
    if (engine::Animation* anim = animation()) {
      // Stopping first lets the shot pose start afresh when the previous one is still playing.
      anim->stop();
      anim->play(ShootPose);
    }
    timefire = cooldowntime = now;

    // A bolt-action shot empties the chamber and goes to cooldown; stepState chambers the next
    // round later. With AmmoIn 1 and Clip 5, the shot leaves 0 and 5, and the bolt cycle then
    // makes it 1 and 4.
    if (!SemiAuto) {
      gunState = 1;
      AmmoIn -= 1;
      FPSInputControllerMobile::bulletCount -= 1;
    } else {
      // A semi-automatic shot has no bolt cycle, so the shell leaves at once and the next round
      // moves straight from the clip to the chamber.
      if (Shell && ShellSpawn) ejectShell();
      if (Clip < 1) {
        gunState = 3;
      } else {
        AmmoIn = 1;
        Clip -= 1;
      }
    }
  }

  // Also reached with an empty chamber. While the clip has rounds the state set above stands; once
  // it is empty, 3 replaces even the cooldown just set, and the scope is lowered for the reload.
  if (Clip > 0) return;
  gunState = 3;
  dropScopeSlider();
}

void Gun::Reload() {
  if (gunState != 0) return;
  // Rounds left in the chamber and clip are dropped and not returned to AmmoPack.
  AmmoIn = 0;
  Clip = 0;
  gunState = 3;
}

void Gun::Zoom() { Zooming = !Zooming; }

void Gun::FalseZoom() {
  Zooming = false;
  IndexZoom = 0;
}

void Gun::ZoomToggle() {
  Zooming = true;
  // With three zoom levels, calls from index 0 go to 1, then 2, then back to 0 with zoom off. The
  // cast to int matters for an empty list: its last index becomes -1 and the call switches zoom
  // off.
  if (IndexZoom < static_cast<int>(ZoomFOVLists.size()) - 1) {
    IndexZoom += 1;
  } else {
    IndexZoom = 0;
    Zooming = false;
  }
}

void Gun::ZoomDelta(int plus) {
  if (!Active) return;
  const int last = static_cast<int>(ZoomFOVLists.size()) - 1;
  // Only the sign of the step counts: 3 moves one level just as 1 does, and 0 counts as downwards.
  // Both ends hold without wrapping.
  if (plus >= 1 && IndexZoom < last) IndexZoom += 1;
  if (plus < 1 && IndexZoom >= 1) IndexZoom -= 1;
}

void Gun::zoomChange(int change) {
  engine::logDebug(std::to_string(change));
  // Takes effect at once, but on an active gun onUpdate goes on easing the angle towards its own
  // target.
  if (engine::Camera* cam = NormalCamera.get()) cam->fieldOfView = static_cast<float>(change);
}

void Gun::OffsetAdjust(vec2 adj) { Offset += adj; }

void Gun::SetActive(bool active) {
  Active = active;
  gameObject().setActive(active);
  Zooming = false;
  IndexZoom = 0;
  // Lowered again as on waking, so a weapon that is switched in rises to its rest position.
  transform().setLocalPosition(positionTemp - vec3(0, 1, 0));
  if (engine::Camera* cam = NormalCamera.get())
    if (fovTemp > 0) cam->fieldOfView = fovTemp;
}

// [SECTION] Helpers

void Gun::playSound(const engine::AudioClipRef& clip) {
  if (engine::AudioSource* source = audiosource.get(); source && clip) source->playOneShot(clip);
}

void Gun::ejectShell() {
  const engine::GameObject* spawn = ShellSpawn.get();
  if (!Shell || !spawn) return;
  const engine::Transform& at = spawn->transform();
  engine::GameObject* shell = engine::instantiate(Shell, at.position(), at.rotation());
  if (!shell) return;
  if (auto* body = shell->getComponent<engine::Rigidbody>()) {
    // Pushes the shell towards the spawn point's right, so that object's orientation decides which
    // way shells fly.
    body->addForce(at.right() * 2.0f);
    const vec3 spin(engine::Random::range(0.0f, 360.0f), engine::Random::range(0.0f, 360.0f),
                    engine::Random::range(0.0f, 360.0f));
    body->addTorque(spin * 10.0f);
  }
  // Spent shells remove themselves after 5 seconds and do not pile up.
  engine::destroy(shell, 5);
}

// The scope slider sits on the scene's SniperZoom object; putting it to 0 lowers the scope.
void Gun::dropScopeSlider() {
  SniperZoom* zoom = engine::findObjectOfType<SniperZoom>();
  if (!zoom) return;
  // Moves the handle silently, so the explicit SliderValue call below is the one that carries the
  // change.
  if (auto* slider = zoom->getComponent<engine::Slider>()) slider->setValueWithoutNotify(0);
  zoom->SliderValue(0);
}

float Gun::zoomTarget() const {
  // The list must not be empty, as there would be no valid index to clamp to; onUpdate checks this
  // before calling.
  const int last = static_cast<int>(ZoomFOVLists.size()) - 1;
  return ZoomFOVLists[static_cast<std::size_t>(std::clamp(IndexZoom, 0, last))];
}

// [SECTION] The cycle, each frame

void Gun::stepState(engine::Animation& anim) {
  FPSController* look = FPSmotor.get();
  const float now = static_cast<float>(engine::Time::time());
  switch (gunState) {
    case 0:
      // A loaded chamber means ready to fire. Otherwise the clip decides between working the bolt
      // and reloading.
      if (AmmoIn >= 1) break;
      if (Clip > 0) {
        anim.setClip(BoltPose);
        anim.crossFade(BoltPose, 0.5f);
        gunState = 2;
        if (Zooming && look) {
          // Rolls the scoped view by 20 degrees as the bolt opens; the ejection below tips it 5
          // degrees the other way.
          look->localCameraRotationOffset = vec3(0, 0, 20);
          look->stunY = 0.2f;
        }
        playSound(SoundBoltStart);
        // The round leaves the clip as the bolt starts and reaches the chamber only when it ends,
        // so in between neither counter holds it.
        Clip -= 1;
      } else {
        gunState = 3;
      }
      break;
    case 1:
      if (now >= cooldowntime + CooldownTime) gunState = 0;
      break;
    case 2:
      // Restarts the bolt clip if something stopped it early; without this the state would wait
      // for progress that never comes.
      if (!anim.isPlaying(BoltPose) && !passed(anim, BoltPose, 0.9f)) anim.play(BoltPose);
      // BoltTime is a fraction of the clip. The boltout flag keeps later frames of the same cycle
      // from ejecting again.
      if (passed(anim, BoltPose, BoltTime) && !boltout) {
        ejectShell();
        boltout = true;
        if (Zooming && look) {
          look->localCameraRotationOffset = vec3(0, 0, -5);
          look->stunY = 0.1f;
        }
      }
      if (passed(anim, BoltPose, 0.9f)) {
        AmmoIn = 1;
        anim.crossFade(IdlePose);
        playSound(SoundBoltEnd);
        gunState = 0;
      }
      break;
    case 3:
      // Without a reload clip, or with an empty reserve and no infinite ammunition, the gun
      // returns to state 0 unfilled.
      if (!anim.state(ReloadPose) || (AmmoPack < 1 && !InfinityAmmo)) {
        gunState = 0;
        break;
      }
      anim.setClip(ReloadPose);
      anim.crossFade(ReloadPose, 0.5f);
      gunState = 4;
      // The sights come down for the reload, and onUpdate then widens the view again.
      Zooming = false;
      playSound(SoundReloadStart);
      break;
    case 4:
      if (!anim.state(ReloadPose)) {
        gunState = 0;
        break;
      }
      // If another clip has taken over, the reload animation is put back, because the refill waits
      // on its progress.
      if (anim.clip() != ReloadPose) {
        anim.setClip(ReloadPose);
        anim.crossFade(ReloadPose, 0.5f);
      }
      if (passed(anim, ReloadPose, 0.8f)) {
        gunState = 0;
        // The refill takes what the reserve can give: with ClipSize 5, a reserve of 12 becomes 7
        // and fills 5, while a reserve of 3 gives 3 and drops to 0. The chamber stays empty, so
        // state 0 works the bolt next.
        if (InfinityAmmo) {
          Clip = ClipSize;
        } else if (AmmoPack < ClipSize) {
          Clip = AmmoPack;
          AmmoPack = 0;
        } else {
          Clip = ClipSize;
          AmmoPack -= ClipSize;
        }
        if (Clip > 0) {
          anim.crossFade(IdlePose);
          playSound(SoundReloadEnd);
        }
      }
      break;
    default:
      break;
  }
}

void Gun::onUpdate() {
  FPSController* look = FPSmotor.get();
  engine::Camera* cam = NormalCamera.get();
  // Placed before the Active test, so it depends on the camera being enabled and not on this gun
  // being the active one.
  if (HideGunWhileZooming && look && cam && cam->isActiveAndEnabled()) look->HideGun(!Zooming);

  engine::Animation* anim = animation();
  if (!anim || !Active) return;

  stepState(*anim);

  if (look) {
    // The zoomed value is worked out further down, so a new zoom level changes the sensitivity one
    // frame later.
    const float mult = Zooming ? MouseSensitiveZoom : MouseSensitive;
    look->sensitivityXMult = mult;
    look->sensitivityYMult = mult;
    look->Noise = Zooming;
  }

  if (cam) {
    // Per frame, not per second: the view closes a tenth of the remaining difference.
    if (Zooming && !ZoomFOVLists.empty()) {
      const float target = zoomTarget();
      // Sensitivity shrinks with the view angle: for MouseSensitive 1, a target of 20 degrees
      // gives 0.32 and one of 10 gives 0.16, so aiming slows as the picture narrows.
      MouseSensitiveZoom = target * (MouseSensitive * 0.16f / 10);
      // From 60 towards 20 the angle goes to 56, then 52.4, and so on.
      cam->fieldOfView += (target - cam->fieldOfView) / 10;
    } else if (!Zooming) {
      cam->fieldOfView += (fovTemp - cam->fieldOfView) / 10;
    }
  }

  // Sounds deepen in slow motion, but no lower than half pitch: a time scale of 0.2 still plays at
  // 0.5.
  if (engine::AudioSource* source = audiosource.get()) source->pitch = std::max(engine::Time::timeScale(), 0.5f);
}

// [SECTION] Weapon sway, each physics step

void Gun::onPhysicsStep() {
  FPSController* look = FPSmotor.get();
  if (!look || !Active) return;
  const float dt = engine::Time::deltaTime();
  const float t = static_cast<float>(engine::Time::time());
  const kits::CharacterMotor* motor = look->motor.get();
  // Half the body's speed, limited to 10, selects the sway: speed 3 gives 1.5 and the walking
  // values, speed 5 gives 2.5 and the stronger, faster ones.
  const float s = std::clamp(0.5f * (motor ? motor->speed() : 0.0f), 0.0f, 10.0f);
  float a = 0.05f, f = 0;
  if (s > 2) {
    a = 0.2f;
    f = 1.4f;
  } else if (s >= 1) {
    a = 0.1f;
    f = 1;
  }
  engine::Transform& tr = transform();
  // The vertical wave runs at twice the sideways rate, like steps within a stride. At rest f is 0,
  // so the target holds still, 0.015 above the stored position.
  const vec3 target = positionTemp + vec3(0.2f * a * std::sin(5 * f * t), 0.3f * a * std::cos(10 * f * t), 0);
  // At a step of 0.02 seconds this closes 8 percent of the gap; the clamp prevents overshooting on
  // long steps. The same easing raises a gun that onWake or SetActive lowered.
  tr.setLocalPosition(glm::mix(tr.localPosition(), target, engine::clamp01(4 * dt)));
  const vec3 rest = engine::quatToEuler(rotationTemp);
  // Adds the view's turn to the rest angles and rolls up to 7 degrees for a full sideways input.
  const vec3 euler(rest.x + look->rotationDif.x, rest.y + look->rotationDif.y, rest.z + 7 * look->direction.x);
  tr.setLocalRotation(glm::slerp(tr.localRotation(), engine::eulerToQuat(euler), engine::clamp01(3 * dt)));
}

// [SECTION] Crosshair and scope

bool Gun::scopeMaskShown() const {
  // Shared by onLateUpdate and onOverlay, so the world is cut to the square only when the mask is
  // there to cover the rest.
  const engine::Camera* cam = NormalCamera.get();
  return Active && cam && cam->isActiveAndEnabled() && drawGui && Zooming && CrosshairZoom;
}

// The world shows only through the lens's square: the renderer need not draw the rest.
void Gun::onLateUpdate() {
  if (!scopeMaskShown()) return;
  const float w = static_cast<float>(engine::Screen::width());
  const float h = static_cast<float>(engine::Screen::height());
  // At 1920 by 1080 the square starts at x = 420 and is 1080 wide, matching the mask's rectangle
  // in onOverlay.
  engine::Engine::current().system<engine::RenderSystem>().showViewOnlyIn({w / 2 - h / 2, 0, h, h});
}

void Gun::onOverlay() {
  const engine::Camera* cam = NormalCamera.get();
  if (!Active || !cam || !cam->isActiveAndEnabled() || !drawGui) return;
  const float w = static_cast<float>(engine::Screen::width());
  const float h = static_cast<float>(engine::Screen::height());
  if (Zooming) {
    if (scopeMaskShown()) {
      // The picture keeps only the mask's coverage: it is drawn tinted black.
      const engine::Color tint = engine::Overlay::color();
      // Only the colour changes; the current alpha is kept, and the old tint is put back after the
      // picture.
      engine::Overlay::setColor(engine::Color{0, 0, 0, tint.a});
      engine::Overlay::texture({w / 2 - h / 2, 0, h, h}, CrosshairZoom);
      engine::Overlay::setColor(tint);
      // The picture is a square: beyond it, on a wide screen, the tube is black too. The
      // strips overlap the picture by a pixel so no seam of the world shows between them.
      if (w > h) {
        const engine::TextureRef black = engine::MadeAssets::get<engine::Texture>(
            "scope/black", [] { return engine::Texture::solid(engine::Color::black()); });
        // At 1920 by 1080 each strip is 421 wide: 420 of margin and the one pixel of overlap.
        const float side = (w - h) / 2 + 1;
        engine::Overlay::texture({0, 0, side, h}, black);
        engine::Overlay::texture({w - side, 0, side, h}, black);
      }
    }
    engine::OverlayStyle style = engine::Overlay::skin().label;
    style.fontSize = 24;
    // The windage and elevation read-out sits low in the lens beside the lower post, far
    // from the point of aim, so that it never covers what the cross is laid on. It is black
    // on a pale halo, so it reads over a night sky as over sand.
    const engine::Rect at{w * 0.5f + 14, h * 0.5f + h * 0.36f, 200, 30};
    const std::string readout = "H " + numberText(Offset.x) + " : V " + numberText(Offset.y);
    style.textColor = engine::Color{0.95f, 0.95f, 0.9f, 0.7f};
    // Four pale copies, each a pixel off, form the halo; the black text has to be drawn last to
    // lie on top.
    for (const engine::vec2 d : {engine::vec2(-1, 0), engine::vec2(1, 0), engine::vec2(0, -1), engine::vec2(0, 1)})
      engine::Overlay::label({at.x + d.x, at.y + d.y, at.width, at.height}, readout, style);
    style.textColor = engine::Color::black();
    engine::Overlay::label(at, readout, style);
    // The plain crosshair below belongs to the unzoomed view alone.
    return;
  }
  if (!CrosshairImg) return;
  const float cw = static_cast<float>(CrosshairImg->width());
  const float ch = static_cast<float>(CrosshairImg->height());
  // Draws at 80 percent opacity, then resets the shared colour so later overlay drawing is not
  // faded too.
  engine::Overlay::setColor({1, 1, 1, 0.8f});
  engine::Overlay::texture({(w - cw) / 2, (h - ch) / 2, cw, ch}, CrosshairImg);
  engine::Overlay::setColor(engine::Color::white());
}

const engine::MethodTable& Gun::methods() const {
  static const auto table = engine::MethodTable::of<Gun>("Gun", [](auto& t) {
    t.call("Shoot", &Gun::Shoot);
    t.call("Reload", &Gun::Reload);
    t.call("Zoom", &Gun::Zoom);
    t.call("FalseZoom", &Gun::FalseZoom);
    t.call("ZoomToggle", &Gun::ZoomToggle);
    t.call("ZoomDelta", &Gun::ZoomDelta);
    t.call("zoomChange", &Gun::zoomChange);
    t.call("SetActive", &Gun::SetActive);
  });
  return table;
}

void Gun::describe(nlohmann::json& out) const {
  out["Active"] = Active;
  out["Clip"] = Clip;
  out["AmmoIn"] = AmmoIn;
  out["gunState"] = gunState;
  out["IndexZoom"] = IndexZoom;
  out["Zooming"] = Zooming;
  out["Offset"] = {Offset.x, Offset.y};
}
