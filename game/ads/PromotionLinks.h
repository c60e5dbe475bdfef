#pragma once
// Links of the cross-promotion: what a configured link names (the promoted app's package
// id), where its image is fetched from, where the image is cached in the data directory,
// and the store page of the app. Shared by the loader, the icon widget and the full-screen
// promotion, which all read links the same way.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class GameObject;
class WebRequest;
class Texture;
}  // namespace engine

namespace promotion {

/// Cache key of icons and of full-screen pictures (the file name's suffix before ".png").
inline constexpr std::string_view kIconKey = "#icon";
inline constexpr std::string_view kFullScreenKey = "%fulladd";
/// Largest image accepted from the network; a longer body fails its download.
inline constexpr std::size_t kMaxImageBytes = 8u << 20;
/// Longest package id that names a cache file.
inline constexpr std::size_t kMaxPackageLength = 200;

/// The package id: the link's last path segment up to its last `separator`; nullopt when the
/// link has no "/" or no separator, or its last segment has no separator.
std::optional<std::string> packageOf(std::string_view link, std::string_view separator);
/// Where the image of a link is fetched from: a link ending in "dl=1" as it is, any other up
/// to (not including) its last "/"; nullopt for a link without "/".
std::optional<std::string> downloadAddress(std::string_view link);
/// The cache file of a package id and key in the data directory; nullopt (and a log line)
/// when the id is not a plain file name, so that no document can write outside the directory.
std::optional<std::string> cacheFile(std::string_view package, std::string_view key);
/// The store page of a package id.
std::string storeLink(std::string_view package);

/// Starts the download of an image from an http(s) address, bounded to kMaxImageBytes;
/// nullptr (and a log line) for any other kind of address.
std::shared_ptr<engine::WebRequest> fetchImage(std::string_view address);
/// True when a file exists at the path.
bool cached(const std::string& path);
/// Writes downloaded bytes to a cache file (atomically, so a crash never leaves half an image).
bool store(const std::string& path, const engine::WebRequest& download);
/// Decodes image bytes of any format the decoder knows; nullptr when they do not decode. A
/// cache file that did not decode once is not decoded again in this run.
std::shared_ptr<engine::Texture> decode(const std::string& path, const std::uint8_t* data, std::size_t size);
/// Reads and decodes a cache file; nullptr when it cannot.
std::shared_ptr<engine::Texture> decodeFile(const std::string& path);
/// Entry `i` of a link list, or the empty text when there is none.
std::string entry(const std::vector<std::string>& list, int i);
/// A uniform random index in [0, count) of a list (0 for an empty one).
int randomIndex(const std::vector<std::string>& list);

/// The picture of a package: from its cache file under a key when it is there, else
/// downloaded from the link's address (and then cached). A routine awaits `download()` when
/// there is one, then calls `finish`.
class PictureLoad {
 public:
  PictureLoad(const std::string& package, const std::string& link, const std::string& key);
  /// The download under way, or nullptr when the picture is cached or cannot be fetched.
  const std::shared_ptr<engine::WebRequest>& download() const { return download_; }
  /// Hands the decoded picture to `show` (not for bytes that are no image; nothing is decoded
  /// without a `show`) and caches a download; false when the picture could be neither read
  /// from the cache nor downloaded.
  bool finish(const std::function<void(std::shared_ptr<engine::Texture>)>& show);

 private:
  std::optional<std::string> file_;
  bool cached_ = false;
  std::shared_ptr<engine::WebRequest> download_;
};
/// Puts a picture on the object's Image and switches it on; false (and nothing changes) for none.
bool display(engine::GameObject& on, const std::shared_ptr<engine::Texture>& picture);

/// Forgets which cache files did not decode (a fresh run, for tests).
void resetRunState();

}  // namespace promotion
