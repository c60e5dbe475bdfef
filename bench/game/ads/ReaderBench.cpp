// Decrypt + parse + apply of the shipped local document (assets/ads/Data.plain.xml,
// enciphered at set-up as the build does), on an offline desktop so no fetch follows.

#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/DeviceProfile.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Xml.h"
#include "game/ads/AdBuildSettings.h"
#include "game/ads/AdIDs.h"
#include "game/ads/ReaderXMLController.h"
#include "game/ads/StringCipher.h"

namespace {

using EncryptStringSample::StringCipher;

// Times the path from enciphered text to applied ad settings, as a whole and split into decryption
// and parsing. The benchmarks share one world, which holds the document both as plain text and as
// an envelope. Applying a document changes class-wide state, so the two benchmarks that apply it
// must clean up after each pass, with the timer stopped.
struct World {
  engine::Engine engine;
  std::string plain;
  std::string envelope;
  World() {
    engine::Log::setEcho(false);
    engine::DeviceProfile::loadText(R"({"mobile": false, "networkReachable": false})");
    engine.scenes().registerScene("Bench", [](engine::Scene&) {});
    engine.scenes().loadNow(0);
    // A failed read shows only as an empty string, which the full benchmark tests before it
    // measures.
    engine::Paths::readFile(std::string(SHARDSHOT_SOURCE_DIR) + "/assets/ads/Data.plain.xml", plain);
    envelope = StringCipher::Encrypt(plain, AdBuildSettings::passPhrase());
  }
};

World& world() {
  // Built on the first call and kept until the program ends, so the engine set-up and the
  // encryption happen once.
  static World w;
  return w;
}

// One reader in the local stage, applying `text`; it removes itself, as offline in the game.
void applyOnce(const std::string& text) {
  engine::GameObject* object = engine::GameObject::create("XmlReader");
  auto* reader = object->addComponent<ReaderXMLController>();
  reader->Parsing_Xml(text);
  engine::destroyNow(object);
}

void cleanUp() {
  // Runs a frame after the reader is destroyed, then clears the log and the static state, so that
  // the next pass does not start from this one's results.
  world().engine.runFrame(1.0 / 60.0);
  engine::Log::clear();
  AdIDs::reset();
  ReaderXMLController::resetClassState();
}

void BM_DecryptParseApplyShippedDocument(benchmark::State& state) {
  World& w = world();
  // No return is needed: after SkipWithError the benchmark loop ends without running its body.
  if (w.plain.empty()) state.SkipWithError("assets/ads/Data.plain.xml not found");
  for (auto _ : state) {
    applyOnce(StringCipher::Decrypt(w.envelope, AdBuildSettings::passPhrase()));
    // Pausing keeps the engine frame and the resets in cleanUp out of the reported time.
    state.PauseTiming();
    cleanUp();
    state.ResumeTiming();
  }
  state.SetLabel(std::to_string(w.envelope.size()) + " B envelope");
}
BENCHMARK(BM_DecryptParseApplyShippedDocument)->Unit(benchmark::kMicrosecond);

void BM_DecryptShippedDocument(benchmark::State& state) {
  World& w = world();
  for (auto _ : state) benchmark::DoNotOptimize(StringCipher::Decrypt(w.envelope, AdBuildSettings::passPhrase()));
}
BENCHMARK(BM_DecryptShippedDocument)->Unit(benchmark::kMicrosecond);

void BM_ParseApplyShippedDocument(benchmark::State& state) {
  World& w = world();
  for (auto _ : state) {
    // Starts from the plain text, so this figure is the full benchmark without its decryption.
    applyOnce(w.plain);
    state.PauseTiming();
    cleanUp();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ParseApplyShippedDocument)->Unit(benchmark::kMicrosecond);

}  // namespace
