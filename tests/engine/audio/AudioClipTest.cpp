// Clips: WAVE files decode (and bad ones are refused with a log line), synthesised clips
// have the length and loudness they promise, and the OpenAL back end plays on its silent device.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/OpenAlBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "tests/testkit/Harness.h"

namespace {

using namespace engine;
using Bytes = std::vector<std::uint8_t>;

// Builds WAVE files byte by byte in memory and checks what the decoder makes of them, then checks
// the synthesised clips and their handling by the OpenAL back end. The back-end tests advance a
// silent device by hand with tick() or through whole engine frames, so no sound hardware is
// involved. Several of them follow one cycle: a clip is uploaded, drops its samples if they can be
// had again, and gets them back when samples() is called. In those tests hasSamples() has to be
// asked before samples(), because reading brings the samples back.
void put32(Bytes& b, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
// Low byte first, as RIFF stores its numbers; signed samples are cast to unsigned before they come
// here.
void put16(Bytes& b, std::uint16_t v) {
  b.push_back(static_cast<std::uint8_t>(v));
  b.push_back(static_cast<std::uint8_t>(v >> 8));
}

// Assembles a header, an optional unrelated chunk, the format chunk and the data, with no check
// that the values make sense, so the same helper also produces the files that must be refused. The
// data chunk comes last, which lets tests damage a file by cutting bytes off its end.
Bytes wav(int channels, int rate, int bits, int format, const Bytes& data, bool extraChunk = false) {
  Bytes b{'R', 'I', 'F', 'F'};
  // The overall RIFF size stays 0, so these tests rely on the decoder walking the chunks without
  // using this field.
  put32(b, 0);
  b.insert(b.end(), {'W', 'A', 'V', 'E'});
  if (extraChunk) {
    b.insert(b.end(), {'L', 'I', 'S', 'T'});
    // The size says 3 but four bytes follow, as RIFF aligns chunks to even offsets. A reader that
    // skips only 3 would look for "fmt " one byte early.
    put32(b, 3);
    b.insert(b.end(), {1, 2, 3, 0});  // odd size: padded
  }
  b.insert(b.end(), {'f', 'm', 't', ' '});
  put32(b, 16);
  put16(b, static_cast<std::uint16_t>(format));
  put16(b, static_cast<std::uint16_t>(channels));
  put32(b, static_cast<std::uint32_t>(rate));
  // Bytes per second, then bytes per frame: 22050 Hz mono at 16 bits gives 44100 and 2.
  put32(b, static_cast<std::uint32_t>(rate * channels * bits / 8));
  put16(b, static_cast<std::uint16_t>(channels * bits / 8));
  put16(b, static_cast<std::uint16_t>(bits));
  b.insert(b.end(), {'d', 'a', 't', 'a'});
  put32(b, static_cast<std::uint32_t>(data.size()));
  b.insert(b.end(), data.begin(), data.end());
  return b;
}

TEST(Wav, DecodesTheCommonSampleFormats) {
  testkit::Harness h;
  Bytes pcm16;
  // 16-bit samples scale by 32768: 16384 becomes 0.5 and -32768 becomes exactly -1.
  for (std::int16_t s : {0, 16384, -32768, 32767}) put16(pcm16, static_cast<std::uint16_t>(s));
  auto a = AudioClip::decodeWav(wav(1, 22050, 16, 1, pcm16, true), "a");
  ASSERT_TRUE(a);
  EXPECT_EQ(a->frames(), 4u);
  EXPECT_EQ(a->sampleRate(), 22050);
  EXPECT_FLOAT_EQ(a->samples()[1], 0.5f);
  EXPECT_FLOAT_EQ(a->samples()[2], -1.0f);

  // 8-bit samples are unsigned with silence at 128, so 128 reads as 0 and 0 as -1. Four bytes in
  // two channels are two frames, stored interleaved: index 2 is the left sample of the second
  // frame.
  auto b = AudioClip::decodeWav(wav(2, 44100, 8, 1, {128, 255, 0, 128}), "b");
  ASSERT_TRUE(b);
  EXPECT_EQ(b->channels(), 2);
  EXPECT_EQ(b->frames(), 2u);
  EXPECT_FLOAT_EQ(b->samples()[0], 0.0f);
  EXPECT_FLOAT_EQ(b->samples()[2], -1.0f);

  Bytes f32;
  const float v = -0.25f;
  std::uint32_t u;
  // Copies the bit pattern of the float, which put32 then writes unchanged; a cast would convert
  // the value instead.
  std::memcpy(&u, &v, 4);
  put32(f32, u);
  auto c = AudioClip::decodeWav(wav(1, 48000, 32, 3, f32), "c");
  ASSERT_TRUE(c);
  EXPECT_FLOAT_EQ(c->samples()[0], -0.25f);

  // Low byte first this is 0x800000, the most negative 24-bit value. It gives -1 only if the top
  // bit is extended as a sign.
  auto d = AudioClip::decodeWav(wav(1, 8000, 24, 1, {0x00, 0x00, 0x80}), "d");
  ASSERT_TRUE(d);
  EXPECT_FLOAT_EQ(d->samples()[0], -1.0f);
}

TEST(Wav, RefusesWhatItCannotPlayWithALogLine) {
  testkit::Harness h;
  struct Case {
    Bytes bytes;
    const char* why;
  };
  Bytes noData = wav(1, 44100, 16, 1, {});
  // With no data the chunk is just its 8-byte header at the end of the file, so cutting 8 bytes
  // leaves the format chunk as the last one.
  noData.resize(noData.size() - 8);  // drop the data chunk header
  const std::vector<Case> cases{
      {{}, "not a RIFF WAVE file"},
      {{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'A', 'V', 'I', ' '}, "not a RIFF WAVE file"},
      {wav(6, 44100, 16, 1, {0, 0}), "only mono and stereo"},
      {wav(1, 44100, 12, 1, {0, 0}), "unsupported sample format"},
      {wav(1, 44100, 16, 2, {0, 0}), "unsupported sample format"},  // ADPCM
      {wav(1, 10, 16, 1, {0, 0}), "unsupported sample rate"},
      {noData, "no data chunk"},
  };
  for (const Case& c : cases) {
    // Some cases share a reason, so a line left from the case before could satisfy the check if
    // the log were not emptied.
    engine::Log::clear();
    EXPECT_EQ(AudioClip::decodeWav(c.bytes, "bad"), nullptr) << c.why;
    EXPECT_TRUE(testkit::Harness::logged(std::string("Sound \"bad\" does not decode: ") + c.why)) << c.why;
  }
  // A truncated data chunk keeps the whole samples it has.
  Bytes cut = wav(1, 44100, 16, 1, {1, 0, 2, 0, 3, 0});
  // Three of the six data bytes remain while the header still announces six: one whole 16-bit
  // sample, and half of another that is dropped.
  cut.resize(cut.size() - 3);
  auto clip = AudioClip::decodeWav(cut, "cut");
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->frames(), 1u);
  EXPECT_EQ(AudioClip::loadWav("/nonexistent/x.wav"), nullptr);
  EXPECT_TRUE(testkit::Harness::logged("Sound file \"/nonexistent/x.wav\" cannot be read"));
}

TEST(Synth, ClipsHaveTheirLengthsAndStayWithinFullScale) {
  for (const AudioClipRef& c : {AudioClip::tone(440, 0.5f), AudioClip::noiseBurst(0.3f), AudioClip::glassBreak(),
                                AudioClip::gunShot(), AudioClip::click(), AudioClip::wind(2)}) {
    ASSERT_GT(c->frames(), 0u) << c->name();
    float peak = 0;
    // The lower bound below catches a silent clip, the upper one a clip that would be clipped on
    // output.
    for (float s : c->samples()) peak = std::max(peak, std::abs(s));
    EXPECT_GT(peak, 0.1f) << c->name();
    EXPECT_LE(peak, 1.0f) << c->name();
  }
  EXPECT_NEAR(AudioClip::tone(440, 0.5f)->length(), 0.5f, 1e-3f);
  // The seed alone decides the samples. Dropping them after an upload depends on this, since they
  // are made again from the same seed.
  EXPECT_EQ(AudioClip::glassBreak(3)->samples(), AudioClip::glassBreak(3)->samples());
  EXPECT_NE(AudioClip::glassBreak(3)->samples(), AudioClip::glassBreak(4)->samples());
}

TEST(OpenAl, PlaysOnTheSilentDevice) {
  testkit::Harness h;
  auto backend = makeOpenAlBackend(true);
  ASSERT_TRUE(backend) << "OpenAL Soft with ALC_SOFT_loopback is installed on these machines";
  EXPECT_TRUE(testkit::Harness::logged("Audio: OpenAL on a silent device"));
  const auto clip = AudioClip::tone(300, 0.25f);
  VoiceParams p;
  p.pitch = 2;
  const VoiceId v = backend->start(clip, p, "test");
  // 0 is the id for "no voice", which start() also returns for a null clip at the end of this
  // test.
  ASSERT_NE(v, 0u);
  EXPECT_TRUE(backend->playing(v));
  backend->tick(0.05f);
  // At pitch 2, 0.05 s of device time moves 0.1 s through the clip.
  EXPECT_NEAR(backend->time(v), 0.1f, 0.03f);
  for (int i = 0; i < 4; ++i) backend->tick(0.05f);
  EXPECT_FALSE(backend->playing(v)) << "0.25 s at pitch 2 is over after 0.125 s";
  p.loop = true;
  const VoiceId looped = backend->start(clip, p, "test");
  // Ten ticks are 0.5 s, or 1 s of clip time at pitch 2: four passes through a 0.25 s clip, so
  // only the loop can keep it playing.
  for (int i = 0; i < 10; ++i) backend->tick(0.05f);
  EXPECT_TRUE(backend->playing(looped));
  backend->stop(looped);
  EXPECT_FALSE(backend->playing(looped));
  EXPECT_EQ(backend->start(nullptr, p, "test"), 0u);
}

TEST(OpenAl, AnUploadedClipThatCanBeMadeAgainKeepsNoSamples) {
  testkit::Harness h;
  auto backend = makeOpenAlBackend(true);
  ASSERT_TRUE(backend);
  const auto made = AudioClip::glassBreak(9);
  // A copy, not a reference, so there is something to compare with after the clip has let its own
  // samples go.
  const std::vector<float> before = made->samples();
  const std::size_t frames = made->frames();
  // Samples that only exist in the clip stay.
  const auto owned = std::make_shared<AudioClip>("owned", std::vector<float>{0.5f, -0.5f, 0.25f});
  VoiceParams p;
  ASSERT_NE(backend->start(made, p, "test"), 0u);
  ASSERT_NE(backend->start(owned, p, "test"), 0u);
  EXPECT_FALSE(made->hasSamples());
  EXPECT_TRUE(owned->hasSamples());
  // Its length stands, and whoever reads it again (another device, a later scene) gets the same.
  EXPECT_EQ(made->frames(), frames);
  EXPECT_NEAR(made->length(), 1.3f, 1e-3f);
  EXPECT_EQ(made->samples(), before);
  EXPECT_NE(backend->start(made, p, "test"), 0u);
}

TEST(OpenAl, ClipsMadeInAFrameAreTakenInAtItsEndBeforeTheyFirstPlay) {
  testkit::Harness h;
  h.engine().system<AudioSystem>().setBackend(makeOpenAlBackend(true));
  AudioSource* speaker = nullptr;
  h.addScene("t", [&](Scene&) { speaker = GameObject::create("Speaker")->addComponent<AudioSource>(); });
  h.load("t");
  // 2205 samples at 22050 Hz last 0.1 s. The maker function is what allows the clip to drop them
  // and produce them again.
  const auto made = AudioClip::made("kit_sound", 22050, [] { return std::vector<float>(2205, 0.25f); });
  const auto owned = std::make_shared<AudioClip>("owned", std::vector<float>{0.5f, -0.5f});
  AudioClip::made("dropped", 22050, [] { return std::vector<float>(100, 0.5f); });  // gone before the frame ends
  EXPECT_TRUE(made->hasSamples()) << "kept until the frame's end";
  // The end of this frame hands new clips to the back end, though nothing has played them. It must
  // also cope with the clip above that no longer exists.
  h.step();
  EXPECT_FALSE(made->hasSamples()) << "the back end holds it, never played";
  EXPECT_TRUE(owned->hasSamples()) << "the only copy of its samples";
  speaker->playOneShot(made);
  EXPECT_EQ(speaker->oneShotCount(), 1u);
  h.step();
  EXPECT_FALSE(made->hasSamples()) << "its first play made nothing again";
  EXPECT_EQ(made->samples(), std::vector<float>(2205, 0.25f));
}

TEST(OpenAl, ClipsFromAFileOrAMakerKeepNoSamplesOnceUploadedAndReadTheSameAgain) {
  testkit::Harness h;
  auto backend = makeOpenAlBackend(true);
  ASSERT_TRUE(backend);
  const std::string path = ::testing::TempDir() + "/clip-read-again.wav";
  const auto write = [&](const Bytes& data) {
    const Bytes b = wav(2, 22050, 16, 1, data);
    // The stream is a temporary, closed at the end of this statement, so the file is complete on
    // disk before anything reads it.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
  };
  // Four 16-bit samples, 0.5, -0.5, just under 1 and -1, which make two stereo frames.
  write({0x00, 0x40, 0x00, 0xC0, 0xFF, 0x7F, 0x00, 0x80});
  int makes = 0;
  const std::vector<AudioClipRef> clips = {
      AudioClip::loadWav(path),
      AudioClip::made("made", 22050, [&makes] { ++makes; return std::vector<float>{0.25f, -0.5f, 0.75f}; })};
  for (const AudioClipRef& clip : clips) {
    ASSERT_TRUE(clip);
    const std::vector<float> before = clip->samples();
    ASSERT_NE(backend->start(clip, VoiceParams{}, "test"), 0u);
    EXPECT_FALSE(clip->hasSamples()) << clip->name();
    EXPECT_EQ(clip->samples(), before) << clip->name();
  }
  EXPECT_EQ(clips[0]->channels(), 2);
  EXPECT_EQ(makes, 2) << "made once, and once again when read after the upload";
  // A file that changed meanwhile is not trusted for a clip of another length: silence instead.
  clips[0]->releaseSamples();
  write({0x00, 0x40, 0x00, 0xC0});
  // Four zeros, not two: the silence keeps the two stereo frames of the first read, so the clip's
  // length does not change under its users.
  EXPECT_EQ(clips[0]->samples(), std::vector<float>(4, 0.0f));
  EXPECT_TRUE(Log::contains("Sound \"clip-read-again\" is not what it was when first read"));
  std::remove(path.c_str());
}

}  // namespace
