#include "engine/platform/WebClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/platform/Utf8.h"

namespace engine {
namespace {

CURLM* multiOf(void* p) { return static_cast<CURLM*>(p); }
CURL* easyOf(void* p) { return static_cast<CURL*>(p); }

// A location without a scheme is a file path (made absolute): it becomes a file location,
// with everything but unreserved characters and "/" percent-encoded so that spaces and the
// like survive URL parsing. It is never guessed to be a host name.
std::string toLocation(std::string_view url) {
  if (url.empty() || url.find("://") != std::string_view::npos) return std::string(url);
  std::error_code ec;
  const std::string path = std::filesystem::absolute(std::filesystem::path(url), ec).string();
  std::string out = "file://";
  for (unsigned char c : ec ? std::string(url) : path) {
    const bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                      c == '-' || c == '_' || c == '.' || c == '~' || c == '/';
    if (keep) {
      out.push_back(static_cast<char>(c));
    } else {
      char buf[4];
      std::snprintf(buf, sizeof buf, "%%%02X", c);
      out += buf;
    }
  }
  return out;
}

}  // namespace

// The transport's write callback, appending to the request's body (a friend of WebRequest).
struct WebRequestBody {
  static std::size_t write(char* data, std::size_t size, std::size_t count, void* user) {
    auto* r = static_cast<WebRequest*>(user);
    const std::size_t n = size * count;
    if (r->body_.size() + n > r->maxBody_) {
      r->tooLarge_ = true;
      return 0;  // makes the transfer fail with a write error
    }
    r->body_.insert(r->body_.end(), data, data + n);
    return n;
  }
};

std::string WebRequest::text() const {
  return utf8Decode(std::string_view(reinterpret_cast<const char*>(body_.data()), body_.size()));
}

void WebRequest::complete(std::string error, long status) {
  error_ = std::move(error);
  status_ = status;
  if (!error_.empty()) body_.clear();
  finish();
}

WebClient::WebClient() {
  static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  if (!initialised) {
    logError("WebClient: the transport library failed to initialise; every request will fail");
    return;
  }
  multi_ = curl_multi_init();
  // Small servers with a short listen queue otherwise delay some requests by about a second.
  curl_multi_setopt(multiOf(multi_), CURLMOPT_MAX_HOST_CONNECTIONS, 4L);
}

WebClient::~WebClient() {
  shutdown();
  if (multi_) curl_multi_cleanup(multiOf(multi_));
}

std::shared_ptr<WebRequest> WebClient::get(std::string_view url) { return get(url, maxBody_); }

std::shared_ptr<WebRequest> WebClient::get(std::string_view url, std::size_t maxBody) {
  std::shared_ptr<WebRequest> request(new WebRequest(std::string(url)));
  request->maxBody_ = maxBody;
  CURL* easy = multi_ ? curl_easy_init() : nullptr;
  if (!easy) {
    // Completes at the next poll like any other request, never inside this call.
    request->transportError_ = "the request could not be created";
    running_.push_back(request);
    return request;
  }
  const std::string location = toLocation(url);
  curl_easy_setopt(easy, CURLOPT_URL, location.c_str());
  curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https,file");
  // A server may redirect to another web location, never to a file on this machine.
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 10L);
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WebRequestBody::write);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, request.get());
  curl_easy_setopt(easy, CURLOPT_PRIVATE, request.get());
  request->transportError_.assign(CURL_ERROR_SIZE, '\0');
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, request->transportError_.data());
  if (curl_multi_add_handle(multiOf(multi_), easy) != CURLM_OK) {
    curl_easy_cleanup(easy);
    request->transportError_ = "the request could not be started";
  } else {
    request->easy_ = easy;
  }
  running_.push_back(request);
  return request;
}

void WebClient::poll() {
  if (running_.empty()) return;
  if (multi_) {
    int stillRunning = 0;
    curl_multi_perform(multiOf(multi_), &stillRunning);
    int queued = 0;
    while (CURLMsg* msg = curl_multi_info_read(multiOf(multi_), &queued)) {
      if (msg->msg != CURLMSG_DONE) continue;
      CURL* easy = msg->easy_handle;
      const CURLcode result = msg->data.result;
      WebRequest* r = nullptr;
      curl_easy_getinfo(easy, CURLINFO_PRIVATE, reinterpret_cast<char**>(&r));
      long status = 0;
      curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
      curl_multi_remove_handle(multiOf(multi_), easy);
      curl_easy_cleanup(easy);
      if (!r) continue;
      r->easy_ = nullptr;
      std::string error;
      if (r->tooLarge_) {
        error = "response larger than " + std::to_string(r->maxBody_) + " bytes";
      } else if (result != CURLE_OK) {
        const std::string detail = r->transportError_.c_str();  // the buffer is zero-terminated
        error = detail.empty() ? curl_easy_strerror(result) : detail;
      } else if (status >= 400) {
        error = "HTTP " + std::to_string(status);
      }
      r->complete(std::move(error), status);
    }
  }
  // Requests that never got a transfer fail here, a poll after they were asked for.
  for (auto& r : running_) {
    if (!r->easy_ && !r->isDone()) r->complete(r->transportError_.c_str(), 0);
  }
  for (auto& r : running_) {
    if (r->isDone() || !r->easy_) continue;
    curl_off_t length = -1;
    curl_easy_getinfo(easyOf(r->easy_), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    if (length > 0) r->setProgress(std::min(1.0f, static_cast<float>(r->body_.size()) / static_cast<float>(length)));
  }
  std::erase_if(running_, [](const std::shared_ptr<WebRequest>& r) { return r->isDone(); });
}

void WebClient::shutdown() {
  for (auto& r : running_) {
    if (r->easy_) {
      curl_multi_remove_handle(multiOf(multi_), easyOf(r->easy_));
      curl_easy_cleanup(easyOf(r->easy_));
      r->easy_ = nullptr;
    }
    if (!r->isDone()) r->complete("cancelled", 0);
  }
  running_.clear();
}

}  // namespace engine
