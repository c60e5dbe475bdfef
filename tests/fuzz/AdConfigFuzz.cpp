// Fuzzes what a configuration document goes through: Decrypt, then parse, then apply in
// one of the three stages. The first byte picks how the rest is used:
//   mode 0  the rest is an envelope, as fetched
//   mode 1  the rest is plain text, enciphered then deciphered (must give it back intact)
//   mode 2  the rest is plain text, parsed and applied directly
// and which stage applies it. The device is offline, so no stage ever reaches the network.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/DeviceProfile.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Utf8.h"
#include "game/ads/AdBuildSettings.h"
#include "game/ads/AdIDs.h"
#include "game/ads/ReaderXMLController.h"
#include "game/ads/StringCipher.h"

namespace {

struct World {
  engine::Engine engine;
  World() {
    engine::Log::setEcho(false);
    engine::DeviceProfile::loadText(R"({"mobile": false, "networkReachable": false})");
    engine::Paths::setAssetsDir("/nonexistent/shardshot-fuzz");
    engine.scenes().registerScene("Fuzz", [](engine::Scene&) {});
    engine.scenes().loadNow(0);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static World world;
  if (size == 0) return 0;
  using EncryptStringSample::StringCipher;
  const std::string_view pass = AdBuildSettings::passPhrase();
  const int mode = data[0] % 3;
  const auto stage = static_cast<XMLType>(data[0] / 3 % 3);
  const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);

  std::string plain;
  if (mode == 0) {
    plain = StringCipher::Decrypt(rest, pass);
  } else if (mode == 1) {
    plain = StringCipher::Decrypt(StringCipher::Encrypt(rest, pass), pass);
    if (plain != engine::utf8Decode(rest)) std::abort();  // a round trip must give the text back
  } else {
    plain = std::string(rest);
  }

  engine::GameObject* object = engine::GameObject::create("XmlReader");
  auto* reader = object->addComponent<ReaderXMLController>();
  reader->type_xml = stage;
  try {
    reader->Parsing_Xml(plain);
  } catch (const std::exception&) {
    // Undecipherable or unreadable documents end here, as in the game.
  }
  // Removed before its start callback, which would read the local document from disk.
  engine::destroyNow(object);
  world.engine.runFrame(1.0 / 60.0);

  engine::Log::clear();
  AdIDs::reset();
  ReaderXMLController::resetClassState();
  return 0;
}
