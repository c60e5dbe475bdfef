/*
 * Gets a promoted app's picture from a configured link: the package id names the cache file, and
 * the rest of the link gives the address to download from. PictureLoad ties the steps together,
 * deciding in its constructor between cache and download and letting finish decode, show and store
 * the result. Files that failed to decode are remembered in one set for the run, so a bad picture
 * costs a single attempt until resetRunState clears the set. Unusable links and ids are answered
 * with nullopt or nullptr.
 */
#include "game/ads/PromotionLinks.h"

#include <sys/stat.h>

#include <set>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Paths.h"
#include "engine/platform/WebClient.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"

namespace promotion {

namespace {

bool endsWith(std::string_view text, std::string_view tail) {
  // The length test comes first, because the subtraction would wrap around for a text shorter than
  // the tail.
  return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

bool startsWith(std::string_view text, std::string_view head) { return text.substr(0, head.size()) == head; }

/// A package id names a file of its own in the data directory: no path separators, no parent
/// or hidden names, no control characters, bounded length.
bool plainFileName(std::string_view id) {
  if (id.empty() || id.size() > kMaxPackageLength || id.front() == '.') return false;
  for (const char c : id)
    if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
  return true;
}

/// Cache files that did not decode in this run.
std::set<std::string>& undecodable() {
  static std::set<std::string> files;
  return files;
}

}  // namespace

std::optional<std::string> packageOf(std::string_view link, std::string_view separator) {
  // An empty separator would be found at the end of the text and let the whole segment pass as an
  // id.
  if (separator.empty()) return std::nullopt;
  const std::size_t slash = link.rfind('/');
  if (slash == std::string_view::npos || link.find(separator) == std::string_view::npos) return std::nullopt;
  const std::string_view last = link.substr(slash + 1);
  const std::size_t cut = last.rfind(separator);
  // A separator only before the last "/" (a location without a file name) names no package.
  if (cut == std::string_view::npos) return std::nullopt;
  // With "." as separator, a last segment "com.example.app.png" gives "com.example.app".
  return std::string(last.substr(0, cut));
}

std::optional<std::string> downloadAddress(std::string_view link) {
  const std::size_t slash = link.rfind('/');
  if (slash == std::string_view::npos) return std::nullopt;
  if (endsWith(link, "dl=1")) return std::string(link);
  // Cutting at the last "/" drops the segment that carries the package id:
  // "host/pic/com.example.app.png" becomes "host/pic".
  return std::string(link.substr(0, slash));
}

std::optional<std::string> cacheFile(std::string_view package, std::string_view key) {
  if (!plainFileName(package)) {
    engine::logWarning("Promotion: package id \"" + std::string(package.substr(0, 64)) +
                "\" is not a plain file name; nothing is cached for it");
    return std::nullopt;
  }
  // For example, "com.example.app" and "#icon" give the file "com.example.app#icon.png".
  return engine::Paths::dataDir() + "/" + std::string(package) + std::string(key) + ".png";
}

std::string storeLink(std::string_view package) { return "market://details?id=" + std::string(package); }

std::shared_ptr<engine::WebRequest> fetchImage(std::string_view address) {
  // Only the web: a document must not make the game read files of this machine.
  if (!startsWith(address, "http://") && !startsWith(address, "https://")) {
    engine::logWarning("Promotion: not a web address, not fetched: " + std::string(address.substr(0, 120)));
    return nullptr;
  }
  return engine::WebClient::of().get(address, kMaxImageBytes);
}

bool cached(const std::string& path) {
  struct stat st {};
  // A directory or other special file at the path does not count as cached.
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool store(const std::string& path, const engine::WebRequest& download) {
  const auto& bytes = download.bytes();
  if (engine::Paths::writeFileAtomic(path, std::string(bytes.begin(), bytes.end()))) {
    engine::log("Promotion: cached " + path.substr(path.rfind('/') + 1) + " (" + std::to_string(bytes.size()) +
                " bytes)");
    return true;
  }
  engine::logWarning("Promotion: could not write " + path);
  return false;
}

std::shared_ptr<engine::Texture> decode(const std::string& path, const std::uint8_t* data, std::size_t size) {
  if (undecodable().count(path)) return nullptr;
  auto texture = engine::Texture::decode(data, size, path);
  // Recorded under the path, so decodeFile skips reading the file as well next time.
  if (!texture) undecodable().insert(path);
  return texture;
}

std::shared_ptr<engine::Texture> decodeFile(const std::string& path) {
  if (undecodable().count(path)) return nullptr;
  std::string bytes;
  if (!engine::Paths::readFile(path, bytes)) return nullptr;
  return decode(path, reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

std::string entry(const std::vector<std::string>& list, int i) {
  return i >= 0 && i < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(i)] : std::string();
}

int randomIndex(const std::vector<std::string>& list) {
  return engine::Random::range(0, static_cast<int>(list.size()));
}

PictureLoad::PictureLoad(const std::string& package, const std::string& link, const std::string& key)
    : file_(cacheFile(package, key)) {
  // An id that names no file leaves file_ empty, and then nothing is downloaded either, as there
  // would be nowhere to store it.
  cached_ = file_ && cached(*file_);
  if (cached_ || !file_) return;
  if (const auto address = downloadAddress(link)) download_ = fetchImage(*address);
}

bool PictureLoad::finish(const std::function<void(std::shared_ptr<engine::Texture>)>& show) {
  if (cached_) {
    if (show)
      if (auto picture = decodeFile(*file_)) show(std::move(picture));
    // True although the cached file may not have decoded: show is then just not called.
    return true;
  }
  // Calling this before the download is done gives false too, so the caller must await it first.
  if (!download_ || download_->failed() || !download_->isDone()) return false;
  const auto& bytes = download_->bytes();
  if (show)
    if (auto picture = decode(*file_, bytes.data(), bytes.size())) show(std::move(picture));
  // The outcome of store is not passed on: a failed write still returns true.
  store(*file_, *download_);
  return true;
}

bool display(engine::GameObject& on, const std::shared_ptr<engine::Texture>& picture) {
  if (!picture) return false;
  // The result says that there was a picture, not that the object has an Image to put it on.
  if (auto* image = on.getComponent<engine::Image>()) {
    image->texture = picture;
    image->setEnabled(true);
  }
  return true;
}

void resetRunState() { undecodable().clear(); }

}  // namespace promotion
