#pragma once
// Asynchronous GET requests for text documents and images. The client is an engine system:
// it moves every transfer forward once a frame, just before routines resume, so a routine
// that awaits a request sees it finished in the frame it completed. Nothing here blocks the
// frame, and no time-out is set beyond the transport's own.
//
//   auto request = engine::WebClient::of().get(url);
//   co_await request;
//   if (request->failed()) engine::log(request->error()); else use(request->text());

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Engine.h"

namespace engine {

class WebClient;

/// One GET request. Done once the transfer ended, with an error or with the response.
class WebRequest : public AsyncOperation {
 public:
  /// The location asked for.
  const std::string& url() const { return url_; }
  /// True when done and the transfer failed or the server answered with a status of 400 or more.
  bool failed() const { return isDone() && !error_.empty(); }
  /// Why it failed ("" while running or on success), e.g. "HTTP 404" or the transport's message.
  const std::string& error() const { return error_; }
  /// The HTTP status (0 for file locations, or when no response came).
  long status() const { return status_; }
  /// The response body as UTF-8 text (invalid sequences become U+FFFD); empty while running.
  std::string text() const;
  /// The response body as bytes; empty while running.
  const std::vector<std::uint8_t>& bytes() const { return body_; }

 private:
  friend class WebClient;
  friend struct WebRequestBody;
  explicit WebRequest(std::string url) : url_(std::move(url)) {}
  void complete(std::string error, long status);

  std::string url_;
  std::string error_;
  long status_ = 0;
  std::vector<std::uint8_t> body_;
  void* easy_ = nullptr;  // the transfer while it runs
  std::size_t maxBody_ = 0;
  bool tooLarge_ = false;
  std::string transportError_;  // the transport's detailed message, filled while it runs
};

class WebClient : public System {
 public:
  /// Largest response body kept by default; a longer one fails the request.
  static constexpr std::size_t kDefaultMaxBody = 64u << 20;

  WebClient();
  ~WebClient() override;

  /// The client of the current engine (made on first use).
  static WebClient& of() { return Engine::current().system<WebClient>(); }

  /// Starts a GET of an http(s) or file location; a location without a scheme is a file path.
  /// Never completes inside this call: the earliest is the next poll. The caller shares ownership.
  std::shared_ptr<WebRequest> get(std::string_view url);
  /// As get, with its own bound on the body (a longer body fails the request).
  std::shared_ptr<WebRequest> get(std::string_view url, std::size_t maxBody);
  /// Requests not yet done.
  std::size_t inFlight() const { return running_.size(); }
  /// Longest body accepted from now on, in bytes.
  void setMaxBody(std::size_t bytes) { maxBody_ = bytes; }

  /// Moves every transfer forward without waiting and completes the finished ones.
  void poll();
  void beforeRoutines() override { poll(); }
  /// Ends every transfer still running; they complete as failed ("cancelled").
  void shutdown() override;

 private:
  void* multi_ = nullptr;
  std::vector<std::shared_ptr<WebRequest>> running_;
  std::size_t maxBody_ = kDefaultMaxBody;
};

}  // namespace engine
