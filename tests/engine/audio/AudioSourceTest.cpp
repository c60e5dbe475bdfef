// Audio sources on the null back end: what they play, for how long, and what a pitch,
// loop, one-shot, stop or a disabled source does to it.

#include <gtest/gtest.h>

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "tests/testkit/Harness.h"

namespace {

using namespace engine;

// Plays clips through a source on a back end that makes no sound and keeps a record of every
// recent call, then compares those records and the source's own state with the frames stepped.
// SetUp loads a scene whose builder fills in src, so src is valid only after the load. The default
// clip lasts exactly one second, which makes expected positions easy to work out: seconds stepped
// times pitch, wrapped at 1 when looping. backend() requires the audio system to be running on the
// null back end.
struct Sources : ::testing::Test {
  testkit::Harness h;
  AudioSource* src = nullptr;
  // The name is what playCount() and the records would know it by; the length of 1.0 s is what the
  // timings below are built on.
  AudioClipRef second = AudioClip::tone(440, 1.0f, 0.5f, "one_second");
  void SetUp() override {
    h.addScene("t", [this](engine::Scene&) { src = GameObject::create("Gun")->addComponent<AudioSource>(); });
    h.load("t");
    src->clip = second;
  }
  NullAudioBackend& backend() { return *h.engine().system<AudioSystem>().nullBackend(); }
  // Reduces the records to their kinds, in call order, so a test can compare a whole sequence at
  // once.
  std::vector<AudioEvent> events() {
    std::vector<AudioEvent> out;
    for (const auto& r : backend().records()) out.push_back(r.event);
    return out;
  }
};

TEST_F(Sources, APlayedClipEndsAfterItsLengthDividedByPitch) {
  struct Case {
    float pitch;
    double playsAt, stoppedAt;
  };
  // Each pair brackets the expected end, 1 s divided by pitch: at pitch 2 that is 0.5 s, so it
  // still plays at 0.45 and is over at 0.55.
  for (const Case c : {Case{1, 0.9, 1.05}, Case{2, 0.45, 0.55}, Case{0.5, 1.9, 2.05}}) {
    src->pitch = c.pitch;
    src->play();
    ASSERT_TRUE(src->isPlaying());
    EXPECT_EQ(backend().records().back().pitch, c.pitch);
    h.stepSeconds(c.playsAt);
    EXPECT_TRUE(src->isPlaying()) << "pitch " << c.pitch;
    EXPECT_NEAR(src->time(), c.playsAt * c.pitch, 0.02);
    h.stepSeconds(c.stoppedAt - c.playsAt);
    EXPECT_FALSE(src->isPlaying()) << "pitch " << c.pitch;
    // A clip that runs out is recorded as Finish; Stop is kept for a call to stop().
    EXPECT_EQ(backend().records().back().event, AudioEvent::Finish);
  }
}

TEST_F(Sources, APitchChangedWhilePlayingReachesTheVoiceAtTheEndOfTheFrame) {
  src->play();
  h.stepSeconds(0.5);
  src->pitch = 0.5f;  // slow motion
  // 0.9 s at half pitch adds 0.45 s, so the position is 0.95 and the clip is still playing. At the
  // old pitch it would have ended after 0.5 s.
  h.stepSeconds(0.9);
  EXPECT_TRUE(src->isPlaying());
  EXPECT_NEAR(src->time(), 0.5 + 0.45, 0.03);
}

TEST_F(Sources, LoopingKeepsPlayingUntilStopped) {
  src->loop = true;
  src->play();
  h.stepSeconds(3.5);
  EXPECT_TRUE(src->isPlaying());
  // 3.5 s through a one-second loop is three full passes and a half.
  EXPECT_NEAR(src->time(), 0.5, 0.03);
  EXPECT_TRUE(backend().records().front().loop);
  src->stop();
  EXPECT_FALSE(src->isPlaying());
  // Wrapping round adds no record, neither a Finish nor another Play.
  EXPECT_EQ(events(), (std::vector<AudioEvent>{AudioEvent::Play, AudioEvent::Stop}));
}

TEST_F(Sources, OneShotsLayerOverTheClipAndStopStopsThemAll) {
  auto shot = AudioClip::gunShot();
  src->playOneShot(shot, 0.5f);
  EXPECT_FALSE(src->isPlaying()) << "a one-shot is not the source's clip";
  src->play();
  src->playOneShot(shot);
  EXPECT_EQ(src->oneShotCount(), 2u);
  EXPECT_EQ(backend().playCount("gun_shot"), 2);
  EXPECT_FLOAT_EQ(backend().records()[0].volume, 0.5f);
  EXPECT_FALSE(backend().records()[0].loop);
  src->stop();
  EXPECT_EQ(src->oneShotCount(), 0u);
  EXPECT_EQ(backend().voiceCount(), 0u);
  // Replaying restarts: the old voice stops first.
  src->play();
  src->play();
  // play() replaces the source's own voice, unlike playOneShot(), which adds one each time.
  EXPECT_EQ(backend().voiceCount(), 1u);
}

TEST_F(Sources, NoClipPlaysNothingAndADisabledSourceFallsSilent) {
  src->clip = nullptr;
  src->play();
  src->playOneShot(nullptr);
  EXPECT_TRUE(backend().records().empty());
  src->clip = second;
  // Looping rules out a natural end, so the silence below can only come from disabling or
  // destroying the source.
  src->loop = true;
  src->play();
  src->setEnabled(false);
  EXPECT_FALSE(src->isPlaying());
  src->setEnabled(true);
  src->play();
  destroyNow(&src->gameObject());
  EXPECT_EQ(backend().voiceCount(), 0u);
}

TEST_F(Sources, PlayOnStartAndTheListenerFollowTheirObjects) {
  AudioSource* wind = nullptr;
  h.addScene("wind", [&](engine::Scene&) {
    GameObject* cam = GameObject::create("Camera");
    cam->transform().setPosition({3, 4, 5});
    cam->addComponent<AudioListener>();
    wind = cam->addComponent<AudioSource>();
    wind->clip = AudioClip::wind(1);
    wind->loop = true;
    wind->playOnStart = true;
  });
  h.load("wind");
  // The frame is needed: play-on-start happens when the component starts, and the listener's
  // position reaches the back end during a frame.
  h.step();
  EXPECT_TRUE(wind->isPlaying());
  EXPECT_EQ(backend().listenerPosition(), vec3(3, 4, 5));
}

TEST_F(Sources, TheHistoryKeepsTheLatestCallsAndStaysBounded) {
  auto shot = AudioClip::gunShot();
  const std::size_t kept = NullAudioBackend::kKeptRecords;
  // Ten times the limit, so old records must have been discarded along the way.
  for (std::size_t i = 0; i < 10 * kept; ++i) src->playOneShot(shot, static_cast<float>(i % 7) / 7);
  src->pitch = 1.5f;
  src->play();
  const auto& records = backend().records();
  // The length may vary between the limit and just under twice it; callers can count on the latest
  // kKeptRecords calls and no more.
  EXPECT_GE(records.size(), kept);
  EXPECT_LT(records.size(), 2 * kept) << "a long run must not keep every call";
  EXPECT_EQ(records.back().event, AudioEvent::Play);
  EXPECT_EQ(records.back().pitch, 1.5f) << "the latest call is the one kept last";
}

}  // namespace
