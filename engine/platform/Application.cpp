/*
 * Passes a link through a scheme check, records it and hands it to an opener callback if one is
 * set; without one the link is only recorded. The record, the callback and the ids of started
 * opener processes share one function-local state, built on first use. Quitting is only a request
 * to the current engine, and does nothing when there is none.
 */
#include "engine/platform/Application.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstring>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

extern char** environ;

namespace engine {
namespace {

struct LinkState {
  std::vector<std::string> opened;
  std::function<void(const std::string&)> opener;
  std::vector<pid_t> openers;  // started opener programs not yet reaped
};

LinkState& links() {
  static LinkState s;
  return s;
}

bool allowedLink(const std::string& url) {
  for (const char* scheme : {"http://", "https://", "market://", "mailto:"})
    if (url.rfind(scheme, 0) == 0) return true;
  return false;
}

}  // namespace

void Application::openLink(const std::string& url) {
  if (!allowedLink(url) || url.find_first_of("\r\n") != std::string::npos) {
    logWarning("Open link refused: \"" + url + "\" is not a web, store or mail link");
    return;
  }
  log("Open link: " + url);
  links().opened.push_back(url);
  if (links().opener) links().opener(url);
}

const std::vector<std::string>& Application::openedLinks() { return links().opened; }
void Application::clearOpenedLinks() { links().opened.clear(); }
void Application::setLinkOpener(std::function<void(const std::string&)> opener) {
  links().opener = std::move(opener);
}

bool Application::spawnDesktopOpener(const std::string& url) {
  // The link is one argument of the opener program; no shell ever sees it.
  std::string program = "xdg-open";
  std::vector<char*> argv{program.data(), const_cast<char*>(url.c_str()), nullptr};
  pid_t pid = 0;
  // posix_spawnp returns the error number itself, so rc and not errno goes to strerror.
  const int rc = ::posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
  if (rc != 0) {
    logError("Open link: cannot start " + program + ": " + std::strerror(rc));
    return false;
  }
  // Reap our earlier openers that have exited, without waiting for the new one.
  auto& pids = links().openers;
  // waitpid with WNOHANG gives 0 only while the child still runs; a reaped pid or an error (-1)
  // drops the entry.
  std::erase_if(pids, [](pid_t p) { return ::waitpid(p, nullptr, WNOHANG) != 0; });
  pids.push_back(pid);
  return true;
}

void Application::quit() {
  if (Engine* e = Engine::currentOrNull()) e->requestQuit();
}

}  // namespace engine
