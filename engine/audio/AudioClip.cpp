/*
 * Builds sound clips as float samples, from WAVE bytes or from short synthesis routines. A clip
 * from made or loadWav also keeps a function that can produce its samples again: releaseSamples
 * frees the memory and the next samples call refills it, while frames_ stays as it was. Both
 * routes put a weak reference on a locked list that takeNew empties. The noise in synthesised
 * clips comes from fixed seeds, or from a seed that is part of the key, because a refill has to
 * give the same sound.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>
#include <numbers>
#include <random>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/MadeAssets.h"

namespace engine {
namespace {

constexpr float kTau = 2 * std::numbers::pi_v<float>;
constexpr int kRate = 44100;

// A file's bytes; false when it cannot be opened.
bool readBytes(const std::string& path, std::vector<std::uint8_t>& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

// Little-endian whatever the machine: bytes 44 AC 00 00 give 44100. The top byte is widened first
// because shifting it as a signed int could overflow.
std::uint32_t readU32(const std::uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24); }
std::uint16_t readU16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

std::size_t framesFor(float seconds) { return static_cast<std::size_t>(std::max(0.0f, seconds) * kRate); }

// Scales so the loudest sample reaches `peak`.
void normalise(std::vector<float>& s, float peak) {
  float m = 0;
  for (float v : s) m = std::max(m, std::abs(v));
  if (m > 0)
    for (float& v : s) v *= peak / m;
}

// Short linear fades so clips start and end without a click.
void fadeEnds(std::vector<float>& s, std::size_t n) {
  // Capped at half so the two ramps do not overlap; an empty clip gives n = 0 and skips the loop.
  n = std::min(n, s.size() / 2);
  for (std::size_t i = 0; i < n; ++i) {
    const float k = static_cast<float>(i) / static_cast<float>(n);
    s[i] *= k;
    s[s.size() - 1 - i] *= k;
  }
}

}  // namespace

AudioClip::AudioClip(std::string name, std::vector<float> samples, int sampleRate, int channels)
    : name_(std::move(name)), samples_(std::move(samples)), sampleRate_(std::max(1, sampleRate)),
      channels_(std::clamp(channels, 1, 2)) {
  // Drops a trailing partial frame: 7 stereo samples become 6, which is 3 frames.
  samples_.resize(samples_.size() / static_cast<std::size_t>(channels_) * static_cast<std::size_t>(channels_));
  frames_ = samples_.size() / static_cast<std::size_t>(channels_);
}

const std::vector<float>& AudioClip::samples() const {
  // frames_ outlives the samples, which tells a released clip from one that was empty from the
  // start.
  if (samples_.empty() && frames_ > 0 && remake_) samples_ = remade();
  return samples_;
}

std::vector<float> AudioClip::remade() const {
  std::vector<float> s = remake_();
  const std::size_t count = frames_ * static_cast<std::size_t>(channels_);
  // The count must match the frames_ fixed at construction. A file that has gone or changed its
  // length gives silence of the old length.
  if (s.size() != count) {
    logWarning("Sound \"" + name_ + "\" is not what it was when first read; it plays silent");
    s.assign(count, 0.0f);
  }
  return s;
}

std::shared_ptr<AudioClip> AudioClip::made(std::string name, int sampleRate, std::function<std::vector<float>()> make) {
  // make has to run here before it is moved into remake_ below. Its samples are taken as mono.
  auto clip = std::make_shared<AudioClip>(std::move(name), make(), sampleRate, 1);
  clip->remake_ = std::move(make);
  registerNew(clip);
  return clip;
}

namespace {
std::mutex newClipsLock;
std::vector<std::weak_ptr<AudioClip>> newClips;
}  // namespace

void AudioClip::registerNew(const std::shared_ptr<AudioClip>& clip) {
  const std::lock_guard lock(newClipsLock);
  // Held weakly, so waiting on the list does not keep a clip alive; whoever takes it has to check
  // that it still exists.
  newClips.push_back(clip);
}

std::vector<std::weak_ptr<AudioClip>> AudioClip::takeNew() {
  const std::lock_guard lock(newClipsLock);
  return std::exchange(newClips, {});
}

bool AudioClip::releaseSamples() {
  // A clip without remake_, such as one straight from decodeWav, could not get its samples back,
  // so it keeps them.
  if (!remake_ || samples_.empty()) return false;
  std::vector<float>().swap(samples_);
  return true;
}

float AudioClip::length() const { return static_cast<float>(frames()) / static_cast<float>(sampleRate_); }

// [SECTION] WAVE files

std::shared_ptr<AudioClip> AudioClip::decodeWav(std::span<const std::uint8_t> bytes, std::string name) {
  const auto fail = [&](const char* why) -> std::shared_ptr<AudioClip> {
    logWarning("Sound \"" + name + "\" does not decode: " + why);
    return nullptr;
  };
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
    return fail("not a RIFF WAVE file");
  int format = 0, channels = 0, rate = 0, bits = 0;
  const std::uint8_t* data = nullptr;
  std::size_t dataSize = 0;
  std::size_t at = 12;
  // Takes the chunks in whatever order they come; decoding waits until the walk ends, so the data
  // may precede the format.
  while (at + 8 <= bytes.size()) {
    const std::uint8_t* chunk = bytes.data() + at;
    const std::size_t size = readU32(chunk + 4);
    const std::size_t avail = bytes.size() - at - 8;
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (size < 16 || size > avail) return fail("broken format chunk");
      format = readU16(chunk + 8);
      channels = readU16(chunk + 10);
      rate = static_cast<int>(readU32(chunk + 12));
      bits = readU16(chunk + 22);
      if (format == 0xFFFE && size >= 26) format = readU16(chunk + 32);  // extensible: the sub-format's first two bytes
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      data = chunk + 8;
      dataSize = std::min(size, avail);  // a truncated file keeps what it has
    }
    // Chunks are padded to an even size: one of 5 bytes moves on by 8 + 5 + 1 = 14.
    at += 8 + size + (size & 1);
  }
  if (!format) return fail("no format chunk");
  if (!data) return fail("no data chunk");
  if (channels < 1 || channels > 2) return fail("only mono and stereo are supported");
  if (rate < 1000 || rate > 192000) return fail("unsupported sample rate");
  const bool isFloat = format == 3;
  if (!(format == 1 || isFloat) || !(bits == 8 || bits == 16 || bits == 24 || bits == 32) || (isFloat && bits != 32))
    return fail("unsupported sample format");
  const std::size_t width = static_cast<std::size_t>(bits / 8);
  // Rounds down to whole frames: 10 bytes of 16-bit stereo are 5 samples, of which 4 are kept.
  const std::size_t count = dataSize / width / static_cast<std::size_t>(channels) * static_cast<std::size_t>(channels);
  std::vector<float> out(count);
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint8_t* p = data + i * width;
    float v = 0;
    if (bits == 8) {
      v = (static_cast<int>(p[0]) - 128) / 128.0f;
    } else if (bits == 16) {
      v = static_cast<std::int16_t>(readU16(p)) / 32768.0f;
    } else if (bits == 24) {
      std::int32_t s = p[0] | (p[1] << 8) | (p[2] << 16);
      // Extends the sign from bit 23: 0xFFFFFF becomes -1.
      if (s & 0x800000) s -= 0x1000000;
      v = static_cast<float>(s) / 8388608.0f;
    } else if (isFloat) {
      const std::uint32_t u = readU32(p);
      std::memcpy(&v, &u, 4);
      // The clamp below would let NaN through, so it is turned into silence here.
      if (!std::isfinite(v)) v = 0;
    } else {
      v = static_cast<float>(static_cast<std::int32_t>(readU32(p))) / 2147483648.0f;
    }
    out[i] = std::clamp(v, -1.0f, 1.0f);
  }
  return std::make_shared<AudioClip>(std::move(name), std::move(out), rate, channels);
}

std::shared_ptr<AudioClip> AudioClip::loadWav(const std::string& path) {
  std::string name = path.substr(path.find_last_of('/') + 1);
  if (const auto dot = name.rfind('.'); dot != std::string::npos) name.resize(dot);
  std::vector<std::uint8_t> bytes;
  if (!readBytes(path, bytes)) {
    logWarning("Sound file \"" + path + "\" cannot be read");
    return nullptr;
  }
  auto clip = decodeWav(bytes, name);
  if (!clip) return nullptr;
  // Captures the path and name, not the clip, so the clip does not own itself. A failed read
  // returns no samples, which remade turns into silence.
  clip->remake_ = [path, name] {
    std::vector<std::uint8_t> again;
    auto c = readBytes(path, again) ? decodeWav(again, name) : nullptr;
    return c ? std::move(c->samples_) : std::vector<float>();
  };
  registerNew(clip);
  return clip;
}

// [SECTION] Synthesised clips

std::shared_ptr<AudioClip> AudioClip::synthesised(const std::string& key, const std::string& name,
                                                  std::function<std::vector<float>()> make) {
  // The key has to contain each argument that changes the sound or the name. kRate must be the
  // rate the generators compute with, or pitch and length shift.
  return MadeAssets::get<AudioClip>(key, [&] { return made(name, kRate, std::move(make)); });
}

std::shared_ptr<AudioClip> AudioClip::tone(float frequency, float seconds, float amplitude, std::string name) {
  return synthesised("tone|" + assetKey(frequency) + "|" + assetKey(seconds) + "|" + assetKey(amplitude) + "|" + name, name, [=] {
    std::vector<float> s(framesFor(seconds));
    for (std::size_t i = 0; i < s.size(); ++i) s[i] = amplitude * std::sin(kTau * frequency * static_cast<float>(i) / kRate);
    fadeEnds(s, kRate / 200);
    return s;
  });
}

std::shared_ptr<AudioClip> AudioClip::noiseBurst(float seconds, float decayPerSecond, std::string name) {
  return synthesised("noise|" + assetKey(seconds) + "|" + assetKey(decayPerSecond) + "|" + name, name, [=] {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> u(-1, 1);
    std::vector<float> s(framesFor(seconds));
    for (std::size_t i = 0; i < s.size(); ++i) s[i] = u(rng) * std::exp(-decayPerSecond * static_cast<float>(i) / kRate);
    fadeEnds(s, 32);
    return s;
  });
}

std::shared_ptr<AudioClip> AudioClip::glassBreak(std::uint32_t seed, std::string name) {
  return synthesised("glass|" + std::to_string(seed) + "|" + name, name, [=] {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> u(-1, 1), u01(0, 1);
    std::vector<float> s(framesFor(1.3f), 0.0f);
    // The crack and the shatter: high-passed noise, a hard attack and a quick fall.
    float prev = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
      const float t = static_cast<float>(i) / kRate;
      const float n = u(rng);
      const float hp = n - prev;  // first difference: only the bright part stays
      prev = n;
      s[i] += hp * (0.9f * std::exp(-t * 40) + 0.25f * std::exp(-t * 6));
    }
    // Shards ringing: short high partials, most of them early.
    for (int k = 0; k < 70; ++k) {
      // Onsets crowd towards the start: a draw of 0.5 gives about 0.08 s, and the latest is about
      // 0.47 s. The 0.98 keeps the logarithm's argument above zero. The draws share one generator,
      // so adding one changes the shards after it.
      const float onset = -std::log(1 - u01(rng) * 0.98f) * 0.12f;
      const float freq = 2200 + u01(rng) * 6500;
      const float decay = 18 + u01(rng) * 50;
      const float amp = (0.15f + 0.35f * u01(rng)) * std::exp(-onset * 2.5f);
      const std::size_t start = framesFor(onset);
      // Stops at 5 / decay seconds, where the shard is down to e^-5, under 1%. The inner min keeps
      // the unsigned subtraction from wrapping if a shard would start past the end.
      const std::size_t len = std::min(s.size() - std::min(start, s.size()), framesFor(5.0f / decay));
      for (std::size_t i = 0; i < len; ++i) {
        const float t = static_cast<float>(i) / kRate;
        s[start + i] += amp * std::sin(kTau * freq * t) * std::exp(-decay * t) * std::min(1.0f, t * 4000);
      }
    }
    normalise(s, 0.9f);
    fadeEnds(s, 64);
    return s;
  });
}

std::shared_ptr<AudioClip> AudioClip::gunShot(std::string name) {
  return synthesised("shot|" + name, name, [=] {
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> u(-1, 1);
    std::vector<float> s(framesFor(1.1f));
    float low = 0, phase = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
      const float t = static_cast<float>(i) / kRate;
      const float n = u(rng);
      low += (n - low) * 0.08f;  // one-pole low pass: the rumble of the tail
      const float freq = 38 + 70 * std::exp(-t * 18);
      // The pitch falls from 108 Hz towards 38 Hz, about 50 Hz at 0.1 s, so the phase is summed
      // step by step; multiplying the changing freq by t would distort the sweep.
      phase += kTau * freq / kRate;
      // The decay rates make the parts fade in turn: 5% is left after about 0.05 s, 0.43 s and
      // 0.86 s.
      s[i] = n * std::exp(-t * 55) * 1.0f            // crack
             + std::sin(phase) * std::exp(-t * 7) * 0.8f  // boom
             + low * std::exp(-t * 3.5f) * 1.6f;        // tail
    }
    normalise(s, 0.95f);
    fadeEnds(s, 16);
    return s;
  });
}

std::shared_ptr<AudioClip> AudioClip::click(std::string name) {
  return synthesised("click|" + name, name, [=] {
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> u(-1, 1);
    std::vector<float> s(framesFor(0.03f));
    for (std::size_t i = 0; i < s.size(); ++i) {
      const float t = static_cast<float>(i) / kRate;
      s[i] = (0.6f * std::sin(kTau * 1900 * t) + 0.4f * u(rng)) * std::exp(-t * 260);
    }
    normalise(s, 0.6f);
    fadeEnds(s, 8);
    return s;
  });
}

std::shared_ptr<AudioClip> AudioClip::wind(float seconds, std::string name) {
  return synthesised("wind|" + assetKey(seconds) + "|" + name, name, [=] {
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> u(-1, 1);
    const std::size_t n = std::max<std::size_t>(framesFor(seconds), 4096);
    std::vector<float> s(n);
    float a = 0, b = 0;
    for (std::size_t i = 0; i < n; ++i) {
      const float t = static_cast<float>(i) / static_cast<float>(n);  // 0..1 over the loop
      const float gust = 0.55f + 0.3f * std::sin(kTau * t) + 0.15f * std::sin(kTau * 3 * t + 1.3f);
      // gust stays between 0.1 and 1, so the cutoff runs from 0.025 to 0.07 and stronger gusts are
      // brighter as well as louder.
      const float cutoff = 0.02f + 0.05f * gust;
      a += (u(rng) - a) * cutoff;
      b += (a - b) * cutoff;
      s[i] = b * gust;
    }
    // The loop seam: cross-fade the last part into the first so it repeats smoothly.
    const std::size_t fade = n / 8;
    for (std::size_t i = 0; i < fade; ++i) {
      const float k = static_cast<float>(i) / static_cast<float>(fade);
      // At i = 0 this is s[n - fade], the sample that follows the last one kept by the resize, so
      // the repeat carries on where the end left off. Over the fade the original start takes over.
      s[i] = s[i] * k + s[n - fade + i] * (1 - k);
    }
    // The result is an eighth shorter than asked: 8 s gives 7 s. fadeEnds is left out because it
    // would make a dip at each repeat.
    s.resize(n - fade);
    normalise(s, 0.5f);
    return s;
  });
}

}  // namespace engine
