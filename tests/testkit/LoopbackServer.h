#pragma once
// A small HTTP server on 127.0.0.1 for tests that fetch documents: serves fixed bodies by
// path (404 for anything else) on its own thread, on a free port. Header-only; a test
// executable that includes it links PkgConfig::HTTPLIB.

#include <httplib.h>

#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace testkit {

class LoopbackServer {
 public:
  LoopbackServer() {
    server_.Get(R"(/.*)", [this](const httplib::Request& req, httplib::Response& res) {
      std::function<void(httplib::Response&)> hook;
      std::string body;
      bool found = false;
      {
        std::lock_guard lock(mutex_);
        ++hits_[req.path];
        if (auto it = hooks_.find(req.path); it != hooks_.end()) hook = it->second;
        if (auto it = bodies_.find(req.path); it != bodies_.end()) {
          body = it->second;
          found = true;
        }
      }
      if (hook) return hook(res);
      if (!found) {
        res.status = 404;
        res.set_content("not found", "text/plain");
        return;
      }
      res.set_content(body, "application/octet-stream");
    });
    // One request per connection: a kept-alive idle connection would hold stop() for the
    // server's keep-alive time-out.
    server_.set_keep_alive_max_count(1);
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // Requests made before the loop runs would wait in the listen queue; that is fine, but
    // waiting here keeps test timings plain.
    for (int i = 0; i < 500 && !server_.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ~LoopbackServer() {
    server_.stop();
    if (thread_.joinable()) thread_.join();
  }
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  /// Serves `body` at `path` (e.g. "/Account.xml") from now on.
  void serve(const std::string& path, std::string body) {
    std::lock_guard lock(mutex_);
    bodies_[path] = std::move(body);
  }
  /// Lets `hook` answer requests for `path` (on the server's thread).
  void handle(const std::string& path, std::function<void(httplib::Response&)> hook) {
    std::lock_guard lock(mutex_);
    hooks_[path] = std::move(hook);
  }
  /// How many requests asked for `path`.
  int hits(const std::string& path) const {
    std::lock_guard lock(mutex_);
    auto it = hits_.find(path);
    return it == hits_.end() ? 0 : it->second;
  }
  int port() const { return port_; }
  /// "http://127.0.0.1:PORT" followed by `path`.
  std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

 private:
  httplib::Server server_;
  std::thread thread_;
  int port_ = -1;
  mutable std::mutex mutex_;
  std::map<std::string, std::string> bodies_;
  std::map<std::string, std::function<void(httplib::Response&)>> hooks_;
  std::map<std::string, int> hits_;
};

}  // namespace testkit
