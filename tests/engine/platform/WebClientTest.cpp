// The web client against a loopback server, driven by the headless harness's frames.

#include "engine/platform/WebClient.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <future>

#include "tests/testkit/Harness.h"
#include "tests/testkit/LoopbackServer.h"

namespace {

using engine::WebClient;
using engine::WebRequest;

// Frames paced in wall-clock time: the server answers in real time, not in frame time.
bool stepUntilReal(testkit::Harness& h, const std::function<bool()>& condition, double seconds = 10.0) {
  // The condition is tested before the clock, so one that already holds returns true without
  // stepping a frame. The steady clock keeps a change of the system time from moving the deadline.
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > end) return false;
    h.step();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// Done covers failure as well as success, so callers still have to look at failed(); false here
// means that ten seconds went by.
bool finishes(testkit::Harness& h, const std::shared_ptr<WebRequest>& r) {
  return stepUntilReal(h, [&] { return r->isDone(); });
}

TEST(WebClient, GetsTextAndBytes) {
  testkit::Harness h;
  testkit::LoopbackServer server;
  std::string binary;
  // The body holds each byte value once, with 0 first: handled as a C string it would come back
  // empty.
  for (int i = 0; i < 256; ++i) binary.push_back(static_cast<char>(i));
  server.serve("/doc.txt", "hello, document");
  server.serve("/image.bin", binary);

  auto text = WebClient::of().get(server.url("/doc.txt"));
  auto bytes = WebClient::of().get(server.url("/image.bin"));
  EXPECT_FALSE(text->isDone());  // never inside the call that asked
  // Both requests are already under way, so waiting in turn costs nothing: if the second finishes
  // during the first wait, its own wait returns at once.
  ASSERT_TRUE(finishes(h, text));
  ASSERT_TRUE(finishes(h, bytes));
  EXPECT_FALSE(text->failed());
  EXPECT_EQ(text->status(), 200);
  EXPECT_EQ(text->text(), "hello, document");
  EXPECT_EQ(std::string(bytes->bytes().begin(), bytes->bytes().end()), binary);
  EXPECT_EQ(WebClient::of().inFlight(), 0u);
}

TEST(WebClient, ReportsFailuresAsErrors) {
  testkit::Harness h;
  int closedPort;
  {
    // The port is read while this server lives and used after the scope has destroyed it, which
    // gives a well-formed address whose request has to fail.
    testkit::LoopbackServer gone;
    closedPort = gone.port();
  }
  testkit::LoopbackServer server;
  const struct {
    std::string url;
    const char* error;  // expected start of the error text, or "" for any
  } cases[] = {
      {server.url("/missing.xml"), "HTTP 404"},
      {"http://127.0.0.1:" + std::to_string(closedPort) + "/Data.xml", ""},
      {"/nonexistent/shardshot/Data.xml", ""},
      {"gopher://127.0.0.1/x", ""},
      {"", ""},
  };
  for (const auto& c : cases) {
    auto r = WebClient::of().get(c.url);
    ASSERT_TRUE(finishes(h, r)) << c.url;
    EXPECT_TRUE(r->failed()) << c.url;
    EXPECT_FALSE(r->error().empty()) << c.url;
    // With position 0, rfind matches only at the start, so this is a prefix test. An empty prefix
    // matches any text, which is why the error is checked for being non-empty separately.
    EXPECT_EQ(r->error().rfind(c.error, 0), 0u) << c.url << ": " << r->error();
    EXPECT_TRUE(r->text().empty()) << c.url;
  }
}

TEST(WebClient, ReadsFileLocationsAndPlainPaths) {
  testkit::Harness h;
  const auto dir = std::filesystem::temp_directory_path() / "shardshot web client test";
  std::filesystem::create_directories(dir);
  const auto path = dir / "Data.xml";
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before a request reads it.
  std::ofstream(path) << "local document";

  std::string url = "file://" + dir.string() + "/Data.xml";
  // The directory name has three spaces, and each call escapes the first one left. The number of
  // calls has to follow the name: with no space to find, replace would throw.
  url.replace(url.find(' '), 1, "%20");
  url.replace(url.find(' '), 1, "%20");
  url.replace(url.find(' '), 1, "%20");
  for (const std::string& location : {path.string(), url}) {
    auto r = WebClient::of().get(location);
    ASSERT_TRUE(finishes(h, r)) << location;
    EXPECT_FALSE(r->failed()) << location << ": " << r->error();
    EXPECT_EQ(r->text(), "local document") << location;
  }
  std::filesystem::remove_all(dir);
}

TEST(WebClient, TheFrameLoopNeverWaitsForTheServer) {
  testkit::Harness h;
  testkit::LoopbackServer server;
  std::promise<void> release;
  // The handler keeps its own copy of the shared future. If an assertion returns early, the
  // promise is destroyed before the server, which also makes the future ready and lets a waiting
  // handler go.
  std::shared_future<void> released = release.get_future().share();
  server.handle("/slow", [released](httplib::Response& res) {
    // Bounded, so that a regression fails the test instead of hanging it.
    released.wait_for(std::chrono::seconds(5));
    res.set_content("late", "text/plain");
  });

  auto r = WebClient::of().get(server.url("/slow"));
  // Frames go on while the server holds its answer; a poll that waited would stall here.
  ASSERT_TRUE(stepUntilReal(h, [&] { return server.hits("/slow") == 1; }));
  // Twenty frames take at least 100 ms, far less than the handler's 5 s bound, so an answer seen
  // by now did not come from that wait running out.
  for (int i = 0; i < 20; ++i) {
    h.step();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_FALSE(r->isDone());
  release.set_value();
  ASSERT_TRUE(finishes(h, r));
  EXPECT_EQ(r->text(), "late");
}

TEST(WebClient, FailsAResponseLongerThanTheLimit) {
  testkit::Harness h;
  testkit::LoopbackServer server;
  server.serve("/big", std::string(1000, 'x'));
  WebClient::of().setMaxBody(100);
  auto r = WebClient::of().get(server.url("/big"));
  ASSERT_TRUE(finishes(h, r));
  EXPECT_TRUE(r->failed());
  EXPECT_NE(r->error().find("larger than 100"), std::string::npos) << r->error();
}

// A component whose routine awaits a request, as game code does.
class Fetcher : public engine::Component {
 public:
  std::string url;
  std::string result;
  bool finished = false;

  // The location is taken by value, so the coroutine's frame owns a copy that stays valid while
  // the routine is suspended.
  engine::Routine fetch(std::string location) {
    auto request = engine::WebClient::of().get(location);
    co_await request;
    result = request->failed() ? "error " + request->error() : request->text();
    // Set last, so that whoever sees finished can already read the result.
    finished = true;
  }
  void onStart() override { startRoutine(fetch(url)); }
};

TEST(WebClient, ARoutineAwaitsTheRequest) {
  testkit::Harness h;
  testkit::LoopbackServer server;
  server.serve("/Account.xml", "account");
  Fetcher* ok = nullptr;
  Fetcher* missing = nullptr;
  h.addScene("Fetch", [&](engine::Scene& s) {
    // The address is assigned after addComponent returns, so the test counts on onStart, which
    // reads it, running later than this builder.
    ok = s.createObject("ok")->addComponent<Fetcher>();
    ok->url = server.url("/Account.xml");
    missing = s.createObject("missing")->addComponent<Fetcher>();
    missing->url = server.url("/Game.xml");
  });
  h.load("Fetch");
  ASSERT_TRUE(stepUntilReal(h, [&] { return ok->finished && missing->finished; }));
  EXPECT_EQ(ok->result, "account");
  EXPECT_EQ(missing->result, "error HTTP 404");
}

}  // namespace
